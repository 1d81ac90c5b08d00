#pragma once
// The native side of the framework: handles are wx windows, text is converted at this edge.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ostra/CWindow.h"
#include "ostra/internal/OstraWx.h"

class wxFileDialog;

namespace Ostra {

inline wxWindow* ToWx(HWND h) { return reinterpret_cast<wxWindow*>(h); }
inline HWND ToHandle(const wxWindow* w) { return reinterpret_cast<HWND>(const_cast<wxWindow*>(w)); }
inline wxWindow* Native(const CWindow* w) { return w ? ToWx(w->GetSafeHwnd()) : nullptr; }
inline wxString ToWx(const TObj::CUnicodeString& s) { return wxString::FromUTF8(s.ToUtf8()); }
inline TObj::CUnicodeString FromWx(const wxString& s) { return TObj::CUnicodeString::FromUtf8(s.utf8_string()); }
inline wxRect ToWx(const CRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }
inline CRect FromWx(const wxRect& r) { return CRect(r.x, r.y, r.x + r.width, r.y + r.height); }
inline wxColour ToWxColour(COLORREF c) { return wxColour(TObj::GetRValue(c), TObj::GetGValue(c), TObj::GetBValue(c)); }

// The message a native event is being dispatched as; DefWindowProc of that message asks for the
// native default processing (the event is skipped).
struct CNativeCall {
    CWindow* window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool defaultRequested = false;
};

struct CWindowState {
    bool permanent = true;        // false: a wrapper made by FromHandle, deleted with the window
    bool destroying = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string className;
    std::map<UINT_PTR, std::unique_ptr<wxTimer>> timers;
    HCURSOR cursor = nullptr;
    std::vector<CNativeCall*> calls; // the messages being dispatched to this window, innermost last
    // An id the toolkit cannot carry (32767 and up) is kept here; the native id is then automatic.
    UINT highId = 0;
    // The most characters a user may type into an edit (0: no limit); text the program sets
    // is not cut, as it would not be natively.
    int textLimit = 0;
    UINT classStyle = CS_DBLCLKS;
};

// Registry of live windows, in creation order.
CWindow* LookupWindow(const wxWindow* w);
const std::vector<CWindow*>& LiveWindows();
// Ties a native window to the framework: binds its events and notes its destruction.
void BindNativeEvents(wxWindow* w);
// Called by the native window classes of the framework when they are destroyed.
void NativeWindowDestroyed(wxWindow* w);
// Dispatches a native event as a message; true when the window consumed it.
bool DispatchNative(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);

// Key codes.
UINT VirtualKeyFromWx(int keyCode);
int WxKeyFromVirtualKey(UINT vk);
// Runs the pre-translation walk for a key event of `target`; true when consumed.
bool PreTranslateKey(wxWindow* target, const wxKeyEvent& e, UINT message);

// The panel every plain CWindow child is made of.
class OstraPanel : public wxWindow {
public:
    OstraPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
        : wxWindow(parent, id, pos, size, style) {}
    ~OstraPanel() override { NativeWindowDestroyed(this); }
    bool AcceptsFocus() const override { return IsEnabled() && IsShown(); }
};

long WxStyleFromWindowStyle(DWORD style, DWORD exStyle);
wxWindowID WxId(UINT id);
// The name of a template control whose id the toolkit cannot carry starts with this, the id
// following in decimal.
inline constexpr const char* HighIdNamePrefix = "ostra-control-id-";
// The control id of a native window (0xffff for none).
UINT controlId(const wxWindow* w);

// The items of a list or combo box; -1 where the window has none or the index is out of range.
namespace Items {
int Add(const CWindow* w, const TObj::CUnicodeString& text);
int Insert(const CWindow* w, int index, const TObj::CUnicodeString& text);
int Delete(const CWindow* w, int index);
void Reset(const CWindow* w);
int Count(const CWindow* w);
TObj::CUnicodeString Text(const CWindow* w, int index);
DWORD_PTR Data(const CWindow* w, int index);
int SetData(const CWindow* w, int index, DWORD_PTR data);
int Selection(const CWindow* w);
int Select(const CWindow* w, int index);
int FindExact(const CWindow* w, int start, const TObj::CUnicodeString& text);
} // namespace Items

// Images of the resource module.
bool LoadResourceImage(const char* kind, UINT id, wxImage& image);

// The open or save dialog shown now (null when none), for tests that drive it.
wxFileDialog* GetShownFileDialog();
// Tests answer colour dialogs through `answer` (given the shown colour, it sets the chosen one
// and returns true, or returns false for Cancel); an empty function brings the dialog back.
void SetColorDialogAnswer(std::function<bool(COLORREF&)> answer);

} // namespace Ostra

namespace Ostra {
// Ends the program when the main window goes.
void NoteWindowDestroyed(CWindow* window);
}

namespace Ostra {
// Close and menu-opening events of frames and dialogs.
void BindTopLevelEvents(wxTopLevelWindow* w);
// Escape in a dialog-like window is its Cancel button.
void BindEscapeToCancel(wxTopLevelWindow* w);
// Places a dialog-like window centred on its owner as the display server shows the owner now,
// moved into the work area of the owner's monitor where the owner's middle leaves no room; one
// without owner is centred on the primary monitor's work area.
void CentreOnOwner(wxTopLevelWindow* w);
// The modal loop of a dialog-like window (dialogs, property sheets). The loop works with the
// native dialog until it returns, so the window must outlive it: destroying the window during the
// loop only ends the loop (the window goes once it has returned), and a window whose owner goes
// leaves the owner (LeaveOwnerInModalLoop) and is destroyed by FinishModalLoop.
struct CModalLoopState {
    bool running = false;
    HWND orphan = nullptr;
};
void RunModalLoop(CWindow* window, CModalLoopState& loop);
void LeaveOwnerInModalLoop(CWindow* window, CModalLoopState& loop);
void FinishModalLoop(CModalLoopState& loop);
// The window that has the keyboard when a modal window comes up gets it back when that window has
// gone, whoever owns the modal window (a chooser a sheet opens over the main window, a message box
// of a modeless editor): the window manager hands the activation to the owner, or to the main
// window, instead.
class CKeyboardReturn {
public:
    CKeyboardReturn();
    // Called once the modal window `modal` has ended (hidden or destroyed).
    void GiveBack(wxWindow* modal);

private:
    wxWeakRef<wxWindow> m_had;
};
}

namespace Ostra {
// True between OstraQuitApp and the end of the message loop.
bool IsQuitRequested();
}

namespace Ostra {
// Menu item ids of the toolkit stop below 0x7fff while command ids go up to 0xffff: high command
// ids get a stand-in id of their own, the same for the whole run.
int WxMenuId(UINT command);
UINT CommandFromWxMenuId(int id);
}
