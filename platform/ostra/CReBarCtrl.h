#pragma once
// Bands of bars in rows under a frame's menu: each band holds one child window (a toolbar),
// starts a new row when its style has RBBS_BREAK, and can be hidden. A band with a gripper can
// be dragged by it to another place among the bands. The control is as high as its rows and
// asks its frame to lay out again when that height changes.
#include <vector>

#include "ostra/CWindow.h"

namespace Ostra {

// Band styles, with their common-controls values.
enum : UINT { RBBS_BREAK = 0x1, RBBS_HIDDEN = 0x8, RBBS_GRIPPERALWAYS = 0x80, RBBS_NOGRIPPER = 0x100,
    RBBS_USECHEVRON = 0x200 };
// Control styles.
enum : DWORD { RBS_TOOLTIPS = 0x100, RBS_VARHEIGHT = 0x200, RBS_BANDBORDERS = 0x400, RBS_AUTOSIZE = 0x2000,
    RBS_DBLCLKTOGGLE = 0x8000 };

struct CReBarBandInfo {
    UINT Id = 0;
    CWindow* Child = nullptr;
    UINT Style = 0;
    int Width = -1; // the band's width with its gripper; -1: as wide as the child wants
};

class CReBarCtrl : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(DWORD style, const CRect& rect, CWindow* parent, UINT id);

    // Inserts before `index` (-1: at the end); the child becomes a child of the control.
    bool InsertBand(int index, const CReBarBandInfo& info);
    int GetBandCount() const { return static_cast<int>(m_bands.size()); }
    // The index of the band with the id, -1 for none.
    int IDToIndex(UINT id) const;
    bool GetBandInfo(int index, CReBarBandInfo& info) const;
    // Sets the style and width of a band (the id and child stay).
    bool SetBandInfo(int index, UINT style, int width);
    bool MoveBand(int from, int to);
    bool ShowBand(int index, bool show);
    bool IsBandVisible(int index) const;
    // The row a visible band lies in (0 the top one); -1 for a hidden band.
    int GetBandRow(int index) const;
    int GetRowCount() const;
    // The band's rectangle in client coordinates, empty while hidden.
    CRect GetBandRect(int index) const;
    // While off, changes are not laid out; switching it on lays out once.
    void SetRedraw(bool redraw);
    // Lays the bands out in the control's width and fits the control's height to the rows.
    void LayoutBands();

    // Drags the band at `index` by its gripper to the client point `to` (the user's gesture).
    void DragBand(int index, CPoint to);

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWindow* window);

private:
    struct CBand {
        CReBarBandInfo info;
        CRect rect;
        int row = -1;
    };
    int gripperWidth(const CBand& band) const;
    int bandWidth(const CBand& band) const;
    int bandAt(CPoint point, bool onGripper) const;
    std::vector<CBand> m_bands;
    bool m_redraw = true;
    int m_dragging = -1;
    bool m_layingOut = false;
};

} // namespace Ostra
