/*
 * Lets the user tick languages in a check list and hands back the identifiers of the ticked ones.
 * The dialog copies both input arrays, and its list control holds references to those copies, so
 * the control depends on the dialog's members. On opening, the control is attached, filled and
 * sorted; on OK the ticks are read back row by row into the result, which stays empty if OK is not
 * reached.
 */
#include "Dialogs/Editors/CSelectLanguagesDialog.h"

#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {
constexpr UINT IDC_LANGUAGES_LIST = 1236;
}

BEGIN_MESSAGE_MAP(CPrerecognitionLanguagesList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CPrerecognitionLanguagesList::OnColumnClick)
END_MESSAGE_MAP()

void CPrerecognitionLanguagesList::Fill()
{
    DeleteAllItems();
    while (GetColumnCount() > 0) DeleteColumn(0);
    // The scroll bar's width is left free, so a vertical bar does not force a horizontal one.
    InsertColumn(0, CMessage("MSG_SH_LANGUAGE").UnicodeStr(), LVCFMT_LEFT,
        GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL));
    for (int i = 0; i < m_offered.Size(); i++) {
        const int row = InsertItem(GetItemCount(), m_offered[i].Second);
        SetItemData(row, static_cast<DWORD_PTR>(i));
        SetCheck(row, m_chosen.Has(m_offered[i].First));
    }
    Sort();
}

void CPrerecognitionLanguagesList::Sort()
{
    // The comparison receives item data, not row numbers, and rows move while sorting. The ticks
    // are therefore copied by pair index first.
    m_checked.DeleteAll();
    m_checked.SetSize(m_offered.Size());
    for (int row = 0; row < GetItemCount(); row++) m_checked[static_cast<int>(GetItemData(row))] = GetCheck(row) ? 1 : 0;
    SortItems(&CPrerecognitionLanguagesList::CALLBACK_Compare, reinterpret_cast<LPARAM>(this));
}

int CPrerecognitionLanguagesList::CALLBACK_Compare(LPARAM a, LPARAM b, LPARAM list)
{
    const auto* self = reinterpret_cast<const CPrerecognitionLanguagesList*>(list);
    const int i = static_cast<int>(a), j = static_cast<int>(b);
    return CompareLanguageRows(
        self->m_checked[i] != 0, self->m_offered[i].Second, self->m_checked[j] != 0, self->m_offered[j].Second, self->m_ascending);
}

void CPrerecognitionLanguagesList::OnColumnClick(NMHDR*, LRESULT* result)
{
    m_ascending = !m_ascending;
    Sort();
    if (result) *result = 0;
}

CArray<CUnicodeString> CPrerecognitionLanguagesList::GetCheckedIdentifiers() const
{
    CArray<CUnicodeString> identifiers;
    for (int row = 0; row < GetItemCount(); row++)
        if (GetCheck(row)) identifiers.Add(m_offered[static_cast<int>(GetItemData(row))].First);
    return identifiers;
}

CSelectLanguagesDialog::CSelectLanguagesDialog(
    const CArray<CUnicodeString>& chosen, const CArray<CStringPair>& offered, CWindow* parent)
    : m_chosen(chosen), m_offered(offered)
{
    SetTemplate("IDD_SH_LANGUAGES", parent);
}

bool CSelectLanguagesDialog::OnInitDialog()
{
    if (!m_list.SubclassDlgItem(IDC_LANGUAGES_LIST, this)) TOBJ_INTERNAL_ERROR();
    // The check box style must be on before Fill, whose SetCheck calls need the boxes.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_list.Fill();
    return CDialog::OnInitDialog();
}

void CSelectLanguagesDialog::OnOK()
{
    m_result = m_list.GetCheckedIdentifiers();
    CDialog::OnOK();
}
