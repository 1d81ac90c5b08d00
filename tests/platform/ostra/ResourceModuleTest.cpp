/*
 * Checks the text format of resource modules at two levels. ParseResourceText turns a string
 * directly into CResourceData, which the tests inspect together with the reported errors.
 * LoadResourceModule instead reads a temporary file into process-wide state, which the Find
 * functions and CMessage then query, with later modules overriding earlier ones until
 * ClearResourceModules drops their templates. The helpers for accelerator names, base64 and pixel
 * runs are tested by round trips and by input they must refuse.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "ostra/ResourceModule.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

namespace {

// Returns whatever was read even when errors were added, so callers check the errors vector
// themselves. The default strict mode reports a text key defined twice; with strict off a repeated
// menu replaces the earlier one.
CResourceData parse(const std::string& text, std::vector<std::string>& errors, bool strict = true)
{
    CResourceData data;
    ParseResourceText(text, "test.rsrc", data, errors, strict);
    return data;
}

// Loads `text` as a module file.
void load(const std::string& text)
{
    // A writable array, because mkstemp replaces the six X characters in place with the name it
    // chose.
    char path[] = "/tmp/ostra_module_XXXXXX";
    const int fd = mkstemp(path);
    // ASSERT macros return from the function they stand in, so load must return void, and a
    // failure here ends load but not the test that called it.
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ASSERT_TRUE(LoadResourceModule(path));
    // Lookups in the tests come after the file name is gone, so a section first read later cannot
    // depend on reopening the path.
    unlink(path);
}

} // namespace

TEST(ResourceModule, ReadsEverySectionKind)
{
    std::vector<std::string> errors;
    const CResourceData data = parse(
        "# a comment\n"
        "[Texts]\n"
        "MSG_A\tFirst line\\nsecond\n"
        "[Dialog IDD_SH_X]\n"
        "Caption\tMSG_A\n"
        "Size\t100\t50\n"
        "Style\tresizable\n"
        "Control\tedit\t1001\t5\t6\t70\t14\t\"lit \\\"q\\\"\"\tmultiline,readonly\n"
        "Control\tstatic\t-1\t5\t20\t70\t8\t-\n"
        "[Menu 101]\n"
        "Popup\tMSG_A\n"
        "Item\t40108\tMSG_A\tcheck\n"
        "Separator\n"
        "Popup\t\"Sub\"\n"
        "Item\t40170\t\"One\"\n"
        "End\n"
        "End\n"
        "[Accelerators IDR_LOCAL]\n"
        "Ctrl+Shift+F4\t40109\n"
        "[Toolbar 101]\n"
        "Bitmap\t101\n"
        "Size\t16\t15\n"
        "Button\t40108\n"
        "Separator\n"
        "[Cursor 150]\n"
        "Data\tAAEC\n"
        "Hotspot\t3\t4\n",
        errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(data.texts.at("MSG_A"), "First line\nsecond"); // read once, as the text table reads it

    const CDialogTemplate& d = data.dialogs.at("IDD_SH_X");
    EXPECT_EQ(d.caption.value, "MSG_A");
    EXPECT_FALSE(d.caption.literal);
    EXPECT_EQ(d.size, CSize(100, 50));
    EXPECT_TRUE(d.HasFlag("resizable"));
    ASSERT_EQ(d.controls.size(), 2u);
    // The file gives position and size, the rectangle holds edges: 5 + 70 = 75 for the right and 6
    // + 14 = 20 for the bottom.
    EXPECT_EQ(d.controls[0].rect, CRect(5, 6, 75, 20));
    EXPECT_TRUE(d.controls[0].text.literal);
    EXPECT_EQ(d.controls[0].text.value, "lit \"q\"");
    EXPECT_TRUE(d.controls[0].HasFlag("readonly"));
    // An id of -1 is kept as its low 16 bits, 0xffff.
    EXPECT_EQ(d.controls[1].id, 0xffffu);
    // A lone "-" in the text field stands for no text, neither a key nor a literal.
    EXPECT_TRUE(d.controls[1].text.IsEmpty());

    const CMenuTemplate& m = data.menus.at("101");
    ASSERT_EQ(m.items.size(), 1u);
    // The items sit one level down, inside the outer Popup. The "Sub" popup is its third child,
    // which is why the section closes with two End lines.
    const auto& popup = m.items[0].children;
    ASSERT_EQ(popup.size(), 3u);
    EXPECT_TRUE(popup[0].checkable);
    EXPECT_EQ(popup[1].kind, CMenuItemTemplate::Separator);
    ASSERT_EQ(popup[2].children.size(), 1u);
    EXPECT_EQ(popup[2].children[0].id, 40170u);

    // The three flags after the key are Ctrl, Shift and Alt in that order, followed by the command
    // id.
    const CAccelEntry expected{VK_F4, true, true, false, 40109};
    EXPECT_EQ(data.accelerators.at("IDR_LOCAL").entries, std::vector<CAccelEntry>{expected});
    const CToolbarTemplate& t = data.toolbars.at("101");
    // A separator shares the list with the buttons as id 0, which keeps its place in the order.
    EXPECT_EQ(t.buttons, (std::vector<UINT>{40108, 0}));
    const CImageTemplate& cursor = data.images.at("Cursor 150");
    // The length is passed explicitly because the first byte is zero and would otherwise end the
    // string at once.
    EXPECT_EQ(cursor.data, std::string("\x00\x01\x02", 3));
    EXPECT_EQ(cursor.hotspot, CPoint(3, 4));
}

TEST(ResourceModule, ReportsErrorsWithTheirLine)
{
    // Each case pairs a module text with its first error, written as source name, line and
    // message. The line is the offending one; a Popup left open is only known at the end, so it is
    // reported at the last line, 3.
    const std::pair<const char*, const char*> cases[] = {
        {"[Dialog IDD_X]\nControl\tedit\tabc\t0\t0\t1\t1\t-\n", "test.rsrc:2: bad control id abc"},
        {"[Dialog IDD_X]\nControl\tedit\t5\t0\t0\t-1\t1\t-\n", "test.rsrc:2: bad control rectangle"},
        {"[Dialog IDD_X]\nControl\tedit\t5\t0\t0\t1\t1\t-\nControl\tedit\t5\t0\t0\t1\t1\t-\n",
            "test.rsrc:3: control id 5 is used twice"},
        {"[Menu 1]\nPopup\t\"A\"\nItem\t1\t\"x\"\n", "test.rsrc:3: menu 1: Popup without End"},
        {"[Menu 1]\nEnd\n", "test.rsrc:2: End without Popup"},
        {"[Menu 1]\nItem\t0\t\"x\"\n", "test.rsrc:2: bad menu command id 0"},
        {"[Accelerators 1]\nCtrl+Banana\t5\n", "test.rsrc:2: an accelerator line is KEY<TAB>command id"},
        {"[Accelerators 1]\nF5\t5\nF5\t6\n", "test.rsrc:3: key F5 is bound twice"},
        {"[Widgets 1]\n", "test.rsrc:1: unknown section [Widgets 1]"},
        {"[Toolbar abc]\n", "test.rsrc:1: unknown section [Toolbar abc]"},
        {"[Texts]\nNO_TAB_HERE\n", "test.rsrc:2: a text line is KEY<TAB>text"},
        {"[Texts]\nK\ta\n[Texts]\nK\tb\n", "test.rsrc:4: text K is defined twice"},
        {"[Cursor 1]\nData\t@@@@\n", "test.rsrc:2: bad image data"},
    };
    for (const auto& [text, error] : cases) {
        std::vector<std::string> errors;
        parse(text, errors);
        ASSERT_FALSE(errors.empty()) << text;
        // Only the first error is compared, so a case may cause further ones without failing.
        EXPECT_EQ(errors.front(), error) << text;
    }
}

TEST(ResourceModule, LaterDefinitionWinsWhenNotStrict)
{
    std::vector<std::string> errors;
    const CResourceData data = parse("[Menu 1]\nItem\t5\t\"a\"\n[Menu 1]\nItem\t6\t\"b\"\n", errors, false);
    EXPECT_TRUE(errors.empty());
    // The second section replaces the first as a whole instead of adding to it: one item remains,
    // with id 6.
    ASSERT_EQ(data.menus.at("1").items.size(), 1u);
    EXPECT_EQ(data.menus.at("1").items[0].id, 6u);
}

TEST(ResourceModule, FindsTextKeysThatNoSectionDefines)
{
    std::vector<std::string> errors;
    const CResourceData data = parse("[Texts]\nMSG_HERE\tx\n"
                                     "[Dialog D]\nCaption\tMSG_HERE\nControl\tstatic\t1\t0\t0\t1\t1\tMSG_GONE\n"
                                     "[Menu 1]\nPopup\tMSG_ALSO_GONE\nItem\t5\t\"literal\"\nEnd\n",
        errors);
    // Keys are collected from captions, control texts and menu entries, while quoted literals are
    // not keys. The dialog with MSG_GONE comes first in the text, yet MSG_ALSO_GONE leads the
    // result, so the order is not that of the file.
    EXPECT_EQ(FindMissingTextKeys(data), (std::vector<std::string>{"MSG_ALSO_GONE", "MSG_GONE"}));
}

TEST(ResourceModule, AcceleratorKeyNamesRoundTrip)
{
    // The names list modifiers as Ctrl, Shift, Alt, the order FormatAccelKey must write for the
    // round trip to hold. The command id stays 0 because a key name carries none.
    const std::pair<const char*, CAccelEntry> cases[] = {
        {"Ctrl+O", {'O', true, false, false, 0}},
        {"Shift+Delete", {VK_DELETE, false, true, false, 0}},
        {"Alt+F24", {VK_F24, false, false, true, 0}},
        {"Ctrl+Shift+Alt+7", {'7', true, true, true, 0}},
        {"PageDown", {VK_NEXT, false, false, false, 0}},
    };
    for (const auto& [name, entry] : cases) {
        CAccelEntry parsed;
        ASSERT_TRUE(ParseAccelKey(name, parsed)) << name;
        EXPECT_EQ(parsed, entry) << name;
        EXPECT_EQ(FormatAccelKey(parsed), name);
    }
    CAccelEntry lower;
    ASSERT_TRUE(ParseAccelKey("Ctrl+o", lower));
    // Letters are stored in upper case, since the virtual key code of a letter is its capital.
    EXPECT_EQ(lower.key, static_cast<UINT>('O'));
    // A modifier needs a key after it, function keys run from F1 to F24, and modifier names are
    // case sensitive.
    for (const char* bad : {"", "Ctrl+", "F0", "F25", "Ctrl+Banana", "ctrl+O"}) {
        CAccelEntry e;
        EXPECT_FALSE(ParseAccelKey(bad, e)) << bad;
    }
}

TEST(ResourceModule, Base64RoundTripsEveryLength)
{
    std::string bytes;
    // Lengths 0 to 69 cover every remainder of a division by three, and so endings with no, one
    // and two padding characters.
    for (int n = 0; n < 70; n++) {
        std::string decoded;
        ASSERT_TRUE(DecodeBase64(EncodeBase64(bytes), decoded));
        EXPECT_EQ(decoded, bytes);
        // Gives bytes from the whole range, wrapping at 256: the first is 250, the next 287 - 256
        // = 31.
        bytes += static_cast<char>((n * 37 + 250) & 0xff);
    }
    EXPECT_EQ(EncodeBase64("Man"), "TWFu");
    // Two bytes are 16 bits, which need three characters of six bits, so one "=" fills the group
    // of four.
    EXPECT_EQ(EncodeBase64("Ma"), "TWE=");
    std::string out;
    // Refused are an incomplete group, a character outside the alphabet, padding followed by more
    // data, and groups with too few bits for one byte.
    for (const char* bad : {"TWF", "TW=u", "T===", "TWFu!AAA", "TWE=TWFu", "TW==TWFu", "===="}) EXPECT_FALSE(DecodeBase64(bad, out)) << bad;
}

TEST(ResourceModule, LoadedModuleServesTextsAndTemplates)
{
    char path[] = "/tmp/ostra_module_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "[Texts]\nMSG_LOADED_TEST\tLoaded\n[Accelerators 7]\nF2\t40001\n[Dialog IDD_LOADED]\nSize\t10\t10\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ASSERT_TRUE(LoadResourceModule(path));
    EXPECT_EQ(TObj::CMessage("MSG_LOADED_TEST").UnicodeStr(), TObj::CUnicodeString("Loaded"));
    // The section name "7" is found by the number 7.
    ASSERT_NE(FindAccelTemplate(7u), nullptr);
    EXPECT_EQ(FindAccelTemplate(7u)->entries.size(), 1u);
    EXPECT_NE(FindDialogTemplate("IDD_LOADED"), nullptr);
    EXPECT_EQ(FindDialogTemplate("IDD_NOT_THERE"), nullptr);
    unlink(path);
    EXPECT_FALSE(LoadResourceModule("/tmp/no such module.res"));
    // Loaded modules outlive the test body, so without this their templates would still be found
    // by later tests in the same process.
    ClearResourceModules();
    EXPECT_EQ(FindDialogTemplate("IDD_LOADED"), nullptr);
}

// Sections are read when first looked up; a module loaded later still wins, whether the earlier
// module's section was read already or not, and a picture named twice in one module is the
// later one.
TEST(ResourceModule, ALaterModuleRedefinesSectionsReadOrNot)
{
    const std::string one = EncodeBase64("one"), two = EncodeBase64("two"), three = EncodeBase64("three");
    load("[Dialog IDD_A]\nSize\t1\t1\n[Dialog IDD_B]\nSize\t2\t2\n[Bitmap 5]\nData\t" + one + "\n[Bitmap 5]\nData\t" + two + "\n");
    // IDD_A and the bitmap are looked up before the second load, IDD_B on purpose is not. A lookup
    // of IDD_B here would remove the unread case that this test needs.
    ASSERT_NE(FindDialogTemplate("IDD_A"), nullptr);
    EXPECT_EQ(FindDialogTemplate("IDD_A")->size, CSize(1, 1));
    ASSERT_NE(FindImage("Bitmap", 5), nullptr);
    EXPECT_EQ(FindImage("Bitmap", 5)->data, "two");
    load("[Dialog IDD_A]\nSize\t3\t3\n[Dialog IDD_B]\nSize\t4\t4\n[Bitmap 5]\nData\t" + three + "\n");
    EXPECT_EQ(FindDialogTemplate("IDD_A")->size, CSize(3, 3)); // read before the second module
    EXPECT_EQ(FindDialogTemplate("IDD_B")->size, CSize(4, 4)); // never read from the first
    EXPECT_EQ(FindImage("Bitmap", 5)->data, "three");
    // The kind is part of the key: number 5 as a Bitmap does not answer for an Icon.
    EXPECT_EQ(FindImage("Icon", 5), nullptr);
    ClearResourceModules();
    EXPECT_EQ(FindDialogTemplate("IDD_B"), nullptr);
}

TEST(ResourceModule, PixelRunsRoundTripAndRejectDamage)
{
    struct CCase {
        const char* what;
        int width, height, channels;
        std::vector<unsigned char> pixels;
    };
    // A count byte holds at most 255, so 300 equal pixels need at least two runs, for instance 255
    // + 45. The differing pixel at the end makes the width 301.
    std::vector<unsigned char> long_(300 * 3, 7); // one run longer than a count byte holds
    long_.insert(long_.end(), {1, 2, 3});
    // In the rgba case the last two pixels share their colour but differ in alpha, 255 against
    // 128, so joining them into one run would lose a value.
    const CCase cases[] = {
        {"one pixel", 1, 1, 3, {9, 8, 7}},
        {"rgb rows", 3, 2, 3, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3}},
        {"rgba", 2, 2, 4, {0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30, 255, 10, 20, 30, 128}},
        {"long run", 301, 1, 3, long_},
    };
    for (const CCase& c : cases) {
        const std::string runs = EncodePixelRuns(c.width, c.height, c.channels, c.pixels.data());
        int width = 0, height = 0, channels = 0;
        ASSERT_TRUE(ReadPixelRunsHeader(runs, width, height, channels)) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        EXPECT_EQ(channels, c.channels) << c.what;
        const size_t count = static_cast<size_t>(c.width * c.height);
        // The decoder splits colour and alpha into separate buffers: three bytes per pixel in one,
        // a single byte in the other, whatever the channel count of the source.
        std::vector<unsigned char> rgb(count * 3), alpha(count);
        ASSERT_TRUE(DecodePixelRuns(runs, rgb.data(), alpha.data())) << c.what;
        for (size_t i = 0; i < count; i++) {
            const size_t at = i * static_cast<size_t>(c.channels);
            EXPECT_EQ(rgb[i * 3 + 2], c.pixels[at + 2]) << c.what << " pixel " << i;
            EXPECT_EQ(rgb[i * 3], c.pixels[at]) << c.what << " pixel " << i;
            if (c.channels == 4) EXPECT_EQ(alpha[i], c.pixels[at + 3]) << c.what << " pixel " << i;
        }
        // Damaged data are refused, never read beyond their end or written beyond the picture.
        EXPECT_FALSE(DecodePixelRuns(runs.substr(0, runs.size() - 1), rgb.data(), alpha.data())) << c.what;
        // The runs must end exactly where the picture is full, so even one byte left over makes
        // the data invalid.
        EXPECT_FALSE(DecodePixelRuns(runs + '\1', rgb.data(), alpha.data())) << c.what;
    }
    const unsigned char two[] = {5, 5, 5, 5, 5, 5};
    std::string runs = EncodePixelRuns(2, 1, 3, two);
    std::vector<unsigned char> rgb(6);
    // Byte 13 is the count of the first run, directly after the header, whose byte 12 holds the
    // channels. These offsets must follow any change to the encoded layout.
    runs[13] = 3; // a run of three in a picture of two
    EXPECT_FALSE(DecodePixelRuns(runs, rgb.data(), nullptr));
    runs[13] = 0; // an empty run
    EXPECT_FALSE(DecodePixelRuns(runs, rgb.data(), nullptr));
    int width = 0, height = 0, channels = 0;
    // The signature of a PNG file must not be taken for a pixel run header.
    EXPECT_FALSE(ReadPixelRunsHeader("\x89PNG\r\n\x1a\n and more", width, height, channels));
    // Encoded afresh before each change, so that exactly one byte is wrong and the refusal can
    // only come from that byte.
    runs = EncodePixelRuns(2, 1, 3, two);
    runs[12] = 2; // two channels
    EXPECT_FALSE(ReadPixelRunsHeader(runs, width, height, channels));
    runs = EncodePixelRuns(2, 1, 3, two);
    runs[7] = 1; // far too wide
    EXPECT_FALSE(ReadPixelRunsHeader(runs, width, height, channels));
}

// Texts are kept as the module writes them and unescaped when first looked up; what comes later
// (another module, a text set directly) still wins, looked up before or not.
TEST(ResourceModule, TextsReadWhenFirstShownKeepTheirEscapesAndOrder)
{
    load("[Texts]\r\n# a comment\r\nMSG_LAZY_A\tTwo\\nlines, \\u00e9\\\\\r\n\r\nMSG_LAZY_B\tfirst\nMSG_LAZY_C\tfirst\n"
         "[Texts]\nMSG_LAZY_A\tTwo\\nlines, \\u00e9\\\\\n");
    EXPECT_EQ(TObj::CMessage("MSG_LAZY_A").UnicodeStr(), TObj::CUnicodeString(u"Two\nlines, \u00e9\\"));
    EXPECT_EQ(TObj::CMessage("MSG_LAZY_B").UnicodeStr(), TObj::CUnicodeString("first")); // read before the next module
    load("[Texts]\nMSG_LAZY_B\tsecond\nMSG_LAZY_C\tsecond\n");
    EXPECT_EQ(TObj::CMessage("MSG_LAZY_B").UnicodeStr(), TObj::CUnicodeString("second"));
    EXPECT_EQ(TObj::CMessage("MSG_LAZY_C").UnicodeStr(), TObj::CUnicodeString("second")); // never read from the first
    TObj::SetResourceText("MSG_LAZY_C", TObj::CUnicodeString("set"));
    EXPECT_EQ(TObj::CMessage("MSG_LAZY_C").UnicodeStr(), TObj::CUnicodeString("set"));
    EXPECT_TRUE(TObj::CMessage("MSG_LAZY_B").IsDefined());
    EXPECT_FALSE(TObj::CMessage("MSG_LAZY_NONE").IsDefined());
}
