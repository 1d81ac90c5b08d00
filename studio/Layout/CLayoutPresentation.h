#pragma once
// A layer of boxes over a page: owns its boxes in drawing order and shows, hides and activates
// them as a whole. Navigation inside a layer follows the array order without wrapping; the page
// wraps across layers.
#include "Layout/CBoxPresentation.h"

class CLayoutPresentation {
public:
    CLayoutPresentation(CPageLayers* page, TObj::COLORREF color);
    virtual ~CLayoutPresentation();
    CLayoutPresentation(const CLayoutPresentation&) = delete;
    CLayoutPresentation& operator=(const CLayoutPresentation&) = delete;

    virtual void ActivateAll(bool activate);
    virtual void ShowAll(bool show);

    CPageLayers* GetPage() const { return m_page; }
    TObj::COLORREF GetColor() const { return m_color; }
    int GetCount() const { return m_boxes.Size(); }
    CBoxPresentation* GetAt(int index) const;
    int IndexOf(const CBoxPresentation* box) const;
    // Takes a counted reference.
    void AddBox(CBoxPresentation* box);
    void RemoveAt(int index);

    bool IsVisible() const { return m_visible; }
    bool IsShownByShowMode() const { return m_shownByShowMode; }
    void SetShownByShowMode(bool shown) { m_shownByShowMode = shown; }
    void SetVisibleAll(bool visible);
    // A box became visible or hidden.
    void OnBoxShown(CBoxPresentation* box);
    void RecalcViewRegions();

    CBoxPresentation* FirstVisibleBox() const;
    CBoxPresentation* LastVisibleBox() const;
    CBoxPresentation* NextVisibleBox(const CBoxPresentation* box) const;
    CBoxPresentation* PrevVisibleBox(const CBoxPresentation* box) const;
    void HitTestBoxes(TObj::CPoint point, TObj::CSize tolerance, TObj::CArray<TObj::CPtr<CBoxPresentation>>& hits) const;
    void CopyBoxes(TObj::CArray<TObj::CPtr<CBoxPresentation>>& boxes) const;

private:
    TObj::CArray<TObj::CPtr<CBoxPresentation>> m_boxes;
    TObj::COLORREF m_color;
    CPageLayers* m_page;
    bool m_visible = false;
    bool m_shownByShowMode = false;

    CBoxPresentation* findVisible(int from, int step) const;
};
