#include "ostra/CPopupWindow.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "ostra/CDC.h"
#include "ostra/internal/DisplayServer.h"
#include "ostra/internal/Native.h"

extern char** environ;

namespace Ostra {

namespace {

class OstraPopup : public wxFrame {
public:
    OstraPopup(const wxString& title, const wxPoint& pos, const wxSize& size)
        : wxFrame(nullptr, wxID_ANY, title, pos, size, wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP) {}
    ~OstraPopup() override { NativeWindowDestroyed(this); }
    // A popup draws everything it shows itself (the splash its picture), so its drawing
    // contexts take plain attributes: asking the desktop's theme for a frame's colours and font
    // costs a style pass for every context, and the splash draws before anything else is up.
    wxVisualAttributes GetDefaultAttributes() const override
    {
        wxVisualAttributes attributes;
        attributes.font = *wxNORMAL_FONT;
        attributes.colFg = *wxBLACK;
        attributes.colBg = *wxWHITE;
        return attributes;
    }
};

// Calls `wait` until the display server shows the top-level window `w`, or until `wait` gives
// up. The toolkit's "mapped" flag says mapped as soon as it was asked to show, and its map event
// is held back while only drawing events are taken: the server itself is asked. Without the
// toolkit's calls there is nothing to wait for.
void waitUntilMapped(wxWindow* w, const std::function<bool(const bool& mapped)>& wait)
{
    void* display = nullptr;
    unsigned long id = 0;
    if (!GetServerWindow(w->GetHandle(), display, id)) return;
    bool mapped = IsViewableOnServer(display, id);
    while (!mapped && wait(mapped)) mapped = IsViewableOnServer(display, id);
}

// The size of the surface the toolkit draws a window's client area on. The toolkit gives it the
// window's size only once it has read the server's word that the window has that size; until
// then it is as large as the window was made, a pixel, and a drawing is cut to it. Where the
// toolkit's calls are missing, the client size stands in.
wxSize drawingSurfaceSize(wxWindow* w)
{
    using Side = int (*)(void*);
    static const auto width = reinterpret_cast<Side>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    static const auto height = reinterpret_cast<Side>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    void* surface = w->GTKGetDrawingWindow();
    if (!width || !height || surface == nullptr) return w->GetClientSize();
    return wxSize(width(surface), height(surface));
}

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
    // A window shown before anything else is a splash screen, and told to the manager as one:
    // a manager that takes it for an ordinary window may frame it for a moment and then move it
    // by that frame when the window is given its size again (below).
    using TypeHint = void (*)(void*, int);
    static const auto typeHint = reinterpret_cast<TypeHint>(dlsym(RTLD_DEFAULT, "gtk_window_set_type_hint"));
    if (typeHint && w->GetHandle()) typeHint(w->GetHandle(), 4 /* splash screen */);
    w->Show();
    w->Raise();
    // A window manager maps the window in its own time, and what is drawn before then is lost:
    // the toolkit's own events are taken until the server tells the window mapped, so that nothing
    // of the program runs before the splash shows.
    const auto takeToolkitEvents = [] {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
        else if (wxTheApp) wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
    };
    const wxPoint asked = w->GetPosition();
    const wxSize size = w->GetClientSize();
    const wxLongLong deadline = wxGetLocalTimeMillis() + 3000;
    waitUntilMapped(w, [&](const bool& mapped) {
        takeToolkitEvents();
        if (!mapped) wxMilliSleep(5);
        return wxGetLocalTimeMillis() < deadline;
    });
    // What the toolkit knows of the window's place and size, once it has read the server's word
    // after the map, is set right where a manager changed it:
    // - the manager's frame may report the window at its own corner, and the place on the screen
    //   only when asked again, which a move to where the window stands does;
    // - a manager may take room for a frame of its own out of the window as it maps it, though
    //   the window has none, which would cut what it shows, and move it by that frame when it
    //   is given its size again.
    // The toolkit sizes its drawing surface only once it has read the server's word of the size.
    // The window is drawn once all of it has held for two turns of events; a manager that keeps
    // the window elsewhere is left to it after half a second.
    const wxLongLong placedBy = wxGetLocalTimeMillis() + 500;
    for (int held = 0; held < 2 && wxGetLocalTimeMillis() < deadline;) {
        const bool placing = wxGetLocalTimeMillis() < placedBy;
        if (placing && w->GetPosition() != asked) w->Move(asked);
        if (placing && w->GetClientSize() != size) w->SetClientSize(size);
        takeToolkitEvents();
        const bool placed = !placing || (w->GetPosition() == asked && w->GetClientSize() == size);
        held = placed && drawingSurfaceSize(w) == w->GetClientSize() ? held + 1 : 0;
        if (held == 0) wxMilliSleep(5);
    }
    {
        CClientDC dc(this);
        DrawContents(dc);
    }
    m_painted = true;
    // Sends the drawing to the display server and waits until it has drawn it: a round trip,
    // so that what another program reads of the screen (a screenshot) already holds it.
    w->Update();
    SyncWithDisplayServer();
}

namespace {

// The toolkit's native window of a top-level window, while the display server shows it. Its
// headers are not part of the build, so its calls are looked up at run time.
void* mappedNative(wxWindow* w)
{
    using WidgetWindow = void* (*)(void*);
    using WidgetMapped = int (*)(void*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto widgetMapped = reinterpret_cast<WidgetMapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    if (!widgetWindow || !widgetMapped || w == nullptr || w->GetHandle() == nullptr || !widgetMapped(w->GetHandle())) return nullptr;
    return widgetWindow(w->GetHandle());
}

// Where the display server shows a top-level window now, its window manager's frame included.
wxRect framedRectOnServer(wxWindow* w)
{
    // The toolkit learns of a move or a size only once it has read the server's word, which may
    // still be on its way (a window the manager has just placed or sized): the server is asked.
    struct Rectangle {
        int x, y, width, height;
    };
    using FrameExtents = void (*)(void*, Rectangle*);
    static const auto frameExtents = reinterpret_cast<FrameExtents>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    void* native = frameExtents ? mappedNative(w) : nullptr;
    Rectangle r{};
    if (native) frameExtents(native, &r);
    return r.width > 0 && r.height > 0 ? wxRect(r.x, r.y, r.width, r.height) : w->GetRect();
}

// What the window manager's frame adds to a mapped top-level window; none without one.
wxSize decorationsOnServer(wxWindow* w, const wxRect& framed)
{
    using WindowSide = int (*)(void*);
    static const auto windowWidth = reinterpret_cast<WindowSide>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    static const auto windowHeight = reinterpret_cast<WindowSide>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    void* native = mappedNative(w);
    if (native == nullptr || !windowWidth || !windowHeight) return wxSize(0, 0);
    return wxSize(std::max(0, framed.width - windowWidth(native)), std::max(0, framed.height - windowHeight(native)));
}

} // namespace

void CentreOnOwner(wxTopLevelWindow* w)
{
    wxWindow* owner = w->GetParent() ? wxGetTopLevelParent(w->GetParent()) : nullptr;
    const wxRect around = owner ? framedRectOnServer(owner) : wxRect();
    const int index = owner ? wxDisplay::GetFromPoint(wxPoint(around.x + around.width / 2, around.y + around.height / 2)) : wxNOT_FOUND;
    const wxRect work = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    const wxRect middle = owner && around.Intersects(work) ? around : work;
    // Before the manager has framed a window of its kind the toolkit knows nothing of the frame
    // it will get: the owner's, from the same manager, stands in for it.
    wxSize size = w->GetSize();
    if (size == w->GetClientSize() && owner) size += decorationsOnServer(owner, around);
    const int x = middle.x + (middle.width - size.x) / 2, y = middle.y + (middle.height - size.y) / 2;
    // The top-left corner stays inside when the window is larger than the work area.
    w->Move(std::max(work.x, std::min(x, work.GetRight() + 1 - size.x)), std::max(work.y, std::min(y, work.GetBottom() + 1 - size.y)));
}

void CallWhenMapped(CWindow* window, std::function<void()> action, unsigned timeoutMs)
{
    auto* timer = new wxTimer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    timer->Bind(wxEVT_TIMER, [timer, window, end, action = std::move(action)](wxTimerEvent&) {
        wxWindow* w = Native(window);
        if (w && !mappedNative(wxGetTopLevelParent(w)) && std::chrono::steady_clock::now() < end) return;
        timer->Stop();
        // The handler belongs to the timer: it goes once the handler has returned.
        wxTheApp->CallAfter([timer] { delete timer; });
        if (w) action();
    });
    timer->Start(10);
}

CSize GetScreenSize()
{
    const wxRect r = wxDisplay(0u).GetGeometry();
    return CSize(r.width, r.height);
}

CRect GetDesktopWorkArea() { return FromWx(wxDisplay(0u).GetClientArea()); }

std::vector<CRect> GetMonitorWorkAreas()
{
    std::vector<CRect> areas;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; i++) {
        const wxDisplay display(i);
        if (display.IsPrimary()) areas.insert(areas.begin(), FromWx(display.GetClientArea()));
        else areas.push_back(FromWx(display.GetClientArea()));
    }
    return areas;
}

namespace {

// Starts a program without a shell, so that no character of the arguments is interpreted, and
// reaps it aside so that the studio neither waits nor keeps a finished child.
bool spawnDetached(const std::string& program, std::vector<std::string> arguments, bool searchPath)
{
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                                  : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool OpenWithDesktop(const TObj::CUnicodeString& target) { return spawnDetached("xdg-open", {target.ToUtf8()}, true); }

bool StartProgram(const TObj::CUnicodeString& path)
{
    return !path.IsEmpty() && access(path.ToUtf8().c_str(), X_OK) == 0 && spawnDetached(path.ToUtf8(), {}, false);
}

} // namespace Ostra
