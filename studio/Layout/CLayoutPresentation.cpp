/*
 * Keeps the ordered, reference-counted list of boxes of one page layer and passes visibility,
 * activation, hit tests and recalculation on to them. The layer has a visible flag of its own
 * besides those of the boxes: SetVisibleAll sets it either way, OnBoxShown can only raise it, and
 * the searches for visible boxes find nothing while it is off.
 */
#include "Layout/CLayoutPresentation.h"

using TObj::CArray;
using TObj::CPtr;

CLayoutPresentation::CLayoutPresentation(CPageLayers* page, TObj::COLORREF color) : m_color(color), m_page(page)
{
    TOBJ_PRESUME(page);
}

// Hiding every box first deactivates it, so the page's count of active boxes comes back down.
CLayoutPresentation::~CLayoutPresentation() { SetVisibleAll(false); }

CBoxPresentation* CLayoutPresentation::GetAt(int index) const
{
    CBoxPresentation* box = m_boxes[index];
    TOBJ_PRESUME(box);
    return box;
}

int CLayoutPresentation::IndexOf(const CBoxPresentation* box) const
{
    for (int i = 0; i < GetCount(); i++)
        if (m_boxes[i] == box) return i;
    return -1;
}

void CLayoutPresentation::AddBox(CBoxPresentation* box)
{
    TOBJ_PRESUME(box);
    m_boxes.Add(CPtr<CBoxPresentation>(box));
}

void CLayoutPresentation::RemoveAt(int index)
{
    // Hidden while the layer still holds it, since hiding also deactivates the box and keeps the
    // page's count of active boxes right.
    GetAt(index)->SetVisible(false);
    m_boxes.DeleteAt(index);
}

void CLayoutPresentation::ActivateAll(bool activate)
{
    for (int i = 0; i < GetCount(); i++) GetAt(i)->SetActive(activate);
}

// Leaves the layer's own flag alone, unlike SetVisibleAll.
void CLayoutPresentation::ShowAll(bool show)
{
    for (int i = 0; i < GetCount(); i++) GetAt(i)->SetVisible(show);
}

void CLayoutPresentation::SetVisibleAll(bool visible)
{
    m_visible = visible;
    for (int i = 0; i < GetCount(); i++) GetAt(i)->SetVisible(visible);
}

void CLayoutPresentation::OnBoxShown(CBoxPresentation* box)
{
    if (!m_visible && box->IsVisible()) m_visible = true;
}

void CLayoutPresentation::RecalcViewRegions()
{
    for (int i = 0; i < GetCount(); i++) GetAt(i)->RecalcViewRegion();
}

// The first visible box from index `from` on, stepping by `step`; none in a hidden layer.
CBoxPresentation* CLayoutPresentation::findVisible(int from, int step) const
{
    if (!m_visible) return nullptr;
    // The check covers both ends, so stepping past the last box or before the first gives null.
    for (int i = from; i >= 0 && i < GetCount(); i += step)
        if (GetAt(i)->IsVisible()) return GetAt(i);
    return nullptr;
}

CBoxPresentation* CLayoutPresentation::FirstVisibleBox() const { return findVisible(0, 1); }
CBoxPresentation* CLayoutPresentation::LastVisibleBox() const { return findVisible(GetCount() - 1, -1); }

CBoxPresentation* CLayoutPresentation::NextVisibleBox(const CBoxPresentation* box) const
{
    const int index = IndexOf(box);
    TOBJ_PRESUME(index >= 0);
    return findVisible(index + 1, 1);
}

CBoxPresentation* CLayoutPresentation::PrevVisibleBox(const CBoxPresentation* box) const
{
    const int index = IndexOf(box);
    TOBJ_PRESUME(index >= 0);
    return findVisible(index - 1, -1);
}

void CLayoutPresentation::HitTestBoxes(TObj::CPoint point, TObj::CSize tolerance, CArray<CPtr<CBoxPresentation>>& hits) const
{
    // Hits are appended in index order; the list is not cleared first.
    for (int i = 0; i < GetCount(); i++)
        if (GetAt(i)->HitTest(point, tolerance)) hits.Add(CPtr<CBoxPresentation>(GetAt(i)));
}

void CLayoutPresentation::CopyBoxes(CArray<CPtr<CBoxPresentation>>& boxes) const
{
    // The copy holds its own references, so its boxes outlive their removal from the layer.
    boxes = m_boxes;
}
