#pragma once
// What the element browser and the global find and replace reach of the shell around them: the
// property sheets, whether the browser is shown, and the find dialog's place in the frame. The
// main frame installs an implementation while a project is open; panes and dialogs use it instead
// of knowing the frame.
namespace Ostra {
class CPropertySheet;
}
namespace MorvathStudio {
class ITemplateObject;
}
class CPropertyPresentation;

class IStudioShell {
public:
    virtual ~IStudioShell() = default;
    // Opens or activates the modeless sheet of a presentation; null when it makes no page.
    virtual Ostra::CPropertySheet* ShowPropertiesDialog(CPropertyPresentation* presentation) = 0;
    virtual int GetOpenPropertySheetCount() const = 0;
    virtual bool IsElementBrowserShown() const = 0;
    // The objects tree selected another node: the find dialog, when open, searches below it.
    virtual void OnObjectsTreeSelection(MorvathStudio::ITemplateObject* object) = 0;
    // The find dialog's window is gone: the frame forgets it.
    virtual void OnGlobalFindReplaceDestroyed() = 0;
};

void SetStudioShell(IStudioShell* shell);
// Null while no frame has installed one (tests without windows).
IStudioShell* GetStudioShell();
