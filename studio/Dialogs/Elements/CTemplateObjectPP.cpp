#include "Dialogs/Elements/CTemplateObjectPP.h"

#include <cstring>

#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CTemplateObjectPres.h"
#include "ostra/CCmdUI.h"
#include "ostra/CListCtrl.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"
#include "ostra/ControlNotifications.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

// The name menu and its two commands.
constexpr UINT IDR_NAME_MENU = 404;
constexpr UINT ID_NAME_REMOVE_SPACES = 41261;
constexpr UINT ID_NAME_REPLACE_SPACES = 41262;
constexpr UINT IDC_NAME_MENU_BUTTON = 1242;

// Counts the fills running, so that the change notifications they cause mark nothing.
class CFillScope {
public:
    explicit CFillScope(int& counter) : m_counter(counter) { m_counter++; }
    ~CFillScope() { m_counter--; }

private:
    int& m_counter;
};

} // namespace

BEGIN_MESSAGE_MAP(CTemplateObjectPP, CPropertyPage)
    ON_CONTROL_RANGE(EN_CHANGE, 1, 65535, &CTemplateObjectPP::OnEditChanged)
    // Lists' check boxes, check lists, date pickers and sliders the user changed.
    ON_CONTROL_RANGE(OCN_CHANGED, 1, 65535, &CTemplateObjectPP::OnEditChanged)
    ON_BN_CLICKED(IDC_NAME_MENU_BUTTON, &CTemplateObjectPP::OnNameMenu)
    ON_COMMAND(ID_NAME_REMOVE_SPACES, &CTemplateObjectPP::OnRemoveSpaces)
    ON_COMMAND(ID_NAME_REPLACE_SPACES, &CTemplateObjectPP::OnReplaceSpaces)
    ON_UPDATE_COMMAND_UI(ID_NAME_REMOVE_SPACES, &CTemplateObjectPP::OnUpdateNameCommand)
    ON_UPDATE_COMMAND_UI(ID_NAME_REPLACE_SPACES, &CTemplateObjectPP::OnUpdateNameCommand)
END_MESSAGE_MAP()

CTemplateObjectPP::CTemplateObjectPP(CPresentationHolder* holder, const char* templateKey)
    : CPropertyPage(templateKey), m_holder(holder)
{
    if (holder == nullptr) TOBJ_INTERNAL_ERROR();
    m_readOnly = GetTemplateObject()->IsDisabled();
}

CTemplateObjectPP::~CTemplateObjectPP() = default;

CTemplateObjectPres* CTemplateObjectPP::GetPresentation() const
{
    auto* presentation = dynamic_cast<CTemplateObjectPres*>(m_holder ? m_holder->GetPresentation() : nullptr);
    if (presentation == nullptr) TOBJ_INTERNAL_ERROR();
    return presentation;
}

ITemplateObject* CTemplateObjectPP::GetTemplateObject() const
{
    ITemplateObject* object = GetPresentation()->GetObject();
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    return object;
}

CPropertiesDialogWithErrors* CTemplateObjectPP::GetErrorsSheet() const
{
    return dynamic_cast<CPropertiesDialogWithErrors*>(GetSheet());
}

void CTemplateObjectPP::OnControlChanged()
{
    if (m_filling > 0 || m_readOnly) return;
    SetModified(true);
}

void CTemplateObjectPP::OnEditChanged(UINT) { OnControlChanged(); }

void CTemplateObjectPP::LoadData()
{
    if (!GetSafeHwnd()) return;
    CFillScope filling(m_filling);
    UpdateData(false);
}

void CTemplateObjectPP::ShowComputedText(UINT controlId, const CUnicodeString& text)
{
    CFillScope filling(m_filling);
    SetDlgItemText(controlId, text);
}

void CTemplateObjectPP::AddToolTip(int controlId, const char* messageKey)
{
    AddToolTipText(controlId, CMessage(messageKey).UnicodeStr());
}

void CTemplateObjectPP::AddToolTipText(int controlId, const CUnicodeString& text)
{
    if (CWindow* control = GetDlgItem(static_cast<UINT>(controlId))) m_toolTips.AddTool(control, text);
}

bool CTemplateObjectPP::OnInitDialog()
{
    if (m_readOnly) MakeReadOnly();
    m_toolTips.Create(this);
    CFillScope filling(m_filling);
    return CPropertyPage::OnInitDialog();
}

void CTemplateObjectPP::MakeReadOnly()
{
    for (int i = 0; i < GetChildCount(); i++) {
        CWindow* child = GetChildAt(i);
        const char* kind = child->GetClassName();
        if (std::strcmp(kind, "Static") == 0) continue;
        if (std::strcmp(kind, "Edit") == 0) {
            if (auto* edit = dynamic_cast<CEdit*>(child)) edit->SetReadOnly(true);
            else {
                // A plain edit of the template: borrow it for the call.
                CEdit borrowed;
                borrowed.SubclassWindow(child->GetSafeHwnd());
                borrowed.SetReadOnly(true);
                borrowed.UnsubclassWindow();
            }
            continue;
        }
        if (child->IsWindowEnabled()) child->EnableWindow(false);
    }
}

void CTemplateObjectPP::OnIdleUpdate()
{
    CPropertyPage::OnIdleUpdate();
    if (!GetSafeHwnd()) return;
    DoUpdateUI();
    if (m_readOnly) MakeReadOnly();
}

bool CTemplateObjectPP::OnApply()
{
    struct CApplyingScope {
        bool& flag;
        explicit CApplyingScope(bool& f) : flag(f) { flag = true; }
        ~CApplyingScope() { flag = false; }
    } applying(m_applying);
    if (GetSafeHwnd() && !UpdateData(true)) return false;
    return CPropertyPage::OnApply();
}

HWND CTemplateObjectPP::UnsubclassWindow()
{
    // The tips go with the window they belong to.
    m_toolTips = CToolTipCtrl();
    return CPropertyPage::UnsubclassWindow();
}

void CTemplateObjectPP::CheckCodeSections(CPropertiesDialogWithErrors*) {}

void CTemplateObjectPP::RecheckErrors()
{
    if (CPropertiesDialogWithErrors* sheet = GetErrorsSheet()) sheet->RecheckPage(this);
}

void CTemplateObjectPP::CheckCodeSection(const CCodeSectionCheck& check)
{
    CPropertiesDialogWithErrors* sheet = check.Sheet ? check.Sheet : GetErrorsSheet();
    if (sheet == nullptr || check.Support == nullptr || check.Text == nullptr) TOBJ_INTERNAL_ERROR();
    CArray<CPtr<ICompilationError>> errors;
    check.Support->Compile(*check.Text, errors);
    if (errors.IsEmpty()) return;

    CUnicodeString location;
    if (check.EntryIndex != -1) {
        auto* layout = CheckedCast<ITemplate>(GetTemplateObject()->GetTemplate());
        location = CheckedCast<ITemplateObject>(layout->GetAlternative(check.EntryIndex))->GetName();
    }
    CUnicodeString summary;
    for (const CPtr<ICompilationError>& error : errors) {
        // An error without a place in the text points at its start.
        const int position = error->GetPosition() < 0 ? 0 : error->GetPosition();
        const CUnicodeString message = FormatCompilationError(error.Ptr());
        sheet->AddError(CElementError::CodeSectionError(check.Kind, message, error->GetSeverity(), this,
            check.EntryIndex, location, check.ControlId, position));
        summary += GetErrorSeverityPrefix(error.Ptr()) + message + u"\n";
    }
    if (!check.ShowErrors) return;
    ShowMessage(summary, MB_OK);
    const ICompilationError* target = errors[0].Ptr();
    for (const CPtr<ICompilationError>& error : errors)
        if (error->GetSeverity() != ES_Warning) {
            target = error.Ptr();
            break;
        }
    CWindow* control = GetSafeHwnd() ? GetDlgItem(static_cast<UINT>(check.ControlId)) : nullptr;
    if (control == nullptr) return;
    control->SetFocus();
    // Without a position the caret stays where it is.
    if (target->GetPosition() >= 0) SetControlCaret(control, target->GetPosition());
}

void CTemplateObjectPP::DdxObjectName(CDataExchange* dx, int controlId)
{
    if (dx->GetStatus() != CDataExchange::Validate) return;
    const CUnicodeString name = dx->GetControl(static_cast<UINT>(controlId))->GetWindowText();
    CUnicodeString error;
    if (GetTemplateObject()->CheckName(name, error)) return;
    if (error.IsEmpty()) TOBJ_INTERNAL_ERROR();
    dx->Fail(error, static_cast<UINT>(controlId));
}

void CTemplateObjectPP::OnNameMenu()
{
    CWindow* button = GetDlgItem(IDC_NAME_MENU_BUTTON);
    CMenu menu;
    if (button == nullptr || !menu.LoadMenu(IDR_NAME_MENU)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    const CRect rect = button->GetWindowRect();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.right, rect.top, this);
}

namespace {

void rewriteName(CTemplateObjectPP& page, int editId, const CUnicodeString& replacement)
{
    CWindow* edit = editId ? page.GetDlgItem(static_cast<UINT>(editId)) : nullptr;
    if (edit == nullptr) return;
    CUnicodeString name = edit->GetWindowText();
    name.Replace(u" ", replacement);
    edit->SetWindowText(name);
    page.OnControlChanged();
}

} // namespace

void CTemplateObjectPP::OnRemoveSpaces() { rewriteName(*this, m_nameEditId, u""); }
void CTemplateObjectPP::OnReplaceSpaces() { rewriteName(*this, m_nameEditId, u"_"); }

void CTemplateObjectPP::OnUpdateNameCommand(CCmdUI* cmdUI)
{
    CWindow* edit = m_nameEditId ? GetDlgItem(static_cast<UINT>(m_nameEditId)) : nullptr;
    cmdUI->Enable(!m_readOnly && edit != nullptr && !edit->GetWindowText().IsEmpty());
}

CUnicodeString GetErrorSeverityPrefix(const IError* error)
{
    switch (error->GetSeverity()) {
    case ES_Warning: return CMessage("MSG_SH_SEVERITY_PREFIX_WARNING").UnicodeStr();
    case ES_Error: return CMessage("MSG_SH_SEVERITY_PREFIX_ERROR").UnicodeStr();
    }
    TOBJ_INTERNAL_ERROR();
    return {};
}

CUnicodeString FormatCompilationError(const ICompilationError* error)
{
    const CUnicodeString text = CheckedCast<const IError>(error)->GetText();
    if (error->GetPosition() == -1) return text;
    return CMessage("MSG_SH_ERROR_IN_POSITION").SubstParam(CUnicodeString::FromInt(error->GetPosition()), text);
}

void DeselectAllListItems(CListCtrl& list)
{
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        list.SetItemState(row, 0, LVIS_SELECTED);
}

void SetControlCaret(CWindow* control, int position)
{
    if (auto* code = dynamic_cast<ICodeCaretControl*>(control)) code->SetCaretPosition(position);
    else if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetSel(position, position);
    else if (std::strcmp(control->GetClassName(), "Edit") == 0) {
        CEdit borrowed;
        borrowed.SubclassWindow(control->GetSafeHwnd());
        borrowed.SetSel(position, position);
        borrowed.UnsubclassWindow();
    }
}

