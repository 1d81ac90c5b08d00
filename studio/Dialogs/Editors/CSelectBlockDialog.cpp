/*
 * Shows the offered blocks in a one-column list and hands back the one the user picks. A row
 * carries its index in the caller's array as item data, and selection and tips go back through
 * that index to the block. The list and the dialog keep a pointer to that array, not a copy, so it
 * must stay unchanged while the dialog is open. OnOK stores the block before it lets the base
 * class finish.
 */
#include "Dialogs/Editors/CSelectBlockDialog.h"

#include <algorithm>

#include "Frame/CMainFrame.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/TemplateObjectIcons.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

enum : UINT { IDC_BLOCK_LIST = 1460 };
constexpr UINT IDB_TREE_ICONS = 217;

CUnicodeString fullNameOf(IBlock* block)
{
    CUnicodeString name;
    CheckedCast<ITemplateObject>(block)->GetFullName(name);
    return name;
}

} // namespace

// ---- CBlockListCtrl ----

BEGIN_MESSAGE_MAP(CBlockListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_GETINFOTIPW, &CBlockListCtrl::OnGetInfoTip)
END_MESSAGE_MAP()

void CBlockListCtrl::Initialize(CWindow* dialog, const CArray<IBlock*>* blocks)
{
    if (blocks == nullptr || !SubclassDlgItem(IDC_BLOCK_LIST, dialog)) TOBJ_INTERNAL_ERROR();
    m_blocks = blocks;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    m_images.Create(16, 16, 0, 1);
    m_images.AddBitmap(IDB_TREE_ICONS);
    SetImageList(&m_images.GetImageList(), LVSIL_SMALL);
    // Leaves room for a vertical scroll bar, so that the column still fits when one appears: a
    // client width of 300 and a bar of 17 give 283. If nothing is left, 100 is used.
    const int width = GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL);
    InsertColumn(0, CMessage("MSG_SH_NOT_MATCHED_BLOCK").UnicodeStr(), LVCFMT_LEFT, width > 0 ? width : 100);
    for (int i = 0; i < blocks->Size(); i++) {
        IBlock* block = (*blocks)[i];
        const int row = InsertItem(i, fullNameOf(block), GetBlockIconIndex(CheckedCast<ITemplateObject>(block)));
        SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    // The selection below needs a row 0, so an empty array is refused here as well as in the
    // dialog's constructor.
    if (GetItemCount() == 0) TOBJ_INTERNAL_ERROR();
    SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

IBlock* CBlockListCtrl::GetSelectedBlock() const
{
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || m_blocks == nullptr) return nullptr;
    const auto index = static_cast<int>(GetItemData(row));
    return index >= 0 && index < m_blocks->Size() ? (*m_blocks)[index] : nullptr;
}

void CBlockListCtrl::OnGetInfoTip(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(header);
    if (tip->pszText == nullptr || tip->cchTextMax <= 0 || m_blocks == nullptr) return;
    // A row number outside the list becomes -1, so GetItemData is not asked for a row that does
    // not exist.
    const auto index = tip->iItem >= 0 && tip->iItem < GetItemCount() ? static_cast<int>(GetItemData(tip->iItem)) : -1;
    if (index < 0 || index >= m_blocks->Size()) return;
    const CUnicodeString fullName = fullNameOf((*m_blocks)[index]);
    const std::u16string& name = fullName.Str();
    // One place is kept for the terminator: with cchTextMax 10, a longer name is cut to 9
    // characters.
    const size_t count = std::min(name.size(), static_cast<size_t>(tip->cchTextMax - 1));
    std::copy_n(name.data(), count, tip->pszText);
    tip->pszText[count] = u'\0';
}

// ---- CSelectBlockDialog ----

BEGIN_MESSAGE_MAP(CSelectBlockDialog, CDialog)
    ON_NOTIFY(NM_DBLCLK, IDC_BLOCK_LIST, &CSelectBlockDialog::OnDoubleClick)
END_MESSAGE_MAP()

CSelectBlockDialog::CSelectBlockDialog(const CArray<IBlock*>* blocks, const CUnicodeString& caption)
    : m_blocks(blocks), m_caption(caption)
{
    if (blocks == nullptr || blocks->IsEmpty()) TOBJ_INTERNAL_ERROR();
    SetTemplate("IDD_SH_SELECT_TABLE_BLOCK", GetMainFrame());
}

bool CSelectBlockDialog::OnInitDialog()
{
    m_list.Initialize(this, m_blocks);
    SetWindowText(m_caption);
    return CDialog::OnInitDialog();
}

void CSelectBlockDialog::OnOK()
{
    IBlock* block = m_list.GetSelectedBlock();
    // No selection is an internal error here, because OnIdleUpdate disables the button and
    // OnDoubleClick tests the selection first.
    if (block == nullptr) TOBJ_INTERNAL_ERROR();
    m_chosen = block;
    CDialog::OnOK();
}

void CSelectBlockDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    if (!GetSafeHwnd()) return;
    if (CWindow* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_list.GetSelectedBlock() != nullptr);
}

void CSelectBlockDialog::OnDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A double click below the rows selects nothing and chooses nothing.
    if (m_list.GetSelectedBlock() != nullptr) OnOK();
}
