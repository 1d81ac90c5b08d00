#pragma once
// The page image with the layout drawn over it. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CImageView : public CPaneView {
public:
    CImageView() : CPaneView("MSG_SH_IMAGE_VIEW_CAPTION", true) {}
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id) { return CreatePane(parent, rect, id); }
};
