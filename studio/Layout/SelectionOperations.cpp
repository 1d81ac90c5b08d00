/*
 * Turns mouse presses and drags into changes of the boxes' active flag, into deletions and into
 * scrolling. Begin acts on the press, Track on each move and Finish on the release. The operations
 * keep no selection list of their own: the active flags are the selection, and the deleting
 * operations hand those active boxes to the view. The band operation also remembers the boxes it
 * took in, so that it can undo its own effect when the band shrinks.
 */
#include "Layout/SelectionOperations.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;

namespace {
// Shift wins when both keys are down, so Shift with Ctrl adds and does not toggle.
int SelectionMode(int keys)
{
    if (keys & CK_Shift) return CSelectOperation::SM_Add;
    return (keys & CK_Ctrl) ? CSelectOperation::SM_Toggle : CSelectOperation::SM_Replace;
}
} // namespace

void DeleteEditableBoxes(const CArray<CPtr<CBoxPresentation>>& boxes)
{
    for (const CPtr<CBoxPresentation>& box : boxes)
        if (!box->IsReadOnly()) box->Delete();
}

CBoxActivateOperation::CBoxActivateOperation(IToolView* view, CPoint point, int keys)
    : CClickOperation(view, point, keys), m_toggle((keys & (CK_Shift | CK_Ctrl)) != 0)
{
}

void CBoxActivateOperation::Begin()
{
    // With a modifier the press changes nothing; Finish flips the flag.
    if (m_toggle) return;
    CBoxPresentation* box = m_view->BoxAtPoint(m_point, LF_All);
    if (!box) {
        m_view->DeactivateAllBoxes();
        return;
    }
    // A press on one of several active boxes keeps the others: the drag that may follow moves
    // them all. Only a release without a drag leaves that box alone.
    TObj::CArray<CPtr<CBoxPresentation>> active;
    m_view->GetActiveBoxes(active);
    // With three active boxes a press on one of them sets m_deferred and leaves all three active;
    // a press on an inactive box activates it at once.
    m_deferred = box->IsActive() && active.Size() > 1;
    if (!m_deferred) m_view->ActivateBox(box);
}

void CBoxActivateOperation::Finish()
{
    // The box is looked up again at the release, and if nothing is under the point the selection
    // stays as the press left it.
    CBoxPresentation* box = m_view->BoxAtPoint(m_point, LF_All);
    if (!box) return;
    if (m_toggle) box->SetActive(!box->IsActive());
    else if (m_deferred) m_view->ActivateBox(box);
}

void CBoxDeleteOperation::Begin() { m_view->DeleteActiveBoxes(); }

CSelectOperation::CSelectOperation(IToolView* view, CPoint point, int keys)
    : CBoxDragOperation(view, point, keys), m_mode(SelectionMode(keys))
{
}

void CSelectOperation::Track(CPoint point, int keys)
{
    CBoxDragOperation::Track(point, keys);
    // The mode follows the keys on each move, so pressing or releasing a modifier changes the
    // band's behaviour in mid-drag.
    m_mode = SelectionMode(keys);
    CRect band(m_start, m_current);
    // A drag up or to the left gives a rectangle with swapped edges, which must be put in order
    // before the intersection tests.
    band.NormalizeRect();
    CArray<CPtr<CBoxPresentation>> candidates;
    m_view->CollectBoxesInRect(band, LF_Blocks | LF_Elements, candidates);
    for (const CPtr<CBoxPresentation>& box : candidates) {
        if (!box->IsVisible()) continue;
        const bool taken = m_taken.count(box.Ptr()) != 0;
        if (box->GetViewRegion().Intersects(band)) {
            if (m_mode == SM_Replace) {
                box->SetActive(true);
            } else if (m_mode == SM_Add) {
                box->SetActive(true);
                m_taken[box.Ptr()] = box;
            } else if (!taken) {
                // A box is flipped on entry only; the entry in m_taken stops the following moves
                // from flipping it back and forth while the band still covers it.
                box->SetActive(!box->IsActive());
                m_taken[box.Ptr()] = box;
            }
            continue;
        }
        // Forgetting the box lets it be taken in again if the band returns. The flag read earlier
        // still tells the lines below to undo what the entry did.
        if (taken) m_taken.erase(box.Ptr());
        if (m_mode == SM_Replace) box->SetActive(false);
        else if (taken && m_mode == SM_Add) box->SetActive(false);
        else if (taken) box->SetActive(!box->IsActive());
    }
}

void CDragDeleteOperation::Finish() { m_view->DeleteActiveBoxes(); }

void CHandDragOperation::Track(CPoint point, int keys)
{
    m_keys = keys;
    // The start and current points stay: after the scroll the pressed point is under the mouse.
    m_view->ScrollDocumentBy(m_start - point);
}

CLogoSampleOperation::CLogoSampleOperation(IToolView* view, CPoint point, int keys) : CBoxDragOperation(view, point, keys)
{
    TOBJ_PRESUME(view->HasLogoSampleRequester());
}

void CLogoSampleOperation::Finish()
{
    const CRect r = GetImageRect();
    // An empty rectangle or a missing page delivers nothing, and the requester is checked again
    // because it may have gone since the press.
    if (m_page && !r.IsRectEmpty() && m_view->HasLogoSampleRequester()) m_view->DeliverLogoSample(m_page, r);
}
