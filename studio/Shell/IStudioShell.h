#pragma once
// What the panes and dialogs may ask of the studio's shell. The main frame implements it and
// stands above them: views and dialogs include this header, never the frame's, and reach the
// project through GetCurrentProject (Project/CProject.h). Everything here answers null or does
// nothing while no shell exists (tests that make a pane or a dialog on its own).
#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {
class CWindow;
class CPropertySheet;
class CMenu;
class CFileDialogContext;
} // namespace Ostra
namespace TObj {
class IObject;
}
namespace MorvathStudio {
class IBlock;
class ITemplateObject;
} // namespace MorvathStudio
class CPropertyPresentation;
class CObjectsTreeView;
class CBatchView;
class CImageView;
class CHypothesisView;
class CLogoDatabaseEditor;
class CTrainingView;
class IStudioPane;
class IImagePane;
class IBatchPane;
class IObjectsTreePane;

// The registry a modeless property sheet enters while its window lives.
class IPropertySheetHost {
public:
    virtual ~IPropertySheetHost() = default;
    // Registering an object twice is an internal error.
    virtual void RegisterPropertySheet(const TObj::IObject* object, Ostra::CPropertySheet* sheet) = 0;
    virtual void OnPropertySheetDestroyed(const Ostra::CPropertySheet* sheet) = 0;
};

class IStudioShell {
public:
    virtual ~IStudioShell() = default;

    // The main window: the owner of dialogs and message boxes.
    virtual Ostra::CWindow* GetMainWindow() = 0;
    virtual bool IsTrainingMode() const = 0;

    // Command routing: a pane lists the commands it takes (ids ended by 0); see
    // CCommandReceiverRegistration.
    virtual void RegisterCommandReceiver(Ostra::CWindow* window, const Ostra::UINT* ids) = 0;
    virtual void UnregisterCommandReceiver(Ostra::CWindow* window) = 0;

    // The panes of the open project; each is null while it does not exist.
    virtual CObjectsTreeView* GetObjectsTreeView() const = 0;
    virtual CBatchView* GetBatchView() const = 0;
    virtual CImageView* GetImageView() const = 0;
    virtual CHypothesisView* GetHypothesisView() const = 0;
    // The same panes as dialogs see them (Shell/IStudioPanes.h): a dialog never includes a
    // pane's class.
    virtual IObjectsTreePane* GetObjectsTreePane() const = 0;
    virtual IBatchPane* GetBatchPane() const = 0;
    virtual IImagePane* GetImagePane() const = 0;
    virtual IStudioPane* GetHypothesisPane() const = 0;
    // The scale box of the tool bar shows the image view's zoom.
    virtual void SetScaleText(const TObj::CUnicodeString& text) = 0;
    // The create-element button shows the image view's sub-mode (elements or blocks) and tells
    // whether its tool is the current one.
    virtual void UpdateToolbarImages(bool createElementMode) = 0;
    virtual void UpdateCreateElementToolTip(bool active) = 0;
    // The tool bar's buttons show the state of their commands now (a modal dialog that changed the
    // image view's mode lets no idle turn of the frame do it).
    virtual void UpdateToolbarButtons() = 0;

    // Property sheets: opens (or focuses) the modeless sheet of a presentation, null when it
    // makes no page; the sheet of what the focused pane names.
    virtual Ostra::CPropertySheet* ShowPropertiesDialog(CPropertyPresentation* presentation) = 0;
    virtual void ShowFocusedObjectProperties() = 0;
    virtual int GetOpenPropertySheetCount() const = 0;
    virtual void CloseAllPropertySheets() = 0;
    // A table block and the table elements that fill it are not edited in two sheets at once:
    // each aborts the command silently (after saying why) while the other sheet edits it.
    virtual void CheckTableBlockNotEdited(MorvathStudio::IBlock* block) = 0;
    virtual void CheckTableElementNotEdited(MorvathStudio::IBlock* block) = 0;

    // The element browser: whether its pane is shown.
    virtual bool IsElementBrowserShown() const = 0;
    // The objects tree selected another node: the find dialog, when open, searches below it.
    virtual void OnObjectsTreeSelection(MorvathStudio::ITemplateObject* object) = 0;
    // The find dialog's window is gone: the frame forgets it.
    virtual void OnGlobalFindReplaceDestroyed() = 0;
    // The logo database editor's window is gone: the frame forgets it.
    virtual void OnLogoDatabaseEditorDestroyed(CLogoDatabaseEditor* editor) = 0;

    // A context menu loses the items the project kind and the training mode have no use for.
    virtual void PruneMenu(Ostra::CMenu& menu) = 0;
    // The folder and filter memory of the project file dialogs (layout or classifier projects).
    virtual Ostra::CFileDialogContext& GetProjectFileDialogContext(bool layout) = 0;

    // Opens the project at `path`, or creates one there (a layout project with `layoutKind`).
    virtual void OpenProject(TObj::CUnicodeString path, bool create, bool layoutKind) = 0;

    // ---- Training panes ----
    // The training drafts pane of a layout project; null without one.
    virtual CTrainingView* GetTrainingView() const = 0;
};

// The shell, or null before the main frame exists and after it is gone.
IStudioShell* GetStudioShell();
// The main frame makes itself the shell as it is made, and null as it goes.
void SetStudioShell(IStudioShell* shell);
// The shell's main window, or null without a shell.
Ostra::CWindow* GetShellWindow();
// The training mode of the shell; false without one.
bool IsShellInTrainingMode();
// The shell's image view and batch list as dialogs see them; null without a shell or the pane.
IImagePane* GetShellImagePane();
IBatchPane* GetShellBatchPane();

// Registers a pane as a command receiver for as long as this object lives. Without a shell
// it is an internal error: panes make one only when GetStudioShell answers.
class CCommandReceiverRegistration {
public:
    CCommandReceiverRegistration(Ostra::CWindow* window, const Ostra::UINT* ids);
    ~CCommandReceiverRegistration();
    CCommandReceiverRegistration(const CCommandReceiverRegistration&) = delete;
    CCommandReceiverRegistration& operator=(const CCommandReceiverRegistration&) = delete;

private:
    Ostra::CWindow* m_window;
};
