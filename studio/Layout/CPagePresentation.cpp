/*
 * Joins an engine page to the layers over it and to the renderer of its image. BuildLayers makes
 * the layers that a view mode needs, and DropLayers, RefreshLayers and Unload take them down
 * again. The view mode, show mode and image object mask are remembered here, so layers built later
 * come out in the state that was asked for earlier. Some calls build missing layers on demand,
 * while others quietly do nothing without them. Titles, document ranges and brackets need no
 * layers, being read from the page's item in the batch.
 */
#include "Layout/CPagePresentation.h"

#include "Layout/CAlterableTemplateObjectsLayout.h"
#include "Layout/CDifferenceBoxLayout.h"
#include "Layout/CDraftLayout.h"
#include "Layout/CHypothesesLayout.h"
#include "Project/ShownHypotheses.h"
#include "MorvathStudio/IElement.h"
#include "Layout/CImageObjectsLayout.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CMessage.h"

using MorvathStudio::IPage;
using TObj::CRect;

namespace {
// Declared ahead because GetDocumentRange uses it before its definition further down.
bool MatchedDocumentMode(int viewMode);
// What the frame, the title and the document marks paint around the page image.
constexpr int FRAME_LEFT = 17, FRAME_TOP = 19, FRAME_RIGHT = 1, FRAME_BOTTOM = 24;
constexpr int TITLE_TOP = 17, TITLE_BOTTOM = 3, TITLE_MIN_WIDTH = 7;

// Takes the page as an argument because the base class is initialised with the result before
// m_page is set. A page without a usable image throws here, and the constructor fails with it.
int ResolutionOf(IPage* page)
{
    TOBJ_PRESUME(page);
    Image::IImageInfo* info = CPagePresentation::GetImage(page)->GetInfo();
    TOBJ_PRESUME(info);
    return CheckPageResolution(info->GetXResolution(), info->GetYResolution());
}
} // namespace

// Gives an image or throws, so callers use the result unchecked. It is static because the
// constructor needs it before the object is complete.
Image::IImage* CPagePresentation::GetImage(IPage* page)
{
    Image::IImageHolder* holder = page->GetImageHolder();
    if (!holder) TObj::ThrowUserException();
    Image::IImage* image = nullptr;
    // With this setting on there is no falling back to the source image; with it off, the
    // black-and-white image stands in for a missing source.
    if (GetShellSettings().ShouldShowImageInBW) image = holder->GetBlackWhiteImage();
    else image = holder->GetSourceImage() ? holder->GetSourceImage() : holder->GetBlackWhiteImage();
    if (!image) TObj::ThrowUserException();
    return image;
}

CPagePresentation::CPagePresentation(IPage* page, Image::IImageServices* services)
    : CPageLayers(ResolutionOf(page)), m_page(page), m_renderer(services, GetImage(page))
{
    Image::IImageInfo* info = GetImage(page)->GetInfo();
    SetImageRect(CRect(0, 0, info->GetWidth(), info->GetHeight()));
}

// The layers have to go here, while the relations layer, the renderer and the page pointer still
// exist; by the time the base destructor runs, the members of this class are gone.
CPagePresentation::~CPagePresentation() { DropLayers(LF_All); }

void CPagePresentation::EnsureRendered(IPicturePieceTarget* target)
{
    if (m_renderer.GetImage() == nullptr) m_renderer.SetImage(GetImage(m_page));
    m_renderer.EnsureRendered(target, Coordinates());
}

std::vector<int> CPagePresentation::GetInkRows(const CRect& area) const
{
    Image::IImageHolder* holder = m_page->GetImageHolder();
    // Prefers the black-and-white image whatever the display setting says, the reverse of what
    // GetImage does with that setting off. A missing image gives an empty result instead of an
    // exception.
    Image::IImage* image = !holder ? nullptr : holder->GetBlackWhiteImage() ? holder->GetBlackWhiteImage() : holder->GetSourceImage();
    const TObj::CPtr<Image::CBitmap> bitmap = image ? image->GetBitmap() : nullptr;
    if (!bitmap) return {};
    const CRect r = area & CRect(0, 0, bitmap->Width(), bitmap->Height());
    if (r.IsRectEmpty()) return {};
    // One entry for each row of the area asked for, not of the clipped part, so rows outside the
    // image stay 0. For rows 90 to 110 of an image 100 high there are 20 entries, the last ten 0.
    // An area wholly outside has already returned empty.
    std::vector<int> rows(area.Height(), 0);
    const int bpp = bitmap->BitsPerPixel();
    for (int y = r.top; y < r.bottom; y++) {
        const uint8_t* row = bitmap->Row(y);
        // Counted from the top of the area, not of the clip: if the area starts at -5, image row 0
        // belongs to entry 5.
        int& ink = rows[y - area.top];
        // At one bit per pixel, x = 10 is read from byte 1 with mask 0x20. Depths other than 1 and
        // 8 are read as three bytes per pixel, and a pixel is dark up to a sum of 383.
        for (int x = r.left; x < r.right; x++) {
            // A set bit is black; grey and colour are dark below the middle.
            if (bpp == 1) ink += (row[x >> 3] & (0x80 >> (x & 7))) != 0;
            else if (bpp == 8) ink += row[x] < 128;
            else ink += row[3 * x] + row[3 * x + 1] + row[3 * x + 2] < 3 * 128;
        }
    }
    return rows;
}

int CPagePresentation::GetPageNumber() const
{
    MorvathStudio::IPageItem* item = m_page->GetPageItem();
    TOBJ_PRESUME(item);
    return item->GetPageNumber();
}

CRect CPagePresentation::GetFrameRect() const
{
    CRect r = GetRect();
    r.InflateRect(FRAME_LEFT, FRAME_TOP, FRAME_RIGHT, FRAME_BOTTOM);
    return r;
}

CRect CPagePresentation::GetTitleRect() const
{
    const CRect r = GetRect();
    // For a page whose top is at 100 the title runs from 83 to 97. A page narrower than 7 still
    // gets a title 7 wide, reaching past its right edge.
    return {r.left, r.top - TITLE_TOP, std::max(r.right, r.left + TITLE_MIN_WIDTH), r.top - TITLE_BOTTOM};
}

void CPagePresentation::SetViewScale(const TObj::rational& scale)
{
    // An unchanged scale keeps the rendered bitmap. A new one makes it useless, but the view
    // outlines of the boxes are recomputed only when SetPageRect follows.
    if (scale == Coordinates().GetScale()) return;
    Coordinates().SetScale(scale);
    m_renderer.DropBitmap();
}

void CPagePresentation::SetPageRect(const CRect& rect)
{
    // Compared before SetRect overwrites the old rectangle. A page that only moves keeps its
    // bitmap.
    if (rect.Size() != GetRect().Size()) m_renderer.DropBitmap();
    SetRect(rect);
}

void CPagePresentation::buildLayer(TSlot slot, MorvathStudio::IBoxes* boxes, TObj::COLORREF color, bool shown, bool matched)
{
    // A filled slot is left alone, so after a partial drop only the missing layers are made.
    if (GetLayer(slot) || !boxes) return;
    // The reference layout is edited with the mouse; a matched layout is only shown.
    CTemplateObjectsLayout* layer = matched ? new CTemplateObjectsLayout(this, color) : new CAlterableTemplateObjectsLayout(this, color);
    // The slot owns the layer before Build runs, so if Build throws, the DropLayers call in
    // BuildLayers frees it.
    SetLayer(slot, layer);
    layer->Build(boxes, matched);
    // Kept apart from the actual visibility: ShowTemplateObject asks it later to decide whether an
    // object that is not selected may show its boxes.
    layer->SetShownByShowMode(shown);
    layer->ShowAll(shown);
}

// Brings the page into a view mode. Slots already filled are mostly kept, so a change of mode
// needs the old layers dropped first, as RefreshLayers does. On an exception all layers are
// dropped before it is passed on, so a half-built page does not remain.
void CPagePresentation::BuildLayers(int viewMode, unsigned showMode)
{
    TOBJ_PRESUME(viewMode >= 0 && viewMode <= 4);
    m_viewMode = viewMode;
    m_showMode = showMode;
    try {
        // Has to run before any layer is made from the reference boxes, or a layer would hold
        // boxes that are then removed from the layout.
        removeDuplicateReferenceBoxes();
        const CShellSettings& settings = GetShellSettings();
        // Stays null in modes 2, 3 and 4, which make their layers further down.
        MorvathStudio::IPageLayout* layout = nullptr;
        if (viewMode == 0) layout = m_page->GetMatchedLayout();
        else if (viewMode == 1) layout = m_page->GetReferenceLayout();
        if (layout) {
            // Bit 1 of the show mode stands for blocks and bit 2 for elements, so 3 shows both and
            // 2 only the elements. A hidden layer is still built, which lets ApplyShowMode reveal
            // it without a rebuild.
            buildLayer(LS_Blocks, layout->GetBlockBoxes(), settings.BlocksColor, (showMode & 1) != 0, viewMode == 0);
            buildLayer(LS_Elements, layout->GetElementBoxes(), settings.ElementsColor, (showMode & 2) != 0, viewMode == 0);
            CProject* project = GetCurrentProject();
            MorvathStudio::IProject* engine = project ? project->GetEngineProject() : nullptr;
            auto* root = engine ? dynamic_cast<MorvathStudio::ITemplateObject*>(engine->GetTemplate()) : nullptr;
            // Relations exist only over a matched layout in a layout project. The layer is made
            // once and lasts until the element layers are dropped.
            if (viewMode == 0 && !m_relations && root && engine->GetProjectType() == MorvathStudio::PT_Layout) {
                m_relations = std::make_unique<CRelationsLayer>(this, root, layout);
                applyRelationsState();
            }
        }
        if (viewMode == 2) buildDifferenceLayers((showMode & 1) != 0, (showMode & 2) != 0);
        if (viewMode == 0 || viewMode == 3) buildHypothesesLayer(viewMode);
        if (viewMode == 4) buildDraftLayer();
    } catch (const TObj::CException&) {
        DropLayers(LF_All);
        throw;
    }
    // Unlike the built mark, this survives DropLayers and is cleared only by Unload; RefreshLayers
    // relies on it to tell a page worth rebuilding.
    m_loaded = true;
    // Must come before the two calls that follow, as ShowTemplateObject returns at once on a page
    // not marked as built.
    SetLayersBuilt(true);
    // What the view asked every page to show while this one had no layers.
    if (MorvathStudio::ITemplateObject* selected = GetView() ? GetView()->GetSelectedTemplateObject() : nullptr) ShowTemplateObject(selected);
    if (TemplateGeneration::IDraftElement* draft = GetView() ? GetView()->GetSelectedDraft() : nullptr) ShowDraftElement(draft);
    // Made in every mode and after the others. It is missing on the first build, after a drop that
    // included it, and after buildDifferenceLayers has cleared it.
    if (!GetLayer(LS_ImageObjects)) {
        auto* objects = new CImageObjectsLayout(this, 0);
        SetLayer(LS_ImageObjects, objects);
        try {
            objects->Build(m_page->GetImageObjects(), m_page->GetPrerecognitionAreaBox(),
                GetProjectPrerecognitionRect(GetImageRect(), Coordinates().GetResolution()));
        } catch (const TObj::CException&) {
            DropLayers(LF_All);
            throw;
        }
        // Applies a mask that may have been set while the page had no such layer.
        objects->ApplyObjectKindMask(m_imageObjectMask);
    }
}

// ---- Training drafts ----

void CPagePresentation::buildDraftLayer()
{
    CProject* project = GetCurrentProject();
    CDraftPresentation* drafts = project ? project->GetDraftPresentation() : nullptr;
    TemplateGeneration::IPageDraftLayout* marks = m_page->GetDraftLayout();
    // Replaces an earlier draft layer instead of keeping it. Without drafts in the project or
    // marks on the page the slot is left as it was, so callers check for a null layer.
    if (drafts && marks) SetLayer(LS_Draft, new CDraftLayout(marks, this, drafts->GetDraftSet()));
}

CDraftLayout* CPagePresentation::GetDraftLayer() const { return dynamic_cast<CDraftLayout*>(GetLayer(LS_Draft)); }

void CPagePresentation::ShowDraftElement(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    // A page built later shows the view's selected draft as it builds.
    if (draft->IsDeleted()) return;
    if (CDraftLayout* layer = GetDraftLayer()) layer->ActivateDraftBoxOf(draft);
}

// Returns false when the adjuster finds no element in the region, after telling the user, or when
// the layer does not take the box. The rectangle comes in image pixels and is converted to layout
// dots for the adjuster.
bool CPagePresentation::AddDraftBox(TemplateGeneration::IDraftElement* draft, const CRect& imageRect)
{
    TOBJ_PRESUME(draft);
    buildLayersIfNeeded();
    CProject* project = GetCurrentProject();
    CTemplateAdjusterPres* adjuster = project ? project->GetTemplateAdjuster() : nullptr;
    TOBJ_PRESUME(adjuster);
    const CRect location = adjuster->CalculateElementLocation(draft->GetKind(), m_page, Coordinates().ImageRectToLayout(imageRect));
    if (location.IsRectEmpty()) {
        TObj::MessageBoxW(TObj::CMessage("MSG_SH_TRAINING_ELEMENT_NOT_FOUND_IN_REGION").UnicodeStr(), MB_OK);
        return false;
    }
    // Only mode 4 makes this layer, so the call belongs to that mode and needs a page with draft
    // marks.
    CDraftLayout* layer = GetDraftLayer();
    TOBJ_PRESUME(layer);
    if (!layer->AddDraftBox(location, draft, false)) return false;
    layer->ActivateDraftBoxOf(draft);
    return true;
}

void CPagePresentation::MarkDraftElementNotPresent(TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    // The empty rectangle together with true records the draft as absent, where AddDraftBox passes
    // a real place and false. Nothing is built for this: a page without a draft layer ignores it.
    if (CDraftLayout* layer = GetDraftLayer()) layer->AddDraftBox(CRect(), draft, true);
}

// Layers that exist are kept even if the view has changed its mode since; switching them over is
// the job of RefreshLayers.
void CPagePresentation::buildLayersIfNeeded()
{
    // In the view's mode: a page never built has not learnt it yet.
    if (!AreLayersBuilt()) BuildLayers(GetView() ? GetView()->GetViewMode() : m_viewMode, m_showMode);
}

CDraftBox* CPagePresentation::FindDraftBox(const TemplateGeneration::IDraftElement* draft)
{
    buildLayersIfNeeded();
    CDraftLayout* layer = GetDraftLayer();
    return layer ? layer->FindDraftBox(draft) : nullptr;
}

void CPagePresentation::DeleteDraftBoxes(const TemplateGeneration::IDraftElement* draft)
{
    // Does not build layers just to delete from them, unlike FindDraftBox.
    if (!AreLayersBuilt()) return;
    if (CDraftLayout* layer = GetDraftLayer()) layer->DeleteDraftBoxOf(draft);
}

void CPagePresentation::ApplyShowMode(unsigned showMode)
{
    // Remembered even when there are no layers to change, so that the next build follows it.
    m_showMode = showMode;
    for (const auto& [slot, bit] : {std::pair{LS_Blocks, 1u}, std::pair{LS_Elements, 2u}}) {
        CLayoutPresentation* layer = GetLayer(slot);
        if (!layer) continue;
        layer->SetShownByShowMode((showMode & bit) != 0);
        layer->ShowAll((showMode & bit) != 0);
    }
    // Comes after the loop, which has just hidden both layers and with them the boxes of the
    // selected object.
    if (showMode == 0 && GetView())
        if (MorvathStudio::ITemplateObject* selected = GetView()->GetSelectedTemplateObject()) ShowTemplateObject(selected);
}

void CPagePresentation::ShowTemplateObject(MorvathStudio::ITemplateObject* object)
{
    TOBJ_PRESUME(object);
    // Skipping an unbuilt page loses nothing that the view has selected, because BuildLayers asks
    // the view again at its end.
    if (!AreLayersBuilt() || object->IsDeleted()) return;
    // The object selected in the tree shows its boxes whichever layers the show mode hides:
    // with show mode 0 it is all that appears, and in the others its box is never out of sight
    // while drawing or editing says that it has one.
    const bool selected = GetView() && GetView()->GetSelectedTemplateObject() == object;
    const auto shows = [selected](CLayoutPresentation* layer) { return layer && (layer->IsShownByShowMode() || selected); };
    auto* blocks = dynamic_cast<CTemplateObjectsLayout*>(GetLayer(LS_Blocks));
    auto* elements = dynamic_cast<CTemplateObjectsLayout*>(GetLayer(LS_Elements));
    switch (object->GetType()) {
    case MorvathStudio::TOT_Block:
        if (shows(blocks)) blocks->ShowTemplateObject(object, true, true);
        break;
    case MorvathStudio::TOT_Element:
        if (shows(elements)) elements->ShowTemplateObject(object, true, true);
        break;
    // A template activates its elements and then, by falling through, its blocks; the blocks root
    // activates the blocks alone.
    case MorvathStudio::TOT_Template:
        if (shows(elements)) elements->ActivateAll(true);
        [[fallthrough]];
    case MorvathStudio::TOT_Blocks:
        if (shows(blocks)) blocks->ActivateAll(true);
        break;
    default: break;
    }
    // Runs for every type of object, also for those that activated no box above.
    if (m_relations) m_relations->Highlight(object);
}

// Modes 0 and 3 read the matched document; the difference and draft modes go with the reference
// document.
MorvathStudio::CPageDocument CPagePresentation::GetDocumentRange(int viewMode) const
{
    MorvathStudio::IPageItem* item = m_page->GetPageItem();
    TOBJ_PRESUME(item);
    return MatchedDocumentMode(viewMode) ? item->GetMatchedDocument() : item->GetReferenceDocument();
}

// Only a page with both layouts has differences to show; both layers are made afresh each time.
void CPagePresentation::buildDifferenceLayers(bool blocksShown, bool elementsShown)
{
    MorvathStudio::IPageLayout* matched = m_page->GetMatchedLayout();
    MorvathStudio::IPageLayout* reference = m_page->HasReferenceLayout() ? m_page->GetReferenceLayout() : nullptr;
    if (!matched || !reference) return;
    // Cleared only once both layouts are known to exist; BuildLayers then makes the image objects
    // layer anew.
    SetLayer(LS_ImageObjects, nullptr);
    const CShellSettings& settings = GetShellSettings();
    const struct {
        TSlot slot;
        MorvathStudio::IBoxes* matched;
        MorvathStudio::IBoxes* reference;
        TObj::COLORREF color;
        bool shown;
    } layers[] = {{LS_Blocks, matched->GetBlockBoxes(), reference->GetBlockBoxes(), settings.BlocksColor, blocksShown},
        {LS_Elements, matched->GetElementBoxes(), reference->GetElementBoxes(), settings.ElementsColor, elementsShown}};
    for (const auto& l : layers) {
        auto* layer = new CDifferenceBoxLayout(this, l.color);
        // Unlike buildLayer, this replaces a filled slot. If either side has no boxes the layer
        // stays empty but is still there.
        SetLayer(l.slot, layer);
        if (l.matched && l.reference) layer->Build(l.matched, l.reference);
        layer->SetShownByShowMode(l.shown);
        layer->ShowAll(l.shown);
    }
}

// Without a shown hypothesis the list is empty. Mode 3 takes the list from the source of shown
// hypotheses, or leaves it empty when there is no source. A table in mode 3, and whatever is shown
// in the other modes, goes in alone.
void CPagePresentation::GetHypothesesToShow(int viewMode, const IPageView* view, TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>>& hypotheses)
{
    hypotheses.DeleteAll();
    MorvathStudio::IHypothesis* shown = view ? view->GetShownHypothesis() : nullptr;
    if (!shown) return;
    const MorvathStudio::IElement* element = shown->GetElement();
    // A table is tested alone: the row of the graph would draw its parts a second time.
    if (viewMode == 3 && !(element && element->GetElementType() == MorvathStudio::ET_Table)) {
        if (IShownHypothesesSource* source = GetShownHypothesesSource()) source->GetShownHypotheses(hypotheses);
        return;
    }
    hypotheses.Add(TObj::CPtr<MorvathStudio::IHypothesis>(shown));
}

void CPagePresentation::buildHypothesesLayer(int viewMode)
{
    // An existing layer keeps its hypotheses, so showing others takes a drop of this slot and a
    // rebuild.
    if (GetLayer(LS_Hypotheses)) return;
    auto* layer = new CHypothesesLayout(this, GetShellSettings().HypothesesBoxColor);
    SetLayer(LS_Hypotheses, layer);
    TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>> hypotheses;
    GetHypothesesToShow(viewMode, GetView(), hypotheses);
    layer->BuildForPage(hypotheses);
    // The show mode has no bit for hypotheses, so the layer is marked as not shown by it and then
    // shown regardless.
    layer->SetShownByShowMode(false);
    layer->ShowAll(true);
    MorvathStudio::IHypothesis* shown = GetView() ? GetView()->GetShownHypothesis() : nullptr;
    if (!shown) return;
    // Matched mode activates all boxes of the layer; the element test activates only those of the
    // hypothesis the view shows, although its neighbours may be in the layer too.
    if (viewMode == 0) layer->ActivateAllBoxes();
    else layer->ActivateHypothesisBoxes(shown);
}

void CPagePresentation::SelectHypothesisBoxes(const MorvathStudio::IHypothesis* hypothesis)
{
    auto* layer = dynamic_cast<CHypothesesLayout*>(GetLayer(LS_Hypotheses));
    // The hypotheses layer is presumed to exist, so this may be called only after a build in mode
    // 0 or 3.
    TOBJ_PRESUME(hypothesis && layer);
    if (GetView() && GetView()->GetShownHypothesis()) layer->ActivateHypothesisBoxes(hypothesis);
}

void CPagePresentation::RefreshSearchAreas()
{
    if (!AreLayersBuilt() || !GetView() || !GetView()->GetShownHypothesis()) return;
    if (auto* layer = dynamic_cast<CHypothesesLayout*>(GetLayer(LS_Hypotheses))) layer->ShowSearchAreas(GetShellSettings().ShouldShowSearchArea);
    // Repaints when either layer is there, so a page with elements but no hypotheses layer is
    // refreshed too.
    if (GetLayer(LS_Elements) || GetLayer(LS_Hypotheses)) GetView()->InvalidateDocumentRect(GetRect());
}

void CPagePresentation::RefreshPrerecognitionArea()
{
    auto* objects = dynamic_cast<CImageObjectsLayout*>(GetLayer(LS_ImageObjects));
    if (!AreLayersBuilt() || objects == nullptr) return;
    objects->ShowPrerecognitionArea(GetShellSettings().ShouldShowPrerecognitionArea);
    if (GetView()) GetView()->InvalidateDocumentRect(GetRect());
}

// Brings a newly made relations layer in line with the view, whose switch and selection may have
// been set before this page had one.
void CPagePresentation::applyRelationsState()
{
    if (!m_relations || !GetView()) return;
    m_relations->SetShown(GetView()->AreRelationsShown());
    if (MorvathStudio::ITemplateObject* selected = GetView()->GetSelectedTemplateObject()) m_relations->Highlight(selected);
}

void CPagePresentation::SetImageObjectMask(unsigned mask)
{
    // Kept for pages without the layer; BuildLayers applies it once the layer exists.
    m_imageObjectMask = mask;
    if (auto* objects = dynamic_cast<CImageObjectsLayout*>(GetLayer(LS_ImageObjects))) objects->ApplyObjectKindMask(mask);
}

void CPagePresentation::Unload()
{
    // The layers go before the page releases the data they were built from. The view and show
    // modes are kept, but RefreshLayers does nothing until BuildLayers has run again.
    DropLayers(LF_All);
    m_page->ReleasePageData();
    m_loaded = false;
    m_renderer.DropBitmap();
}

void CPagePresentation::RefreshLayers(int flags)
{
    if (!m_loaded) return;
    // Drafts and differences are made afresh by the rebuild whatever the flags, while the other
    // layers are remade only where the drop emptied their slot.
    DropLayers(flags);
    // The view's mode may have changed since the page last built.
    BuildLayers(GetView() ? GetView()->GetViewMode() : m_viewMode, m_showMode);
}

namespace {
TObj::CUnicodeString NameOf(const MorvathStudio::ITemplateObject* object)
{
    if (!object) return {};
    TOBJ_PRESUME(!object->IsDeleted());
    return object->GetName();
}

// Two objects A and B give "A, B"; an empty array gives an empty string.
TObj::CUnicodeString JoinNames(const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& objects)
{
    TObj::CUnicodeString names;
    for (int i = 0; i < objects.Size(); i++) names += (i ? u", " : u"") + NameOf(objects[i]);
    return names;
}

bool MatchedDocumentMode(int viewMode)
{
    TOBJ_PRESUME(viewMode >= 0 && viewMode <= 4);
    return viewMode == 0 || viewMode == 3;
}
} // namespace

TObj::CUnicodeString CPagePresentation::GetTitle(int viewMode) const
{
    MorvathStudio::IPageItem* item = m_page->GetPageItem();
    TOBJ_PRESUME(item);
    CProject* project = GetCurrentProject();
    MorvathStudio::IProject* engine = project ? project->GetEngineProject() : nullptr;
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> results;
    item->GetResults(results);
    // A classifier title shows the results and the reference side by side, so the view mode plays
    // no part in it.
    if (engine && engine->GetProjectType() == MorvathStudio::PT_Classifier)
        return ComposeClassifierPageTitle(item->GetPageNumber(), JoinNames(results), NameOf(item->GetReferenceObject()));

    const bool matched = MatchedDocumentMode(viewMode);
    CPageTitleFacts facts;
    facts.PageNumber = item->GetPageNumber();
    facts.DocumentIndex = matched ? item->GetMatchedDocumentIndex() : item->GetReferenceDocumentIndex();
    const MorvathStudio::CPageDocument document = matched ? item->GetMatchedDocument() : item->GetReferenceDocument();
    facts.DocumentNumber = document.Document;
    // Both ends count: a document from page 5 to page 7 has 3 pages.
    facts.DocumentPageCount = document.LastPage - document.FirstPage + 1;
    facts.Name = matched ? JoinNames(results) : NameOf(item->GetReferenceObject());
    // True only when the template has a single alternative and the name equals it. Several joined
    // results form a different string and so do not match.
    if (MorvathStudio::ITemplate* layout = engine ? engine->GetTemplate() : nullptr; layout && layout->GetAlternativeCount() == 1)
        facts.NameIsTheOnlyAlternative = layout->GetAlternative(0) && layout->GetAlternative(0)->GetName() == facts.Name;
    facts.Header = matched ? item->IsMatchedHeaderPage() : item->IsReferenceHeaderPage();
    facts.Footer = matched ? item->IsMatchedFooterPage() : item->IsReferenceFooterPage();
    return ComposeLayoutPageTitle(facts);
}

TObj::CArray<CDocumentBracket> CPagePresentation::GetDocumentBrackets(int viewMode) const
{
    MorvathStudio::IPageItem* item = m_page->GetPageItem();
    TOBJ_PRESUME(item && viewMode >= 0 && viewMode <= 4);
    // Both documents are handed over with their indices, and the view mode decides which brackets
    // come out of them.
    return ChooseDocumentBrackets(viewMode, item->GetMatchedDocument(), item->GetMatchedDocumentIndex(),
        item->GetReferenceDocument(), item->GetReferenceDocumentIndex());
}

bool CPagePresentation::AgreesWithBatchRecord() const
{
    MorvathStudio::IPageItem* item = m_page->GetPageItem();
    TOBJ_PRESUME(item && item->GetBatch());
    const CRect recorded = item->GetBatch()->GetPageImageRect(item->GetPageNumber());
    const int dpi = item->GetBatch()->GetPageResolution(item->GetPageNumber());
    // A batch without a recorded size or resolution has nothing to disagree with. Otherwise only
    // the size and the resolution have to match, not the position of the rectangle.
    if (recorded.IsRectEmpty() || dpi <= 0) return true;
    return recorded.Size() == GetImageRect().Size() && dpi == Coordinates().GetResolution();
}

namespace {
// Whether a reference box stands for the object with these instance numbers.
bool IsBoxOf(MorvathStudio::IBox* box, const CElementReference& reference)
{
    // Boxes of other objects drop out first, so only a box of the same object has to carry
    // instance numbers.
    if (box->GetTemplateObject() != reference.Element.Ptr()) return false;
    auto* instances = dynamic_cast<MorvathStudio::IInstantiatedBox*>(box);
    TOBJ_PRESUME(instances);
    return instances->InstanceNumbers() == reference.Instances;
}

CElementReference ReferenceOf(MorvathStudio::IBox* box)
{
    auto* instances = dynamic_cast<MorvathStudio::IInstantiatedBox*>(box);
    TOBJ_PRESUME(instances);
    return CElementReference(box->GetTemplateObject(), instances->InstanceNumbers());
}
} // namespace

// Of several reference boxes of one object and instance, the first stays.
void CPagePresentation::removeDuplicateReferenceBoxes()
{
    MorvathStudio::IPageLayout* reference = m_page->GetReferenceLayout();
    if (!reference) return;
    for (MorvathStudio::IBoxes* boxes : {reference->GetBlockBoxes(), reference->GetElementBoxes()}) {
        auto* editable = dynamic_cast<MorvathStudio::ITemplateObjectBoxes*>(boxes);
        if (!editable) continue;
        // Goes from the end, so a removal shifts only boxes already checked and the earliest copy
        // survives. In A, B, A the box at 2 matches the one at 0 and is removed, leaving A, B.
        for (int i = boxes->GetSize() - 1; i > 0; i--) {
            const CElementReference key = ReferenceOf(boxes->GetAt(i));
            for (int j = 0; j < i; j++)
                if (IsBoxOf(boxes->GetAt(j), key)) {
                    editable->RemoveBox(i);
                    // The place i now holds another box or none, so it must not be compared any
                    // further.
                    break;
                }
        }
    }
}

bool CPagePresentation::AddReferenceBox(const CElementReference& reference, const Image::IRegion* region, int flags)
{
    TOBJ_PRESUME(reference.Element && region);
    // Built before the box is added: a build afterwards would already pick the new box up from the
    // layout, and adding it to the layer below would then double it.
    if (!AreLayersBuilt()) BuildLayers(m_viewMode, m_showMode);
    const int type = reference.Element->GetType();
    TOBJ_PRESUME(type == MorvathStudio::TOT_Element || type == MorvathStudio::TOT_Block);
    MorvathStudio::IPageLayout* layout = m_page->GetReferenceLayout();
    TOBJ_PRESUME(layout);
    const bool element = type == MorvathStudio::TOT_Element;
    MorvathStudio::IBoxes* boxes = element ? layout->GetElementBoxes() : layout->GetBlockBoxes();
    // Checked against the engine's layout, which counts even when no layer shows it. A second box
    // for the same object and instance numbers is refused and nothing changes.
    for (int i = 0; i < boxes->GetSize(); i++)
        if (IsBoxOf(boxes->GetAt(i), reference)) return false;
    MorvathStudio::IBox* added = TObj::CheckedCast<MorvathStudio::ITemplateObjectBoxes>(boxes)->AddBox(
        reference.Element, region, reference.Instances, flags);
    // Only reference mode uses layers of this type. In the other modes the cast gives null and the
    // box goes into the layout alone.
    if (auto* layer = dynamic_cast<CAlterableTemplateObjectsLayout*>(GetLayer(element ? LS_Elements : LS_Blocks)))
        layer->AddBoxAndSelect(added);
    return true;
}

void CPagePresentation::DropLayers(int flags)
{
    // The relations layer goes before the element layer it was shown with; the next build in
    // matched mode makes a new one.
    if (flags & LF_Elements) m_relations.reset();
    CPageLayers::DropLayers(flags);
}

void CPagePresentation::ToggleRelations()
{
    if (m_relations) m_relations->Toggle();
}

void CPagePresentation::SetRelationsShown(bool shown)
{
    // A page without a relations layer ignores this and takes the view's switch in
    // applyRelationsState when it gets one.
    if (m_relations) m_relations->SetShown(shown);
}
