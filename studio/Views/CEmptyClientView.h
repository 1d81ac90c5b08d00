#pragma once
// The placeholder that fills a pane, or the frame's work area, while there is no real view: a
// sunken, button-shadow coloured area with the arrow cursor. It draws nothing itself.
#include "ostra/CWindow.h"

class CEmptyClientView : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent);
};
