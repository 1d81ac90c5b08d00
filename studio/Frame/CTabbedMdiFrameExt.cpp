/*
 * Creates the frame window first, then the tab windows, then arranges them from the caller's
 * record. Control IDs tie the created windows to the record, both when the tree is built from it
 * and when it is stored back.
 */
#include "Frame/CTabbedMdiFrameExt.h"

#include "ostra/TabLayout.h"
#include "teppaobj/CException.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CTabbedMdiFrameExt, CTabbedMdiFrame)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CTabbedMdiFrameExt::Create(CWindow* parent, const CRect& rect, TObj::CTabFrameInfo* layout)
{
    TOBJ_PRESUME(layout != nullptr);
    if (!CreateFrame({}, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, 0, WS_EX_STATICEDGE)) return false;
    m_layout = layout;
    // A false return leaves the windows unarranged, yet Create still succeeds.
    if (CreateTabWindows(m_windows)) applyTabLayout();
    return true;
}

void CTabbedMdiFrameExt::applyTabLayout()
{
    try {
        TabLayout::Build(GetNode(), *m_layout, [this](int id) -> CWindow* {
            for (CWindow* window : m_windows)
                if (static_cast<int>(window->GetDlgCtrlId()) == id) return window;
            // An ID in the record that matches no created window yields null.
            return nullptr;
        });
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
        AttachTabWindows();
    }
    // Also after a layout that did not fit: without its styles a frame would let the user close
    // or drag what must stay.
    try {
        SetupFrameStyles();
    } catch (const TObj::CException& e) {
        TObj::Warning(e);
    }
}

void CTabbedMdiFrameExt::AttachTabWindows() { TabLayout::Attach(GetNode(), m_windows); }

CTabbedMdiFrame* CTabbedMdiFrameExt::FindFrameOfWindow(CWindow* window)
{
    CTabFrameNode* node = &GetNode();
    // Goes down one split at a time into the pane that contains the window, until it reaches a
    // leaf.
    while (node->IsSplit()) {
        if (node->GetFirstPane()->ContainsChild(window)) node = node->GetFirstPane();
        else if (node->GetSecondPane()->ContainsChild(window)) node = node->GetSecondPane();
        else return nullptr;
    }
    return FromNode(node);
}

void CTabbedMdiFrameExt::OnDestroy()
{
    // Stored first, while the tab windows still exist to give their control IDs.
    storeTabLayout();
    m_windows.DeleteAll();
    CTabbedMdiFrame::OnDestroy();
}

void CTabbedMdiFrameExt::storeTabLayout()
{
    // Null until CreateFrame has succeeded, so there is no record to write before that.
    if (!m_layout) return;
    TabLayout::Store(GetNode(), *m_layout, [](CWindow* window) { return static_cast<int>(window->GetDlgCtrlId()); });
}
