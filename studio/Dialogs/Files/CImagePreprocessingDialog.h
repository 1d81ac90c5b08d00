#pragma once
// How added files become documents, and the preprocessing switches of the engine. The values
// are the program run's (GetImagePreprocessingChoices): OK changes them, Cancel keeps them.
#include "ostra/CDialog.h"
#include "Dialogs/Controls/DialogControls.h"

class CImagePreprocessingDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CImagePreprocessingDialog(Ostra::CWindow* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnDocumentKind();
    // Typed counts outside 1 to 9999 are pulled back to the nearest bound.
    void OnPagesChanged();

    static constexpr int MaxPagesPerDocument = 9999;

private:
    CCountSpin m_pagesSpin;
    bool m_assemble = false;
    int m_pages = 1;
    bool m_switches[4] = {};
};
