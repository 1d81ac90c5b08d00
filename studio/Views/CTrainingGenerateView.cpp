/*
 * Shows one centred button that starts generating a template from the pages checked in the batch
 * view. Idle updates enable or disable the button by CanGenerate, so its state follows the drafts
 * and the checked pages without any notice from them. A click gathers the checked pages again and
 * hands them, in page order, to the project's template adjuster.
 */
#include "Views/CTrainingGenerateView.h"

#include <algorithm>

#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Shell/IStudioShell.h"
#include "Views/CBatchView.h"
#include "ostra/CDC.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

namespace {
constexpr UINT ID_GENERATE = 1630;
constexpr int BUTTON_WIDTH = 200, BUTTON_HEIGHT = 30;
} // namespace

BEGIN_MESSAGE_MAP(CTrainingGenerateView, CWindow)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_BN_CLICKED(ID_GENERATE, &CTrainingGenerateView::OnGenerate)
END_MESSAGE_MAP()

bool CTrainingGenerateView::Create(CWindow* parent, UINT id)
{
    static const char* windowClass = RegisterWindowClass(0, LoadStandardCursor(IDC_ARROW));
    if (!CreateEx(0, windowClass, TObj::CMessage("MSG_SH_TRAINING_GENERATE_CAPTION").UnicodeStr(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(), parent, id))
        return false;
    // The button starts in the top left corner; layout centres it when a size message comes.
    return m_button.Create(TObj::CMessage("MSG_SH_TRAINING_GENERATE_BUTTON").UnicodeStr(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
        CRect(0, 0, BUTTON_WIDTH, BUTTON_HEIGHT), this, ID_GENERATE);
}

void CTrainingGenerateView::OnPaint()
{
    CPaintDC dc(this);
    if (dc.IsValid()) dc.FillSolidRect(GetClientRect(), GetSysColor(COLOR_BTNFACE));
}

void CTrainingGenerateView::OnSize(UINT, int, int) { layout(); }

void CTrainingGenerateView::layout()
{
    // Creating the window can send a size message before the button exists.
    if (!m_button.GetSafeHwnd()) return;
    const CRect client = GetClientRect();
    // A client area of 500 by 100 puts the button at 150, 35. One 120 wide would give -40, so x is
    // held at 0 and the button is cut on its right side only.
    const int x = std::max(0, (client.Width() - BUTTON_WIDTH) / 2), y = std::max(0, (client.Height() - BUTTON_HEIGHT) / 2);
    m_button.MoveWindow(CRect(x, y, x + BUTTON_WIDTH, y + BUTTON_HEIGHT));
    Invalidate();
}

bool CTrainingGenerateView::CanGenerate() const
{
    CProject* project = GetCurrentProject();
    CDraftPresentation* drafts = project ? project->GetDraftPresentation() : nullptr;
    if (!drafts) return false;
    const TemplateGeneration::IDraftSet* set = drafts->GetDraftSet();
    const TemplateGeneration::IDraftElements* fields = set->GetFieldDrafts();
    const TemplateGeneration::IDraftElements* references = set->GetReferenceDrafts();
    TOBJ_PRESUME(fields && references);
    // One draft in either list is enough.
    if (fields->GetCount() == 0 && references->GetCount() == 0) return false;
    CBatchView* batch = GetStudioShell() ? GetStudioShell()->GetBatchView() : nullptr;
    MorvathStudio::CPageItems checked;
    // Without a batch view the list stays empty and the answer is no.
    if (batch) batch->GetCheckedPages(checked);
    return !checked.IsEmpty();
}

void CTrainingGenerateView::OnIdleUpdate()
{
    if (m_button.GetSafeHwnd()) m_button.EnableWindow(CanGenerate());
    CWindow::OnIdleUpdate();
}

void CTrainingGenerateView::OnGenerate()
{
    CBatchView* batch = GetStudioShell() ? GetStudioShell()->GetBatchView() : nullptr;
    CProject* project = GetCurrentProject();
    TOBJ_PRESUME(IsShellInTrainingMode() && batch && project && project->GetTemplateAdjuster());
    MorvathStudio::CPageItems checked;
    batch->GetCheckedPages(checked);
    // The adjuster gets the pages by page number, whatever order the batch view lists them in.
    MorvathStudio::CPageItems sorted = CBatch::SortedByPageNumber(checked);
    project->GetTemplateAdjuster()->GenerateTemplateForCheckedPages(sorted);
}
