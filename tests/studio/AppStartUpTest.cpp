#include <gtest/gtest.h>

#include "Shared/AppStartUp.h"
#include "Shared/CFileList.h"
#include "Shared/CShellSettings.h"
#include "StudioTestSupport.h"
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

    EXPECT_EQ(AppStartUp::GetHelpFileName(1).ToUtf8(), "PraxelStudio1.chm");
    EXPECT_EQ(AppStartUp::GetHelpFileName(0).ToUtf8(), "PraxelStudio0.chm");
    EXPECT_EQ(AppStartUp::GetHelpFileName(7).ToUtf8(), "PraxelStudio0.chm");
    EXPECT_EQ(AppStartUp::GetHelpFileName(-1).ToUtf8(), "PraxelStudio0.chm");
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
