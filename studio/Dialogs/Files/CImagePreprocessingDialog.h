#pragma once
// How added files become documents, and the preprocessing switches of the engine. The values
// are the program run's (GetImagePreprocessingChoices): OK changes them, Cancel keeps them.
#include "ostra/CDialog.h"
#include "ostra/Controls.h"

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
    Ostra::CSpinButtonCtrl m_spin;
    bool m_assemble = false;
    int m_pages = 1;
    bool m_switches[4] = {};
    bool m_clamping = false;

    void enablePages(bool enable);
};
