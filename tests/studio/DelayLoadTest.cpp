/*
 * These tests cover the module profile behind delayed loading: its binary form, the plan of names
 * and modules made from it, the profiler run that creates it, and the place of the profiling lock.
 * Profiles are built in memory with module(), written by store() and read back by load(), while
 * handMade() writes the same layout field by field to give versions and counts that a real profile
 * would not. PlanRegistration then turns a profile and a folder into names to register and modules
 * to load. The remaining tests work on scratch folders, the process environment and the profile
 * the build made.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "Shared/DelayLoad.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"

using namespace TObj;
using namespace DelayLoad;

namespace {

// The names go to ObjectNames only; SecondNames stays empty, so a test that needs it fills it
// afterwards.
CPtr<CModuleInfo> module(const char* file, unsigned flags, std::initializer_list<const char16_t*> names)
{
    CPtr<CModuleInfo> m(new CModuleInfo);
    m->FileName = file;
    m->Flags = flags;
    for (const char16_t* name : names) m->ObjectNames.Add(name);
    return m;
}

// The bytes are taken only after the archive is closed, so nothing it may still hold back is
// missing from the result.
std::vector<uint8_t> store(CProfile& profile)
{
    CMemoryFile file(u"profile");
    CArchive ar(file, CArchive::Store);
    profile.Serialize(ar);
    ar.Close();
    return file.Data();
}

// An exception from Serialize passes straight to the caller, which is what the tests of bad
// archives wait for.
CPtr<CProfile> load(const std::vector<uint8_t>& bytes)
{
    CMemoryFile file(bytes.data(), static_cast<int64_t>(bytes.size()), u"profile");
    CArchive ar(file, CArchive::Load);
    CPtr<CProfile> profile(new CProfile);
    profile->Serialize(ar);
    return profile;
}

// The bytes of a profile written field by field, with the version mark and counts given.
std::vector<uint8_t> handMade(const char* magic, int version, int32_t moduleCount, int32_t nameCount)
{
    CMemoryFile file(u"profile");
    CArchive ar(file, CArchive::Store);
    ar.Write(magic, 4);
    ar.SerializeVersion(version);
    // The reserved integer exists from version 1 on. Written for version 0, it would be read as
    // the module count.
    if (version >= 1) ar << int32_t(77);
    ar << moduleCount;
    // At most one module is written whatever the count says, so a count of 0x7fffffff promises
    // modules that the data does not hold. A negative count writes none.
    if (moduleCount > 0) {
        ar.SerializeVersion(0);
        ar.WriteString(u"engine.so");
        ar << uint32_t(2);
        ar << nameCount;
        // A negative name count skips this loop, so -3 stands in the data with no names after it.
        for (int i = 0; i < nameCount; i++) ar.WriteString(u"Project");
        // The count of second names, which are left empty here.
        ar << int32_t(0);
    }
    ar.Close();
    return file.Data();
}

TEST(DelayLoadTest, ProfileRoundTripsInBothVersions)
{
    CProfile profile;
    profile.Reserved = 5;
    profile.Modules.Add(module("engine.so", MF_LoadNow, {u"Project", u"LogoDatabase"}));
    profile.Modules.Last()->SecondNames.Add(u"kept");
    profile.Modules.Add(module("image.so", 0, {}));
    const std::vector<uint8_t> bytes = store(profile);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DLPF");

    CPtr<CProfile> back = load(bytes);
    EXPECT_EQ(back->Reserved, 5);
    ASSERT_EQ(back->Modules.Size(), 2);
    EXPECT_EQ(back->Modules[0]->FileName.ToUtf8(), "engine.so");
    EXPECT_EQ(back->Modules[0]->Flags, unsigned(MF_LoadNow));
    EXPECT_EQ(back->Modules[0]->ObjectNames, (CArray<CUnicodeString>{u"Project", u"LogoDatabase"}));
    EXPECT_EQ(back->Modules[0]->SecondNames, (CArray<CUnicodeString>{u"kept"}));
    EXPECT_TRUE(back->Modules[1]->ObjectNames.IsEmpty());

    // Version 0 has no reserved integer.
    CPtr<CProfile> old = load(handMade("DLPF", 0, 1, 1));
    // Nothing in the data sets the field, so it keeps the value of a new profile.
    EXPECT_EQ(old->Reserved, 0);
    ASSERT_EQ(old->Modules.Size(), 1);
    EXPECT_EQ(old->Modules[0]->ObjectNames, (CArray<CUnicodeString>{u"Project"}));
    EXPECT_EQ(load(handMade("DLPF", 1, 1, 1))->Reserved, 77);
}

TEST(DelayLoadTest, BadProfilesAreBadArchives)
{
    // Only the fourth letter of the mark differs; the rest of the data is well formed.
    EXPECT_THROW(load(handMade("DLPX", 1, 1, 1)), CBadArchiveException);
    EXPECT_THROW(load(handMade("DLPF", 1, -1, 0)), CBadArchiveException);
    EXPECT_THROW(load(handMade("DLPF", 1, 1, -3)), CBadArchiveException);
    // A count far beyond the data must not allocate for it.
    EXPECT_THROW(load(handMade("DLPF", 1, 0x7fffffff, 0)), CBadArchiveException);
    // Two bytes end inside the four-byte mark, before any version or count.
    EXPECT_THROW(load({'D', 'L'}), CBadArchiveException);
}

TEST(DelayLoadTest, RegistrationFollowsTheFlags)
{
    CScratchFolder folder;
    folder.Write("present.so");
    CProfile profile;
    // The five modules differ in flags, names and presence on disk. Only present.so exists in the
    // folder, so the plan for the others rests on flags and names alone.
    profile.Modules.Add(module("plain.so", 0, {u"A"}));                          // absent, still registered
    profile.Modules.Add(module("optional.so", MF_Optional, {u"B"}));             // absent and optional: skipped
    profile.Modules.Add(module("present.so", MF_Optional | MF_LoadNow, {u"C", u"D"}));
    profile.Modules.Add(module("skipped.so", MF_Skip | MF_LoadNow, {u"E"}));     // never, whatever else is set
    profile.Modules.Add(module("nameless.so", MF_LoadNow, {}));                  // loaded without names

    const CUnicodeString dir(folder.Path());
    const CRegistrationPlan plan = PlanRegistration(profile, dir, false);
    std::string registered;
    for (const auto& name : plan.Names)
        registered += name.ObjectName.ToUtf8() + "=" + FileSystem::GetNameExt(name.ModulePath).ToUtf8() + " ";
    // Names keep the order of the profile, and a module with two names gives two entries. B is
    // missing because its optional file is absent, E because of MF_Skip.
    EXPECT_EQ(registered, "A=plain.so C=present.so D=present.so ");
    EXPECT_EQ(plan.Names[0].ModulePath.ToUtf8(), folder / "plain.so");
    ASSERT_EQ(plan.ModulesToLoad.Size(), 2);
    EXPECT_EQ(plan.ModulesToLoad[0].ToUtf8(), folder / "present.so");
    EXPECT_EQ(plan.ModulesToLoad[1].ToUtf8(), folder / "nameless.so");

    // The last argument asks for every registered module to be loaded, not just those with
    // MF_LoadNow. That adds plain.so to the two above; the absent optional module and the skipped
    // one still stay out.
    const CRegistrationPlan all = PlanRegistration(profile, dir, true);
    EXPECT_EQ(all.ModulesToLoad.Size(), 3); // plain, present, nameless
}

TEST(DelayLoadTest, MissingProfileSaysWhatToDo)
{
    CScratchFolder folder;
    // Caught by hand because the message key and its parameters are checked, not just the
    // exception's type.
    try {
        ReadProfile(U(folder / "PraxelStudio.dlp"));
        FAIL() << "a missing profile must raise";
    } catch (const CCheckException& e) {
        EXPECT_EQ(e.Error().Key(), "ERR_SH_MODULE_PROFILE_MISSING");
        EXPECT_EQ(e.Param(0).ToUtf8(), folder / "PraxelStudio.dlp");
        // The program the profiler is to be started for, so the message gives a command to run.
        EXPECT_EQ(e.Param(1), FileSystem::GetEXEPath());
    }
}

TEST(DelayLoadTest, ProfilerGetsItsArgumentsAsTheyAre)
{
    CScratchFolder folder;
    // The blank in the folder name shows whether arguments are split: a path cut there would fill
    // two lines of the recorded file.
    const std::string program = folder / "dir with blank/PraxelStudio";
    const std::string args = folder / "args.txt";
    // A stand-in profiler that records its arguments, one a line.
    const std::string profiler = folder.Write("dir with blank/ZorivAvudIzorarez",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + args + "'; done\n");
    ::chmod(profiler.c_str(), 0755);
    RunProfiler(U(program), U(program + ".dlp"));

    // The file is read right after the call, so this relies on RunProfiler returning only when the
    // script has ended.
    std::ifstream in(args);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "/NoLogo\n" + program + ".dlp\n/Create:" + program + "\n/IfRoot\n");

    // Without a profiler nothing is started and nothing is raised.
    EXPECT_NO_THROW(RunProfiler(U(folder / "elsewhere/PraxelStudio"), U(folder / "elsewhere/PraxelStudio.dlp")));
}

// The profiling lock lives where only its user can make it: never under a fixed name in a
// folder every user shares, where a stranger could hold it and keep the studio from starting.
TEST(DelayLoadTest, ProfilingLockIsInAFolderOfTheUser)
{
    CScratchFolder folder;
    // A null pointer stands for a variable that is not set. The runtime folder is used directly,
    // while a cache folder gets a PraxelStudio subfolder. In the last case "relative" is not an
    // absolute path, so it is passed over for the cache folder.
    struct {
        const char* runtime;
        const char* cache;
        std::string expected;
    } cases[] = {
        {"/run/user/7", nullptr, "/run/user/7/Orvane.DelayLoadProfilingActive.lock"},
        {nullptr, nullptr, folder / "home/.cache/PraxelStudio/Orvane.DelayLoadProfilingActive.lock"},
        {"relative", "/var/cache/ana", "/var/cache/ana/PraxelStudio/Orvane.DelayLoadProfilingActive.lock"},
    };
    // Copied into strings because setenv may invalidate the pointers getenv returned. An unset
    // variable is saved as an empty string and is unset again at the end.
    const std::string saved[] = {getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "",
        getenv("XDG_CACHE_HOME") ? getenv("XDG_CACHE_HOME") : "", getenv("HOME") ? getenv("HOME") : ""};
    auto put = [](const char* name, const char* value) { value ? ::setenv(name, value, 1) : ::unsetenv(name); };
    ::setenv("HOME", (folder / "home").c_str(), 1);
    for (const auto& c : cases) {
        put("XDG_RUNTIME_DIR", c.runtime);
        put("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(GetProfilingLockPath().ToUtf8(), c.expected);
    }
    // The environment belongs to the whole process, so later tests in this binary would otherwise
    // see the values of the last case.
    put("XDG_RUNTIME_DIR", saved[0].empty() ? nullptr : saved[0].c_str());
    put("XDG_CACHE_HOME", saved[1].empty() ? nullptr : saved[1].c_str());
    put("HOME", saved[2].empty() ? nullptr : saved[2].c_str());
}

} // namespace

namespace {

// The profile the build writes beside the program reads with the studio's reader, and names a
// module for every object the studio creates at start-up.
TEST(DelayLoadTest, TheBuiltProfileReads)
{
    // The test needs this variable to name the folder of the built program; the assertion stops it
    // before a null pointer becomes a string.
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    CPtr<CProfile> profile = ReadProfile(FileSystem::MergePath(CUnicodeString(bin), u"PraxelStudio.dlp"));
    const CRegistrationPlan plan = PlanRegistration(*profile, CUnicodeString(bin), false);
    bool found = false;
    // Being listed is not enough: the flag is set only if the module's file is also accessible at
    // the planned path.
    for (const auto& name : plan.Names)
        if (name.ObjectName == u"Image.ExtensionsManager") found = FileSystem::AccessFile(name.ModulePath);
    EXPECT_TRUE(found);
}

} // namespace
