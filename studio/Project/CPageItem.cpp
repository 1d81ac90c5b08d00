/*
 * Turns one engine page item into a row of the batch list and into property rows and pages. Texts
 * and icons are read from the engine item on request and not kept here, so after a change Update
 * has to run for the list to show it. AttachToBatch and DetachFromBatch keep the batch, its list
 * and the row's batch pointer in step. Whether the current project is a classifier decides how
 * results are worded, and the static comparison of results with the reference feeds the result
 * icon.
 */
#include "Project/CPageItem.h"

#include <algorithm>

#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CClassificationResultPres.h"
#include "Project/CProject.h"
#include "Project/CPropertyRowList.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Only negative numbers count as missing; 0 is a number and is shown.
CUnicodeString numberOrEmpty(int number) { return number < 0 ? CUnicodeString() : CUnicodeString::FromInt(number); }

// The two marks are independent: number 2 with both flags gives "2 (H) (F)".
CUnicodeString pageTypeText(int number, bool header, bool footer)
{
    CUnicodeString text = numberOrEmpty(number);
    if (header) text += u" (H)";
    if (footer) text += u" (F)";
    return text;
}

// With no project open the answer is false, so callers take the layout branch.
bool inClassifier()
{
    const CProject* project = GetCurrentProject();
    return project != nullptr && project->IsClassifier();
}

// The classes of a classifier's page (a single class with the similar names it adds), or the
// layouts a layout project's page matched.
CUnicodeString resultsText(const IPageItem& item)
{
    CArray<CPtr<ITemplateObject>> results;
    item.GetResults(results);
    return inClassifier() ? GetTemplateObjectDisplayName(results) : JoinTemplateObjectNames(results);
}

// Compares by identity: another object with the same name does not match.
bool contains(const CArray<CPtr<ITemplateObject>>& objects, const ITemplateObject* object)
{
    for (int i = 0; i < objects.Size(); i++)
        if (objects[i].Ptr() == object) return true;
    return false;
}

IPagePropertyPagesMaker* pagePagesMaker = nullptr;

} // namespace

void SetPagePropertyPagesMaker(IPagePropertyPagesMaker* maker) { pagePagesMaker = maker; }
IPagePropertyPagesMaker* GetPagePropertyPagesMaker() { return pagePagesMaker; }

CPageItem::CPageItem(IPageItem* item) : m_item(item)
{
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
}

void CPageItem::AttachToBatch(CBatch& batch)
{
    // The batch and m_batch are set before the list is told, because a list that asks for the
    // row's icons while inserting it reaches the active row through m_batch.
    batch.AddPageItem(this);
    m_batch = &batch;
    if (IBatchList* list = batch.GetBatchView()) list->InsertPageRow(this);
}

void CPageItem::DetachFromBatch(CBatch& batch)
{
    // The reverse of attaching: the list lets go of the row while the batch still holds it, so it
    // never shows a row the batch has given up.
    if (IBatchList* list = batch.GetBatchView()) list->DeletePageRow(this);
    batch.RemovePageItem(this);
    m_batch = nullptr;
}

int CPageItem::GetImage() const
{
    // The three kinds of data add 1, 2 and 4 to a base of 1, so each combination has its own icon:
    // image objects with a reference layout give 1 + 1 + 4 = 6, and all three give 8.
    return 1 + (m_item->HasPageData(PDK_ImageObjects) ? 1 : 0) + (m_item->HasPageData(PDK_MatchingResultData) ? 2 : 0) +
           (m_item->HasPageData(PDK_ReferenceLayout) ? 4 : 0);
}

int CPageItem::GetColumnImage(int column) const
{
    constexpr int present = 11, absent = 12;
    switch (column) {
    case 0: return GetImage();
    case 1: return m_item->HasPageData(PDK_ImageObjects) ? present : absent;
    case 2: return m_item->HasPageData(PDK_MatchingResultData) ? present : absent;
    case 3: return m_item->HasPageData(PDK_ReferenceLayout) ? present : absent;
    case 16: {
        // A row outside a batch, or in a batch without a list, is never the anchor. A page used
        // for training gets 23, or 24 as the anchor; one not used gets 25 or 26.
        const IBatchList* list = m_batch ? m_batch->GetBatchView() : nullptr;
        const bool anchor = list && list->GetActivePageItem() == this;
        return (m_item->IsUsedForTraining() ? 23 : 25) + (anchor ? 1 : 0);
    }
    case 17: {
        CArray<CPtr<ITemplateObject>> results;
        m_item->GetResults(results);
        return GetClassificationResultIcon(m_item->GetReferenceObject(), results);
    }
    default: return absent;
    }
}

CUnicodeString CPageItem::GetName() const { return CUnicodeString::FromInt(m_item->GetPageNumber()); }

CUnicodeString CPageItem::GetColumnText(int column) const
{
    // Area counts are shown only when there is a reference layout or a matching result; otherwise
    // the cell stays blank instead of showing a count.
    const bool hasAreas = m_item->HasPageData(PDK_ReferenceLayout) || m_item->HasPageData(PDK_MatchingResult);
    switch (column) {
    case 0: return GetName();
    case 4: return pageTypeText(m_item->GetMatchedPageType(), m_item->IsMatchedHeaderPage(), m_item->IsMatchedFooterPage());
    case 5:
        return pageTypeText(m_item->GetReferencePageType(), m_item->IsReferenceHeaderPage(), m_item->IsReferenceFooterPage());
    case 6: return m_item->GetComment();
    case 7: return m_item->GetSourcePath();
    case 9: return hasAreas ? CUnicodeString::FromInt(m_item->GetAddedAreaCount()) : CUnicodeString();
    case 10: return hasAreas ? CUnicodeString::FromInt(m_item->GetRemovedAreaCount()) : CUnicodeString();
    // The number of the page's document, not the page's place in it.
    case 12: return numberOrEmpty(m_item->GetReferenceDocument().Document);
    case 13: return numberOrEmpty(m_item->GetMatchedDocument().Document);
    case 14: return resultsText(*m_item);
    case 15: {
        const ITemplateObject* reference = m_item->GetReferenceObject();
        return reference ? reference->GetName() : CUnicodeString();
    }
    // Columns that only carry an icon, such as 1 to 3, 16 and 17, end here with empty text.
    default: return {};
    }
}

void CPageItem::Update()
{
    // The list is found through the current project's batch, not through m_batch. Without a
    // project, batch or list only the base refresh happens.
    CPropertyPresentation::Update();
    CBatch* batch = GetCurrentProject() ? GetCurrentProject()->GetBatch() : nullptr;
    if (IBatchList* list = batch ? batch->GetBatchView() : nullptr) list->UpdatePageRow(this);
}

void CPageItem::CreatePropertyPages(CPointerArray<Ostra::CPropertyPage>& pages)
{
    IPagePropertyPagesMaker* maker = GetPagePropertyPagesMaker();
    if (maker == nullptr) return;
    // One page edits every selected page at once, held in batch order. A sheet asked for with
    // nothing selected (the row lost its selection on the way) edits this row alone.
    CPageItems selected;
    maker->GetSelectedPages(selected);
    CPointerArray<CPresentationHolder> holders;
    if (CBatch* batch = GetCurrentProject() ? GetCurrentProject()->GetBatch() : nullptr) {
        // The outer loop runs over the batch because the maker gives the selection in any order:
        // pages selected as 5, 2 are held as 2, 5. The break keeps a row from getting two holders
        // if its page is listed twice.
        for (int i = 0; i < batch->GetPageItemCount(); i++) {
            CPageItem* row = batch->GetPageItem(i);
            for (int j = 0; j < selected.Size(); j++)
                if (selected[j].Ptr() == row->GetEnginePageItem()) {
                    holders.Add(new CPresentationHolder(row, true));
                    break;
                }
        }
    }
    if (holders.IsEmpty()) holders.Add(new CPresentationHolder(this, true));
    maker->AddPageProperties(pages, holders);
}

void CPageItem::FillPropertyList(CPropertyRowList& rows)
{
    rows.AddIntProperty(CMessage("MSG_SH_PAGE_ID"), m_item->GetPageId(), CMessage("MSG_SH_PROPERTY_PAGEID_HINT"));
    rows.AddIntProperty(CMessage("MSG_SH_PAGE_NUMBER"), m_item->GetPageNumber(), CMessage("MSG_SH_PROPERTY_PAGENUMBER_HINT"));
    rows.AddStringProperty(CMessage("MSG_SH_SOURCE"), m_item->GetSourcePath(), CMessage("MSG_SH_PROPERTY_SOURCEIMAGEPATH_HINT"));
    rows.AddIntProperty(
        CMessage("MSG_SH_SOURCE_PAGE_NUMBER"), m_item->GetSourcePageNumber(), CMessage("MSG_SH_SOURCEPAGENUMBER_HINT"));
    const IBatch* batch = m_item->GetBatch();
    // A page without a batch gets the row with an empty path, so the row itself does not come and
    // go.
    rows.AddStringProperty(CMessage("MSG_SH_BATCH_PATH"), batch ? batch->GetPath() : CUnicodeString(),
        CMessage("MSG_SH_PROPERTY_BATCHPATH_HINT"));
    rows.AddStringProperty(CMessage("MSG_SH_PAGE_COMMENT"), m_item->GetComment(), CMessage("MSG_SH_PROPERTY_PAGECOMMENT_HINT"));
    rows.AddStringProperty(CMessage("MSG_SH_PAGE_ERROR"), m_item->GetErrorText(), CMessage("MSG_SH_PROPERTY_PAGEERROR_HINT"));
    // Pages of a classifier have classes; pages of a layout project have page types, documents
    // and matched layouts.
    if (inClassifier()) {
        rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_CLASSIFICATION_RESULT"), resultsText(*m_item),
            CMessage("MSG_SH_PROPERTY_CLASSIFICATION_RESULT"));
    } else {
        // FormatPageTitle serves here instead of pageTypeText, so a number of -1 reads as
        // unmatched in the pane, while the list column leaves it blank.
        rows.AddStringProperty(CMessage("MSG_SH_MATCHEDPAGETYPE"),
            FormatPageTitle(m_item->GetMatchedPageType(), m_item->IsMatchedHeaderPage(), m_item->IsMatchedFooterPage()),
            CMessage("MSG_SH_PROPERTY_MATCHEDPAGETYPE_HINT"));
        // Document numbers borrow the same function for its unmatched text; both flags are false
        // because a document has no header or footer mark.
        rows.AddStringProperty(CMessage("MSG_SH_MATCHED_DOC_NUM"), FormatPageTitle(m_item->GetMatchedDocument().Document, false, false),
            CMessage("MSG_SH_PROPERTY_MATCHED_DOC_NUM_HINT"));
        rows.AddStringProperty(CMessage("MSG_SH_ETALONPAGETYPE"),
            FormatPageTitle(m_item->GetReferencePageType(), m_item->IsReferenceHeaderPage(), m_item->IsReferenceFooterPage()),
            CMessage("MSG_SH_PROPERTY_ETALONPAGETYPE_HINT"));
        rows.AddStringProperty(CMessage("MSG_SH_ETALON_DOC_NUM"), FormatPageTitle(m_item->GetReferenceDocument().Document, false, false),
            CMessage("MSG_SH_PROPERTY_ETALON_DOC_NUM_HINT"));
        rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_MATCHED_TEMPLATE_NAME"), resultsText(*m_item),
            CMessage("MSG_SH_PROPERTY_MATCHED_TEMPLATE_NAME"));
    }
    rows.Title = CMessage("MSG_SH_PROPERTY_PAGEITEM_TYPENAME").UnicodeStr();
}

CUnicodeString CPageItem::GetDescription() const { return CMessage("MSG_SH_PAGE_DESCRIPTION").SubstParam(GetName()); }

// Tests run from the missing sides to the exact match, then similar names, then plain membership.
// For reference A: results {A} are exact, {B} with A among the similar names B adds is similar,
// {A, B} is among several, and {B, C} is not found.
TClassificationOutcome CPageItem::CompareClassificationResult(
    const ITemplateObject* reference, const CArray<CPtr<ITemplateObject>>& results)
{
    if (reference == nullptr) return results.IsEmpty() ? CO_NoReferenceNoResult : CO_OneSideMissing;
    if (results.IsEmpty()) return CO_OneSideMissing;
    if (results.Size() == 1) {
        if (results[0].Ptr() == reference) return CO_Exact;
        // Similar names count only for a single result that is a name and has adding them switched
        // on. Other single results fall through to the last line.
        if (auto* name = dynamic_cast<IClassificationPraxelName*>(results[0].Ptr()); name && name->GetAddSimilar()) {
            CArray<CPtr<IClassificationPraxelName>> similar;
            name->GetSimilarNames(similar);
            // Both sides have to be the same interface type before their addresses are compared,
            // hence the cast; a failed cast gives null, which cannot equal the reference.
            for (int i = 0; i < similar.Size(); i++)
                if (dynamic_cast<const ITemplateObject*>(similar[i].Ptr()) == reference) return CO_SimilarToReference;
        }
    }
    // A single result equal to the reference has already returned above, so "among several" needs
    // at least two results.
    return contains(results, reference) ? CO_ReferenceAmongSeveral : CO_ReferenceNotFound;
}

int CPageItem::GetClassificationResultIcon(const ITemplateObject* reference, const CArray<CPtr<ITemplateObject>>& results)
{
    // Icons of the outcomes in their order.
    static const int icons[] = {12, 30, 29, 28, 28, 27};
    // The outcome's value is the index, so the table must have an entry for each outcome in enum
    // order. Outcomes 3 and 4 share icon 28; an exact match, 5, gives 27.
    return icons[CompareClassificationResult(reference, results)];
}

CUnicodeString FormatPageTitle(int number, bool header, bool footer)
{
    // Only -1 means unmatched, and it drops the header and footer marks; other numbers are printed
    // as they are.
    if (number == -1) return CMessage("MSG_SH_PAGE_TITLE_UNMATCHED").UnicodeStr();
    CUnicodeString text = CUnicodeString::FromInt(number);
    if (header) text += CMessage("MSG_SH_PAGE_TITLE_HEADER").UnicodeStr();
    if (footer) text += CMessage("MSG_SH_PAGE_TITLE_FOOTER").UnicodeStr();
    return text;
}

CUnicodeString GetSourceFormatName(int formatCode)
{
    static const struct {
        int Code;
        const char16_t* Name;
    } formats[] = {{1, u"BMP"}, {2, u"DCX"}, {4, u"JPEG"}, {7, u"PCX"}, {9, u"PNG"}, {10, u"TIFF"}, {12, u"PDF"}};
    // The codes have gaps, so the table is searched, not indexed: 4 gives "JPEG", while 3 finds
    // nothing and gives an empty name.
    for (const auto& format : formats)
        if (format.Code == formatCode) return format.Name;
    return {};
}
