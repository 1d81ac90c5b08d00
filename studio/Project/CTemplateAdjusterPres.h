#pragma once
// The studio's side of the engine's template adjuster for the page editor: a rectangle drawn on a
// page becomes a new element (of a type the user picks among the engine's suggestions) or a new
// block. The user is asked through the shell; the new objects go into the objects tree.
// Rectangles are in layout dots of the page.
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CProgressListener.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/ITemplateObject.h"
#include "TemplateGeneration/ITemplateAdjuster.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CRect.h"

class CObjectTreePres;

// The questions the adjuster asks the user, and what it shows.
class ITemplateAdjusterShell {
public:
    // The element type among the offered ones (a white gap with its orientation: 0 horizontal,
    // 1 vertical) and the training quality 0..1; false when the user cancelled.
    virtual bool ChooseElementType(const TObj::CArray<int>& types, double& quality, int& type, int& orientation) = 0;
    virtual bool ChooseBlockType(const TObj::CArray<int>& types, int& type) = 0;
    // The new element's property sheet.
    virtual void ShowProperties(MorvathStudio::ITemplateObject* object) = 0;

protected:
    ~ITemplateAdjusterShell() = default;
};
// The shell the main frame installs; null without one (then nothing can be asked).
void SetTemplateAdjusterShell(ITemplateAdjusterShell* shell);
ITemplateAdjusterShell* GetTemplateAdjusterShell();

class CTemplateAdjusterPres : public virtual TObj::IObject {
public:
    // A null adjuster is an internal error.
    // Every request of the adjuster reports its progress from now on.
    explicit CTemplateAdjusterPres(TemplateGeneration::ITemplateAdjuster* adjuster);
    ~CTemplateAdjusterPres() override;

    TemplateGeneration::ITemplateAdjuster* GetAdjuster() const { return m_adjuster; }
    // The objects tree in which new elements and blocks are made (null: none yet).
    void SetObjectTree(CObjectTreePres* tree) { m_tree = tree; }

    // The element types the engine suggests first, then every other type an element can have.
    static TObj::CArray<int> OfferedElementTypes(const TObj::CArray<int>& suggested);
    // The element is made in the alternative of the selected object (the first one without a
    // selection), fitted to the rectangle by the engine, and its property sheet opens.
    void SuggestElementType(MorvathStudio::IPage* page, const TObj::CRect& rect, MorvathStudio::ITemplateObject* selection);
    // A top-level block of the type the user picks, named after the text in the rectangle; null
    // when the user cancelled. The caller gives it its reference box.
    MorvathStudio::ITemplateObject* CreateBlockFromRectangle(MorvathStudio::IPage* page, const TObj::CRect& rect);
    // `rect` fitted by the engine to what is printed on the page there; empty when nothing is.
    void AdjustRectangle(TObj::CRect& adjusted, MorvathStudio::IPage* page, const TObj::CRect& rect);

    // ---- Training an element from pages with reference markup ----
    // Each keeps of `pages` those that mark what it needs, says so and returns false when none
    // is left, and otherwise runs the engine under a progress scope.
    // A trained copy of the element (not part of the layout) in `trained`.
    bool TrainElementParameters(MorvathStudio::IElement* element, MorvathStudio::CPageItems& pages,
        TObj::CPtr<MorvathStudio::IElement>& trained);
    // Relations of the element to the references (at least one); false also when the engine made none.
    bool CreateElementRelations(MorvathStudio::IElement* element,
        const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& references, MorvathStudio::CPageItems& pages,
        TObj::CArray<CRelation>& relations);
    // The offsets of `relations` (at least one) measured again, in place.
    bool CorrectElementRelations(MorvathStudio::IElement* element, MorvathStudio::CPageItems& pages,
        TObj::CArray<CRelation>& relations);
    // The pages whose reference markup holds the object (any of the objects), in their order.
    void KeepPagesMarkedWithElement(const MorvathStudio::ITemplateObject* object, MorvathStudio::CPageItems& pages) const;
    void KeepPagesMarkedWithAnyOf(const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& objects,
        MorvathStudio::CPageItems& pages) const;

    // ---- Training: drafts, generation and prediction ----
    // Where a draft of the kind lies in the rectangle (dots) on the page; empty when not found.
    TObj::CRect CalculateElementLocation(int draftKind, MorvathStudio::IPage* page, const TObj::CRect& rect);
    // The rectangle (dots) fitted to the page content; empty when nothing is there.
    TObj::CRect AdjustRectangle(MorvathStudio::IPage* page, const TObj::CRect& rect);
    // A new draft of what the rectangle (layout dots) holds on the page: a field, or a reference
    // of the kind the engine sees there; named by the engine and listed in the training pane, for
    // the caller to box on the page. Nothing found there: the user is told and null comes back.
    TemplateGeneration::IDraftElement* CreateDraftFromRectangle(bool fieldDraft, MorvathStudio::IPage* page, const TObj::CRect& rect);
    // Keeps the pages that carry marks of any draft.
    void KeepPagesWithTrainingMarkup(MorvathStudio::CPageItems& pages);
    // Training mode: the user chooses the alternative, which is generated from the marked pages
    // among `pages` (filtered in place). The objects tree is rebuilt however generation ends.
    void GenerateTemplateForCheckedPages(MorvathStudio::CPageItems& pages);
    // Generates alternative `alternative` (-1: a new one, named `name`) and notes the time in its
    // description; false when the engine added nothing (a cancel).
    bool GenerateTemplate(const MorvathStudio::CPageItems& pages, int alternative, const TObj::CUnicodeString& name);
    // Marks the drafts found on `pages` by a layout learnt from the training set; `automatic`
    // (the navigation's) never replaces boxes the pages have.
    void PredictTemplate(const MorvathStudio::CPageItems& pages, bool automatic);

private:
    // The frame of one engine request: the batch-operation guard (a request while another runs
    // is dropped silently), then a progress scope; both end in reverse order, also when the
    // engine raises.
    class CRequestScope {
    public:
        CRequestScope(const char* captionKey, TBatchProcessKind kind)
            : m_process(TObj::CMessage(captionKey).UnicodeStr(), kind)
        {}

    private:
        CBatchOperationGuard m_guard;
        CBatchProcess m_process;
    };

    // The progress of every request reaches the running long operation (its Cancel stops the
    // engine); pages are not deleted by training.
    class CTrainingProgress : public CProgressListener {
    public:
        void OnPageProcessed(MorvathStudio::IPageItem*) override {}
        void OnPageChanged(MorvathStudio::IPageItem*) override {}
        void OnPageDeleted(MorvathStudio::IPageItem*) override;
    } m_trainingProgress;

    TObj::CPtr<TemplateGeneration::ITemplateAdjuster> m_adjuster;
    CObjectTreePres* m_tree = nullptr;

    ITemplateAdjusterShell& shell() const;
};
