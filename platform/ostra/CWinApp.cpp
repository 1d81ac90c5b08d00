#include "ostra/CWinApp.h"

#include <algorithm>

#include "ostra/CWindow.h"
#include "ostra/MessageBox.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"
#include "teppaobj/CRegistry.h"
#include "teppaobj/Trace.h"

namespace Ostra {

namespace {

CWinApp* g_app = nullptr;
int g_oleCount = 0;
bool g_quitRequested = false;

// Messages of the base library shown as message boxes.
class COstraMessageHandler : public TObj::CMessageHandler {
public:
    int ShowMessage(const TObj::CUnicodeString& text, unsigned flags) override
    {
        return MessageBox(nullptr, text, {}, flags);
    }
};

COstraMessageHandler g_messageHandler;

// The toolkit's application: idle turns and key pre-translation go to the CWinApp.
class COstraWxApp : public wxApp {
public:
    COstraWxApp()
    {
        Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
            if (g_app && g_app->OnIdle(0)) e.RequestMore();
            e.Skip();
        });
    }
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        // Only the application gets idle events; windows get their OnIdleUpdate from it.
        wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
        SetExitOnFrameDelete(false);
        return true;
    }
    int FilterEvent(wxEvent& event) override
    {
        // The first sight of a key press: before any window or menu shortcut sees it.
        if (event.GetEventType() == wxEVT_CHAR_HOOK) {
            auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
            auto& key = static_cast<wxKeyEvent&>(event);
            if (PreTranslateKey(target, key, key.AltDown() ? WM_SYSKEYDOWN : WM_KEYDOWN)) return Event_Processed;
        }
        return Event_Skip;
    }
    bool OnExceptionInMainLoop() override { throw; }
};

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp()
{
    TOBJ_PRESUME(g_app == nullptr);
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return m_exitCode; }

int CWinApp::Run()
{
    // A quit asked for during InitInstance ends the program before the loop starts.
    if (wxTheApp && !g_quitRequested) wxTheApp->OnRun();
    return ExitInstance();
}

bool CWinApp::OnIdle(long)
{
    // Windows created or destroyed by an idle handler are seen at the next turn.
    const std::vector<CWindow*> windows = LiveWindows();
    for (CWindow* window : windows) {
        const auto& live = LiveWindows();
        if (std::find(live.begin(), live.end(), window) == live.end()) continue;
        try {
            window->OnIdleUpdate();
        } catch (const TObj::CException& e) {
            TObj::Warning(e);
        }
    }
    return false;
}

bool CWinApp::PreTranslateMessage(MSG*) { return false; }

CWinApp* GetApp() { return g_app; }

bool IsModalLoopRunning()
{
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active != nullptr && wxTheApp != nullptr && active != wxTheApp->GetMainLoop();
}

void NoteWindowDestroyed(CWindow* window)
{
    if (g_app && g_app->m_mainWindow == window) {
        g_app->m_mainWindow = nullptr;
        OstraQuitApp(0);
    }
}

bool IsQuitRequested() { return g_quitRequested; }

void OstraQuitApp(int exitCode)
{
    g_quitRequested = true;
    if (g_app) g_app->m_exitCode = exitCode;
    if (wxTheApp) wxTheApp->ExitMainLoop();
}

void OstraSetAppTitle(const TObj::CUnicodeString& title)
{
    if (g_app) g_app->m_title = title;
    if (wxTheApp) wxTheApp->SetAppDisplayName(ToWx(title));
}

void SetMainWindow(CWindow* window)
{
    TOBJ_PRESUME(g_app != nullptr);
    g_app->m_mainWindow = window;
    if (wxTheApp && window && Native(window) && Native(window)->IsTopLevel()) wxTheApp->SetTopWindow(Native(window));
}

bool OstraOleInit()
{
    g_oleCount++;
    return true;
}

void OstraOleExit()
{
    if (g_oleCount > 0) g_oleCount--;
}

bool IsOleInitialized() { return g_oleCount > 0; }

int OstraMain(const TObj::CUnicodeString& registryRoot, const TObj::CUnicodeString& profileRoot, int argc, char** argv)
{
    CWinApp* app = GetApp();
    TOBJ_PRESUME(app != nullptr);
    app->m_registryRoot = registryRoot;
    TObj::SetRegistryRoot(registryRoot);
    app->m_profileRoot = profileRoot;
    app->m_arguments.clear();
    for (int i = 0; i < argc; i++) app->m_arguments.push_back(TObj::CUnicodeString::FromUtf8(argv[i]));

    static char programName[] = "PraxelStudio";
    static char* defaultArgv[] = {programName, nullptr};
    int wxArgc = argc > 0 ? argc : 1;
    char** wxArgv = argc > 0 ? argv : defaultArgv;
    wxApp::SetInstance(new COstraWxApp);
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return -1;
    }
    TObj::SetDefaultMessageHandler(&g_messageHandler);
    // The toolkit's debug messages are for developers: they are shown only with the trace on.
    if (!TObj::IsTraceEnabled()) wxLog::SetLogLevel(wxLOG_Info);
    // A broken rule inside the toolkit is a program error: it is written to the trace instead of
    // stopping the user with the toolkit's own dialog.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
        TObj::Trace(TObj::CUnicodeString::FromUtf8(
            wxString::Format("toolkit check failed: %s:%d %s: %s %s", file, line, func, cond, msg).utf8_string()));
    });
    struct CCleanup {
        ~CCleanup()
        {
            TObj::SetDefaultMessageHandler(nullptr);
            // Windows still open go with the toolkit.
            const wxWindowList open = wxTopLevelWindows;
            for (wxWindow* w : open) w->Destroy();
            if (wxTheApp) wxTheApp->ProcessPendingEvents();
            wxEntryCleanup();
        }
    } cleanup;
    // An error that ends the program is shown while the toolkit can still show it: a program
    // started from a desktop launcher has no terminal to report to.
    try {
        if (!app->InitInstance()) return app->ExitInstance();
        return app->Run();
    } catch (const TObj::CUserException&) {
        return 1;
    } catch (const TObj::CException& e) {
        ShowFatalError(e.GetText());
        return 1;
    } catch (const std::exception& e) {
        ShowFatalError(TObj::CUnicodeString::FromUtf8(e.what()));
        return 1;
    }
}

void ShowFatalError(const TObj::CUnicodeString& text)
{
    TObj::Trace(u"Fatal error: " + text);
    // A plain box: it needs neither the resource module nor the application's title.
    if (wxTheApp) MessageBox(nullptr, text, {}, MB_OK | MB_ICONERROR);
}

} // namespace Ostra
