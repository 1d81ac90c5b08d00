#pragma once
// The automatic classifier of a classification tree and the fixed list of profiles it is
// trained with.
#include "MorvathStudio/AutoClassifierModel.h"
#include "MorvathStudio/IAutoClassification.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CTime.h"

#include <functional>
#include <optional>

class CAutoClassificationProfile : public MorvathStudio::IAutoClassificationProfile,
                                   public MorvathStudio::IAutoClassificationProfileFeatures {
public:
    CAutoClassificationProfile(int id, const char16_t* name, unsigned features, bool first, bool second)
        : m_id(id), m_name(name), m_features(features), m_first(first), m_second(second)
    {
    }
    int GetId() const override { return m_id; }
    TObj::CUnicodeString GetName() const override { return m_name; }
    bool CanBeFirst() const override { return m_first; }
    bool CanBeSecond() const override { return m_second; }
    unsigned GetFeatures() const override { return m_features; }

private:
    int m_id;
    TObj::CUnicodeString m_name;
    unsigned m_features;
    bool m_first;
    bool m_second;
};

class CAutoClassificationProfileList : public MorvathStudio::IAutoClassificationProfileList {
public:
    CAutoClassificationProfileList();
    int GetCount() const override { return m_profiles.Size(); }
    MorvathStudio::IAutoClassificationProfile* GetProfile(int index) const override;
    bool IsValid() const override { return true; }
    int FindProfile(int id) const override;

    // The one list every tree and the studio share (its objects keep their identity).
    static CAutoClassificationProfileList& Instance();
    // The profile of `id`, null when the list has none.
    CAutoClassificationProfile* Find(int id) const;

private:
    TObj::CArray<TObj::CPtr<CAutoClassificationProfile>> m_profiles;
};

class CAutoClassificationParamsProfilesServices : public MorvathStudio::IAutoClassificationParamsProfilesServices {
public:
    MorvathStudio::IAutoClassificationProfileList* GetProfileList() const override;
};

class CAutoClassificationTrainingParams : public MorvathStudio::IAutoClassificationTrainingParams {
public:
    CAutoClassificationTrainingParams(unsigned features, int pages) : m_features(features), m_pages(pages) {}
    bool GetUseTitles() const override { return m_features & MorvathStudio::ACF_Titles; }
    bool GetUseBarcodes() const override { return m_features & MorvathStudio::ACF_Barcodes; }
    bool GetUseSeparators() const override { return m_features & MorvathStudio::ACF_Separators; }
    bool GetUseTextAreas() const override { return m_features & MorvathStudio::ACF_TextAreas; }
    bool GetUseImage() const override { return m_features & MorvathStudio::ACF_Image; }
    int GetPagesCount() const override { return m_pages; }

private:
    unsigned m_features;
    int m_pages;
};

class CAutoClassifier : public MorvathStudio::IAutoClassifier, public MorvathStudio::IAutoClassifierModelHolder {
public:
    // `changed` is told when a model is set or dropped (the tree marks itself modified).
    explicit CAutoClassifier(std::function<void()> changed = {}) : m_changed(std::move(changed)) {}

    bool IsTrained() const override { return m_model.has_value(); }
    void GetTrainingTime(TObj::CTime& time) const override { time = m_time; }
    MorvathStudio::IAutoClassificationProfile* GetTrainingProfile() const override;
    MorvathStudio::IAutoClassificationTrainingParams* GetTrainingParams() const override;

    const MorvathStudio::CAutoClassifierModel* GetModel() const override { return m_model ? &*m_model : nullptr; }
    void SetModel(const MorvathStudio::CAutoClassifierModel& model, const TObj::CTime& time) override;

    // The model and its time as bytes (empty while untrained), and back; bad bytes raise the
    // bad-archive error and leave the classifier as it was.
    std::vector<uint8_t> SaveBytes() const;
    void LoadBytes(const std::vector<uint8_t>& bytes);
    // The same as base-64 text for the text form; false (the classifier unchanged) when the text
    // is not a stored model.
    TObj::CUnicodeString SaveText() const;
    bool LoadText(const TObj::CUnicodeString& text);
    void Reset();
    // Who is told of a new model (nobody: empty).
    void SetChangedHandler(std::function<void()> changed) { m_changed = std::move(changed); }
    // The same trained state as `other`.
    void CopyFrom(const CAutoClassifier& other);

private:
    std::optional<MorvathStudio::CAutoClassifierModel> m_model;
    TObj::CTime m_time;
    std::function<void()> m_changed;
    // A profile the list no longer knows (a model from elsewhere) keeps its id here.
    mutable TObj::CPtr<CAutoClassificationProfile> m_unknownProfile;
    mutable TObj::CPtr<CAutoClassificationTrainingParams> m_params;
};
