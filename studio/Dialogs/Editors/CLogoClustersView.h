#pragma once
// The clusters of one logo as thumbnails at their physical size, each under a caption with its
// sample count, size and resolution; the logo database editor shows it where its template has a
// placeholder. A click or the arrow keys select a cluster; each caption strip is as wide as its
// text, and its tool tip shows the text too. Where things go is CLogoClustersLayout's.
#include <memory>
#include <vector>

#include "Layout/LogoClustersLayout.h"
#include "ostra/CBitmap.h"
#include "ostra/CFont.h"
#include "ostra/CScrolling.h"
#include "ostra/CWindow.h"
#include "ostra/Controls.h"

namespace MorvathStudio {
class ILogo;
}

class CLogoClustersView : public Ostra::CWindow, public Ostra::CScrolling {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A null parent is an internal error.
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);

    // Shows the logo's clusters, the first selected; a null logo is an internal error.
    void ShowLogo(MorvathStudio::ILogo* logo);
    void Clear();
    // An index outside the clusters is an internal error.
    void Select(int index);
    int GetSelected() const { return m_selected; }
    int GetClusterCount() const { return m_layout.GetCount(); }
    // The cluster whose caption strip the mouse is over; -1 for none.
    int GetHovered() const { return m_hovered; }
    const CLogoClustersLayout& GetLayout() const { return m_layout; }
    // The caption of a cluster: its samples, size and resolution.
    TObj::CUnicodeString GetCaption(int index) const;
    TObj::CUnicodeString GetToolTipText() { return m_toolTip.GetText(this); }
    Ostra::CFont& GetCaptionFont() { return m_font; }

    void OnPaint();
    Ostra::BOOL OnEraseBkgnd(Ostra::CDC*) { return true; }
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnDestroy();

private:
    struct CItem {
        std::unique_ptr<Ostra::CBitmap> Bitmap;
        Ostra::CSize Size;
        int Resolution = 0;
        int Count = 0;
    };
    std::vector<CItem> m_items;
    CLogoClustersLayout m_layout;
    int m_selected = -1;
    int m_hovered = -1;
    Ostra::CFont m_font;
    Ostra::CToolTipCtrl m_toolTip;

    void arrange();
    void setHovered(int index);
    void invalidateCell(int index);
    Ostra::CPoint toDocument(Ostra::CPoint client) const
    {
        return Ostra::CPoint(client.x + GetScrollPosition().x, client.y + GetScrollPosition().y);
    }
};
