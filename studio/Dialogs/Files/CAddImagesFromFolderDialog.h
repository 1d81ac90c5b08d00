#pragma once
// Asks for a folder of images to add, and whether its subfolders count and (classifier
// projects only) whether layout projects found there become document types.
#include "ostra/CDialog.h"

class CShellSettings;

class CAddImagesFromFolderDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CAddImagesFromFolderDialog(Ostra::CWindow* parent);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnBrowse();
    const TObj::CUnicodeString& GetFolder() const { return m_folder; }

private:
    CShellSettings* m_settings;
    TObj::CUnicodeString m_folder;
};
