/*
 * Checks message texts looked up by key, the substitution of their parameters, and the exceptions
 * and warnings that carry them. Texts come from built-in entries, from single settings made by a
 * test or from a resource module file, and a key without a text shows itself. Tests that add texts
 * hold a scope object whose destructor clears them. The exception tests call the raising functions
 * and check the type and content of what arrives.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "TempFolder.h"
#include "teppaobj/TObj.h"

using namespace TObj;

namespace {

// Texts set by a test are taken out again, so that other tests see the built-in ones.
struct CResourceScope {
    ~CResourceScope() { ClearResources(); }
};

} // namespace

TEST(CMessage, ParametersArePositionalAndNeverFormats)
{
    CResourceScope scope;
    // The numbers choose the parameter, whatever the order in the text. A doubled percent sign
    // gives one, and %9, beyond the four parameters, gives nothing, hence the space at the end.
    // Inserted text must not be scanned again: a parameter "%2" stays as it is.
    SetResourceText("MSG_FOUR", u"%4-%3-%2-%1 %% %9");
    const CMessage four("MSG_FOUR");
    EXPECT_EQ(four.SubstParam(u"a", u"b", u"c", u"d").ToUtf8(), "d-c-b-a % ");
    // Parameters that look like formats or numbered parameters go in as they stand.
    EXPECT_EQ(four.SubstParam(u"%s", u"%2", u"%d%n", u"%%").ToUtf8(), "%%-%d%n-%2-%s % ");
    // Parameters not given are empty.
    EXPECT_EQ(four.SubstParam(u"a").ToUtf8(), "---a % ");
    EXPECT_EQ(four.SubstParam(u"a", u"b").ToUtf8(), "--b-a % ");
    EXPECT_EQ(four.SubstParam(u"a", u"b", u"c").ToUtf8(), "-c-b-a % ");
}

TEST(CMessage, ACountOfOneTakesTheSingularTextWhereThereIsOne)
{
    CResourceScope scope;
    SetResourceText("MSG_PAGES", u"%1 pages");
    // ForCount finds the singular under the key with _ONE added, and only a count of exactly 1
    // uses it; 0 and -1 take the plain text.
    SetResourceText("MSG_PAGES_ONE", u"%1 page");
    SetResourceText("MSG_ITEMS", u"%1 items");
    const struct {
        const char* key;
        long long count;
        const char* shown;
    } cases[] = {
        {"MSG_PAGES", 0, "0 pages"},
        {"MSG_PAGES", 1, "1 page"},
        {"MSG_PAGES", 2, "2 pages"},
        {"MSG_PAGES", -1, "-1 pages"},
        {"MSG_ITEMS", 1, "1 items"}, // no singular text: the key's own
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMessage(c.key).ForCount(c.count).SubstParam(CUnicodeString::FromInt(static_cast<int>(c.count))).ToUtf8(), c.shown)
            << c.key << " " << c.count;
}

TEST(CMessage, MissingKeysShowThemselvesAndModulesDefineTexts)
{
    CResourceScope scope;
    // This object is made before its text exists and is defined later, once the module is added.
    // The text is therefore looked up at use and not kept from construction.
    const CError missing("ERR_NOT_THERE");
    EXPECT_FALSE(missing.IsDefined());
    EXPECT_EQ(missing.UnicodeStr(), CUnicodeString(u"ERR_NOT_THERE"));
    EXPECT_EQ(missing.SubstParam(u"x"), CUnicodeString(u"ERR_NOT_THERE"));
    EXPECT_TRUE(ERR_BAD_ARCHIVE.IsDefined()); // built in, no module needed

    CTempFolder folder;
    const CUnicodeString module = folder / "texts.res";
    // Only the entry under [Texts] may count, although [Dialogs] has the same key earlier. A tab
    // separates key and text, lines end in LF or CRLF, and backslash escapes in the file stand for
    // a line feed and quotes. A line without a tab defines nothing.
    CFile::WriteText(module, u"# comment\n[Dialogs]\nERR_NOT_THERE\tnot a text\n[Texts]\r\n"
                             u"ERR_NOT_THERE\tLine one\\nLine \\\"%1\\\"\r\nNO_TAB_LINE\n");
    // A module file that does not exist gives false and no exception.
    EXPECT_FALSE(AddResourceModule(folder / "missing.res"));
    ASSERT_TRUE(AddResourceModule(module));
    EXPECT_TRUE(missing.IsDefined());
    EXPECT_EQ(missing.SubstParam(u"\u00FC"), CUnicodeString(u"Line one\nLine \"\u00FC\""));
    EXPECT_FALSE(CMessage("NO_TAB_LINE").IsDefined());
}

TEST(CException, RaisersThrowTheirKinds)
{
    try {
        GenerateCheck(ERR_FILE, u"/a/b", u"denied");
        FAIL();
    } catch (const CCheckException& e) {
        EXPECT_EQ(e.Error().Key(), "ERR_FILE");
        // Parameters count from 0, so index 1 is the reason and the path is index 0.
        EXPECT_EQ(e.Param(1), CUnicodeString(u"denied"));
        EXPECT_NE(e.GetText().Find(u"/a/b"), -1);
    }
    try {
        GenerateInternalError("place.cpp", 12);
        FAIL();
    } catch (const CInternalException& e) {
        EXPECT_EQ(e.Line(), 12);
        EXPECT_NE(e.GetText().Find(u"place.cpp"), -1);
    }
    // ENOMEM is singled out as the memory exception, while another code such as ENOENT becomes a
    // check with ERR_SYSTEM.
    EXPECT_THROW(GenerateCheckLastError(ENOMEM), CMemoryException);
    try {
        GenerateCheckLastError(ENOENT);
        FAIL();
    } catch (const CCheckException& e) {
        EXPECT_EQ(e.Error().Key(), "ERR_SYSTEM");
    }
    try {
        ThrowFileException(u"/x", EACCES);
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.Path(), CUnicodeString(u"/x"));
        EXPECT_EQ(e.ErrorCode(), EACCES);
    }
    EXPECT_THROW(ThrowUserException(), CUserException);
    EXPECT_THROW(ThrowMemoryException(), CMemoryException);
}

TEST(CException, WarningShowsTextButNotUserAborts)
{
    struct CHandler : CMessageHandler {
        CUnicodeString texts;
        int ShowMessage(const CUnicodeString& text, unsigned flags) override
        {
            // The separator after each text makes the number and order of calls visible in one
            // string.
            texts += text + u";";
            // The mask keeps just the icon bits, so other flags, such as the buttons, do not
            // matter here.
            EXPECT_EQ(flags & MB_ICONMASK, unsigned(MB_ICONWARNING));
            return IDOK;
        }
    } handler;
    // The handler is declared before the switcher and so outlives it; the switcher was given its
    // address.
    CMessageHandlerSwitcher switcher(&handler);
    // This call must not reach the handler: the final string holds two texts for three warnings.
    // MSG_PLAIN has no text of its own and shows its key.
    Warning(CUserException());
    Warning(CCheckException(CError("MSG_PLAIN")));
    Warning(u"text");
    EXPECT_EQ(handler.texts, CUnicodeString(u"MSG_PLAIN;text;"));
}
