#pragma once
// Docking for frames: panes docked along the edges of the frame's client area (tab strips,
// toolbars, rebars) and one work-area window that fills what remains. A frame that derives from
// CDocking lays these out whenever its size changes (CFrameWindow::RecalcLayout).
#include <vector>

#include "ostra/OstraDefs.h"

namespace Ostra {

class CWindow;

class CDocking {
public:
    enum TDockPosition { DockTop = 0, DockBottom = 1, DockLeft = 2, DockRight = 3 };

    virtual ~CDocking() = default;

    void SetWorkAreaWindow(CWindow* window) { m_workArea = window; }
    CWindow* GetWorkAreaWindow() const { return m_workArea; }
    // Docks a pane at an edge; panes keep their height (top, bottom) or width (left, right)
    // and are laid out in the order they were added, outermost first.
    void AddDockedPane(CWindow* pane, int position, UINT flags = 0);
    void RemoveDockedPane(CWindow* pane);
    int GetDockedPaneCount() const { return static_cast<int>(m_panes.size()); }

    // Places the visible docked panes inside `client` and the work area over the rest.
    void LayoutDocking(const CRect& client);
    // The least client size that leaves the work area window the least size it asks for
    // (WM_GETMINMAXINFO) beside the visible docked panes; zero when it asks for none.
    CSize GetMinimumClientSize() const;

private:
    struct CDockedPane {
        CWindow* window;
        int position;
        UINT flags;
    };
    CWindow* m_workArea = nullptr;
    std::vector<CDockedPane> m_panes;
};

} // namespace Ostra
