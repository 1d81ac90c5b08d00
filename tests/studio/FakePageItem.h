/*
 * Answers the page item interface from public fields, so a test sets the fields and passes the
 * object to the code that reads page items. Most getters return their field unchanged, and a few
 * return fixed values. The place of a page in its document is worked out from the page number and
 * the document's first page, so these fields must agree with each other.
 */
#pragma once
// An engine page item made up in a test: every field a page row, the batch list or the
// classification log reads, set as the test needs.
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplateObject.h"

class CFakePageItem : public MorvathStudio::IPageItem {
public:
    // Serves as both page id and page number, so the two cannot differ in this fake.
    int Number = 0;
    int MatchedType = -1, ReferenceType = -1;
    bool MatchedHeader = false, MatchedFooter = false, ReferenceHeader = false, ReferenceFooter = false;
    MorvathStudio::CPageDocument Matched, Reference;
    int Added = 0, Removed = 0;
    TObj::CUnicodeString Comment, Source, Error;
    bool Training = false;
    // A plain pointer that is handed out as it stands: the test must keep the object alive while
    // the item is in use. Results holds its objects through CPtr instead.
    MorvathStudio::ITemplateObject* ReferenceObject = nullptr;
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> Results;

    // There is no batch, page or image behind the item, so it suits code that does without them or
    // checks for null.
    MorvathStudio::IBatch* GetBatch() const override { return nullptr; }
    MorvathStudio::IPage* GetPage() override { return nullptr; }
    int GetPageId() const override { return Number; }
    void GetResults(TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& results) const override { results = Results; }
    MorvathStudio::ITemplateObject* GetReferenceObject() const override { return ReferenceObject; }
    int GetPageNumber() const override { return Number; }
    bool HasPageData(int) const override { return false; }
    int GetSourceDocument() const override { return -1; }
    TObj::CUnicodeString GetSourcePath() const override { return Source; }
    int GetSourcePageNumber() const override { return 1; }
    int GetMatchedPageType() const override { return MatchedType; }
    bool IsMatchedHeaderPage() const override { return MatchedHeader; }
    bool IsMatchedFooterPage() const override { return MatchedFooter; }
    int GetReferencePageType() const override { return ReferenceType; }
    bool IsReferenceHeaderPage() const override { return ReferenceHeader; }
    bool IsReferenceFooterPage() const override { return ReferenceFooter; }
    MorvathStudio::CPageDocument GetMatchedDocument() const override { return Matched; }
    MorvathStudio::CPageDocument GetReferenceDocument() const override { return Reference; }
    // The page's place in its document, as the engine answers: not the document's number.
    int GetMatchedDocumentIndex() const override { return placeIn(Matched); }
    int GetReferenceDocumentIndex() const override { return placeIn(Reference); }
    int GetAddedAreaCount() const override { return Added; }
    int GetRemovedAreaCount() const override { return Removed; }
    TObj::CUnicodeString GetErrorText() const override { return Error; }
    TObj::CUnicodeString GetComment() const override { return Comment; }
    Image::IImageHolder* GetImageHolder() const override { return nullptr; }
    bool IsDeleted() const override { return false; }
    bool IsUsedForTraining() const override { return Training; }

private:
    int placeIn(const MorvathStudio::CPageDocument& document) const
    {
        // Places count from 1: page 7 of a document starting at page 5 gives 7 - 5 + 1 = 3. A
        // negative document or first page means the page has no document, and the answer is -1.
        return document.Document < 0 || document.FirstPage < 0 ? -1 : Number - document.FirstPage + 1;
    }
};
