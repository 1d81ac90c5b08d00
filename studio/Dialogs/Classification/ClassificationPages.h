#pragma once
// The pages of a classifier project's sheets: a class (its layout name and uniqueness), the
// classification tree (name, version, mode and how pages are pre-recognised), the automatic
// classifier (its two profiles, the options of building the tree and the button that builds it)
// and a layout name (comment, the two ways it is checked, its similar names).
#include "Dialogs/Controls/CPropertiesView.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IClassification.h"
#include "Project/ElementPageRules.h"
#include "ostra/CComboBox.h"
#include "ostra/CEdit.h"

class CClassificationGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CClassificationGeneralPP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

    void FillDocumentTypes();
    // The first layout name of the project's list with this identifier, or null.
    MorvathStudio::IClassificationPraxelName* FindPraxelName(int id) const;

private:
    struct CFields {
        TObj::CUnicodeString Name;
        int DocumentType = -1;
        int Uniqueness = 0;
        bool operator==(const CFields&) const = default;
    };
    MorvathStudio::IClassificationNode* node() const;
    CFields m_values, m_written;
    Ostra::CEdit m_name;
    Ostra::CComboBox m_types;
};

class CClassificationTreePP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CClassificationTreePP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

    void FillModes();
    void OnLanguages();
    void OnPrerecognitionArea();

private:
    struct CFields {
        TObj::CUnicodeString Name, Comment;
        int Version = 0, Mode = 0;
        CPreRecognitionFields PreRecognition;
    };
    MorvathStudio::IClassificationTree* tree() const;
    void showLanguages();
    void showArea();
    CFields m_values;
    CFields m_written;
    Ostra::CEdit m_name, m_comment;
    Ostra::CComboBox m_modes;
};

class CAutoClassifierParamsPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CAutoClassifierParamsPP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;
    void DoUpdateUI() override;

    void PlacePropertiesView();
    void ShowClassifierProperties();
    void FillProfiles();
    // Applies the sheet, then has the tree built once the sheet is gone (building closes it).
    void OnInitializeTree();
    CPropertiesView& GetPropertiesView() { return m_properties; }

private:
    void fillProfileBox(Ostra::CComboBox& box, int selectedId, const MorvathStudio::IAutoClassificationProfile* current,
        bool second);
    // The profile of the identifier (the one the tree holds when the list lacks it); null for -1.
    MorvathStudio::IAutoClassificationProfile* profileById(int id, MorvathStudio::IAutoClassificationProfile* current) const;

    MorvathStudio::IClassificationTree* m_tree;
    TObj::CPtr<MorvathStudio::IAutoClassificationProfileList> m_profiles;
    TObj::CPtr<MorvathStudio::IAutoClassificationProfile> m_readFirst, m_readSecond;
    int m_first = -1, m_second = -1;
    int m_writtenFirst = -1, m_writtenSecond = -1;
    bool m_replaceNames = false, m_replaceClasses = false;
    Ostra::CComboBox m_firstBox, m_secondBox;
    CPropertiesView m_properties;
};

class CPraxelNamePP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CPraxelNamePP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;
    void DoUpdateUI() override;

    void ShowSimilarNames();
    void OnCheckChanged(Ostra::UINT id);
    void OnChooseSimilar();
    const TObj::CArray<TObj::CPtr<MorvathStudio::IClassificationPraxelName>>& GetSimilarNames() const { return m_similar; }

private:
    MorvathStudio::IClassificationPraxelName* name() const;
    TObj::CUnicodeString m_nameText, m_comment;
    bool m_checkByTree = false, m_addSimilar = false;
    TObj::CArray<TObj::CPtr<MorvathStudio::IClassificationPraxelName>> m_similar;
    Ostra::CEdit m_name;
};
