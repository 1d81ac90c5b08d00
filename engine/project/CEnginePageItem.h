#pragma once
// A page item of the batch: the page's row, always there while the page is in the batch. Its
// data is the page record it derives from.
#include <utility>

#include "CPageRecord.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplateObject.h"

namespace MorvathStudio {

class CEngineBatch;

class CEnginePageItem : public IPageItem, public CPageRecord {
public:
    // IPageItem
    IBatch* GetBatch() const override;
    IPage* GetPage() override;
    int GetPageId() const override { return static_cast<int>(Id); }
    void GetResults(TObj::CArray<TObj::CPtr<ITemplateObject>>& results) const override;
    ITemplateObject* GetReferenceObject() const override;
    int GetPageNumber() const override { return Number; }
    bool HasPageData(int kind) const override { return (DataKinds & static_cast<unsigned>(kind)) != 0; }
    int GetSourceDocument() const override { return SourceDocument; }
    TObj::CUnicodeString GetSourcePath() const override { return SourcePath; }
    int GetSourcePageNumber() const override { return SourcePage; }
    // 1 for the first page of its matched document, 2 for the others, -1 without one.
    int GetMatchedPageType() const override;
    bool IsMatchedHeaderPage() const override { return HasFlag(PF_MatchedHeader); }
    bool IsMatchedFooterPage() const override { return HasFlag(PF_MatchedFooter); }
    int GetReferencePageType() const override;
    bool IsReferenceHeaderPage() const override { return HasFlag(PF_Header); }
    bool IsReferenceFooterPage() const override { return HasFlag(PF_Footer); }
    CPageDocument GetMatchedDocument() const override;
    CPageDocument GetReferenceDocument() const override;
    int GetMatchedDocumentIndex() const override;
    int GetReferenceDocumentIndex() const override;
    // Boxes of the matched layout with no box of the same object and instances in the
    // reference layout, and the reverse; 0 unless the page has both layouts.
    int GetAddedAreaCount() const override;
    int GetRemovedAreaCount() const override;
    TObj::CUnicodeString GetErrorText() const override { return ErrorText; }
    TObj::CUnicodeString GetComment() const override { return Comment; }
    Image::IImageHolder* GetImageHolder() const override;
    bool IsDeleted() const override { return m_batch == nullptr; }
    bool IsUsedForTraining() const override { return HasFlag(PF_Training); }

    // The batch sets itself when the item joins it and clears it when the item leaves.
    void SetBatch(CEngineBatch* batch) { m_batch = batch; }
    // The page's layouts changed: the area counts are made again when next asked for.
    void ForgetAreaCounts() { m_areaCounts = {-1, -1}; }
    CEngineBatch* Batch() const { return m_batch; }

private:
    CEngineBatch* m_batch = nullptr;
    mutable std::pair<int, int> m_areaCounts{-1, -1};

    const std::pair<int, int>& areaCounts() const;
};

} // namespace MorvathStudio
