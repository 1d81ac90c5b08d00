#include "Frame/CTeppaApp.h"

#include "Project/CBatchProcess.h"

#include "CommandIds.h"
#include "Frame/CFileListMenu.h"
#include "Frame/CMainFrame.h"
#include "Frame/CSplashWnd.h"
#include "Image/IExtensionsManager.h"
#include "Project/EngineAccess.h"
#include "Shared/AppStartUp.h"
#include "Shared/CLogFile.h"
#include "Shared/DelayLoad.h"
#include "Shared/SettingsWrites.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "ostra/CPopupWindow.h"
#include "ostra/ResourceModule.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/DebugFlags.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

using namespace TObj;

namespace {

const char16_t* const RegistryRoot = u"Software\\Orvane\\PraxelStudio\\10.0";
const char16_t* const ResourceModuleName = u"PraxelStudioRes.res";
// The guide's first chapter: a layout built with the mouse from a fresh project.
const char16_t* const TutorialTopic = u"guide-first-layout";

void writeLogLine(const CUnicodeString& text)
{
    CLogFile& log = GetLogFile();
    log.Write(text);
    log.WriteLineEnd();
}

} // namespace

BEGIN_MESSAGE_MAP(CTeppaApp, Ostra::CWinApp)
    ON_COMMAND(ID_EXIT, &CTeppaApp::OnAppExit)
    ON_COMMAND(ID_HELP_FRAMEWORK, &CTeppaApp::OnHelpFramework)
    ON_COMMAND(ID_HELP_CONTENTS, &CTeppaApp::OnHelpContents)
    ON_COMMAND(ID_HELP_INDEX, &CTeppaApp::OnHelpIndex)
    ON_COMMAND(ID_HELP_TUTORIAL, &CTeppaApp::OnHelpTutorial)
    ON_COMMAND_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CTeppaApp::OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CTeppaApp::OnUpdateRecentFile)
END_MESSAGE_MAP()

CTeppaApp::CTeppaApp() = default;

CTeppaApp::~CTeppaApp() { SetShellSettings(nullptr); }

CTeppaApp& GetTeppaApp()
{
    auto* app = dynamic_cast<CTeppaApp*>(Ostra::GetApp());
    if (app == nullptr) TOBJ_INTERNAL_ERROR();
    return *app;
}

bool CTeppaApp::InitInstance()
{
    Ostra::OstraOleInit();
    ClearDebugFlags(0x100);
    AddResourcePrefix("PraxelStudio");
    AddResourcePrefix("ZoroDiduvaved");
    // Without its resource module the studio has no texts, menus or windows to show: the error
    // that ends the start-up is worded without it.
    const CUnicodeString resourceModule = FileSystem::MergePath(FileSystem::GetEXEDir(), ResourceModuleName);
    if (!Ostra::LoadResourceModule(resourceModule)) throw AppStartUp::MissingResourceModule(resourceModule);

    m_isFirstRun = AppStartUp::DetectFirstRun();
    const int language = AppStartUp::SetupInterfaceLanguage(m_isFirstRun);
    m_help.SetHelpFile(FileSystem::MergePath(FileSystem::GetEXEDir(), AppStartUp::GetHelpFileName(language)));
    if (m_isFirstRun) AppStartUp::FillRecentFilesWithSamples(m_recentFiles);

    // Up until start-up ends, however it ends.
    CSplashWnd splash;
    splash.Show();

    CUnicodeString commandLine;
    for (const CUnicodeString& argument : GetArguments()) {
        if (!commandLine.IsEmpty()) commandLine += u" ";
        commandLine += argument;
    }
    writeLogLine(u"CommandLine=" + commandLine);

    m_settings = new CShellSettings;
    SetShellSettings(m_settings.Ptr());
    m_settings->Load();

    Ostra::OstraSetAppTitle(CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr());
    DelayLoad::RegisterModules(false);

    m_recentFiles.Load();

    m_mainFrame = new CMainFrame;
    if (!m_mainFrame->Create()) TOBJ_INTERNAL_ERROR();
    m_mainFrame->ShowWindow(m_settings->IsMainFrameMaximized ? SW_MAXIMIZE : SW_SHOWNORMAL);
    m_mainFrame->UpdateWindow();
    Ostra::SetMainWindow(m_mainFrame);
    // Long operations show their progress dialog over the frame from now on.
    SetBatchProcessWindows(&m_batchProcessWindows);

    // The image libraries are prepared once the main window shows: loading them is the largest
    // part of the start that needs no window, and nothing reads an image before the message loop
    // runs. Held until start-up ends.
    CPtr<Image::IExtensionsManager> extensions = CreateEngineObject<Image::IExtensionsManager>(MorvathStudio::ON_ExtensionsManager);
    extensions->Initialize();

    writeLogLine(u"<< CTeppaApp::InitInstance");
    extensions.Release();
    splash.Destroy();
    // A project named on the command line opens; one that cannot is reported and the studio
    // starts without it. It opens once the frame is mapped: the progress dialog of the opening,
    // which holds the frame disabled until its Close when the opening logged anything, is then
    // shown over the frame, not under it.
    const CUnicodeString project = AppStartUp::GetCommandLineProject(GetArguments());
    if (project.IsEmpty()) OnStartUpEnded();
    else Ostra::CallWhenMapped(m_mainFrame, [this, project] { openCommandLineProject(project); });
    return true;
}

void CTeppaApp::openCommandLineProject(const CUnicodeString& project)
{
    try {
        m_mainFrame->OpenProject(project, false, true);
    } catch (const TObj::CUserException&) {
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
    }
    OnStartUpEnded();
}

int CTeppaApp::ExitInstance()
{
    writeLogLine(u">> CTeppaApp::ExitInstance...");
    SetBatchProcessWindows(nullptr);
    // The studio closes with what it has when the settings cannot be written.
    if (m_settings) SettingsWrites::TryWrite([&] { m_settings->Save(); });
    Ostra::OstraOleExit();
    return Ostra::CWinApp::ExitInstance();
}

void CTeppaApp::AddToRecentFiles(const CUnicodeString& path)
{
    if (path.IsEmpty()) TOBJ_INTERNAL_ERROR();
    m_recentFiles.Add(path);
    m_recentFiles.Save();
    if (m_mainFrame) m_mainFrame->UpdateRecentFilesMenu();
}

void CTeppaApp::OnAppExit()
{
    // Through the frame's own close, so that its placement and bars are stored as on any other
    // close; a Cancel of the save question keeps the frame and the studio.
    if (CMainFrame* frame = ::GetMainFrame()) frame->SendMessage(WM_CLOSE);
    else Ostra::OstraQuitApp(0);
}

void CTeppaApp::OnHelpFramework()
{
    if (Ostra::CHtmlHelp* help = Ostra::CHtmlHelp::GetCurrentHelp()) help->DisplayKeyword(m_mainFrame, u"Ostra");
}

void CTeppaApp::OnHelpContents()
{
    // F1 opens the guide at the section of the pane it was pressed in, where it has one.
    Ostra::CHtmlHelp* help = Ostra::CHtmlHelp::GetCurrentHelp();
    if (help == nullptr) return;
    const CUnicodeString topic = m_mainFrame ? m_mainFrame->GetHelpTopicOfFocus() : CUnicodeString();
    if (topic.IsEmpty()) help->DisplayContents(m_mainFrame);
    else help->DisplayTopic(m_mainFrame, topic);
}

void CTeppaApp::OnHelpIndex()
{
    if (Ostra::CHtmlHelp* help = Ostra::CHtmlHelp::GetCurrentHelp()) help->DisplayContents(m_mainFrame);
}

void CTeppaApp::OnHelpTutorial()
{
    if (Ostra::CHtmlHelp* help = Ostra::CHtmlHelp::GetCurrentHelp()) help->DisplayTopic(m_mainFrame, TutorialTopic);
}

void CTeppaApp::OnUpdateRecentFile(Ostra::CCmdUI* ui) { CFileListMenu::UpdateCommandUI(m_recentFiles, ui); }

void CTeppaApp::OnOpenRecentFile(Ostra::UINT id)
{
    const int index = static_cast<int>(id) - static_cast<int>(ID_FILE_MRU_FIRST);
    if (index < 0 || index >= m_recentFiles.GetCount() || m_recentFiles.GetPath(index).IsEmpty()) TOBJ_INTERNAL_ERROR();
    const CUnicodeString path = m_recentFiles.GetPath(index);
    writeLogLine(u"MRU: open file (" + CUnicodeString::FromInt(index + 1) + u") '" + path + u"'.");
    try {
        m_mainFrame->OpenProject(path, false, true);
    } catch (const TObj::CUserException&) {
        throw;
    } catch (const TObj::CException&) {
        // An entry that cannot be opened would fail the same way every time it is chosen. The
        // list is saved at once, so that the entry does not come back with the next start.
        m_recentFiles.Remove(index);
        SettingsWrites::TryWrite([&] { m_recentFiles.Save(); });
        if (m_mainFrame) m_mainFrame->UpdateRecentFilesMenu();
        throw;
    }
}

int AppMain(int argc, char** argv)
{
    CTeppaApp app;
    return Ostra::OstraMain(RegistryRoot, RegistryRoot, argc, argv);
}
