#pragma once
// The batch of a project: its page items in page order, the pages opened for display, and the
// operations over pages. The pages' data lives in the project's content; long requests report
// through the progress callback and stop when it answers false.
#include <unordered_map>

#include "CBatchPages.h"
#include "CEnginePageItem.h"
#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/IBatch.h"

namespace Image {
class IImage;
class IImageProgress;
class IImageDocument;
class IImageServices;
}

namespace MorvathStudio {

class CEnginePage;
class CEngineProject;
class CProjectContent;

class CEngineBatch : public IBatch, public IPageItems {
public:
    explicit CEngineBatch(CEngineProject* project);
    ~CEngineBatch() override;

    // IPageItems
    int GetCount() const override;
    IPageItem* GetItem(int index) const override;

    // IBatch
    IPageItems* GetPageItems() const override { return const_cast<CEngineBatch*>(this); }
    TObj::CUnicodeString GetPath() const override;
    void SetProgressCallback(IProgressCallback* callback) override { m_progress = callback; }
    IPage* GetPage(IPageItem* item) override;
    void CloseOpenPage() override;
    IPageItem* GetPageItem(int pageNumber) const override;
    // The hypotheses stored for the open page, read once per change of its page data.
    IHypothesisSet* GetMatchingResult() const override;
    void AddFiles(const TObj::CArray<TObj::CUnicodeString>& paths, CPageItems& added,
        Image::IImagePasswordCallback* passwords, const IImagePreprocessingParams* params) override;
    void JoinIntoDocument(const CPageItems& pages, int first, int count) override;
    void AssignToPraxelName(const CPageItems& pages, IClassificationPraxelName* name) override;
    void DeletePages(const CPageItems& pages) override;
    void MovePages(const CPageItems& pages, int position) override;
    void ProcessImageOperation(const CPageItems& pages, int operation) override;
    void DeletePageData(const CPageItems& pages, int kinds) override;
    void SaveMatchedLayoutToReferenceLayout(const CPageItems& pages) override;
    void ExtractImageObjects(const CPageItems& pages, const TObj::IObject* recognition,
        const VozeVuzeduva::IRestrictionRect* area, bool extract2DBarcodes) override;
    void Match(const CPageItems& pages, ITemplate* layout, int alternative, const FormLayout::IPageAnalysisParams* params) override;
    void MatchElement(const CPageItems& pages, ITemplate* layout, IElement* element, const FormLayout::IPageAnalysisParams* params) override;
    void CorrectOrientation(const CPageItems& pages, const FormLayout::IPageAnalysisParams* params) override;
    void Classify(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams* params,
        IClassificationCallback* callback) override;
    void TrainAutoClassifier(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams* params,
        const TObj::IObject* recognition, bool retrain, IClassificationCallback* callback) override;
    void InitializeTree(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams* params,
        const TObj::IObject* recognition, bool replaceNames, bool replaceClasses, IClassificationCallback* callback) override;
    void SetComment(const CPageItems& pages, const TObj::CUnicodeString& comment) override;
    void ReportPageError(int pageNumber, const TObj::CUnicodeString& text) override;
    void SetReferenceObject(const CPageItems& pages, ITemplateObject* object) override;
    void AssembleDocuments(const CPageItems& pages, bool notFixedCount, int count) override;
    void SetUsedForTraining(const CPageItems& pages, bool used) override;
    void SetHeaderMarks(const CPageItems& pages, bool set) override;
    void SetFooterMarks(const CPageItems& pages, bool set) override;
    void RemoveDocumentAssembling(const CPageItems& pages) override;
    void GetPagesMarkedWithDrafts(const TObj::CArray<TObj::CPtr<TemplateGeneration::IDraftElement>>& drafts,
        CPageItems& marked, CPageItems& sources) const override;
    void GetPagesMarkedWithElement(const ITemplateObject* element, CPageItems& pages) const override;
    void GetPagesMarkedWithElements(const TObj::CArray<TObj::CPtr<ITemplateObject>>& elements, CPageItems& all,
        CPageItems& some) const override;
    bool HasPendingSave() const override;
    TObj::CRect GetPageImageRect(int pageNumber) const override;
    int GetPageResolution(int pageNumber) const override;
    void UpdatePageImageInfo(int pageNumber) override;
    bool HasIdleWork() const override;
    void DoIdleWork() override;

    // Engine side.
    CEngineProject* Project() const { return m_project; }
    // Joins the items loaded into the content (after opening the project).
    void AttachLoadedItems();
    // Forgets everything (the project closes): items report themselves deleted.
    void Detach();
    // The page's data of one kind: from memory, else read from the project file.
    const std::vector<uint8_t>& GetPageData(CEnginePageItem* item, unsigned kind);
    // The image of a page item: an opened page's, else that of a page kept for this alone, so
    // that reading images neither changes the page open for display nor keeps every image.
    Image::IImageHolder* ImageHolderOf(CEnginePageItem* item);
    void SetPageData(CEnginePageItem* item, unsigned kind, std::vector<uint8_t> content);
    // Removes one kind of a page's data without touching the opened page.
    void RemovePageData(CPageRecord* page, unsigned kind);
    // The batch's own callback, else the project's.
    IProgressCallback* ProgressCallback() const;
    // Boxes the matched layout adds to the reference layout, and boxes it leaves out.
    std::pair<int, int> CountAreaChanges(CEnginePageItem* item);
    // Full path of a page's image file.
    TObj::CUnicodeString GetImagePath(const CPageRecord* page) const;
    // Reads a page's image from its file (the check error of the image services when it cannot).
    TObj::CPtr<Image::IImage> ReadPageImage(const CPageRecord* page) const;
    Image::IImageServices* ImageServices() const;
    // Whether anything of the pages changed since the last save.
    bool IsModified() const;
    // The page's analysis for `request`: the stored one (page data of kind 1) while it answers
    // the same request, else a new one, which is stored. `analysed` tells which. Raises the
    // analysis' errors, and the silent user exception when the progress callback stops it.
    FormLayout::CPageAnalysis AnalysePage(CEnginePageItem* item, const FormLayout::CPageAnalysisRequest& request,
        bool* analysed = nullptr);

private:
    CEngineProject* m_project;
    IProgressCallback* m_progress = nullptr;
    mutable TObj::CPtr<Image::IImageServices> m_imageServices;
    std::unordered_map<const CPageRecord*, TObj::CPtr<CEnginePage>> m_openedPages;
    TObj::CPtr<CEnginePage> m_openPage;
    // The page that lends its image to a page item not opened (see ImageHolderOf).
    TObj::CPtr<CEnginePage> m_imagePage;

    CProjectContent& content() const;
    CEnginePageItem* itemByNumber(int pageNumber) const;
    CBatchPages::TPageList records(const CPageItems& pages) const;
    CPageItems items(const CBatchPages::TPageList& pages) const;
    // Asks the callback whether to go on; true without a callback.
    bool proceed() const;
    // Reports the progress of a request over many items and asks whether to go on.
    bool step(int done, int total) const;
    void changed(CPageRecord* page) const;
    // Adds the pages of one file; returns the new items.
    void addFile(const TObj::CUnicodeString& path, CPageItems& added, Image::IImagePasswordCallback* passwords,
        const IImagePreprocessingParams* params);
    void addPages(const TObj::CUnicodeString& path, Image::IImageDocument& document, int count, CPageItems& added,
        const IImagePreprocessingParams* params);
    // Writes `image` as a new image file of `page` (the old file goes once the project is saved).
    // `progress`, when given, hears how the writing of a large image goes and may stop it.
    void storeImage(CEnginePageItem* page, Image::IImage* image, Image::IImageProgress* progress = nullptr);
    void forgetPage(const CPageRecord* page);
    // Turns the page's image upright and straight as the switches say, dropping what was placed
    // on the old image; false when nothing changed.
    bool straighten(CEnginePageItem* item, bool rotation, bool upsideDown, bool deskew);
    // The image upright and straight, or `image` itself when nothing had to change.
    TObj::CPtr<Image::IImage> straightened(Image::IImage* image, bool rotation, bool upsideDown, bool deskew) const;
    // Opened pages read their layouts again after their page data changed.
    void pageDataChanged(const CPageRecord* page);
    // Removes the page's data of `kinds` with unsaved edits of it, outside any progress of its
    // own (a step of a larger operation must not be stopped half-way); false when it had none.
    bool dropPageData(CPageRecord* page, unsigned kinds);
    // How many of `objects` have boxes in the page's reference layout.
    int countMarked(CEnginePageItem* item, const TObj::CArray<const ITemplateObject*>& objects) const;
    [[noreturn]] static void unavailable(const char* operation);
    // Matches the pages document by document: consecutive pages of one source document go
    // together, a page of none goes alone. A cancel keeps what was matched before it.
    void matchPages(const CPageItems& pages, ITemplate* layout, int alternative, IElement* element);
    mutable TObj::CPtr<IHypothesisSet> m_matchingResult;
    mutable const CPageRecord* m_matchingResultPage = nullptr;
    mutable std::vector<uint8_t> m_matchingResultData;   // what m_matchingResult was read from
};

} // namespace MorvathStudio
