/*
 * Reloads open property sheets after an options change and builds the option pages through a
 * registered factory; without a factory no page is added.
 */
#include "Project/CGlobalOptionsLoader.h"

#include "Project/CProject.h"
#include "Project/PresentationWindows.h"

namespace {
TGlobalOptionPagesFactory optionPagesFactory = nullptr;
} // namespace

void SetGlobalOptionPagesFactory(TGlobalOptionPagesFactory factory) { optionPagesFactory = factory; }

void CGlobalOptionsLoader::Update()
{
    if (IPresentationWindows* windows = GetPresentationWindows()) windows->ReloadAllPropertySheets();
}

void CGlobalOptionsLoader::CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages)
{
    const CProject* project = GetCurrentProject();
    // With no project open, the training page is still offered.
    const bool withTraining = project == nullptr || !project->IsClassifier();
    if (optionPagesFactory) optionPagesFactory(withTraining, pages);
}
