/*
 * Checks disk files, memory files and the text stream on top of them: positions, lengths, opening
 * modes, text encodings and the errors raised. Disk tests work in a temporary folder and compare
 * content through the static whole-file helpers. The failed-write test runs its write in a child
 * process, because the file-size limit it needs applies to a whole process. The parent then
 * inspects the folder that both share.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "teppaobj/TObj.h"

using namespace TObj;

TEST(CFile, ReadWriteSeekAndLength)
{
    CTempFolder temp;
    const CUnicodeString path = temp / "data.bin";
    CFile file(path, CFile::OF_CreateNew | CFile::OF_Read);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10);
    EXPECT_EQ(file.GetLength32(), 10);
    // Seek returns the new position counted from the start: 10 - 4 = 6.
    EXPECT_EQ(file.Seek(-4, SO_End), 6);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4); // only what is there
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // At the end of the file Read returns 0 and does not throw.
    EXPECT_EQ(file.Read(buffer, 8), 0);
    file.Seek(2, SO_Begin);
    file.Seek(1, SO_Current);
    EXPECT_EQ(file.GetPosition(), 3);
    // Shortening works while the position is 3, inside the part that is kept.
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST(CFile, AppendKeepsAndCreateEmpties)
{
    CTempFolder temp;
    const CUnicodeString path = temp / "log.txt";
    {
        CFile first(path, CFile::OF_Write | CFile::OF_Create | CFile::OF_Append);
        first.Write("one\n", 4);
    }
    {
        CFile second(path, CFile::OF_Write | CFile::OF_Create | CFile::OF_Append);
        second.Write("two\n", 4);
    }
    EXPECT_EQ(CFile::ReadText(path), CUnicodeString(u"one\ntwo\n"));
    // OF_CreateNew on a path that exists succeeds and empties the file, where OF_Create with
    // OF_Append kept the first line.
    CFile(path, CFile::OF_CreateNew).Close();
    EXPECT_EQ(CFile::ReadText(path), CUnicodeString());
}

TEST(CFile, FailuresCarryPathAndErrno)
{
    CTempFolder temp;
    // On POSIX, open() accepts a directory for reading. The EISDIR row therefore requires the
    // constructor to refuse it, not leave the error to the first read.
    const struct {
        CUnicodeString path;
        unsigned flags;
        int error;
    } cases[] = {
        {temp / "missing.txt", CFile::OF_Read, ENOENT},
        {temp / "no/such/folder.txt", CFile::OF_CreateNew, ENOENT},
        {temp.Path(), CFile::OF_Read, EISDIR},
    };
    for (const auto& c : cases) {
        try {
            CFile file(c.path, c.flags);
            ADD_FAILURE() << c.path.ToUtf8() << " opened";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.ErrorCode(), c.error) << c.path.ToUtf8();
            EXPECT_NE(e.GetText().Find(c.path), -1);
        }
    }
    // Using a file that was not opened is a mistake in the program, so it raises the internal kind
    // and not a CFileException with a path.
    CFile closed;
    char b;
    EXPECT_THROW(closed.Read(&b, 1), CInternalException);
}

TEST(CFile, TextEncodings)
{
    CTempFolder temp;
    const CUnicodeString path = temp / "text.txt";
    const CUnicodeString expected(u"Zeile \u00FC\u20AC");
    // The UTF-16 rows contain NUL bytes, so their length is explicit: a two-byte mark and eight
    // code units of two bytes make 18. The marks must not turn up in the text read.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "Zeile \xC3\xBC\xE2\x82\xAC"},
        {"UTF-8 with mark", "\xEF\xBB\xBFZeile \xC3\xBC\xE2\x82\xAC"},
        {"UTF-16 LE", std::string("\xFF\xFEZ\0e\0i\0l\0e\0 \0\xFC\0\xAC\x20", 18)},
        {"UTF-16 BE", std::string("\xFE\xFF\0Z\0e\0i\0l\0e\0 \0\xFC\x20\xAC", 18)},
    };
    for (const auto& c : cases) {
        CFile::WriteBytes(path, c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
        EXPECT_EQ(CFile::ReadText(path), expected) << c.what;
    }

    CFile::WriteText(path, expected);
    const auto bytes = CFile::ReadBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected.ToUtf8()); // no mark written

    // The array form ends each element with a line feed, the empty and the last one included.
    CFile::WriteText(path, CArray<CUnicodeString>{u"1", u"", u"3"});
    EXPECT_EQ(CFile::ReadText(path), CUnicodeString(u"1\n\n3\n"));
}

// A whole-file write that fails half-way (here: the file-size limit) leaves the old file, with
// its permissions, and no temporary file.
TEST(CFile, FailedWholeFileWriteLeavesTheOldFile)
{
    CTempFolder temp;
    const CUnicodeString path = temp / "layout.bxr";
    CFile::WriteText(path, u"old content");
    ASSERT_EQ(::chmod(path.ToUtf8().c_str(), 0640), 0);
    // The size limit and the ignored signal stay in the child, so the parent can go on writing
    // files of normal size.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills a process that writes past the limit. Ignored, the write fails
        // with an error instead, which can become the expected exception.
        signal(SIGXFSZ, SIG_IGN);
        // 100 bytes against the 10000 to be written, so the failure comes part of the way through.
        const struct rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(10000, 'x');
        try {
            CFile::WriteBytes(path, big.data(), static_cast<int64_t>(big.size()));
        } catch (const CFileException&) {
            // _exit runs no destructors or exit handlers, so the child does not clean up objects
            // the parent is still using. Status 0 means that the write threw CFileException.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(CFile::ReadText(path), CUnicodeString(u"old content"));

    // A successful replacement must also keep the mode 0640 that was set on the old file.
    CFile::WriteText(path, u"new content");
    EXPECT_EQ(CFile::ReadText(path), CUnicodeString(u"new content"));
    struct stat st;
    ASSERT_EQ(::stat(path.ToUtf8().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path().ToUtf8())) entries++;
    // The one entry is layout.bxr itself; a temporary file left by either write would raise the
    // count.
    EXPECT_EQ(entries, 1);
}

TEST(CMemoryFile, GrowsAndRefusesNegativePositions)
{
    CMemoryFile file(u"clip");
    file.Seek(3, SO_Begin);
    file.Write("ab", 2); // the gap is zero-filled
    EXPECT_EQ(file.GetLength(), 5);
    EXPECT_EQ(file.Data()[0], 0);
    EXPECT_EQ(file.Data()[4], 'b');
    try {
        // The length is 5, so the target would be -1. The error carries the name given to the
        // memory file in place of a path.
        file.Seek(-6, SO_End);
        FAIL() << "seeked before the start";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.Path(), CUnicodeString(u"clip"));
    }
}

TEST(CTextStream, WritesEightBitText)
{
    CMemoryFile file;
    CTextStream stream(file);
    stream << "\r\nRegion:\r\n" << "(L " << -5 << ",T " << 2147483647 << ") " << CUnicodeString(u"\u00FC") << 0.5;
    // The data is read while the stream still exists, so what was inserted must have reached the
    // file without a flush or close.
    const auto& data = file.Data();
    // The literal is split because a hex escape takes every hex digit that follows, and the 0 of
    // 0.5 would join \xBC.
    EXPECT_EQ(std::string(data.begin(), data.end()), "\r\nRegion:\r\n(L -5,T 2147483647) \xC3\xBC" "0.5");
}
