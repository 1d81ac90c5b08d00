#pragma once
// The rules of start-up that need no window: first-run detection against the installation's
// date, the interface language and help file, the sample projects offered on a first run and
// the address of the feedback page. The application object runs them in its start-up order.
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CUnicodeString.h"

class CFileList;

namespace AppStartUp {

// An error that ends the start-up. Its text is written without the resource module, which may
// be what is missing.
class CStartUpError : public TObj::CException {
public:
    explicit CStartUpError(const TObj::CUnicodeString& text) : m_text(text) {}
    TObj::CUnicodeString GetText() const override { return m_text; }

private:
    TObj::CUnicodeString m_text;
};

// The start-up error for a resource module that is missing or cannot be read.
CStartUpError MissingResourceModule(const TObj::CUnicodeString& path);

// The project a command line names (the first argument after the program's own name that is
// not an option); empty when it names none.
TObj::CUnicodeString GetCommandLineProject(const std::vector<TObj::CUnicodeString>& arguments);

// The installation's key, written by the installer (a full machine key).
extern const char16_t* const InstallationInfoKey;

// Compares the user's "LastRunInstallationDateTime" with the installation's "DateTime" (exact
// text); when they differ, stores the installation's and answers true. A machine without
// installation information reads "Undefined" and so counts as a first run once.
bool DetectFirstRun();

// The user's interface language, or the installation's one when the user chose none (-1) or
// this is a first run, which is then stored as the user's. Makes it the current language when
// it is known, else language 0. Answers the value chosen, before that check.
int SetupInterfaceLanguage(bool firstRun);

// "PraxelStudio", then 1 for the language value 1 and 0 for any other, then ".html": the user
// guide made beside the program at build time.
TObj::CUnicodeString GetHelpFileName(int languageValue);

// "DemoSamplesPath" of the installation, else the shared documents folder merged with the
// samples path below it.
TObj::CUnicodeString GetSamplesFolder();

// First run: the start folder of the open-project dialog becomes the samples folder, and the
// sample projects found there (sub-folders included) join the recent-files list, the first
// found ending at the top. A missing folder writes one log line.
void FillRecentFilesWithSamples(CFileList& recentFiles);

// The build number of an installation version text: the part after its last ".", or the whole
// text when it has none.
TObj::CUnicodeString GetInstalledBuild(const TObj::CUnicodeString& productVersion);

// The feedback page's address for a caller tag: the language id, the program's version (four
// numbers), the installed build and the tag, filled into "MSG_SH_FEEDBACK_URL".
TObj::CUnicodeString BuildFeedbackUrl(const TObj::CUnicodeString& callerTag);

} // namespace AppStartUp
