/*
 * Fills a layer with boxes made from engine boxes, then shows, hides and activates them by the
 * template object each stands for. Build picks the kind of box; the other methods walk the
 * finished layer and map each box back to its object through GetTemplateObject. Deletion is read
 * from the object on each pass, so a box whose object was deleted after Build is hidden by the
 * next one.
 */
#include "Layout/CTemplateObjectsLayout.h"

#include "Layout/CTemplateObjectBox.h"
#include "Layout/CTemplateObjectTableBoxes.h"
#include "MorvathStudio/Types.h"

using MorvathStudio::ITemplateObject;

// Climbs the parent chain from `object`, which itself counts: for an element E in a block B, (E,
// B) compares E, then B, and is true, while (B, E) runs past the root and is false.
bool IsSameOrDescendant(const ITemplateObject* object, const ITemplateObject* ancestor)
{
    TOBJ_PRESUME(object && ancestor);
    for (const ITemplateObject* o = object; o; o = o->GetParent())
        if (o == ancestor) return true;
    return false;
}

void CTemplateObjectsLayout::Build(MorvathStudio::IBoxes* boxes, bool withSearchAreas)
{
    TOBJ_PRESUME(boxes);
    for (int i = 0; i < boxes->GetSize(); i++) {
        MorvathStudio::IBox* box = boxes->GetAt(i);
        TOBJ_PRESUME(box);
        // A table shows its parts instead of its one box; a table block its grid.
        if (auto* table = dynamic_cast<MorvathStudio::ITableElementBox*>(box)) {
            AddTableElementBoxes(*this, *table, GetColor());
            continue;
        }
        if (dynamic_cast<MorvathStudio::ITableBlockBox*>(box)) {
            AddBox(new CTemplateObjectTableBlockBox(box, this, GetColor()));
            continue;
        }
        // Only elements are searched for: blocks have no search area.
        const ITemplateObject* object = box->GetTemplateObject();
        const bool element = object && object->GetType() == MorvathStudio::TOT_Element;
        AddBox(new CTemplateObjectBox(box, this, GetColor(), withSearchAreas && element));
    }
}

ITemplateObject* CTemplateObjectsLayout::GetTemplateObject(const CBoxPresentation* box) const
{
    // Parts and cells of a table stand for the table element their body belongs to.
    const auto* part = dynamic_cast<const CTemplateObjectTableChildBox*>(box);
    // One cast covers header, parts and cells, since the cell class derives from the child class;
    // a table's body box fails it and answers through its own engine box.
    ITemplateObject* object = (part ? part->GetBody() : box->GetEngineBox())->GetTemplateObject();
    TOBJ_PRESUME(object);
    return object;
}

// Visibility first: a hidden box refuses activation.
void CTemplateObjectsLayout::ShowTemplateObject(ITemplateObject* object, bool show, bool activate)
{
    TOBJ_PRESUME(object);
    for (int i = 0; i < GetCount(); i++) {
        CBoxPresentation* box = GetAt(i);
        const ITemplateObject* o = GetTemplateObject(box);
        const bool deleted = o->IsDeleted();
        // Done for boxes outside the requested subtree too; live ones there keep their state.
        if (deleted) box->SetVisible(false);
        if (IsSameOrDescendant(o, object)) {
            box->SetVisible(show && !deleted);
            box->SetActive(show && activate && !deleted);
        }
    }
}

void CTemplateObjectsLayout::ActivateAll(bool activate)
{
    for (int i = 0; i < GetCount(); i++) {
        CBoxPresentation* box = GetAt(i);
        const bool deleted = GetTemplateObject(box)->IsDeleted();
        if (activate) {
            box->SetVisible(!deleted);
            box->SetActive(!deleted);
        } else {
            // Deactivating leaves live boxes as visible or hidden as they were.
            if (deleted) box->SetVisible(false);
            box->SetActive(false);
        }
    }
}

void CTemplateObjectsLayout::ShowAll(bool show)
{
    for (int i = 0; i < GetCount(); i++) GetAt(i)->SetVisible(show && !GetTemplateObject(GetAt(i))->IsDeleted());
}
