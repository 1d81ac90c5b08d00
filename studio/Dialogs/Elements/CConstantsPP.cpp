/*
 * Edits a layout's constants through a list whose rows mirror the children of the working copy
 * m_copy. Each row keeps a raw pointer to its constant in the item data, so adding, removing and
 * moving must change the list and the copy together and keep both in the same order. After such a
 * change the copy is compiled again and every error is tied to a row. The constant dialog writes
 * into a constant of that same copy, and OnApply compiles once more before it hands the copy over
 * and rebuilds the rows from a fresh one.
 */
#include "Dialogs/Elements/CConstantsPP.h"

#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Controls/ReplaceDialogControl.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/ElementErrors.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
// These ids must match the controls in the dialog templates of the page and of the constant
// dialog.
constexpr UINT IDC_CONSTANTS_LIST = 1201;
constexpr UINT IDC_CONSTANT_REMOVE = 1202;
constexpr UINT IDC_CONSTANT_EDIT = 1203;
constexpr UINT IDC_CONSTANT_ADD = 1204;
constexpr UINT IDC_CONSTANT_DOWN = 1145;
constexpr UINT IDC_CONSTANT_UP = 1146;
constexpr UINT IDC_CONSTANT_NAME = 1206;
constexpr UINT IDC_CONSTANT_VALUE = 1207;
} // namespace

// ---- the constant dialog ----

CAddConstantDialog::CAddConstantDialog(INamedConstant* constant, CWindow* parent, bool edit)
    : m_constant(constant), m_valueEditor(false, true), m_edit(edit)
{
    // The dialog only borrows the constant, which has to stay alive until the dialog is closed.
    // Name and value are taken into members here, and the constant is not written again before
    // OnOK.
    if (constant == nullptr) TOBJ_INTERNAL_ERROR();
    m_name = CheckedCast<ITemplateObject>(constant)->GetName();
    m_value = constant->GetValue()->GetText();
    m_valueEditor.SetSupport(constant->GetValue());
    SetTemplate("IDD_SH_ADD_CONSTANT", parent);
}

bool CAddConstantDialog::OnInitDialog()
{
    if (m_edit) SetWindowText(CMessage("MSG_SH_ADD_CONSTANT_DIALOG_EDIT_CAPTION").UnicodeStr());
    m_valueEditor.Create(this, CRect(0, 0, 10, 10), 0xffff);
    // The editor is created with a placeholder size and then put in the place of the template's
    // value control, before the base class initialises the dialog.
    ReplaceDialogControl(this, IDC_CONSTANT_VALUE, &m_valueEditor);
    return CDialog::OnInitDialog();
}

void CAddConstantDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_CONSTANT_NAME, m_name, 1, -1, TM_Both);
    DDX_Text(dx, IDC_CONSTANT_VALUE, m_value, 0, -1, TM_Both);
    // The checks below run only in the validating pass; filling and saving need just the exchanges
    // above.
    if (dx->GetStatus() != CDataExchange::Validate) return;
    // Both checks read the controls themselves, not m_name and m_value.
    const CUnicodeString name = GetDlgItemText(IDC_CONSTANT_NAME).Trimmed();
    CUnicodeString error;
    if (!CheckedCast<ITemplateObject>(m_constant)->CheckName(name, error)) {
        if (error.IsEmpty()) TOBJ_INTERNAL_ERROR();
        ShowMessage(error, MB_ICONERROR | MB_OK);
        dx->Fail(CUnicodeString(), IDC_CONSTANT_NAME);
    }
    CArray<CPtr<ICompilationError>> errors;
    const CUnicodeString value = m_valueEditor.CCodeEditCtrl::GetText().Trimmed();
    // A successful compile ends the check here, even if it left warnings in the array.
    if (m_constant->GetValue()->Compile(value, errors)) return;
    if (errors.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CUnicodeString message;
    const ICompilationError* target = nullptr;
    // The message collects every error, warnings included, but the caret goes to the first one
    // that is not a warning. With a warning at 3 and errors at 8 and 12, all three are listed and
    // the caret lands at 8.
    for (const CPtr<ICompilationError>& e : errors) {
        message += FormatCompilationError(e.Ptr()) + u"\n";
        if (target == nullptr && e->GetSeverity() != ES_Warning) target = e.Ptr();
    }
    // A failed compile must report at least one entry that is not a warning.
    if (target == nullptr) TOBJ_INTERNAL_ERROR();
    ShowMessage(message, MB_ICONEXCLAMATION | MB_OK);
    m_valueEditor.SetFocus();
    // A negative position means there is no place to show, so the caret stays where it was.
    if (target->GetPosition() >= 0) m_valueEditor.SetSel(target->GetPosition(), target->GetPosition(), false);
    dx->Fail(CUnicodeString(), 0);
}

void CAddConstantDialog::OnOK()
{
    // If validation fails the dialog stays open and the constant keeps its old name and value.
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
    // Straight into the constant of the page's working copy; the layout changes on Apply.
    m_constant->GetValue()->SetText(m_value);
    CheckedCast<ITemplateObject>(m_constant)->SetName(m_name);
}

// ---- the page ----

BEGIN_MESSAGE_MAP(CConstantsPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_CONSTANT_ADD, &CConstantsPP::OnAdd)
    ON_BN_CLICKED(IDC_CONSTANT_EDIT, &CConstantsPP::OnEdit)
    ON_BN_CLICKED(IDC_CONSTANT_REMOVE, &CConstantsPP::OnRemove)
    ON_BN_CLICKED(IDC_CONSTANT_UP, &CConstantsPP::OnMoveUp)
    ON_BN_CLICKED(IDC_CONSTANT_DOWN, &CConstantsPP::OnMoveDown)
    ON_NOTIFY(NM_DBLCLK, IDC_CONSTANTS_LIST, &CConstantsPP::OnListDoubleClick)
END_MESSAGE_MAP()

CConstantsPP::CConstantsPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_CONSTANTS"), m_template(CheckedCast<ITemplate>(GetTemplateObject()))
{
    m_template->GetConstants()->CopyConstants(m_copy);
    if (!m_copy) TOBJ_INTERNAL_ERROR();
}

CConstantsPP::~CConstantsPP()
{
    // The window goes while m_list and the other members still exist; they are destroyed only
    // after this body.
    if (GetSafeHwnd()) DestroyWindow();
}

int CConstantsPP::childCount() const { return CheckedCast<ITemplateObject>(m_copy.Ptr())->GetChildren()->GetCount(); }

INamedConstant* CConstantsPP::childAt(int index) const
{
    return CheckedCast<INamedConstant>(CheckedCast<ITemplateObject>(m_copy.Ptr())->GetChildren()->GetItem(index));
}

// The pointer is the one stored by fillRows, OnAdd or move. The row does not own it, so a row must
// not be read once its constant is gone from the copy.
INamedConstant* CConstantsPP::constantAt(int row) const { return reinterpret_cast<INamedConstant*>(m_list.GetItemData(row)); }

bool CConstantsPP::Compile(CUnicodeString& summary, CPropertiesDialogWithErrors* sheet)
{
    if (sheet == nullptr) TOBJ_INTERNAL_ERROR();
    // Earlier errors of this page are dropped first, otherwise each compile would add the same
    // ones again.
    sheet->ClearPageErrors(this);
    summary.Empty();
    CArray<CPtr<ICompilationError>> errors;
    const bool compiled = m_copy->Compile(errors);
    for (const CPtr<ICompilationError>& error : errors) {
        const CUnicodeString message = FormatCompilationError(error.Ptr());
        // The error names only a code section; the lookup turns it into the row that the error
        // record points at.
        const int row = FindConstantRow(error->GetCodeSection());
        sheet->AddError(CElementError::CodeSectionError(CSK_Constants, message, error->GetSeverity(), this, -1,
            CUnicodeString(), static_cast<int>(IDC_CONSTANTS_LIST), row));
        summary += GetErrorSeverityPrefix(error.Ptr()) + message + u"\n";
    }
    return compiled;
}

int CConstantsPP::FindConstantRow(const ICodeSectionSupport* section) const
{
    // With a window the rows are searched, without one the children of the copy. Both give the
    // same index because the two orders are kept equal. A section found in neither is an internal
    // error.
    if (m_list.GetSafeHwnd()) {
        for (int row = 0; row < m_list.GetItemCount(); row++)
            if (constantAt(row)->GetValue() == section) return row;
        TOBJ_INTERNAL_ERROR();
    }
    for (int i = 0; i < childCount(); i++)
        if (childAt(i)->GetValue() == section) return i;
    TOBJ_INTERNAL_ERROR();
}

void CConstantsPP::CheckCodeSections(CPropertiesDialogWithErrors* sheet)
{
    CUnicodeString summary;
    // Here only the records in the sheet matter, so the summary is dropped.
    Compile(summary, sheet);
}

void CConstantsPP::compileIntoSheet()
{
    // Without an errors sheet nothing is compiled here, and OnApply does the check.
    if (CPropertiesDialogWithErrors* sheet = GetErrorsSheet()) {
        CUnicodeString summary;
        Compile(summary, sheet);
    }
}

bool CConstantsPP::OnInitDialog()
{
    m_list.SubclassDlgItem(IDC_CONSTANTS_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const int width = m_list.GetClientRect().Width();
    m_list.InsertColumn(0, CMessage("MSG_SH_CONST_NAME").UnicodeStr(), LVCFMT_LEFT, width / 3);
    // The second column takes the remainder, so rounding loses nothing: a width of 400 gives 133
    // and 267.
    m_list.InsertColumn(1, CMessage("MSG_SH_CONST_VALUE").UnicodeStr(), LVCFMT_LEFT, width - width / 3);
    return CTemplateObjectPP::OnInitDialog();
}

void CConstantsPP::readRow(int row)
{
    // The item data must be set before this call, since the texts come from the constant it points
    // to.
    INamedConstant* constant = constantAt(row);
    m_list.SetItemText(row, 0, CheckedCast<ITemplateObject>(constant)->GetName());
    m_list.SetItemText(row, 1, constant->GetValue()->GetText());
}

void CConstantsPP::fillRows()
{
    m_list.DeleteAllItems();
    for (int i = 0; i < childCount(); i++) {
        m_list.InsertItem(i, CUnicodeString());
        m_list.SetItemData(i, reinterpret_cast<DWORD_PTR>(childAt(i)));
        readRow(i);
    }
}

void CConstantsPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    switch (dx->GetStatus()) {
    case CDataExchange::Fill:
        fillRows();
        break;
    // Neither pass has anything to transfer, because the handlers have already put each edit into
    // m_copy.
    case CDataExchange::Validate:
    case CDataExchange::Save:
        RecheckErrors();
        break;
    default:
        TOBJ_INTERNAL_ERROR();
    }
}

std::vector<int> CConstantsPP::selectedRows() const
{
    std::vector<int> rows;
    // The search starts after the given row, so the result is in ascending order; OnRemove relies
    // on that.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) rows.push_back(row);
    return rows;
}

void CConstantsPP::selectOnly(int row)
{
    // selectedRows returns a finished list, so clearing states does not disturb the walk.
    for (int selected : selectedRows()) m_list.SetItemState(selected, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // An invalid row, such as -1 for an emptied list, leaves nothing selected.
    if (row < 0 || row >= m_list.GetItemCount()) return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, false);
}

void CConstantsPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    const std::vector<int> rows = selectedRows();
    const bool one = rows.size() == 1;
    // With three rows and only row 0 selected, Up is off and Down is on, since 0 < 2. The test of
    // `one` comes first, so rows[0] is never read from an empty vector.
    const std::pair<UINT, bool> enabling[] = {
        {IDC_CONSTANT_REMOVE, !rows.empty()},
        {IDC_CONSTANT_EDIT, one},
        {IDC_CONSTANT_UP, one && rows[0] > 0},
        {IDC_CONSTANT_DOWN, one && rows[0] < m_list.GetItemCount() - 1},
    };
    for (const auto& [id, enable] : enabling)
        if (CWindow* button = GetDlgItem(id); button && button->IsWindowEnabled() != enable) button->EnableWindow(enable);
}

void CConstantsPP::OnAdd()
{
    // The constant joins the copy before the dialog opens, because the dialog compiles the value
    // through it; cancelling deletes it again.
    INamedConstant* constant = m_copy->AddConstant(-1);
    CAddConstantDialog dialog(constant, this, false);
    if (dialog.DoModal() != IDOK) {
        CheckedCast<ITemplateObject>(constant)->Delete();
        return;
    }
    const int row = m_list.GetItemCount();
    m_list.InsertItem(row, CUnicodeString());
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(constant));
    readRow(row);
    selectOnly(row);
    OnControlChanged();
    // The row has to exist by now: an error in a constant without a row would make FindConstantRow
    // raise an internal error.
    compileIntoSheet();
}

void CConstantsPP::OnEdit()
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    CAddConstantDialog dialog(constantAt(rows[0]), this, true);
    if (dialog.DoModal() != IDOK) return;
    // The dialog has already changed the constant, so the row only needs to read it again.
    readRow(rows[0]);
    OnControlChanged();
    compileIntoSheet();
}

void CConstantsPP::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A double click does not go through the Edit button, so its conditions are tested here; the
    // click may also hit the empty part of the list.
    if (!IsReadOnly() && !selectedRows().empty()) OnEdit();
}

void CConstantsPP::OnRemove()
{
    std::vector<int> rows = selectedRows();
    if (rows.empty()) TOBJ_INTERNAL_ERROR();
    // From the last row up, so that the rows still to go keep their places.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // The constant goes first, as its pointer can only be had from the row.
        CheckedCast<ITemplateObject>(constantAt(*it))->Delete();
        m_list.DeleteItem(*it);
    }
    OnControlChanged();
    // The row that took the place of the last removed one, or the new last row.
    const int next = rows.back() - static_cast<int>(rows.size()) + 1;
    // Removing rows 1, 3 and 4 of seven gives 4 - 3 + 1 = 2, where old row 5 now stands. Removing
    // 5 and 6 gives 5, which is cut to the new last row, 4.
    selectOnly(std::min(next, m_list.GetItemCount() - 1));
    compileIntoSheet();
}

// `by` is -1 or 1, and the callers make sure that the other row exists. The rows swap their
// pointers first; the copy still has its old order when childAt(row) picks the constant to move.
// Row 2 going down is placed before position 4 and ends at 3; going up, it is placed before
// position 1.
void CConstantsPP::move(int row, int by)
{
    const int other = row + by;
    const DWORD_PTR data = m_list.GetItemData(row);
    m_list.SetItemData(row, m_list.GetItemData(other));
    m_list.SetItemData(other, data);
    readRow(row);
    readRow(other);
    selectOnly(other);
    // The copy's order follows: a constant stands before the one now at the position given.
    m_copy->MoveConstant(childAt(row), by < 0 ? row - 1 : row + 2);
    OnControlChanged();
    // The error records point at rows: they follow the moved constants.
    compileIntoSheet();
}

void CConstantsPP::OnMoveUp()
{
    const std::vector<int> rows = selectedRows();
    // DoUpdateUI enables the button under the same conditions, so any other selection is an
    // internal error.
    if (rows.size() != 1 || rows[0] <= 0) TOBJ_INTERNAL_ERROR();
    move(rows[0], -1);
}

void CConstantsPP::OnMoveDown()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1 || rows[0] >= m_list.GetItemCount() - 1) TOBJ_INTERNAL_ERROR();
    move(rows[0], 1);
}

bool CConstantsPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    CUnicodeString summary;
    bool compiled = false;
    if (CPropertiesDialogWithErrors* sheet = GetErrorsSheet()) {
        compiled = Compile(summary, sheet);
    } else {
        CArray<CPtr<ICompilationError>> errors;
        compiled = m_copy->Compile(errors);
        for (const CPtr<ICompilationError>& error : errors)
            summary += GetErrorSeverityPrefix(error.Ptr()) + FormatCompilationError(error.Ptr()) + u"\n";
    }
    if (!compiled) {
        // The layout is untouched at this point and m_copy keeps the edits, so the user can
        // correct them and apply again.
        ShowMessage(summary, MB_ICONERROR | MB_OK);
        return false;
    }
    m_template->GetConstants()->SetConstants(m_copy);
    // The layout now holds what was applied; later edits go to a fresh copy, so that Cancel can
    // still drop them.
    CPtr<IConstantsList> fresh;
    m_template->GetConstants()->CopyConstants(fresh);
    if (!fresh) TOBJ_INTERNAL_ERROR();
    // Taken before fillRows empties the list and the selection with it.
    const std::vector<int> rows = selectedRows();
    m_copy = fresh;
    if (m_list.GetSafeHwnd()) {
        // Until this call the rows still point at constants of the former copy.
        fillRows();
        for (int row : rows) m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        compileIntoSheet();
    }
    return true;
}
