/*
 * Shows a page's draft boxes and passes user edits on to the engine. The layer wraps existing
 * engine boxes when constructed; afterwards AddDraftBox and CDraftBox::Delete change the engine
 * and the layer together and finish with changed, which tells the draft set and then the listener.
 * Region edits and moves write to the engine box and reload the presentation from it, without
 * calling changed. Regions are kept in layout dots, so input in image pixels is converted first.
 */
#include "Layout/CDraftLayout.h"

#include "Image/IRegion.h"
#include "Layout/CPageLayers.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/CPropertyRowList.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

using namespace TemplateGeneration;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {
// One listener serves all draft layers. It is a plain pointer, not owned, so it must be replaced
// or set to null before the object goes away.
IDraftLayerListener* listener = nullptr;

// Whether the draft is one of the collection's.
bool Holds(const IDraftElements* drafts, const IDraftElement* draft)
{
    // A null collection holds nothing and gives false.
    for (int i = 0; drafts && i < drafts->GetCount(); i++)
        if (drafts->GetItem(i) == draft) return true;
    return false;
}

MorvathStudio::IBox* EngineBoxOf(IBox* box)
{
    // The draft box and the engine box are two interfaces of one object, so this casts across
    // them; a draft box lacking the engine interface is an internal error.
    auto* engine = dynamic_cast<MorvathStudio::IBox*>(box);
    TOBJ_PRESUME(engine);
    return engine;
}

CPtr<Image::IRegion> NewRegion()
{
    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    TOBJ_PRESUME(region);
    return region;
}

// The question when a draft that has a box on the page gets another one.
const char* ReplaceQuestion(const IBox* existing, bool notPresent)
{
    // Null means that there is nothing to ask or do: the draft is already marked as not present
    // and the same mark is requested again.
    if (notPresent) return existing->IsNotPresent() ? nullptr : "MSG_SH_ELEMENT_HAS_BOX_NOT_PRESENT_WARNING";
    return existing->IsNotPresent() ? "MSG_SH_ELEMENT_NOT_PRESENT_WARNING" : "MSG_SH_ELEMENT_HAS_BOX_NEW_REGION_WARNING";
}
} // namespace

void SetDraftLayerListener(IDraftLayerListener* l) { listener = l; }

CDraftLayout::CDraftLayout(IPageDraftLayout* drafts, CPageLayers* page, IDraftSet* set)
    : CLayoutPresentation(page, DRAFT_FIELD_COLOR), m_drafts(drafts), m_set(set)
{
    TOBJ_PRESUME(drafts && page && set);
    const struct {
        MorvathStudio::IBoxes* Boxes;
        IDraftElements* Drafts;
        bool Field;
    } kinds[] = {{drafts->GetFieldBoxes(), set->GetFieldDrafts(), true}, {drafts->GetReferenceBoxes(), set->GetReferenceDrafts(), false}};
    // Either collection of boxes may be null and is then skipped. Loading goes through append
    // alone, so nobody is notified of a change.
    for (const auto& kind : kinds)
        for (int i = 0; kind.Boxes && i < kind.Boxes->GetSize(); i++) {
            auto* box = dynamic_cast<IBox*>(kind.Boxes->GetAt(i));
            if (box && Holds(kind.Drafts, box->GetDraftElement())) append(box, kind.Field);
        }
}

void CDraftLayout::append(IBox* box, bool field)
{
    CPtr<CDraftBox> shown = new CDraftBox(box, this, field ? DRAFT_FIELD_COLOR : DRAFT_REFERENCE_COLOR);
    AddBox(shown);
    shown->SetVisible(true);
}

CDraftBox* CDraftLayout::FindDraftBox(const IDraftElement* draft) const
{
    for (int i = 0; i < GetCount(); i++)
        if (auto* box = dynamic_cast<CDraftBox*>(GetAt(i)); box && box->GetDraftElement() == draft) return box;
    return nullptr;
}

void CDraftLayout::ActivateDraftBoxOf(const IDraftElement* draft)
{
    TOBJ_PRESUME(draft);
    for (int i = 0; i < GetCount(); i++) {
        auto* box = dynamic_cast<CDraftBox*>(GetAt(i));
        // A hidden box is not made active, so a draft without a visible box leaves the whole layer
        // inactive. SetActive is called only where the state really differs.
        const bool active = box && box->GetDraftElement() == draft && box->IsVisible();
        if (box && box->IsActive() != active) box->SetActive(active);
    }
}

void CDraftLayout::DeleteDraftBoxOf(const IDraftElement* draft)
{
    // A draft without a box is silently ignored; otherwise Delete also removes the engine's mark
    // and notifies.
    if (CDraftBox* box = FindDraftBox(draft)) box->Delete();
}

bool CDraftLayout::AddDraftBox(const CRect& rect, IDraftElement* draft, bool notPresent)
{
    TOBJ_PRESUME(draft);
    const bool field = draft->GetKind() == DK_Field;
    if (CDraftBox* existing = FindDraftBox(draft)) {
        const char* question = ReplaceQuestion(existing->GetDraftBox(), notPresent);
        if (!question) return false;
        if (TObj::MessageBoxW(TObj::CMessage(question).SubstParam(draft->GetName()), MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
        // The old box goes before the new one is made, which keeps one box per draft. A
        // replacement therefore notifies twice: deleted from here, then added at the end.
        existing->Delete();
    }
    CPtr<Image::IRegion> region = NewRegion();
    region->SetRect(rect);
    // A not-present mark has no area, so the rectangle is ignored for it.
    IBox* box = notPresent ? m_drafts->AddNotPresentBox(draft) : m_drafts->AddBox(region, draft);
    TOBJ_PRESUME(box);
    append(box, field);
    changed(false);
    return true;
}

// Takes the box out of the layer only. CDraftBox::Delete removes the engine's mark first; calling
// this alone would leave that mark behind.
void CDraftLayout::RemoveDraftBox(CBoxPresentation* box)
{
    const int index = IndexOf(box);
    TOBJ_PRESUME(index >= 0);
    RemoveAt(index);
}

void CDraftLayout::changed(bool deleted)
{
    m_set->OnDraftsChanged();
    if (listener) listener->OnDraftBoxesChanged(deleted);
}

// ---- Boxes ----

CDraftBox::CDraftBox(IBox* box, CDraftLayout* layer, TObj::COLORREF color)
    : CBoxPresentation(EngineBoxOf(box), layer, true), m_draftBox(box)
{
    SetColor(color);
}

void CDraftBox::FillPropertyList(CPropertyRowList& rows)
{
    IDraftElement* draft = GetDraftElement();
    rows.Title = TObj::CMessage(draft->GetKind() != DK_Field ? "MSG_SH_PROPERTY_BOX_STATIC_ELEMENT" : "MSG_SH_PROPERTY_BOX_FIELD").UnicodeStr();
    rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_NAME"), draft->GetName(), TObj::CMessage("MSG_SH_PROPERTY_BOXBLOCKNAME_HINT"));
    CBoxPresentation::FillPropertyList(rows);
}

// The rectangles are in dots. They replace the whole region, and the reload brings the shown box
// in line with the engine.
void CDraftBox::SetRegion(const CArray<CRect>& rects)
{
    CPtr<Image::IRegion> region = NewRegion();
    region->SetRects(rects);
    GetEngineBox()->SetRegion(region);
    ReloadFromEngine();
}

void CDraftBox::SetImageRegion(const CArray<CRect>& rects)
{
    // The conversion works in place, so it needs a copy of the caller's array.
    CArray<CRect> dots = rects;
    GetPage()->Coordinates().ImageRectsToLayout(dots);
    SetRegion(dots);
}

void CDraftBox::Move(TObj::CSize imageOffset)
{
    const Image::IRegion* current = GetEngineBox()->GetRegion();
    TOBJ_PRESUME(current);
    // The current region is read-only here, so a clone is shifted and set back. The offset arrives
    // in image pixels and has to be turned into dots first.
    CPtr<Image::IRegion> moved = current->Clone();
    const TObj::CPoint dots = GetPage()->Coordinates().ImageToLayout(TObj::CPoint(imageOffset.cx, imageOffset.cy));
    moved->Offset(dots.x, dots.y);
    GetEngineBox()->SetRegion(moved);
    ReloadFromEngine();
}

void CDraftBox::Delete()
{
    auto* layer = dynamic_cast<CDraftLayout*>(GetLayer());
    TOBJ_PRESUME(layer);
    // The layer may hold the last other reference, so this one keeps the box alive until the
    // method ends.
    const CPtr<CDraftBox> keep(this);
    SetActive(false);
    SetVisible(false);
    m_draftBox->Remove();
    layer->RemoveDraftBox(this);
    // Comes last, so that listeners find the box already gone from both the engine and the layer.
    layer->changed(true);
}
