/*
 * Edits one string in a dialog, with DoDataExchange moving it between m_text and the edit control.
 */
#include "Dialogs/Controls/CTextEditorDialog.h"

#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

namespace {
enum : UINT { IDC_TEXT_EDITOR_TEXT = 1402 };
}

CTextEditorDialog::CTextEditorDialog(const CUnicodeString& caption, const CUnicodeString& text, CWindow* parent)
    : CDialog("IDD_SH_TEXT_EDITOR", parent), m_text(text), m_caption(caption)
{
}

bool CTextEditorDialog::OnInitDialog()
{
    // Attached before the base initialisation, so the control is ready for it.
    if (!m_edit.SubclassDlgItem(IDC_TEXT_EDITOR_TEXT, this)) TOBJ_INTERNAL_ERROR();
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    m_edit.SetFocus();
    // False keeps the focus set above; true would let the dialog choose.
    return false;
}

void CTextEditorDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_TEXT_EDITOR_TEXT, m_text, 0, -1, TM_Both); }
