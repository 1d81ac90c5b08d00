#pragma once
// A top-level window without frame, caption or task-bar entry (a splash picture, a floating
// note). Created with CreateEx and a null parent; it paints through its own WM_PAINT.
#include <functional>
#include <vector>

#include "ostra/CWindow.h"

namespace Ostra {

class CDC;

class CPopupWindow : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    ~CPopupWindow() override;
    // Shows the window and draws it at once through a client drawing context (DrawContents),
    // before the caller goes on and without an event pass: also before the message loop runs
    // (start-up), where waiting for the paint event would run other pending work first.
    void ShowAndPaintNow();
    // True once the window has drawn itself, by ShowAndPaintNow or by its paint handler.
    bool HasPainted() const { return m_painted; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;
    // What the window shows, drawn in client coordinates; its paint handler calls this too.
    virtual void DrawContents(CDC&) {}

private:
    bool m_painted = false;
};

// Runs `action` from the message loop once the top-level window holding `window` is mapped, or
// after `timeoutMs` when it never is. Under a window manager the toolkit maps a new frame only
// once the manager has answered, in the loop: a dialog shown over the frame before then comes
// first, and the manager stacks the frame above it.
void CallWhenMapped(CWindow* window, std::function<void()> action, unsigned timeoutMs = 3000);
// The primary screen's size, and the part of the desktop that windows may cover (without
// panels and docks).
CSize GetScreenSize();
CRect GetDesktopWorkArea();
// The work area of every monitor, the primary one first.
std::vector<CRect> GetMonitorWorkAreas();
// Opens a web address or a file with the desktop's opener, the text passed as one argument;
// false when the opener could not be started.
bool OpenWithDesktop(const TObj::CUnicodeString& target);
// Starts the program file with no arguments, in the background; false when it is not an
// executable file or cannot be started.
bool StartProgram(const TObj::CUnicodeString& path);

} // namespace Ostra
