#pragma once
// The application object: it owns what lives as long as the process (the settings record, the
// recent-files list, the help object and the main frame), brings the studio up in a fixed order
// and takes it down, and handles the commands that need no window.
#include "Dialogs/Program/CProcessDialog.h"
#include "Shared/CFileList.h"
#include "Shared/CShellSettings.h"
#include "ostra/CHtmlHelp.h"
#include "ostra/CWinApp.h"
#include "teppaobj/IObject.h"

class CMainFrame;

class CTeppaApp : public Ostra::CWinApp {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTeppaApp();
    ~CTeppaApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    // Adds a full project path to the recent files and saves the list at once.
    void AddToRecentFiles(const TObj::CUnicodeString& path);
    CFileList& GetRecentFiles() { return m_recentFiles; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    bool IsFirstRun() const { return m_isFirstRun; }
    Ostra::CHtmlHelp& GetHelp() { return m_help; }

protected:
    // Start-up has ended: at the end of InitInstance, or once the project named on the command
    // line, opened from the message loop, has opened or failed to.
    virtual void OnStartUpEnded() {}

private:
    Ostra::CHtmlHelp m_help;
    CMainFrame* m_mainFrame = nullptr;
    CBatchProcessWindows m_batchProcessWindows;
    TObj::CPtrOwner<CShellSettings> m_settings;
    CFileList m_recentFiles;
    bool m_isFirstRun = false;

    void openCommandLineProject(const TObj::CUnicodeString& project);
    void OnAppExit();
    void OnHelpFramework();
    void OnHelpContents();
    void OnHelpIndex();
    void OnHelpTutorial();
    void OnUpdateRecentFile(Ostra::CCmdUI* ui);
    void OnOpenRecentFile(Ostra::UINT id);
};

// The application object of the process.
CTeppaApp& GetTeppaApp();

// The application main: runs the studio on its registry root and returns the exit code.
int AppMain(int argc, char** argv);
