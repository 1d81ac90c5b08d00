#pragma once
// The type pages of the elements that find graphical objects: separators (lines), white gaps,
// image objects and logos.
#include "Dialogs/Controls/NumericEdits.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"

// The check boxes of the image object kinds (TImageObjectType bits), shared by the white gap
// and image object pages: the control and its bit, in the order the pages exchange them.
struct CImageObjectTypeBox {
    Ostra::UINT Id;
    int Bit;
};
inline constexpr CImageObjectTypeBox ImageObjectTypeBoxes[] = {
    {1165, 1}, {1162, 2}, {1163, 4}, {1164, 8}, {1220, 16}, {1022, 32}, {1468, 64}};

struct CSeparatorElementFields {
    int Direction = 0;
    double MinRelativeLength = 0;
    int MinLength = 0, MaxLength = 0;
    double LengthPenalty = 0;
    int MaxGapLength = 0;
    double MaxGapRelLength = 0;
    int MaxOrtogonalDistance = 0;
    bool WithinSearchArea = false;
};

class CSeparatorGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CSeparatorGeneralPP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

private:
    void OnDirectionClicked(Ostra::UINT id);
    void OnWithinSearchAreaClicked() { OnControlChanged(); }

    CSeparatorElementFields m_values, m_written;
    CFloatEdit m_minRelativeLength, m_lengthPenalty, m_maxGapRelLength;
    CUserUnitsEdit m_minLength, m_maxLength, m_maxGapLength, m_maxOrtogonalDistance;
};

struct CWhiteGapElementFields {
    int Direction = 0;
    int ImageObjectTypes = 0;
    double RelGapLevel = 0;
    int MaxGapLevel = 0, MinGapLevel = 0, MinGapBreadth = 0;
};

class CWhiteGapGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CWhiteGapGeneralPP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

private:
    void OnDirectionClicked(Ostra::UINT id);
    void OnTypeClicked(Ostra::UINT) { OnControlChanged(); }
    void setBreadthLabel(int direction);

    CWhiteGapElementFields m_values, m_written;
    CFloatEdit m_relGapLevel;
    CUserUnitsEdit m_maxGapLevel, m_minGapLevel, m_minGapBreadth;
};

struct CImageObjectElementFields {
    int ImageObjectTypes = 0;
    int MinHeight = 0, MaxHeight = 0, MinWidth = 0, MaxWidth = 0;
};

class CImageObjectGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CImageObjectGeneralPP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

private:
    void OnTypeClicked(Ostra::UINT) { OnControlChanged(); }

    CImageObjectElementFields m_values, m_written;
    CUserUnitsEdit m_sizes[4];
};

// A logo element names its logo of the template's logo database; the page edits that name.
class CLogoGeneralPP : public CTemplateObjectPP {
public:
    explicit CLogoGeneralPP(CPresentationHolder* holder);
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

private:
    TObj::CUnicodeString m_name, m_writtenName;
};
