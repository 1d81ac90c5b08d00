// The matcher over hand-made pages and layouts built through the model: every element kind
// found where it is printed with its value, relations, areas and exclusions narrowing the
// search, groups shaping the hypothesis tree, and the bad input a user can give.
#include "CLayoutMatcher.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/MatcherTestPages.h"

#include <gtest/gtest.h>

#include <climits>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;
using TObj::CPtr;

namespace {

class CReport : public IMatchReport {
public:
    std::vector<std::u16string> Messages;
    int ContinueCalls = 0;
    int StopAfter = INT_MAX;
    void Message(const std::u16string& text) override { Messages.push_back(text); }
    bool Continue() override { return ++ContinueCalls <= StopAfter; }
    bool Has(const char* key) const
    {
        for (const auto& m : Messages)
            if (TObj::CUnicodeString(m).ToUtf8().find(key) != std::string::npos)
                return true;
        return false;
    }
};

// An invoice: labels with their values to the right, an amount table of sorts, a phone, a
// ruling line, and a barcode.
CPageContent invoicePage()
{
    CPageContent p = MatcherTest::EmptyPage();
    MatcherTest::AddLine(p, 200, 200, u"ACME Trading Ltd");
    MatcherTest::AddLine(p, 200, 260, u"Phone: +1 (555) 123-4567");
    MatcherTest::AddLine(p, 200, 500, u"Invoice No: 4711");
    MatcherTest::AddLine(p, 1400, 500, u"Date: 12.03.2024");
    MatcherTest::AddLine(p, 200, 600, u"Order 0815 of 01.02.2024");
    MatcherTest::AddLine(p, 200, 1000, u"Subtotal 1,100.00");
    MatcherTest::AddLine(p, 200, 1080, u"Tax 134.56");
    MatcherTest::AddLine(p, 200, 1160, u"Total EUR 1,234.56");
    p.Separators.push_back({TObj::CRect(200, 900, 2300, 904), D_Horizontal});
    p.Separators.push_back({TObj::CRect(1200, 450, 1204, 700), D_Vertical});
    p.Barcodes.push_back({0x20, BO_LeftToRight, u"INV4711", TObj::CRect(1800, 2900, 2300, 3050)});
    p.BuildLines();
    return p;
}

ITemplateObject* object(IElement* e)
{
    return dynamic_cast<ITemplateObject*>(e);
}

CRelation relation(int type, IElement* target, int part, int offset)
{
    CRelation r;
    r.Type = type;
    r.Reference = CElementReference(object(target));
    r.Part = part;
    r.Offset = offset;
    return r;
}

void relate(IElement* e, const CRelation& r)
{
    IRelations* list = e->GetRelations();
    list->InsertAt(list->GetCount(), r);
}

// On the same line as `label`, to its right.
void rightOf(IElement* e, IElement* label)
{
    relate(e, relation(RT_RightOf, label, RP_Whole, 0));
    relate(e, relation(RT_Below, label, RP_Top, -20));
    relate(e, relation(RT_Above, label, RP_Bottom, -20));
}

class LayoutMatcher : public testing::Test {
protected:
    CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    ICompoundElement* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    CPageContent page = invoicePage();
    CReport report;

    IElement* add(ICompoundElement* parent, int type, const char16_t* name)
    {
        return parent->CreateSubElement(type, false, name, -1);
    }
    IElement* text(ICompoundElement* parent, const char16_t* name, const char16_t* search)
    {
        IElement* e = add(parent, ET_StaticText, name);
        dynamic_cast<IStaticTextElement*>(e)->SetText(search);
        return e;
    }
    CMatchResult match(int alternative = 0)
    {
        CLayoutMatcher matcher(layout, {&page}, &report);
        return matcher.MatchAlternative(alternative);
    }
    // The box of `e` in the matched layout, in dots; empty when not found.
    static TObj::CRect found(const CMatchResult& r, IElement* e, TObj::CUnicodeString* value = nullptr)
    {
        for (const CMatchedBox& b : r.Boxes)
            if (b.Object.Ptr() == object(e)) {
                for (const CBoxProperty& p : b.Properties)
                    if (value && p.Name == u"Value")
                        *value = p.Value;
                return b.Box;
            }
        return {};
    }
    // The box of the word `text` on the page.
    TObj::CRect word(const char16_t* text, int nth = 0) const
    {
        for (const CWord& w : page.Words)
            if (w.Text == text && nth-- == 0)
                return w.Box;
        return {};
    }
};

} // namespace

TEST_F(LayoutMatcher, EachKindIsFoundWhereItIsPrintedWithItsValue)
{
    IElement* numberLabel = text(root, u"NumberLabel", u"Invoice No");
    IElement* number = add(root, ET_LetterChain, u"Number");
    dynamic_cast<ILetterChainElement*>(number)->SetAlphabetParts({{u"0123456789", 1.0}});
    dynamic_cast<ILetterChainElement*>(number)->SetNonAlphabetPart(0);
    rightOf(number, numberLabel);
    IElement* dateLabel = text(root, u"DateLabel", u"Date");
    IElement* date = add(root, ET_Date, u"InvoiceDate");
    rightOf(date, dateLabel);
    IElement* totalLabel = text(root, u"TotalLabel", u"Total");
    IElement* total = add(root, ET_Currency, u"Total");
    rightOf(total, totalLabel);
    IElement* phone = add(root, ET_Telephone, u"Phone");
    IElement* rule = add(root, ET_Separator, u"Rule");
    dynamic_cast<ISeparatorElement*>(rule)->SetMinRelativeLength(0.5);
    IElement* code = add(root, ET_Barcode, u"Code");
    IElement* area = add(root, ET_Area, u"Address");
    rightOf(area, numberLabel);
    // A block takes its region from its source element.
    IBlock* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Text, false, -1);
    block->GetAlternativeSource(0)->SetSourceElementUsed(true);
    block->GetAlternativeSource(0)->SetSourceElement(CElementReference(object(total)));

    const CMatchResult r = match();
    const struct {
        IElement* Element;
        TObj::CRect Where;
        const char16_t* Value;
    } expected[] = {
        {numberLabel, word(u"Invoice") | word(u"No:"), nullptr},
        {number, word(u"4711"), u"4711"},
        {date, word(u"12.03.2024"), u"2024-03-12"},
        {total, word(u"EUR") | word(u"1,234.56"), u"1234.56"},
        {phone, word(u"+1") | word(u"123-4567"), u"+15551234567"},
        {rule, TObj::CRect(200, 900, 2300, 904), nullptr},
        {code, TObj::CRect(1800, 2900, 2300, 3050), u"INV4711"},
    };
    for (const auto& e : expected) {
        TObj::CUnicodeString value;
        EXPECT_EQ(found(r, e.Element, &value), e.Where) << object(e.Element)->GetName().ToUtf8();
        if (e.Value) {
            EXPECT_EQ(value, e.Value) << object(e.Element)->GetName().ToUtf8();
        }
    }
    // An area is what its relations leave of the page: right of the label, on its line.
    EXPECT_EQ(found(r, area), TObj::CRect(word(u"No:").right, 480, 2550, 560));
    EXPECT_GT(r.Quality, 0.8);
    bool blockFound = false;
    for (const CMatchedBox& b : r.Boxes)
        if (b.Block) {
            EXPECT_EQ(b.Object.Ptr(), dynamic_cast<ITemplateObject*>(block));
            EXPECT_EQ(b.Box, found(r, total));
            blockFound = true;
        }
    EXPECT_TRUE(blockFound);
}

TEST_F(LayoutMatcher, LetterChainsReadTheLayoutExpressionLanguage)
{
    MatcherTest::AddLine(page, 200, 1300, u"Ref INV-123 INV-20391 NNNN-1234");
    page.Lines.clear();
    page.BuildLines();
    auto chain = [&](const char16_t* name, const char16_t* expression) {
        auto* c = dynamic_cast<ILetterChainElement*>(add(root, ET_LetterChain, name));
        c->SetRegularExpressionUsed(true);
        c->SetRegularExpression(expression);
        return dynamic_cast<IElement*>(c);
    };
    // N is a digit and the quoted prefix is taken as it stands: only the second number fits.
    IElement* number = chain(u"Number", u"\"INV-\"N{4-6}");
    // As the menu inserts it, a repeats text and a set.
    IElement* four = chain(u"Four", u"A{4}[-]N{4}");
    const CMatchResult r = match();
    TObj::CUnicodeString value;
    EXPECT_EQ(found(r, number, &value), word(u"INV-20391"));
    EXPECT_EQ(value, u"INV-20391");
    EXPECT_EQ(found(r, four, &value), word(u"NNNN-1234"));
    EXPECT_FALSE(report.Has("MSG_MTC_BAD_EXPRESSION"));
    // A text the language refuses is reported, and the element not searched.
    chain(u"Broken", u"N{5-2}");
    match();
    EXPECT_TRUE(report.Has("MSG_MTC_BAD_EXPRESSION"));
}

TEST_F(LayoutMatcher, RelationsAreasAndExclusionsRemoveWhatTheyShould)
{
    // Without relations, the best amount on the page is any; with them, the one by the label.
    IElement* label = text(root, u"TotalLabel", u"Total");
    IElement* loose = add(root, ET_Currency, u"Loose");
    IElement* bound = add(root, ET_Currency, u"Bound");
    rightOf(bound, label);
    // An absolute area over the tax line.
    IElement* inArea = add(root, ET_Currency, u"Tax");
    inArea->SetUseAbsoluteSearchArea(true);
    CAbsoluteSearchArea taxLine;
    taxLine.Rects.Add(TObj::CRect(0, 1070, 2550, 1130));
    inArea->SetAbsoluteSearchAreas({taxLine});
    // Words of the order line, but never the order number itself.
    IElement* orderNumber = add(root, ET_LetterChain, u"OrderNumber");
    dynamic_cast<ILetterChainElement*>(orderNumber)->SetAlphabetParts({{u"0123456789", 1.0}});
    dynamic_cast<ILetterChainElement*>(orderNumber)->SetNonAlphabetPart(0);
    inArea->SetMaxHypothesesCount(5);
    IElement* anyNumber = add(root, ET_LetterChain, u"AnyNumber");
    dynamic_cast<ILetterChainElement*>(anyNumber)->SetAlphabetParts({{u"0123456789", 1.0}});
    dynamic_cast<ILetterChainElement*>(anyNumber)->SetNonAlphabetPart(0);
    anyNumber->GetExcludedElements()->InsertAt(0, CElementReference(object(orderNumber)));

    const CMatchResult r = match();
    EXPECT_EQ(found(r, bound), word(u"EUR") | word(u"1,234.56"));
    EXPECT_EQ(found(r, inArea), word(u"134.56"));
    const TObj::CRect order = found(r, orderNumber);
    ASSERT_FALSE(order.IsRectEmpty());
    // Every hypothesis of the bound amount lies right of the label and on its line; the loose
    // one has more to choose from.
    IHypothesisSet* set = r.Result->GetInnerSet();
    while (set && set->GetElement() != bound)
        set = set->GetHypothesis(0)->GetNextSet();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetCount(), 1);
    IHypothesisSet* looseSet = r.Result->GetInnerSet()->GetHypothesis(0)->GetNextSet();
    ASSERT_EQ(looseSet->GetElement(), loose);
    EXPECT_GE(looseSet->GetCount(), 4);
    for (int i = 0; i < set->GetCount(); i++) {
        ASSERT_FALSE(set->GetHypothesis(i)->IsNullHypothesis());
        EXPECT_GE(set->GetHypothesis(i)->GetPageBoxes()->operator[](0).Box->GetRegion()->GetBoundingRect().left, word(u"Total").right);
    }
    // The excluding element's hypotheses never cover the excluded one's box.
    IHypothesisSet* anySet = r.Result->GetInnerSet();
    for (IHypothesis* h = anySet->GetHypothesis(0); anySet->GetElement() != anyNumber; h = anySet->GetHypothesis(0))
        anySet = h->GetNextSet();
    EXPECT_GE(anySet->GetCount(), 2);
    for (int i = 0; i < anySet->GetCount(); i++)
        if (!anySet->GetHypothesis(i)->IsNullHypothesis()) {
            EXPECT_NE(anySet->GetHypothesis(i)->GetPageBoxes()->operator[](0).Box->GetRegion()->GetBoundingRect(), order);
        }
}

TEST_F(LayoutMatcher, GroupsShapeTheTreeAndTheBestPath)
{
    IElement* header = add(root, ET_And, u"Header");
    IElement* company = text(dynamic_cast<ICompoundElement*>(header), u"Company", u"ACME Trading");
    IElement* title = text(dynamic_cast<ICompoundElement*>(header), u"Title", u"Invoice No");
    IElement* either = add(root, ET_Or, u"Either");
    IElement* missing = text(dynamic_cast<ICompoundElement*>(either), u"Missing", u"Purchase order");
    IElement* present = text(dynamic_cast<ICompoundElement*>(either), u"Present", u"Subtotal");
    IElement* firstFound = add(root, ET_FirstFound, u"FirstFound");
    IElement* taxFirst = text(dynamic_cast<ICompoundElement*>(firstFound), u"TaxFirst", u"Tax");
    IElement* totalSecond = text(dynamic_cast<ICompoundElement*>(firstFound), u"TotalSecond", u"Total");
    IElement* optional = text(root, u"Optional", u"Delivery note");
    optional->SetPurpose(EP_Optional);
    optional->SetNullHypothesisQuality(0.6);

    const CMatchResult r = match();
    // The result is the alternative's set; rows follow the items.
    ASSERT_EQ(r.Result->GetElement(), dynamic_cast<IElement*>(root));
    IHypothesisSet* first = r.Result->GetInnerSet();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetElement(), header);
    IHypothesis* h = first->GetHypothesis(0);
    EXPECT_TRUE(h->IsFromBestPath());
    // The AND group's set holds the tree of its parts.
    ASSERT_TRUE(first->GetInnerSet());
    EXPECT_EQ(first->GetInnerSet()->GetElement(), company);
    EXPECT_EQ(first->GetInnerSet()->GetHypothesis(0)->GetNextSet()->GetElement(), title);
    EXPECT_EQ(first->GetInnerSet()->GetHypothesis(0)->GetNextSet()->GetHypothesis(0)->GetNextSet(), nullptr);
    // The group's box spans its parts.
    EXPECT_EQ(found(r, header), word(u"ACME") | word(u"Trading") | word(u"No:"));
    IHypothesisSet* orSet = h->GetNextSet();
    ASSERT_EQ(orSet->GetElement(), either);
    EXPECT_TRUE(found(r, missing).IsRectEmpty());
    EXPECT_EQ(found(r, present), word(u"Subtotal"));
    IHypothesisSet* ffSet = orSet->GetHypothesis(0)->GetNextSet();
    ASSERT_EQ(ffSet->GetElement(), firstFound);
    EXPECT_EQ(found(r, taxFirst), word(u"Tax"));
    EXPECT_TRUE(found(r, totalSecond).IsRectEmpty());   // the first found part ends the search
    IHypothesisSet* optionalSet = ffSet->GetHypothesis(0)->GetNextSet();
    ASSERT_EQ(optionalSet->GetElement(), optional);
    IHypothesis* nothing = optionalSet->GetHypothesis(optionalSet->GetCount() - 1);
    EXPECT_TRUE(nothing->IsNullHypothesis());
    EXPECT_DOUBLE_EQ(nothing->GetParametersQuality(), 0.6);
    EXPECT_EQ(nothing->GetNextSet(), nullptr);
    // Exactly one hypothesis of each row lies on the best path.
    for (IHypothesisSet* row : {first, orSet, ffSet, optionalSet}) {
        int best = 0;
        for (int i = 0; i < row->GetCount(); i++)
            best += row->GetHypothesis(i)->IsFromBestPath();
        EXPECT_EQ(best, 1);
    }
    // The same input gives the same output, and the tree survives being stored.
    const std::vector<uint8_t> bytes = SaveHypotheses(r.Result, nullptr);
    EXPECT_EQ(SaveHypotheses(match().Result, nullptr), bytes);
    CPtr<CHypothesisSet> loaded = LoadHypotheses(bytes, dynamic_cast<ITemplateObject*>(layout.Ptr()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetElement(), dynamic_cast<IElement*>(root));
    EXPECT_EQ(loaded->GetInnerSet()->GetInnerSet()->GetElement(), company);
    EXPECT_EQ(SaveHypotheses(loaded, nullptr), bytes);
}

TEST_F(LayoutMatcher, TheBestAlternativeWins)
{
    text(root, u"Missing", u"Purchase order");   // the first alternative finds nothing
    auto* second = dynamic_cast<ICompoundElement*>(
        dynamic_cast<ICompoundElement*>(layout.Ptr())->CreateSubElement(ET_And, false, u"Second", -1));
    IElement* title = text(second, u"Title", u"Invoice No");
    const CMatchResult r = match(-1);
    EXPECT_EQ(r.Alternative.Ptr(), dynamic_cast<ITemplateObject*>(second));
    EXPECT_EQ(r.Result->GetElement(), dynamic_cast<IElement*>(second));
    EXPECT_EQ(found(r, title), word(u"Invoice") | word(u"No:"));
    // Asked by index, an alternative gives its own result.
    EXPECT_EQ(match(0).Result->GetElement(), dynamic_cast<IElement*>(root));
    // Switched off, the better one is not tried.
    dynamic_cast<ITemplateObject*>(second)->SetDisabled(true);
    EXPECT_EQ(match(-1).Result->GetElement(), dynamic_cast<IElement*>(root));
}

TEST_F(LayoutMatcher, BadInputGivesAClearResult)
{
    IElement* label = text(root, u"Label", u"Total");
    IElement* value = add(root, ET_Currency, u"Value");
    rightOf(value, label);
    // Circular: the label also lies left of the value.
    relate(label, relation(RT_LeftOf, value, RP_Whole, 0));
    // A relation to an element switched off, and to one deleted.
    IElement* off = text(root, u"Off", u"Tax");
    object(off)->SetDisabled(true);
    relate(value, relation(RT_Below, off, RP_Whole, 0));
    IElement* gone = text(root, u"Gone", u"Order");
    relate(value, relation(RT_Below, gone, RP_Whole, 0));
    object(gone)->Delete();
    // One hypothesis among thousands of candidates.
    IElement* anyWord = add(root, ET_LetterChain, u"AnyWord");
    anyWord->SetMaxHypothesesCount(1);
    for (int i = 0; i < 3000; i++)
        MatcherTest::AddLine(page, 100 + (i % 20) * 120, 1400 + (i / 20) * 12, std::u16string{u'w', char16_t(u'a' + i % 26)});
    page.Lines.clear();
    page.BuildLines();
    const CMatchResult r = match();
    EXPECT_EQ(found(r, value), word(u"EUR") | word(u"1,234.56"));
    EXPECT_TRUE(report.Has("MSG_MTC_REFERENCE_DISABLED"));
    EXPECT_TRUE(report.Has("MSG_MTC_REFERENCE_DELETED"));
    IHypothesisSet* set = r.Result->GetInnerSet();
    while (set->GetElement() != anyWord)
        set = set->GetHypothesis(0)->GetNextSet();
    EXPECT_EQ(set->GetCount(), 1);
    // A page without text: every element is not found, with quality 0 for required ones.
    page = MatcherTest::EmptyPage();
    const CMatchResult empty = match();
    EXPECT_DOUBLE_EQ(empty.Quality, 0);
    EXPECT_TRUE(empty.Boxes.empty());
    EXPECT_TRUE(empty.Result->GetInnerSet()->GetHypothesis(0)->IsNullHypothesis());
}

TEST_F(LayoutMatcher, CodeSectionsWithoutEvaluatorAreReportedAndCancelStops)
{
    IElement* label = text(root, u"Label", u"Total");
    label->GetPreSearchCode()->SetText(u"SearchArea = Page;");
    const CMatchResult r = match();
    EXPECT_TRUE(report.Has("MSG_MTC_CODE_NOT_EVALUATED"));
    IHypothesis* h = r.Result->GetInnerSet()->GetHypothesis(0);
    EXPECT_EQ(h->GetSearchArea()->GetPreSearchPrint(), u"MSG_MTC_CODE_NOT_EVALUATED_PRINT");
    EXPECT_FALSE(found(r, label).IsRectEmpty());   // the settings still drive the search
    report.StopAfter = 0;
    EXPECT_THROW(match(), TObj::CUserException);
}

TEST_F(LayoutMatcher, CodeSectionsRunThroughTheLayoutLanguage)
{
    IElement* amount = add(root, ET_Currency, u"Amount");
    amount->GetPreSearchCode()->SetText(u"SearchArea.Inside(Rect(0, 1070, 2550, 1130));\r\nPrint(\"tax line\");");
    amount->GetPostSearchCode()->SetText(u"Quality(0.5);");
    IElement* refused = add(root, ET_Currency, u"Refused");
    refused->GetPostSearchCode()->SetText(u"Require(false);");
    // Code reads what the elements found before read, and how well.
    IElement* same = add(root, ET_Currency, u"Same");
    same->GetPostSearchCode()->SetText(u"Require(This.Value == Amount.Value and Amount.Quality < 0.5);");
    CLayoutMatcher matcher(layout, {&page}, &report);
    matcher.SetCompiler(TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler));
    const CMatchResult r = matcher.MatchAlternative(0);
    EXPECT_EQ(found(r, amount), word(u"134.56"));
    IHypothesis* h = r.Result->GetInnerSet()->GetHypothesis(0);
    EXPECT_EQ(h->GetSearchArea()->GetPreSearchPrint(), u"tax line");
    EXPECT_DOUBLE_EQ(h->GetParametersQuality(), 0.5 * (1 - 0.2));   // halved; no currency name
    EXPECT_TRUE(found(r, refused).IsRectEmpty());
    EXPECT_EQ(found(r, same), word(u"134.56"));
    EXPECT_FALSE(report.Has("MSG_MTC_CODE_NOT_EVALUATED"));
}

TEST_F(LayoutMatcher, TextChainsStackLinesAsTheirSettingsSay)
{
    page = MatcherTest::EmptyPage();
    MatcherTest::AddLine(page, 200, 1500, u"alpha beta gamma delta");
    MatcherTest::AddLine(page, 200, 1560, u"epsilon zeta");
    MatcherTest::AddLine(page, 200, 1620, u"eta theta iota omega rho");
    MatcherTest::AddLine(page, 600, 1800, u"kappa lambda");       // centred on x = 720
    MatcherTest::AddLine(page, 560, 1860, u"mu nu xi omicron");
    page.BuildLines();
    IElement* chain = add(root, ET_TextChain, u"Chain");
    auto* t = dynamic_cast<ITextChainElement*>(chain);
    const TObj::CRect first = word(u"alpha") | word(u"delta") | word(u"rho");
    const TObj::CRect second = word(u"kappa") | word(u"mu") | word(u"omicron");
    const struct {
        int Alignment, MinLines, MaxLines, Interline;
        TObj::CRect Expected;   // empty: not found
    } cases[] = {
        {TA_None, 1, INT_MAX, 90, first},       // the upper paragraph first
        {TA_Left, 2, 2, 90, TObj::CRect()},     // the centred lines do not line up on the left
        {TA_Center, 2, 2, 90, second},
        {TA_Left, 3, 3, 90, first},
        {TA_None, 3, 3, 10, TObj::CRect()},     // lines 20 apart are two paragraphs at 10
    };
    for (const auto& c : cases) {
        t->SetAlignment(c.Alignment);
        t->SetMinLineCount(c.MinLines);
        t->SetMaxLineCount(c.MaxLines);
        t->SetMaxInterlineSpace(c.Interline);
        TObj::CUnicodeString value;
        EXPECT_EQ(found(match(), chain, &value), c.Expected) << c.Alignment << "/" << c.MinLines << "/" << c.Interline;
        if (c.Expected == first) {
            EXPECT_EQ(value, u"alpha beta gamma delta\nepsilon zeta\neta theta iota omega rho");
        }
    }
}

TEST_F(LayoutMatcher, TheNearestConditionPrefersTheNearest)
{
    IElement* label = text(root, u"Label", u"Tax");
    IElement* amount = add(root, ET_Currency, u"Amount");
    const TObj::CRect tax = word(u"134.56");
    const struct {
        int Kind;
        int X, Y;
        TObj::CRect Expected;
    } cases[] = {
        {NK_Top, 0, 0, word(u"4711")},                   // the highest amount on the page
        {NK_Bottom, 0, 0, word(u"EUR") | word(u"1,234.56")},
        {NK_Element, 0, 0, tax},                         // the one by the label
        {NK_Point, tax.CenterPoint().x, tax.CenterPoint().y, tax},
    };
    for (const auto& c : cases) {
        CNearestCondition condition;
        condition.Kind = c.Kind;
        condition.Element = CElementReference(object(label));
        condition.X = c.X;
        condition.Y = c.Y;
        condition.Enabled = true;
        amount->SetNearestCondition(condition);
        EXPECT_EQ(found(match(), amount), c.Expected) << c.Kind;
    }
    // Switched off, the best amount wins whatever is nearest.
    CNearestCondition off = *amount->GetNearestCondition();
    off.Enabled = false;
    amount->SetNearestCondition(off);
    EXPECT_EQ(found(match(), amount), word(u"EUR") | word(u"1,234.56"));
    // A static text's value is the words as printed.
    TObj::CUnicodeString value;
    found(match(), label, &value);
    EXPECT_EQ(value, u"Tax");
}

TEST_F(LayoutMatcher, ABandAroundTheLabelsLinePrefersTheValueLevelWithIt)
{
    // An amount right of its label within 30 dots of the label's line: the lines printed just
    // above or below lie in that band too, and read as well as the label's own.
    const struct {
        const char* Case;
        double Skew;
        int AmountTop, AmountHeight;  // the amount on the label's line (the label: 1000..1040)
        int OtherTop;                 // another amount of the same quality in the band
    } cases[] = {
        {"line above", 0, 1000, 40, 955},
        {"line below", 0, 1000, 40, 1045},
        {"larger print on the baseline", 0, 986, 54, 955},
        // Lines fall to the right: far right of the label its line lies lower, where the line
        // above is almost level with the label itself.
        {"skewed page", 1.5, 1000, 40, 955},
    };
    for (const auto& c : cases) {
        layout = TObj::CreateObject<ITemplate>(ON_Template);
        root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
        IElement* label = text(root, u"Label", u"Endsumme");
        IElement* amount = add(root, ET_Currency, u"Amount");
        amount->SetMaxHypothesesCount(5);
        relate(amount, relation(RT_RightOf, label, RP_Whole, 0));
        relate(amount, relation(RT_Below, label, RP_Top, -30));
        relate(amount, relation(RT_Above, label, RP_Bottom, -30));
        page = MatcherTest::EmptyPage();
        page.SkewDegrees = c.Skew;
        MatcherTest::AddLine(page, 200, 1000, u"Endsumme", c.Skew);
        MatcherTest::AddLine(page, 1800, c.OtherTop, u"4,99 \u20ac", c.Skew);
        MatcherTest::AddLine(page, 1800, c.AmountTop + c.AmountHeight - 40, u"963,12 \u20ac", c.Skew);
        for (size_t w = page.Words.size() - 2; w < page.Words.size(); w++)
            page.Words[w].Box.top = page.Words[w].Box.bottom - c.AmountHeight;
        page.BuildLines();
        const CMatchResult r = match();
        TObj::CUnicodeString value;
        found(r, amount, &value);
        EXPECT_EQ(value, u"963.12") << c.Case;
        // The other amount stays a hypothesis, ranked below.
        IHypothesisSet* set = r.Result->GetInnerSet()->GetHypothesis(0)->GetNextSet();
        ASSERT_EQ(set->GetElement(), amount) << c.Case;
        ASSERT_GE(set->GetCount(), 2) << c.Case;
        EXPECT_LT(set->GetHypothesis(1)->GetRelationsQuality(), set->GetHypothesis(0)->GetRelationsQuality()) << c.Case;
    }
}

TEST_F(LayoutMatcher, DocumentsOfSeveralPages)
{
    // Page 1 opens the document, page 2 closes it; both show an amount.
    CPageContent first = MatcherTest::EmptyPage(7);
    MatcherTest::AddLine(first, 200, 200, u"INVOICE");
    MatcherTest::AddLine(first, 200, 800, u"Carried forward 50.00");
    first.BuildLines();
    CPageContent last = MatcherTest::EmptyPage(8);
    MatcherTest::AddLine(last, 200, 700, u"Amount 75.00");
    MatcherTest::AddLine(last, 200, 900, u"Amount 99.00");
    MatcherTest::AddLine(last, 200, 1000, u"End of invoice");
    last.BuildLines();
    IElement* header = text(root, u"Title", u"INVOICE");
    header->SetHeaderElement(true);
    IElement* onLast = add(root, ET_Currency, u"OnLastPage");
    onLast->SetUseAbsoluteSearchArea(true);
    CAbsoluteSearchArea lastPage;
    lastPage.PageSet = PS_Last;
    onLast->SetAbsoluteSearchAreas({lastPage});
    // Right above the closing line, which is searched after it but found first.
    IElement* footer = text(root, u"Closing", u"End of invoice");
    relate(onLast, relation(RT_Above, footer, RP_Top, 0));
    relate(onLast, relation(RT_Below, footer, RP_Top, -150));
    footer->SetFooterElement(true);
    ASSERT_TRUE(header->IsHeaderElement());
    ASSERT_TRUE(footer->IsFooterElement());
    CLayoutMatcher matcher(layout, {&first, &last}, &report);
    const CMatchResult r = matcher.MatchAlternative(0);
    auto pageOf = [&](IElement* e) {
        for (const CMatchedBox& b : r.Boxes)
            if (b.Object.Ptr() == object(e))
                return b.Page;
        return -1;
    };
    EXPECT_EQ(pageOf(header), 7);
    EXPECT_EQ(pageOf(footer), 8);
    EXPECT_EQ(pageOf(onLast), 8);
    TObj::CUnicodeString value;
    for (const CMatchedBox& b : r.Boxes)
        if (b.Object.Ptr() == object(onLast))
            for (const CBoxProperty& p : b.Properties)
                if (p.Name == u"Value")
                    value = p.Value;
    EXPECT_EQ(value, u"99.00");
    IHypothesis* best = r.Result->GetHypothesis(0);
    EXPECT_EQ(best->GetFirstPage(), 7);
    EXPECT_EQ(best->GetLastPage(), 8);
}

TEST(HypothesisStore, NestingBeyondTheReadersDepthIsRefusedNotOverflowingTheStack)
{
    // A damaged store can claim any nesting; reading recurses per level, so the depth is bounded
    // well inside a thread's stack while still holding a thousand instances of a group.
    auto chain = [](int depth) {
        CPtr<CHypothesisSet> top(new CHypothesisSet);
        CHypothesisSet* at = top;
        for (int i = 0; i < depth; i++) {
            at->Inner = new CHypothesisSet;
            at = at->Inner;
        }
        return SaveHypotheses(top, nullptr);
    };
    EXPECT_TRUE(LoadHypotheses(chain(10000), nullptr));
    EXPECT_THROW(LoadHypotheses(chain(13000), nullptr), TObj::CException);
}
