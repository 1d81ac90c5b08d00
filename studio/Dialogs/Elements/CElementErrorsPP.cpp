#include "Dialogs/Elements/CElementErrorsPP.h"

#include <cstring>

#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Elements/IPropertyPageWithCodeSection.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "ostra/CCmdTarget.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

constexpr UINT IDC_ERRORS_LIST = 1205;
// The strip of the error pictures: error, warning, section header.
constexpr UINT IDB_ERROR_IMAGES = 259;
constexpr int ErrorImageWidth = 16;

} // namespace

void CErrorsList::Initialize(CWindow* page)
{
    if (!SubclassDlgItem(IDC_ERRORS_LIST, page)) TOBJ_INTERNAL_ERROR();
    if (GetImageList(LVSIL_SMALL) != nullptr && GetImageList(LVSIL_SMALL)->IsValid()) TOBJ_INTERNAL_ERROR();
    if (m_images.Create(IDB_ERROR_IMAGES, ErrorImageWidth, 0, RGB(255, 255, 255))) SetImageList(&m_images, LVSIL_SMALL);
    const int width = GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL);
    InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, width > 0 ? width : 100);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_INFOTIP);
}

BEGIN_MESSAGE_MAP(CElementErrorsPP, CTemplateObjectPP)
    ON_NOTIFY(NM_DBLCLK, IDC_ERRORS_LIST, &CElementErrorsPP::OnItemDoubleClick)
END_MESSAGE_MAP()

CElementErrorsPP::CElementErrorsPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_ERRORS") {}

void CElementErrorsPP::RefreshIfShown()
{
    CPropertySheet* sheet = GetSheet();
    if (GetSafeHwnd() && sheet != nullptr && sheet->GetSafeHwnd() && sheet->GetActivePage() == this) OnSetActive();
}

void CElementErrorsPP::AddRecord(const CElementError& error)
{
    m_records.Add(error);
    m_stale = true;
    RefreshIfShown();
}

void CElementErrorsPP::RemovePageRecords(const CTemplateObjectPP* page)
{
    m_records.RemovePageRecords(page);
    m_stale = true;
    RefreshIfShown();
}

void CElementErrorsPP::AddObjectErrors(CPropertiesDialogWithErrors* sheet)
{
    if (sheet == nullptr) TOBJ_INTERNAL_ERROR();
    const TObj::CPtr<IErrors> errors = GetTemplateObject()->GetErrors();
    if (errors == nullptr) return;
    for (int i = 0; i < errors->GetCount(); i++) {
        const IError* error = errors->GetItem(i);
        if (error != nullptr) sheet->AddError(CElementError::ObjectError(error->GetText(), error->GetSeverity()));
    }
}

bool CElementErrorsPP::OnInitDialog()
{
    m_list.Initialize(this);
    m_stale = false;
    return CTemplateObjectPP::OnInitDialog();
}

bool CElementErrorsPP::OnSetActive()
{
    if (m_stale) {
        LoadData();
        m_stale = false;
    }
    return CTemplateObjectPP::OnSetActive();
}

void CElementErrorsPP::DoDataExchange(CDataExchange* dx)
{
    if (dx->IsFilling()) FillList();
}

void CElementErrorsPP::FillList()
{
    if (!m_list.GetSafeHwnd()) return;
    m_list.DeleteAllItems();
    const std::vector<CElementErrorRow> rows = m_records.GetRows();
    for (int r = 0; r < static_cast<int>(rows.size()); r++) {
        const CElementErrorRow& row = rows[static_cast<size_t>(r)];
        m_list.InsertItem(r, row.Text, row.Image);
        // Item data: the record's index + 1; 0 marks a header row.
        m_list.SetItemData(r, static_cast<DWORD_PTR>(row.Record + 1));
    }
    // Long messages widen the column (the list scrolls sideways); the tip shows a cut row whole.
    m_list.SetColumnWidth(0, LVSCW_AUTOSIZE);
}

void CElementErrorsPP::OnItemDoubleClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    ShowErrorOfRow(activate->iItem);
}

void CElementErrorsPP::ShowErrorOfRow(int row)
{
    // The list is rebuilt whenever the records change while it shows, so its rows match them.
    if (m_stale) TOBJ_INTERNAL_ERROR();
    if (m_records.IsEmpty() || row < 0 || row >= m_list.GetItemCount()) return;
    const auto data = static_cast<int>(m_list.GetItemData(row));
    if (data <= 0 || data > m_records.GetCount()) return;
    const CElementError error = m_records[data - 1];
    if (error.Page == nullptr) return;
    if (!GetSheet()->SetActivePage(error.Page)) TOBJ_INTERNAL_ERROR();
    if (error.EntryIndex != -1) {
        auto* codePage = dynamic_cast<IPropertyPageWithCodeSection*>(error.Page);
        if (codePage == nullptr) TOBJ_INTERNAL_ERROR();
        codePage->SelectCodeSectionEntry(error.EntryIndex);
    }
    CWindow* control = error.Page->GetDlgItem(static_cast<UINT>(error.ControlId));
    if (control == nullptr) return;
    // The focus first: setting the caret of a plain edit borrows the control for a moment, which
    // lets the passing object `control` go; and an edit may select all of itself as it takes the
    // focus, which would cover the caret.
    control->SetFocus();
    if (auto* list = dynamic_cast<CListCtrl*>(control)) {
        DeselectAllListItems(*list);
        list->SetItemState(error.Position, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->EnsureVisible(error.Position, false);
    } else {
        SetControlCaret(control, error.Position);
    }
}
