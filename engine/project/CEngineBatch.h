#pragma once
// The batch of a project: its page items in page order, the pages opened for display, and the
// operations over pages. The pages' data lives in the project's content; long requests report
// through the progress callback and stop when it answers false.
#include <exception>
#include <functional>
#include <unordered_map>

#include "CBatchPages.h"
#include "CEnginePageItem.h"
#include "FormLayout/PageAnalysis.h"
#include "IGenericNotify.h"
#include "Image/IImage.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/ILayoutMatcher.h"

namespace Image {
class IImage;
class IImageProgress;
class IImageDocument;
class IImageServices;
}

namespace VozeVuzeduva {
class IRestrictionRect;
}

namespace MorvathStudio {

class CEnginePage;
class IPreRecognitionParams;
class CEngineProject;
class CPageWorkers;
class CProjectContent;

// The analysis request of pre-recognition parameters (null: the defaults) for one page.
FormLayout::CPageAnalysisRequest requestFor(const IPreRecognitionParams* params, const VozeVuzeduva::IRestrictionRect* area,
    bool extract2DBarcodes, const CPageRecord* page);

class CEngineBatch : public IBatch, public IPageItems {
    // Classifying, training and tree initialisation run over the batch's pages.
    friend class CBatchClassification;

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
    // The item's page as GetPage opens it, without making it the open page (training reads
    // pages without changing the one the views show).
    CEnginePage* PageOf(CEnginePageItem* item);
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
    // The page's analysis for `request` on this thread: the stored one (page data of kind 1)
    // while it answers the same request, else a new one, which is stored. `analysed` tells
    // which. Raises the analysis' errors, and the silent user exception when the progress
    // callback stops it.
    FormLayout::CPageAnalysis AnalysePage(CEnginePageItem* item, const FormLayout::CPageAnalysisRequest& request,
        bool* analysed = nullptr);
    // Worker threads of the batch's requests over many pages; 0 (the default) takes the
    // engine's setting, else one per core.
    void SetWorkerThreads(int threads) { m_workerThreads = threads; }

private:
    CEngineProject* m_project;
    IProgressCallback* m_progress = nullptr;
    int m_workerThreads = 0;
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
    // Whether the page has change marks: a save would write its row or some of its data.
    static bool hasChanges(const CPageRecord* page);
    // Clears the page's change marks when the file holds the page as a save would write it.
    void forgetChangesTheFileHolds(CPageRecord* page);
    // Writes `image` as a new image file of `page` (the old file goes once the project is saved).
    void storeImage(CEnginePageItem* page, Image::IImage* image);
    // The format code page images of the least colour type `least` are kept in.
    static int pageImageFormat(Image::TColorType least);
    // The project's page image folder, made when missing; raises when the project only borrows it.
    TObj::CUnicodeString imageFolderForWriting() const;
    // A name for a new image file of `page` in `format` that no file in `folder` has.
    TObj::CUnicodeString freeImageName(const TObj::CUnicodeString& folder, const CPageRecord* page, int format) const;
    // Writes `image` at the least depth that holds its pixels as `folder`/`base` with the
    // extension of its format, whose code comes back in `format`; the file's name. `progress`
    // (may be null) is asked band by band and stops the write with the user exception.
    static TObj::CUnicodeString writePageImage(const Image::IImageServices& services, Image::IImage* image,
        const TObj::CUnicodeString& folder, const TObj::CUnicodeString& base, Image::IImageProgress* progress, int& format);
    // Makes the file `name` the page's image, of the size and resolution of `image`.
    void adoptImage(CEnginePageItem* page, const TObj::CUnicodeString& name, const Image::IImage& image);
    void forgetPage(const CPageRecord* page);
    // Turns the page's image upright and straight as the switches say, dropping what was placed
    // on the old image; false when nothing changed.
    bool straighten(CEnginePageItem* item, bool rotation, bool upsideDown, bool deskew);
    // The image upright and straight, or `image` itself when nothing had to change.
    // `progress` (may be null) is asked as the work goes on and stops it with the user exception.
    static TObj::CPtr<Image::IImage> straightened(Image::IImageServices& services, Image::IImage* image, bool rotation,
        bool upsideDown, bool deskew, FormLayout::IPageAnalysisProgress* progress = nullptr);
    // Opened pages read their layouts again after their page data changed.
    void pageDataChanged(const CPageRecord* page);
    // Removes the page's data of `kinds` with unsaved edits of it, outside any progress of its
    // own (a step of a larger operation must not be stopped half-way); false when it had none.
    bool dropPageData(CPageRecord* page, unsigned kinds);
    // How many of `objects` have boxes in the page's reference layout.
    int countMarked(CEnginePageItem* item, const TObj::CArray<const ITemplateObject*>& objects) const;
    // A page's analysis as the workers hand it back.
    struct CAnalysedPage {
        FormLayout::CPageAnalysis Analysis;
        bool Analysed = false;   // made now (and stored), not read from the page data
    };
    using TAnalysisRequestOf = std::function<FormLayout::CPageAnalysisRequest(const CPageRecord*)>;
    using TAnalysedPageDone = std::function<void(int, CAnalysedPage&, std::exception_ptr)>;
    // The analyses of `list` for the requests `requestOf` gives: the stored one (page data of
    // kind 1) while it answers the same request, else a new one made on a worker and stored.
    // `done(index, page, error)` runs on this thread in page order; `error` holds what the
    // analysis raised (the silent user exception when it was stopped).
    void analysePages(const CBatchPages::TPageList& list, CPageWorkers& workers, const TAnalysisRequestOf& requestOf,
        const TAnalysedPageDone& done);
    // Matches the pages document by document: consecutive pages of one source document go
    // together, a page of none goes alone. A cancel keeps what was matched before it.
    void matchPages(const CPageItems& pages, ITemplate* layout, int alternative, IElement* element);
    // Keeps the matcher's results of the document whose first page is list[first].
    void storeMatchResults(const CBatchPages::TPageList& list, int first, const std::vector<CMatchedPage>& results, bool elementTest);
    // Reads the image file at `path` (the check error of the image services when it cannot).
    static TObj::CPtr<Image::IImage> readImageFile(Image::IImageServices& services, const TObj::CUnicodeString& path,
        int pageNumber);
    // Drops the hypotheses read last (GetMatchingResult reads them again).
    void forgetMatchingResult() const;
    // Hears the layout the hypotheses were read against: they name its objects as they were
    // then, so after any change of it they are read again rather than kept.
    class CLayoutWatch : public IGenericNotifySink {
    public:
        ~CLayoutWatch() override { Watch(nullptr); }
        void Watch(IGenericNotifySource* source);
        bool Watches(const IGenericNotifySource* source) const { return source == m_source && !m_changed; }
        void OnChanging(int) override {}
        void OnChanged(int) override { m_changed = true; }
        void OnSourceClosed(int) override
        {
            m_source = nullptr;
            m_changed = true;
        }

    private:
        IGenericNotifySource* m_source = nullptr;
        bool m_changed = false;
    };
    mutable TObj::CPtr<IHypothesisSet> m_matchingResult;   // null also when read and not fitting
    mutable bool m_matchingResultRead = false;
    mutable const CPageRecord* m_matchingResultPage = nullptr;
    mutable std::vector<uint8_t> m_matchingResultData;   // what m_matchingResult was read from
    mutable CLayoutWatch m_matchingResultLayout;
};

} // namespace MorvathStudio
