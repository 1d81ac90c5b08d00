#pragma once
// The details of a page-image export: file names, numbering, colours, format and whether
// existing files are replaced. OK writes them into the settings; Cancel leaves them.
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"

class CShellSettings;

class CExportPageImagesOptions : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CExportPageImagesOptions(Ostra::CWindow* parent);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    // The first-number edit is used only while numbering is continuous.
    void OnSuffixModeChanged();
    Ostra::CComboBox& GetCombo(Ostra::UINT id);

private:
    CShellSettings* m_settings;
    Ostra::CComboBox m_colors;
    Ostra::CComboBox m_suffixModes;
    Ostra::CComboBox m_formats;
};
