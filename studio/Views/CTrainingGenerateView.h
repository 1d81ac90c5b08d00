#pragma once
// The form below the training drafts with its one button: generate a layout alternative from the
// pages of the training set that carry draft marks.
#include "ostra/CWindow.h"
#include "ostra/Controls.h"

class CTrainingGenerateView : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);
    // Enabled with drafts in either list and pages in the training set.
    bool CanGenerate() const;
    void OnGenerate();

    void OnPaint();
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnIdleUpdate() override;

private:
    Ostra::CButton m_button;

    void layout();
};
