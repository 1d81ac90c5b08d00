// The matcher on generated invoices at 200 and 300 dpi, skewed both ways: every field of the
// sample layout found within 1 mm of where it is printed, with its value read, although some
// words carry recognition errors.
#include "CLayoutMatcher.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/MatchChecks.h"
#include "engine/matcher/SampleInvoiceLayout.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

using MatcherTest::BoxText;
using MatcherTest::CQuietReport;
using MatcherTest::NearBox;

// Matches the sample invoice layout on generated invoices and counts the fields found within a
// millimetre of where they are printed with a value read. `analysed`: the pages go through the
// page analysis; otherwise the matcher reads their ground truth with recognition errors put in.
void checkInvoices(bool analysed, double noise, std::initializer_list<std::tuple<int, double, int>> scans)
{
    // One layout serves all scans, and the field map holds bare pointers to its elements, so the
    // layout has to stay alive until the last scan is checked.
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    const std::map<std::string, IElement*> fields = MatcherTest::BuildSampleInvoiceLayout(layout);
    // Stays null when the pages are read from their truth; the same flag guards the only call
    // through it below.
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer =
        analysed ? TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer) : nullptr;
    int fieldsTotal = 0, fieldsFound = 0;
    for (const auto& [resolution, skew, variant] : scans) {
        PageGen::CScanSettings settings;
        settings.Resolution = resolution;
        settings.Skew = skew;
        settings.Noise = noise;
        // The variant picks the page and also shifts the seed, so each scan has its own seed and a
        // rerun repeats it: variant 5 gives seed 12.
        settings.Seed = 7 + variant;
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, settings, variant);
        // Both ways end in the same kind of page content, so the matching and checking below do
        // not depend on which one was taken.
        const CPageContent content = analysed
            ? ContentOf(analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1)
            : MatcherTest::ContentFromTruth(page);
        // Report and matcher are made anew for each page. The matcher is handed the addresses of
        // the content and the report, so both are declared before it and outlive it.
        CQuietReport report;
        CLayoutMatcher matcher(layout, {&content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const auto& [field, element] : fields) {
            std::string truthText, read;
            const TObj::CRect truth = MatcherTest::TruthBox(page, field, &truthText);
            // A field missing from the page's truth ends the whole function here: the remaining
            // scans and the final count are skipped, since there is nothing to measure against.
            ASSERT_FALSE(truth.IsRectEmpty()) << field;
            TObj::CRect box;
            // Boxes are tied to elements by object identity, not by name. An element without a box
            // leaves the value empty, and that alone fails the check below.
            for (const CMatchedBox& b : result.Boxes)
                if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element)) {
                    box = b.Box;
                    for (const CBoxProperty& p : b.Properties)
                        if (p.Name == u"Value")
                            read = p.Value.ToUtf8();
                }
            // The value only has to be there; it is not compared with the printed text, which
            // appears in the failure message. A misread character therefore still counts as found.
            const bool ok = NearBox(box, truth) && !read.empty();
            fieldsTotal++;
            fieldsFound += ok;
            if (!ok) {
                // Gathers the words whose centre is less than 60 above or below that of the
                // printed field, to show whether the word was misread, misplaced or missing.
                std::string words;
                for (const CWord& w : content.Words)
                    if (std::abs(w.Box.CenterPoint().y - truth.CenterPoint().y) < 60)
                        words += " [" + TObj::CUnicodeString(w.Text).ToUtf8() + " " + BoxText(w.Box) + "]";
                // Does not stop the loop, so one run reports every field that failed, each with
                // its scan.
                ADD_FAILURE() << field << " at " << resolution << " dpi, skew " << skew << ": read \"" << read << "\" at " << BoxText(box)
                              << " for \"" << truthText << "\" at " << BoxText(truth) << "; words near:" << words;
            }
        }
    }
    // Every field of every page, where the bar is 95% on pages never seen.
    EXPECT_EQ(fieldsFound, fieldsTotal);
}

} // namespace

// Each scan is resolution, skew and variant. No image is analysed here, so a failure points to the
// matcher or the layout rather than to recognition.
TEST(GeneratedPages, InvoiceFieldsAreFoundWithinAMillimetre)
{
    // Variant 96007 prints a seven-digit invoice number.
    checkInvoices(false, 0.3, {{300, 0.0, 0}, {200, 1.5, 1}, {300, -2.0, 2}, {200, -1.0, 3}, {300, 2.0, 4}, {200, 0.5, 96007}});
}

// Same layout and same measure as the test on ground truth; a failure here alone points to what
// the analysis delivers.
TEST(GeneratedPages, InvoiceFieldsFoundOnAnalysedScans)
{
    // The whole road: a scanned page analysed (binarisation, recognition, barcodes), then
    // matched. Skew up to two degrees and heavy noise: specks read as quotes, points after
    // numbers, A for 4.
    checkInvoices(true, 0.5, {{300, 1.2, 5}, {200, -1.8, 6}, {200, 1.9, 12}, {300, -2.0, 19}, {200, -0.9, 16}});
}

namespace {

// The printed box of a run of words (punctuation after a word ignored), empty when not printed.
TObj::CRect printedRun(const PageGen::CSamplePage& page, const std::vector<std::string>& words)
{
    // Keeps the words in the order of the truth list and skips items of other kinds, which would
    // otherwise break up a run. The pointers lead into the page.
    std::vector<const PageGen::CTruthItem*> printed;
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Kind == PageGen::TItemKind::Word)
            printed.push_back(&item);
    // Strips marks from the end only, as many as there are: "Madam," becomes "Madam". It is
    // applied to the printed words alone, so the words asked for must come without such marks.
    auto bare = [](std::string w) {
        while (!w.empty() && std::string(",.:;").find(w.back()) != std::string::npos)
            w.pop_back();
        return w;
    };
    // The sum on the left keeps the unsigned sizes from wrapping when fewer words are printed than
    // asked for. The run needs at least one word, and the first match wins.
    for (size_t start = 0; start + words.size() <= printed.size(); start++) {
        size_t k = 0;
        while (k < words.size() && bare(printed[start + k]->Text) == words[k])
            k++;
        if (k == words.size()) {
            // The union of the word boxes, so a run that wraps covers the full extent of both its
            // lines.
            TObj::CRect box = printed[start]->Box;
            for (k = 1; k < words.size(); k++)
                box |= printed[start + k]->Box;
            return box;
        }
    }
    return {};
}

} // namespace

// Finds the fixed texts and the date first, then places two blocks of lines relative to them. One
// layout is matched on the same letter at two resolutions and skews.
TEST(GeneratedPages, LetterPartsFoundOnAnalysedScans)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    auto text = [&](const char16_t* name, const char16_t* search, bool multiline) {
        IElement* e = root->CreateSubElement(ET_StaticText, false, name, -1);
        dynamic_cast<IStaticTextElement*>(e)->SetText(search);
        dynamic_cast<IStaticTextElement*>(e)->SetMultilineAllowed(multiline);
        return e;
    };
    // Pairs each search text with the words that locate it in the truth; the two must be changed
    // together, and case counts. The blocks below refer to these entries by index, so their order
    // matters too.
    const struct {
        IElement* Element;
        std::vector<std::string> Words;
    } parts[] = {
        {text(u"Greeting", u"Dear Sir or Madam", false), {"Dear", "Sir", "or", "Madam"}},
        {text(u"Request", u"we would like to agree on a few details", true), {"we", "would", "like", "to", "agree", "on", "a", "few", "details"}},
        {text(u"Closing", u"Yours faithfully", false), {"Yours", "faithfully"}},
    };
    IElement* date = root->CreateSubElement(ET_Date, false, u"Date", -1);
    dynamic_cast<IDateElement*>(date)->SetMonthFormat(MF_Word);
    // Blocks of lines: the recipient's address above the greeting and well left of the date
    // (not the sender's address), the signature below the closing.
    auto block = [&](const char16_t* name, int lines, IElement* target, int type) {
        // Minimum and maximum line count are set alike, so the block is asked for with exactly
        // that many lines.
        IElement* e = root->CreateSubElement(ET_TextChain, false, name, -1);
        auto* chain = dynamic_cast<ITextChainElement*>(e);
        chain->SetMinLineCount(lines);
        chain->SetMaxLineCount(lines);
        chain->SetAlignment(TA_Left);
        chain->SetMaxInterlineSpace(60);
        CRelation r;
        r.Type = type;
        r.Reference = CElementReference(dynamic_cast<ITemplateObject*>(target));
        // The relation to the target takes index 0; the recipient's second relation is inserted
        // after it at index 1.
        e->GetRelations()->InsertAt(0, r);
        return e;
    };
    IElement* recipient = block(u"Recipient", 3, parts[0].Element, RT_Above);
    CRelation leftOfDate;
    leftOfDate.Type = RT_LeftOf;
    leftOfDate.Reference = CElementReference(dynamic_cast<ITemplateObject*>(date));
    leftOfDate.Offset = 300;
    recipient->GetRelations()->InsertAt(1, leftOfDate);
    IElement* signature = block(u"Signature", 2, parts[2].Element, RT_Below);
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    // Variant and seed are the same in both passes; only resolution and skew change, so the
    // expected texts are the same too.
    for (const auto& scan : {std::make_pair(200, -1.5), std::make_pair(300, 1.0)}) {
        PageGen::CScanSettings settings;
        settings.Resolution = scan.first;
        settings.Skew = scan.second;
        settings.Noise = 0.3;
        settings.Seed = 5;
        const PageGen::CSamplePage page = PageGen::MakeSamplePage(PageGen::TSampleKind::Letter, settings, 3);
        const FormLayout::CPageAnalysis analysis =
            analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr);
        const CPageContent content = ContentOf(analysis, 1);
        CQuietReport report;
        CLayoutMatcher matcher(layout, {&content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        // Returns the first box of the element, or an empty one if there is none. The value is
        // written only when the box carries one; otherwise the caller's string keeps what it held.
        auto foundBox = [&](IElement* e, std::string* value) {
            for (const CMatchedBox& b : result.Boxes)
                if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(e)) {
                    for (const CBoxProperty& p : b.Properties)
                        if (p.Name == u"Value")
                            *value = p.Value.ToUtf8();
                    return b.Box;
                }
            return TObj::CRect();
        };
        for (const auto& part : parts) {
            const TObj::CRect printed = printedRun(page, part.Words);
            ASSERT_FALSE(printed.IsRectEmpty());
            std::string value;
            const TObj::CRect box = foundBox(part.Element, &value);
            EXPECT_TRUE(NearBox(box, printed)) << dynamic_cast<ITemplateObject*>(part.Element)->GetName().ToUtf8() << " at " << scan.first
                                            << " dpi: " << box.left << "," << box.top << "," << box.right << "," << box.bottom << " for "
                                            << printed.left << "," << printed.top << "," << printed.right << "," << printed.bottom;
        }
        // Shared by both blocks on purpose: the signature comes last, so its text is what the line
        // count after the loop sees. Without a signature value the recipient's would remain.
        std::string value;
        for (const auto& [element, field] : {std::make_pair(recipient, "Recipient"), std::make_pair(signature, "Signature")}) {
            const TObj::CRect box = foundBox(element, &value);
            EXPECT_TRUE(NearBox(box, MatcherTest::TruthBox(page, field))) << field << " at " << scan.first << " dpi: " << BoxText(box)
                                                                       << " for " << BoxText(MatcherTest::TruthBox(page, field));
        }
        EXPECT_EQ(std::count(value.begin(), value.end(), '\n'), 1);   // the signature's two lines
        // Overwrites the signature's text with the date, so this has to follow the line count and
        // precede the comparison below.
        EXPECT_TRUE(NearBox(foundBox(date, &value), MatcherTest::TruthBox(page, "Date"))) << scan.first;
        // The 3 is the variant passed to the page generator: 10 + 3 % 18 = 13, so "2026-03-13" is
        // expected. The layout looks for a month written as a word, yet the value comes back in
        // figures.
        EXPECT_EQ(value, "2026-03-" + std::to_string(10 + 3 % 18));
    }
}
