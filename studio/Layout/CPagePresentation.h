#pragma once
// One page of the batch as the image view shows it: the engine page, its image rendered at the
// view's zoom, and its layers of boxes. Painting belongs to the view; this class decides what is
// drawn where.
#include "Layout/CPageLayers.h"
#include "Layout/CPageRenderer.h"
#include "Layout/CRelationsLayer.h"
#include "Layout/PageTitle.h"

#include <memory>
#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IPage.h"

class CPagePresentation : public CPageLayers {
public:
    CPagePresentation(MorvathStudio::IPage* page, Image::IImageServices* services);
    ~CPagePresentation() override;

    // The image a page shows: the black-and-white one when the settings ask for it (or when there
    // is no source image), else the source. Ends silently (user exception) without an image.
    static Image::IImage* GetImage(MorvathStudio::IPage* page);

    MorvathStudio::IPage* GetPage() const { return m_page; }
    int GetPageNumber() const override;
    // Read from the black-and-white image (the source image when there is none).
    std::vector<int> GetInkRows(const TObj::CRect& area) const override;
    // The page rectangle extended by what the frame, the title and the document marks paint.
    TObj::CRect GetFrameRect() const;
    TObj::CRect GetTitleRect() const;
    // A new zoom makes the rendered image stale; a pure move keeps it.
    void SetViewScale(const TObj::rational& scale);
    void SetPageRect(const TObj::CRect& rect);
    CPageRenderer& Renderer() { return m_renderer; }
    // Renders the page's image when it is stale; the image is the one the black-and-white
    // setting chooses when none is held.
    void EnsureRendered(IPicturePieceTarget* target);
    // The black-and-white setting changed: the next rendering takes the image it chooses then.
    void ForgetShownImage() { m_renderer.SetImage(nullptr); }

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsLoaded() const { return m_loaded; }
    // Builds the block and element layers of the layout the view mode shows (0 the matched
    // layout, 1 the reference layout) and shows them by the show mode's bits (1 blocks,
    // 2 elements). A failure drops what was built and passes the error on.
    void BuildLayers(int viewMode, unsigned showMode);
    // The view's show mode applied to the blocks and elements layers (bit 1 blocks, bit 2
    // elements; 0 only the objects tree's selection).
    void ApplyShowMode(unsigned showMode);
    // The object's boxes shown and active, and its relations highlighted; a page whose layers
    // are not built shows the view's selected object when it builds them.
    void ShowTemplateObject(MorvathStudio::ITemplateObject* object);
    // The document the page belongs to in a view mode: matched in 0 and 3, reference otherwise.
    MorvathStudio::CPageDocument GetDocumentRange(int viewMode) const;
    // The elements flag (2) drops the relations layer with the elements layer.
    void DropLayers(int flags) override;
    // The relations of matched pages in a layout project; null elsewhere.
    CRelationsLayer* GetRelationsLayer() const { return m_relations.get(); }
    void ToggleRelations();
    // The view's switch, for every page alike.
    void SetRelationsShown(bool shown);
    // The hypotheses a page draws in a view mode: the view's shown hypothesis alone (matched
    // mode, or a table under test), or the hypotheses graph's current row (element test).
    static void GetHypothesesToShow(int viewMode, const IPageView* view, TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>>& hypotheses);
    // The boxes of the hypothesis and its sub-hypotheses become active again.
    void SelectHypothesisBoxes(const MorvathStudio::IHypothesis* hypothesis);
    // The search areas follow the setting "ShouldShowSearchArea".
    void RefreshSearchAreas();
    // The pre-recognition area follows the setting "ShouldShowPrerecognitionArea".
    void RefreshPrerecognitionArea();
    // The kinds of found objects shown (bits of the image-object kinds); applied at once.
    void SetImageObjectMask(unsigned mask);
    // All layers dropped and the engine page's data released.
    void Unload();
    // Adds a reference box for an element or a block (with its instance numbers) over the region
    // in image pixels; an editable layer shows it visible and active. False, adding nothing, when
    // the page has a reference box of that object and instances already.
    bool AddReferenceBox(const CElementReference& reference, const Image::IRegion* region, int flags);
    // ---- Training drafts (the draft mode) ----
    // The draft's boxes active; nothing for a deleted draft or without a draft layer.
    void ShowDraftElement(TemplateGeneration::IDraftElement* draft);
    // The template adjuster fits the rectangle (image pixels) to the draft's kind on the page and
    // the draft gets its box there. False, after telling the user, when nothing of the kind lies
    // there, or when the user kept the box the draft had.
    bool AddDraftBox(TemplateGeneration::IDraftElement* draft, const TObj::CRect& imageRect);
    // Records that the page does not show the draft (asking when it had a box for it).
    void MarkDraftElementNotPresent(TemplateGeneration::IDraftElement* draft);
    // The draft's box on this page (its layers built first); null when it has none.
    class CDraftBox* FindDraftBox(const TemplateGeneration::IDraftElement* draft);
    // Removes the draft's boxes from the page and the engine, when the layers are built.
    void DeleteDraftBoxes(const TemplateGeneration::IDraftElement* draft);
    class CDraftLayout* GetDraftLayer() const;

    // Drops the layers of the flags and builds them again, in the view's mode; only on a
    // loaded page.
    void RefreshLayers(int flags);

    // The one-line title above the page in a view mode, and whether the last painted title was
    // cut short (then the view shows it whole as a tooltip).
    TObj::CUnicodeString GetTitle(int viewMode) const;
    bool IsTitleTruncated() const { return m_titleTruncated; }
    void SetTitleTruncated(bool truncated) { m_titleTruncated = truncated; }
    TObj::CArray<CDocumentBracket> GetDocumentBrackets(int viewMode) const;
    // Whether the image still has the size and resolution the batch recorded for the page. A
    // record of no size or no resolution (an old project) counts as agreeing.
    bool AgreesWithBatchRecord() const;

private:
    TObj::CPtr<MorvathStudio::IPage> m_page;
    CPageRenderer m_renderer;
    bool m_selected = false;
    bool m_loaded = false;
    bool m_titleTruncated = false;
    std::unique_ptr<CRelationsLayer> m_relations;
    unsigned m_imageObjectMask = 0;
    int m_viewMode = 1;
    unsigned m_showMode = 3;

    void removeDuplicateReferenceBoxes();
    void buildDifferenceLayers(bool blocksShown, bool elementsShown);
    void buildHypothesesLayer(int viewMode);
    void buildDraftLayer();
    void buildLayersIfNeeded();
    void applyRelationsState();
    void buildLayer(TSlot slot, MorvathStudio::IBoxes* boxes, TObj::COLORREF color, bool shown, bool matched);
};
