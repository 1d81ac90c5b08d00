// The image view's page sheet and box fitting commands: the property sheet of the page the batch
// has open, and an active box fitted by the template adjuster to what is printed around it.
#include "Layout/CAlterableTemplateObjectBox.h"
#include "Layout/CPagePresentation.h"
#include "Project/CPage.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Shell/IStudioShell.h"
#include "Views/CImageView.h"
#include "ostra/CCmdUI.h"
#include "teppaobj/CException.h"

using namespace Ostra;

namespace {
constexpr UINT ID_PAGE_PROPERTIES = 40235;
constexpr UINT ID_FIT_BOX = 41271;
} // namespace

CBoxPresentation* CImageView::GetFittableBox() const
{
    if (m_activeBoxes.Size() != 1) return nullptr;
    CBoxPresentation* box = m_activeBoxes[0];
    const bool kind = dynamic_cast<CAlterableTemplateObjectBox*>(box) || box->GetKind() == BK_Draft;
    return kind && !box->IsReadOnly() && dynamic_cast<CPagePresentation*>(box->GetPage()) ? box : nullptr;
}

void CImageView::FitActiveBox()
{
    CBoxPresentation* box = GetFittableBox();
    CProject* project = GetCurrentProject();
    TOBJ_PRESUME(box && project && project->GetTemplateAdjuster());
    // Held: the adjuster's page analysis runs the message loop, which may rebuild the layers.
    const TObj::CPtr<CBoxPresentation> held(box);
    auto* page = dynamic_cast<CPagePresentation*>(box->GetPage());
    TObj::CRect fitted;
    project->GetTemplateAdjuster()->AdjustRectangle(fitted, page->GetPage(), box->GetLayoutRegion().GetBoundingRect());
    if (fitted.IsRectEmpty() || !IsBoxShown(held)) return;
    held->SetRegion(TObj::CArray<TObj::CRect>{fitted});
    Invalidate();
}

bool CImageView::onSheetOrFitCommand(UINT command, int code, void* extra)
{
    bool enabled = false;
    switch (command) {
    case ID_PAGE_PROPERTIES: {
        CProject* project = GetCurrentProject();
        CPage* page = project && project->GetBatch() ? project->GetBatch()->GetCurrentPage() : nullptr;
        enabled = page != nullptr;
        if (code == CN_COMMAND && enabled && GetStudioShell()) GetStudioShell()->ShowPropertiesDialog(page);
        break;
    }
    case ID_FIT_BOX:
        enabled = GetFittableBox() && HasTemplateAdjuster();
        if (code == CN_COMMAND && enabled) FitActiveBox();
        break;
    default:
        return false;
    }
    if (code == CN_UPDATE_COMMAND_UI) static_cast<CCmdUI*>(extra)->Enable(enabled);
    return true;
}
