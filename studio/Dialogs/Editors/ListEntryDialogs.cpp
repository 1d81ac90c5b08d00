/*
 * Implements one entry dialog driven by a table of fields, with thin subclasses that supply the
 * template, the edit caption and the fields. The data exchange moves text between each control and
 * the caller's string. Those strings are held by pointer, so they must outlive the dialog.
 */
#include "Dialogs/Editors/ListEntryDialogs.h"

#include "ostra/CDataExchange.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

CEntryDialog::CEntryDialog(const char* templateKey, CWindow* parent, bool editMode, const char* editCaptionKey,
    CArray<CEntryDialogField> fields)
    : m_editMode(editMode), m_editCaptionKey(editCaptionKey), m_fields(std::move(fields))
{
    SetTemplate(templateKey, parent);
}

bool CEntryDialog::OnInitDialog()
{
    // Without edit mode the caption from the template stays.
    if (m_editMode) SetWindowText(CMessage(m_editCaptionKey).UnicodeStr());
    return CDialog::OnInitDialog();
}

void CEntryDialog::DoDataExchange(CDataExchange* dx)
{
    // The length limits travel with the field: a minimum of 1 refuses an empty entry, and 1 to 1
    // demands a single character.
    for (const CEntryDialogField& field : m_fields)
        DDX_Text(dx, field.ControlId, *field.Text, field.MinLength, field.MaxLength);
}

CAddCurrencyNameDialog::CAddCurrencyNameDialog(CUnicodeString& name, CWindow* parent, bool editMode)
    : CEntryDialog("IDD_SH_ADD_CURRENCY_NAME", parent, editMode, "MSG_SH_ADD_CURRENCY_NAME_DIALOG_EDIT_CAPTION",
          {{1257, &name, 1, -1}})
{
}

CAddPhonePrefixDialog::CAddPhonePrefixDialog(CUnicodeString& prefix, CWindow* parent, bool editMode)
    : CEntryDialog("IDD_SH_ADD_PHONE_PREFIX_KEYWORD", parent, editMode, "MSG_SH_ADD_PHONE_PREFIX_DIALOG_EDIT_CAPTION",
          {{1271, &prefix, 1, -1}})
{
}

CAddPhoneCodeBracketsDialog::CAddPhoneCodeBracketsDialog(
    CUnicodeString& opening, CUnicodeString& closing, CWindow* parent, bool editMode)
    : CEntryDialog("IDD_SH_ADD_PHONE_CODE_BRACKETS", parent, editMode,
          "MSG_SH_ADD_PHONE_CODE_BRACKETS_DIALOG_EDIT_CAPTION", {{1273, &opening, 1, 1}, {1272, &closing, 1, 1}})
{
}
