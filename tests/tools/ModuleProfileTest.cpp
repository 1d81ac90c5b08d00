// The module profile: its file layout read back, old and damaged profiles, and the profiler
// writing what a module registers.
#include "CModuleProfile.h"

#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using TObj::CUnicodeString;

namespace {

// Serializes the profile into memory and returns the bytes. The parameter is not const because the
// same Serialize also fills a profile when loading.
std::vector<uint8_t> store(CModuleProfile& profile)
{
    TObj::CMemoryFile file;
    TObj::CArchive archive(file, TObj::CArchive::Store);
    profile.Serialize(archive);
    // Closed before the bytes are taken, so that all that was written has reached the file.
    archive.Close();
    return file.Data();
}

// The reverse of store. An exception raised by Serialize passes through to the caller, which the
// test of damaged profiles relies on.
CModuleProfile load(const std::vector<uint8_t>& bytes)
{
    TObj::CMemoryFile file(bytes.data(), static_cast<int64_t>(bytes.size()), u"profile");
    TObj::CArchive archive(file, TObj::CArchive::Load);
    CModuleProfile profile;
    profile.Serialize(archive);
    return profile;
}

// Builds one module record for the tests. OtherNames stays empty; a test that wants some adds them
// afterwards through Modules.Last().
TObj::CPtr<CModuleInfo> module(const char* file, int flags, TObj::CArray<CUnicodeString> names)
{
    TObj::CPtr<CModuleInfo> info(new CModuleInfo);
    info->FileName = file;
    info->Flags = flags;
    info->ObjectNames = names;
    return info;
}

// Appends the value low byte first, so 5 becomes 05 00 00 00 and -1 becomes four FF bytes. The
// cast to unsigned keeps the shift of a negative value well defined.
void putInt(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

// The two modules differ in which fields are filled: one has object names and no flags, the other
// has flags, no object names and one other name. Lists that changed places on the way would show.
TEST(ModuleProfile, ModulesReadBackAsWritten)
{
    CModuleProfile profile;
    profile.Reserved = 17;
    profile.Modules.Add(module("EngineModel.so", 0, {u"Ellisar.Template", u"PreRecognitionParams"}));
    profile.Modules.Add(module("Optional.so", MF_Optional | MF_LoadAtStart, {}));
    profile.Modules.Last()->OtherNames.Add(u"kept");
    const std::vector<uint8_t> bytes = store(profile);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DLPF");

    const CModuleProfile read = load(bytes);
    EXPECT_EQ(read.Reserved, 17);
    ASSERT_EQ(read.Modules.Size(), 2);
    EXPECT_EQ(read.Modules[0]->FileName, u"EngineModel.so");
    EXPECT_EQ(read.Modules[0]->ObjectNames, (TObj::CArray<CUnicodeString>{u"Ellisar.Template", u"PreRecognitionParams"}));
    EXPECT_EQ(read.Modules[1]->Flags, MF_Optional | MF_LoadAtStart);
    EXPECT_EQ(read.Modules[1]->OtherNames, TObj::CArray<CUnicodeString>{u"kept"});
}

// The bytes as the program reads them, field by field: the magic, version mark 1, the reserved
// value and the count as raw 4-byte values, then each module record.
TEST(ModuleProfile, FileLayoutIsFieldByField)
{
    CModuleProfile profile;
    profile.Reserved = 5;
    profile.Modules.Add(module("A.so", MF_Optional, {u"X", u"Y"}));
    profile.Modules.Last()->OtherNames.Add(u"Z");

    // Version marks and strings are encoded by the archive itself, each in a memory file of its
    // own. The test therefore pins the order of the fields and the form of the integers, not how
    // the archive encodes text.
    auto archived = [](const std::function<void(TObj::CArchive&)>& write) {
        TObj::CMemoryFile file;
        TObj::CArchive archive(file, TObj::CArchive::Store);
        write(archive);
        archive.Close();
        return file.Data();
    };
    auto append = [](std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); };
    auto text = [&](const char16_t* value) { return archived([&](TObj::CArchive& a) { a.WriteString(value); }); };
    std::vector<uint8_t> expected{'D', 'L', 'P', 'F'};
    append(expected, archived([](TObj::CArchive& a) { a.SerializeVersion(1); }));
    putInt(expected, 5);
    putInt(expected, 1);
    // Each module record opens with its own version mark, 0, apart from the profile's mark 1
    // above.
    append(expected, archived([](TObj::CArchive& a) { a.SerializeVersion(0); }));
    append(expected, text(u"A.so"));
    putInt(expected, MF_Optional);
    putInt(expected, 2);
    append(expected, text(u"X"));
    append(expected, text(u"Y"));
    // The second list has its own count even when it is short or empty; here it is 1, for the
    // single name Z.
    putInt(expected, 1);
    append(expected, text(u"Z"));
    EXPECT_EQ(store(profile), expected);
}

TEST(ModuleProfile, VersionZeroHasNoReservedValue)
{
    // Magic, version mark 0, no reserved value, no module.
    std::vector<uint8_t> bytes{'D', 'L', 'P', 'F'};
    {
        TObj::CMemoryFile file;
        TObj::CArchive archive(file, TObj::CArchive::Store);
        archive.SerializeVersion(0);
        archive.Close();
        bytes.insert(bytes.end(), file.Data().begin(), file.Data().end());
    }
    // These four zero bytes are the module count. A loader that took them for the reserved value
    // would run out of data at the count.
    putInt(bytes, 0);
    const CModuleProfile read = load(bytes);
    EXPECT_EQ(read.Reserved, 0);
    EXPECT_EQ(read.Modules.Size(), 0);
}

TEST(ModuleProfile, DamagedProfilesAreRefused)
{
    CModuleProfile profile;
    profile.Modules.Add(module("EngineModel.so", 0, {u"Project"}));
    const std::vector<uint8_t> good = store(profile);

    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    // Magic (4 bytes), version mark (1), reserved value (4), then the module count.
    const std::vector<uint8_t> head(good.begin(), good.begin() + 9);
    // A count of -1 must be refused before it sizes anything.
    std::vector<uint8_t> negativeCount = head;
    putInt(negativeCount, -1);
    std::vector<uint8_t> hugeCount = head;
    // About a thousand million modules, with no bytes behind the count to hold them.
    putInt(hugeCount, 1 << 30);
    std::vector<uint8_t> noModule = head;
    // The control case: the same nine bytes with a count of zero load well, so the refusals above
    // come from the counts and not from the head.
    putInt(noModule, 0);
    EXPECT_EQ(load(noModule).Modules.Size(), 0);
    // The record ends with the 4-byte count of its empty OtherNames, so losing three bytes leaves
    // one byte of that count and reading it fails.
    std::vector<uint8_t> cut(good.begin(), good.end() - 3);
    for (const auto& bytes : {badMagic, negativeCount, hugeCount, cut})
        EXPECT_THROW(load(bytes), TObj::CBadArchiveException);
}

TEST(ModuleProfiler, WritesTheNamesAModuleRegisters)
{
    // The build's program folder comes from the environment; without it the test fails instead of
    // being skipped.
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const std::string folder = std::string(bin);
    const std::string profilePath = std::string(::testing::TempDir()) + "/profiler-test.dlp";
    const std::string command = folder + "/ZorivAvudIzorarez /NoLogo \"" + profilePath + "\" /Create:\"" + folder +
                                "/PraxelStudio\" /IfRoot /Module:EngineModel.so";
    // The profiler returns 0 only when each requested module loaded and the profile was saved.
    ASSERT_EQ(std::system(command.c_str()), 0);

    CModuleProfile profile;
    profile.Load(CUnicodeString(profilePath));
    ASSERT_EQ(profile.Modules.Size(), 1);
    const CModuleInfo& info = *profile.Modules[0];
    EXPECT_EQ(info.FileName, u"EngineModel.so");
    EXPECT_EQ(info.Flags, 0);
    // Looks for a few names and does not compare the whole list, so the module may register more.
    for (const char16_t* name : {u"Ellisar.Template", u"PreRecognitionParams", u"PredefinedLanguages", u"Ellisar.SupportedDateLanguages"})
        EXPECT_TRUE(info.ObjectNames.Has(name)) << CUnicodeString(name).ToUtf8();

    // A module that cannot load is kept as optional and the run reports the failure.
    const std::string failing = folder + "/ZorivAvudIzorarez /NoLogo \"" + profilePath + "\" /Create:\"" + folder +
                                "/PraxelStudio\" /Module:Missing.so 2>/dev/null";
    // The profiler saves the profile before it returns its failure code, so the file can still be
    // checked after this run.
    EXPECT_NE(std::system(failing.c_str()), 0);
    // Loading replaces the modules of the first run, so the size is 1 again, not 2. The reference
    // info belongs to a dropped module and must not be used from here on.
    profile.Load(CUnicodeString(profilePath));
    ASSERT_EQ(profile.Modules.Size(), 1);
    EXPECT_EQ(profile.Modules[0]->Flags, MF_Optional);
    // The names are collected only after a successful load, so a module that failed has none.
    EXPECT_TRUE(profile.Modules[0]->ObjectNames.IsEmpty());
}

} // namespace
