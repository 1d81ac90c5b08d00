#pragma once
// The batch list's row of one engine page item: its icons and column texts, the properties
// pane's rows of the page, and the comparison of its classes with its reference class.
#include "Image/IImage.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "Project/CListItem.h"
#include "Project/CPropertyPresentation.h"
#include "Project/CPropertyRowList.h"
#include "teppaobj/CArray.h"

class CBatch;
namespace MorvathStudio {
class ITemplateObject;
}

// A page's result classes against its reference class.
enum TClassificationOutcome {
    CO_NoReferenceNoResult = 0,   // nothing to compare
    CO_OneSideMissing = 1,        // results without reference, or reference without result
    CO_ReferenceNotFound = 2,     // the reference is not among the results
    CO_ReferenceAmongSeveral = 3, // several results, the reference among them
    CO_SimilarToReference = 4,    // one other result whose similar names hold the reference
    CO_Exact = 5                  // exactly one result, the reference
};

class CPageItem : public CPropertyPresentation, public CListItem {
public:
    // The item must not be null.
    explicit CPageItem(MorvathStudio::IPageItem* item);

    MorvathStudio::IPageItem* GetEnginePageItem() const { return m_item; }

    // Enters the row into the batch and, when the batch has a list, appends it there.
    void AttachToBatch(CBatch& batch);
    // Takes the row out of the batch's list, then out of the batch.
    void DetachFromBatch(CBatch& batch);

    // The batch the row is in, null once it left it.
    CBatch* GetBatch() const { return m_batch; }

    // ---- CListItem ----
    // The row's own icon, 1 to 8, from the kinds of page data it holds.
    int GetImage() const override;
    // The training column tells the row whose check box was clicked last (the Shift anchor).
    int GetColumnImage(int column) const override;
    // The page number.
    TObj::CUnicodeString GetName() const override;
    TObj::CUnicodeString GetColumnText(int column) const override;

    // The base's refresh, then the batch list shows the row's texts and icons again.
    void Update() override;
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) override;
    void FillPropertyList(CPropertyRowList& rows) override;
    TObj::CUnicodeString GetDescription() const override;

    static TClassificationOutcome CompareClassificationResult(const MorvathStudio::ITemplateObject* reference,
        const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& results);
    static int GetClassificationResultIcon(const MorvathStudio::ITemplateObject* reference,
        const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& results);

private:
    TObj::CPtr<MorvathStudio::IPageItem> m_item;
    CBatch* m_batch = nullptr;
};

// The page sheets' pages are window classes, and which rows are selected is the batch view's to
// say: the windows part of the studio gives the object that makes the pages (no page is made
// before it is given).
class IPagePropertyPagesMaker {
public:
    virtual ~IPagePropertyPagesMaker() = default;
    // Appends the page of common facts and the comment over the holders, which it takes over.
    virtual void AddPageProperties(
        TObj::CPointerArray<Ostra::CPropertyPage>& pages, TObj::CPointerArray<CPresentationHolder>& holders) = 0;
    // Appends the page of an image's size, resolution and source.
    virtual void AddImageProperties(TObj::CPointerArray<Ostra::CPropertyPage>& pages, Image::IImageInfo* info) = 0;
    // The engine pages of the rows selected in the batch view, in any order.
    virtual void GetSelectedPages(MorvathStudio::CPageItems& pages) const = 0;
};
void SetPagePropertyPagesMaker(IPagePropertyPagesMaker* maker);
IPagePropertyPagesMaker* GetPagePropertyPagesMaker();

// The page-type text of the property rows: unmatched, or the number with header and footer marks.
TObj::CUnicodeString FormatPageTitle(int number, bool header, bool footer);
// The name of a source image's file format by the engine's format code; an unknown code gives an
// empty name (a page added by a newer engine must not break every refill of its rows).
TObj::CUnicodeString GetSourceFormatName(int formatCode);
