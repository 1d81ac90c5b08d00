#pragma once
// The training pane: the training drafts above the layout generator, with the navigation dialog
// over them. It is a tab of the left pane only in training mode, in the place of the objects
// tree, and exists only in layout projects.
#include <memory>

#include "Dialogs/Training/CTrainingNavigationDialog.h"
#include "Views/CTrainingGenerateView.h"
#include "Views/CTrainingView.h"
#include "ostra/CSplitterWindow.h"

class CTrainingSplitFrame : public Ostra::CSplitterWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Created hidden: it shows only while it is a tab.
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    CTrainingView& GetTrainingView() { return m_trainingView; }
    CTrainingGenerateView& GetGenerateView() { return m_generateView; }
    // The navigation dialog while it is open; null otherwise.
    CTrainingNavigationDialog* GetNavigationDialog() const { return m_navigation.get(); }
    // Closes the open dialog ("ShouldShowTrainingNavigation" false), or opens it (true).
    void ToggleTrainingNavigation();
    // The pane becomes a tab or stops being one: the dialog follows "ShouldShowTrainingNavigation".
    void OnTrainingModeChanged(bool on);
    void OnIdleUpdate() override;
    // The panes, then the navigation dialog kept whole inside the pane.
    void RecalcLayout() override;
    void OnDestroy();

private:
    CTrainingView m_trainingView;
    CTrainingGenerateView m_generateView;
    std::unique_ptr<CTrainingNavigationDialog> m_navigation;

    void openNavigation();
    // The navigation dialog kept whole over the draft lists.
    void fitNavigation();
    void closeNavigation();
};
