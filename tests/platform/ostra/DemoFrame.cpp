/*
 * Implements a small GUI program for tests: a frame with a status bar and two panes in a splitter,
 * plus a dialog that can be scripted. Create builds the windows from the outside in, since each
 * child needs its parent. Commands reach the frame's message map first and fall through to paneB
 * if unhandled. On idle, a registered message climbs from the focused window until one answers
 * with a nonzero result. Handlers count calls or reflect member state in menu items, so tests can
 * check the routing.
 */
#include "DemoFrame.h"

#include <gtest/gtest.h>

#include "ostra/CDC.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"

using namespace Ostra;

void LoadDemoResources()
{
    // The static runs the load once per process and keeps its result, so a failed load is reported
    // again on each call. ASSERT_TRUE returns from this function only; the caller carries on.
    static const bool loaded = LoadResourceModule(OSTRA_DEMO_MODULE);
    ASSERT_TRUE(loaded) << OSTRA_DEMO_MODULE;
}

BEGIN_MESSAGE_MAP(CDemoPane, CWindow)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(ID_PANE_DELETE, ID_PANE_LOCATE, &CDemoPane::OnPaneCommand)
    ON_COMMAND_RANGE(ID_RECEIVER_COMMAND, ID_RECEIVER_COMMAND, &CDemoPane::OnPaneCommand)
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CDemoPane::OnUpdateActive)
    ON_MESSAGE(WM_USER + 1, &CDemoPane::OnPing)
    ON_MESSAGE(WM_GETMINMAXINFO, &CDemoPane::OnGetMinMaxInfo)
END_MESSAGE_MAP()

bool CDemoPane::CreatePane(CWindow* parent, UINT id, const char* label)
{
    if (!Create(TObj::CUnicodeString(label), WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 100), parent, id)) return false;
    // The inner window is a child of this pane, so the pane's own window has to exist first.
    return inner.Create(u"inner", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(20, 40, 140, 90), this, 100);
}

bool CDemoPane::PreTranslateMessage(MSG* msg)
{
    // Keys addressed to this pane itself go through its own shortcuts first.
    if (msg->hwnd == GetSafeHwnd() && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return m_accelerators.TranslateAccelerator(this, msg);
    // Keys addressed to the inner window carry another handle and end up here, left untranslated.
    return false;
}

void CDemoPane::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(GetClientRect(), m_color);
    dc.SetTextColor(TObj::RGB(0x20, 0x30, 0x40));
    dc.TextOut(20, 12, GetWindowText());
}

LRESULT CDemoPane::OnUpdateActive(WPARAM, LPARAM)
{
    updateActiveCount++;
    // A nonzero answer stops the climb in CDemoFrame::OnIdleUpdate; zero passes the question to
    // the parent window.
    return m_answers ? 1 : 0;
}

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWindow)
    ON_COMMAND(ID_OPEN, &CDemoFrame::OnOpen)
    ON_COMMAND(ID_CLOSE, &CDemoFrame::OnCloseProject)
    ON_UPDATE_COMMAND_UI(ID_CLOSE, &CDemoFrame::OnUpdateClose)
    ON_COMMAND_RANGE(ID_RECENT_FIRST, ID_RECENT_LAST, &CDemoFrame::OnRecent)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RECENT_FIRST, ID_RECENT_LAST, &CDemoFrame::OnUpdateRecent)
    ON_COMMAND(ID_STATUS_BAR, &CDemoFrame::OnToggleStatusBar)
    ON_UPDATE_COMMAND_UI(ID_STATUS_BAR, &CDemoFrame::OnUpdateStatusBar)
    ON_COMMAND(ID_TRAINING, &CDemoFrame::OnTraining)
    ON_UPDATE_COMMAND_UI(ID_TRAINING, &CDemoFrame::OnUpdateTraining)
    ON_UPDATE_COMMAND_UI(ID_PANE_UNITS, &CDemoFrame::OnUpdateUnits)
    ON_UPDATE_COMMAND_UI(ID_PANE_TOOL, &CDemoFrame::OnUpdateTool)
    ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CDemoFrame::OnUpdateActive)
END_MESSAGE_MAP()

bool CDemoFrame::Create()
{
    LoadDemoResources();
    if (!LoadFrame(101, TObj::CMessage("MSG_DEMO_TITLE").UnicodeStr(), WS_OVERLAPPEDWINDOW, nullptr, CRect(40, 40, 840, 560)))
        return false;
    if (!statusBar.Create(this)) return false;
    statusBar.AddPane(ID_PANE_MESSAGES, {}, SBPS_STRETCH | SBPS_NOBORDERS);
    statusBar.AddPane(ID_PANE_UNITS, u"WWWWWW", 0);
    statusBar.AddPane(ID_PANE_TOOL, u"WWWWWWWWWWWWWWW", 0);
    statusBar.SetDefaultMessage(u"Ready");
    if (!splitter.CreateSplitter(this, 0, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10))) return false;
    // Both panes are children of the splitter, so they come after it and before SetPanes. If paneA
    // fails, paneB is not attempted.
    if (!paneA.CreatePane(&splitter, 1, "Objects") || !paneB.CreatePane(&splitter, 3, "Image")) return false;
    paneA.AddLocalAccelerators("IDR_DEMO_PANE_LOCAL_ACCELERATORS");
    splitter.SetPanes(&paneA, &paneB);
    splitter.SetSplitRatio(TObj::rational(1, 3));
    SetWorkAreaWindow(&splitter);
    RecalcLayout();
    return true;
}

bool CDemoFrame::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // A command the frame handles, such as ID_OPEN, stops here and never reaches paneB.
    if (CFrameWindow::OnCmdMsg(id, code, extra, handlerInfo)) return true;
    // What the frame does not handle goes to the receiver pane, as the studio's main frame does.
    return paneB.GetSafeHwnd() && paneB.OnCmdMsg(id, code, extra, handlerInfo);
}

void CDemoFrame::OnIdleUpdate()
{
    idleCount++;
    // The idle question climbs from the focused window until a window answers.
    const UINT message = RegisterWindowMessage("WMF_UPDATEACTIVE");
    // With focus in a pane's inner window, the walk asks that window, then the pane, then the
    // splitter. No focus, or focus outside the frame, means nobody is asked.
    for (CWindow* w = GetFocus(); w && IsDescendant(this, w); w = w->GetParent()) {
        if (w->SendMessage(message, 0, 0) != 0) break;
    }
    CFrameWindow::OnIdleUpdate();
}

void CDemoFrame::OnUpdateRecent(CCmdUI* ui)
{
    // Zero-based position in recentFiles; the map's range keeps the subtraction from going below
    // zero. With two files, ID_RECENT_FIRST + 1 gives index 1 and a label starting with "2 ",
    // while ID_RECENT_FIRST + 2 gets the disabled placeholder.
    const size_t index = ui->GetId() - ID_RECENT_FIRST;
    if (index < recentFiles.size()) {
        ui->SetText(TObj::CUnicodeString::FromInt(static_cast<int64_t>(index) + 1) + u" " + recentFiles[index]);
        ui->Enable(true);
    } else {
        ui->SetText(u"(no recent files)");
        ui->Enable(false);
    }
}

void CDemoFrame::OnToggleStatusBar()
{
    statusBar.ShowWindow(statusBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CDemoFrame::OnUpdateStatusBar(CCmdUI* ui) { ui->SetCheck(statusBar.IsWindowVisible() ? 1 : 0); }

void CDemoFrame::OnUpdateTraining(CCmdUI* ui)
{
    ui->Enable(projectOpen);
    ui->SetCheck(training ? 1 : 0);
}

BEGIN_MESSAGE_MAP(CDemoDialog, CDialog)
    ON_BN_CLICKED(1007, &CDemoDialog::OnRetry)
END_MESSAGE_MAP()

bool CDemoDialog::OnInitDialog()
{
    // The combo is attached and filled before the base initialisation, so its entries are present
    // for any exchange from there on. The item data (3, 7, 11), not the list position, identifies
    // a kind.
    kindCombo.SubclassDlgItem(1006, this);
    const std::pair<const char16_t*, int> kinds[] = {{u"Invoice", 3}, {u"Receipt", 7}, {u"Letter", 11}};
    for (const auto& [text, data] : kinds) kindCombo.SetItemData(kindCombo.AddString(text), static_cast<DWORD_PTR>(data));
    CDialog::OnInitDialog();
    if (script) {
        // The closure holds its own copy of the script but only a bare pointer to the dialog,
        // which must still exist when the script runs.
        auto run = script;
        OstraTest::RunSoon([this, run] { run(*this); });
    }
    return true;
}

void CDemoDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, 1001, name, 1, 20, TM_Both);
    // Applies only when validating, and reads the control's text rather than name. Trimming makes
    // " quiet " match too; the failure carries an empty message and points at field 1001.
    if (dx->GetStatus() == CDataExchange::Validate && GetDlgItemText(1001).Trimmed() == TObj::CUnicodeString(u"quiet"))
        dx->Fail({}, 1001);
    DDX_Int(dx, 1002, count);
    DDX_Radio(dx, 1004, orientation);
    DDX_CBItemData(dx, 1006, kind);
    DDX_Check(dx, 1003, remember);
}
