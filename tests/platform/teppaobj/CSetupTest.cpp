/*
 * Checks typed settings that are kept as text in one file per hive, for the user, the installation
 * and the machine. A test writes through short-lived setup objects, drops the process registry to
 * imitate a restart and reads the values back, or looks at the files directly. The fixture points
 * an environment variable at a folder of the test's own and captures messages, so reports of
 * damaged files can be counted. Later tests damage files, make writes fail and let several
 * processes write at once. The environment has to be set before the registry is reset, so that the
 * new one finds the right folder.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CSetup.h"

namespace fs = std::filesystem;
using namespace TObj;

namespace {

// User and installation settings are stored below this path; machine settings give their full path
// themselves.
const char16_t* const Root = u"Software\\Orvane\\PraxelStudio\\10.0";

enum TScale { S_Normal = 0, S_Width = 1, S_Height = 2, S_Whole = 3 };
// The names are what the file holds, so renaming one makes values already stored under it read as
// the default.
const CEnumItem ScaleNames[] = {{"Normal", S_Normal}, {"Width", S_Width}, {"Height", S_Height}, {"Whole", S_Whole}};

// Keeps the texts in the order they arrive and answers OK, so a test can tell how often something
// was reported and which file it named.
class CCapturedMessages : public CMessageHandler {
public:
    std::vector<std::string> texts;
    int ShowMessage(const CUnicodeString& text, unsigned) override
    {
        texts.push_back(text.ToUtf8());
        return IDOK;
    }
};

std::string readFile(const fs::path& path)
{
    // Binary mode, so that comparisons see the exact bytes. A file that cannot be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    // The hive's folder may not exist yet when a test places a file there before the first save.
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the content is written when the
    // function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix)
{
    std::vector<fs::path> found;
    // directory_iterator would throw on a folder that does not exist; for the tests that simply
    // means no files.
    if (!fs::exists(dir)) return found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

// Every test works in a folder of its own below the one the test run was given, and a
// "restart" drops the process registry so that a new one reads the files again.
class SettingsTest : public ::testing::Test {
protected:
    fs::path m_dir;
    std::string m_savedEnv;
    // Tells a variable that was unset from one that was empty, so TearDown can restore either
    // state.
    bool m_hadEnv = false;
    CCapturedMessages m_messages;
    std::unique_ptr<CMessageHandlerSwitcher> m_switcher;

    void SetUp() override
    {
        const char* env = std::getenv("PRAXEL_SETTINGS_DIR");
        m_hadEnv = env != nullptr;
        // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
        if (env) m_savedEnv = env;
        const fs::path base = env ? fs::path(env) : fs::temp_directory_path() / "praxel-settings-tests";
        m_dir = base / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An earlier run may have left files in a folder of the same name, and they would be read
        // as settings.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        setenv("PRAXEL_SETTINGS_DIR", m_dir.c_str(), 1);
        // Comes after setenv, so that the registry made next takes its files from this test's
        // folder.
        ResetSettingsRegistry();
        SetRegistryRoot(Root);
        m_switcher = std::make_unique<CMessageHandlerSwitcher>(&m_messages);
    }

    void TearDown() override
    {
        // The switcher goes first, while the handler it was given still exists.
        m_switcher.reset();
        if (m_hadEnv) setenv("PRAXEL_SETTINGS_DIR", m_savedEnv.c_str(), 1);
        else unsetenv("PRAXEL_SETTINGS_DIR");
        // Without this reset, later code in the process would go on using a registry tied to this
        // test's folder.
        ResetSettingsRegistry();
    }

    // The environment variable and the root stay as SetUp left them, so the new registry opens the
    // same files.
    void Restart() { ResetSettingsRegistry(); }

    fs::path HiveDir(const char* hive) const { return m_dir / hive; }
    // For "user" this is user/user.settings below the test's folder.
    fs::path HiveFile(const char* hive) const { return m_dir / hive / (std::string(hive) + ".settings"); }
};

// A split with two leaves, one of them with two entries, and an uneven share of 3/5, so nesting,
// lists and fractions all have to pass through the text form.
CTabFrameInfo sampleLayout()
{
    return CTabFrameInfo::Split(CTabFrameInfo::K_SplitColumns, rational(3, 5), CTabFrameInfo::Leaf({4, 1}),
        CTabFrameInfo::Leaf({2}));
}

} // namespace

TEST_F(SettingsTest, EveryKindSurvivesARestart)
{
    // Texts that the file format must carry unchanged: quotes, escapes, line ends, an "=" and a
    // "]" in a name, a character outside the BMP and a lone surrogate.
    const CUnicodeString awkwardText(u"C:\\a \"b\"\n\tc = d ] \U0001F600 \xD800 end");
    const CUnicodeString awkwardKey(u"Column \"width\" = 7 ]");
    {
        // Each value written differs from the default used when reading back, so a lost entry
        // cannot pass for a stored one.
        CSetup<int>(u"Shell", u"Int", 50).Set(-123456);
        CSetup<bool>(u"Shell", u"Bool", true).Set(false);
        CSetup<unsigned>(u"Shell", u"Unsigned", 1).Set(UINT_MAX);
        CSetup<unsigned long>(u"Shell", u"UnsignedLong", 1).Set(ULONG_MAX);
        // 0.1 has no exact binary form, and the comparison later is exact, so the text must carry
        // enough digits to give back the same double.
        CSetup<double>(u"Shell", u"Double", 1.5).Set(0.1);
        CSetup<CUnicodeString>(u"Shell\\Dialogs", u"String", u"").Set(awkwardText);
        CSetup<CUnicodeString>(u"Shell\\Dialogs", awkwardKey, u"").Set(u"x");
        CSetupEnum<TScale>(u"Shell\\ImageView", u"Enum", S_Normal, ScaleNames).Set(S_Height);
        CSetupColor(u"Shell\\ColorScheme", u"Color", 0xD07132).Set(RGB(1, 2, 254));
        CSetup<CPoint>(u"Shell\\Training", u"Point", CPoint()).Set(CPoint(-5, 7));
        CSetup<CRect>(u"Shell\\Training", u"Rect", CRect(50, 50, 350, 250)).Set(CRect(-1, 2, 300, 400));
        CSetup<rational>(u"Shell\\Frames", u"Rational", rational(2, 3)).Set(rational(-3, 7));
        CCacheSetup<CTabFrameInfo>(u"Shell\\Frames", u"Layout", CTabFrameInfo()).Set(sampleLayout());
        CCacheSetup<CUnicodeString>(u"Shell\\Dialogs", u"Cached", u"").Set(u"/home/u/projects");
    }
    Restart();
    EXPECT_EQ(CSetup<int>(u"Shell", u"Int", 50).Get(), -123456);
    EXPECT_EQ(CSetup<bool>(u"Shell", u"Bool", true).Get(), false);
    EXPECT_EQ(CSetup<unsigned>(u"Shell", u"Unsigned", 1).Get(), UINT_MAX);
    EXPECT_EQ(CSetup<unsigned long>(u"Shell", u"UnsignedLong", 1).Get(), ULONG_MAX);
    EXPECT_EQ(CSetup<double>(u"Shell", u"Double", 1.5).Get(), 0.1);
    EXPECT_EQ(CSetup<CUnicodeString>(u"Shell\\Dialogs", u"String", u"").Get(), awkwardText);
    EXPECT_EQ(CSetup<CUnicodeString>(u"Shell\\Dialogs", awkwardKey, u"").Get(), CUnicodeString(u"x"));
    EXPECT_EQ(CSetupEnum<TScale>(u"Shell\\ImageView", u"Enum", S_Normal, ScaleNames).Get(), S_Height);
    EXPECT_EQ(CSetupColor(u"Shell\\ColorScheme", u"Color", 0xD07132).Get(), RGB(1, 2, 254));
    EXPECT_EQ(CSetup<CPoint>(u"Shell\\Training", u"Point", CPoint()).Get(), CPoint(-5, 7));
    EXPECT_EQ(CSetup<CRect>(u"Shell\\Training", u"Rect", CRect()).Get(), CRect(-1, 2, 300, 400));
    EXPECT_EQ(CSetup<rational>(u"Shell\\Frames", u"Rational", rational(2, 3)).Get(), rational(-3, 7));
    EXPECT_EQ(CCacheSetup<CTabFrameInfo>(u"Shell\\Frames", u"Layout", CTabFrameInfo()).Get(), sampleLayout());
    EXPECT_EQ(CCacheSetup<CUnicodeString>(u"Shell\\Dialogs", u"Cached", u"").Get(), CUnicodeString(u"/home/u/projects"));
    EXPECT_TRUE(m_messages.texts.empty());

    // The file is text a person can read.
    const std::string text = readFile(HiveFile("user"));
    // The section is the root followed by the setting's own path. RGB(1, 2, 254) is written as
    // red, green, blue in hex: 01, 02, FE.
    EXPECT_NE(text.find("[Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ColorScheme]\n\"Color\" = \"#0102FE\""),
        std::string::npos);
    EXPECT_NE(text.find("\"Enum\" = \"Height\""), std::string::npos);
}

TEST_F(SettingsTest, DefaultsWhenAbsentOrUnreadable)
{
    const CSetupColor color(u"Shell\\ColorScheme", u"ElementsColor", 0xD07132);
    const CSetup<CRect> rect(u"Shell\\Training", u"TemplateChoicePosition", CRect(50, 50, 350, 250));
    const CCacheSetup<CTabFrameInfo> layout(u"Shell\\Frames", u"TreeTabs", sampleLayout());
    EXPECT_EQ(color.Get(), 0xD07132u);
    // The number holds red in its lowest byte, so 0xD07132 becomes #3271D0 in text.
    EXPECT_EQ(color.GetString().ToUtf8(), "#3271D0");
    EXPECT_EQ(rect.Get(), CRect(50, 50, 350, 250));
    EXPECT_EQ(layout.Get(), sampleLayout());
    EXPECT_FALSE(fs::exists(HiveFile("user"))); // reading writes nothing

    // Stored texts that are not values of the kind read as the default.
    struct Case {
        const char16_t* key;
        const char16_t* stored;
    };
    // Values with extra characters, out of range, with too few or too many parts, with a zero
    // denominator or of the wrong form. None may be accepted in part: "12abc" must not read as 12.
    const Case cases[] = {
        {u"Int", u"12abc"},       {u"Int", u"99999999999"}, {u"Unsigned", u"-1"},   {u"Bool", u"yes"},
        {u"Double", u"1,5"},      {u"Point", u"1;2"},       {u"Rect", u"1,2,3"},    {u"Rect", u"1,2,3,4,5"},
        {u"Rational", u"1/0"},    {u"Color", u"#12345"},    {u"Color", u"red"},     {u"Layout", u"0*0;x*"},
        {u"Layout", u"1*1/2*0*0*"},
    };
    for (const Case& c : cases) {
        // Stored through a string setting under the same key, which bypasses the formatting of the
        // real type.
        CSetup<CUnicodeString>(u"Shell\\Bad", c.key, u"").SetString(c.stored);
        const std::string what = CUnicodeString(c.key).ToUtf8() + " = " + CUnicodeString(c.stored).ToUtf8();
        // Every kind is read in each round. Kinds not yet damaged are absent, and those damaged
        // earlier are still so; both must give the default.
        EXPECT_EQ(CSetup<int>(u"Shell\\Bad", u"Int", 50).Get(), 50) << what;
        EXPECT_EQ(CSetup<unsigned>(u"Shell\\Bad", u"Unsigned", 7).Get(), 7u) << what;
        EXPECT_EQ(CSetup<bool>(u"Shell\\Bad", u"Bool", true).Get(), true) << what;
        EXPECT_EQ(CSetup<double>(u"Shell\\Bad", u"Double", 2.5).Get(), 2.5) << what;
        EXPECT_EQ(CSetup<CPoint>(u"Shell\\Bad", u"Point", CPoint(3, 4)).Get(), CPoint(3, 4)) << what;
        EXPECT_EQ(CSetup<CRect>(u"Shell\\Bad", u"Rect", CRect(1, 1, 2, 2)).Get(), CRect(1, 1, 2, 2)) << what;
        EXPECT_EQ(CSetup<rational>(u"Shell\\Bad", u"Rational", rational(1, 2)).Get(), rational(1, 2)) << what;
        EXPECT_EQ(CSetupColor(u"Shell\\Bad", u"Color", 0x123456).Get(), 0x123456u) << what;
        EXPECT_EQ(CCacheSetup<CTabFrameInfo>(u"Shell\\Bad", u"Layout", sampleLayout()).Get(), sampleLayout()) << what;
    }
}

TEST_F(SettingsTest, EnumerationStoredByName)
{
    const CSetupEnum<TScale> scale(u"Shell\\ImageView", u"LayoutScaleType", S_Normal, ScaleNames);
    // Reads and writes the same entry as scale but as plain text, so it shows what is in the file
    // and can put other texts there.
    const CSetup<CUnicodeString> raw(u"Shell\\ImageView", u"LayoutScaleType", u"");
    scale.Set(S_Width);
    EXPECT_EQ(raw.Get(), CUnicodeString(u"Width"));
    EXPECT_EQ(scale.GetString(), CUnicodeString(u"Width"));

    // The stored name matches although its case differs from the table's "Whole".
    raw.Set(u"whole");
    EXPECT_EQ(scale.Get(), S_Whole);
    // "2" is the number of S_Height, but only names count, so it reads as the default like the
    // other unknown texts.
    for (const char16_t* unknown : {u"Zoom", u"2", u""}) {
        raw.Set(unknown);
        EXPECT_EQ(scale.Get(), S_Normal) << CUnicodeString(unknown).ToUtf8();
    }
    // A value without a name cannot be stored.
    EXPECT_THROW(scale.Set(static_cast<TScale>(42)), CInternalException);
    // Still the empty text from the last round of the loop, so the refused Set wrote nothing.
    EXPECT_EQ(raw.Get(), CUnicodeString(u""));

    // The cached kind keeps what it read until it writes.
    raw.Set(u"Height");
    const CCacheSetupEnum<TScale> cached(u"Shell\\ImageView", u"LayoutScaleType", S_Normal, ScaleNames);
    EXPECT_EQ(cached.Get(), S_Height);
    // A second writer changes the entry behind the cached object, which keeps Height until its own
    // Set.
    raw.Set(u"Width");
    EXPECT_EQ(cached.Get(), S_Height);
    cached.Set(S_Whole);
    EXPECT_EQ(raw.Get(), CUnicodeString(u"Whole"));
}

TEST_F(SettingsTest, SetupTypesGoToTheirHives)
{
    CSetup<CUnicodeString>(u"Shell", u"DemoSamplesPath", u"", ST_Installation).Set(u"/opt/samples");
    CSetup<int>(u"Teppa Objects", u"InterfaceLanguage", 0, ST_Installation).Set(3);
    // The same path and name as the line before, in another hive: 3 and 5 must not overwrite each
    // other.
    CSetup<int>(u"Teppa Objects", u"InterfaceLanguage", -1, ST_User).Set(5);
    CSetup<CUnicodeString>(u"SOFTWARE\\Orvane\\Kestrum\\10.0\\InstallationInfo", u"DateTime", u"Undefined", ST_Machine)
        .Set(u"2026-01-02");

    // The files are read directly, since reading through the settings would not show which hive a
    // value went to.
    const std::string installation = readFile(HiveFile("installation"));
    const std::string user = readFile(HiveFile("user"));
    const std::string machine = readFile(HiveFile("machine"));
    EXPECT_NE(installation.find("[Software\\Orvane\\PraxelStudio\\10.0\\Shell]\n\"DemoSamplesPath\" = \"/opt/samples\""),
        std::string::npos);
    EXPECT_NE(installation.find("\"InterfaceLanguage\" = \"3\""), std::string::npos);
    EXPECT_NE(user.find("[Software\\Orvane\\PraxelStudio\\10.0\\Teppa Objects]\n\"InterfaceLanguage\" = \"5\""),
        std::string::npos);
    EXPECT_NE(machine.find("[SOFTWARE\\Orvane\\Kestrum\\10.0\\InstallationInfo]\n\"DateTime\" = \"2026-01-02\""),
        std::string::npos);
    // Values must not turn up in a hive they were not meant for.
    EXPECT_EQ(user.find("DemoSamplesPath"), std::string::npos);
    EXPECT_EQ(user.find("DateTime"), std::string::npos);
    EXPECT_EQ(machine.find("PraxelStudio"), std::string::npos);

    Restart();
    // The defaults 0 and -1 differ from the stored 3 and 5, so falling back would be noticed.
    EXPECT_EQ(CSetup<int>(u"Teppa Objects", u"InterfaceLanguage", 0, ST_Installation).Get(), 3);
    EXPECT_EQ(CSetup<int>(u"Teppa Objects", u"InterfaceLanguage", -1, ST_User).Get(), 5);
    // Keys are compared as Windows compares them: case and stray separators don't matter.
    EXPECT_EQ(CSetup<CUnicodeString>(u"software\\orvane\\kestrum\\10.0\\installationinfo\\", u"datetime", u"",
                  ST_Machine).Get(),
        CUnicodeString(u"2026-01-02"));
    EXPECT_EQ(CSetup<CUnicodeString>(u"Shell\\", u"DemoSamplesPath", u"", ST_Installation).Get(),
        CUnicodeString(u"/opt/samples"));
    // The machine hive is not below the root.
    EXPECT_EQ(CSetup<CUnicodeString>(u"InstallationInfo", u"DateTime", u"Undefined", ST_Machine).Get(),
        CUnicodeString(u"Undefined"));
}

TEST_F(SettingsTest, DamagedFileIsReportedAndSetAside)
{
    // Most of the damaged texts below carry 75. Getting 75 rather than the default 50 would mean
    // that part of a damaged file was used.
    const CSetup<int> scale(u"Shell\\ImageView", u"LayoutScale", 50);
    std::string deepKey = "[Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ImageView";
    // The header is otherwise well formed, so its depth alone must cause the refusal.
    for (int i = 0; i < 600; i++) deepKey += "\\k";
    const std::string kinds[] = {
        deepKey + "]\n\"LayoutScale\" = \"75\"\n", // deeper than any registry key can be
        "[Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ImageView]\n\"LayoutScale\" = \"75", // cut in the middle
        "\"LayoutScale\" = \"75\"\n",                                                    // no section
        "[Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ImageView\n\"LayoutScale\" = \"75\"\n",
        "[Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ImageView]\n\"LayoutScale\" = \"7\\q5\"\n", // bad escape
        "[Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ImageView]\n\"LayoutScale\" = \"\xC3\x28\"\n", // bad UTF-8
        "[Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ImageView]\nLayoutScale = 75\n",
        std::string("\0\0\0\0", 4),
    };
    int round = 0;
    for (const std::string& damaged : kinds) {
        SCOPED_TRACE(round++);
        // Copies set aside in earlier rounds are removed, so that the single file expected below
        // belongs to this round.
        for (const auto& old : filesStartingWith(HiveDir("user"), "user.settings.damaged-")) fs::remove(old);
        writeFile(HiveFile("user"), damaged);
        m_messages.texts.clear();
        // The damaged file has to be in place before this, because the new registry is the one
        // that must read it.
        Restart();

        EXPECT_EQ(scale.Get(), 50);
        // ASSERT, because the next line uses the first element.
        ASSERT_EQ(m_messages.texts.size(), 1u);
        EXPECT_NE(m_messages.texts[0].find(HiveFile("user").string()), std::string::npos);
        const auto aside = filesStartingWith(HiveDir("user"), "user.settings.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        // The damaged file is kept byte for byte under its new name, so its content can still be
        // recovered by hand.
        EXPECT_EQ(readFile(aside[0]), damaged);
        EXPECT_FALSE(fs::exists(HiveFile("user")));

        // Reported once, and the next save writes a good file.
        EXPECT_EQ(scale.Get(), 50);
        // Saving must create a new hive file without a second message, and the copy set aside must
        // stay as it was.
        scale.Set(80);
        EXPECT_EQ(m_messages.texts.size(), 1u);
        Restart();
        EXPECT_EQ(scale.Get(), 80);
        EXPECT_EQ(m_messages.texts.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), damaged);
    }
}

TEST_F(SettingsTest, InterruptedWriteLeavesTheSavedFileIntact)
{
    const CSetup<CUnicodeString> prefix(u"Shell\\ImageExport", u"ExportedImageFilePrefix", u"Page");
    prefix.Set(u"Scan");
    // Kept to compare with the file after the restart, and half of it serves as the content of the
    // broken temporary file.
    const std::string saved = readFile(HiveFile("user"));

    // A process that died while writing left its temporary file behind.
    const pid_t child = fork();
    // The child ends at once and is waited for, so its number belongs to a process that no longer
    // runs.
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    // The name contains the writer's process number. That lets the registry see that the writer is
    // gone and remove the file, which the check for stale below expects.
    const fs::path stale = HiveDir("user") / ("user.settings.tmp-" + std::to_string(child) + "-1");
    writeFile(stale, saved.substr(0, saved.size() / 2));

    Restart();
    EXPECT_EQ(prefix.Get(), CUnicodeString(u"Scan"));
    EXPECT_TRUE(m_messages.texts.empty());
    // Reading and cleaning up must not rewrite the hive file itself.
    EXPECT_EQ(readFile(HiveFile("user")), saved);
    EXPECT_FALSE(fs::exists(stale));

    prefix.Set(u"Invoice");
    Restart();
    EXPECT_EQ(prefix.Get(), CUnicodeString(u"Invoice"));
    // The completed save must not leave a temporary file of its own either.
    EXPECT_TRUE(filesStartingWith(HiveDir("user"), "user.settings.tmp-").empty());
}

TEST_F(SettingsTest, UnusableFilesAreNeverOverwritten)
{
    // A hive that cannot be read is reported once and refuses writes instead of replacing it.
    fs::create_directories(HiveFile("user") / "keep");
    // The hive's path is now a folder with something in it, so it can be neither read as a file
    // nor replaced by one.
    const CSetup<int> scale(u"Shell\\ImageView", u"LayoutScale", 50);
    EXPECT_EQ(scale.Get(), 50);
    // Read twice on purpose: both give the default, but there may be only one message.
    EXPECT_EQ(scale.Get(), 50);
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_NE(m_messages.texts[0].find(HiveFile("user").string()), std::string::npos);
    EXPECT_THROW(scale.Set(80), CFileException);
    EXPECT_TRUE(fs::exists(HiveFile("user") / "keep"));

    // A write that fails is reported and changes nothing, in the file or in memory.
    const CSetup<int> language(u"Teppa Objects", u"InterfaceLanguage", 0, ST_Installation);
    // Written by hand to give the installation hive a known value 2 before a save is made to fail.
    writeFile(HiveFile("installation"), "[Software\\Orvane\\PraxelStudio\\10.0\\Teppa Objects]\n"
                                        "\"InterfaceLanguage\" = \"2\"\n");
    EXPECT_EQ(language.Get(), 2);
    // The file may not grow: the write of the temporary file fails half way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Ignored, the signal no longer ends the test process at the limit, and the write reports an
    // error instead.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    // 16 bytes are fewer than the section header alone. Only the soft limit is lowered, so it can
    // be raised again afterwards.
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_THROW(language.Set(4), CFileException);
    // Restored straight after the one call that must fail, since the limit applies to every file
    // this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    // The value in memory must not run ahead of the file: after the failed Set both still hold 2.
    EXPECT_EQ(language.Get(), 2);
    EXPECT_NE(readFile(HiveFile("installation")).find("\"2\""), std::string::npos);
    EXPECT_TRUE(filesStartingWith(HiveDir("installation"), "installation.settings.tmp-").empty());
    // The same save succeeds once the limit is gone, so the failure left nothing behind that
    // blocks later writes.
    language.Set(4);
    Restart();
    EXPECT_EQ(language.Get(), 4);
}

TEST_F(SettingsTest, CachedSettingsReadOnceAndOthersSeeOtherWriters)
{
    const CCacheSetup<int> cached(u"Shell\\MRU_List", u"ListSize", 10);
    // Names the same entry as cached, so differences between the two come only from the caching.
    const CSetup<int> plain(u"Shell\\MRU_List", u"ListSize", 10);
    EXPECT_EQ(cached.Get(), 10);

    // Another writer of the same file, as a second running studio would be.
    CRegistry other(CRegistry::HiveFilesFromEnvironment());
    // This registry is used directly and takes the full path, so the root is put in front by hand.
    other.SetValue(ST_User, CUnicodeString(Root) + u"\\Shell\\MRU_List", u"ListSize", u"4");
    // Seen without a restart, so an uncached read has to notice that the file has changed. The
    // cached object keeps the default 10 it read first.
    EXPECT_EQ(plain.Get(), 4);
    EXPECT_EQ(cached.Get(), 10);

    cached.Set(6);
    EXPECT_EQ(plain.Get(), 6);
    EXPECT_EQ(cached.Get(), 6);
    // The other writer's values are kept when this process writes.
    other.SetValue(ST_User, CUnicodeString(Root) + u"\\Shell\\MRU_List", u"MaxDisplayLength", u"-1");
    // Saving another value rewrites the file, and MaxDisplayLength survives only if the save
    // starts from the file's present content and not from an older copy in memory.
    CSetup<CUnicodeString>(u"Shell\\MRU_List", u"List", u"").Set(u"/a.zqm");
    EXPECT_EQ(CSetup<int>(u"Shell\\MRU_List", u"MaxDisplayLength", 60).Get(), -1);

    // A default set later reaches a cached value that came from the default.
    CCacheSetup<CTabFrameInfo> layout(u"Shell\\Frames", u"TreeTabs", CTabFrameInfo());
    // Caches the default, as nothing is stored under this name; the new default must then replace
    // what was cached.
    EXPECT_EQ(layout.Get(), CTabFrameInfo());
    layout.SetDefault(sampleLayout());
    EXPECT_EQ(layout.Get(), sampleLayout());
}

TEST_F(SettingsTest, ProcessesWritingTogetherLoseNoValue)
{
    // Two studios writing their settings at the same moment: each rewrites the whole hive file,
    // so every write must start from the other's last one.
    const int processes = 4, writes = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < processes; p++) {
        // The children start with copies of the parent's registry, so each must take in what the
        // others have saved since then.
        const pid_t child = fork();
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < writes; i++) {
                try {
                    // The name is different for each process and write, for example 2007 for write
                    // 7 of process 2, which stores 8. The values start at 1, so the default 0
                    // cannot be mistaken for a stored one.
                    CSetup<int>(u"Shell\\Concurrent", CUnicodeString::FromInt(p * 1000 + i), 0).Set(i + 1);
                } catch (...) {
                    failed = 1;
                }
            }
            // Leaves without running the fixture's TearDown in the child and tells the parent
            // whether a Set threw.
            _exit(failed);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The parent must read the finished file and not rely on what its registry held before the
    // children ran.
    Restart();
    // Counts the entries, out of 4 * 25 = 100, that do not hold the value their process stored.
    int lost = 0;
    for (int p = 0; p < processes; p++)
        for (int i = 0; i < writes; i++)
            lost += CSetup<int>(u"Shell\\Concurrent", CUnicodeString::FromInt(p * 1000 + i), 0).Get() != i + 1;
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(m_messages.texts.empty());
}
