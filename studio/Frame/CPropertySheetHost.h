#pragma once
// The main frame's modeless property sheets: at most one per presentation, opened cascaded over
// the frame, found, and closed together (collected first, since closing removes the entry).
#include <functional>

#include "Project/CPropertyPresentation.h"
#include "Project/CPropertySheetRegistry.h"
#include "Shell/IStudioShell.h"
#include "ostra/CPropertySheet.h"
#include "teppaobj/CMessage.h"

class CPropertySheetHost : public IPropertySheetHost {
public:
    explicit CPropertySheetHost(Ostra::CWindow* frame) : m_frame(frame) {}

    // Focuses the presentation's open sheet, or opens a new one; null when the presentation
    // makes no page. A sheet is registered only once it is built and shown.
    Ostra::CPropertySheet* ShowPropertiesDialog(CPropertyPresentation* presentation);
    void RegisterPropertySheet(const TObj::IObject* object, Ostra::CPropertySheet* sheet) override;
    void UnregisterPropertySheet(const TObj::IObject* object);
    void OnPropertySheetDestroyed(const Ostra::CPropertySheet* sheet) override;
    Ostra::CPropertySheet* FindPropertySheet(const TObj::IObject* object) const;
    int GetOpenPropertySheetCount() const { return m_registry.GetCount(); }
    // Closes, as Cancel would, every sheet whose object passes `filter` (all without one).
    void CloseAllPropertySheets(const std::function<bool(const TObj::IObject*)>& filter = {});
    // Some sheet whose object passes `filter` has changes not yet applied.
    bool HasSheetWithPendingChanges(const std::function<bool(const TObj::IObject*)>& filter) const;
    // When such a sheet has pending changes, asks whether to close them and lose the changes
    // (No is the default); No answers false and closes nothing. Otherwise, and after Yes, closes
    // the sheets whose object passes `filter` and answers true.
    bool QueryCloseSheets(const std::function<bool(const TObj::IObject*)>& filter);
    // Before the sheets close with their project or the program: when some sheet has changes
    // not yet applied, asks whether to apply them (Yes), lose them (No) or stay (Cancel). Yes
    // applies every such sheet; Cancel, or a sheet whose page refuses its values, aborts
    // silently with that sheet brought up and nothing closed.
    void QueryApplyPendingSheets();
    // Refuses a change while a sheet edits what it would touch: for the first sheet whose
    // object passes `filter` (and, with `onlyPending`, that has unapplied changes) shows `text`
    // with the box `flags`, brings that sheet up and aborts the command silently.
    void RefuseWhileEdited(const std::function<bool(const TObj::IObject*)>& filter, const TObj::CMessage& text,
        unsigned flags, bool onlyPending);
    // Every open sheet shows its data again.
    void ReloadAllPropertySheets();
    // The global options: the presentation's sheet run modally and never registered, so
    // closing all sheets leaves it alone. Unless it ended with Cancel, the properties pane is
    // refilled and every open sheet reloads. The end code.
    int RunGlobalOptions(CPropertyPresentation* options);
    const CPropertySheetRegistry<Ostra::CPropertySheet>& GetRegistry() const { return m_registry; }

private:
    // Opening a table element's sheet while its table block's sheet has pending changes shows
    // why not, brings that sheet up and aborts silently.
    void refuseWhileTableBlockEdited(CPropertyPresentation* presentation);

    Ostra::CWindow* m_frame;
    CPropertySheetRegistry<Ostra::CPropertySheet> m_registry;
};

// Asks the focused window, then each parent up to its top-level window, for the presentation
// whose sheet is to open ("WMF_GETPROPPAGES"); null when none answers.
CPropertyPresentation* GetFocusedPresentation();
