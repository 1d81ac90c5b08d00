/*
 * Checks the path and folder helpers of TObj::FileSystem, first as plain operations on text and
 * then against real folders. The text cases run from tables of inputs and expected results. The
 * disk cases work inside a CTempFolder, which removes its tree when the test ends, and the
 * FileListing fixture fills one with a fixed set of names so that a whole listing can be compared
 * as one string. The working directory and the environment belong to the whole process, so a test
 * that moves the directory or HOME sets it back at its end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "TempFolder.h"
#include "teppaobj/TObj.h"

using namespace TObj;
namespace fs = TObj::FileSystem;

TEST(FileSystem, PathParts)
{
    const struct {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* nameExt;
        const char16_t* name;
        const char16_t* ext;
    } cases[] = {
        {u"/a/b/c.txt", u"/a/b/", u"c.txt", u"c", u".txt"},
        {u"c.txt", u"", u"c.txt", u"c", u".txt"},
        {u"/a/b.d/c", u"/a/b.d/", u"c", u"c", u""},          // a dot of the folder is no extension
        {u"/a/.profile", u"/a/", u".profile", u".profile", u""}, // nor is a leading dot
        {u"/a/x.tar.gz", u"/a/", u"x.tar.gz", u"x.tar", u".gz"},
        {u"/a/Photo.JPG", u"/a/", u"Photo.JPG", u"Photo", u".JPG"},
        {u"/a/dir/", u"/a/dir/", u"", u"", u""},
        {u"/", u"/", u"", u"", u""},
        {u"", u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        const CUnicodeString path(c.path);
        EXPECT_EQ(fs::GetDrivePath(path), CUnicodeString(c.folder)) << path.ToUtf8();
        EXPECT_EQ(fs::GetPath(path), CUnicodeString(c.folder)) << path.ToUtf8();
        EXPECT_EQ(fs::GetNameExt(path), CUnicodeString(c.nameExt)) << path.ToUtf8();
        EXPECT_EQ(fs::GetName(path), CUnicodeString(c.name)) << path.ToUtf8();
        EXPECT_EQ(fs::GetExt(path), CUnicodeString(c.ext)) << path.ToUtf8();
        // The drive starts as "x" so that the check below proves Split empties it instead of
        // leaving it alone.
        CUnicodeString drive = u"x", dir, name, ext;
        fs::Split(path, drive, dir, name, ext);
        EXPECT_TRUE(drive.IsEmpty());
        // The folder part keeps its trailing slash and the extension its dot, so the pieces join
        // again with nothing added: "/a/b/" + "c" + ".txt" is "/a/b/c.txt".
        EXPECT_EQ(dir + name + ext, path) << path.ToUtf8();
    }
    // Only an absolute path has a root; a relative one gives an empty text.
    EXPECT_EQ(fs::GetRoot(u"/a/b"), CUnicodeString(u"/"));
    EXPECT_EQ(fs::GetRoot(u"a/b"), CUnicodeString());
}

TEST(FileSystem, JoiningAndReplacing)
{
    // An absolute second part replaces the folder altogether, so "/a" with "/b" is "/b". An empty
    // part on either side adds no slash, and letter case is kept.
    const struct {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* merged;
    } merges[] = {
        {u"/a", u"b", u"/a/b"},
        {u"/a/", u"b/c", u"/a/b/c"},
        {u"", u"b", u"b"},
        {u"/a", u"/b", u"/b"},
        {u"/a", u"", u"/a"},
        {u"/Mixed/Case", u"File.Ext", u"/Mixed/Case/File.Ext"},
    };
    for (const auto& m : merges)
        EXPECT_EQ(fs::MergePath(m.folder, m.name), CUnicodeString(m.merged)) << CUnicodeString(m.merged).ToUtf8();

    // The extension may come with or without its dot, and an empty one leaves no dot behind.
    EXPECT_EQ(fs::Merge(u"/r", u"Training pages", u"txt"), CUnicodeString(u"/r/Training pages.txt"));
    EXPECT_EQ(fs::Merge(u"/r/", u"7", u".txt"), CUnicodeString(u"/r/7.txt"));
    EXPECT_EQ(fs::Merge(u"/r", u"n", u""), CUnicodeString(u"/r/n"));

    // Only the last extension of the file name is exchanged, or one is added where there is none.
    // The dot in "/opt/p.d/Studio" belongs to the folder and stays, and "a.b.c" with an empty
    // extension loses just ".c".
    const struct {
        const char16_t* path;
        const char16_t* ext;
        const char16_t* result;
    } replaces[] = {
        {u"/opt/p/Studio", u".dlp", u"/opt/p/Studio.dlp"},
        {u"/opt/p/Studio.bin", u".dlp", u"/opt/p/Studio.dlp"},
        {u"/opt/p.d/Studio", u"dlp", u"/opt/p.d/Studio.dlp"},
        {u"/opt/p/a.b.c", u"", u"/opt/p/a.b"},
    };
    for (const auto& r : replaces)
        EXPECT_EQ(fs::ReplaceExt(r.path, r.ext), CUnicodeString(r.result)) << CUnicodeString(r.result).ToUtf8();
}

TEST(FileSystem, MakeFullPath)
{
    // The "." and the empty part between two slashes drop out, "b" is cancelled by the ".." after
    // it, and the trailing slash goes.
    EXPECT_EQ(fs::MakeFullPath(u"/a/./b/../c//d/"), CUnicodeString(u"/a/c/d"));
    // At the root there is nothing left for ".." to cancel, so it is dropped.
    EXPECT_EQ(fs::MakeFullPath(u"/../x"), CUnicodeString(u"/x"));
    EXPECT_EQ(fs::MakeFullPath(u"/"), CUnicodeString(u"/"));
    // A relative path is completed with the current folder, so the expected value is worked out at
    // run time and holds wherever the tests are started.
    EXPECT_EQ(fs::MakeFullPath(u"Rel/Dir"), fs::MergePath(fs::GetCurrentDir(), u"Rel/Dir"));
}

TEST(FileSystem, ProgramFolder)
{
    const CUnicodeString exe = fs::GetEXEPath();
    EXPECT_TRUE(fs::AccessFile(exe));
    // Like other folder parts this one ends in a slash, so a file name can be appended to it
    // directly.
    EXPECT_EQ(fs::GetEXEDir(), fs::GetDrivePath(exe));
    EXPECT_TRUE(fs::GetEXEDir().EndsWith(u"/"));
}

TEST(FileSystem, FolderAndFileOperations)
{
    CTempFolder temp;
    // CreateDirs makes the missing parents too. The capital in "Two" is what lets the lookup of
    // "one/two" below show whether case counts.
    const CUnicodeString deep = temp / "one/Two/three";
    fs::CreateDirs(deep);
    EXPECT_TRUE(fs::AccessDir(deep));
    EXPECT_FALSE(fs::AccessDir(temp / "one/two")); // case matters
    EXPECT_NO_THROW(fs::CreateDir(deep));          // an existing folder is fine

    const CUnicodeString file = fs::MergePath(deep, u"f.txt");
    CFile::WriteText(file, u"content");
    EXPECT_TRUE(fs::AccessFile(file, fs::AM_Read));
    EXPECT_FALSE(fs::AccessFile(deep));           // a folder is not a file
    EXPECT_FALSE(fs::AccessFile(temp / "missing"));
    EXPECT_FALSE(fs::AccessDir(file));
    // Other attribute bits may be set as well, so only the folder bit is compared. A missing path
    // is reported by a return value, not by an exception.
    EXPECT_EQ(fs::GetAttributes(deep) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(fs::GetAttributes(file) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(fs::GetAttributes(temp / "missing"), INVALID_FILE_ATTRIBUTES);

    const CUnicodeString copy = temp / "copy.txt";
    fs::CopyFile(file, copy);
    EXPECT_EQ(CFile::ReadText(copy), CUnicodeString(u"content"));
    // With true as the third argument an existing target is refused; the earlier copy went to a
    // name that was still free.
    EXPECT_THROW(fs::CopyFile(file, copy, true), CFileException);
    // Onto itself, also by another name of the same folder: refused, the content stays.
    EXPECT_THROW(fs::CopyFile(copy, temp / "one/../copy.txt"), CFileException);
    EXPECT_EQ(CFile::ReadText(copy), CUnicodeString(u"content"));

    const CUnicodeString moved = temp / "moved.txt";
    fs::Rename(copy, moved);
    EXPECT_FALSE(fs::AccessFile(copy));
    EXPECT_TRUE(fs::AccessFile(moved));
    fs::DeleteFile(moved);
    EXPECT_FALSE(fs::AccessFile(moved));

    // The path and the error code are checked here, which EXPECT_THROW cannot do. FAIL does not
    // throw, so the catch below cannot swallow it.
    try {
        fs::RemoveDir(deep); // not empty
        FAIL() << "removed a folder with a file in it";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.Path(), deep);
        EXPECT_EQ(e.ErrorCode(), ENOTEMPTY);
    }
    EXPECT_THROW(fs::DeleteFile(deep), CFileException);
    // The folder can be removed only once its last file is gone, hence file first and folder
    // second.
    fs::DeleteFile(file);
    fs::RemoveDir(deep);
    EXPECT_FALSE(fs::AccessDir(deep));
    EXPECT_THROW(fs::Rename(temp / "missing", temp / "other"), CFileException);
}

TEST(FileSystem, ChangeDir)
{
    CTempFolder temp;
    // Remembered because the change of folder would otherwise outlive this test and move the
    // starting point of later ones.
    const CUnicodeString before = fs::GetCurrentDir();
    fs::CreateDirs(temp / "sub");
    fs::ChangeDir(temp / "sub");
    // The ".." counts from "sub", so this ends in the scratch folder itself.
    fs::ChangeDir(u"..");
    EXPECT_EQ(fs::GetCurrentDir(), fs::MakeFullPath(temp.Path()));
    EXPECT_THROW(fs::ChangeDir(temp / "missing"), CFileException);
    // Goes back before temp is destroyed, or the process would be left standing in a removed
    // folder.
    fs::ChangeDir(before);
}

// Builds the tree the listing tests share, anew for each test. The names tell similar rules apart:
// "zdir.zqm" is a folder that looks like a file of the masks, "Upper.ZQM" differs from "*.zqm" in
// case only, and "sub/loop" is a link that leads back to the top.
class FileListing : public ::testing::Test {
protected:
    CTempFolder temp;
    CUnicodeString root;

    void SetUp() override
    {
        // Brought into full form because relative() expects every listed path to begin with
        // exactly this text.
        root = fs::MakeFullPath(temp.Path());
        for (const char* dir : {"sub", "sub/deeper", "zdir.zqm"}) fs::CreateDirs(temp / dir);
        for (const char* file : {"a.zqm", "b.wvk", "c.txt", "Upper.ZQM", "sub/d.zqm", "sub/deeper/e.wvk"})
            CFile::WriteText(temp / file, u"x");
        // A link back to the top must not send a recursive listing round in circles.
        ASSERT_EQ(::symlink(root.ToUtf8().c_str(), (temp / "sub/loop").ToUtf8().c_str()), 0);
    }

    // Joins the listed paths into one text of names below root, each followed by a space, so that
    // content and order are compared at once. The two files root/a.zqm and root/b.wvk give "a.zqm
    // b.wvk ", and an empty listing gives an empty text. The + 1 skips the slash after root.
    CUnicodeString relative(const CArray<CUnicodeString>& paths)
    {
        CUnicodeString text;
        for (const CUnicodeString& p : paths) {
            EXPECT_TRUE(p.StartsWith(root + u"/")) << p.ToUtf8();
            text += p.Mid(root.Length() + 1) + u" ";
        }
        return text;
    }
};

TEST_F(FileListing, MasksAndFlags)
{
    // Masks choose what is listed, not which folders are entered: "sub" does not match "*.zqm",
    // yet "sub/d.zqm" is found. The link "sub/loop" is listed as a folder but not followed. "*.*"
    // also matches names without a dot, case counts, a space after a semicolon is ignored, and an
    // empty mask matches nothing.
    const struct {
        const char16_t* masks;
        unsigned flags;
        const char16_t* expected;
    } cases[] = {
        {u"*.zqm;*.wvk", fs::LF_Files, u"a.zqm b.wvk "},
        {u"*.zqm;*.wvk", fs::LF_Files | fs::LF_Recursive, u"a.zqm b.wvk sub/d.zqm sub/deeper/e.wvk "},
        {u"*", fs::LF_Dirs, u"sub zdir.zqm "},
        {u"*", fs::LF_Dirs | fs::LF_Recursive, u"sub sub/deeper sub/loop zdir.zqm "},
        {u"*.*", fs::LF_Dirs, u"sub zdir.zqm "},
        {u"*.ZQM", fs::LF_Files, u"Upper.ZQM "},
        {u"?.txt; *.none", fs::LF_Files, u"c.txt "},
        {u"*.zqm", fs::LF_Files | fs::LF_Dirs, u"a.zqm zdir.zqm "},
        {u"", fs::LF_Files, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relative(fs::GetFilesInDirEx(root, c.masks, c.flags)), CUnicodeString(c.expected))
            << CUnicodeString(c.masks).ToUtf8() << " flags " << c.flags;
}

TEST(FileSystem, MasksKnowOnlyStarAndQuestionMark)
{
    // Brackets and backslashes stand for themselves, unlike in shell patterns, so "scan[1].tif"
    // does not match "scan1.tif". A list of nothing but separators matches no name.
    const struct {
        const char* name;
        const char16_t* masks;
        bool matches;
    } cases[] = {
        {"scan[1].tif", u"scan[1].tif", true}, {"scan1.tif", u"scan[1].tif", false},
        {"scan[1].tif", u"scan[?].*", true},   {"a\\b.tif", u"a\\b.tif", true},
        {"ab.tif", u"a\\b.tif", false},       {"page.png", u"*.tif; *.png", true},
        {"page.png", u";;", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs::MatchesMask(CUnicodeString(c.name), c.masks), c.matches) << c.name << " ~ " << CUnicodeString(c.masks).ToUtf8();
}

TEST_F(FileListing, CallbackStopsAndMissingFolderFails)
{
    // The callback is asked once for each folder, and false ends the listing. The first call gives
    // 1 < 2 and goes on, the second 2 < 2 and stops, so only the four files of the top folder are
    // returned. What was found before the stop is kept.
    int folders = 0;
    const auto listed = fs::GetFilesInDirEx(root, u"*", fs::LF_Files | fs::LF_Recursive,
        [&](const CUnicodeString&) { return ++folders < 2; });
    EXPECT_EQ(folders, 2);
    // Names are ordered by character code, which puts capitals before small letters.
    EXPECT_EQ(relative(listed), CUnicodeString(u"Upper.ZQM a.zqm b.wvk c.txt "));

    try {
        fs::GetFilesInDirEx(temp / "missing", u"*", fs::LF_Files);
        FAIL() << "listed a missing folder";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.ErrorCode(), ENOENT);
        EXPECT_EQ(e.Path(), root + u"/missing");
    }
}

TEST(FileSystem, SpecialFolders)
{
    CTempFolder temp;
    const char* oldHome = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", temp.Path().ToUtf8().c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    const CUnicodeString documents = temp / "Documents";
    // With false the path is only worked out; with true the folder is made as well.
    EXPECT_EQ(fs::GetSpecialFolder(fs::SF_UserDocuments, false), documents);
    EXPECT_FALSE(fs::AccessDir(documents));
    EXPECT_EQ(fs::GetSpecialFolder(fs::SF_UserDocuments, true), documents);
    EXPECT_TRUE(fs::AccessDir(documents));

    ::setenv("XDG_DATA_DIRS", "/srv/shared:/usr/share", 1);
    // The first entry of the colon-separated list is taken, and without the variable a fixed
    // default is used.
    EXPECT_EQ(fs::GetSpecialFolder(fs::SF_SharedDocuments, false), CUnicodeString(u"/srv/shared"));
    ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(fs::GetSpecialFolder(fs::SF_SharedDocuments, false), CUnicodeString(u"/usr/local/share"));
    EXPECT_THROW(fs::GetSpecialFolder(12345, false), CInternalException);
    ::setenv("HOME", savedHome.c_str(), 1);
}
