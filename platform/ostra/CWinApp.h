#pragma once
// The application object and the message loop. One CWinApp (derived by the program) exists per
// process; OstraMain starts the toolkit, runs InitInstance, the loop and ExitInstance.
#include <string>
#include <vector>

#include "ostra/CCmdTarget.h"
#include "ostra/MessageMap.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CWindow;

class CWinApp : public CCmdTarget {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Registers the object as the process's application (GetApp).
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // False stops the program before the loop runs.
    virtual bool InitInstance() { return true; }
    // The exit code of the program: the one given to OstraQuitApp.
    virtual int ExitInstance();
    // Runs the message loop until OstraQuitApp, then ExitInstance.
    virtual int Run();
    // One idle turn: OnIdleUpdate of every live window (the frames run their update-UI pass
    // there). Returns whether more idle work is wanted.
    virtual bool OnIdle(long count);
    // Keyboard messages no window consumed.
    virtual bool PreTranslateMessage(MSG* msg);

    CWindow* GetMainWindow() const { return m_mainWindow; }
    // The root the settings store works below (handed to the base library by OstraMain).
    const TObj::CUnicodeString& GetRegistryRoot() const { return m_registryRoot; }
    const TObj::CUnicodeString& GetProfileRoot() const { return m_profileRoot; }
    // The program's arguments, the program's own path first.
    const std::vector<TObj::CUnicodeString>& GetArguments() const { return m_arguments; }
    const TObj::CUnicodeString& GetAppTitle() const { return m_title; }

private:
    friend int OstraMain(const TObj::CUnicodeString&, const TObj::CUnicodeString&, int, char**);
    friend void SetMainWindow(CWindow*);
    friend void OstraSetAppTitle(const TObj::CUnicodeString&);
    friend void OstraQuitApp(int);
    friend void NoteWindowDestroyed(CWindow*);
    CWindow* m_mainWindow = nullptr;
    TObj::CUnicodeString m_registryRoot;
    TObj::CUnicodeString m_profileRoot;
    std::vector<TObj::CUnicodeString> m_arguments;
    TObj::CUnicodeString m_title;
    int m_exitCode = 0;
};

// Starts the toolkit, runs the application and returns its exit code. The registry root names
// the settings of the program (below it the sections of the settings store). An error that
// escapes InitInstance, the loop or ExitInstance is shown in a plain message box (ShowFatalError)
// and ends the program with exit code 1; a silent abort ends it with 1 and no box.
int OstraMain(const TObj::CUnicodeString& registryRoot, const TObj::CUnicodeString& profileRoot, int argc = 0,
    char** argv = nullptr);
CWinApp* GetApp();
// Whether a modal dialog or message box holds the program: its own message loop runs inside
// another one.
bool IsModalLoopRunning();
// Shows an error that ends the program: a plain box with an error icon (captioned with the
// application's title, or the program's name before it has one) and a trace line. No box when
// the toolkit is not running.
void ShowFatalError(const TObj::CUnicodeString& text);
// Ends the message loop; Run returns after the current message with this code.
void OstraQuitApp(int exitCode);
// The title of message boxes and of the main window.
void OstraSetAppTitle(const TObj::CUnicodeString& title);
// The window whose destruction ends the program.
void SetMainWindow(CWindow* window);
// Drag and drop and the clipboard are available between these calls; counted.
bool OstraOleInit();
void OstraOleExit();
bool IsOleInitialized();

} // namespace Ostra
