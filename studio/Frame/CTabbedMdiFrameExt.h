#pragma once
// A tabbed frame that makes its own tab windows and arranges them after a stored layout record:
// which windows share a tab list and how the frame is split. When its window goes it writes the
// arrangement back into the record, so the user's arrangement survives to the next project and
// the next run.
#include "ostra/CTabbedMdiFrame.h"
#include "teppaobj/CTabFrameInfo.h"

class CTabbedMdiFrameExt : public Ostra::CTabbedMdiFrame {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTabbedMdiFrameExt() : Ostra::CTabbedMdiFrame(Ostra::DWORD(0)) {}

    // Creates the frame, then its tab windows, then (when they ask for it) applies the layout.
    // The record stays the caller's and must outlive the window.
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, TObj::CTabFrameInfo* layout);

    // The leaf below that holds the window, or null.
    Ostra::CTabbedMdiFrame* FindFrameOfWindow(Ostra::CWindow* window);

    // Creates the tab windows as children and lists them; true when they are to be laid out.
    virtual bool CreateTabWindows(TObj::CArray<Ostra::CWindow*>& windows) = 0;
    // Puts each created window somewhere in the tree.
    virtual void AttachTabWindows();
    // Sets the style bits the arrangement needs once it stands.
    virtual void SetupFrameStyles() {}

    void OnDestroy();

protected:
    const TObj::CArray<Ostra::CWindow*>& GetCreatedWindows() const { return m_windows; }

private:
    void applyTabLayout();
    void storeTabLayout();

    TObj::CArray<Ostra::CWindow*> m_windows;
    TObj::CTabFrameInfo* m_layout = nullptr;
};
