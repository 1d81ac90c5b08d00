// Clipboard format numbers and the byte forms of text and file lists.
#include <gtest/gtest.h>

#include "ostra/DataTransfer.h"

using namespace Ostra;

TEST(ClipboardFormats, NamesKeepTheirNumbers)
{
    // Registering stores a name under a number, and a second call with the same name must hand
    // back that number.
    const UINT a = RegisterClipboardFormat(u"FormatsTestA");
    const UINT b = RegisterClipboardFormat(u"FormatsTestB");
    // Registered formats start at 0xC000, which keeps them apart from predefined ones such as
    // CF_TEXT.
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterClipboardFormat(u"FormatsTestA"), a);
    EXPECT_EQ(GetClipboardFormatName(b), TObj::CUnicodeString(u"FormatsTestB"));
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
    EXPECT_TRUE(GetClipboardFormatName(CF_TEXT).IsEmpty());
}

TEST(ClipboardFormats, TextAndFileListsSurviveTheirByteForms)
{
    const TObj::CUnicodeString text(u"Grüße \U0001F600");
    const std::string bytes = UnicodeTextBytes(text);
    // Two bytes per UTF-16 unit plus two for the closing null: the emoji is a surrogate pair, so 8
    // units give 18 bytes.
    EXPECT_EQ(bytes.size(), text.Str().size() * 2 + 2);
    EXPECT_EQ(TextFromUnicodeBytes(bytes), text);
    // The length is given because the zero byte would otherwise end the literal after one byte.
    EXPECT_EQ(TextFromUnicodeBytes(std::string("\x41\x00\x42", 3)), TObj::CUnicodeString(u"A")); // odd byte dropped

    const std::string none = MakeDropFiles({});
    EXPECT_EQ(DragQueryFileCount(none), 0);
    const std::string two = MakeDropFiles({u"/a", u"/b c"});
    EXPECT_EQ(DragQueryFileCount(two), 2);
    EXPECT_EQ(DragQueryFile(two, 1), TObj::CUnicodeString(u"/b c"));
    EXPECT_TRUE(DragQueryFile(two, 2).IsEmpty());
    EXPECT_EQ(DragQueryFileCount(std::string("\x2f\x00", 2)), 0); // cut short: no whole name
}
