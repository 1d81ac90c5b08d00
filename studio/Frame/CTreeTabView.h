#pragma once
// The left pane: the batch view, the objects tree view and the properties pane as tabs arranged
// after the stored "TreeTabs" layout; in training mode the training pane takes the objects
// tree's place.
#include <utility>
#include <vector>

#include "Frame/CPropertiesSplitFrame.h"
#include "Frame/CTabbedMdiFrameExt.h"
#include "Frame/CTrainingSplitFrame.h"
#include "Views/CBatchView.h"
#include "Views/CObjectsTreeView.h"

// The pane ids, which the stored layout names the panes by.
enum TPaneId : Ostra::UINT {
    PANE_BATCH = 0,
    PANE_OBJECTS_TREE = 1,
    PANE_PROPERTIES = 2,
    PANE_IMAGE = 3,
    PANE_HYPOTHESES = 4,
    PANE_CLASSIFICATION_LOG = 6,
    PANE_ELEMENT_BROWSER = 6,
    PANE_TRAINING = 7,
};

class CTreeTabView : public CTabbedMdiFrameExt {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Whether the project is a layout project, which has a training pane.
    explicit CTreeTabView(bool layoutProject = true) : m_layoutProject(layoutProject) {}

    bool CreateTabWindows(TObj::CArray<Ostra::CWindow*>& windows) override;
    void SetupFrameStyles() override;
    void SetTrainingMode(bool on);

    CObjectsTreeView& GetObjectsTreeView() { return m_objectsTreeView; }
    CTrainingSplitFrame& GetTrainingPane() { return m_trainingPane; }
    CBatchView& GetBatchView() { return m_batchView; }
    CPropertiesSplitFrame& GetPropertiesPane() { return m_propertiesPane; }

    Ostra::LRESULT OnCloseTab(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnHasFocus(Ostra::WPARAM wParam, Ostra::LPARAM lParam);

private:
    bool m_layoutProject;
    CObjectsTreeView m_objectsTreeView{true};
    CTrainingSplitFrame m_trainingPane;
    CBatchView m_batchView{!m_layoutProject};
    CPropertiesSplitFrame m_propertiesPane;
    // The ratios of the splits above the training pane before training mode widened its share,
    // by their distance from the pane's frame; put back when training mode ends.
    std::vector<std::pair<int, TObj::rational>> m_ratiosBeforeTraining;

    void widenTrainingPane();
    void restoreRatios();
};
