/*
 * Turns analysed pages into matched boxes and stored hypotheses. Match converts each page's
 * analysis to a CPageContent, cuts the pages into documents by searching them for header and
 * footer elements, then runs one CLayoutMatcher per document and changes the boxes it returns from
 * dots to pixels. The matchers are given pointers into the vector of page contents, so that vector
 * is filled completely first and must not grow afterwards. The base folder is the one thing kept
 * between calls, and it has to be set before Match to reach the matchers.
 */
#include "CMatcherService.h"

#include "AnalysisAdapter.h"
#include "CLayoutMatcher.h"
#include "DocumentSplit.h"
#include "MorvathStudio/IElement.h"
#include "FormLayout/PageAnalysis.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

TOBJ_REGISTER_OBJECT(MorvathStudio::ON_LayoutMatcher, MorvathStudio::Matching::CMatcherService);

namespace MorvathStudio::Matching {

namespace {

class CReportToProgress : public IMatchReport {
public:
    CReportToProgress(IProgressCallback* progress, const std::vector<CMatchPage>& pages) : m_progress(progress)
    {
        // Pages without an item are matched too but cannot be named in a message, so m_items may
        // be shorter than the page list, or empty.
        for (const CMatchPage& p : pages)
            if (p.Item)
                m_items.Add(p.Item);
    }
    void Message(const std::u16string& text) override
    {
        if (m_progress)
            m_progress->ReportPagesMessage(m_items, text);
    }
    // With no progress callback nobody can cancel, so the answer is to go on.
    bool Continue() override { return !m_progress || m_progress->Continue(); }

private:
    IProgressCallback* m_progress;
    TObj::CArray<TObj::CPtr<IPageItem>> m_items;
};

// Passes the cancel on and keeps the messages of a side search to itself.
class CQuietReport : public IMatchReport {
public:
    // The report is borrowed, not owned: it must not be null and has to outlive this object.
    explicit CQuietReport(IMatchReport* report) : m_report(report) {}
    void Message(const std::u16string&) override {}
    bool Continue() override { return m_report->Continue(); }

private:
    IMatchReport* m_report;
};

// Null counts as not taking part, so the result of a lookup can be passed in unchecked.
bool takesPart(const ITemplateObject* o)
{
    return o && !o->IsDisabled() && !o->IsDeleted() && !o->IsReadOnly();
}

// The header and footer elements of the alternatives a match looks at.
void documentElements(ITemplate* layout, int alternative, std::vector<IElement*>& headers, std::vector<IElement*>& footers)
{
    for (int i = 0; i < layout->GetAlternativeCount(); i++) {
        ITemplateObject* root = layout->GetAlternative(i);
        // An alternative asked for by number is looked at even when it is disabled, deleted or
        // read-only; with a negative number such alternatives are passed over.
        if ((alternative >= 0 && i != alternative) || !root || (alternative < 0 && !takesPart(root)))
            continue;
        ITemplateObjects* items = root->GetItems();
        // Looks at the direct items of the root and does not descend, so a header element nested
        // in a group is not collected.
        for (int k = 0; items && k < items->GetCount(); k++) {
            auto* e = dynamic_cast<IElement*>(items->GetItem(k));
            if (!e || !takesPart(items->GetItem(k)))
                continue;
            // The two tests are independent: an element that is both header and footer goes into
            // both lists.
            if (e->IsHeaderElement())
                headers.push_back(e);
            if (e->IsFooterElement())
                footers.push_back(e);
        }
    }
}

// Runs a complete one-page match for a single element and counts it as found when the first item
// of the result is not a null hypothesis. A new matcher is built per call, so the cost grows with
// pages times elements.
bool foundOn(const CPageContent& page, ITemplate* layout, ILayoutCompiler* compiler, const TObj::CUnicodeString& baseFolder,
    IElement* element, IMatchReport* report)
{
    CQuietReport quiet(report);
    CLayoutMatcher matcher(layout, {&page}, &quiet);
    matcher.SetCompiler(compiler);
    matcher.SetBaseFolder(baseFolder);
    const CMatchResult result = matcher.MatchElement(element);
    return result.Result && result.Result->GetCount() > 0 && !result.Result->Items[0]->Null;
}

} // namespace

FormLayout::CPageAnalysisRequest CMatcherService::AnalysisRequest(ITemplate* layout) const
{
    FormLayout::CPageAnalysisRequest request;
    // Without pre-recognition parameters the request keeps its default mode, text types and
    // languages, and recognition is still asked for.
    if (IPreRecognitionParams* params = layout->GetPreRecognitionParams()) {
        request.RecognitionMode = params->GetRecognitionMode();
        request.TextTypes = params->GetTextType();
        // A list made for the caller: the pointer owns it.
        if (const TObj::CPtr<IStringList> languages = params->GetTextLanguage())
            for (int i = 0; i < languages->GetCount(); i++)
                request.Languages.push_back(languages->GetString(i));
        request.Extract2DBarcodes = params->GetExtract2DBarcodes();
    }
    // Boxes must stay in the frame of the image as kept: turning and straightening pages is
    // the batch's own page operation.
    request.Recognize = true;
    return request;
}

// Replaces results with one entry per input page, in input order, since the document ranges cover
// the pages without gaps or overlaps. When an element is given, it decides the search and the
// alternative is not consulted.
void CMatcherService::Match(const std::vector<CMatchPage>& pages, ITemplate* layout, int alternative, IElement* element,
    const FormLayout::IPageAnalysisParams*, IProgressCallback* progress, std::vector<CMatchedPage>& results)
{
    TOBJ_PRESUME(layout && !pages.empty());
    results.clear();
    CReportToProgress report(progress, pages);
    std::vector<CPageContent> contents;
    for (const CMatchPage& p : pages) {
        for (const TObj::CUnicodeString& warning : p.Analysis.Warnings)
            report.Message(warning.Str());
        contents.push_back(ContentOf(p.Analysis, p.PageNumber));
        // Pixels are read only for the searches that need them.
        if (p.Item)
            contents.back().ReadImage = [item = p.Item]() -> TObj::CPtr<Image::CBitmap> {
                // The result is null when the item has no image holder or the holder has no source
                // image, so whoever calls ReadImage has to test it.
                Image::IImageHolder* holder = item->GetImageHolder();
                Image::IImage* image = holder ? holder->GetSourceImage() : nullptr;
                return image ? image->GetBitmap() : nullptr;
            };
    }
    TObj::CPtr<ILayoutCompiler> compiler;
    try {
        compiler = TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler);
    } catch (const TObj::CException&) {
        // Without the layout language, code sections are reported as not evaluated.
    }
    // The documents in the pages: by the header and footer elements, within the page limits.
    std::vector<std::pair<int, int>> documents{{0, static_cast<int>(contents.size()) - 1}};
    // A search for a single element skips the split and keeps the one range over all pages.
    if (!element) {
        std::vector<IElement*> headers, footers;
        documentElements(layout, alternative, headers, footers);
        CDocumentLimits limits;
        limits.MinPages = layout->GetMinPages();
        limits.MaxPages = layout->GetMaxPages();
        limits.HasHeader = !headers.empty();
        limits.HasFooter = !footers.empty();
        std::vector<bool> header(contents.size(), false), footer(contents.size(), false);
        // A single page is one document whatever is found on it, so the searches are spared: the
        // flags stay false and SplitDocuments returns {0, 0}.
        if (contents.size() > 1)
            for (size_t k = 0; k < contents.size(); k++) {
                // The || ends the work for a page at the first hit: with three header elements and
                // the first one found, foundOn runs once, not three times.
                for (IElement* e : headers)
                    header[k] = header[k] || foundOn(contents[k], layout, compiler, m_baseFolder, e, &report);
                for (IElement* e : footers)
                    footer[k] = footer[k] || foundOn(contents[k], layout, compiler, m_baseFolder, e, &report);
            }
        documents = SplitDocuments(header, footer, limits);
    }
    for (size_t d = 0; d < documents.size(); d++) {
        std::vector<const CPageContent*> pointers;
        for (int k = documents[d].first; k <= documents[d].second; k++)
            pointers.push_back(&contents[k]);
        CLayoutMatcher matcher(layout, pointers, &report);
        matcher.SetCompiler(compiler);
        matcher.SetBaseFolder(m_baseFolder);
        const CMatchResult result = element ? matcher.MatchElement(element) : matcher.MatchAlternative(alternative);
        // The document's pages by id, so that its hypotheses follow them when they move or go.
        TStoredPages stored;
        // A page without an item has no id to store, so it is missing from this list although it
        // took part in the match.
        for (int k = documents[d].first; k <= documents[d].second; k++)
            if (const IPageItem* item = pages[static_cast<size_t>(k)].Item)
                stored.emplace_back(pages[static_cast<size_t>(k)].PageNumber, item->GetPageId());
        // Saved once per document; each of its pages then carries the same bytes, so a three-page
        // document returns three equal copies.
        const std::vector<uint8_t> hypotheses = SaveHypotheses(result.Result, dynamic_cast<ITemplateObject*>(layout), stored);
        for (const CPageContent* c : pointers) {
            CMatchedPage page;
            page.PageNumber = c->PageNumber;
            page.Hypotheses = hypotheses;
            page.Alternative = result.Alternative;
            // -1 marks a single-element search, which has no documents; otherwise this is the
            // index of the range, from 0.
            page.Document = element ? -1 : static_cast<int>(d);
            page.FirstOfDocument = c == pointers.front();
            for (const CMatchedBox& b : result.Boxes) {
                // Boxes find their page by number, so the page numbers within a document must
                // differ: two pages numbered 3 would each get the boxes of both.
                if (b.Page != c->PageNumber)
                    continue;
                // These flags come from the final match and not from the searches made for the
                // split, so single-page calls fill them as well. Block boxes do not count.
                if (auto* e = dynamic_cast<IElement*>(b.Object.Ptr()); e && !b.Block) {
                    page.HeaderFound = page.HeaderFound || e->IsHeaderElement();
                    page.FooterFound = page.FooterFound || e->IsFooterElement();
                }
                CMatchedLayoutBox box;
                box.Object = b.Object;
                // At 200 pixels per inch, an edge at 150 dots lands on pixel 100.
                box.Box = c->ToPixels(b.Box);
                for (const CBoxProperty& p : b.Properties)
                    box.Properties.Add(p);
                for (const TObj::CRect& r : b.SearchArea)
                    box.SearchArea.Add(c->ToPixels(r));
                box.Block = b.Block;
                box.Table = b.Table;
                page.Boxes.push_back(std::move(box));
            }
            results.push_back(std::move(page));
        }
    }
}

// The qualified name is needed: a plain LoadHypotheses would find this method itself. The callback
// turns a page id, the kind Match stores, into the page's present number.
TObj::CPtr<IHypothesisSet> CMatcherService::LoadHypotheses(const std::vector<uint8_t>& data, ITemplate* layout,
    const std::function<int(int pageId)>& pageNumberOf)
{
    return TObj::CPtr<IHypothesisSet>(
        Matching::LoadHypotheses(data, dynamic_cast<ITemplateObject*>(layout), pageNumberOf).Ptr());
}

} // namespace MorvathStudio::Matching
