#pragma once
// The training operations' shell over the main frame: its training mode, the training pane's
// drafts, the choice of the alternative to generate, and the panes that show the results.
#include "Project/TrainingShell.h"

class CMainFrame;

class CTrainingShell : public ITrainingShell {
public:
    explicit CTrainingShell(CMainFrame* frame) : m_frame(frame) {}
    bool IsTrainingMode() const override;
    void SetTrainingMode(bool on) override;
    TemplateGeneration::IDraftElement* CreateDraft(bool field, int kind, const TObj::CUnicodeString& name) override;
    bool ChooseTemplateAlternative(int& alternative, TObj::CUnicodeString& name) override;
    void CloseAllPropertySheets() override;
    void ClearImageViewSelection() override;
    void GetCheckedPages(MorvathStudio::CPageItems& pages) override;
    void OnPagesPredicted(const MorvathStudio::CPageItems& pages) override;

private:
    CMainFrame* m_frame;
};
