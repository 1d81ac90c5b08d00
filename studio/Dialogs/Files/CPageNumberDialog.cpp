/*
 * Accepts a page number only if it is in the caller's list. The exchange writes the starting
 * number into the edit; on the way back it parses the text, looks the number up and shows the
 * message for a miss itself.
 */
#include "Dialogs/Files/CPageNumberDialog.h"

#include <algorithm>

#include "CommandIds.h"
#include "ostra/CDataExchange.h"
#include "Frame/CMainFrame.h"
#include "ostra/CEdit.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace TObj;

CPageNumberDialog::CPageNumberDialog(const CArray<int>& pageNumbers, int pageNumber)
    : m_pageNumbers(pageNumbers), m_pageNumber(pageNumber)
{
    if (pageNumbers.IsEmpty()) TOBJ_INTERNAL_ERROR();
}

void CPageNumberDialog::Create() { SetTemplate("IDD_SH_PAGE_NUMBER", GetMainFrame()); }

bool CPageNumberDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_largest = INT32_MIN;
    for (int i = 0; i < m_pageNumbers.Size(); i++) m_largest = std::max(m_largest, m_pageNumbers[i]);
    if (!m_edit.SubclassDlgItem(IDC_PAGE_NUMBER_EDIT, this)) TOBJ_INTERNAL_ERROR();
    // The edit takes no more characters than the largest number has: with pages 7, 12 and 105 the
    // limit is 3.
    m_edit.SetLimitText(CUnicodeString::FromInt(m_largest).Length());
    m_edit.SetFocus();
    SetDefID(IDOK);
    return false;
}

void CPageNumberDialog::DoDataExchange(CDataExchange* dx)
{
    if (dx->IsFilling()) {
        SetDlgItemText(IDC_PAGE_NUMBER_EDIT, CUnicodeString::FromInt(m_pageNumber));
        return;
    }
    const CUnicodeString text = GetDlgItemText(IDC_PAGE_NUMBER_EDIT).Trimmed();
    int number = 0;
    const bool parsed = text.ToInt(number);
    bool exists = false;
    // Text that does not parse skips the search, so it is refused in the same way as a number that
    // is not in the list.
    for (int i = 0; parsed && i < m_pageNumbers.Size(); i++) exists = exists || m_pageNumbers[i] == number;
    if (!exists) {
        const CUnicodeString message = text.IsEmpty() ? MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr()
                                                      : CMessage("MSG_SH_INVALID_PAGE_NUMBER").UnicodeStr();
        ShowMessage(message, MB_OK);
        dx->Fail(CUnicodeString(), IDC_PAGE_NUMBER_EDIT);
    }
    // A Validate exchange makes the same checks but leaves m_pageNumber alone.
    if (dx->GetStatus() == CDataExchange::Save) m_pageNumber = number;
}
