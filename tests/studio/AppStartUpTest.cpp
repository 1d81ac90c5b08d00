#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "Shared/AppStartUp.h"
#include "Shared/CFileList.h"
#include "Shared/CShellSettings.h"
#include "Shared/SettingsWrites.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/Language.h"

using namespace TObj;

namespace {

const CSetup<CUnicodeString> InstalledDateTime(AppStartUp::InstallationInfoKey, u"DateTime", CUnicodeString(), ST_Machine);
const CSetup<CUnicodeString> InstalledVersion(AppStartUp::InstallationInfoKey, u"ProductVersion", CUnicodeString(), ST_Machine);
const CSetup<int> InstallationLanguage(u"Teppa Objects", u"InterfaceLanguage", 0, ST_Installation);
const CSetup<int> UserLanguage(u"Teppa Objects", u"InterfaceLanguage", -1, ST_User);
const CSetup<CUnicodeString> SamplesPath(u"Shell", u"DemoSamplesPath", CUnicodeString(), ST_Installation);

TEST(AppStartUpTest, FirstRunOncePerInstallation)
{
    CScratchSettings settings;
    // No installation information: a first run once.
    EXPECT_TRUE(AppStartUp::DetectFirstRun());
    EXPECT_FALSE(AppStartUp::DetectFirstRun());

    InstalledDateTime.Set(u"2026-12-14 10:00:00");
    EXPECT_TRUE(AppStartUp::DetectFirstRun());
    EXPECT_FALSE(AppStartUp::DetectFirstRun());
    // A reinstallation changes the date.
    InstalledDateTime.Set(u"2026-12-15 08:30:00");
    EXPECT_TRUE(AppStartUp::DetectFirstRun());
    EXPECT_FALSE(AppStartUp::DetectFirstRun());
}

TEST(AppStartUpTest, InterfaceLanguageAndHelpFile)
{
    CScratchSettings settings;
    InstallationLanguage.Set(1);

    // The user chose none: the installation's language becomes the user's.
    EXPECT_EQ(AppStartUp::SetupInterfaceLanguage(false), 1);
    EXPECT_EQ(UserLanguage.Get(), 1);
    EXPECT_EQ(GetCurrentLanguageCode(), 1);

    // A language the user chose is kept on later starts, and replaced on a first run.
    UserLanguage.Set(0);
    EXPECT_EQ(AppStartUp::SetupInterfaceLanguage(false), 0);
    EXPECT_EQ(GetCurrentLanguageCode(), 0);
    EXPECT_EQ(AppStartUp::SetupInterfaceLanguage(true), 1);
    EXPECT_EQ(UserLanguage.Get(), 1);

    // An unknown value gives language 0 for the texts; the help file follows the raw value.
    UserLanguage.Set(7);
    EXPECT_EQ(AppStartUp::SetupInterfaceLanguage(false), 7);
    EXPECT_EQ(GetCurrentLanguageCode(), 0);

    EXPECT_EQ(AppStartUp::GetHelpFileName(1).ToUtf8(), "PraxelStudio1.html");
    EXPECT_EQ(AppStartUp::GetHelpFileName(0).ToUtf8(), "PraxelStudio0.html");
    EXPECT_EQ(AppStartUp::GetHelpFileName(7).ToUtf8(), "PraxelStudio0.html");
    EXPECT_EQ(AppStartUp::GetHelpFileName(-1).ToUtf8(), "PraxelStudio0.html");
}

TEST(AppStartUpTest, SamplesFillTheRecentFilesFirstFoundOnTop)
{
    CScratchSettings settings;
    CScratchFolder samples;
    samples.Write("b.zqm");
    samples.Write("a.wvk");
    samples.Write("Invoices/c.zqm");
    samples.Write("notes.txt");
    samples.Write("C.ZQM"); // not a project name: patterns keep their case
    SamplesPath.Set(U(samples.Path()));

    CFileList recent;
    AppStartUp::FillRecentFilesWithSamples(recent);
    EXPECT_EQ(GetOpenProjectPathSetup().Get().ToUtf8(), samples.Path());

    CFileList stored;
    stored.Load();
    ASSERT_EQ(stored.GetCount(), 3);
    EXPECT_EQ(stored.GetPath(0).ToUtf8(), samples / "Invoices/c.zqm");
    EXPECT_EQ(stored.GetPath(1).ToUtf8(), samples / "a.wvk");
    EXPECT_EQ(stored.GetPath(2).ToUtf8(), samples / "b.zqm");

    // A missing folder adds nothing and is no error.
    SamplesPath.Set(U(samples / "gone"));
    CFileList none;
    EXPECT_NO_THROW(AppStartUp::FillRecentFilesWithSamples(none));
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(GetOpenProjectPathSetup().Get().ToUtf8(), samples / "gone");
}

// Collects the messages the base library shows.
class CMessageLog : public CMessageHandler {
public:
    std::vector<std::string> Texts;
    int ShowMessage(const CUnicodeString& text, unsigned) override
    {
        Texts.push_back(text.ToUtf8());
        return IDOK;
    }
};

// A user settings file that cannot be written (here a folder stands where the file should be):
// the start-up steps go on with what they have, and the failed writes bring up one warning.
TEST(AppStartUpTest, SettingsThatCannotBeWrittenWarnOnce)
{
    CScratchSettings settings;
    CScratchFolder samples;
    samples.Write("Invoices/invoices.zqm");
    SamplesPath.Set(U(samples.Path()));
    InstallationLanguage.Set(1);
    std::filesystem::create_directories(settings.HiveFile("user"));
    CMessageLog log;
    CMessageHandlerSwitcher switcher(&log);
    SettingsWrites::Reset();

    bool firstRun = false;
    ASSERT_NO_THROW(firstRun = AppStartUp::DetectFirstRun());
    EXPECT_TRUE(firstRun);
    EXPECT_EQ(AppStartUp::SetupInterfaceLanguage(firstRun), 1);
    EXPECT_EQ(GetCurrentLanguageCode(), 1);
    CFileList recent;
    ASSERT_NO_THROW(AppStartUp::FillRecentFilesWithSamples(recent));
    // The list read from the cached setting may hold earlier entries: the sample is on top.
    ASSERT_GE(recent.GetCount(), 1);
    EXPECT_EQ(recent.GetPath(0).ToUtf8(), samples / "Invoices/invoices.zqm");
    CShellSettings record;
    EXPECT_FALSE(SettingsWrites::TryWrite([&] { record.Save(); }));

    EXPECT_TRUE(SettingsWrites::HasFailed());
    const auto writeWarnings = std::count_if(log.Texts.begin(), log.Texts.end(),
        [&](const std::string& text) { return text.find(settings.HiveFile("user")) != std::string::npos; });
    // The store's own notice that the file cannot be read, and one for the failed writes.
    EXPECT_EQ(writeWarnings, 2) << ::testing::PrintToString(log.Texts);
    SetCurrentLanguageCode(0);
    SettingsWrites::Reset();
}

// Internal errors are not settings failures: they pass.
TEST(AppStartUpTest, OnlySettingsFailuresBecomeWarnings)
{
    SettingsWrites::Reset();
    EXPECT_THROW(SettingsWrites::TryWrite([] { TOBJ_INTERNAL_ERROR(); }), CInternalException);
    EXPECT_TRUE(SettingsWrites::TryWrite([] {}));
    EXPECT_FALSE(SettingsWrites::HasFailed());
}

TEST(AppStartUpTest, ProjectNamedOnTheCommandLine)
{
    using Args = std::vector<CUnicodeString>;
    EXPECT_TRUE(AppStartUp::GetCommandLineProject(Args{u"PraxelStudio"}).IsEmpty());
    EXPECT_TRUE(AppStartUp::GetCommandLineProject(Args{}).IsEmpty());
    EXPECT_EQ(AppStartUp::GetCommandLineProject(Args{u"PraxelStudio", u"/data/invoices.zqm"}).ToUtf8(), "/data/invoices.zqm");
    // Options are not projects; the first project counts.
    EXPECT_EQ(AppStartUp::GetCommandLineProject(Args{u"PraxelStudio", u"--sync", u"a b.wvk", u"c.zqm"}).ToUtf8(), "a b.wvk");
    EXPECT_TRUE(AppStartUp::GetCommandLineProject(Args{u"PraxelStudio", u"-x", u""}).IsEmpty());
}

TEST(AppStartUpTest, FeedbackAddress)
{
    CScratchSettings settings;
    SetResourceText("MSG_SH_FEEDBACK_URL", u"https://feedback.example/?lang=%1&ver=%2&build=%3&from=%4");
    SetCurrentLanguageCode(1);

    InstalledVersion.Set(u"10.0.2417");
    const std::string url = AppStartUp::BuildFeedbackUrl(u"QDR").ToUtf8();
    EXPECT_EQ(url.rfind("https://feedback.example/?lang=1031&ver=", 0), 0u) << url;
    EXPECT_NE(url.find("&build=2417&from=QDR"), std::string::npos) << url;
    // The program's version: four numbers joined by three points.
    const std::string version = url.substr(url.find("ver=") + 4, url.find("&build") - url.find("ver=") - 4);
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;

    struct {
        const char16_t* installed;
        const char* build;
    } const builds[] = {{u"10.0.2417", "2417"}, {u"2417", "2417"}, {u"", ""}, {u"1.2.", ""}};
    for (const auto& b : builds) EXPECT_EQ(AppStartUp::GetInstalledBuild(b.installed).ToUtf8(), b.build);
    SetCurrentLanguageCode(0);
}

} // namespace
