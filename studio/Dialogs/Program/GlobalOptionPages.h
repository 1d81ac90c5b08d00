#pragma once
// The pages of the global options sheet. They edit the shell settings record: the colours of the
// page image and the code editor, orientation correction and the unit of lengths, training, and
// the other options. Edits reach the record when the sheet applies; it is written at exit.
#include "Shared/CShellSettings.h"
#include "ostra/CColorButton.h"
#include "ostra/CPropertyPage.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

class CColorOptions : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    struct CColorEntry {
        TObj::CUnicodeString name;
        TObj::COLORREF* target = nullptr;
        TObj::COLORREF current = 0;
        TObj::COLORREF defaultColor = 0;
    };
    enum TList { ImageColors = 0, CodeColors = 1 };

    explicit CColorOptions(CShellSettings* settings);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;
    bool OnApply() override;

    const TObj::CArray<CColorEntry>& GetEntries(TList list) const { return list == ImageColors ? m_imageColors : m_codeColors; }

private:
    TObj::CArray<CColorEntry>& Entries(TList list) { return list == ImageColors ? m_imageColors : m_codeColors; }
    // The selected entry of the list, or null.
    CColorEntry* Selected(TList list);
    void PickColor(TList list);
    void SetDefault(TList list);
    void SetAllDefaults(TList list);

    void OnImageColor() { PickColor(ImageColors); }
    void OnImageDefault() { SetDefault(ImageColors); }
    void OnImageAllDefaults() { SetAllDefaults(ImageColors); }
    void OnCodeColor() { PickColor(CodeColors); }
    void OnCodeDefault() { SetDefault(CodeColors); }
    void OnCodeAllDefaults() { SetAllDefaults(CodeColors); }
    void OnBlackAndWhite() { SetModified(true); }

    CShellSettings* m_settings;
    Ostra::CColorButton m_imageButton;
    Ostra::CColorButton m_codeButton;
    // The black-and-white choice the page images show since the sheet opened or was last applied.
    bool m_appliedBlackAndWhite;
    TObj::CArray<CColorEntry> m_imageColors;
    TObj::CArray<CColorEntry> m_codeColors;
};

class COrientationAndUnitsOptions : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit COrientationAndUnitsOptions(CShellSettings* settings);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;

private:
    // Filling the controls announces changes of theirs; those are none of the user's.
    void OnChanged() { SetModified(!m_filling || IsModified()); }
    void OnBitChanged(Ostra::UINT) { OnChanged(); }

    CShellSettings* m_settings;
    bool m_filling = false;
};

class CTrainingProperties : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTrainingProperties(CShellSettings* settings);

    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

private:
    void OnChanged() { SetModified(!m_filling || IsModified()); }
    void OnNavigationChanged(Ostra::UINT) { OnChanged(); }

    CShellSettings* m_settings;
    bool m_filling = false;
    int m_navigationMode;
    bool m_predictTemplate;
    bool m_replaceBoxesOnPrediction;
    bool m_addToTrainingSet;
};

class COtherOptions : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit COtherOptions(CShellSettings* settings);

    void DoDataExchange(Ostra::CDataExchange* dx) override;

private:
    void OnChanged() { SetModified(!m_filling || IsModified()); }

    CShellSettings* m_settings;
    bool m_filling = false;
};

// The pages of the global options sheet in their order; the training page is left out while a
// classifier project is open.
void CreateGlobalOptionPages(bool withTraining, TObj::CPointerArray<Ostra::CPropertyPage>& pages);
