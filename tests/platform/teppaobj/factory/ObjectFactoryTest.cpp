#include <gtest/gtest.h>

#include "ISampleObject.h"
#include "teppaobj/TObj.h"

using namespace TObj;

namespace {

void expectUnknownObject(const char* name)
{
    try {
        DoCreateObject(name);
        ADD_FAILURE() << name << " was created";
    } catch (const CCheckException& e) {
        EXPECT_EQ(e.Error().Key(), "ERR_UNKNOWN_OBJECT");
        EXPECT_EQ(e.Param(0), CUnicodeString(name));
    }
}

} // namespace

TEST(ObjectFactory, DelayLoadedModuleLoadsOnFirstUse)
{
    ASSERT_TRUE(FileSystem::AccessFile(SAMPLE_MODULE_PATH));
    // Nothing of the module is known before it is loaded (once per process: it stays loaded).
    EXPECT_FALSE(IsObjectRegistered("Test.SampleObject"));
    expectUnknownObject("Test.SampleObject");

    RegisterDelayLoadedObjectModule(u"Test.SampleObject", SAMPLE_MODULE_PATH);
    EXPECT_TRUE(IsObjectRegistered("Test.SampleObject"));
    CPtr<ISampleObject> object = CreateObject<ISampleObject>("Test.SampleObject");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Answer(), 42);
    // Later creations use the loaded module; every one is a new object.
    CPtr<ISampleObject> second = CreateObject<ISampleObject>("Test.SampleObject");
    EXPECT_NE(object.Ptr(), second.Ptr());
    EXPECT_TRUE(LoadModule(SAMPLE_MODULE_PATH));

    // The module loads but registers other names only.
    RegisterDelayLoadedObjectModule(u"Test.NotInModule", SAMPLE_MODULE_PATH);
    expectUnknownObject("Test.NotInModule");
}

TEST(ObjectFactory, BareModuleNameIsTakenFromTheCurrentFolder)
{
    const CUnicodeString before = FileSystem::GetCurrentDir();
    FileSystem::ChangeDir(FileSystem::GetDrivePath(BARE_NAME_MODULE_PATH));
    // Not looked up in the system's library folders, where it does not exist.
    RegisterDelayLoadedObjectModule(u"Test.BareNameObject", FileSystem::GetNameExt(BARE_NAME_MODULE_PATH));
    CPtr<ISampleObject> object;
    EXPECT_NO_THROW(object = CreateObject<ISampleObject>("Test.BareNameObject"));
    FileSystem::ChangeDir(before);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Answer(), 42);
}

TEST(ObjectFactory, UnknownNamesAndMissingModulesRaiseTheCheckError)
{
    expectUnknownObject("Test.NeverRegistered");

    RegisterDelayLoadedObjectModule(u"Test.InMissingModule", u"/nonexistent/folder/missing_module.so");
    EXPECT_FALSE(LoadModule(u"/nonexistent/folder/missing_module.so"));
    expectUnknownObject("Test.InMissingModule");
    // A failed load is not remembered as a success.
    expectUnknownObject("Test.InMissingModule");
}
