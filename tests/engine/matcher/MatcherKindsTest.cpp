// Key-value pairs, repeatable groups with instance references, white gaps and image objects,
// matched on generated form pages through the real page analysis, and a repeatable group
// without a maximum on a page of thousands of candidates.
#include "CLayoutMatcher.h"
#include "FormLayout/PageAnalysis.h"
#include "FormPages.h"
#include "MatcherTestPages.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/SampleInvoiceLayout.h"

#include <gtest/gtest.h>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

// Builds layouts in memory, matches them on known pages and compares the boxes and values found
// with what was printed there. Generated pages pass through scan settings and page analysis first,
// while hand-placed words go to the matcher directly. A layout can be matched several times, each
// time by a new matcher, so edits made between two matches show in the second. Messages from a
// match are gathered as UTF-8 text instead of being shown, and the report never asks the matcher
// to stop.
class CCollectingReport : public IMatchReport {
public:
    void Message(const std::u16string& text) override { Messages.push_back(TObj::CUnicodeString(text).ToUtf8()); }
    bool Continue() override { return true; }
    std::vector<std::string> Messages;
};

// 1 mm in dots.
const int Millimetre = 12;

// Each side is compared on its own and the limit is inclusive: with the default slack a side 12
// dots off passes and one 13 dots off fails, even when the other three agree exactly.
bool near(const TObj::CRect& a, const TObj::CRect& b, int slack = Millimetre)
{
    return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack && std::abs(a.right - b.right) <= slack &&
        std::abs(a.bottom - b.bottom) <= slack;
}

std::string boxText(const TObj::CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// Casts across from the element interface to the template object interface, because matched boxes
// and relation targets are identified by `ITemplateObject` pointer. A failed cast gives null,
// which the helpers below do not report.
ITemplateObject* obj(IElement* e)
{
    return dynamic_cast<ITemplateObject*>(e);
}

// One scan to imitate. `Variant` also feeds the noise seed and, in the address test, the expected
// number of addresses, so changing it changes more than the look of the page.
struct TScan {
    int Resolution;
    double Skew;
    double Noise;
    int Variant;
};

// Form pages as a scanner gives them: both resolutions, skewed both ways, noisy.
const TScan Scans[] = {{300, 0.8, 0.3, 1}, {200, -1.6, 0.4, 2}, {300, -2.0, 0.5, 4}};

// Keeps the printed truth together with the content the matcher reads. The matcher is given the
// address of `Content`, so the tests hold this object in a local that outlives the match.
struct TAnalysedPage {
    PageGen::CSamplePage Page;
    CPageContent Content;
};

// Makes the page first and analyses its image afterwards, so the boxes in `Content` come from
// recognised ink while `Page` still holds the printed truth to compare them with.
TAnalysedPage analysedForm(const TScan& scan, const PageGen::CFormOptions& options = {})
{
    PageGen::CScanSettings settings;
    settings.Resolution = scan.Resolution;
    settings.Skew = scan.Skew;
    settings.Noise = scan.Noise;
    // A fixed seed for each variant makes a run repeatable: variants 1, 2 and 4 give seeds 12, 13
    // and 15.
    settings.Seed = 11 + scan.Variant;
    TAnalysedPage a;
    a.Page = PageGen::MakeFormPage(settings, scan.Variant, options);
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    a.Content = ContentOf(analyzer->Analyze(*a.Page.Image, a.Page.Resolution, a.Page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1);
    return a;
}

// Selects by object identity, leaves out boxes that have `Block` set, and keeps the order of the
// result, which the tests rely on when they compare `found[i]` with the address numbered i + 1.
// The boxes are copied, so a caller may pass a temporary result.
std::vector<CMatchedBox> boxesOf(const CMatchResult& result, ITemplateObject* object)
{
    std::vector<CMatchedBox> boxes;
    for (const CMatchedBox& b : result.Boxes)
        if (b.Object.Ptr() == object && !b.Block)
            boxes.push_back(b);
    return boxes;
}

// Takes the first property named "Value". A box without one gives an empty string, so a missing
// value and an empty value look the same to the caller.
std::string valueOf(const CMatchedBox& box)
{
    for (const CBoxProperty& p : box.Properties)
        if (p.Name == u"Value")
            return p.Value.ToUtf8();
    return {};
}

IElement* staticText(ICompoundElement* parent, const char16_t* name, const char16_t* text)
{
    IElement* e = parent->CreateSubElement(ET_StaticText, false, name, -1);
    dynamic_cast<IStaticTextElement*>(e)->SetText(text);
    return e;
}

// Adds one relation from `e` to `target`. An empty `instances` makes a plain reference; otherwise
// it holds an instance number counted from 1, or one of the `IS_` constants.
void relate(IElement* e, int type, ITemplateObject* target, TObj::CArray<int> instances = {}, int part = RP_Whole, int offset = 0)
{
    CRelation r;
    r.Type = type;
    r.Reference = CElementReference(target, instances);
    r.Part = part;
    r.Offset = offset;
    // Inserting at the current count appends, so repeated calls add up: an element can be held
    // below one object and above another.
    e->GetRelations()->InsertAt(e->GetRelations()->GetCount(), r);
}

} // namespace

TEST(MatcherKinds, KeyValuePairsOnEverySide)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    // Elements are created under alternative 0 because `MatchAlternative(0)` is what the tests
    // run.
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    struct TPair {
        const char16_t* Key;
        int Position;
        int Alignment;
        int Content;
        const char* Field;
        // Filled in by the loop that builds the layout and read by the loop that checks it, which
        // is why `pairs` is not const and the first loop takes its items by reference.
        IElement* Value = nullptr;
    } pairs[] = {
        {u"Order No", VP_Right, VA_Center, VCT_RegularExpression, "OrderNumber"},
        {u"Deposit paid", VP_Left, VA_RightOrBottom, VCT_Number, "Deposit"},
        {u"Customer reference", VP_Below, VA_LeftOrTop, VCT_Any, "CustomerReference"},
        {u"Authorised signature", VP_Above, VA_LeftOrTop, VCT_Any, "SignedBy"},
    };
    for (TPair& p : pairs) {
        // In these tests the second argument is true only for elements whose preset manager is
        // then used as an `IKeyValueManager`.
        IElement* e = root->CreateSubElement(ET_And, true, {}, -1);
        auto* kv = dynamic_cast<IKeyValueManager*>(e->GetPresetManager());
        ASSERT_TRUE(kv);
        kv->BeginEdit();
        // The current key settings are copied, one field is changed and the whole is written back,
        // so the other search settings stay as the preset had them.
        CTextSearchParams key = *kv->GetKeyText();
        key.Text = p.Key;
        kv->SetKeyText(key);
        kv->SetValuePosition(p.Position);
        kv->SetValueAlignment(p.Alignment);
        kv->SetValueContentType(p.Content);
        kv->SetSearchAreaSize(TObj::CSize(700, 120));
        if (p.Content == VCT_RegularExpression) {
            CRegularExpressionValueParams re;
            // The inner quotes belong to the expression: they mark the literal "ORD-", which is
            // followed by N five times.
            re.Expression = u"\"ORD-\"N{5}";
            kv->SetRegularExpressionParams(re);
        }
        if (p.Content == VCT_Number) {
            CNumberValueParams n;
            n.LowerLimit = 4;
            kv->SetNumberParams(n);
        }
        kv->ApplyChanges();
        kv->EndEdit();
        // Item 1 of the pair is the value element. The checks ask for its boxes, not for those of
        // the pair as a whole.
        p.Value = dynamic_cast<IElement*>(obj(e)->GetItems()->GetItem(1));
    }
    for (const TScan& scan : Scans) {
        const TAnalysedPage a = analysedForm(scan);
        CCollectingReport report;
        CLayoutMatcher matcher(layout, {&a.Content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const TPair& p : pairs) {
            std::string truthText;
            const TObj::CRect truth = MatcherTest::TruthBox(a.Page, p.Field, &truthText);
            const std::vector<CMatchedBox> found = boxesOf(result, obj(p.Value));
            // This must be an assertion that ends the test, since `found[0]` is read next. It also
            // fails when a pair is found twice.
            ASSERT_EQ(found.size(), 1u) << p.Field << " at " << scan.Resolution << " dpi";
            EXPECT_TRUE(near(found[0].Box, truth)) << p.Field << " at " << scan.Resolution << " dpi: " << boxText(found[0].Box) << " for "
                                                   << boxText(truth);
            std::string expected = truthText;
            // The printed text is reduced to its digits before the comparison, so "4 500 EUR"
            // would become "4500". Decimal points go too: "12.50" would become "1250", so this
            // suits only amounts printed without decimals.
            if (p.Content == VCT_Number)
                std::erase_if(expected, [](char c) { return c < '0' || c > '9'; });
            EXPECT_EQ(valueOf(found[0]), expected) << p.Field << " at " << scan.Resolution << " dpi";
        }
    }
}

TEST(MatcherKinds, RepeatableGroupOfAddressesWithInstanceReferences)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* heading = staticText(root, u"Heading", u"Our branches");
    IElement* group = root->CreateSubElement(ET_Repeatable, false, u"Branches", -1);
    IElement* address = dynamic_cast<ICompoundElement*>(group)->CreateSubElement(ET_TextChain, false, u"Address", -1);
    auto* chain = dynamic_cast<ITextChainElement*>(address);
    // Equal minimum and maximum ask for exactly three lines, which the count of two line breaks in
    // each value confirms further down.
    chain->SetMinLineCount(3);
    chain->SetMaxLineCount(3);
    chain->SetAlignment(TA_Left);
    chain->SetMaxInterlineSpace(60);
    // The relation sits on the part inside the group and refers to a heading outside it, so it
    // bears on each instance of the address.
    relate(address, RT_Below, obj(heading));
    // Areas under the first address and under all of them: instance specifiers resolved.
    IElement* underFirst = root->CreateSubElement(ET_Area, false, u"UnderFirst", -1);
    // Instance numbers start at 1, so this is the address that the check below reads as
    // `found[0]`.
    relate(underFirst, RT_Below, obj(address), TObj::CArray<int>{1});
    IElement* underAll = root->CreateSubElement(ET_Area, false, u"UnderAll", -1);
    relate(underAll, RT_Below, obj(address), TObj::CArray<int>{IS_AllInstances});
    IElement* underLast = root->CreateSubElement(ET_Area, false, u"UnderLast", -1);
    relate(underLast, RT_RightOf, obj(address), TObj::CArray<int>{IS_LastFound});

    for (const TScan& scan : Scans) {
        // Variants 1, 2 and 4 give 4, 5 and 3 addresses. The formula has to agree with the number
        // the page generator prints when no options are given.
        const int count = 3 + scan.Variant % 4;
        const TAnalysedPage a = analysedForm(scan);
        CCollectingReport report;
        CLayoutMatcher matcher(layout, {&a.Content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        const std::vector<CMatchedBox> found = boxesOf(result, obj(address));
        ASSERT_EQ(int(found.size()), count) << scan.Resolution << " dpi";
        TObj::CRect lowest;
        for (int i = 0; i < count; i++) {
            const TObj::CRect truth = MatcherTest::TruthBox(a.Page, "Address" + std::to_string(i + 1));
            EXPECT_TRUE(near(found[i].Box, truth)) << "address " << i + 1 << " at " << scan.Resolution << " dpi: " << boxText(found[i].Box)
                                                   << " for " << boxText(truth);
            const std::string value = valueOf(found[i]);
            EXPECT_EQ(std::count(value.begin(), value.end(), '\n'), 2) << value;
            // The first address replaces the empty rectangle instead of being joined to it; later
            // ones extend the union, whose bottom is then that of the lowest address.
            lowest = lowest.IsRectEmpty() ? truth : (lowest | truth);
        }
        EXPECT_EQ(boxesOf(result, obj(group)).size(), size_t(count)) << "a box for each instance";
        const std::vector<CMatchedBox> first = boxesOf(result, obj(underFirst));
        ASSERT_EQ(first.size(), 1u);
        // Two dots are enough here because both sides come from the same match. The check on
        // `UnderAll` compares with the printed truth and so allows a whole millimetre.
        EXPECT_NEAR(first[0].Box.top, found[0].Box.bottom, 2);
        const std::vector<CMatchedBox> all = boxesOf(result, obj(underAll));
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(all[0].Box.top, lowest.bottom, Millimetre);
        const std::vector<CMatchedBox> last = boxesOf(result, obj(underLast));
        ASSERT_EQ(last.size(), 1u);
        EXPECT_NEAR(last[0].Box.left, found.back().Box.right, 2);

        // The hypotheses: one row of instances after another, the best path through all.
        const CHypothesis* best = result.Result->Items[0];
        // The first item of the result is taken as the best hypothesis. Its `InnerPath` lists the
        // hypotheses chosen for the elements, and the `Inner` set of the group's hypothesis is the
        // first row of instances.
        const CHypothesisSet* groupSet = nullptr;
        for (const CHypothesis* h : best->InnerPath)
            if (h->Element.Ptr() == group)
                groupSet = h->Inner;
        ASSERT_TRUE(groupSet);
        int rows = 0;
        // Each step follows the best hypothesis of one row to the row after it. A null or an empty
        // set ends the chain, so four addresses give four rows.
        for (const CHypothesisSet* row = groupSet; row && !row->Items.empty(); row = row->Items[0]->Next) {
            EXPECT_EQ(row->Element.Ptr(), group);
            EXPECT_TRUE(row->Items[0]->IsFromBestPath());
            EXPECT_EQ(row->Inner->Element.Ptr(), address) << "each instance holds the tree of its parts";
            rows++;
        }
        EXPECT_EQ(rows, count);
        // The rows survive being stored as page data.
        auto* layoutObject = dynamic_cast<ITemplateObject*>(layout.Ptr());
        // The layout object is passed to both calls, and the loaded hypotheses are expected to
        // point at the same live elements: the search below compares them with `group` by pointer.
        TObj::CPtr<CHypothesisSet> read = LoadHypotheses(SaveHypotheses(result.Result, layoutObject), layoutObject);
        const CHypothesisSet* readGroup = nullptr;
        // The loaded tree is walked from set to set through `Next` instead of through `InnerPath`,
        // passing the elements before the group. The walk stops as soon as the group's rows are
        // found.
        for (const CHypothesisSet* set = read->Inner; set && !set->Items.empty() && !readGroup; set = set->Items[0]->Next)
            if (set->Element.Ptr() == group)
                readGroup = set->Items[0]->Inner;
        int readRows = 0;
        for (const CHypothesisSet* row = readGroup; row && !row->Items.empty(); row = row->Items[0]->Next)
            readRows++;
        EXPECT_EQ(readRows, count);
    }
}

TEST(MatcherKinds, WhiteGapsAndImageObjects)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* heading = staticText(root, u"Heading", u"Our branches");
    IElement* signature = staticText(root, u"SignatureLabel", u"Authorised signature");
    IElement* office = staticText(root, u"Office", u"Registered office");
    // The band between the two columns of addresses, and the one above the heading.
    IElement* columns = root->CreateSubElement(ET_WhiteGap, false, u"Columns", -1);
    // No direction is set here, unlike for `Band`, so the default has to give a gap that runs down
    // the page.
    dynamic_cast<IWhiteGapElement*>(columns)->SetMinGapBreadth(150);
    relate(columns, RT_Below, obj(heading));
    relate(columns, RT_Above, obj(office));
    IElement* band = root->CreateSubElement(ET_WhiteGap, false, u"Band", -1);
    dynamic_cast<IWhiteGapElement*>(band)->SetDirection(D_Horizontal);
    // For a horizontal gap the breadth is its height, which is why the check below expects a
    // height of at least 100.
    dynamic_cast<IWhiteGapElement*>(band)->SetMinGapBreadth(100);
    relate(band, RT_Below, obj(signature));
    relate(band, RT_Above, obj(heading));
    // Both image elements get the same size limits, at least 100 high and 200 wide, and differ
    // only in the kind of object they accept.
    auto imageObject = [&](const char16_t* name, int kinds) {
        IElement* e = root->CreateSubElement(ET_ImageObject, false, name, -1);
        auto* o = dynamic_cast<IImageObjectElement*>(e);
        o->SetImageObjectType(kinds);
        o->SetMinObjHeight(100);
        o->SetMinObjWidth(200);
        return e;
    };
    IElement* logo = imageObject(u"Logo", IOT_Picture);
    IElement* title = imageObject(u"Title", IOT_Inverted);

    for (const TScan& scan : Scans) {
        // Sets the first form option to 6. The loop below looks up Address1 to Address6, so the
        // two numbers have to change together.
        const TAnalysedPage a = analysedForm(scan, {6});
        CCollectingReport report;
        CLayoutMatcher matcher(layout, {&a.Content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        // The column gap lies between the right end of the left column and the left end of the
        // right one, and runs down past all addresses.
        TObj::CRect left, right;
        for (int i = 0; i < 6; i++) {
            // Addresses alternate between the columns: 1, 3 and 5 go to `left`, and 2, 4 and 6 to
            // `right`. `side` is a reference, so the union is stored in the outer rectangle.
            TObj::CRect& side = i % 2 ? right : left;
            const TObj::CRect truth = MatcherTest::TruthBox(a.Page, "Address" + std::to_string(i + 1));
            side = side.IsRectEmpty() ? truth : (side | truth);
        }
        const std::vector<CMatchedBox> gap = boxesOf(result, obj(columns));
        ASSERT_EQ(gap.size(), 1u) << scan.Resolution;
        // The gap may reach 24 dots into either column but must be at least half as wide as the
        // space between them. With columns ending at 1000 and starting at 1400, its left side must
        // be 976 or more, its right side 1424 or less and its width 200 or more.
        EXPECT_GE(gap[0].Box.left, left.right - 2 * Millimetre) << boxText(gap[0].Box);
        EXPECT_LE(gap[0].Box.right, right.left + 2 * Millimetre) << boxText(gap[0].Box);
        EXPECT_GE(gap[0].Box.Width(), (right.left - left.right) / 2) << boxText(gap[0].Box);
        EXPECT_LE(gap[0].Box.top, std::min(left.top, right.top)) << boxText(gap[0].Box);
        EXPECT_GE(gap[0].Box.bottom, std::max(left.bottom, right.bottom)) << boxText(gap[0].Box);
        const std::vector<CMatchedBox> across = boxesOf(result, obj(band));
        ASSERT_EQ(across.size(), 1u) << scan.Resolution;
        EXPECT_GE(across[0].Box.Height(), 100);
        EXPECT_GE(across[0].Box.Width(), 2000) << boxText(across[0].Box);

        // Pairs each element with the kind of printed item it should find. When a page has several
        // items of that kind, the last one is the truth.
        for (const auto& [element, kind] : {std::make_pair(logo, PageGen::TItemKind::Picture), std::make_pair(title, PageGen::TItemKind::Inverted)}) {
            TObj::CRect truth;
            for (const PageGen::CTruthItem& item : a.Page.Truth)
                if (item.Kind == kind)
                    truth = item.Box;
            const std::vector<CMatchedBox> found = boxesOf(result, obj(element));
            ASSERT_EQ(found.size(), 1u);
            EXPECT_TRUE(near(found[0].Box, truth, 2 * Millimetre)) << boxText(found[0].Box) << " for " << boxText(truth);
        }
    }
}

TEST(MatcherKinds, RepeatableGroupWithoutMaximumOnThousandsOfCandidates)
{
    // 4,800 words, every one a candidate of the group's only part.
    CPageContent page = MatcherTest::EmptyPage();
    // The default page is too small for this text. Forty words of 60 dots with 20 between them end
    // at 3220, and the last line starts at 40 + 119 * 55 = 6585 and ends at 6625.
    page.Page = TObj::CRect(0, 0, 5000, 7000);
    for (int line = 0; line < 120; line++) {
        std::u16string text;
        for (int w = 0; w < 40; w++)
            text += u"AB" + std::u16string(1, char16_t(u'0' + (line + w) % 10)) + u" ";
        MatcherTest::AddLine(page, 40, 40 + line * 55, text);
    }
    // `BuildLines` is called once all words are in place; words added later would not be part of
    // the lines it built.
    page.BuildLines();
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* group = root->CreateSubElement(ET_Repeatable, false, u"Words", -1);
    IElement* word = dynamic_cast<ICompoundElement*>(group)->CreateSubElement(ET_LetterChain, false, u"Word", -1);
    CCollectingReport report;
    CLayoutMatcher matcher(layout, {&page}, &report);
    CMatchLimits limits;
    // Lowers only the ceiling on instances and keeps the other limits at their defaults. The group
    // sets no maximum of its own, so this number decides where the match stops.
    limits.Instances = 300;
    matcher.SetLimits(limits);
    const CMatchResult result = matcher.MatchAlternative(0);
    EXPECT_EQ(boxesOf(result, obj(word)).size(), 300u);
    // The messages are counted before the next match, which writes into the same report.
    ASSERT_EQ(std::count_if(report.Messages.begin(), report.Messages.end(), [](const std::string& m) { return m.find("MSG_MTC_REPEATABLE_CEILING") != std::string::npos; }), 1)
        << "the stop at the ceiling is reported once";
    // With a maximum per page, the page takes that many.
    auto* repeatable = dynamic_cast<IRepeatableElement*>(group);
    repeatable->SetHasMinRepetitionsPerPage(true);
    repeatable->SetMinRepetitionsPerPage(1);
    repeatable->SetMaxRepetitionsPerPage(7);
    // A new matcher starts with default limits, so the ceiling of 300 no longer applies and the 7
    // comes from the layout alone.
    CLayoutMatcher again(layout, {&page}, &report);
    EXPECT_EQ(boxesOf(again.MatchAlternative(0), obj(word)).size(), 7u);
}

namespace {

// The values of the paragraphs a text chain finds on `page`, top to bottom.
std::vector<std::string> paragraphs(ITemplate* layout, IElement* chain, const CPageContent& page)
{
    CCollectingReport report;
    CLayoutMatcher matcher(layout, {&page}, &report);
    // Matches the one element by itself, so the result holds its hypotheses side by side and not a
    // best path through a whole layout.
    const CMatchResult result = matcher.MatchElement(chain);
    std::vector<std::pair<int, std::string>> found;
    for (const CHypothesis* h : result.Result->Items)
        if (!h->Null)
            for (const CPageBox& pb : h->Boxes.Boxes()) {
                auto* box = dynamic_cast<CMatchBox*>(pb.Box.Ptr());
                std::string value;
                for (const CBoxProperty& p : *box->GetExtraProperties())
                    if (p.Name == u"Value")
                        value = p.Value.ToUtf8();
                found.push_back({box->Rects()[0].top, value});
            }
    // Pairs sort by top first and by text second, so the outcome does not depend on the order in
    // which the hypotheses were listed.
    std::sort(found.begin(), found.end());
    std::vector<std::string> values;
    for (const auto& f : found)
        values.push_back(f.second);
    return values;
}

} // namespace

TEST(MatcherKinds, TextChainsEndAtHangingLinesRulesAndSkipStamps)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* e = root->CreateSubElement(ET_TextChain, false, u"Paragraph", -1);
    auto* chain = dynamic_cast<ITextChainElement*>(e);
    chain->SetMinLineCount(3);
    chain->SetMaxLineCount(3);
    chain->SetMaxInterlineSpace(60);
    chain->SetMaxRelInterlineSpace(1.0);
    chain->SetMaxAlignmentError(10);

    // Two justified paragraphs at the same line spacing, each ending in a short line.
    CPageContent page = MatcherTest::EmptyPage();
    // The long lines are 49 characters, so they run from 100 to 1080, while "end one" stops at
    // 240, far beyond the alignment error of 10. All six lines are 60 dots apart, so spacing alone
    // cannot tell where one paragraph ends.
    const char16_t* lines[] = {u"aaaaaaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbbbbbb", u"cccccccccccccccccccccccc dddddddddddddddddddddddd",
        u"end one", u"eeeeeeeeeeeeeeeeeeeeeeee ffffffffffffffffffffffff", u"gggggggggggggggggggggggg hhhhhhhhhhhhhhhhhhhhhhhh",
        u"end two"};
    for (int i = 0; i < 6; i++)
        MatcherTest::AddLine(page, 100, 100 + i * 60, lines[i]);
    page.BuildLines();
    chain->SetAlignment(TA_Justified);
    chain->SetAllowHangingLine(true);
    EXPECT_EQ(paragraphs(layout, e, page).size(), 2u) << "a short line ends its paragraph";
    // Any three lines in a row include a short one, and the chain needs exactly three, so nothing
    // can match once the short line has to reach the right edge.
    chain->SetAllowHangingLine(false);
    EXPECT_TRUE(paragraphs(layout, e, page).empty()) << "without hanging lines no three lines line up";

    // A left-aligned paragraph of three lines with a rule under its first line, and a stamp
    // over one word.
    CPageContent ruled = MatcherTest::EmptyPage();
    MatcherTest::AddLine(ruled, 100, 100, u"first line of text");
    MatcherTest::AddLine(ruled, 100, 160, u"second line STAMP here");
    MatcherTest::AddLine(ruled, 100, 220, u"third line");
    ruled.BuildLines();
    // The picture covers all of "STAMP", which spans 340 to 440, and also the last 10 dots of
    // "line", which spans 240 to 320. The expected text keeps "line", so a slight overlap must not
    // remove a word.
    ruled.ImageObjects.push_back({TObj::CRect(310, 150, 440, 210), IOT_Picture});
    chain->SetAlignment(TA_Left);
    chain->SetShouldFilterStamp(true);
    chain->SetIgnoreSeparators(true);
    EXPECT_EQ(paragraphs(layout, e, ruled), std::vector<std::string>{"first line of text\nsecond line here\nthird line"});
    chain->SetShouldFilterStamp(false);
    EXPECT_EQ(paragraphs(layout, e, ruled), std::vector<std::string>{"first line of text\nsecond line STAMP here\nthird line"});
    // The rule lies in the white space between the first line, which ends at 140, and the second,
    // which starts at 160. Once separators count, only two lines remain below it, fewer than the
    // minimum of three.
    ruled.Separators.push_back({TObj::CRect(90, 148, 600, 151), D_Horizontal});
    EXPECT_EQ(paragraphs(layout, e, ruled).size(), 1u);
    chain->SetIgnoreSeparators(false);
    EXPECT_TRUE(paragraphs(layout, e, ruled).empty()) << "the rule parts the first line from the others";
}

TEST(MatcherKinds, KeyValueNearestConditionPicksThePair)
{
    CPageContent page = MatcherTest::EmptyPage();
    MatcherTest::AddLine(page, 200, 300, u"Total: 100.00");
    MatcherTest::AddLine(page, 200, 2500, u"Total: 250.00");
    page.BuildLines();
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* e = root->CreateSubElement(ET_And, true, u"Total", -1);
    auto* kv = dynamic_cast<IKeyValueManager*>(e->GetPresetManager());
    kv->BeginEdit();
    CTextSearchParams key = *kv->GetKeyText();
    key.Text = u"Total";
    kv->SetKeyText(key);
    kv->ApplyChanges();
    kv->EndEdit();
    ITemplateObject* value = obj(e)->GetItems()->GetItem(1);
    // Captures by reference and builds a new matcher on each call, so the same lambda serves
    // before and after the layout is edited. "none" stands for no match as well as for several.
    auto match = [&] {
        CCollectingReport report;
        CLayoutMatcher matcher(layout, {&page}, &report);
        const std::vector<CMatchedBox> found = boxesOf(matcher.MatchAlternative(0), value);
        return found.size() == 1 ? valueOf(found[0]) : std::string("none");
    };
    EXPECT_EQ(match(), "100.00");
    // The condition is copied, switched on and written back inside a second edit. `value` was
    // fetched before that edit and is used again after it, so the edit has to keep the same value
    // element.
    CNearestCondition bottom = *kv->GetNearestCondition();
    bottom.Enabled = true;
    bottom.Kind = NK_Bottom;
    kv->BeginEdit();
    kv->SetNearestCondition(bottom);
    kv->ApplyChanges();
    kv->EndEdit();
    EXPECT_EQ(match(), "250.00");
}

TEST(MatcherKinds, CodeSectionsSeeInstances)
{
    // Five rows; code for all instances allows three, and code after the group refers to the
    // last one found and to the first.
    CPageContent page = MatcherTest::EmptyPage();
    for (int i = 0; i < 5; i++)
        MatcherTest::AddLine(page, 200, 400 + i * 100, u"Item " + std::u16string(1, char16_t(u'1' + i)));
    page.BuildLines();
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* group = root->CreateSubElement(ET_Repeatable, false, u"Items", -1);
    IElement* row = staticText(dynamic_cast<ICompoundElement*>(group), u"Row", u"Item");
    // With five rows on the page, the upper count of 3 is what limits the group, so the checks
    // expect three boxes.
    dynamic_cast<IRepeatableElement*>(group)->GetPreSearchCodeForAllInstances()->SetText(u"Instances.Count(1, 3);");
    IElement* afterLast = root->CreateSubElement(ET_Area, false, u"AfterLast", -1);
    // The path runs from the group's name through an instance to the part's name, so "Items" and
    // "Row" must match the names given when the elements were created.
    afterLast->GetPreSearchCode()->SetText(u"SearchArea.Below(Items.LastFound.Row.Bottom, 0);");
    IElement* afterFirst = root->CreateSubElement(ET_Area, false, u"AfterFirst", -1);
    afterFirst->GetPreSearchCode()->SetText(u"SearchArea.Below(Items.Instance(1).Row.Bottom, 0);");
    CCollectingReport report;
    CLayoutMatcher matcher(layout, {&page}, &report);
    // The compiler has to be set before the match, because this layout carries code sections as
    // text.
    matcher.SetCompiler(TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler));
    const CMatchResult result = matcher.MatchAlternative(0);
    const std::vector<CMatchedBox> rows = boxesOf(result, obj(row));
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<CMatchedBox> last = boxesOf(result, obj(afterLast));
    ASSERT_EQ(last.size(), 1u);
    // Exact equality holds because the code uses an offset of 0 from a box of the same match. If
    // the first three rows are taken, the third is placed at 600 to 640.
    EXPECT_EQ(last[0].Box.top, rows[2].Box.bottom);
    const std::vector<CMatchedBox> first = boxesOf(result, obj(afterFirst));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Box.top, rows[0].Box.bottom);
    // Any message at all fails the test, so trouble reported from the code sections shows up with
    // its text.
    for (const std::string& m : report.Messages)
        ADD_FAILURE() << m;
}

TEST(MatcherKinds, RepeatableGroupLimitsPerPageOverTwoPages)
{
    // The page numbers given here are what the matched boxes carry in `Page`; the checks below
    // expect them in document order.
    CPageContent pages[2] = {MatcherTest::EmptyPage(1), MatcherTest::EmptyPage(2)};
    for (CPageContent& page : pages) {
        for (int i = 0; i < 5; i++)
            MatcherTest::AddLine(page, 200, 400 + i * 100, u"Item");
        page.BuildLines();
    }
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* group = root->CreateSubElement(ET_Repeatable, false, u"Items", -1);
    IElement* row = staticText(dynamic_cast<ICompoundElement*>(group), u"Row", u"Item");
    auto* repeatable = dynamic_cast<IRepeatableElement*>(group);
    // The flag is set together with both per-page values. At most 2 of the 5 rows on each page are
    // taken, which makes 4 over the two pages.
    repeatable->SetHasMinRepetitionsPerPage(true);
    repeatable->SetMinRepetitionsPerPage(1);
    repeatable->SetMaxRepetitionsPerPage(2);
    CCollectingReport report;
    CLayoutMatcher matcher(layout, {&pages[0], &pages[1]}, &report);
    const std::vector<CMatchedBox> rows = boxesOf(matcher.MatchAlternative(0), obj(row));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Page, 1);
    EXPECT_EQ(rows[1].Page, 1);
    EXPECT_EQ(rows[2].Page, 2);
    EXPECT_EQ(rows[3].Page, 2);
    EXPECT_LT(rows[0].Box.top, rows[1].Box.top) << "instances in reading order";
    // The whole document's limits: a maximum of 3 over both pages.
    repeatable->SetHasMinRepetitionsPerPage(false);
    // With the per-page flag cleared just before, the maximum counts over the document: 3 of the
    // 10 rows, although the per-page maximum of 2 is still stored in the element.
    repeatable->SetMaxRepetitions(3);
    CLayoutMatcher again(layout, {&pages[0], &pages[1]}, &report);
    EXPECT_EQ(boxesOf(again.MatchAlternative(0), obj(row)).size(), 3u);
}
