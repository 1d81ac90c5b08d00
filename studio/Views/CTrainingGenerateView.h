#pragma once
// The form that generates a layout from the training drafts. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CTrainingGenerateView : public CPaneView {
public:
    CTrainingGenerateView() : CPaneView("MSG_SH_TRAINING_GENERATE_CAPTION") {}
    bool Create(Ostra::CWindow* parent, Ostra::UINT id) { return CreatePane(parent, Ostra::CRect(), id); }
};
