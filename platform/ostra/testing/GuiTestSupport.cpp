#include "ostra/testing/GuiTestSupport.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/timer.h>

#include "ostra/CFrameWindow.h"
#include "ostra/CModalFrame.h"
#include "ostra/CWinApp.h"
#include "ostra/internal/DisplayServer.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

#include <gtest/gtest.h>

namespace OstraTest {

using namespace Ostra;

namespace {
std::vector<TObj::CUnicodeString> g_messages;
}

void RecordMessage(const TObj::CUnicodeString& text) { g_messages.push_back(text); }

std::vector<TObj::CUnicodeString> TakeMessages()
{
    std::vector<TObj::CUnicodeString> taken;
    taken.swap(g_messages);
    return taken;
}

void ProcessEvents()
{
    for (int i = 0; i < 3; i++) {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            while (loop->Pending()) loop->Dispatch();
        }
        wxTheApp->ProcessPendingEvents();
    }
    if (CWinApp* app = GetApp()) app->OnIdle(0);
}

namespace {

// The size the display server last told for a top-level window; the toolkit's headers are not
// part of the build, so its two calls are looked up at run time.
bool serverSize(wxWindow* top, int* width, int* height)
{
    using WidgetWindow = void* (*)(void*);
    using WindowSide = int (*)(void*);
    static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowWidth = reinterpret_cast<WindowSide>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    static const auto windowHeight = reinterpret_cast<WindowSide>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    using WidgetMapped = int (*)(void*);
    static const auto widgetMapped = reinterpret_cast<WidgetMapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    if (!widgetWindow || !windowWidth || !windowHeight || !widgetMapped || top->GetHandle() == nullptr) return false;
    // Under a window manager a shown window is mapped only once the manager has told its frame:
    // until then its children have no native windows, and nothing can grab the mouse for them.
    if (top->IsShown() && !widgetMapped(top->GetHandle())) return false;
    void* native = widgetWindow(top->GetHandle());
    if (native == nullptr) return false;
    *width = windowWidth(native);
    *height = windowHeight(native);
    return true;
}

} // namespace

void SyncWithDisplay()
{
    Ostra::SyncWithDisplayServer();
    for (int i = 0; i < 3; i++) ProcessEvents();
}

bool WaitForWindowSize(CWindow* window, unsigned timeoutMs)
{
    wxWindow* top = wxGetTopLevelParent(Native(window));
    if (top == nullptr) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Three agreeing looks in a row: one answer may be followed by another already on its way.
    for (int agreeing = 0;;) {
        ProcessEvents();
        int width = 0, height = 0;
        const bool known = serverSize(top, &width, &height);
        // The server tells the size inside a window manager's frame, the toolkit the size with it.
        wxSize frame(0, 0);
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(top))
            frame = wxSize(tlw->m_decorSize.left + tlw->m_decorSize.right, tlw->m_decorSize.top + tlw->m_decorSize.bottom);
        // A window manager may first map a new window with almost no client area (2x1), its frame
        // all there is of it, and only then give it the size asked for: that is not an answer.
        const bool framed = width > 2 && height > 2;
        agreeing = known && framed && wxSize(width, height) + frame == top->GetSize() ? agreeing + 1 : 0;
        if (agreeing >= 3) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        wxMilliSleep(20);
    }
}

std::vector<CWindow*> GetShownTopLevelWindows()
{
    std::vector<CWindow*> shown;
    for (wxWindow* w : wxTopLevelWindows)
        if (CWindow* window = LookupWindow(w); window && w->IsShown() && !w->IsBeingDeleted()) shown.push_back(window);
    return shown;
}

bool WaitUntil(const std::function<bool()>& holds, unsigned timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ProcessEvents();
        if (holds()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        wxMilliSleep(20);
    }
}

bool PressKey(CWindow* target, UINT virtualKey, bool ctrl, bool shift, bool alt)
{
    wxWindow* w = target ? Native(target) : wxWindow::FindFocus();
    if (w == nullptr) return false;
    const int code = WxKeyFromVirtualKey(virtualKey);
    auto makeEvent = [&](wxEventType type) {
        wxKeyEvent e(type);
        e.m_keyCode = code;
        e.m_rawCode = static_cast<wxUint32>(code);
        e.SetControlDown(ctrl);
        e.SetRawControlDown(ctrl);
        e.SetShiftDown(shift);
        e.SetAltDown(alt);
        e.SetEventObject(w);
        e.SetId(w->GetId());
        return e;
    };
    wxKeyEvent hook = makeEvent(wxEVT_CHAR_HOOK);
    if (w->GetEventHandler()->ProcessEvent(hook) && !hook.IsNextEventAllowed()) return true;
    wxKeyEvent down = makeEvent(wxEVT_KEY_DOWN);
    return w->GetEventHandler()->ProcessEvent(down);
}

bool SendMouse(CWindow* target, UINT message, CPoint point, UINT keys, int wheelDelta)
{
    wxWindow* w = Native(target);
    TOBJ_PRESUME(w != nullptr);
    const std::pair<UINT, wxEventType> types[] = {
        {WM_MOUSEMOVE, wxEVT_MOTION}, {WM_LBUTTONDOWN, wxEVT_LEFT_DOWN}, {WM_LBUTTONUP, wxEVT_LEFT_UP},
        {WM_LBUTTONDBLCLK, wxEVT_LEFT_DCLICK}, {WM_RBUTTONDOWN, wxEVT_RIGHT_DOWN}, {WM_RBUTTONUP, wxEVT_RIGHT_UP},
        {WM_RBUTTONDBLCLK, wxEVT_RIGHT_DCLICK}, {WM_MBUTTONDOWN, wxEVT_MIDDLE_DOWN}, {WM_MBUTTONUP, wxEVT_MIDDLE_UP},
        {WM_MOUSEWHEEL, wxEVT_MOUSEWHEEL},
    };
    wxEventType type = wxEVT_NULL;
    for (const auto& [m, t] : types)
        if (m == message) type = t;
    TOBJ_PRESUME(type != wxEVT_NULL);
    wxMouseEvent e(type);
    e.SetEventObject(w);
    e.SetPosition(wxPoint(point.x, point.y));
    e.SetLeftDown((keys & MK_LBUTTON) != 0);
    e.SetRightDown((keys & MK_RBUTTON) != 0);
    e.SetMiddleDown((keys & MK_MBUTTON) != 0);
    e.SetShiftDown((keys & MK_SHIFT) != 0);
    e.SetControlDown((keys & MK_CONTROL) != 0);
    if (type == wxEVT_MOUSEWHEEL) {
        e.m_wheelRotation = wheelDelta;
        e.m_wheelDelta = WHEEL_DELTA;
        e.m_linesPerAction = 3;
    }
    return w->GetEventHandler()->ProcessEvent(e);
}

void ChooseMenuCommand(CFrameWindow* frame, UINT id)
{
    auto* native = dynamic_cast<wxFrame*>(Native(frame));
    TOBJ_PRESUME(native != nullptr && native->GetMenuBar() != nullptr);
    // The user opens the menu before choosing from it, which builds menus still waiting.
    frame->GetMenu();
    wxMenuItem* item = native->GetMenuBar()->FindItem(WxMenuId(id));
    TOBJ_PRESUME(item != nullptr);
    // The items show what their update handlers give now, as in a menu the user opens: the idle
    // turn that updates them may not have come since the last change (a window manager's answers
    // come between).
    frame->UpdateMenuUI(frame->GetMenu());
    // A disabled item cannot be clicked.
    if (!item->IsEnabled()) return;
    if (item->IsCheckable()) item->Check(!item->IsChecked());
    wxCommandEvent e(wxEVT_MENU, WxMenuId(id));
    e.SetEventObject(item->GetMenu());
    native->GetEventHandler()->ProcessEvent(e);
}

void ClickButton(CWindow* parent, UINT id)
{
    // Through the framework's ids: an id the toolkit cannot carry has a native id of its own.
    wxWindow* w = parent ? Native(parent->GetDlgItem(id)) : nullptr;
    TOBJ_PRESUME(w != nullptr);
    if (!w->IsEnabled()) return;
    wxEventType type = wxEVT_BUTTON;
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
        check->SetValue(!check->GetValue());
        type = wxEVT_CHECKBOX;
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        radio->SetValue(true);
        type = wxEVT_RADIOBUTTON;
    }
    wxCommandEvent e(type, w->GetId());
    e.SetEventObject(w);
    if (type != wxEVT_BUTTON) e.SetInt(1);
    w->GetEventHandler()->ProcessEvent(e);
}

void RunSoon(std::function<void()> action)
{
    wxTheApp->CallAfter([action = std::move(action)]() { RunTestStep(action); });
}

void RunUntil(std::function<bool()> step, unsigned periodMs, unsigned timeoutMs)
{
    auto* timer = new wxTimer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    timer->Bind(wxEVT_TIMER, [timer, end, step = std::move(step)](wxTimerEvent&) {
        if (step() || std::chrono::steady_clock::now() > end) {
            timer->Stop();
            // The handler belongs to the timer: it goes once the handler has returned.
            wxTheApp->CallAfter([timer] { delete timer; });
        }
    });
    timer->Start(static_cast<int>(periodMs));
}

namespace {

// An empty label stands for the Escape key, CloseLabel for the title bar's close button.
const wxString CloseLabel = "\x01close";

void answerBox(const wxString& label, TObj::CUnicodeString* text, TObj::CUnicodeString* caption, int attempts,
    const std::function<void()>& whileUp = {})
{
    for (wxWindow* w : wxTopLevelWindows) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(w);
        if (box == nullptr || !box->IsModal()) continue;
        if (whileUp) whileUp();
        if (label.empty() || label == CloseLabel) {
            if (text) *text = FromWx(box->GetMessage());
            if (caption) *caption = FromWx(box->GetTitle());
            if (label.empty()) {
                // As the toolkit delivers a key before any control sees it.
                wxKeyEvent key(wxEVT_CHAR_HOOK);
                key.m_keyCode = WXK_ESCAPE;
                key.SetEventObject(box);
                box->GetEventHandler()->ProcessEvent(key);
            } else {
                box->Close();
            }
            // A box that did not end would leave the test waiting in its loop.
            if (box->IsModal()) {
                ADD_FAILURE() << "the message box stayed open";
                box->EndModal(wxID_CANCEL);
            }
            return;
        }
        for (wxWindow* child : box->GetChildren()) {
            auto* button = dynamic_cast<wxButton*>(child);
            if (button == nullptr || button->GetLabelText() != label) continue;
            if (text) *text = FromWx(box->GetMessage());
            if (caption) *caption = FromWx(box->GetTitle());
            wxCommandEvent e(wxEVT_BUTTON, button->GetId());
            e.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(e);
            return;
        }
        ADD_FAILURE() << "the message box has no button " << label.utf8_string();
        box->EndModal(wxID_CANCEL);
        return;
    }
    // The box is not up yet: look again soon, for a bounded while.
    if (attempts > 0) {
        wxTheApp->CallAfter([label, text, caption, attempts, whileUp] { answerBox(label, text, caption, attempts - 1, whileUp); });
        wxMilliSleep(5);
    } else {
        ADD_FAILURE() << "no message box came up";
    }
}

} // namespace

void AnswerNextMessageBox(const TObj::CUnicodeString& button, TObj::CUnicodeString* text, TObj::CUnicodeString* caption,
    std::function<void()> whileUp)
{
    const wxString label = ToWx(button);
    wxTheApp->CallAfter([label, text, caption, whileUp = std::move(whileUp)] { answerBox(label, text, caption, 400, whileUp); });
}

namespace {

std::vector<CModalFrame*> modalFrames()
{
    std::vector<CModalFrame*> frames;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<CModalFrame*>(CWindow::FromHandlePermanent(ToHandle(w))); frame && frame->IsModal())
            frames.push_back(frame);
    return frames;
}

// Ends every modal loop, innermost first: the message boxes, then the dialogs and sheets.
void cancelEveryModal()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(w); box && box->IsModal()) box->EndModal(wxID_CANCEL);
    std::vector<CModalFrame*> frames = modalFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) (*it)->EndDialog(IDCANCEL);
}

} // namespace

void RunTestStep(const std::function<void()>& step)
{
    // A step that throws has not done what the test waits for (often: ending a modal dialog), so
    // the test would wait for ever. It fails here, and every modal window is ended so that the
    // test goes on to its end.
    try {
        step();
        return;
    } catch (const TObj::CException& e) {
        ADD_FAILURE() << "a step of the test raised an error: " << e.GetText().ToUtf8();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a step of the test raised an exception: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "a step of the test raised an unknown exception";
    }
    cancelEveryModal();
}

namespace {

struct CModalWatch {
    std::function<bool(CWindow*)> Handle;
    std::chrono::steady_clock::time_point Deadline;
    // Once the wait has failed: until then, whatever modal window comes up is cancelled (the
    // awaited dialog may still come, and nothing else would end it).
    std::chrono::steady_clock::time_point SweepUntil{};
};

void lookForModal(const std::shared_ptr<CModalWatch>& watch);

// The next look comes from a timer, not from the queue of pending calls: a call that queues
// itself again keeps the toolkit from ever getting back to showing the dialog awaited.
void lookSoon(const std::shared_ptr<CModalWatch>& watch)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, watch](wxTimerEvent&) {
        timer->Stop();
        // The steps may run a loop that deletes the timer, and this handler with it: the watch
        // (and the steps it runs) is held here until they have returned.
        wxTheApp->CallAfter([timer] { delete timer; });
        const std::shared_ptr<CModalWatch> held = watch;
        lookForModal(held);
    });
    timer->StartOnce(20);
}

void lookForModal(const std::shared_ptr<CModalWatch>& watch)
{
    const auto now = std::chrono::steady_clock::now();
    if (watch->SweepUntil != std::chrono::steady_clock::time_point{}) {
        cancelEveryModal();
        if (now < watch->SweepUntil) lookSoon(watch);
        return;
    }
    for (CModalFrame* frame : modalFrames()) {
        bool taken = false;
        try {
            taken = frame->IsWindowVisible() && watch->Handle(frame);
        } catch (const TObj::CException& e) {
            TObj::Warning(e);
            ADD_FAILURE() << "the test's steps in the dialog raised an error";
            taken = true;
        }
        if (!taken) continue;
        if (CWindow::IsWindow(frame->GetSafeHwnd()) && frame->IsModal()) {
            ADD_FAILURE() << "the dialog stayed open after the test's steps";
            cancelEveryModal();
        }
        return;
    }
    if (now > watch->Deadline) {
        ADD_FAILURE() << "the dialog the test waits for did not come up in time";
        watch->SweepUntil = now + std::chrono::seconds(30);
        cancelEveryModal();
    }
    lookSoon(watch);
}

} // namespace

void WhenModalUp(std::function<bool(Ostra::CWindow*)> handle, unsigned timeoutMs)
{
    auto watch = std::make_shared<CModalWatch>();
    watch->Handle = std::move(handle);
    watch->Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    lookSoon(watch);
}

void RunWithoutEventLoop(const std::function<void()>& action)
{
    wxEventLoopActivator none(nullptr);
    action();
}

void EscapeNextMessageBox(TObj::CUnicodeString* text, bool closeButton)
{
    const wxString label = closeButton ? CloseLabel : wxString();
    wxTheApp->CallAfter([label, text] { answerBox(label, text, nullptr, 400); });
}

CRect GetMessageBoxButtonRect(const TObj::CUnicodeString& button)
{
    for (wxWindow* w : wxTopLevelWindows) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(w);
        if (box == nullptr || !box->IsShown()) continue;
        for (wxWindow* child : box->GetChildren())
            if (auto* shown = dynamic_cast<wxButton*>(child); shown && shown->GetLabelText() == ToWx(button)) {
                const wxRect r = shown->GetScreenRect();
                return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
            }
    }
    return CRect();
}

std::string SaveScreenshot(const std::string& name)
{
    for (int i = 0; i < 10; i++) {
        ProcessEvents();
        for (wxWindow* w : wxTopLevelWindows) w->Update();
        wxMilliSleep(50);
    }
    const char* bin = getenv("PRAXEL_BIN_DIR");
    std::string folder = bin && *bin ? std::string(bin) + "/../screenshots" : std::string("screenshots");
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name + ".png";
    // Run without a shell: the path is one argument.
    const char* argv[] = {"import", "-window", "root", path.c_str(), nullptr};
    const long rc = wxExecute(const_cast<char**>(argv), wxEXEC_SYNC | wxEXEC_NOEVENTS);
    struct stat info;
    return rc == 0 && stat(path.c_str(), &info) == 0 && info.st_size > 0 ? path : std::string();
}

std::vector<COLORREF> GrabScreenNow(const CRect& area)
{
    std::vector<COLORREF> pixels;
    if (area.Width() <= 0 || area.Height() <= 0) return pixels;
    char path[] = "/tmp/praxel-grab-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) return pixels;
    close(file);
    const std::string crop = std::to_string(area.Width()) + "x" + std::to_string(area.Height()) + "+" +
        std::to_string(area.left) + "+" + std::to_string(area.top);
    const std::string target = std::string("png:") + path;
    const char* argv[] = {"import", "-window", "root", "-crop", crop.c_str(), "+repage", target.c_str(), nullptr};
    // No event is processed while the grabber runs: nothing gets a chance to paint meanwhile.
    const long rc = wxExecute(const_cast<char**>(argv), wxEXEC_SYNC | wxEXEC_NOEVENTS);
    wxImage image;
    if (rc == 0 && image.LoadFile(path, wxBITMAP_TYPE_PNG) && image.GetWidth() == area.Width() && image.GetHeight() == area.Height()) {
        for (int y = 0; y < image.GetHeight(); y++)
            for (int x = 0; x < image.GetWidth(); x++) pixels.push_back(TObj::RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
    }
    unlink(path);
    return pixels;
}

namespace {

wxButton* findButton(wxWindow* parent, const wxString& label)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button && wxStripMenuCodes(button->GetLabel()) == label) return button;
        if (wxButton* inner = findButton(child, label)) return inner;
    }
    return nullptr;
}

} // namespace

bool ClickFileDialogButton(const TObj::CUnicodeString& label)
{
    wxFileDialog* dialog = Ostra::GetShownFileDialog();
    wxButton* button = dialog ? findButton(dialog, Ostra::ToWx(label)) : nullptr;
    if (button == nullptr) return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
}

void AnswerColorDialogs(COLORREF color, bool cancel)
{
    Ostra::SetColorDialogAnswer([color, cancel](COLORREF& chosen) {
        if (cancel) return false;
        chosen = color;
        return true;
    });
}

void ResetColorDialogs() { Ostra::SetColorDialogAnswer({}); }

bool IsFileDialogShown() { return Ostra::GetShownFileDialog() != nullptr; }

TObj::CUnicodeString GetFileDialogFileName()
{
    wxFileDialog* dialog = Ostra::GetShownFileDialog();
    return dialog ? FromWx(dialog->GetFilename()) : TObj::CUnicodeString();
}

TObj::CUnicodeString GetFileDialogFolder()
{
    wxFileDialog* dialog = Ostra::GetShownFileDialog();
    return dialog ? FromWx(dialog->GetDirectory()) : TObj::CUnicodeString();
}

bool CancelFileDialog()
{
    wxFileDialog* dialog = Ostra::GetShownFileDialog();
    if (dialog == nullptr) return false;
    dialog->EndModal(wxID_CANCEL);
    return true;
}

} // namespace OstraTest
