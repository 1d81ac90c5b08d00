/*
 * Holds the list and the dialog logic that type choosers share, and the element-type chooser built
 * on them. Filling adds the rows in order, so a row's item data equals its index in the derived
 * class's own array. ExchangeChosen returns that index, and the derived class looks up the result
 * on saving. The OK button and the quality label are refreshed at idle time rather than by
 * handlers of their own.
 */
#include "Dialogs/Editors/CSelectElementTypeDlg.h"

#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;

namespace {

enum : UINT { IDC_TYPE_LIST = 1562, IDC_QUALITY_SLIDER = 1581, IDC_QUALITY_LABEL = 1583 };
// The pictures of the objects tree.
constexpr UINT IDB_TREE_ICONS = 217;

} // namespace

// ---- CTypeChoiceList ----

void CTypeChoiceList::Initialize(CWindow* dialog)
{
    if (!SubclassDlgItem(IDC_TYPE_LIST, dialog)) TOBJ_INTERNAL_ERROR();
    m_images.Create(16, 16, 0, 1);
    m_images.AddBitmap(IDB_TREE_ICONS);
    SetImageList(&m_images.GetImageList(), LVSIL_SMALL);
    const int width = GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL);
    InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, width > 0 ? width : 100);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

void CTypeChoiceList::AddRow(const CUnicodeString& text, int image)
{
    // Appends, so the stored number is the row's place, counted from 0. The list must be cleared
    // before it is filled anew, or the numbers no longer match the caller's array.
    const int row = InsertItem(GetItemCount(), text, image);
    SetItemData(row, static_cast<DWORD_PTR>(row));
}

void CTypeChoiceList::SelectFirst()
{
    if (GetItemCount() > 0) SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CTypeChoiceList::GetChosen() const
{
    const int row = GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? -1 : static_cast<int>(GetItemData(row));
}

// ---- CTypeChoiceDialog ----

BEGIN_MESSAGE_MAP(CTypeChoiceDialog, CDialog)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_TYPE_LIST, &CTypeChoiceDialog::OnItemActivate)
END_MESSAGE_MAP()

bool CTypeChoiceDialog::OnInitDialog()
{
    m_list.Initialize(this);
    return CDialog::OnInitDialog();
}

void CTypeChoiceDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    if (!GetSafeHwnd()) return;
    if (CWindow* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_list.GetChosen() >= 0);
}

void CTypeChoiceDialog::OnItemActivate(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Goes through the same OnOK as the button, so a derived class needs no handler of its own for
    // an activated row.
    OnOK();
}

// May return -1, so use the result as an index just in the Save status, where a missing row has
// already raised an internal error.
int CTypeChoiceDialog::ExchangeChosen(CDataExchange* dx)
{
    const int chosen = m_list.GetChosen();
    // Nothing chosen: the dialog stays open without a word; saving without a row cannot happen.
    if (chosen < 0 && dx->GetStatus() == CDataExchange::Validate) dx->Fail(CUnicodeString(), IDC_TYPE_LIST);
    if (chosen < 0 && dx->GetStatus() == CDataExchange::Save) TOBJ_INTERNAL_ERROR();
    return chosen;
}

// ---- CSelectElementTypeDlg ----

CSelectElementTypeDlg::CSelectElementTypeDlg(CWindow* parent, const CArray<int>& types, double quality)
    : m_rows(MakeElementTypeRows(types)), m_quality(quality)
{
    if (quality < 0.0 || quality > 1.0) TOBJ_INTERNAL_ERROR();
    SetTemplate("IDD_SH_ELEMENT_TYPE_CHOICE", parent);
}

bool CSelectElementTypeDlg::OnInitDialog()
{
    if (!m_slider.SubclassDlgItem(IDC_QUALITY_SLIDER, this)) TOBJ_INTERNAL_ERROR();
    // The slider works in whole percent, while m_quality runs from 0 to 1.
    m_slider.SetRange(0, 100);
    m_slider.SetTicFreq(10);
    return CTypeChoiceDialog::OnInitDialog();
}

void CSelectElementTypeDlg::DoDataExchange(CDataExchange* dx)
{
    if (dx->IsFilling()) {
        GetList().DeleteAllItems();
        for (const CElementTypeRow& row : m_rows) GetList().AddRow(GetElementTypeRowText(row), GetElementTypeRowImage(row));
        GetList().SelectFirst();
        m_slider.SetPos(QualityToPercent(m_quality));
        return;
    }
    const int chosen = ExchangeChosen(dx);
    if (dx->GetStatus() != CDataExchange::Save) return;
    // The two white gap rows share a type and differ in orientation, so both values are taken from
    // the chosen row.
    m_resultType = m_rows.at(static_cast<size_t>(chosen)).Type;
    m_resultOrientation = m_rows.at(static_cast<size_t>(chosen)).Orientation;
    // Written on saving alone, so after a cancel GetQuality still gives the constructor's value.
    m_quality = PercentToQuality(m_slider.GetPos());
}

void CSelectElementTypeDlg::OnIdleUpdate()
{
    CTypeChoiceDialog::OnIdleUpdate();
    if (GetSafeHwnd()) SetDlgItemText(IDC_QUALITY_LABEL, CUnicodeString::FromInt(m_slider.GetPos()) + u"%");
}
