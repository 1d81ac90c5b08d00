#include "Dialogs/Training/CTrainingNavigationDialog.h"

#include <algorithm>

#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Project/TrainingDrafts.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioShell.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using MorvathStudio::CPageItems;
using TObj::CUnicodeString;

namespace {
enum {
    IDC_PAGES = 1623, IDC_DRAFTS = 1625, IDC_MODE = 1626, IDC_NOT_FOUND = 1627, IDC_PREDICT = 1628, IDC_NEXT = 1629,
    IDC_PREVIOUS = 1008, IDC_ADD_TO_SET = 1657, IDC_DETAILS = 1702, IDC_DETAILS_LABEL = 1703
};
// The page numbers shown in the text are cut at this length.
constexpr int PAGES_TEXT_LIMIT = 90;

CBatchView* BatchView() { return GetStudioShell() ? GetStudioShell()->GetBatchView() : nullptr; }
CImageView* ImageView() { return GetStudioShell() ? GetStudioShell()->GetImageView() : nullptr; }
} // namespace

BEGIN_MESSAGE_MAP(CTrainingNavigationDialog, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_NOT_FOUND, &CTrainingNavigationDialog::OnNotFound)
    ON_BN_CLICKED(IDC_NEXT, &CTrainingNavigationDialog::OnNext)
    ON_BN_CLICKED(IDC_PREVIOUS, &CTrainingNavigationDialog::OnPrevious)
    ON_BN_CLICKED(IDC_PREDICT, &CTrainingNavigationDialog::OnPredictChanged)
    ON_BN_CLICKED(IDC_ADD_TO_SET, &CTrainingNavigationDialog::OnAddToTrainingSetChanged)
    ON_BN_CLICKED(IDC_DETAILS, &CTrainingNavigationDialog::OnToggleDetails)
    ON_CBN_SELCHANGE(IDC_MODE, &CTrainingNavigationDialog::OnModeChanged)
    ON_CBN_SELCHANGE(IDC_DRAFTS, &CTrainingNavigationDialog::OnDraftChanged)
END_MESSAGE_MAP()

bool CTrainingNavigationDialog::Create(CWindow* parent, CTrainingView* view, std::function<void()> onClose, std::function<void()> onResized)
{
    TOBJ_PRESUME(parent && view);
    m_view = view;
    m_onClose = std::move(onClose);
    m_onResized = std::move(onResized);
    if (!CreateChild("IDD_SH_TRAINING_NAVIGATION", parent)) return false;
    ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

bool CTrainingNavigationDialog::OnInitDialog()
{
    if (!m_drafts.SubclassDlgItem(IDC_DRAFTS, this) || !m_modes.SubclassDlgItem(IDC_MODE, this)) TOBJ_INTERNAL_ERROR();
    RefreshDraftList();
    for (int mode = 0; mode < 4; mode++) m_modes.AddString(TrainingDrafts::GetNavigationModeText(mode));
    RefreshFromSettings();
    if (!GetShellSettings().ShouldShowNavigationDetails) ShowDetails(false);
    UpdateUnmarkedPages();
    return CDialog::OnInitDialog();
}

void CTrainingNavigationDialog::RefreshFromSettings()
{
    const CShellSettings& settings = GetShellSettings();
    CheckDlgButton(IDC_ADD_TO_SET, settings.ShouldAddToTrainingSet ? 1 : 0);
    CheckDlgButton(IDC_PREDICT, settings.ShouldPredictTemplate ? 1 : 0);
    m_modes.SetCurSel(m_modes.FindStringExact(-1, TrainingDrafts::GetNavigationModeText(settings.TrainingNavigationMode)));
}

void CTrainingNavigationDialog::RefreshDraftList()
{
    if (!m_drafts.GetSafeHwnd()) return;
    m_drafts.ResetContent();
    for (CDraftElementsView* list : {&m_view->GetReferencesList(), &m_view->GetFieldsList()}) {
        std::vector<CDraftElement*> rows;
        list->GetRowsInDisplayOrder(rows);
        for (CDraftElement* row : rows) m_drafts.AddString(row->GetColumnText(0));
    }
    SyncDraftSelection();
}

void CTrainingNavigationDialog::SyncDraftSelection()
{
    if (!m_drafts.GetSafeHwnd()) return;
    TemplateGeneration::IDraftElement* draft = m_view->GetSelectedDraft();
    if (!draft) {
        m_drafts.SetCurSel(-1);
        return;
    }
    const int current = m_drafts.GetCurSel();
    if (current >= 0 && m_drafts.GetLBText(current) == draft->GetName()) return;
    const int index = m_drafts.FindStringExact(-1, draft->GetName());
    TOBJ_PRESUME(index >= 0);
    m_drafts.SetCurSel(index);
}

void CTrainingNavigationDialog::UpdateUnmarkedPages()
{
    CProject* project = GetCurrentProject();
    if (!project || !project->GetDraftPresentation()) return;
    TrainingDrafts::CollectUnmarkedPages(project->GetBatch()->GetEngineBatch(), project->GetDraftPresentation()->GetDraftSet(),
        GetShellSettings().TrainingNavigationMode, m_view->GetSelectedDraft(), m_unmarked);
    const CUnicodeString text = TrainingDrafts::FormatUnmarkedPages(m_unmarked, PAGES_TEXT_LIMIT);
    if (GetDlgItemText(IDC_PAGES) != text) SetDlgItemText(IDC_PAGES, text);
}

void CTrainingNavigationDialog::OnIdleUpdate()
{
    UpdateUnmarkedPages();
    CBatchView* batch = BatchView();
    if (CWindow* next = GetDlgItem(IDC_NEXT)) next->EnableWindow(batch && batch->HasNextPageIn(m_unmarked));
    if (CWindow* previous = GetDlgItem(IDC_PREVIOUS)) previous->EnableWindow(batch && batch->HasPreviousPageIn(m_unmarked));
    if (CWindow* notFound = GetDlgItem(IDC_NOT_FOUND)) notFound->EnableWindow(m_view->CanMarkSelectedDraftNotPresent());
    CheckDlgButton(IDC_PREDICT, GetShellSettings().ShouldPredictTemplate ? 1 : 0);
    CDialog::OnIdleUpdate();
}

void CTrainingNavigationDialog::goToUnmarkedPage(bool forward)
{
    UpdateUnmarkedPages();
    CBatchView* batch = BatchView();
    if (!batch || !(forward ? batch->HasNextPageIn(m_unmarked) : batch->HasPreviousPageIn(m_unmarked))) return;
    const CShellSettings& settings = GetShellSettings();
    CImageView* image = ImageView();
    CProject* project = GetCurrentProject();
    // The page left goes into the training set, marked through or not.
    if (settings.ShouldAddToTrainingSet && image && image->GetCurrentPage() && project) {
        MorvathStudio::IPageItem* item = image->GetCurrentPage()->GetPage()->GetPageItem();
        if (!item->IsUsedForTraining()) project->GetBatch()->SetUsedForTraining(CPageItems{TObj::CPtr<MorvathStudio::IPageItem>(item)}, true);
    }
    if (forward) batch->GoToNextPageIn(m_unmarked);
    else batch->GoToPreviousPageIn(m_unmarked);
    image = ImageView();
    TOBJ_PRESUME(image && image->GetCurrentPage());
    m_view->ApplyNavigationMode(true);
    image->SetFocus();
    CPageItems checked;
    batch->GetCheckedPages(checked);
    if (settings.ShouldPredictTemplate && !checked.IsEmpty() && project && project->GetTemplateAdjuster()) {
        project->GetTemplateAdjuster()->PredictTemplate(
            CPageItems{TObj::CPtr<MorvathStudio::IPageItem>(image->GetCurrentPage()->GetPage()->GetPageItem())}, true);
        m_view->ApplyNavigationMode(true);
        image->SetFocus();
    }
}

void CTrainingNavigationDialog::ShowDetails(bool show)
{
    if (show == m_detailsShown) return;
    m_detailsShown = show;
    // The detail controls lie below the page list; without them the dialog is shorter.
    int height = 0;
    for (UINT id : {IDC_MODE, IDC_PREDICT, IDC_ADD_TO_SET})
        if (CWindow* control = GetDlgItem(id)) height += control->GetWindowRect().Height() + 4;
    for (UINT id : {IDC_ADD_TO_SET, IDC_PREDICT, IDC_MODE, IDC_DETAILS_LABEL})
        if (CWindow* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    const CRect r = GetWindowRect();
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height() + (show ? height : -height), SWP_NOMOVE | SWP_NOZORDER);
    SetDlgItemText(IDC_DETAILS, TObj::CMessage(show ? "MSG_SH_TRAINING_HIDE_DETAILS" : "MSG_SH_TRAINING_SHOW_DETAILS").UnicodeStr());
}

void CTrainingNavigationDialog::OnToggleDetails()
{
    CShellSettings& settings = GetShellSettings();
    settings.ShouldShowNavigationDetails = !settings.ShouldShowNavigationDetails;
    ShowDetails(settings.ShouldShowNavigationDetails);
    // The pane around the dialog gives it the new height.
    if (m_onResized) m_onResized();
}

void CTrainingNavigationDialog::OnNotFound() { m_view->MarkSelectedDraftNotPresent(); }

void CTrainingNavigationDialog::OnPredictChanged() { GetShellSettings().ShouldPredictTemplate = IsDlgButtonChecked(IDC_PREDICT) != 0; }

void CTrainingNavigationDialog::OnAddToTrainingSetChanged()
{
    GetShellSettings().ShouldAddToTrainingSet = IsDlgButtonChecked(IDC_ADD_TO_SET) != 0;
}

void CTrainingNavigationDialog::OnModeChanged()
{
    const int index = m_modes.GetCurSel();
    if (index < 0) return;
    const int mode = TrainingDrafts::GetNavigationModeOfText(m_modes.GetLBText(index));
    CShellSettings& settings = GetShellSettings();
    if (mode == settings.TrainingNavigationMode) return;
    settings.TrainingNavigationMode = static_cast<TTrainingNavigationMode>(mode);
    CImageView* image = ImageView();
    if (image && image->GetCurrentPage()) {
        m_view->ApplyNavigationMode(false);
        image->SetFocus();
    }
}

void CTrainingNavigationDialog::OnDraftChanged()
{
    const int index = m_drafts.GetCurSel();
    if (index >= 0) m_view->SelectDraftByName(m_drafts.GetLBText(index));
}

void CTrainingNavigationDialog::OnCancel()
{
    if (m_onClose) m_onClose();
}

void CTrainingNavigationDialog::OnDestroy()
{
    TObj::CPoint corner = GetWindowRect().TopLeft();
    if (CWindow* parent = GetParent()) parent->ScreenToClient(&corner);
    GetShellSettings().TrainingNavigationPosition = corner;
    CDialog::OnDestroy();
}
