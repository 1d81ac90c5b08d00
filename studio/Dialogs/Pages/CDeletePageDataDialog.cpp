/*
 * Maps a row of check boxes to one mask of page-data kinds. Box i has the id
 * IDC_DELETE_PAGE_DATA_FIRST + i and stands for PageDataBoxKinds[i], so the ids must be
 * consecutive and in the table's order.
 */
#include "Dialogs/Pages/CDeletePageDataDialog.h"

#include "CommandIds.h"
#include "Project/CProject.h"
#include "Project/PageDataRules.h"
#include "ostra/CDataExchange.h"

using namespace Ostra;

// With no project open the dialog behaves as for a layout project and shows every box.
CDeletePageDataDialog::CDeletePageDataDialog(CWindow* parent)
    : CDeletePageDataDialog(parent, GetCurrentProject() != nullptr && GetCurrentProject()->IsClassifier())
{
}

CDeletePageDataDialog::CDeletePageDataDialog(CWindow* parent, bool classifier)
    : CDialog("IDD_DELETE_PAGE_DATA", parent), m_classifier(classifier)
{
}

bool CDeletePageDataDialog::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    if (m_classifier) {
        // Classifier projects keep no data of that kind.
        for (int i = 0; i < PageDataBoxCount; i++) {
            if (PageDataBoxKinds[i] != LayoutOnlyPageDataKinds) continue;
            CWindow* box = GetDlgItem(IDC_DELETE_PAGE_DATA_FIRST + i);
            box->ShowWindow(SW_HIDE);
            // Hiding alone does not stop a control's access key, so the box is disabled too.
            box->EnableWindow(false);
        }
    }
    return result;
}

void CDeletePageDataDialog::DoDataExchange(CDataExchange* dx)
{
    for (int i = 0; i < PageDataBoxCount; i++) {
        const int kinds = PageDataBoxKinds[i];
        // The hidden box is left out of the exchange, so it cannot change the mask.
        if (m_classifier && kinds == LayoutOnlyPageDataKinds) continue;
        bool checked = IsPageDataBoxChecked(m_kinds, kinds);
        DDX_Check(dx, IDC_DELETE_PAGE_DATA_FIRST + i, checked);
        if (dx->GetStatus() == CDataExchange::Save) m_kinds = SetPageDataBox(m_kinds, kinds, checked);
    }
}
