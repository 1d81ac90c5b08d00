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

    // A window shown at the top of the form over its whole width (the navigation dialog), above
    // the button; null takes it away.
    void SetTopWindow(Ostra::CWindow* window);
    // The height the form needs: the top window's and the button's room.
    int GetNeededHeight() const;

    void OnPaint();
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnIdleUpdate() override;

private:
    Ostra::CButton m_button;
    Ostra::CWindow* m_top = nullptr;

    void layout();
};
