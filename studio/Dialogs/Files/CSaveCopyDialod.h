#pragma once
// The save dialog of a project copy, with a check box that leaves the page images out of the
// copy; the check box's state is remembered between runs.
#include "ostra/CFileDialog.h"

class CSaveCopyDialod : public Ostra::CFileDialog {
public:
    CSaveCopyDialod(Ostra::CFileDialogContext* context, Ostra::CWindow* parent);
    int DoModal() override;
    // The user chose to leave the images out.
    bool IsDontCopyImages() const { return m_dontCopyImages; }

private:
    bool m_dontCopyImages = false;
};
