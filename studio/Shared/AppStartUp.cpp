/*
 * Reads and writes the settings that decide how the studio starts. DetectFirstRun comes first,
 * since its answer is the input of SetupInterfaceLanguage, and the language value that one returns
 * fits GetHelpFileName. FillRecentFilesWithSamples takes its folder from GetSamplesFolder.
 * Settings are written through SettingsWrites::TryWrite, and the results returned here do not
 * depend on how a write ends.
 */
#include "Shared/AppStartUp.h"

#include "Shared/CFileList.h"
#include "Shared/CLogFile.h"
#include "Shared/CShellSettings.h"
#include "Shared/SettingsWrites.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/CVerInfo.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/Language.h"

using namespace TObj;

namespace AppStartUp {

const char16_t* const InstallationInfoKey = u"SOFTWARE\\Orvane\\Kestrum\\10.0\\InstallationInfo";

namespace {

// This default differs from the empty one of LastRunInstallationDateTime, so two absent values
// still compare as different.
const CSetup<CUnicodeString> InstallationDateTime(InstallationInfoKey, u"DateTime", CUnicodeString(u"Undefined"), ST_Machine);
const CSetup<CUnicodeString> InstalledProductVersion(InstallationInfoKey, u"ProductVersion", CUnicodeString(), ST_Machine);
const CSetup<CUnicodeString> LastRunInstallationDateTime(u"Shell\\StartUp", u"LastRunInstallationDateTime", CUnicodeString());
const CSetup<CUnicodeString> DemoSamplesPath(u"Shell", u"DemoSamplesPath", CUnicodeString(), ST_Installation);
const CSetup<int> InstallationInterfaceLanguage(u"Teppa Objects", u"InterfaceLanguage", 0, ST_Installation);
// Same section and name as the installation's setting, but kept per user; the default -1 stands
// for no choice made.
const CSetup<int> UserInterfaceLanguage(u"Teppa Objects", u"InterfaceLanguage", -1, ST_User);

const char16_t* const SamplesBelowSharedDocuments = u"Orvane/Kestrum/10.0/Samples/QDR";
const char16_t* const ProjectFilePattern = u"*.zqm;*.wvk";

} // namespace

CStartUpError MissingResourceModule(const CUnicodeString& path)
{
    return CStartUpError(u"The studio cannot start: its texts and windows are kept in the file \"" + path +
        u"\", which is missing or cannot be read. Installing the studio again puts it back.");
}

CUnicodeString GetCommandLineProject(const std::vector<CUnicodeString>& arguments)
{
    // Starts at 1 because argument 0 is the program itself. For {"studio", "-x", "", "a.zqm"} the
    // answer is "a.zqm".
    for (size_t i = 1; i < arguments.size(); i++)
        if (!arguments[i].IsEmpty() && arguments[i][0] != u'-') return arguments[i];
    return {};
}

bool DetectFirstRun()
{
    const CUnicodeString installed = InstallationDateTime.Get();
    if (LastRunInstallationDateTime.Get() == installed) return false;
    // Once this is stored, a second call answers false, so the result of the first call has to be
    // kept and passed on.
    SettingsWrites::TryWrite([&] { LastRunInstallationDateTime.Set(installed); });
    return true;
}

int SetupInterfaceLanguage(bool firstRun)
{
    int language = UserInterfaceLanguage.Get();
    // A first run replaces even a language the user had chosen before.
    if (language == -1 || firstRun) {
        language = InstallationInterfaceLanguage.Get();
        SettingsWrites::TryWrite([&] { UserInterfaceLanguage.Set(language); });
    }
    // An unknown value changes just the current language to 0; the stored and returned value stays
    // as it was.
    SetCurrentLanguageCode(FindLanguageIndex(language) >= 0 ? language : 0);
    return language;
}

CUnicodeString GetHelpFileName(int languageValue)
{
    return CUnicodeString(u"PraxelStudio") + (languageValue == 1 ? u"1" : u"0") + u".html";
}

CUnicodeString GetSamplesFolder()
{
    const CUnicodeString path = DemoSamplesPath.Get();
    if (!path.IsEmpty()) return path;
    return FileSystem::MergePath(
        FileSystem::GetSpecialFolder(FileSystem::SF_SharedDocuments, false), SamplesBelowSharedDocuments);
}

void FillRecentFilesWithSamples(CFileList& recentFiles)
{
    const CUnicodeString folder = GetSamplesFolder();
    // The dialog's folder is set before the access test, so it is changed even when the folder
    // turns out to be missing.
    SettingsWrites::TryWrite([&] { GetOpenProjectPathSetup().Set(folder); });
    if (!FileSystem::AccessDir(folder)) {
        CLogFile& log = GetLogFile();
        log.Write(u"Can't access samples directory '" + folder + u"'.");
        log.WriteLineEnd();
        return;
    }
    const CArray<CUnicodeString> files = FileSystem::GetFilesInDirEx(
        folder, ProjectFilePattern, FileSystem::LF_Recursive | FileSystem::LF_Files);
    // Loads the stored list first, so that the save below keeps its earlier entries beside the
    // samples.
    recentFiles.Load();
    // Goes backwards because the entry added last ends on top: files A, B, C are added as C, B, A.
    for (int i = files.Size() - 1; i >= 0; i--) recentFiles.Add(files[i]);
    SettingsWrites::TryWrite([&] { recentFiles.Save(); });
}

CUnicodeString GetInstalledBuild(const CUnicodeString& productVersion)
{
    // "10.0.3.1234" gives "1234"; a text ending in a dot gives an empty build.
    const int dot = productVersion.FindLast(u'.');
    return dot < 0 ? productVersion : productVersion.Mid(dot + 1);
}

CUnicodeString BuildFeedbackUrl(const CUnicodeString& callerTag)
{
    const CUnicodeString language = CUnicodeString::FromUInt(GetSystemLanguageIdFromInterfaceCode(GetCurrentLanguageCode()));
    const CUnicodeString version = CVerInfo::GetProductVersion().ToString();
    const CUnicodeString build = GetInstalledBuild(InstalledProductVersion.Get());
    // The order of the arguments must match the numbering of the placeholders in the message.
    return CMessage("MSG_SH_FEEDBACK_URL").SubstParam(language, version, build, callerTag);
}

} // namespace AppStartUp
