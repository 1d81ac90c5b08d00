#pragma once
// The training pane: the training drafts above the layout generator. It is a tab of the left pane
// only in training mode, in the place of the objects tree, and exists only in layout projects.
#include "Views/CTrainingGenerateView.h"
#include "Views/CTrainingView.h"
#include "ostra/CSplitterWindow.h"

class CTrainingSplitFrame : public Ostra::CSplitterWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Created hidden: it shows only while it is a tab.
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    CTrainingView& GetTrainingView() { return m_trainingView; }

private:
    CTrainingView m_trainingView;
    CTrainingGenerateView m_generateView;
};
