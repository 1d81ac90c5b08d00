#include "ostra/CPopupWindow.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include <wx/display.h>

#include "ostra/internal/Native.h"

extern char** environ;

namespace Ostra {

namespace {

class OstraPopup : public wxFrame {
public:
    OstraPopup(const wxString& title, const wxPoint& pos, const wxSize& size)
        : wxFrame(nullptr, wxID_ANY, title, pos, size, wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP) {}
    ~OstraPopup() override { NativeWindowDestroyed(this); }
};

} // namespace

BEGIN_MESSAGE_MAP(CPopupWindow, CWindow)
END_MESSAGE_MAP()

CPopupWindow::~CPopupWindow()
{
    if (GetSafeHwnd()) DestroyWindow();
}

HWND CPopupWindow::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text)
{
    auto* popup = new OstraPopup(ToWx(text), wxPoint(cs.x, cs.y), wxSize(cs.cx, cs.cy));
    popup->SetBackgroundStyle(wxBG_STYLE_PAINT);
    BindTopLevelEvents(popup);

    return ToHandle(popup);
}

LRESULT CPopupWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) m_painted = true;
    return CWindow::WindowProc(message, wParam, lParam);
}

void CPopupWindow::ShowAndPaintNow()
{
    wxWindow* w = Native(this);
    if (w == nullptr) return;
    w->Show();
    w->Raise();
    w->Update();
    for (int turn = 0; turn < 20 && !m_painted && wxTheApp; turn++) {
        wxTheApp->Yield(true);
        if (!m_painted) wxMilliSleep(10);
    }
}

CSize GetScreenSize()
{
    const wxRect r = wxDisplay(0u).GetGeometry();
    return CSize(r.width, r.height);
}

CRect GetDesktopWorkArea() { return FromWx(wxDisplay(0u).GetClientArea()); }

bool OpenWithDesktop(const TObj::CUnicodeString& target)
{
    // No shell: the text reaches the opener as one argument whatever characters it holds.
    std::string program = "xdg-open";
    std::string argument = target.ToUtf8();
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands the address to the desktop and ends; it is reaped aside so that the
    // program neither waits nor keeps a finished child.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace Ostra
