#pragma once
// What the studio's panes share until each has its own content: a child window whose text (the
// tab's title) comes from a caption key, and which shows that caption faintly in its middle so
// that an empty pane still says what it is. Panes that the user closes from their tab (the image
// view, the hypothesis view, the classification log and the element browser) ask the frame that
// holds them to close the tab, as "WMF_CLOSETAB" with themselves.
#include "ostra/CWindow.h"

class CPaneView : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CPaneView(const char* captionKey, bool closesAsTab = false);

    bool CreatePane(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);

    void OnPaint();
    void OnClose();

private:
    const char* m_captionKey;
    bool m_closesAsTab;
};
