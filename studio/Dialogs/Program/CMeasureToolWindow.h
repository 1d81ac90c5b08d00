#pragma once
// The small window beside the page that shows what the measure tool measures: the rectangle's
// corners, its width and its height in the user's units, and whether a finished measurement is
// copied to the clipboard. It reopens where it was last closed.
#include "Layout/IToolView.h"
#include "ostra/CDialog.h"
#include "ostra/Controls.h"
#include "teppaobj/CSetup.h"

class CMeasureToolWindow : public Ostra::CDialog, public IMeasureWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CMeasureToolWindow();
    // Modeless over the parent; `home` is where it opens the first time. Escape or the close
    // button calls `onClose`.
    bool Create(Ostra::CWindow* parent, TObj::CPoint home, std::function<void()> onClose);

    void SetMeasuredRect(const TObj::CRect& rect) override;
    bool IsAutoCopy() const override;

    bool OnInitDialog() override;
    // Enter does not close the window.
    void OnOK() override {}
    void OnCancel() override;
    void OnDestroy();

private:
    TObj::CSetup<TObj::CPoint> m_position;
    TObj::CSetup<bool> m_positionSaved;
    TObj::CSetup<bool> m_autoCopy;
    Ostra::CToolTipCtrl m_toolTip;
    TObj::CPoint m_home;
    std::function<void()> m_onClose;
};
