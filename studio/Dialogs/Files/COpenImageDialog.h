#pragma once
// The open dialog of page images: its type list comes from the formats the engine reads, and
// its Preprocessing button sets how the files become documents and what is done to the pages.
#include "Dialogs/Files/CImagePreprocessingDialog.h"
#include "ostra/CFileDialog.h"

class COpenImageDialog : public Ostra::CFileDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    COpenImageDialog(Ostra::DWORD flags, Ostra::CWindow* parent);
    void OnPreprocessing();

private:
    Ostra::CWindow* m_parent;
};

// The context of the open-image dialog, built at the first call from the image services.
Ostra::CFileDialogContext& GetImageFileDialogContext();
