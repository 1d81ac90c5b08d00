/*
 * Checks the list of recently used files: its order and limits, the single string it is stored as,
 * and the texts shown for it. Paths enter through Add, newest first, and go through JoinPaths and
 * SplitPaths on the way to the settings and back. Display and menu texts are made by static
 * functions, tested without a list.
 */
#include <gtest/gtest.h>

#include <string>

#include "Shared/CFileList.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"

using namespace TObj;

namespace {

std::string names(const CFileList& list)
{
    std::string text;
    for (int i = 0; i < list.GetCount(); i++) {
        if (i > 0) text += ',';
        text += FileSystem::GetName(list.GetPath(i)).ToUtf8();
    }
    return text;
}

CFileList listOf(int size, std::initializer_list<const char*> paths)
{
    CFileList list;
    // The size is set before the paths go in, so it already applies while the list fills. With
    // size 0 nothing is kept.
    list.SetLimits(size, 60);
    // Added oldest first, so the list reads in the given order.
    for (auto it = std::rbegin(paths); it != std::rend(paths); ++it) list.Add(*it);
    return list;
}

TEST(FileListTest, AddMovesAnExistingPathToTheTopAndDropsTheOldest)
{
    CFileList list = listOf(10, {"/p/a.zqm", "/p/b.zqm", "/p/c.zqm", "/p/d.zqm"});
    list.Add(u"/p/c.zqm");
    EXPECT_EQ(names(list), "c,a,b,d");

    CFileList full = listOf(10, {"/p/0.zqm", "/p/1.zqm", "/p/2.zqm", "/p/3.zqm", "/p/4.zqm", "/p/5.zqm", "/p/6.zqm",
        "/p/7.zqm", "/p/8.zqm", "/p/9.zqm"});
    // The list already holds its ten paths, so the new one pushes out 9, the oldest.
    full.Add(u"/p/new.zqm");
    EXPECT_EQ(names(full), "new,0,1,2,3,4,5,6,7,8");

    // Paths differing only in case are different files here.
    list.Add(u"/p/A.zqm");
    EXPECT_EQ(names(list), "A,c,a,b,d");
    // Relative and untidy paths are stored full.
    list.Add(u"/p/x/../b.zqm");
    // The path becomes /p/b.zqm before it is compared, so it matches the entry already there. That
    // entry moves to the top and the count stays at five.
    EXPECT_EQ(list.GetPath(0).ToUtf8(), "/p/b.zqm");
    EXPECT_EQ(names(list), "b,A,c,a,d");

    CFileList none = listOf(0, {"/p/a.zqm"});
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(FileListTest, LimitsAreClampedAsStoredValuesAre)
{
    // The size is held between 0 and 10 and the length between 16 and 260. A length of -1 is a
    // value of its own and passes through, while -2 is raised to 16.
    struct {
        int size, length, wantSize, wantLength;
    } const cases[] = {{9, 60, 9, 60}, {12, 60, 10, 60}, {-3, 60, 0, 60}, {10, -1, 10, -1}, {10, 5, 10, 16},
        {10, -2, 10, 16}, {10, 260, 10, 260}, {10, 999, 10, 260}};
    for (const auto& c : cases) {
        CFileList list;
        list.SetLimits(c.size, c.length);
        EXPECT_EQ(list.GetListSize(), c.wantSize);
        EXPECT_EQ(list.GetMaxDisplayLength(), c.wantLength);
    }
}

TEST(FileListTest, StoredFormEscapesCommasAndBackslashes)
{
    // A backslash is stored as two and a comma gets one in front, so a bare comma can only be a
    // separator. The literals double their backslashes once more for C++.
    const CArray<CUnicodeString> paths = {u"/a/b,c.zqm", u"/a\\b\\\\c.zqm", u"/x.zqm", u"/ends\\"};
    const CUnicodeString joined = CFileList::JoinPaths(paths);
    EXPECT_EQ(joined.ToUtf8(), "/a/b\\,c.zqm,/a\\\\b\\\\\\\\c.zqm,/x.zqm,/ends\\\\");
    EXPECT_EQ(CFileList::SplitPaths(joined), paths);

    EXPECT_TRUE(CFileList::SplitPaths(u"").IsEmpty());
    EXPECT_TRUE(CFileList::SplitPaths(u"/a.zqm,/b\\").IsEmpty()); // an unpaired backslash at the end
    // The empty text between two commas counts as an entry, giving three.
    EXPECT_EQ(CFileList::SplitPaths(u"/a.zqm,,/b.zqm").Size(), 3);
}

TEST(FileListTest, LoadAndSaveKeepPathsWithCommas)
{
    CScratchSettings settings;
    CFileList list;
    // Nothing has been saved yet, so this shows the defaults of 10 and 60.
    list.Load();
    EXPECT_EQ(list.GetListSize(), 10);
    EXPECT_EQ(list.GetMaxDisplayLength(), 60);
    list.Add(u"/forms/one,two.zqm");
    list.Add(u"/forms/back\\slash.zqm");
    list.Save();

    CFileList again;
    again.Load();
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetPath(0).ToUtf8(), "/forms/back\\slash.zqm");
    EXPECT_EQ(again.GetPath(1).ToUtf8(), "/forms/one,two.zqm");
}

TEST(FileListTest, DisplayNamesShortenTheFolderFromTheLeft)
{
    // The path has 50 characters and fits into 60 unchanged. For 40, keeping Documents would take
    // 43, so the folders up to it give way to dots, leaving 33. At 15 even /.../invoice.zqm is one
    // too long, and the bare name remains, whatever its length.
    const CUnicodeString path = u"/Work/Forms/Documents/Projects/Layouts/invoice.zqm";
    struct {
        int length;
        const char* shown;
    } const cases[] = {
        {60, "/Work/Forms/Documents/Projects/Layouts/invoice.zqm"},
        {40, "/.../Projects/Layouts/invoice.zqm"},
        {20, "/.../invoice.zqm"},
        {15, "invoice.zqm"},
        {-1, "invoice.zqm"},
        {5, "invoice.zqm"},
    };
    for (const auto& c : cases) EXPECT_EQ(CFileList::ShortenPath(path, c.length).ToUtf8(), c.shown) << c.length;

    // One long folder name cannot be shortened further; this ends instead of looping.
    const CUnicodeString longFolder = u"/" + CUnicodeString(u'x', 300) + u"/a.zqm";
    EXPECT_EQ(CFileList::ShortenPath(longFolder, 20).ToUtf8(), "/.../a.zqm");
}

TEST(FileListTest, MenuTextsCarryTheirMnemonicAndShowAmpersands)
{
    // The ampersand in front of the digit marks the menu key, and one in the file name is doubled
    // so that it is shown. Item 10 takes 0 as its key, since 1 belongs to the first item.
    EXPECT_EQ(CFileList::FormatMenuText(1, u"a&b.zqm").ToUtf8(), "&1 a&&b.zqm");
    EXPECT_EQ(CFileList::FormatMenuText(9, u"x.zqm").ToUtf8(), "&9 x.zqm");
    EXPECT_EQ(CFileList::FormatMenuText(10, u"x.zqm").ToUtf8(), "1&0 x.zqm");
}

TEST(FileListTest, BadIndexesAreInternalErrors)
{
    CFileList list = listOf(10, {"/p/a.zqm"});
    EXPECT_THROW(list.GetPath(1), CInternalException);
    EXPECT_THROW(list.GetDisplayName(-1), CInternalException);
    EXPECT_THROW(list.Remove(1), CInternalException);
    list.Remove(0);
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace
