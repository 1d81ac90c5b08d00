/*
 * Checks settings shared by the whole process, the current language and the debug flags, and the
 * product version. Tests that change a setting put it back at the end, because later tests in the
 * same process would see it.
 */
#include <gtest/gtest.h>

#include "teppaobj/TObj.h"

using namespace TObj;

TEST(Language, CodesAndSystemIds)
{
    // This holds only while nothing run earlier has left another language set.
    EXPECT_EQ(GetCurrentLanguageCode(), 0);
    EXPECT_GE(FindLanguageIndex(0), 0);
    EXPECT_GE(FindLanguageIndex(1), 0);
    EXPECT_EQ(FindLanguageIndex(-1), -1);
    EXPECT_EQ(FindLanguageIndex(99), -1);
    EXPECT_EQ(GetSystemLanguageIdFromInterfaceCode(0), 0x0409u);
    // An unknown code gives 0 here, whereas SetCurrentLanguageCode throws for it.
    EXPECT_EQ(GetSystemLanguageIdFromInterfaceCode(99), 0u);

    SetCurrentLanguageCode(1);
    EXPECT_EQ(GetCurrentLanguageCode(), 1);
    EXPECT_THROW(SetCurrentLanguageCode(99), CInternalException);
    EXPECT_EQ(GetCurrentLanguageCode(), 1); // a refused code changes nothing
    SetCurrentLanguageCode(0);
}

TEST(DebugFlags, SetAndClear)
{
    const unsigned saved = GetDebugFlags();
    SetDebugFlags(0x1FF);
    // The call returns the flags as they were before clearing: 0x1FF comes back and 0xFF remains.
    EXPECT_EQ(ClearDebugFlags(0x100), 0x1FFu);
    EXPECT_EQ(GetDebugFlags(), 0xFFu);
    SetDebugFlags(saved);
}

TEST(CVerInfo, FourNumbers)
{
    const CVerInfo::CVersion version = CVerInfo::GetProductVersion();
    const CUnicodeString text = version.ToString();
    EXPECT_EQ(text, CUnicodeString::FromUInt(version.Major) + u"." + CUnicodeString::FromUInt(version.Minor) + u"." +
            CUnicodeString::FromUInt(version.Build) + u"." + CUnicodeString::FromUInt(version.Revision));
    EXPECT_GT(version.Major, 0u);
    EXPECT_EQ((CVerInfo::CVersion{10, 0, 12, 3}.ToString()), CUnicodeString(u"10.0.12.3"));
}
