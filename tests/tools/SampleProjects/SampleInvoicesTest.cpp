// The sample project a new user opens: on every one of its pages, analysed as the studio
// analyses them, its layout finds the invoice number and date beside their labels, the total,
// the barcode and the table with one row per item printed, where they are printed.
#include "SampleInvoices.h"

#include "AnalysisAdapter.h"
#include "CLayoutMatcher.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/matcher/MatchChecks.h"
#include "engine/matcher/SampleInvoiceLayout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace MorvathStudio;
using namespace MorvathStudio::Matching;

namespace {

using MatcherTest::BoxText;
using MatcherTest::CQuietReport;
using MatcherTest::NearBox;

using MatcherTest::TruthBox;

} // namespace

// Runs page analysis and the matcher directly, without a project, and compares each found box with
// the place where the page generator says it printed the field. One layout, built from the first
// page, has to serve all the pages.
TEST(SampleInvoices, TheLayoutFindsItsFieldsOnEveryPage)
{
    const std::vector<PageGen::CSamplePage> pages = SampleInvoices::MakePages();
    ASSERT_GE(pages.size(), 6u);
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    const std::map<std::string, IElement*> fields = SampleInvoices::BuildLayout(layout, pages.front());
    // The loop below goes over this map, so a field missing from it would go unchecked without
    // this count.
    ASSERT_EQ(fields.size(), 6u);
    TObj::CPtr<FormLayout::IPageAnalyzer> analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    std::set<std::string> arrangements;
    for (size_t p = 0; p < pages.size(); p++) {
        // Adds the page number, counted from 1, to each failure reported inside the loop.
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PageGen::CSamplePage& page = pages[p];
        CPageContent content = ContentOf(analyzer->Analyze(*page.Image, page.Resolution, page.Resolution, FormLayout::CPageAnalysisRequest(), nullptr), 1);
        // Hands the matcher the page's picture on request. The lambda holds a reference to the
        // page, which stays valid because pages outlives the matcher.
        content.ReadImage = [&] { return page.Image; };
        CQuietReport report;
        // The matcher is given the addresses of the content and the report, so both are declared
        // before it and live as long as it does.
        CLayoutMatcher matcher(layout, {&content}, &report);
        const CMatchResult result = matcher.MatchAlternative(0);
        for (const auto& [field, element] : fields) {
            // A box names its template object while the map holds elements, so the element is cast
            // to the box's interface before the pointers are compared. There is no break: if
            // several boxes belong to one element, the last is taken.
            const CMatchedBox* found = nullptr;
            for (const CMatchedBox& b : result.Boxes)
                if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element))
                    found = &b;
            // Builds a message that helps to find the cause: what was printed and where, and the
            // recognised words whose centres lie less than 80 units above or below it. The test
            // then goes on with the next field.
            if (!found) {
                std::string words, near;
                const TObj::CRect truth = TruthBox(page, field, &words);
                for (const CWord& w : content.Words)
                    if (std::abs(w.Box.CenterPoint().y - truth.CenterPoint().y) < 80)
                        near += " [" + TObj::CUnicodeString(w.Text).ToUtf8() + " " + BoxText(w.Box) + "]";
                ADD_FAILURE() << field << " not found; printed \"" << words << "\" at " << BoxText(truth) << "; words near:" << near;
                continue;
            }
            // Both stay empty when the box has no such property, and then the checks below fail.
            std::u16string value, rows;
            for (const CBoxProperty& property : found->Properties) {
                if (property.Name == u"Value")
                    value = property.Value.Str();
                if (property.Name == u"Rows")
                    rows = property.Value.Str();
            }
            if (field == "Items") {
                // Every item a row, the table below the number block and above the total.
                std::string amounts;
                int items = 0;
                // The comparison adds 1 for each printed amount and 0 for anything else, so items
                // ends as the number of rows expected.
                for (const PageGen::CTruthItem& item : page.Truth)
                    items += item.Field == "ItemAmount";
                EXPECT_EQ(TObj::CUnicodeString(rows).ToUtf8(), std::to_string(items));
                // The table box must begin above the printed descriptions and end below the
                // printed amounts. The words that TruthBox puts into amounts are not looked at.
                EXPECT_LT(found->Box.top, TruthBox(page, "ItemDescription", &amounts).top);
                EXPECT_GT(found->Box.bottom, TruthBox(page, "ItemAmount", &amounts).bottom);
                continue;
            }
            if (field == "Logo") {
                // The sender's picture, the first picture printed.
                TObj::CRect picture;
                // Once picture holds a box that is not empty the condition fails, so later
                // pictures on the page are passed over.
                for (const PageGen::CTruthItem& item : page.Truth)
                    if (item.Kind == PageGen::TItemKind::Picture && picture.IsRectEmpty())
                        picture = item.Box;
                // The tolerance is given here as two millimetres, unlike the text fields below,
                // which use the default of NearBox.
                EXPECT_TRUE(NearBox(found->Box, picture, 2 * MatcherTest::Millimetre)) << BoxText(found->Box) << " for " << BoxText(picture);
                EXPECT_EQ(TObj::CUnicodeString(value).ToUtf8(), "Sender");
                continue;
            }
            std::string words;
            const TObj::CRect truth = TruthBox(page, field, &words);
            EXPECT_TRUE(NearBox(found->Box, truth)) << field << " at " << BoxText(found->Box) << " printed at " << BoxText(truth);
            // Fields other than the number and the barcode need only some value here; their text
            // is not compared with the print.
            EXPECT_FALSE(value.empty()) << field;
            // These two must read exactly as printed.
            if (field == "InvoiceNumber" || field == "CODE-128") {
                EXPECT_EQ(TObj::CUnicodeString(value).ToUtf8(), words) << field;
            }
            // Sorts the pages by the left edge of the invoice number in bands of 300 units: a left
            // edge of 250 gives band 0 and one of 950 gives band 3.
            if (field == "InvoiceNumber")
                arrangements.insert(std::to_string(truth.left / 300));
        }
    }
    // The pages show the fields in more than one arrangement.
    EXPECT_GE(arrangements.size(), 2u);
}

// Takes the way through the project and its batch, where the test above calls the matcher itself.
// It checks that each field has a value on each page, not where the field was found.
TEST(SampleInvoices, TheBuiltProjectFindsItsFieldsWhenMatched)
{
    // What a new user sees after `make run` and Match: the project the build made, matched
    // through its batch. It is matched in a copy, so the built one stays as made.
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    // The samples folder lies beside the program folder. The variable must not end in a slash,
    // since the parent path of "build/bin/" is "build/bin" and not "build".
    const std::filesystem::path built = std::filesystem::path(bin).parent_path() / "samples" / "Invoices";
    ASSERT_TRUE(std::filesystem::exists(built / "Invoices.zqm")) << built;
    // The process number keeps test runs going on at the same time out of each other's copy. What
    // an earlier process with the same number left is removed first.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / ("sample-invoices-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    // Without the recursive option the folders inside the project would not be copied.
    std::filesystem::copy(built, copy, std::filesystem::copy_options::recursive);

    TObj::CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(TObj::CUnicodeString((copy / "Invoices.zqm").string()), errors);
    ASSERT_TRUE(errors.IsEmpty());
    IBatch* batch = project->GetBatch();
    // The built project must hold as many pages as the generator makes now, so a project built
    // from an older set with another number of pages fails here.
    ASSERT_EQ(batch->GetPageItems()->GetCount(), int(SampleInvoices::MakePages().size()));
    CPageItems pages;
    // Page items are numbered from 1, so the loop runs up to and including the count.
    for (int n = 1; n <= batch->GetPageItems()->GetCount(); n++)
        pages.Add(TObj::CPtr<IPageItem>(batch->GetPageItem(n)));
    batch->Match(pages, project->GetTemplate(), -1, nullptr);
    for (int n = 1; n <= batch->GetPageItems()->GetCount(); n++) {
        IPageLayout* layout = batch->GetPage(batch->GetPageItem(n))->GetMatchedLayout();
        ASSERT_NE(layout, nullptr) << "page " << n;
        // Collects the full names of the elements on this page whose Value property is not empty.
        std::set<std::string> withValue;
        IBoxes* boxes = layout->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++) {
            TObj::CUnicodeString name;
            boxes->GetAt(i)->GetTemplateObject()->GetFullName(name);
            // The properties may be null, and such a box counts as having no value.
            if (const TObj::CArray<CBoxProperty>* properties = boxes->GetAt(i)->GetExtraProperties())
                for (const CBoxProperty& p : *properties)
                    if (p.Name == u"Value" && !p.Value.IsEmpty())
                        withValue.insert(name.ToUtf8());
        }
        // The names are searched for inside the full names, which may carry more than the
        // element's own name. The barcode and the logo are called Code and SenderLogo here, not
        // CODE-128 and Logo as in the map above.
        for (const char* field : {"InvoiceNumber", "InvoiceDate", "Items", "Total", "Code", "SenderLogo"})
            EXPECT_TRUE(std::any_of(withValue.begin(), withValue.end(), [&](const std::string& n) { return n.find(field) != std::string::npos; }))
                << field << " on page " << n;
    }
    // The project is closed before its folder is deleted beneath it.
    project->Close(0);
    std::filesystem::remove_all(copy);
}
