#pragma once
// The tab strip of a tabbed frame: one tab per window of the frame's tab list, a close button and
// two scroll areas, drawn by the framework itself. The user activates, closes and scrolls tabs
// with the mouse and drags a tab into another tab list of the same tree, or onto the edge of a
// frame to split it there. What it shows comes from CTabStripLayout, where a drag would drop from
// TabDrop; the drop feedback is state shown over the frame, never drawn into other windows.
#include <memory>

#include "ostra/CTabStripLayout.h"
#include "ostra/CWindow.h"

namespace Ostra {

class CTabbedMdiFrame;
struct CTabbedMdiHeaderNative;

class CTabbedMdiHeader : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTabbedMdiHeader();
    ~CTabbedMdiHeader() override;

    // The parent must be the tabbed frame the strip belongs to.
    bool Create(DWORD exStyle, DWORD style, const CRect& rect, CWindow* parent, UINT id);
    // Reads the frame's tab list, titles, current and active window again; `relayout` lays
    // the strip out even when nothing changed (after a change of the frame's style).
    void SyncWithFrame(bool relayout = false);

    // Sends "WMF_CLOSETAB" for the selected tab to its top frame, then WM_CLOSE when nobody
    // took care of it.
    virtual void CloseSelectedTab();
    // Whether the top frame holds the keyboard focus (asked with "WMF_HAS_FOCUS").
    virtual bool IsActiveTabEmphasized();

    const CTabStripLayout& GetLayout() const { return m_layout; }
    int GetPressedItem() const { return m_pressed; }
    bool IsDragging() const { return m_dragging; }
    int GetHotItem() const { return m_hot; }
    // The drop feedback now shown, in screen coordinates (empty when none).
    const CRect& GetDropFeedback() const { return m_feedback; }

    void OnIdleUpdate() override;
    HWND UnsubclassWindow() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnCancelMode();
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);

private:
    CTabbedMdiFrame* frame() const;
    // Font metrics and the strip's height, then the model's layout.
    void prepareLayout();
    void relayout();
    void ensureSelectedVisible();
    void afterLayout();
    void track(CPoint point);
    void trackCursor();
    void updateDropFeedback(CPoint point);
    CTabDropTarget findDrop(CPoint screenPoint) const;
    void click(int item);
    void invalidateItem(int item);
    void paint(CDC& dc);
    void updateTip(CPoint point);

    std::unique_ptr<CTabbedMdiHeaderNative> m_native;
    CTabStripLayout m_layout;
    int m_pressed = -1;
    CPoint m_pressPoint;
    bool m_dragging = false;
    CRect m_feedback;
    int m_paintDepth = 0;
    int m_hot = -1;
    int m_pushed = -1;
    bool m_resizing = false;
    // Shared with the handlers on the stack: false once the strip is gone, so that a handler
    // whose message destroyed it touches nothing more.
    std::shared_ptr<bool> m_alive;
};

} // namespace Ostra
