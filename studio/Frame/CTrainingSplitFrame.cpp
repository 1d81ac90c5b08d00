#include "Frame/CTrainingSplitFrame.h"

#include <algorithm>

#include "Dialogs/Controls/DialogControls.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDC.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CTrainingSplitFrame, CSplitterWindow)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CTrainingSplitFrame::Create(CWindow* parent, UINT id)
{
    if (!CreateSplitter(parent, SPLIT_ONE_ABOVE_OTHER, WS_CHILD | WS_CLIPCHILDREN, CRect(), id)) return false;
    SetWindowText(TObj::CMessage("MSG_SH_TRAINING_VIEW_CAPTION").UnicodeStr());
    // The generator below keeps its own height; the drafts take the rest.
    SetFlags(SPLIT_ONE_ABOVE_OTHER | SPLIT_FIXED_SECOND);
    SetSplitRatio(TObj::rational(2, 3));
    SetSecondSize(40);
    if (!m_trainingView.Create(this, 0) || !m_generateView.Create(this, 0)) return false;
    SetPanes(&m_trainingView, &m_generateView);
    m_trainingView.SetShowNavigation([this] { ToggleTrainingNavigation(); });
    m_trainingView.SetDraftListsObserver([this](bool selectionOnly) {
        if (!m_navigation || !m_navigation->GetSafeHwnd()) return;
        if (selectionOnly) m_navigation->SyncDraftSelection();
        else m_navigation->RefreshDraftList();
    });
    return true;
}

void CTrainingSplitFrame::openNavigation()
{
    if (m_navigation) return;
    auto dialog = std::make_unique<CTrainingNavigationDialog>();
    // Over the panes, where the user left it; made after them, it lies on top.
    if (!dialog->Create(this, &m_trainingView, [this] { ToggleTrainingNavigation(); })) return;
    m_navigation = std::move(dialog);
    // A dialog that grows, shrinks or is moved takes the lists' room with it.
    m_navigation->SetPlacementObserver([this] { fitNavigation(); });
    RecalcLayout();
}

void CTrainingSplitFrame::closeNavigation()
{
    if (!m_navigation) return;
    std::unique_ptr<CTrainingNavigationDialog> dialog = std::move(m_navigation);
    dialog->SetPlacementObserver({});
    if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
    // The lists have the whole room again.
    if (GetSafeHwnd()) RecalcLayout();
}

void CTrainingSplitFrame::RecalcLayout()
{
    CSplitterWindow::RecalcLayout();
    fitNavigation();
}

void CTrainingSplitFrame::fitNavigation()
{
    if (m_fitting || !m_navigation || !m_navigation->GetSafeHwnd()) return;
    m_fitting = true;
    // The drafts' room is what the splitter gives the lists: the generate button below stays in
    // reach and uncovered.
    const CRect client = GetClientRect();
    CRect room = client;
    if (const CWindow* second = GetSecondPane(); second && second->IsWindowVisible()) {
        room.bottom = std::max<int>(room.top, second->GetRectInParent().top - GetSashSize());
    }
    m_navigation->FitInto(room);
    if (m_trainingView.IsWindowVisible()) {
        // The lists take the larger part of the room above or below the dialog, so that what the
        // dialog shows never hides a draft.
        const CRect dialog = m_navigation->GetRectInParent();
        const int above = dialog.top - room.top, below = room.bottom - dialog.bottom;
        CRect lists = room;
        if (above > below) lists.bottom = std::max<int>(room.top, dialog.top);
        else lists.top = std::min<int>(room.bottom, dialog.bottom);
        m_trainingView.MoveWindow(lists);
    }
    m_fitting = false;
}

int CTrainingSplitFrame::GetWantedHeight()
{
    // Each list's share of the lists' room is the training view's split ratio.
    auto listHeight = [](CDraftElementsView& list) {
        CRect row;
        int rowHeight = 0;
        if (list.GetItemCount() > 0 && list.GetItemRect(0, &row, LVIR_BOUNDS)) rowHeight = row.Height();
        if (rowHeight <= 0) {
            CClientDC dc(&list);
            rowHeight = std::max<int>(dc.GetTextExtent(u"Ag").cy + 4, 18);
        }
        const CHeaderCtrl* header = list.GetHeaderCtrl();
        const int headerHeight = header && header->GetSafeHwnd() ? header->GetWindowRect().Height() : rowHeight + 6;
        const int frame = list.GetWindowRect().Height() - list.GetClientRect().Height();
        return headerHeight + 3 * rowHeight + std::max(frame, 0) + 2;
    };
    const TObj::rational share = m_trainingView.GetSplitRatio();
    const int references = listHeight(m_trainingView.GetReferencesList()), fields = listHeight(m_trainingView.GetFieldsList());
    int lists = std::max(references, fields) * 2;
    if (share > TObj::rational(0) && share < TObj::rational(1))
        lists = std::max(static_cast<int>((TObj::rational(references) / share).Ceil()),
                         static_cast<int>((TObj::rational(fields) / (TObj::rational(1) - share)).Ceil()));
    lists += GetSashSize();
    const int navigation = m_navigation && m_navigation->GetSafeHwnd() ? m_navigation->GetWindowRect().Height() : 0;
    return navigation + lists + GetSashSize() + GetSecondSize();
}

void CTrainingSplitFrame::ToggleTrainingNavigation()
{
    CShellSettings& settings = GetShellSettings();
    if (m_navigation) {
        closeNavigation();
        settings.ShouldShowTrainingNavigation = false;
    } else {
        openNavigation();
        settings.ShouldShowTrainingNavigation = true;
    }
}

void CTrainingSplitFrame::OnTrainingModeChanged(bool on)
{
    if (on && GetShellSettings().ShouldShowTrainingNavigation) openNavigation();
    else if (!on) closeNavigation();
}

void CTrainingSplitFrame::OnIdleUpdate()
{
    m_trainingView.RedrawIfNeeded();
    CSplitterWindow::OnIdleUpdate();
}

void CTrainingSplitFrame::OnDestroy()
{
    closeNavigation();
    CSplitterWindow::OnDestroy();
}
