#pragma once
// The folder page images are exported into, with a button to the export options; and the run of
// the whole export command over a list of pages (the batch view and the main frame give it).
#include "MorvathStudio/IBatch.h"
#include "ostra/CDialog.h"

class CBatch;

class CExportPageImagesDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CExportPageImagesDialog(Ostra::CWindow* parent);

    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnBrowse();
    void OnOptions();
    const TObj::CUnicodeString& GetFolder() const { return m_folder; }

    // Asks for the folder (made when the user agrees) and exports the pages into it; false when
    // the user cancelled or the folder cannot be used.
    static bool Run(Ostra::CWindow* parent, CBatch& batch, const MorvathStudio::CPageItems& pages);

private:
    TObj::CUnicodeString m_folder;
};
