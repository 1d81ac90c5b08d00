#pragma once
// Support for gui test binaries (link praxel_gui_test_main): the toolkit runs once per binary and
// every test runs inside its message loop. These helpers drive windows as a user would, through
// the same native events, without the test seeing the toolkit.
#include <functional>
#include <string>
#include <vector>

#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {
class CFrameWindow;
class CWindow;
} // namespace Ostra

namespace OstraTest {

// The program's shown top-level windows, the latest shown last. A window manager gives a new
// window the focus only on input it takes for the user's, so a test finds the window it waits
// for here rather than by the focus.
std::vector<Ostra::CWindow*> GetShownTopLevelWindows();
// Dispatches everything pending, then runs one idle turn of the application.
void ProcessEvents();
// A round trip to the display server, then everything pending dispatched: input another program
// gave the server (a mouse moved by a tool) has then reached the program's windows.
void SyncWithDisplay();
// Waits (bounded by `timeoutMs` of wall time) until the display server has answered every size
// the program asked of the top-level window holding `window`: the toolkit reports a size as soon
// as it is asked for, and a late answer to an earlier request can still undo a later one. False
// when the sizes still differ at the end, or when a shown window is still not mapped.
bool WaitForWindowSize(Ostra::CWindow* window, unsigned timeoutMs = 20000);
// Dispatches events until `holds` answers true (bounded by `timeoutMs` of wall time): for a state
// the toolkit reaches only after answers of the display server that may still be on their way.
// False when it never held.
bool WaitUntil(const std::function<bool()>& holds, unsigned timeoutMs = 20000);
// A key press delivered to `target` (the focused window when null) as the toolkit delivers it:
// pre-translation first, then the window. True when something consumed it.
bool PressKey(Ostra::CWindow* target, Ostra::UINT virtualKey, bool ctrl = false, bool shift = false, bool alt = false);
// A native mouse event at a client point of `target`, given as the message it turns into
// (WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, the right and middle buttons,
// WM_MOUSEWHEEL with `wheelDelta`); `keys` are MK_ flags. True when the window consumed it.
bool SendMouse(Ostra::CWindow* target, Ostra::UINT message, Ostra::CPoint point, Ostra::UINT keys = 0, int wheelDelta = 0);
// A menu item chosen with the mouse.
void ChooseMenuCommand(Ostra::CFrameWindow* frame, Ostra::UINT id);
// A click on a dialog's push button, check box or radio button.
void ClickButton(Ostra::CWindow* parent, Ostra::UINT id);
// Runs `action` from the message loop soon, for instance inside a modal dialog's loop.
void RunSoon(std::function<void()> action);
// Runs `step` from a timer every `periodMs`, in any loop that runs then (a popup menu's too),
// until it answers true or `timeoutMs` of wall time have passed.
void RunUntil(std::function<bool()> step, unsigned periodMs, unsigned timeoutMs);
// Runs one step of a test inside the message loop: an exception it raises fails the test and
// ends every modal window (so that the test goes on instead of waiting in a dialog for ever).
void RunTestStep(const std::function<void()>& step);
// Runs `action` as code of the program's start-up runs: before the application's event loop,
// with no loop active.
void RunWithoutEventLoop(const std::function<void()>& action);
// Presses the button labelled `button` (without its mnemonic mark) of the next message box that
// Ostra::MessageBox shows, once it is up; `text` and `caption` receive what the box showed.
// `whileUp`, when given, runs while the box is up, before the button is pressed (a screenshot).
void AnswerNextMessageBox(const TObj::CUnicodeString& button, TObj::CUnicodeString* text = nullptr,
    TObj::CUnicodeString* caption = nullptr, std::function<void()> whileUp = {});
// Hands every modal dialog or sheet that is up to `handle`, looking again soon while it takes
// none, until it takes one (returns true); that dialog must have ended by then. A dialog that
// does not come within `timeoutMs` of wall time, or stays open once taken, fails the test and
// every modal window is cancelled, so that the test goes on instead of waiting forever in a
// loop nothing ends. Unlike a check of the focus, it holds when the dialog is slow to come (a
// loaded machine) or comes after another loop (a question first).
void WhenModalUp(std::function<bool(Ostra::CWindow*)> handle, unsigned timeoutMs = 30000);
// The same for the first modal dialog of type T.
template <class T>
void WhenDialogUp(std::function<void(T*)> handle, unsigned timeoutMs = 30000)
{
    WhenModalUp(
        [handle = std::move(handle)](Ostra::CWindow* w) {
            T* dialog = dynamic_cast<T*>(w);
            if (dialog) handle(dialog);
            return dialog != nullptr;
        },
        timeoutMs);
}
// Leaves the next message box that Ostra::MessageBox shows with the Escape key (or its title
// bar's close button); `text` receives what it showed.
void EscapeNextMessageBox(TObj::CUnicodeString* text = nullptr, bool closeButton = false);
// The screen rectangle of the button labelled `button` (without its mnemonic mark) of the
// message box up now, for the real mouse to click; empty when no box or no such button is up.
Ostra::CRect GetMessageBoxButtonRect(const TObj::CUnicodeString& button);
// The texts of base-library messages shown since the last call; while tests run they are
// recorded (and answered with the box's default) instead of opening boxes.
std::vector<TObj::CUnicodeString> TakeMessages();
// The open or save dialog shown now (the toolkit's own window): presses its extra push button
// labelled `label` (without its mnemonic mark), or ends it with Cancel. False when no such
// dialog or button is up.
bool ClickFileDialogButton(const TObj::CUnicodeString& label);
bool CancelFileDialog();
// Whether an open or save dialog is shown now.
bool IsFileDialogShown();
// The file name and the folder the open or save dialog shown now offers; empty without one.
TObj::CUnicodeString GetFileDialogFileName();
TObj::CUnicodeString GetFileDialogFolder();
// Every colour dialog from now on is answered at once with `color` (Cancel while `cancel`),
// until ResetColorDialogs.
void AnswerColorDialogs(Ostra::COLORREF color, bool cancel = false);
void ResetColorDialogs();
// Waits for pending painting and writes a screenshot of the whole screen into the build's
// screenshots folder as <name>.png; returns the file's path (empty on failure).
std::string SaveScreenshot(const std::string& name);
// The pixels the display server shows in `area` (screen coordinates) at this moment, row by row,
// read without processing any event: what a window drew before the message loop ran. Empty
// when the screen cannot be read.
std::vector<Ostra::COLORREF> GrabScreenNow(const Ostra::CRect& area);

} // namespace OstraTest
