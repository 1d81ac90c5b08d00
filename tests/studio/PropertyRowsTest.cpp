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
#include "Project/TemplateObjectRows.h"
#include "Shared/CShellSettings.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

template <class T, class From>
T* as(From* object)
{
    T* to = dynamic_cast<T*>(object);
    EXPECT_NE(to, nullptr);
    return to;
}

std::vector<std::string> Labels(const CPropertyRowList& rows)
{
    std::vector<std::string> labels;
    for (const CPropertyRow& row : rows.GetRows()) labels.push_back(row.Name.ToUtf8());
    return labels;
}

// The value of the first row labelled `label`.
std::string Value(const CPropertyRowList& rows, const std::string& label)
{
    for (const CPropertyRow& row : rows.GetRows())
        if (row.Name.ToUtf8() == label) return row.Value.ToUtf8();
    ADD_FAILURE() << "no row " << label;
    return {};
}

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
    CShellSettings settings;
    CPtr<ITemplate> layout;
    ITemplateObject* root = nullptr;
    IBlocks* blocks = nullptr;

    void SetUp() override
    {
        StudioProjects::RegisterEngineModules();
        settings.UserUnitsType = UUT_Millimeter;
        SetShellSettings(&settings);
        layout = CreateEngineObject<ITemplate>(ON_Template);
        if (layout->GetAlternativeCount() == 0) as<ICompoundElement>(layout.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        root = layout->GetAlternative(0);
        blocks = as<IBlocks>(layout->GetBlocks());
    }
    void TearDown() override { SetShellSettings(nullptr); }

    ITemplateObject* Add(int type, const char16_t* name, ITemplateObject* parent = nullptr, bool labeled = false)
    {
        return as<ITemplateObject>(as<ICompoundElement>(parent ? parent : root)->CreateSubElement(type, labeled, name, 1000));
    }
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

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PropertyRowsFixture, EveryElementKindShowsItsRowsInOrder)
{
    // Conditions are set so that every optional row of a kind shows, except where noted.
    auto* text = as<IStaticTextElement>(Add(ET_StaticText, u"Title"));
    text->SetText(u"Invoice");
    text->SetHasMaxErrorCount(true);
    text->SetMaxErrorCount(INT_MAX);
    text->SetMultilineAllowed(true);
    text->SetWordOmissionAllowed(false);
    auto* chain = as<ILetterChainElement>(Add(ET_LetterChain, u"Number"));
    chain->SetRegularExpressionUsed(false);
    chain->SetAlphabetParts({{u"ABC", 0.25}, {u"0123456789", 0.5}, {u"-", 0.125}});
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
        for (int i = 0; i < items->GetCount(); i++)
            if (items->GetItem(i)->GetName() == CUnicodeString(c.Name)) element = items->GetItem(i);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(Labels(Rows(element)), c.Labels) << CUnicodeString(c.Name).ToUtf8();
    }

    const CPropertyRowList logo = Rows(items->GetItem(items->GetCount() - 2));
    EXPECT_EQ(logo.Title, CUnicodeString());
    EXPECT_EQ(Value(logo, "MSG_SH_PROPERTY_ELEMENT_TYPE"), "");

    const CPropertyRowList title = Rows(as<ITemplateObject>(text));
    EXPECT_EQ(title.Title, CUnicodeString(u"MSG_SH_PROPERTY_STATICTEXT_TYPENAME"));
    EXPECT_EQ(Value(title, "MSG_SH_PROPERTY_NAME"), "Title");
    EXPECT_EQ(Value(title, "MSG_SH_PROPERTY_TEXT"), "Invoice");
    EXPECT_EQ(Value(title, "MSG_SH_PROPERTY_MAXERRORCOUNT"), "MSG_SH_INT_MAX");
    EXPECT_EQ(Hint(title, "MSG_SH_PROPERTY_MAXERRORCOUNT"), "MSG_SH_PROPERTY_MAXERRORCOUNT_HINT");
    EXPECT_EQ(Hint(title, "MSG_SH_PROPERTY_MATCH_CASE"), "");

    // Alphabet parts in list order, their shares filled into label and hint.
    const CPropertyRowList number = Rows(as<ITemplateObject>(chain));
    EXPECT_EQ(number[6].Value, CUnicodeString(u"ABC"));
    EXPECT_EQ(number[7].Value, CUnicodeString(u"0123456789"));
    EXPECT_EQ(number[8].Name, CUnicodeString(u"MSG_SH_PROPERTY_ALPHABETPART"));
    EXPECT_EQ(Value(number, "MSG_SH_PROPERTY_CHAINLENGTH").substr(0, 1), "{");
}

TEST_F(PropertyRowsFixture, LengthsShowInTheUserUnitsAndUnlimitedAsText)
{
    auto* picture = as<IImageObjectElement>(Add(ET_ImageObject, u"Picture"));
    picture->SetMinObjHeight(118);
    picture->SetMaxObjHeight(INT_MAX);
    const CPropertyRowList rows = Rows(as<ITemplateObject>(picture));
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_MINOBJHEIGHT"), "9.99");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_MAXOBJHEIGHT"), "MSG_SH_INT_MAX");
    settings.UserUnitsType = UUT_Dot;
    EXPECT_EQ(Value(Rows(as<ITemplateObject>(picture)), "MSG_SH_PROPERTY_MINOBJHEIGHT"), "118");
}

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

TEST_F(PropertyRowsFixture, QualityRowsFollowThePurposeAndTheirDifference)
{
    auto* element = as<IElement>(Add(ET_Barcode, u"Code"));
    auto qualityRows = [&] {
        int count = 0;
        for (const std::string& label : Labels(Rows(as<ITemplateObject>(element))))
            count += label == "MSG_SH_PROPERTY_NULHYPQUALITY" || label == "MSG_SH_PROPERTY_NULHYPCRQUALITY";
        return count;
    };
    element->SetPurpose(EP_Stop);
    EXPECT_EQ(qualityRows(), 0);
    element->SetPurpose(EP_Optional);
    element->SetNullHypothesisQuality(0.5);
    element->SetNullHypothesisCrQuality(0.5);
    EXPECT_EQ(qualityRows(), 1);
    element->SetNullHypothesisCrQuality(0.25);
    EXPECT_EQ(qualityRows(), 2);
}

TEST_F(PropertyRowsFixture, AClosedKeyValuePresetShowsItsKeyAndValueRows)
{
    ITemplateObject* pair = Add(ET_And, u"Total", nullptr, true);
    auto* element = as<IElement>(pair);
    ASSERT_EQ(element->GetBaseElementType(), 1);
    ASSERT_FALSE(element->GetConversionManager()->IsPresetApplicable());
    const CPropertyRowList rows = Rows(pair);
    EXPECT_EQ(rows.Title, CUnicodeString(u"MSG_SH_PROPERTY_KV_TYPENAME"));
    const std::vector<std::string> labels = Labels(rows);
    // No minimum of sub-elements for a closed preset; the key-value rows follow the common ones.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT"), 0);
    EXPECT_EQ(labels[5], "MSG_SH_PROPERTY_KV_KEY_TEXT");
    EXPECT_EQ(Hint(rows, "MSG_SH_PROPERTY_KV_KEY_TEXT"), "MSG_SH_PROPERTY_KV_KEY_TEXT");
    EXPECT_EQ(labels.back(), "MSG_SH_PROPERTY_KV_VALUE_CONTENT_TYPE");

    element->GetConversionManager()->ExpandPreset();
    const CPropertyRowList expanded = Rows(pair);
    EXPECT_EQ(expanded.Title, CUnicodeString(u"MSG_SH_PROPERTY_ANDELEMENT_TYPENAME"));
    EXPECT_EQ(Labels(expanded).back(), "MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT");
}

TEST_F(PropertyRowsFixture, AStaticTextFromADatabaseMasksThePassword)
{
    auto* text = as<IStaticTextElement>(Add(ET_StaticText, u"Customer"));
    text->SetSearchTextType(TST_Database);
    text->SetDbConnectionString(u"DSN=crm;UID=ann;PWD=topsecret");
    text->SetDbQueryString(u"SELECT name FROM customers");
    const CPropertyRowList rows = Rows(as<ITemplateObject>(text));
    const std::vector<std::string> labels = Labels(rows);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "MSG_SH_PROPERTY_TEXT"), 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "MSG_SH_PROPERTY_FILE_NAME"), 0);
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_DB_CONNECTION_STRING"), "DSN=crm;UID=ann;PWD=********");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_DB_QUERY_STRING"), "SELECT name FROM customers");
}

TEST_F(PropertyRowsFixture, ACharacterStringInExpressionModeShowsOnlyTheExpression)
{
    auto* chain = as<ILetterChainElement>(Add(ET_LetterChain, u"Number"));
    chain->SetRegularExpressionUsed(true);
    chain->SetRegularExpression(u"[0-9]+");
    chain->SetAutoWordDetection(false);
    const CPropertyRowList rows = Rows(as<ITemplateObject>(chain));
    const std::vector<std::string> expected = Common + std::vector<std::string>{"MSG_SH_PROPERTY_REGULAREXPRESSION",
        "MSG_SH_PROPERTY_WHOLEWORDS", "MSG_SH_PROPERTY_MAXGAPINLINE", "MSG_SH_PROPERTY_MANUAL_WORD_DETECT",
        "MSG_SH_PROPERTY_MIN_INTERWORD_SPACE", "MSG_SH_PROPERTY_CHAINLENGTH", "MSG_SH_PROPERTY_WORDSCOUNT"};
    EXPECT_EQ(Labels(rows), expected);
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_REGULAREXPRESSION"), "[0-9]+");
    EXPECT_EQ(Value(rows, "MSG_SH_PROPERTY_MANUAL_WORD_DETECT"), "true");
}

TEST_F(PropertyRowsFixture, ATelephoneThatMayOmitBracketsListsThem)
{
    auto* phone = as<ITelephoneElement>(Add(ET_Telephone, u"Phone"));
    phone->SetPhoneCodeCanOmitBrackets(true);
    phone->SetPhoneCodeBracketsList({MakeBracketPair(u'(', u')'), MakeBracketPair(u'[', u']')});
    EXPECT_EQ(Value(Rows(as<ITemplateObject>(phone)), "MSG_SH_PROPERTY_PHONE_CODE_BRACKETS_LIST"), "[(, )];[[, ]]");
}

} // namespace
