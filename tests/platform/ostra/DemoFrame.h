#pragma once
// A small frame and dialog built from the demo resource module, used by the gui tests the way
// the studio uses the framework: message maps, routing to a receiver pane, update-UI, the
// registered idle question, local accelerators and a dialog with data exchange.
#include <functional>
#include <vector>

#include "ostra/CComboBox.h"
#include "ostra/CDataExchange.h"
#include "ostra/CDialog.h"
#include "ostra/CDocking.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CSplitterWindow.h"
#include "ostra/CStatusBar.h"

enum : Ostra::UINT {
    ID_OPEN = 40108, ID_CLOSE = 40109, ID_RECENT_FIRST = 40170, ID_RECENT_LAST = 40172, ID_EXIT = 40003,
    ID_STATUS_BAR = 40165, ID_TRAINING = 40937, ID_NO_HANDLER = 40999, ID_ABOUT = 40010,
    ID_PANE_DELETE = 40138, ID_PANE_LOCATE = 40139, ID_RECEIVER_COMMAND = 40400,
    ID_PANE_MESSAGES = 0, ID_PANE_UNITS = 92, ID_PANE_TOOL = 93,
};

// Loads the demo resource module once per test binary.
void LoadDemoResources();

// A pane that paints itself, holds a focusable inner child, and answers "WMF_UPDATEACTIVE" with
// a fixed answer.
class CDemoPane : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CDemoPane(Ostra::COLORREF color, bool answersUpdateActive) : m_color(color), m_answers(answersUpdateActive) {}
    bool CreatePane(Ostra::CWindow* parent, Ostra::UINT id, const char* label);
    void AddLocalAccelerators(const char* key) { m_accelerators.Add(key); }
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnIdleUpdate() override { idleCount++; }

    Ostra::CWindow inner;
    int idleCount = 0;
    int updateActiveCount = 0;
    std::vector<Ostra::UINT> commands;
    std::vector<Ostra::UINT> timers;
    // The least size it asks its splitter for; zero: none.
    Ostra::CSize least;

    void OnPaint();
    void OnPaneCommand(Ostra::UINT id) { commands.push_back(id); }
    void OnTimer(Ostra::UINT_PTR id) { timers.push_back(static_cast<Ostra::UINT>(id)); }
    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM, Ostra::LPARAM);
    Ostra::LRESULT OnGetMinMaxInfo(Ostra::WPARAM, Ostra::LPARAM lParam)
    {
        reinterpret_cast<Ostra::MINMAXINFO*>(lParam)->ptMinTrackSize = Ostra::CPoint(least.cx, least.cy);
        return 0;
    }
    Ostra::LRESULT OnPing(Ostra::WPARAM w, Ostra::LPARAM) { commands.push_back(static_cast<Ostra::UINT>(w)); return 0; }

private:
    Ostra::COLORREF m_color;
    bool m_answers;
    Ostra::CAccelTable m_accelerators;
};

class CDemoFrame : public Ostra::CFrameWindow, public Ostra::CDocking {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create();
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    void OnIdleUpdate() override;

    Ostra::CStatusBar statusBar;
    Ostra::CSplitterWindow splitter;
    CDemoPane paneA{TObj::RGB(0xdd, 0xe8, 0xf4), true};
    CDemoPane paneB{TObj::RGB(0xf4, 0xee, 0xdd), false};

    bool projectOpen = false;
    bool training = false;
    std::vector<TObj::CUnicodeString> recentFiles;
    int openCount = 0;
    int updateActiveCount = 0;
    int idleCount = 0;
    std::vector<Ostra::UINT> recentOpened;
    std::vector<Ostra::UINT> receiverCommands;

    void OnOpen() { openCount++; projectOpen = true; }
    void OnCloseProject() { projectOpen = false; }
    void OnUpdateClose(Ostra::CCmdUI* ui) { ui->Enable(projectOpen); }
    void OnRecent(Ostra::UINT id) { recentOpened.push_back(id); }
    void OnUpdateRecent(Ostra::CCmdUI* ui);
    void OnToggleStatusBar();
    void OnUpdateStatusBar(Ostra::CCmdUI* ui);
    void OnTraining() { training = !training; }
    void OnUpdateTraining(Ostra::CCmdUI* ui);
    void OnUpdateUnits(Ostra::CCmdUI* ui) { ui->SetText(u"mm"); }
    void OnUpdateTool(Ostra::CCmdUI* ui) { ui->SetText(projectOpen ? u"Select tool" : u""); }
    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM, Ostra::LPARAM) { updateActiveCount++; return 1; }
};

class CDemoDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CDemoDialog(Ostra::CWindow* parent) : CDialog("IDD_SH_DEMO", parent) {}
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnRetry() { EndDialog(1007); }

    TObj::CUnicodeString name = u"Invoices";
    int count = 12;
    bool remember = false;
    int orientation = 0;
    int kind = 7;
    // Runs from the dialog's message loop once it is up.
    std::function<void(CDemoDialog&)> script;
    Ostra::CComboBox kindCombo;
};
