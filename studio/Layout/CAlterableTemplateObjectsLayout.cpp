/*
 * Mirrors the engine's collection of reference boxes as presentations and keeps the two in step
 * when boxes are added or removed. AddBox picks the presentation class from the interfaces the
 * engine box and its template object offer. The blocks container gets no presentation, so an index
 * in the layer need not be the index in the engine's collection, and removal looks up both.
 */
#include "Layout/CAlterableTemplateObjectsLayout.h"

#include "Layout/CAlterableTableBlockBox.h"
#include "MorvathStudio/Types.h"
#include "MorvathStudio/IGraphicElements.h"

void CAlterableTemplateObjectsLayout::Build(MorvathStudio::IBoxes* boxes, bool)
{
    TOBJ_PRESUME(boxes);
    m_boxes = boxes;
    for (int i = 0; i < boxes->GetSize(); i++) AddBox(boxes->GetAt(i));
}

CBoxPresentation* CAlterableTemplateObjectsLayout::AddBox(MorvathStudio::IBox* box)
{
    TOBJ_PRESUME(box);
    MorvathStudio::ITemplateObject* object = box->GetTemplateObject();
    // The template's blocks container has a box of its own in the engine; nobody edits it.
    if (object && object->GetType() == MorvathStudio::TOT_Blocks) return nullptr;
    // A white gap's presentation presumes a search area in its constructor, so a gap whose box has
    // none falls through to the plain editable box.
    CBoxPresentation* presentation = nullptr;
    if (dynamic_cast<MorvathStudio::ITableBlockBox*>(box))
        presentation = new CAlterableTableBlockBox(box, this, GetColor());
    else if (dynamic_cast<MorvathStudio::IWhiteGapElement*>(object) && dynamic_cast<MorvathStudio::IBoxWithSearchArea*>(box)
        && dynamic_cast<MorvathStudio::IBoxWithSearchArea*>(box)->GetSearchArea())
        presentation = new CAlterableWhiteGapBox(box, this, GetColor());
    else
        presentation = new CAlterableTemplateObjectBox(box, this, GetColor());
    CLayoutPresentation::AddBox(presentation);
    return presentation;
}

void CAlterableTemplateObjectsLayout::AddBoxAndSelect(MorvathStudio::IBox* box)
{
    // AddBox answers null for the blocks container, which leaves nothing to select.
    if (CBoxPresentation* added = AddBox(box)) {
        added->SetVisible(true);
        added->SetActive(true);
    }
}

int CAlterableTemplateObjectsLayout::FindBoxIndex(const MorvathStudio::IBox* box) const
{
    for (int i = 0; i < GetCount(); i++)
        if (GetAt(i)->GetEngineBox() == box) return i;
    return -1;
}

void CAlterableTemplateObjectsLayout::RemoveBox(CBoxPresentation* box)
{
    TOBJ_PRESUME(box && m_boxes);
    const int index = FindBoxIndex(box->GetEngineBox());
    TOBJ_PRESUME(index >= 0);
    // The engine counts the boxes the layer skips, so its index is looked up in its own list.
    int engineIndex = -1;
    // With the blocks container first and boxes A and B after it, B has index 1 in the layer but 2
    // here.
    for (int i = 0; i < m_boxes->GetSize() && engineIndex < 0; i++)
        if (m_boxes->GetAt(i) == box->GetEngineBox()) engineIndex = i;
    TOBJ_PRESUME(engineIndex >= 0);
    // This reference keeps the presentation alive until both lists have let it go, even if the
    // layer held the last one.
    TObj::CPtr<CBoxPresentation> keep(box);
    TObj::CheckedCast<MorvathStudio::ITemplateObjectBoxes>(m_boxes.Ptr())->RemoveBox(engineIndex);
    RemoveAt(index);
}
