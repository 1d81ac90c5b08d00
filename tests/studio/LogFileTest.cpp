/*
 * Checks that a closed log drops writes and that the last argument of Open decides whether earlier
 * text stays. The first two runs write in scopes of their own, so each log object is gone before
 * the same path is opened again or read back.
 */
#include <gtest/gtest.h>

#include "Shared/CLogFile.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"

using namespace TObj;

namespace {

std::u16string readUtf16(const std::string& path)
{
    const std::vector<uint8_t> bytes = CFile::ReadBytes(U(path));
    std::u16string text;
    // Low byte first, so 0x41 0x00 gives 'A'; an odd last byte is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}

TEST(LogFileTest, ClosedLogIgnoresEverything)
{
    CLogFile log;
    EXPECT_NO_THROW(log.Write(u"100% %s %n"));
    EXPECT_NO_THROW(log.WriteFormatted(u"%d %s", 5, u"x"));
    EXPECT_FALSE(GetLogFile().IsOpen()); // the studio never opens its log
}

TEST(LogFileTest, AppendKeepsEarlierRuns)
{
    CScratchFolder folder;
    const std::string path = folder / "studio.log";
    {
        CLogFile log;
        log.SetTrace(false);
        log.Open(U(path), false);
        log.Write(u"MRU: open file (1) '/a/%s b.zqm'.");
        log.WriteLineEnd();
    }
    {
        CLogFile log;
        log.SetTrace(false);
        log.Open(U(path), true);
        log.WriteFormatted(u"%d:", 2);
        log.WriteBool(true);
        log.WriteLineEnd();
    }
    EXPECT_EQ(readUtf16(path), u"MRU: open file (1) '/a/%s b.zqm'.\r\n2:True\r\n");

    CLogFile log;
    // Opening without append empties the file even when nothing is written afterwards.
    log.Open(U(path), false);
    log.Close();
    EXPECT_EQ(readUtf16(path), u"");
    EXPECT_THROW(log.Open(u"", true), CInternalException);
}

} // namespace
