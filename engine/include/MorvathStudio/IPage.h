#pragma once
// A page of the batch: the page item (its row in the batch, always there) and the page (its
// images and layouts, opened on demand).
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {
class IImageHolder;
}
namespace TemplateGeneration {
class IPageDraftLayout;
}
namespace VozeVuzeduva {
class IDocumentAnalyzerCallback;
}

namespace MorvathStudio {

class IBatch;
class IBoxes;
class IPage;
class IPrerecognitionAreaBox;
class ITemplateObject;
class ITemplateObjectBoxes;

// A document a page belongs to: its number and its first and last page numbers; all -1 when
// the page belongs to none.
struct CPageDocument {
    int Document = -1;
    int FirstPage = -1;
    int LastPage = -1;
};

class IPageItem : public virtual TObj::IObject {
public:
    virtual IBatch* GetBatch() const = 0;                                            // slot 0
    // The page, opened when it is not open yet.
    virtual IPage* GetPage() = 0;                                                    // slot 1
    virtual int GetPageId() const = 0;                                               // slot 2
    // The classes (layout names) or templates the page was matched to.
    virtual void GetResults(TObj::CArray<TObj::CPtr<ITemplateObject>>& results) const = 0; // slot 3
    // The page's reference class or alternative; null for none.
    virtual ITemplateObject* GetReferenceObject() const = 0;                         // slot 4
    virtual int GetPageNumber() const = 0;                                           // slot 5
    virtual bool HasPageData(int kind) const = 0;                                    // slot 6; TPageDataKind bit
    // The source document the page came from, -1 when none.
    virtual int GetSourceDocument() const = 0;                                       // slot 7
    virtual TObj::CUnicodeString GetSourcePath() const = 0;                          // slot 8
    virtual int GetSourcePageNumber() const = 0;                                     // slot 9
    virtual int GetMatchedPageType() const = 0;                                      // slot 10; -1 none
    virtual bool IsMatchedHeaderPage() const = 0;                                    // slot 11
    virtual bool IsMatchedFooterPage() const = 0;                                    // slot 12
    virtual int GetReferencePageType() const = 0;                                    // slot 13; -1 none
    virtual bool IsReferenceHeaderPage() const = 0;                                  // slot 14
    virtual bool IsReferenceFooterPage() const = 0;                                  // slot 15
    virtual CPageDocument GetMatchedDocument() const = 0;                            // slot 16
    virtual CPageDocument GetReferenceDocument() const = 0;                          // slot 17
    // The page's 1-based place in its matched or reference document, -1 when none.
    virtual int GetMatchedDocumentIndex() const = 0;                                 // slot 18
    virtual int GetReferenceDocumentIndex() const = 0;                               // slot 19
    // Areas the matched layout added to and removed from the reference layout.
    virtual int GetAddedAreaCount() const = 0;                                       // slot 20
    virtual int GetRemovedAreaCount() const = 0;                                     // slot 21
    virtual TObj::CUnicodeString GetErrorText() const = 0;                           // slot 22
    virtual TObj::CUnicodeString GetComment() const = 0;                             // slot 23
    virtual Image::IImageHolder* GetImageHolder() const = 0;                         // slot 24
    virtual bool IsDeleted() const = 0;                                              // slot 25
    virtual bool IsUsedForTraining() const = 0;                                      // slot 26
};

// A page's layout as boxes: the matched layout, or the reference layout (editable).
class IPageLayout : public virtual TObj::IObject {
public:
    virtual IBoxes* GetBlockBoxes() const = 0;
    // The element boxes; those of the reference layout are an ITemplateObjectBoxes.
    virtual IBoxes* GetElementBoxes() const = 0;
};

class IPage : public virtual TObj::IObject {
public:
    virtual IPageItem* GetPageItem() const = 0;                                      // slot 0
    // The page's images (source and black-and-white); null when it has none.
    virtual Image::IImageHolder* GetImageHolder() const = 0;                         // slot 1
    // Writes the page's changes into the project.
    virtual void Save() = 0;                                                         // slot 2
    virtual bool HasReferenceLayoutChanges() const = 0;                              // slot 3
    virtual IPageLayout* GetMatchedLayout() const = 0;                               // slot 4; null when not matched
    virtual bool HasReferenceLayout() const = 0;                                     // slot 5
    virtual IPageLayout* GetReferenceLayout() const = 0;                             // slot 6
    virtual TemplateGeneration::IPageDraftLayout* GetDraftLayout() const = 0;        // slot 7
    // The image objects extracted from the page; null when there are none.
    virtual IBoxes* GetImageObjects() const = 0;                                     // slot 8
    virtual IPrerecognitionAreaBox* GetPrerecognitionAreaBox() const = 0;            // slot 9
    // Drops the page's loaded data (images, layouts) until they are asked for again.
    virtual void ReleasePageData() = 0;                                              // slot 10
    // Who hears the progress of this page's analysis on the calling thread (null: nobody); the
    // caller keeps it alive until it sets another.
    virtual void SetAnalysisCallback(VozeVuzeduva::IDocumentAnalyzerCallback* callback) = 0;
};

} // namespace MorvathStudio
