// Element references in their dotted text form, over a layout the engine holds:
//   Layout { Header { Date }, Items (repeatable) { Row (repeatable) { Amount } }, Total }
#include <gtest/gtest.h>

#include <string>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/RepeatableElementSupport.h"
#include "ReferenceLayoutFixture.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

using ElementReferenceTest = ReferenceLayoutFixture;

TEST_F(ElementReferenceTest, ParsesAndFormatsTheDottedTextForm)
{
    // Formatted is the normal form: blanks around the pieces are gone, and LastFound and
    // AllInstances are accepted in other letter cases but written back in one. Element names must
    // match in case, so header.Date is refused.
    const struct {
        const char16_t* Text;
        bool Parses;
        const char16_t* Formatted; // the text the parsed reference formats to
    } cases[] = {
        {u"Items.LastFound.Row.LastFound.Amount", true, u"Items.LastFound.Row.LastFound.Amount"},
        {u"Items.lastfound.Row.ALLINSTANCES.Amount", true, u"Items.LastFound.Row.AllInstances.Amount"},
        {u" Items . Instance (2) . Row . LastFound . Amount ", true, u"Items.Instance(2).Row.LastFound.Amount"},
        {u"Items.CurrentInstance.Row.AllInstances.Amount", true, u"Items.CurrentInstance.Row.AllInstances.Amount"},
        {u"Items.AllInstances.Row.AllInstances", true, u"Items.AllInstances.Row.AllInstances"},
        {u"Items.Instance(7)", true, u"Items.Instance(7)"},
        {u"Header.Date", true, u"Header.Date"},
        {u"Total", true, u"Total"},
        // Every repeatable group on the path needs its specifier.
        {u"Items.Row.Amount", false, nullptr},
        {u"Items.LastFound.Row.Amount", false, nullptr},
        // The keyword is case-sensitive and numbers start at 1.
        {u"Items.instance(2).Row.LastFound.Amount", false, nullptr},
        {u"Items.Instance(0).Row.LastFound.Amount", false, nullptr},
        {u"Items.Instance(-1).Row.LastFound.Amount", false, nullptr},
        {u"Items.Instance().Row.LastFound.Amount", false, nullptr},
        {u"Items.Instance(+2).Row.LastFound.Amount", false, nullptr},
        {u"Items.Instance(2147483648).Row.LastFound.Amount", false, nullptr},
        {u"Items.Instance(99999999999999999999).Row.LastFound.Amount", false, nullptr},
        // Order of the kinds: CurrentInstance leads, AllInstances trails.
        {u"Items.LastFound.Row.CurrentInstance.Amount", false, nullptr},
        {u"Items.AllInstances.Row.LastFound.Amount", false, nullptr},
        {u"Items.LastFound.LastFound.Row.LastFound.Amount", false, nullptr},
        {u"Header.LastFound.Date", false, nullptr},
        {u"LastFound", false, nullptr},
        {u"", false, nullptr},
        {u"Header..Date", false, nullptr},
        {u"header.Date", false, nullptr},
        {u"Nowhere", false, nullptr},
    };
    for (const auto& c : cases) {
        CElementReference reference;
        const bool parsed = ParseElementReference(c.Text, reference, layout);
        EXPECT_EQ(parsed, c.Parses) << CUnicodeString(c.Text).ToUtf8();
        // Refused texts have a null Formatted, so formatting is compared only where parsing
        // succeeded and was meant to. A mismatch between the two has already been reported by the
        // check above.
        if (parsed && c.Parses) EXPECT_EQ(FormatElementReference(reference).ToUtf8(), CUnicodeString(c.Formatted).ToUtf8());
    }
}

TEST_F(ElementReferenceTest, SpecifiersAreOutermostFirstAndEqualityComparesThem)
{
    // Formatting takes any list; parsing refuses a numbered instance after AllInstances.
    EXPECT_EQ(FormatElementReference(CElementReference(amount, CArray<int>{-2, 3})), u"Items.AllInstances.Row.Instance(3).Amount");
    CElementReference reference;
    // The formatter has just written this very text, so not every list it accepts can be read
    // back.
    EXPECT_FALSE(ParseElementReference(u"Items.AllInstances.Row.Instance(3).Amount", reference, layout));
    CElementReference ordered;
    ASSERT_TRUE(ParseElementReference(u"Items.Instance(3).Row.AllInstances.Amount", ordered, layout));
    EXPECT_EQ(ordered.Element.Ptr(), amount);
    // The first entry belongs to Items and the second to Row inside it, in the order of the path.
    EXPECT_EQ(ordered.Instances, (CArray<int>{3, IS_AllInstances}));

    CElementReference a, b;
    // A reference made from an element alone gets LastFound for each repeatable group around it,
    // here two.
    SetReferenceToElement(amount, a);
    SetReferenceToElement(amount, b);
    EXPECT_EQ(a.Instances, (CArray<int>{IS_LastFound, IS_LastFound}));
    EXPECT_TRUE(a == b);
    // Both references still name the same element and differ in the inner specifier alone, which
    // must be enough to make them unequal.
    b.Instances[1] = IS_AllInstances;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(CElementReference() == CElementReference());
    EXPECT_EQ(FormatElementReference(CElementReference()), CUnicodeString());
}

TEST_F(ElementReferenceTest, AnyOtherObjectFormatsAsItsBareName)
{
    // A block has no repeatable groups: its reference has no specifiers.
    EXPECT_EQ(CountRepeatableAncestors(layout->GetBlocks()), 0);
    EXPECT_EQ(CountRepeatableAncestors(amount), 2);
    // Row has the same count as Amount inside it, so a repeatable group counts itself along with
    // the groups around it. Date has none because Header is not repeatable.
    EXPECT_EQ(CountRepeatableAncestors(row), 2);
    EXPECT_EQ(CountRepeatableAncestors(date), 0);
    EXPECT_NE(FindRepeatableAncestor(amount), nullptr);
    EXPECT_EQ(FindRepeatableAncestor(date), nullptr);
    // The local variable hides the fixture's member of the same name. Without this-> the
    // initializer would refer to the new variable itself.
    CElementReference header(this->header);
    EXPECT_EQ(FormatElementReference(header), u"Header");
    // A list shorter than the groups cannot be formatted; a longer one drops its first entries.
    EXPECT_THROW(FormatElementReference(CElementReference(amount, CArray<int>{-1})), TObj::CInternalException);
    // Amount needs two specifiers and gets three, so 5 is dropped, -1 goes to Items and -2 to Row.
    // The specifiers are matched from the innermost group outwards.
    EXPECT_EQ(FormatElementReference(CElementReference(amount, CArray<int>{5, -1, -2})), u"Items.LastFound.Row.AllInstances.Amount");
}

TEST_F(ElementReferenceTest, InstanceSpecifierTexts)
{
    // Zero and the two negative values are reserved for the named kinds, and positive values are
    // instance numbers. Anything below -2 has no text and throws.
    EXPECT_EQ(FormatInstanceSpecifier(0), u"CurrentInstance");
    EXPECT_EQ(FormatInstanceSpecifier(-1), u"LastFound");
    EXPECT_EQ(FormatInstanceSpecifier(-2), u"AllInstances");
    EXPECT_EQ(FormatInstanceSpecifier(12), u"Instance(12)");
    EXPECT_THROW(FormatInstanceSpecifier(-3), TObj::CInternalException);
    // 99 is a marker showing that a refused text leaves the output untouched.
    int value = 99;
    EXPECT_FALSE(ParseInstanceSpecifier(u"Instance(1 2)", value));
    EXPECT_EQ(value, 99);
    // This is the largest int and still accepted; the next number up is refused in the table of
    // the parsing test.
    EXPECT_TRUE(ParseInstanceSpecifier(u"Instance(2147483647)", value));
    EXPECT_EQ(value, 2147483647);

    CArray<CUnicodeString> pieces;
    // There is one piece more than there are dots, so even an empty text gives one empty piece.
    // "a..b." has three dots and gives four pieces, two of them empty. That keeps a doubled dot
    // visible to the caller as an empty name.
    SplitDottedName(u"", pieces);
    EXPECT_EQ(pieces, (CArray<CUnicodeString>{u""}));
    SplitDottedName(u"a..b.", pieces);
    EXPECT_EQ(pieces, (CArray<CUnicodeString>{u"a", u"", u"b", u""}));
}

TEST_F(ElementReferenceTest, PastedTextsResolveOnlyWhereTheOwnerMayReferToThem)
{
    // The owner may not refer to its own group, nor to the current instance outside its group.
    EXPECT_TRUE(ResolvePastedReference(u"Header.Date", total) == CElementReference(date, {}));
    // An owner that names itself gets an empty reference back, and so does Date when it names the
    // Header around it.
    EXPECT_TRUE(ResolvePastedReference(u"Total", total).IsEmpty());
    EXPECT_TRUE(ResolvePastedReference(u"Header", date).IsEmpty());
    // Total stands outside Items, so there is no current instance it could mean. The same path
    // through LastFound is accepted.
    EXPECT_TRUE(ResolvePastedReference(u"Items.CurrentInstance.Row.LastFound.Amount", total).IsEmpty());
    EXPECT_FALSE(ResolvePastedReference(u"Items.LastFound.Row.LastFound.Amount", total).IsEmpty());
    // Text after a valid path makes the whole paste fail; the good beginning is not used. The
    // escape ends after 01 because g is not a hex digit.
    EXPECT_TRUE(ResolvePastedReference(u"Items.LastFound.Row.LastFound.Amount\x01garbage", total).IsEmpty());

    CElementReference reference;
    // The check has two stages. Items.Row already fails to parse because it lacks specifiers.
    // Total parses but may not be used by Total itself, and then a reason is given to explain the
    // refusal.
    CReferenceCheck check = CheckElementReference(u"Items.Row", total, reference);
    EXPECT_FALSE(check.Parsed);
    check = CheckElementReference(u"Total", total, reference);
    EXPECT_TRUE(check.Parsed);
    EXPECT_FALSE(check.Allowed);
    EXPECT_FALSE(check.Reason.IsEmpty());
}

} // namespace
