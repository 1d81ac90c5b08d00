#pragma once
// The base of every property page that edits an engine template object (template, blocks,
// elements of every kind, tables, the classification tree). It links the page to the edited
// object through its presentation holder, shows objects the engine has switched off read-only,
// marks the page modified when a control changes, gives the pages a tooltip control, compiles
// code sections and hands their errors to the sheet's errors tab, and brings the exchanges and
// edits the pages share:
//   DdxIntRange, DdxIntOrUnlimited, DdxStringList   (Dialogs/Controls/IntValueExchange.h)
//   DDX_UserUnits, DDX_UserUnitsRect, DDX_Float       (Dialogs/Controls/UserUnitsExchange.h)
//   CIntEdit, CFloatEdit, CUserUnitsEdit, CPosIntEdit, CPosNumberEdit (Dialogs/Controls/NumericEdits.h)
//   CTextEdit                                         (Dialogs/Controls/CTextEdit.h)
// A page reads the engine object into members in its constructor, exchanges them with its
// controls in DoDataExchange and, in OnApply, calls this base first and writes the members
// through the engine's setters only when it answered true.
#include "Dialogs/Controls/CTextEdit.h"
#include "Dialogs/Controls/IntValueExchange.h"
#include "Dialogs/Controls/NumericEdits.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CPropertyRowList.h"
#include "Project/ElementErrors.h"
#include "ostra/CPropertyPage.h"
#include "ostra/Controls.h"
#include "teppaobj/ObjectFactory.h"

namespace Ostra {
class CListCtrl;
}
class CPropertiesDialogWithErrors;
class CTemplateObjectPres;

// One compilation of a code section shown on a page.
struct CCodeSectionCheck {
    int Kind = CSK_General;       // TCodeSectionKind
    int EntryIndex = -1;          // the layout alternative the section belongs to, -1 none
    int ControlId = 0;            // the control showing the section's text
    const TObj::CUnicodeString* Text = nullptr; // the text to compile
    MorvathStudio::ICodeSectionSupport* Support = nullptr;
    // Also show the errors in a message box and put the caret on the first error.
    bool ShowErrors = false;
    // Who receives the records; null: the page's own sheet.
    CPropertiesDialogWithErrors* Sheet = nullptr;
};

// A control showing code that can put its caret at an offset of its text (the source editor);
// plain edits are handled without it.
class ICodeCaretControl {
public:
    virtual ~ICodeCaretControl() = default;
    virtual void SetCaretPosition(int position) = 0;
};

class CTemplateObjectPP : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Takes the holder over (null is an internal error); `templateKey` names the page
    // template ("IPP_SH_..."). Reads the read-only state of the object once.
    CTemplateObjectPP(CPresentationHolder* holder, const char* templateKey);
    ~CTemplateObjectPP() override;

    // The edited object; narrow it with TObj::CheckedCast to the interface of the page's kind.
    MorvathStudio::ITemplateObject* GetTemplateObject() const;
    CTemplateObjectPres* GetPresentation() const;
    // True when the engine has switched the object off: the page shows it and changes nothing.
    bool IsReadOnly() const { return m_readOnly; }
    // True only while OnApply runs the exchange: questions asked during validation are skipped.
    bool IsApplying() const { return m_applying; }
    // The sheet the page is in, when it is a sheet with an errors tab; else null.
    CPropertiesDialogWithErrors* GetErrorsSheet() const;

    // Marks the page modified, which enables the sheet's Apply button. Every edit's change
    // notification comes here; pages add their buttons, checks, radios and combos in their maps.
    // Nothing happens while the page fills its controls.
    void OnControlChanged();
    void OnEditChanged(Ostra::UINT id);
    // Fills the controls from the members again (when the window exists), without marking the
    // page modified.
    void LoadData();
    bool IsFilling() const { return m_filling > 0; }
    // Shows a text the page computes (not an entry of the user's) in a control: its change
    // notification marks nothing.
    void ShowComputedText(Ostra::UINT controlId, const TObj::CUnicodeString& text);

    // Tooltips of controls (call after the base OnInitDialog); the key is a text of the
    // resource module.
    void AddToolTip(int controlId, const char* messageKey);
    void AddToolTipText(int controlId, const TObj::CUnicodeString& text);
    Ostra::CToolTipCtrl& GetToolTips() { return m_toolTips; }

    // Compiles every code section the page shows and reports the errors to `sheet`; none in the
    // base. Called by the sheet before any page window exists (compile the member texts then),
    // and through RecheckErrors (compile the control texts when the window exists).
    virtual void CheckCodeSections(CPropertiesDialogWithErrors* sheet);
    // Drops this page's error records and checks its code sections again.
    void RecheckErrors();
    // Compiles one section and hands every error to the sheet; see CCodeSectionCheck.
    void CheckCodeSection(const CCodeSectionCheck& check);

    // Validates the name typed in the control with the engine's rules (validation pass only);
    // the engine's reason fails the exchange.
    void DdxObjectName(Ostra::CDataExchange* dx, int controlId);

    // Called at every idle turn while the window exists: enable, show and hide controls here.
    // A page skips its enabling logic while read-only; the base keeps the controls of a
    // read-only object disabled whatever a page did.
    virtual void DoUpdateUI() {}

    bool OnInitDialog() override;
    bool OnApply() override;
    void OnIdleUpdate() override;
    Ostra::HWND UnsubclassWindow() override;

    // The name menu beside a name edit (control 1242): removes or replaces the spaces of the
    // name edit's text. Pages with a name call SetNameMenuEdit in their constructor.
    void SetNameMenuEdit(int nameEditId) { m_nameEditId = nameEditId; }
    void OnNameMenu();
    void OnRemoveSpaces();
    void OnReplaceSpaces();
    void OnUpdateNameCommand(Ostra::CCmdUI* cmdUI);

protected:
    // Every edit becomes read-only and every other control but labels is disabled.
    void MakeReadOnly();

private:
    bool m_applying = false;
    TObj::CPtrOwner<CPresentationHolder> m_holder;
    bool m_readOnly = false;
    Ostra::CToolTipCtrl m_toolTips;
    int m_filling = 0;
    int m_nameEditId = 0;
};

// The text before an error line of the given severity: 1 warning, 2 error (others are an
// internal error).
TObj::CUnicodeString GetErrorSeverityPrefix(const MorvathStudio::IError* error);
// The error's text, with its position in the code when it has one.
TObj::CUnicodeString FormatCompilationError(const MorvathStudio::ICompilationError* error);
// Clears the selected state of every selected row.
void DeselectAllListItems(Ostra::CListCtrl& list);
// Puts the caret of a control showing text at `position` (an empty selection there): a code
// control, an edit; other controls are left alone.
void SetControlCaret(Ostra::CWindow* control, int position);
// Sorts strings in place with `less`.
template <class TLess>
void SortStrings(TObj::CArray<TObj::CUnicodeString>& strings, TLess less)
{
    strings.QuickSort(less);
}
// Engine objects by factory name, narrowed to the interface (TObj::CreateObject<I>(name));
// a failed narrowing is an internal error.
using TObj::CreateObject;
