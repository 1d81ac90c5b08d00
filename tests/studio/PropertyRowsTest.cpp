// The property rows of layout and classifier objects, over a layout the engine holds. No
// resource module is loaded: a label or hint is the key itself, so the tests read which rows
// were made, in which order, and what their values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "Project/EngineAccess.h"
#include "Project/TemplateObjectPages.h"
#include "Project/TemplateObjectRows.h"
#include "Shared/CShellSettings.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Cross-casts between the engine's interfaces, which needs a real dynamic_cast since one object
// may implement several of them. A null or unsuitable object records a failure and comes back as
// null, but the test goes on, so a caller that dereferences the result at once then crashes.
template <class T, class From>
T* as(From* object)
{
    T* to = dynamic_cast<T*>(object);
    EXPECT_NE(to, nullptr);
    return to;
}

// Keeps the order of the rows and repeated labels, so comparing the result with a full list
// catches a missing, extra, doubled or moved row alike.
std::vector<std::string> Labels(const CPropertyRowList& rows)
{
    std::vector<std::string> labels;
    for (const CPropertyRow& row : rows.GetRows()) labels.push_back(row.Name.ToUtf8());
    return labels;
}

// The value of the first row labelled `label`.
std::string Value(const CPropertyRowList& rows, const std::string& label)
{
    // Stops at the first match. Where several rows carry the same label, such as the alphabet
    // parts, the tests read the others by index instead.
    for (const CPropertyRow& row : rows.GetRows())
        if (row.Name.ToUtf8() == label) return row.Value.ToUtf8();
    // ADD_FAILURE is used because the fatal macros need a void function. The failure is recorded
    // even when the caller expects an empty text, so an expected "" means a row that is there with
    // an empty value.
    ADD_FAILURE() << "no row " << label;
    return {};
}

// Works like Value, but reads the hint. A missing row is a failure here too, which keeps it apart
// from a row without a hint.
std::string Hint(const CPropertyRowList& rows, const std::string& label)
{
    for (const CPropertyRow& row : rows.GetRows())
        if (row.Name.ToUtf8() == label) return row.Hint.ToUtf8();
    ADD_FAILURE() << "no row " << label;
    return {};
}

// A layout "Layout" whose root element holds one element of every kind; lengths show in
// millimetres.
class PropertyRowsFixture : public ::testing::Test {
protected:
    // SetShellSettings gets the address of this member, so a test can change a field and the next
    // fill sees it. The fixture must therefore withdraw the pointer before it is destroyed.
    CShellSettings settings;
    // The holder of the engine's layout. root and blocks are plain pointers into it and are of no
    // use once it is released.
    CPtr<ITemplate> layout;
    ITemplateObject* root = nullptr;
    IBlocks* blocks = nullptr;

    void SetUp() override
    {
        // Comes before CreateEngineObject, which needs the engine's modules registered. SetUp runs
        // for each test, so this call is repeated within one test program.
        StudioProjects::RegisterEngineModules();
        settings.UserUnitsType = UUT_Millimeter;
        SetShellSettings(&settings);
        layout = CreateEngineObject<ITemplate>(ON_Template);
        // The next line takes alternative 0, so one is made if the new layout has none. The check
        // keeps the count at one either way, which the tests with a single alternative count on.
        if (layout->GetAlternativeCount() == 0) as<ICompoundElement>(layout.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        root = layout->GetAlternative(0);
        blocks = as<IBlocks>(layout->GetBlocks());
    }
    // The settings member dies with the fixture, so the shell must not keep its address into the
    // next test.
    void TearDown() override { SetShellSettings(nullptr); }

    // Creates the element under the root unless a parent is given. Children stay in the order of
    // the calls, and a test relies on this when it finds the last but one by its index. With
    // labeled set, ET_And gives a key-value preset instead of a plain group.
    ITemplateObject* Add(int type, const char16_t* name, ITemplateObject* parent = nullptr, bool labeled = false)
    {
        return as<ITemplateObject>(as<ICompoundElement>(parent ? parent : root)->CreateSubElement(type, labeled, name, 1000));
    }
    // Fills a fresh list at each call, so it shows the element's state at that moment; call it
    // again after a change. IsBelowAlternativeTop decides whether purpose and hypothesis count
    // follow the comment row or, for the root, the number of elements.
    CPropertyRowList Rows(ITemplateObject* element)
    {
        CPropertyRowList rows;
        FillElementPropertyRows(rows, element, IsBelowAlternativeTop(element));
        return rows;
    }
};

// Rows 1 to 3 of every element, then purpose and hypothesis count of an element below the top
// of its alternative (a required element, the engine's default).
const std::vector<std::string> Common = {"MSG_SH_PROPERTY_NAME", "MSG_SH_PROPERTY_ELEMENT_TYPE", "MSG_SH_PROPERTY_ELEMENT_COMMENT",
    "MSG_SH_PROPERTY_ELEMENT_PURPOSE", "MSG_SH_PROPERTY_MAXHYPCOUNT"};

// Takes the left list by value and appends to that copy, so Common stays as it is and can start
// each expected list.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// All elements are built under one root first, then each is found by its name and its whole label
// list compared. A new optional row in the product code needs its place in the matching list here.
TEST_F(PropertyRowsFixture, EveryElementKindShowsItsRowsInOrder)
{
    // Conditions are set so that every optional row of a kind shows, except where noted.
    auto* text = as<IStaticTextElement>(Add(ET_StaticText, u"Title"));
    text->SetText(u"Invoice");
    text->SetHasMaxErrorCount(true);
    // INT_MAX stands for no limit: the value is read below as the text MSG_SH_INT_MAX, not as a
    // number.
    text->SetMaxErrorCount(INT_MAX);
    text->SetMultilineAllowed(true);
    text->SetWordOmissionAllowed(false);
    auto* chain = as<ILetterChainElement>(Add(ET_LetterChain, u"Number"));
    // With the expression off, the string shows its division mode and alphabet parts. In
    // expression mode one expression row takes their place, as a later test checks.
    chain->SetRegularExpressionUsed(false);
    // Three parts give three rows with the same label, in this order. The shares add up to 0.25 +
    // 0.5 + 0.125 = 0.875, and the row for characters outside the alphabet follows the parts.
    chain->SetAlphabetParts({{u"ABC", 0.25}, {u"0123456789", 0.5}, {u"-", 0.125}});
    // Automatic detection leaves out the row for the space between words. The expression mode test
    // switches it off and gets that row before the chain length.
    chain->SetAutoWordDetection(true);
    auto* lines = as<ITextChainElement>(Add(ET_TextChain, u"Address"));
    lines->SetAllowIndent(false);
    Add(ET_Separator, u"Line");
    Add(ET_WhiteGap, u"Gap");
    Add(ET_Barcode, u"Code");
    Add(ET_ImageObject, u"Picture");
    auto* date = as<IDateElement>(Add(ET_Date, u"Date"));
    date->SetMonthFormat(MF_Word);
    Add(ET_Currency, u"Amount");
    auto* phone = as<ITelephoneElement>(Add(ET_Telephone, u"Phone"));
    phone->SetPhoneCodeCanOmitBrackets(false);
    auto* group = as<IRepeatableElement>(Add(ET_Repeatable, u"Items"));
    group->SetHasMinRepetitionsPerPage(true);
    Add(ET_Logo, u"Logo");
    Add(ET_Or, u"Either");

    // The names must match those given to Add above and be unique among the root's children,
    // because they are the only link between a case and its element.
    const struct {
        const char16_t* Name;
        std::vector<std::string> Labels;
    } cases[] = {
        {u"Title", Common + std::vector<std::string>{"MSG_SH_PROPERTY_SEARCH_TEXT_TYPE", "MSG_SH_PROPERTY_TEXT",
                       "MSG_SH_PROPERTY_MAXERRORCOUNT", "MSG_SH_PROPERTY_MAXERRORPART", "MSG_SH_PROPERTY_ALLOW_FOR_SPACES",
                       "MSG_SH_PROPERTY_ISMULTILINEALLOWED", "MSG_SH_PROPERTY_LINEBREAKPENALTY",
                       "MSG_SH_PROPERTY_ISWORDOMISSIONALLOWED", "MSG_SH_PROPERTY_MAXGAPINLINE", "MSG_SH_PROPERTY_WHOLEWORDS",
                       "MSG_SH_PROPERTY_MATCH_CASE"}},
        {u"Number", Common + std::vector<std::string>{"MSG_SH_PROPERTY_DIVISIONMODE", "MSG_SH_PROPERTY_ALPHABETPART",
                        "MSG_SH_PROPERTY_ALPHABETPART", "MSG_SH_PROPERTY_ALPHABETPART", "MSG_SH_PROPERTY_NONALPHABETPART",
                        "MSG_SH_PROPERTY_WHOLEWORDS", "MSG_SH_PROPERTY_MAXGAPINLINE", "MSG_SH_PROPERTY_MANUAL_WORD_DETECT",
                        "MSG_SH_PROPERTY_CHAINLENGTH", "MSG_SH_PROPERTY_WORDSCOUNT"}},
        {u"Address", Common + std::vector<std::string>{"MSG_SH_PROPERTY_MIN_LINE_COUNT", "MSG_SH_PROPERTY_MAX_LINE_COUNT",
                         "MSG_SH_PROPERTY_TEXTCHAIN_ALIGNMENT", "MSG_SH_PROPERTY_MAX_ALIGNMENT_ERROR", "MSG_SH_PROPERTY_ALLOW_INDENT",
                         "MSG_SH_PROPERTY_ALLOW_HANGING_LINE", "MSG_SH_PROPERTY_MAXGAPINLINE", "MSG_SH_PROPERTY_MAX_INTERLINE_SPACE",
                         "MSG_SH_PROPERTY_MAX_REL_INTERLINE_SPACE", "MSG_SH_PROPERTY_MIN_LINE_HEIGHT", "MSG_SH_PROPERTY_MAX_LINE_HEIGHT",
                         "MSG_SH_PROPERTY_MIN_LINE_WIDTH", "MSG_SH_PROPERTY_MAX_LINE_WIDTH", "MSG_SH_PROPERTY_SHOULDFILTERSTAMP",
                         "MSG_SH_PROPERTY_IGNORE_SEPARATORS", "MSG_SH_PROPERTY_WHOLEWORDS"}},
        {u"Line", Common + std::vector<std::string>{"MSG_SH_PROPERTY_DIRECTION", "MSG_SH_PROPERTY_MINRELATIVELENGTH",
                      "MSG_SH_PROPERTY_MINLENGTH", "MSG_SH_PROPERTY_MAXLENGTH", "MSG_SH_PROPERTY_LENGTHPENALTY",
                      "MSG_SH_PROPERTY_MAXGAPLENGTH", "MSG_SH_PROPERTY_MAXGAPRELLENGTH", "MSG_SH_PROPERTY_MAXORTOGONALDISTANCE",
                      "MSG_SH_PROPERTY_WITHINSEARCHAREA"}},
        {u"Gap", Common + std::vector<std::string>{"MSG_SH_PROPERTY_DIRECTION", "MSG_SH_PROPERTY_WHITEGAP_DATYPE",
                     "MSG_SH_PROPERTY_MINGAPBREADTH", "MSG_SH_PROPERTY_MAXGAPLEVEL", "MSG_SH_PROPERTY_MINGAPLEVEL",
                     "MSG_SH_PROPERTY_RELGAPLEVEL"}},
        {u"Code", Common + std::vector<std::string>{"MSG_SH_PROPERTY_BARCODETYPE", "MSG_SH_PROPERTY_BARCODEORIENTATION"}},
        {u"Picture", Common + std::vector<std::string>{"MSG_SH_PROPERTY_DATYPE", "MSG_SH_PROPERTY_MINOBJHEIGHT",
                         "MSG_SH_PROPERTY_MAXOBJHEIGHT", "MSG_SH_PROPERTY_MINOBJWIDTH", "MSG_SH_PROPERTY_MAXOBJWIDTH"}},
        {u"Date", Common + std::vector<std::string>{"MSG_SH_PROPERTY_DATEFORMAT", "MSG_SH_PROPERTY_DAYFORMAT",
                      "MSG_SH_PROPERTY_MONTHFORMAT", "MSG_SH_PROPERTY_YEARFORMAT", "MSG_SH_PROPERTY_DATELANGUAGE",
                      "MSG_SH_PROPERTY_DATESEPARATORS", "MSG_SH_PROPERTY_MINDATE", "MSG_SH_PROPERTY_MAXDATE",
                      "MSG_SH_PROPERTY_MAXGAPINLINE"}},
        {u"Amount", Common + std::vector<std::string>{"MSG_SH_PROPERTY_CURRENCY_NAMES", "MSG_SH_PROPERTY_CURRENCY_POSITION_TYPE",
                        "MSG_SH_PROPERTY_MISSING_NAME_PENALTY", "MSG_SH_PROPERTY_MINIMAL_CURRENCY_VALUE",
                        "MSG_SH_PROPERTY_MAXIMAL_CURRENCY_VALUE", "MSG_SH_PROPERTY_POSIBLE_SEPARATORS",
                        "MSG_SH_PROPERTY_CURRENCY_CAN_OMIT_SEPARATOR", "MSG_SH_PROPERTY_CURRENCY_CAN_OMIT_FRACTAL_PART",
                        "MSG_SH_PROPERTY_MAXGAPINLINE"}},
        // Brackets may not be left out: no bracket list.
        {u"Phone", Common + std::vector<std::string>{"MSG_SH_PROPERTY_PHONE_CODE_PREFIX",
                       "MSG_SH_PROPERTY_PHONE_CODE_PREFIX_OMISSION_PENALTY", "MSG_SH_PROPERTY_PHONE_CODE_MINIMUM_DIGITS",
                       "MSG_SH_PROPERTY_PHONE_CODE_MAXIMUM_DIGITS", "MSG_SH_PROPERTY_PHONE_CODE_POSSIBLE_SEPARATORS",
                       "MSG_SH_PROPERTY_MAXGAPINLINE", "MSG_SH_PROPERTY_PHONE_CODE_CAN_OMIT_BRACKETS"}},
        {u"Items", Common + std::vector<std::string>{"MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT",
                       "MSG_SH_PROPERTY_REPEATABLE_MIN_REPETITIONS", "MSG_SH_PROPERTY_REPEATABLE_MAX_REPETITIONS",
                       "MSG_SH_PROPERTY_REPEATABLE_MIN_REPETITIONS_PER_PAGE", "MSG_SH_PROPERTY_REPEATABLE_MAX_REPETITIONS_PER_PAGE"}},
        // A logo shows only the common rows, under an empty type name.
        {u"Logo", Common},
        {u"Either", Common + std::vector<std::string>{"MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT"}},
    };
    const ITemplateObjects* items = root->GetItems();
    for (const auto& c : cases) {
        ITemplateObject* element = nullptr;
        // Runs to the end without a break, so the last child of that name would win. With unique
        // names that makes no difference.
        for (int i = 0; i < items->GetCount(); i++)
            if (items->GetItem(i)->GetName() == CUnicodeString(c.Name)) element = items->GetItem(i);
        // Ends the whole test when a name is not found, since going on would hand a null element
        // to Rows.
        ASSERT_NE(element, nullptr);
        // The name goes into the message because most lists begin with the same five labels and
        // would not tell which element failed.
        EXPECT_EQ(Labels(Rows(element)), c.Labels) << CUnicodeString(c.Name).ToUtf8();
    }

    // The logo was added last but one, just before "Either". The root starts empty, so with
    // thirteen children this is index 11.
    const CPropertyRowList logo = Rows(items->GetItem(items->GetCount() - 2));
    EXPECT_EQ(logo.Title, CUnicodeString());
    EXPECT_EQ(Value(logo, "MSG_SH_PROPERTY_ELEMENT_TYPE"), "");

    const CPropertyRowList title = Rows(as<ITemplateObject>(text));
    // With no resource text loaded, the title is the key itself, and this shows which type name
    // was chosen.
    EXPECT_EQ(title.Title, CUnicodeString(u"MSG_SH_PROPERTY_STATICTEXT_TYPENAME"));
    EXPECT_EQ(Value(title, "MSG_SH_PROPERTY_NAME"), "Title");
    EXPECT_EQ(Value(title, "MSG_SH_PROPERTY_TEXT"), "Invoice");
    EXPECT_EQ(Value(title, "MSG_SH_PROPERTY_MAXERRORCOUNT"), "MSG_SH_INT_MAX");
    EXPECT_EQ(Hint(title, "MSG_SH_PROPERTY_MAXERRORCOUNT"), "MSG_SH_PROPERTY_MAXERRORCOUNT_HINT");
    // An empty result here means a row made without a hint, unlike the error count row above,
    // whose hint has a key of its own.
    EXPECT_EQ(Hint(title, "MSG_SH_PROPERTY_MATCH_CASE"), "");

    // Alphabet parts in list order, their shares filled into label and hint.
    const CPropertyRowList number = Rows(as<ITemplateObject>(chain));
    // Five common rows take the indexes 0 to 4 and the division mode takes 5, so the parts are at
    // 6, 7 and 8. Value would find only the first of them.
    EXPECT_EQ(number[6].Value, CUnicodeString(u"ABC"));
    EXPECT_EQ(number[7].Value, CUnicodeString(u"0123456789"));
    EXPECT_EQ(number[8].Name, CUnicodeString(u"MSG_SH_PROPERTY_ALPHABETPART"));
    // Only the opening brace is checked, because this test sets no chain length and the rest of
    // the text comes from the engine's defaults. On an empty value substr(0, 1) gives an empty
    // text, so the check fails without an exception.
    EXPECT_EQ(Value(number, "MSG_SH_PROPERTY_CHAINLENGTH").substr(0, 1), "{");
}

TEST_F(PropertyRowsFixture, LengthsShowInTheUserUnitsAndUnlimitedAsText)
{
    auto* picture = as<IImageObjectElement>(Add(ET_ImageObject, u"Picture"));
    // 300 dots make 25.40 mm, as the table tests show with their bounds, so 118 dots are 118 ×
    // 25.4 / 300 = 9.9907 mm, shown with two decimals as 9.99.
    picture->SetMinObjHeight(118);
    // The unlimited mark must be recognised before any unit conversion; converted, it would show
    // as a huge length.
    picture->SetMaxObjHeight(INT_MAX);
    const CPropertyRowList rows = Rows(as<ITemplateObject>(picture));
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_MINOBJHEIGHT"), "9.99");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_MAXOBJHEIGHT"), "MSG_SH_INT_MAX");
    // Changing the field is enough, since the shell holds the address of settings. In dots the
    // stored 118 shows unconverted and without decimals.
    settings.UserUnitsType = UUT_Dot;
    EXPECT_EQ(Value(Rows(as<ITemplateObject>(picture)), "MSG_SH_PROPERTY_MINOBJHEIGHT"), "118");
}

// The two counts of 3 below differ in meaning. The root's row counts Group, A and B but not the
// root itself, while CountTemplateObjectNodes includes the node it starts from: Group, A and B.
TEST_F(PropertyRowsFixture, TheRootOfAnAlternativeCountsItsElementsInsteadOfPurpose)
{
    ITemplateObject* group = Add(ET_And, u"Group");
    Add(ET_StaticText, u"A", group);
    Add(ET_StaticText, u"B", group);
    const CPropertyRowList rows = Rows(root);
    EXPECT_EQ(Labels(rows), (std::vector<std::string>{"MSG_SH_PROPERTY_NAME", "MSG_SH_PROPERTY_ELEMENT_TYPE",
                                "MSG_SH_PROPERTY_ELEMENT_COMMENT", "MSG_SH_PROPERTY_NUMBEROFELEMENTS"}));
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_NUMBEROFELEMENTS"), "3");
    EXPECT_EQ(CountTemplateObjectNodes(group), 3);
}

// The same element passes through three states. A purpose of EP_Stop shows no quality row, an
// optional element with equal qualities shows one, and with different qualities it shows two.
TEST_F(PropertyRowsFixture, QualityRowsFollowThePurposeAndTheirDifference)
{
    auto* element = as<IElement>(Add(ET_Barcode, u"Code"));
    // Builds the rows anew at each call, so it follows the setters between the checks. Each
    // comparison adds 0 or 1, and both labels count towards the same sum.
    auto qualityRows = [&] {
        int count = 0;
        for (const std::string& label : Labels(Rows(as<ITemplateObject>(element))))
            count += label == "MSG_SH_PROPERTY_NULHYPQUALITY" || label == "MSG_SH_PROPERTY_NULHYPCRQUALITY";
        return count;
    };
    element->SetPurpose(EP_Stop);
    EXPECT_EQ(qualityRows(), 0);
    element->SetPurpose(EP_Optional);
    // Both qualities get the same value, 0.5, so a single row is expected. Lowering only the
    // second to 0.25 afterwards brings out the other row.
    element->SetNullHypothesisQuality(0.5);
    element->SetNullHypothesisCrQuality(0.5);
    EXPECT_EQ(qualityRows(), 1);
    element->SetNullHypothesisCrQuality(0.25);
    EXPECT_EQ(qualityRows(), 2);
}

TEST_F(PropertyRowsFixture, AClosedKeyValuePresetShowsItsKeyAndValueRows)
{
    // The last argument asks for the labeled form, which makes this ET_And a key-value preset
    // rather than a plain group.
    ITemplateObject* pair = Add(ET_And, u"Total", nullptr, true);
    auto* element = as<IElement>(pair);
    // This check and the next make sure that the engine really built a preset that is still
    // closed. Without that, the row checks below would test an ordinary group.
    ASSERT_EQ(element->GetBaseElementType(), 1);
    ASSERT_FALSE(element->GetConversionManager()->IsPresetApplicable());
    const CPropertyRowList rows = Rows(pair);
    EXPECT_EQ(rows.Title, CUnicodeString(u"MSG_SH_PROPERTY_KV_TYPENAME"));
    const std::vector<std::string> labels = Labels(rows);
    // No minimum of sub-elements for a closed preset; the key-value rows follow the common ones.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT"), 0);
    // Index 5 is the first place after the five common rows. If Common changes its length, this
    // index must follow.
    EXPECT_EQ(labels[5], "MSG_SH_PROPERTY_KV_KEY_TEXT");
    // The hint is the same key as the label: this row has no separate hint text.
    EXPECT_EQ(Hint(rows, "MSG_SH_PROPERTY_KV_KEY_TEXT"), "MSG_SH_PROPERTY_KV_KEY_TEXT");
    EXPECT_EQ(labels.back(), "MSG_SH_PROPERTY_KV_VALUE_CONTENT_TYPE");

    // Changes the element in place, so pair stays in use. Filled again, it has the title of a
    // plain group and ends with the minimum of sub-elements, which the closed preset leaves out.
    element->GetConversionManager()->ExpandPreset();
    const CPropertyRowList expanded = Rows(pair);
    EXPECT_EQ(expanded.Title, CUnicodeString(u"MSG_SH_PROPERTY_ANDELEMENT_TYPENAME"));
    EXPECT_EQ(Labels(expanded).back(), "MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT");
}

TEST_F(PropertyRowsFixture, AStaticTextFromADatabaseMasksThePassword)
{
    auto* text = as<IStaticTextElement>(Add(ET_StaticText, u"Customer"));
    // The search text type picks the rows that describe the source: a database shows connection
    // and query, and the rows for a fixed text and for a file are left out.
    text->SetSearchTextType(TST_Database);
    text->SetDbConnectionString(u"DSN=crm;UID=ann;PWD=topsecret");
    text->SetDbQueryString(u"SELECT name FROM customers");
    const CPropertyRowList rows = Rows(as<ITemplateObject>(text));
    const std::vector<std::string> labels = Labels(rows);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "MSG_SH_PROPERTY_TEXT"), 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "MSG_SH_PROPERTY_FILE_NAME"), 0);
    // Only what follows PWD= is masked; source and user stay readable. The mask has eight
    // characters and the password nine, so the mask does not give away its length.
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_DB_CONNECTION_STRING"), "DSN=crm;UID=ann;PWD=********");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_DB_QUERY_STRING"), "SELECT name FROM customers");
}

TEST_F(PropertyRowsFixture, ACharacterStringInExpressionModeShowsOnlyTheExpression)
{
    auto* chain = as<ILetterChainElement>(Add(ET_LetterChain, u"Number"));
    chain->SetRegularExpressionUsed(true);
    chain->SetRegularExpression(u"[0-9]+");
    // The row shows the opposite of this flag: automatic detection off reads as manual detection
    // "true". It also brings in the row for the smallest space between words.
    chain->SetAutoWordDetection(false);
    const CPropertyRowList rows = Rows(as<ITemplateObject>(chain));
    const std::vector<std::string> expected = Common + std::vector<std::string>{"MSG_SH_PROPERTY_REGULAREXPRESSION",
        "MSG_SH_PROPERTY_WHOLEWORDS", "MSG_SH_PROPERTY_MAXGAPINLINE", "MSG_SH_PROPERTY_MANUAL_WORD_DETECT",
        "MSG_SH_PROPERTY_MIN_INTERWORD_SPACE", "MSG_SH_PROPERTY_CHAINLENGTH", "MSG_SH_PROPERTY_WORDSCOUNT"};
    EXPECT_EQ(Labels(rows), expected);
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_REGULAREXPRESSION"), "[0-9]+");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_MANUAL_WORD_DETECT"), "true");
}

TEST_F(PropertyRowsFixture, AnAlphabetPartNamesItsShareInLabelAndHint)
{
    // The texts must be in place before Rows runs, because the share is put into label and hint
    // while the rows are made. A share of 0.75 becomes "75 %" in both.
    TObj::SetResourceText("MSG_SH_PROPERTY_ALPHABETPART", u"Letters (%1)");
    TObj::SetResourceText("MSG_SH_PROPERTY_ALPHABETPART_HINT", u"%1 of the string are these letters.");
    auto* chain = as<ILetterChainElement>(Add(ET_LetterChain, u"Number"));
    chain->SetRegularExpressionUsed(false);
    chain->SetAlphabetParts({{u"XYZ", 0.75}});
    const CPropertyRowList rows = Rows(as<ITemplateObject>(chain));
    // The rows already hold their finished texts, so the resources can go before the checks. They
    // are shared by the whole program and this fixture's TearDown does not clear them; left in
    // place, they would change the labels other tests expect to be bare keys.
    TObj::ClearResources();
    EXPECT_EQ(Value(rows, "Letters (75 %)"), "XYZ");
    EXPECT_EQ(Hint(rows, "Letters (75 %)"), "75 % of the string are these letters.");
}

TEST_F(PropertyRowsFixture, ATelephoneThatMayOmitBracketsListsThem)
{
    auto* phone = as<ITelephoneElement>(Add(ET_Telephone, u"Phone"));
    phone->SetPhoneCodeCanOmitBrackets(true);
    phone->SetPhoneCodeBracketsList({MakeBracketPair(u'(', u')'), MakeBracketPair(u'[', u']')});
    // Each pair is written as "[opening, closing]" and the pairs are joined by semicolons. The
    // second pair consists of square brackets itself, hence the doubled ones in "[[, ]]".
    EXPECT_EQ(Value(Rows(as<ITemplateObject>(phone)), "MSG_SH_PROPERTY_PHONE_CODE_BRACKETS_LIST"), "[(, )];[[, ]]");
}

} // namespace

namespace {

// A table block "Lines" with the columns "Item" and "Price", filled by the table element "Table".
class TableRowsFixture : public PropertyRowsFixture {
protected:
    ITemplateObject* tableBlock = nullptr;
    ITemplateObject* table = nullptr;
    ITemplateObject* heading = nullptr;
    // The same object as table, seen through the interface that holds the search settings.
    ITableElement* search = nullptr;

    void SetUp() override
    {
        // The base part must run first, since it creates the blocks and root used below.
        PropertyRowsFixture::SetUp();
        tableBlock = as<ITemplateObject>(blocks->CreateBlock(BT_Table, false, -1));
        tableBlock->SetName(u"Lines");
        for (const char16_t* name : {u"Item", u"Price"})
            as<ITemplateObject>(as<ITableBlock>(tableBlock)->CreateColumn(BT_Text, 1000))->SetName(name);
        heading = Add(ET_StaticText, u"Heading");
        table = Add(ET_Table, u"Table");
        search = as<ITableElement>(table);
        // Links the element to the block whose columns it searches. The tests count on finding a
        // parameter object for each of the two columns afterwards.
        search->SetTableBlock(as<IBlock>(tableBlock));
    }
    // Follows the order of the block's columns: 0 is "Item" and 1 is "Price". The index is not
    // checked here.
    ITableElementColumn* Column(int i) { return (*search->GetColumnParameters())[i]; }
};

// The settings switch parts of the search on and off so that the list shows both what appears and
// what stays away. With the header search off, its own row remains but no header details follow.
TEST_F(TableRowsFixture, HeaderFooterAndColumnsShowWhatTheSearchUses)
{
    search->SetSearchHeader(false);
    search->SetSearchFooter(true);
    search->SetIsFooterOptional(false);
    search->SetIsFooterElement(false);
    search->SetFooterKeywords({u"Total", u"Sum"});
    search->SetHasFooterSearchArea(true);
    // Left, top, right and bottom in dots. At 25.4 mm for 300 dots, 300 becomes 25.40, 600 becomes
    // 50.80, and 2540 becomes 215.053, shown as 215.05.
    search->SetFooterSearchArea({0, 300, 2540, 600});
    // A header found by an element gives one row with that element's name in place of the keyword
    // rows. As content check and bounds are off too, "Item" adds just this row.
    Column(0)->SetHeaderByElement(true);
    Column(0)->SetHeaderElement(CElementReference(heading));
    Column(0)->SetCheckContent(false);
    Column(0)->SetHasAbsoluteConstraints(false);
    Column(1)->SetHeaderByElement(false);
    Column(1)->SetHeaderKeywords({u"Price", u"Amount"});
    Column(1)->SetCheckContent(true);
    Column(1)->SetContentType(TCCT_RegularExpression);
    Column(1)->SetRegularExpression(u"[0-9.]+");
    Column(1)->SetHasAbsoluteConstraints(true);
    Column(1)->SetLowerBound(0);
    Column(1)->SetUpperBound(INT_MAX);
    search->SetIsFixedColumnOrder(true);
    // Each set gives a row of its own under the same label, with its columns joined in the set's
    // order. They are rows 17 and 18, so the second can be read only by index.
    search->SetFixedColumnSets({{u"Normal", {Column(0), Column(1)}}, {u"Swapped", {Column(1), Column(0)}}});
    search->SetDetectRowsByColumns(false);
    // Two flags feed one row. Here rows are not detected by columns, so this flag counts and the
    // row reads "true". The next test keeps both flags but detects by columns, and the row reads
    // "false" from the other one.
    search->SetRowCorrespondsLine(true);
    search->SetRowCorrespondsLineByColumns(false);
    search->SetStopWords({u"Carried", u"over"});

    CPropertyRowList rows;
    // Fills only the rows special to a table, without the common ones, so index 0 is the block
    // name.
    FillTableElementPropertyRows(rows, table);
    const std::vector<std::string> expected = {"MSG_SH_PROPERTY_TABLE_BLOCK_NAME", "MSG_SH_PROPERTY_TABLE_SEARCH_HEADER",
        "MSG_SH_PROPERTY_TABLE_SEARCH_FOOTER", "MSG_SH_PROPERTY_TABLE_IS_FOOTER_OPTIONAL", "MSG_SH_PROPERTY_TABLE_FOOTER_KEYWORDS",
        "MSG_SH_PROPERTY_TABLE_FOOTER_WHOLE_WORD_MODE", "MSG_SH_PROPERTY_TABLE_IS_FOOTER_ON_EACH_PAGE",
        "MSG_SH_PROPERTY_TABLE_FOOTER_SEARCH_AREA",
        // Item: found by an element.
        "MSG_SH_PROPERTY_TABLE_COLUMN_HYPOTHESIS",
        // Price: keywords, content with its expression, absolute bounds.
        "MSG_SH_PROPERTY_TABLE_COLUMN_KEYWORD", "MSG_SH_PROPERTY_TABLE_COLUMN_WHOLE_WORDS_MODE",
        "MSG_SH_PROPERTY_TABLE_COLUMN_MULTILINE", "MSG_SH_PROPERTY_TABLE_COLUMN_MISSING_KEYWORD_PENALTY",
        "MSG_SH_PROPERTY_TABLE_COLUMN_TYPENAME", "MSG_SH_PROPERTY_TABLE_COLUMN_REGULAR_EXPRESSION",
        "MSG_SH_PROPERTY_TABLE_COLUMN_MISSING_CONTENT_PENALTY", "MSG_SH_PROPERTY_TABLE_COLUMN_ABSOLUTE_CONSTRAINTS",
        "MSG_SH_PROPERTY_TABLE_COLUMN_ORDER", "MSG_SH_PROPERTY_TABLE_COLUMN_ORDER", "MSG_SH_PROPERTY_TABLE_USE_PREV_INSTANCES",
        "MSG_SH_PROPERTY_TABLE_DETECT_ROWS_AUTOMATICALY", "MSG_SH_PROPERTY_TABLE_ROW_CORRESPONDS_LINE_TEXT",
        "MSG_SH_PROPERTY_TABLE_STOP_WORDS"};
    EXPECT_EQ(Labels(rows), expected);
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_BLOCK_NAME"), "Lines");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_FOOTER_KEYWORDS"), "Total;Sum");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_FOOTER_SEARCH_AREA"), "[0.00, 25.40, 215.05, 50.80]");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_COLUMN_HYPOTHESIS"), "Heading");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_COLUMN_REGULAR_EXPRESSION"), "[0-9.]+");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_DETECT_ROWS_AUTOMATICALY"), "true");
    // The value of the detection mode in force.
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_ROW_CORRESPONDS_LINE_TEXT"), "true");
    EXPECT_EQ(rows[17].Value, CUnicodeString(u"Item << Price"));
    EXPECT_EQ(rows[18].Value, CUnicodeString(u"Price << Item"));
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_STOP_WORDS"), "Carried;over");
}

TEST_F(TableRowsFixture, ParametersOfColumnRowsNameTheColumn)
{
    // With a %1 in the text the label carries the name of the column set, so the row is found as
    // "Order Normal". In the same way the keyword label carries the column name.
    TObj::SetResourceText("MSG_SH_PROPERTY_TABLE_COLUMN_ORDER", u"Order %1");
    TObj::SetResourceText("MSG_SH_PROPERTY_TABLE_COLUMN_KEYWORD", u"Keywords of %1");
    TObj::SetResourceText("MSG_SH_PROPERTY_TABLE_COLUMN_ABSOLUTE_CONSTRAINTS_FORMAT", u"from %1 to %2");
    Column(0)->SetHeaderByElement(false);
    Column(0)->SetHasAbsoluteConstraints(true);
    // 300 dots show as 25.40 and the open upper end as the unlimited text. Both are then put into
    // the format set above.
    Column(0)->SetLowerBound(300);
    Column(0)->SetUpperBound(INT_MAX);
    search->SetIsFixedColumnOrder(true);
    search->SetFixedColumnSets({{u"Normal", {Column(0), Column(1)}}});
    search->SetDetectRowsByColumns(true);
    // Given in reverse on purpose: the value reads "Price, Item", so the row keeps the order of
    // this list and not that of the block's columns.
    search->SetRowDetectionColumns({Column(1), Column(0)});
    search->SetRowCorrespondsLine(true);
    search->SetRowCorrespondsLineByColumns(false);
    CPropertyRowList rows;
    FillTableElementPropertyRows(rows, table);
    // No keywords were set for this column, so the row is there with an empty value.
    EXPECT_EQ(Value(rows, "Keywords of Item"), "");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_COLUMN_ABSOLUTE_CONSTRAINTS"), "from 25.40 to MSG_SH_INT_MAX");
    EXPECT_EQ(Value(rows, "Order Normal"), "Item << Price");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_DETECT_ROWS_BY_COLUMNS"), "Price, Item");
    EXPECT_EQ(Hint(rows, "MSG_SH_PROPERTY_TABLE_MASTER_COLUMN_TEXT_ALIGNMENT"), "MSG_SH_PROPERTY_TABLE_MASTER_COLUMN_TEXT_ALIGNMENT");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLE_ROW_CORRESPONDS_LINE_TEXT"), "false");
    // The base TearDown resets only the shell settings, so the test has to remove its texts
    // itself.
    TObj::ClearResources();

    // Without a table block the block row says so.
    search->SetTableBlock(nullptr);
    CPropertyRowList unset;
    FillTableElementPropertyRows(unset, table);
    EXPECT_EQ(Value(unset, "MSG_SH_PROPERTY_TABLE_BLOCK_NAME"), "MSG_SH_PROPERTY_TABLE_BLOCK_NAME_NOT_SET");
}

// Blocks over a layout with the alternatives "Layout", "Second" and "Third".
class BlockRowsFixture : public PropertyRowsFixture {
protected:
    IBlock* block = nullptr;

    void SetUp() override
    {
        PropertyRowsFixture::SetUp();
        block = blocks->CreateBlock(BT_Text, false, -1);
        as<ITemplateObject>(block)->SetName(u"Number");
    }
    // The base SetUp has already made "Layout", so this brings the count to three. The block
    // exists by then, and the tests rely on its having a source for the alternatives added
    // afterwards too.
    void AddAlternatives()
    {
        for (const char16_t* name : {u"Second", u"Third"})
            as<ICompoundElement>(layout.Ptr())->CreateSubElement(ET_And, false, name, 1000);
    }
    // Alternative `i` takes its region from an element (null) or from `expression`.
    void SetSource(int i, const char16_t* expression)
    {
        IBlockAlternativeSource* source = block->GetAlternativeSource(i);
        // Nothing here clears an expression set earlier when a case goes back to an element; this
        // flag says which of the two counts.
        source->SetSourceElementUsed(expression == nullptr);
        if (expression) source->GetRegionExpression()->SetText(expression);
    }
    // Returns only the rows about the region, as "label=value". An argument of -1 means that no
    // alternative is chosen.
    std::vector<std::string> SourceRows(int matching = -1)
    {
        CPropertyRowList rows;
        FillBlockPropertyRows(rows, as<ITemplateObject>(block), matching);
        std::vector<std::string> texts;
        // Rows 0 to 2 are name, type and comment, the same for each source.
        for (int i = 3; i < rows.Size(); i++) texts.push_back(rows[i].Name.ToUtf8() + "=" + rows[i].Value.ToUtf8());
        return texts;
    }
};

// With a single alternative nothing is summed up: although none is chosen, the rows name the
// layout and its own source.
TEST_F(BlockRowsFixture, OneAlternativeShowsItsOwnSource)
{
    SetSource(0, u"Region(Title)");
    CPropertyRowList rows;
    FillBlockPropertyRows(rows, as<ITemplateObject>(block), -1);
    EXPECT_EQ(rows.Title, CUnicodeString(u"MSG_SH_PROPERTY_BLOCK_TYPENAME"));
    EXPECT_EQ(Labels(rows), (std::vector<std::string>{"MSG_SH_PROPERTY_NAME", "MSG_SH_PROPERTY_BLOCKTYPE", "MSG_SH_PROPERTY_BLOCKCOMMENT",
                                "MSG_SH_PROPERTY_ALTERNATIVE_LAYOUT", "MSG_SH_PROPERTY_REGIONEXPRESSION"}));
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_ALTERNATIVE_LAYOUT"), "Layout");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_REGIONEXPRESSION"), "Region(Title)");
}

TEST_F(BlockRowsFixture, SeveralAlternativesAreSummedUp)
{
    AddAlternatives();
    const std::string assignment = "MSG_SH_PROPERTY_REGIONASSIGNMENT=";
    const std::string expression = "MSG_SH_PROPERTY_REGIONEXPRESSION=";
    const std::string multiple = "MSG_SH_PROPERTY_MULTIPLE_VALUES";
    // A null source means an element, a text means an expression. The first row tells the kind if
    // all agree, the second the shared value; where they differ, the text for multiple values
    // appears.
    const struct {
        const char16_t* Sources[3];
        // Switches off the first alternative. Its kind still takes part, but its expression does
        // not: with B, A, A and the first one off, the value reads A, not multiple values.
        bool FirstOff;
        std::vector<std::string> Rows;
    } cases[] = {
        {{nullptr, nullptr, nullptr}, false,
            {assignment + "MSG_SH_PROPERTY_SOURCEELEMENT", "MSG_SH_PROPERTY_SOURCEELEMENT=" + multiple}},
        {{u"A", u"A", u"A"}, false, {assignment + "MSG_SH_PROPERTY_REGIONEXPRESSION", expression + "A"}},
        {{u"A", u"B", u"A"}, false, {assignment + "MSG_SH_PROPERTY_REGIONEXPRESSION", expression + multiple}},
        {{nullptr, u"A", u"A"}, false, {assignment + multiple, expression + "A"}},
        // A switched-off first alternative still decides the starting kind.
        {{nullptr, u"A", u"A"}, true, {assignment + multiple, expression + "A"}},
        {{u"B", u"A", u"A"}, true, {assignment + "MSG_SH_PROPERTY_REGIONEXPRESSION", expression + "A"}},
    };
    for (const auto& c : cases) {
        // All three sources and the switch are set again for each case, so nothing carries over
        // from the case before.
        for (int i = 0; i < 3; i++) SetSource(i, c.Sources[i]);
        layout->GetAlternative(0)->SetDisabled(c.FirstOff);
        EXPECT_EQ(SourceRows(), c.Rows);
    }
}

TEST_F(BlockRowsFixture, AChosenAlternativeShowsItsSourceAndAGoneOneFallsBackToTheSummary)
{
    AddAlternatives();
    SetSource(0, u"A");
    SetSource(1, u"B");
    SetSource(2, u"B");
    // Index 1 is the second alternative, so its name and its own expression B appear instead of a
    // summary.
    EXPECT_EQ(SourceRows(1), (std::vector<std::string>{"MSG_SH_PROPERTY_ALTERNATIVE_LAYOUT=Second", "MSG_SH_PROPERTY_REGIONEXPRESSION=B"}));
    // The third alternative is deleted while it is the chosen one: the refill must not fail.
    as<ITemplateObject>(layout->GetAlternative(2))->Delete();
    // Makes sure that index 2 now lies past the end. Otherwise the next check would show a valid
    // choice rather than the fallback.
    ASSERT_EQ(layout->GetAlternativeCount(), 2);
    // The remaining sources are A and B: both are expressions, so the kind is shared, but the
    // texts differ and the value reads as multiple.
    EXPECT_EQ(SourceRows(2),
        (std::vector<std::string>{"MSG_SH_PROPERTY_REGIONASSIGNMENT=MSG_SH_PROPERTY_REGIONEXPRESSION",
            "MSG_SH_PROPERTY_REGIONEXPRESSION=MSG_SH_PROPERTY_MULTIPLE_VALUES"}));
}

TEST_F(BlockRowsFixture, GroupsShowNoSourceAndATableBlockNamesItsColumns)
{
    auto* checks = blocks->CreateBlock(BT_CheckmarkGroup, false, -1);
    auto* group = blocks->CreateBlock(BT_Group, false, -1);
    // Three rows are name, type and comment, so neither kind of group has a region row.
    for (IBlock* b : {checks, group}) {
        CPropertyRowList rows;
        FillBlockPropertyRows(rows, as<ITemplateObject>(b), -1);
        EXPECT_EQ(rows.Size(), 3);
    }
    auto* table = blocks->CreateBlock(BT_Table, false, -1);
    for (const char16_t* name : {u"Item", u"Price"})
        as<ITemplateObject>(as<ITableBlock>(table)->CreateColumn(BT_Text, 1000))->SetName(name);
    CPropertyRowList rows;
    FillBlockPropertyRows(rows, as<ITemplateObject>(table), -1);
    EXPECT_EQ(Labels(rows).back(), "MSG_SH_PROPERTY_TABLEBLOCK_TABLE");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_TABLEBLOCK_TABLE"), "Item, Price");
    // A table block counts as one node: its columns are not descended.
    EXPECT_EQ(CountTemplateObjectNodes(as<ITemplateObject>(table)), 1);
    CPropertyRowList container;
    FillBlocksPropertyRows(container, layout->GetBlocks());
    // The four are the fixture's own text block and the three made here. The two table columns are
    // not counted.
    EXPECT_EQ(Value(container, "MSG_SH_PROPERTY_NUMBEROFBLOCKS"), "4");
}

TEST_F(PropertyRowsFixture, TheTemplateShowsVersionNamePrerecognitionAndPages)
{
    CPropertyRowList rows;
    FillTemplatePropertyRows(rows, as<ITemplateObject>(layout.Ptr()));
    EXPECT_EQ(rows.Title, CUnicodeString(u"MSG_SH_PROPERTY_TEMPLATE_TYPENAME"));
    EXPECT_EQ(Labels(rows), (std::vector<std::string>{"MSG_SH_PROPERTY_TEMPLATEVERSION", "MSG_SH_PROPERTY_TEMPLATENAME",
                                "MSG_SH_PROPERTY_TEMPLATE_COMMENT", "MSG_SH_PROPERTY_TEXTLANGUAGE", "MSG_SH_PROPERTY_TEXTTYPE",
                                "MSG_SH_PROPERTY_RECMODE", "MSG_SH_PROPERTY_PRERECOGNITIONAREA", "MSG_SH_PROPERTY_EXTRACT_2DBARCODES",
                                "MSG_SH_PROPERTY_TEMPLATE_MIN_PAGES", "MSG_SH_PROPERTY_TEMPLATE_MAX_PAGES"}));
    // Only the first ten characters are compared, up to and including the comma, because the rest
    // of the area is left to the engine's defaults.
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_PRERECOGNITIONAREA").substr(0, 10), "[PageLeft,");
}

// A classifier with the layout names "Invoice", "Receipt" and "Letter".
class ClassificationRowsFixture : public ::testing::Test {
protected:
    CShellSettings settings;
    CPtr<IClassificationTree> tree;
    ITemplateObject* names = nullptr;
    ITemplateObject* invoice = nullptr;
    ITemplateObject* receipt = nullptr;
    ITemplateObject* letter = nullptr;

    void SetUp() override
    {
        StudioProjects::RegisterEngineModules();
        SetShellSettings(&settings);
        // Part, whole and percentage go in as %1, %2 and %3. Without this text the statistics rows
        // would show only the key and no numbers.
        TObj::SetResourceText("MSG_SH_PART_OF_ALL", u"%1/%2 %3%");
        tree = CreateEngineObject<IClassificationTree>(ON_ClassificationTree);
        names = tree->GetPraxelNames();
        auto* list = as<IClassificationPraxelNames>(names);
        invoice = as<ITemplateObject>(list->CreateName(-1));
        receipt = as<ITemplateObject>(list->CreateName(-1));
        letter = as<ITemplateObject>(list->CreateName(-1));
        invoice->SetName(u"Invoice");
        receipt->SetName(u"Receipt");
        letter->SetName(u"Letter");
    }
    void TearDown() override
    {
        // Takes back the text set in SetUp, since resources outlive the fixture.
        TObj::ClearResources();
        SetShellSettings(nullptr);
    }
    // A null reference makes a page without a known layout name, and an empty list makes one for
    // which the classifier found nothing.
    CPageClassification Page(ITemplateObject* reference, std::initializer_list<ITemplateObject*> results)
    {
        CPageClassification page;
        page.Reference = reference;
        for (ITemplateObject* r : results) page.Results.Add(CPtr<ITemplateObject>(r));
        return page;
    }
    // The range is not checked, so from + count must not go past the last row.
    std::vector<std::string> Values(const CPropertyRowList& rows, int from, int count)
    {
        std::vector<std::string> values;
        for (int i = from; i < from + count; i++) values.push_back(rows[i].Value.ToUtf8());
        return values;
    }
};

TEST_F(ClassificationRowsFixture, StatisticsOfAnEmptyBatchReadZeroOfZero)
{
    CPropertyRowList all;
    FillPraxelNamesPropertyRows(all, names, {});
    EXPECT_EQ(Value(all, "MSG_SH_PROPERTY_NUMBEROF_PRAXEL_NAMES"), "3");
    // The six statistics start at index 1, after the number of names; for a single name they start
    // at 2. A whole of zero must read as 0% and not lead to a division.
    EXPECT_EQ(Values(all, 1, 6), std::vector<std::string>(6, "0/0 0%"));
    CPropertyRowList one;
    FillPraxelNamePropertyRows(one, invoice, {});
    EXPECT_EQ(Values(one, 2, 6), std::vector<std::string>(6, "0/0 0%"));
}

// The four pages with a reference fall into one outcome each, which gives the returned 4. The page
// with a result but no reference counts as extra, and the last page, with neither, adds to no
// count.
TEST_F(ClassificationRowsFixture, StatisticsCountEachPageByItsOutcome)
{
    const CArray<CPageClassification> pages = {
        Page(invoice, {invoice}),           // succeeded
        Page(invoice, {invoice, receipt}),  // among several
        Page(invoice, {receipt}),           // wrong
        Page(receipt, {}),                  // not classified
        Page(nullptr, {invoice}),           // no reference, a result
        Page(nullptr, {}),
    };
    CClassificationStatistics stats;
    // A null name means the whole batch; the later call with receipt looks only at that name.
    EXPECT_EQ(CalculateClassificationStatistics(pages, nullptr, stats), 4);
    EXPECT_EQ(stats.Succeeded, 1);
    EXPECT_EQ(stats.Several, 1);
    EXPECT_EQ(stats.Wrong, 1);
    EXPECT_EQ(stats.NotClassified, 1);
    EXPECT_EQ(stats.Extra, 1);
    // The same stats object is used again. Its counts must start from zero at each call: had they
    // been added up, the unclassified pages would read 2 and the extra ones 3.
    EXPECT_EQ(CalculateClassificationStatistics(pages, receipt, stats), 1);
    EXPECT_EQ(stats.NotClassified, 1);
    // Receipt was given to two invoice pages.
    EXPECT_EQ(stats.Extra, 2);

    CPropertyRowList rows;
    FillPraxelNamePropertyRows(rows, invoice, pages);
    // Three of the six pages have Invoice as their reference, hence 3/6 and 50%. The rows after it
    // take those three as the whole, so one page is 1/3, cut to 33%.
    EXPECT_EQ(Values(rows, 2, 6), (std::vector<std::string>{"3/6 50%", "1/3 33%", "0/3 0%", "1/3 33%", "1/3 33%", "0/3 0%"}));
    EXPECT_EQ(Value(rows, "MSG_SH_PRAXEL_NAME_CLASSIFIED_WRONG"), "1");
}

TEST_F(ClassificationRowsFixture, SimilarNamesShowOnlyWhenAdded)
{
    auto* name = as<IClassificationPraxelName>(invoice);
    name->SetAddSimilar(false);
    CPropertyRowList without;
    FillPraxelNamePropertyRows(without, invoice, {});
    // With the option off, its own row is the last one and no list of names follows.
    EXPECT_EQ(Labels(without).back(), "MSG_SH_PRAXEL_NAME_ADD_SIMILAR");
    name->SetAddSimilar(true);
    name->SetSimilarNames({as<IClassificationPraxelName>(receipt), as<IClassificationPraxelName>(letter)});
    CPropertyRowList with;
    FillPraxelNamePropertyRows(with, invoice, {});
    // The names are joined by a semicolon and a space, in the order in which they were set.
    EXPECT_EQ(Value(with, "MSG_SH_PRAXEL_NAME_SIMILAR_NAMES"), "Receipt; Letter");
}

TEST_F(ClassificationRowsFixture, AnUntrainedClassifierShowsOneRow)
{
    CPropertyRowList rows;
    FillClassificationRootPropertyRows(rows, as<ITemplateObject>(tree.Ptr()));
    EXPECT_EQ(rows.Title, CUnicodeString(u"MSG_SH_PROPERTY_CLASSIFIER_TYPENAME"));
    const std::vector<std::string> labels = Labels(rows);
    // Guards the indexes below, which would read past the end of a shorter list. Index 10 is then
    // the last row, so no training details follow it.
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(labels[8], "MSG_SH_PROPERTY_CLASSIFICATION_MODE");
    EXPECT_EQ(labels[10], "MSG_SH_PROPERTY_AUTO_ETALON_TRAINED");
    EXPECT_EQ(rows[10].Value, CUnicodeString(u"false"));
}

} // namespace

namespace {

TEST_F(PropertyRowsFixture, SheetsListTheirPagesInOrder)
{
    using Pages = CArray<TTemplateObjectPageKind>;
    EXPECT_EQ(GetTemplateObjectPageKinds(Add(ET_StaticText, u"Title")),
        (Pages{PK_ElementGeneral, PK_StaticTextGeneral, PK_SearchConstraints, PK_Relations, PK_Advanced}));
    // Only the number of pages is checked for a table, not their order.
    EXPECT_EQ(GetTemplateObjectPageKinds(Add(ET_Table, u"Table")).Size(), 9);
    ITemplateObject* group = Add(ET_Repeatable, u"Items");
    // Kept in a variable because the lookup further down returns positions within this list.
    const Pages groupPages = GetTemplateObjectPageKinds(group);
    EXPECT_EQ(groupPages, (Pages{PK_ElementGeneral, PK_RepeatableGroup, PK_SearchConstraints, PK_Relations, PK_Advanced,
                              PK_AdvancedForAllInstances}));
    EXPECT_EQ(GetTemplateObjectPageKinds(Add(ET_And, u"Total", nullptr, true)),
        (Pages{PK_ElementGeneral, PK_KeyValueKey, PK_KeyValuePosition, PK_KeyValueValue, PK_SearchConstraints, PK_Relations, PK_Advanced}));
    EXPECT_EQ(GetTemplateObjectPageKinds(Add(ET_Or, u"Either")), (Pages{PK_ElementGeneral, PK_SearchConstraints, PK_Relations, PK_Advanced}));

    const struct {
        int Type;
        // Matters for BT_Group: a repeatable one gets the ordinary block page, one that is not
        // repeatable gets the group page.
        bool Repeatable;
        Pages Expected;
    } blockCases[] = {{BT_CheckmarkGroup, false, {PK_GroupBlock}}, {BT_Table, false, {PK_Block, PK_TableBlock}},
        {BT_Group, true, {PK_Block}}, {BT_Group, false, {PK_GroupBlock}}, {BT_Picture, false, {PK_Block}}};
    for (const auto& c : blockCases)
        EXPECT_EQ(GetTemplateObjectPageKinds(as<ITemplateObject>(blocks->CreateBlock(c.Type, c.Repeatable, -1))), c.Expected) << c.Type;
    EXPECT_EQ(GetTemplateObjectPageKinds(as<ITemplateObject>(layout.Ptr())), (Pages{PK_Template, PK_Constants}));
    // The container of all blocks has no property sheet, so its list is empty.
    EXPECT_TRUE(GetTemplateObjectPageKinds(layout->GetBlocks()).IsEmpty());

    // The all-instances sections lead to the second code page, the others to the first.
    auto pageFor = [&](int section) {
        for (int i = 0; i < groupPages.Size(); i++)
            if (IsPageKindForCodeSection(TOT_Element, groupPages[i], section)) return i;
        return -1;
    };
    EXPECT_EQ(pageFor(SSK_PreSearch), 4);
    EXPECT_EQ(pageFor(SSK_ExternalVariables), 4);
    EXPECT_EQ(pageFor(SSK_PostSearchForAllInstances), 5);
    // A region expression belongs to a block, so no page of an element leads to it, while the
    // block page checked next does.
    EXPECT_EQ(pageFor(SSK_RegionExpression), -1);
    EXPECT_TRUE(IsPageKindForCodeSection(TOT_Block, PK_Block, SSK_RegionExpression));
    EXPECT_FALSE(IsPageKindForCodeSection(TOT_Template, PK_Template, SSK_PreSearch));
}

} // namespace
