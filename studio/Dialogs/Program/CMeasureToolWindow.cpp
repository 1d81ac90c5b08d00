/*
 * Shows the rectangle measured in the page view and keeps the window's position and auto-copy
 * choice between uses. Create stores its arguments and makes the dialog, OnInitDialog restores the
 * saved state, SetMeasuredRect refreshes the texts with each call, and OnDestroy saves the state
 * again. SetMeasuredRect and IsAutoCopy work on the controls themselves and so need a live window.
 */
#include "Dialogs/Program/CMeasureToolWindow.h"

#include "Shared/WindowPositionCorrection.h"
#include "ostra/CPopupWindow.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

namespace {
const char16_t* const Section = u"Shell\\ImageView\\Tools\\Measure tool";
enum { IDC_RECT = 1360, IDC_WIDTH = 1361, IDC_HEIGHT = 1358, IDC_AUTO_COPY = 1359 };
} // namespace

BEGIN_MESSAGE_MAP(CMeasureToolWindow, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMeasureToolWindow::CMeasureToolWindow()
    : m_position(Section, u"Last window position", TObj::CPoint()), m_positionSaved(Section, u"Is position saved", false),
      m_autoCopy(Section, u"Is auto copy", false)
{
}

bool CMeasureToolWindow::Create(CWindow* parent, TObj::CPoint home, std::function<void()> onClose)
{
    // Set before the dialog is created, because OnInitDialog runs inside CDialog::Create and
    // already reads m_home.
    m_home = home;
    m_onClose = std::move(onClose);
    if (!CDialog::Create("IDD_SH_MEASURE_TOOL_WINDOW", parent)) return false;
    ModifyStyleEx(0, WS_EX_DLGMODALFRAME);
    ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

bool CMeasureToolWindow::OnInitDialog()
{
    TObj::CPoint position = m_home;
    // The flag tells a saved position from the default (0, 0), which is also a valid place on the
    // screen.
    if (m_positionSaved.Get()) {
        position = m_position.Get();
        // The screens may have changed since: the window comes back onto the work area.
        const TObj::CSize size = GetWindowRect().Size();
        const std::vector<TObj::CRect> areas = GetMonitorWorkAreas();
        const int nearest = WindowPositionCorrection::FindNearestWorkArea(TObj::CRect(position, size), areas);
        if (nearest >= 0) WindowPositionCorrection::CorrectPosition(position, size, areas[static_cast<size_t>(nearest)]);
    }
    SetWindowPos(nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CheckDlgButton(IDC_AUTO_COPY, m_autoCopy.Get() ? 1 : 0);
    m_toolTip.Create(this);
    if (CWindow* check = GetDlgItem(IDC_AUTO_COPY)) m_toolTip.AddTool(check, TObj::CMessage("MSG_SH_TOOLTIP_AUTO_CLIPBOARD_COPY").UnicodeStr());
    return CDialog::OnInitDialog();
}

void CMeasureToolWindow::OnDestroy()
{
    // Position and check box are read now, while the window still exists.
    m_position.Set(GetWindowRect().TopLeft());
    m_positionSaved.Set(true);
    m_autoCopy.Set(IsDlgButtonChecked(IDC_AUTO_COPY) != 0);
    CDialog::OnDestroy();
}

// The base handler is not called: closing is left to the callback. That may destroy this window,
// so nothing may follow the call.
void CMeasureToolWindow::OnCancel()
{
    // Leaving the measure tool destroys this window.
    if (m_onClose) m_onClose();
}

void CMeasureToolWindow::SetMeasuredRect(const TObj::CRect& rect)
{
    TOBJ_PRESUME(GetSafeHwnd());
    const CShellSettings& settings = GetShellSettings();
    SetDlgItemText(IDC_RECT, settings.FormatUserUnitsRect(rect, false));
    SetDlgItemText(IDC_WIDTH, settings.FormatUserUnits(rect.Width(), false));
    SetDlgItemText(IDC_HEIGHT, settings.FormatUserUnits(rect.Height(), false));
}

bool CMeasureToolWindow::IsAutoCopy() const
{
    TOBJ_PRESUME(GetSafeHwnd());
    return IsDlgButtonChecked(IDC_AUTO_COPY) != 0;
}
