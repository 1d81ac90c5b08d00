#include "Dialogs/Training/CTrainingNavigationDialog.h"

#include <algorithm>
#include <climits>

#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Project/PageListTexts.h"
#include "Project/TrainingDrafts.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioShell.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "Views/CTrainingView.h"
#include "ostra/CDC.h"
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
// Room the edit and the drop-down box keep beside their text (borders, the arrow).
constexpr int EDIT_TEXT_MARGIN = 8, COMBO_ARROW_ROOM = 32;

// A resource text as a tip: the mnemonic marks of a label go.
CUnicodeString tipText(const char* key)
{
    const std::u16string text = TObj::CMessage(key).UnicodeStr().Str();
    std::u16string tip;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == u'&' && i + 1 < text.size()) i++;
        tip += text[i];
    }
    return CUnicodeString(tip);
}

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
    for (UINT id : {IDC_PAGES, IDC_NEXT, IDC_PREVIOUS, IDC_PREDICT, IDC_ADD_TO_SET, IDC_DETAILS})
        if (CWindow* control = GetDlgItem(id)) control->ModifyStyle(0, WS_CLIPSIBLINGS);
    m_images.Set(this, {{IDC_PREVIOUS, LBI_AllBack}, {IDC_NEXT, LBI_AllAcross}});
    createToolTips();
    if (!GetShellSettings().ShouldShowNavigationDetails) ShowDetails(false);
    UpdateUnmarkedPages();
    return CDialog::OnInitDialog();
}

void CTrainingNavigationDialog::createToolTips()
{
    m_tips = std::make_unique<CToolTipCtrl>();
    if (!m_tips->Create(this)) {
        m_tips.reset();
        return;
    }
    const std::pair<UINT, const char*> tips[] = {{IDC_NOT_FOUND, "MSG_SH_TRAINING_ELEMENT_NOT_FOUND"},
        {IDC_PREVIOUS, "MSG_SH_TRAINING_PREV_UNMARKED"}, {IDC_NEXT, "MSG_SH_TRAINING_NEXT_UNMARKED"},
        {IDC_PREDICT, "MSG_SH_TRAINING_PREDICT_TEMPLATE"}, {IDC_ADD_TO_SET, "MSG_SH_TRAINING_ADD_TO_TRAINING_SET"},
        {IDC_DETAILS, m_detailsShown ? "MSG_SH_TRAINING_HIDE_DETAILS" : "MSG_SH_TRAINING_SHOW_DETAILS"}};
    for (const auto& [id, key] : tips)
        if (CWindow* control = GetDlgItem(id)) m_tips->AddTool(control, tipText(key));
    // The page list and the draft box show their whole text in the tip only when they cut it.
    for (UINT id : {IDC_PAGES, IDC_DRAFTS})
        if (CWindow* control = GetDlgItem(id)) m_tips->AddTool(control, CUnicodeString());
}

void CTrainingNavigationDialog::setTip(UINT id, const CUnicodeString& text)
{
    CWindow* control = GetDlgItem(id);
    if (!m_tips || control == nullptr || m_tips->GetText(control) == text) return;
    m_tips->UpdateTipText(text, control);
}

CUnicodeString CTrainingNavigationDialog::GetToolTipText(UINT id) const
{
    CWindow* control = GetDlgItem(id);
    return m_tips && control != nullptr ? m_tips->GetText(control) : CUnicodeString();
}

void CTrainingNavigationDialog::updateDraftTip()
{
    if (!m_drafts.GetSafeHwnd()) return;
    const int index = m_drafts.GetCurSel();
    const CUnicodeString name = index >= 0 ? m_drafts.GetLBText(index) : CUnicodeString();
    bool cut = false;
    if (!name.IsEmpty()) {
        CClientDC dc(&m_drafts);
        cut = dc.GetTextExtent(name).cx > m_drafts.GetClientRect().Width() - COMBO_ARROW_ROOM;
    }
    setTip(IDC_DRAFTS, cut ? name : CUnicodeString());
}

int CTrainingNavigationDialog::pageListLines(const CUnicodeString& text)
{
    CWindow* pages = GetDlgItem(IDC_PAGES);
    if (pages == nullptr || text.IsEmpty()) return 1;
    CClientDC dc(pages);
    const int width = std::max(1, pages->GetClientRect().Width() - EDIT_TEXT_MARGIN);
    // Words wrap whole at blanks, as the edit wraps them; a word wider than the line takes its own.
    const std::u16string& all = text.Str();
    int lines = 1;
    std::u16string line;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(u' ', start);
        end = end == std::u16string::npos ? all.size() : end + 1;
        const std::u16string word = all.substr(start, end - start);
        const std::u16string longer = line + word;
        // The trailing blank of a line takes no room.
        std::u16string measured = longer;
        while (!measured.empty() && measured.back() == u' ') measured.pop_back();
        if (!line.empty() && dc.GetTextExtent(CUnicodeString(measured)).cx > width) {
            lines++;
            line = word;
        } else {
            line = longer;
        }
        start = end;
    }
    return lines;
}

void CTrainingNavigationDialog::GrowPageList(int height)
{
    CWindow* pages = GetDlgItem(IDC_PAGES);
    if (height == 0 || pages == nullptr) return;
    CRect list = pages->GetWindowRect();
    ScreenToClient(&list);
    // Everything below the list keeps its distance to the list's bottom.
    for (int i = 0; i < GetChildCount(); i++) {
        CWindow* child = GetChildAt(i);
        if (child == nullptr || child == pages) continue;
        CRect r = child->GetWindowRect();
        ScreenToClient(&r);
        if (r.top >= list.bottom) child->SetWindowPos(nullptr, r.left, r.top + height, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pages->SetWindowPos(nullptr, 0, 0, list.Width(), list.Height() + height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect r = GetWindowRect();
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height() + height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The pane around the dialog gives it the new height.
    if (m_onResized) m_onResized();
}

void CTrainingNavigationDialog::RefreshFromSettings()
{
    const CShellSettings& settings = GetShellSettings();
    if ((IsDlgButtonChecked(IDC_ADD_TO_SET) != 0) != settings.ShouldAddToTrainingSet)
        CheckDlgButton(IDC_ADD_TO_SET, settings.ShouldAddToTrainingSet ? 1 : 0);
    if ((IsDlgButtonChecked(IDC_PREDICT) != 0) != settings.ShouldPredictTemplate)
        CheckDlgButton(IDC_PREDICT, settings.ShouldPredictTemplate ? 1 : 0);
    const int mode = m_modes.FindStringExact(-1, TrainingDrafts::GetNavigationModeText(settings.TrainingNavigationMode));
    if (m_modes.GetCurSel() != mode) m_modes.SetCurSel(mode);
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
    if (GetDlgItemText(IDC_PAGES) != text) {
        SetDlgItemText(IDC_PAGES, text);
        const int lines = pageListLines(text);
        if (lines != m_pageLines) {
            CClientDC dc(GetDlgItem(IDC_PAGES));
            const int lineHeight = dc.GetTextExtent(u"Ag").cy;
            GrowPageList((lines - m_pageLines) * lineHeight);
            m_pageLines = lines;
        }
    }
    // The whole list in the tip once the text had to cut it.
    const CUnicodeString whole = FormatPageNumberList(m_unmarked, INT_MAX);
    setTip(IDC_PAGES, whole.Length() >= PAGES_TEXT_LIMIT ? whole : CUnicodeString());
}

void CTrainingNavigationDialog::OnIdleUpdate()
{
    UpdateUnmarkedPages();
    CBatchView* batch = BatchView();
    if (CWindow* next = GetDlgItem(IDC_NEXT)) next->EnableWindow(batch && batch->HasNextPageIn(m_unmarked));
    if (CWindow* previous = GetDlgItem(IDC_PREVIOUS)) previous->EnableWindow(batch && batch->HasPreviousPageIn(m_unmarked));
    if (CWindow* notFound = GetDlgItem(IDC_NOT_FOUND)) notFound->EnableWindow(m_view->CanMarkSelectedDraftNotPresent());
    // The training options may have changed these settings since the last turn.
    RefreshFromSettings();
    updateDraftTip();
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
    // The detail controls lie below the buttons; the dialog ends a margin below the lowest
    // control still shown.
    for (UINT id : {IDC_ADD_TO_SET, IDC_PREDICT, IDC_MODE, IDC_DETAILS_LABEL})
        if (CWindow* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    int bottom = 0;
    for (int i = 0; i < GetChildCount(); i++) {
        CWindow* child = GetChildAt(i);
        if (child == nullptr || !(child->GetStyle() & WS_VISIBLE)) continue;
        CRect r = child->GetWindowRect();
        ScreenToClient(&r);
        bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    const CRect window = GetWindowRect();
    const int frame = window.Height() - GetClientRect().Height();
    SetWindowPos(nullptr, 0, 0, window.Width(), bottom + MapDialogRect(CRect(0, 0, 0, 3)).Height() + frame, SWP_NOMOVE | SWP_NOZORDER);
    const char* key = show ? "MSG_SH_TRAINING_HIDE_DETAILS" : "MSG_SH_TRAINING_SHOW_DETAILS";
    SetDlgItemText(IDC_DETAILS, TObj::CMessage(key).UnicodeStr());
    setTip(IDC_DETAILS, tipText(key));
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
    m_tips.reset();
    m_images.Release();
    TObj::CPoint corner = GetWindowRect().TopLeft();
    if (CWindow* parent = GetParent()) parent->ScreenToClient(&corner);
    GetShellSettings().TrainingNavigationPosition = corner;
    CDialog::OnDestroy();
}
