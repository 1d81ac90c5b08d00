#pragma once
// The boxes active on the image view's pages, in the order they became active, and what is done
// to them together: activating one alone, deactivating, hiding and deleting them, adding a
// reference box to the current page, scrolling them into view and telling the project which one
// is current. A box is in the list exactly while it reports itself active; the view passes those
// reports on from its pages.
#include "Layout/CBoxPresentation.h"

class CElementReference;
class CPageStrip;
namespace MorvathStudio {
class IHypothesis;
}

// What the active boxes need from the view that shows them.
class IActiveBoxesHost {
public:
    virtual CPageStrip& GetStrip() = 0;
    // A click on a page (keys: 1 Shift, 2 Ctrl, 4 Alt).
    virtual void SelectPage(int index, int keys) = 0;
    // No box active any more: the template object and the draft shown selected are let go.
    virtual void OnAllBoxesDeactivated() = 0;
    // The hypothesis of the one active hypothesis box becomes the one shown.
    virtual void OnHypothesisBoxCurrent(MorvathStudio::IHypothesis* hypothesis) = 0;
    // Scrolls a rectangle in document pixels into view; nothing without a window.
    virtual void ScrollDocumentRectIntoView(const TObj::CRect& rect) = 0;
    // Paints the view again; nothing without a window.
    virtual void InvalidateView() = 0;
    // The boxes of a page changed: its title and the caption say so again.
    virtual void UpdateCaption() = 0;

protected:
    ~IActiveBoxesHost() = default;
};

class CActiveBoxes {
public:
    using CList = TObj::CArray<TObj::CPtr<CBoxPresentation>>;

    explicit CActiveBoxes(IActiveBoxesHost& host) : m_host(host) {}

    const CList& List() const { return m_boxes; }
    // A box reported a change of its active state.
    void OnBoxActiveChanged(CBoxPresentation* box);
    // Only this box active (a null box is an internal error); its page becomes current.
    void Activate(CBoxPresentation* box);
    // No box active and no template object or draft selected.
    void DeactivateAll();
    // The active boxes are hidden (those that cannot be are only deactivated), or deleted from
    // the page and the engine (read-only ones stay).
    void HideAll();
    void DeleteAll();
    // The name of the template object of the one active box; empty otherwise.
    TObj::CUnicodeString GetObjectName() const;
    void ScrollIntoView();
    // The one active box of the current page, or else the open page, becomes the project's
    // current presentation.
    void PublishCurrentPresentation();
    // A reference box of the object on the current page; a second box of the same object and
    // instances is refused with a message.
    void AddBoxToCurrentPage(const CElementReference& reference, const TObj::CRect& imageRect, int flags);

private:
    IActiveBoxesHost& m_host;
    CList m_boxes;
};
