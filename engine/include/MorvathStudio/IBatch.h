#pragma once
// The batch: the pages of a project, and every operation the engine runs over pages. Requests
// that take a list of pages report through the batch's progress callback.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {
class IImagePasswordCallback;
}
namespace FormLayout {
class IPageAnalysisParams;
}
namespace VozeVuzeduva {
class IRestrictionRect;
}
namespace TemplateGeneration {
class IDraftElement;
}

namespace MorvathStudio {

class IClassificationCallback;
class IClassificationPraxelName;
class IClassificationTree;
class IElement;
class IHypothesisSet;
class IImagePreprocessingParams;
class IPage;
class IPageItem;
class IProgressCallback;
class ITemplate;
class ITemplateObject;

using CPageItems = TObj::CArray<TObj::CPtr<IPageItem>>;

// The page items of a batch in batch order.
class IPageItems : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;
    virtual IPageItem* GetItem(int index) const = 0;
};

class IBatch : public virtual TObj::IObject {
public:
    virtual IPageItems* GetPageItems() const = 0;                                    // slot 0
    virtual TObj::CUnicodeString GetPath() const = 0;                                // slot 1
    virtual void SetProgressCallback(IProgressCallback* callback) = 0;               // slot 2
    // The page of `item`, opened when it is not open yet.
    virtual IPage* GetPage(IPageItem* item) = 0;                                     // slot 3
    // Closes the page opened last for display.
    virtual void CloseOpenPage() = 0;                                                // slot 4
    virtual IPageItem* GetPageItem(int pageNumber) const = 0;                        // slot 5
    // The matching result of the open page (the hypotheses of the template's top element).
    virtual IHypothesisSet* GetMatchingResult() const = 0;                           // slot 6
    // Adds image files; the new page items are appended to `added`.
    virtual void AddFiles(const TObj::CArray<TObj::CUnicodeString>& paths, CPageItems& added, Image::IImagePasswordCallback* passwords, const IImagePreprocessingParams* params) = 0; // slot 7
    // Joins pages into one source document (`first` and `count`: 0 for all).
    virtual void JoinIntoDocument(const CPageItems& pages, int first, int count) = 0; // slot 8
    virtual void AssignToPraxelName(const CPageItems& pages, IClassificationPraxelName* name) = 0; // slot 9
    virtual void DeletePages(const CPageItems& pages) = 0;                           // slot 10
    // Moves pages after page number `position` (0: to the front), renumbering the batch.
    virtual void MovePages(const CPageItems& pages, int position) = 0;               // slot 11
    virtual void ProcessImageOperation(const CPageItems& pages, int operation) = 0;  // slot 12
    // Deletes page data of the kinds in `kinds` (TPageDataKind bits).
    virtual void DeletePageData(const CPageItems& pages, int kinds) = 0;             // slot 13
    virtual void SaveMatchedLayoutToReferenceLayout(const CPageItems& pages) = 0;    // slot 14
    virtual void ExtractImageObjects(const CPageItems& pages, const TObj::IObject* recognition, const VozeVuzeduva::IRestrictionRect* area, bool extract2DBarcodes) = 0; // slot 15
    // Matches alternative `alternative` (-1: the template) on the pages.
    virtual void Match(const CPageItems& pages, ITemplate* layout, int alternative, const FormLayout::IPageAnalysisParams* params) = 0; // slot 16
    virtual void MatchElement(const CPageItems& pages, ITemplate* layout, IElement* element, const FormLayout::IPageAnalysisParams* params) = 0; // slot 17
    virtual void CorrectOrientation(const CPageItems& pages, const FormLayout::IPageAnalysisParams* params) = 0; // slot 18
    virtual void Classify(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams* params, IClassificationCallback* callback) = 0; // slot 19
    virtual void TrainAutoClassifier(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams* params, const TObj::IObject* recognition, bool retrain, IClassificationCallback* callback) = 0; // slot 20
    // Builds classes and layout names from the pages' reference classes.
    virtual void InitializeTree(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams* params, const TObj::IObject* recognition, bool replaceNames, bool replaceClasses, IClassificationCallback* callback) = 0; // slot 21
    virtual void SetComment(const CPageItems& pages, const TObj::CUnicodeString& comment) = 0; // slot 22
    // Keeps an error the studio met while showing a page.
    virtual void ReportPageError(int pageNumber, const TObj::CUnicodeString& text) = 0; // slot 23
    // Makes `object` (an alternative or a layout name; null: none) the pages' reference.
    virtual void SetReferenceObject(const CPageItems& pages, ITemplateObject* object) = 0; // slot 24
    // Groups the pages into reference documents, each beginning with a header mark and ending
    // with a footer mark. The switch is "not by page count": false cuts runs of `count` pages
    // (at least 1), true makes one document per run of pages of one source document.
    virtual void AssembleDocuments(const CPageItems& pages, bool notFixedCount, int count) = 0; // slot 25
    virtual void SetUsedForTraining(const CPageItems& pages, bool used) = 0;         // slot 26
    virtual void SetHeaderMarks(const CPageItems& pages, bool set) = 0;
    virtual void SetFooterMarks(const CPageItems& pages, bool set) = 0;
    virtual void RemoveDocumentAssembling(const CPageItems& pages) = 0;
    // Pages whose reference layout holds the drafts (`marked`) and those the drafts were made
    // from (`sources`).
    virtual void GetPagesMarkedWithDrafts(const TObj::CArray<TObj::CPtr<TemplateGeneration::IDraftElement>>& drafts, CPageItems& marked, CPageItems& sources) const = 0;
    virtual void GetPagesMarkedWithElement(const ITemplateObject* element, CPageItems& pages) const = 0;
    virtual void GetPagesMarkedWithElements(const TObj::CArray<TObj::CPtr<ITemplateObject>>& elements, CPageItems& all, CPageItems& some) const = 0;
    // Whether opened pages still hold data to be written.
    virtual bool HasPendingSave() const = 0;
    // Size (pixels) and resolution of a page's image, as recorded.
    virtual TObj::CRect GetPageImageRect(int pageNumber) const = 0;
    virtual int GetPageResolution(int pageNumber) const = 0;
    // Records the size and resolution of a page image changed outside.
    virtual void UpdatePageImageInfo(int pageNumber) = 0;
    virtual bool HasIdleWork() const = 0;
    virtual void DoIdleWork() = 0;
};

} // namespace MorvathStudio
