#pragma once
// What the template adjuster's training operations ask of the studio around them: the training
// mode, the training pane's drafts, the choice of the alternative to generate, and the panes
// that show what changed. The main frame installs it; tests install fakes.
#include "MorvathStudio/IBatch.h"
#include "TemplateGeneration/IDraft.h"
#include "teppaobj/CUnicodeString.h"

class ITrainingShell {
public:
    virtual bool IsTrainingMode() const = 0;
    virtual void SetTrainingMode(bool on) = 0;
    // The training pane makes the draft (a field, or a reference of `kind`) and its row; an
    // empty name keeps the engine's default. Null when there is no training pane.
    virtual TemplateGeneration::IDraftElement* CreateDraft(bool field, int kind, const TObj::CUnicodeString& name) = 0;
    // The alternative that generation writes (-1: a new one) and the new one's name; false when
    // the user cancelled.
    virtual bool ChooseTemplateAlternative(int& alternative, TObj::CUnicodeString& name) = 0;
    virtual void CloseAllPropertySheets() = 0;
    // The image view shows no template object selected.
    virtual void ClearImageViewSelection() = 0;
    // The pages of the training set, in batch order.
    virtual void GetCheckedPages(MorvathStudio::CPageItems& pages) = 0;
    // Prediction marked drafts on the pages: the image view shows them anew and the training
    // pane moves on to the next draft to mark.
    virtual void OnPagesPredicted(const MorvathStudio::CPageItems& pages) = 0;

protected:
    ~ITrainingShell() = default;
};
// The shell the main frame installs; null without one.
void SetTrainingShell(ITrainingShell* shell);
ITrainingShell* GetTrainingShell();
