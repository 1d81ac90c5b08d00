/*
 * Answers a page row's questions through its batch, the batch's project and the project's page
 * list; the item itself keeps only its record and a cached pair of area counts. Without a batch,
 * the lookups give null, -1 or a default value. Objects are stored as keys and resolved again at
 * each call.
 */
#include "CEnginePageItem.h"

#include "CEngineBatch.h"
#include "CEngineProject.h"

namespace MorvathStudio {

IBatch* CEnginePageItem::GetBatch() const
{
    return m_batch;
}

IPage* CEnginePageItem::GetPage()
{
    return m_batch ? m_batch->GetPage(this) : nullptr;
}

void CEnginePageItem::GetResults(TObj::CArray<TObj::CPtr<ITemplateObject>>& results) const
{
    results.DeleteAll();
    if (!m_batch)
        return;
    // A name that no longer resolves is skipped, so the results can be fewer than the stored
    // names.
    for (const auto& name : ResultObjects)
        if (ITemplateObject* object = m_batch->Project()->FindReferenceObject(name))
            results.Add(TObj::CPtr<ITemplateObject>(object));
}

ITemplateObject* CEnginePageItem::GetReferenceObject() const
{
    if (!m_batch || ReferenceObject.IsEmpty())
        return nullptr;
    return m_batch->Project()->FindReferenceObject(ReferenceObject);
}

int CEnginePageItem::GetReferencePageType() const
{
    return m_batch ? m_batch->Project()->Content().Pages.GetReferencePageType(this) : -1;
}

CPageDocument CEnginePageItem::GetReferenceDocument() const
{
    if (!m_batch)
        return {};
    const CDocumentSpan span = m_batch->Project()->Content().Pages.GetReferenceDocument(this);
    return {span.Id, span.FirstPage, span.LastPage};
}

int CEnginePageItem::GetReferenceDocumentIndex() const
{
    const CPageDocument document = GetReferenceDocument();
    // Counts from 1: page 7 of a document starting at page 5 gives 7 - 5 + 1 = 3.
    return document.Document == -1 ? -1 : Number - document.FirstPage + 1;
}

CPageDocument CEnginePageItem::GetMatchedDocument() const
{
    if (!m_batch)
        return {};
    const CDocumentSpan span = m_batch->Project()->Content().Pages.GetMatchedDocument(this);
    return {span.Id, span.FirstPage, span.LastPage};
}

int CEnginePageItem::GetMatchedDocumentIndex() const
{
    // Stays -1 without a batch; otherwise the page list fills it in, and the returned span is not
    // needed.
    int place = -1;
    if (m_batch)
        m_batch->Project()->Content().Pages.GetMatchedDocument(this, &place);
    return place;
}

int CEnginePageItem::GetMatchedPageType() const
{
    const int place = GetMatchedDocumentIndex();
    return place == -1 ? -1 : (place == 1 ? 1 : 2);
}

const std::pair<int, int>& CEnginePageItem::areaCounts() const
{
    // A negative first count means not counted yet. Zeros are stored before the test, so a page
    // lacking either layout is not examined again until ForgetAreaCounts resets the pair.
    if (m_areaCounts.first < 0) {
        m_areaCounts = {0, 0};
        if (m_batch && HasPageData(PDK_MatchingResult) && HasPageData(PDK_ReferenceLayout))
            m_areaCounts = m_batch->CountAreaChanges(const_cast<CEnginePageItem*>(this));
    }
    return m_areaCounts;
}

int CEnginePageItem::GetAddedAreaCount() const
{
    return areaCounts().first;
}

int CEnginePageItem::GetRemovedAreaCount() const
{
    return areaCounts().second;
}

Image::IImageHolder* CEnginePageItem::GetImageHolder() const
{
    return m_batch ? m_batch->ImageHolderOf(const_cast<CEnginePageItem*>(this)) : nullptr;
}

} // namespace MorvathStudio
