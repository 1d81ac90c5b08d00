// Writes a project whose page carries stored page data of every kind the harnesses read: a page
// file is added, analysed and matched with the small layout PageDataFuzz reads against, and the
// match is kept as the reference layout too; drafts are made and boxes of them drawn on the
// page. make-seeds.sh takes the page data and the drafts out of it, and keeps the project.
//
//   MakeFuzzSeeds <project.zqm> <page file>
#include <cstdio>

#include "FuzzSupport.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "TemplateGeneration/IDraft.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeFuzzSeeds <project.zqm> <page file>\n");
        return 2;
    }
    Fuzz::SilenceMessages();
    try {
        auto project = TObj::CreateObject<IProject>(ON_Project);
        project->Create(TObj::CUnicodeString::FromUtf8(argv[1]), PT_Layout);
        ITemplate* layout = project->GetTemplate();
        auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
        auto* label = dynamic_cast<IStaticTextElement*>(root->CreateSubElement(ET_StaticText, false, u"Label", -1));
        label->SetText(u"Invoice");
        auto* group = dynamic_cast<ICompoundElement*>(root->CreateSubElement(ET_And, false, u"Group", -1));
        group->CreateSubElement(ET_Date, false, u"Date", -1);
        group->CreateSubElement(ET_LetterChain, false, u"Number", -1);
        IBatch* batch = project->GetBatch();
        CPageItems added;
        batch->AddFiles({TObj::CUnicodeString::FromUtf8(argv[2])}, added, nullptr, nullptr);
        batch->Match(added, layout, -1, nullptr);
        batch->SaveMatchedLayoutToReferenceLayout(added);
        // Drafts, and boxes of them on the page, for the draft harnesses and the round trip.
        TemplateGeneration::IDraftSet* drafts = project->GetDraftSet();
        TemplateGeneration::IDraftElement* field = drafts->CreateFieldDraft();
        TemplateGeneration::IDraftElement* reference = drafts->CreateReferenceDraft(TemplateGeneration::DK_StaticTextReference);
        drafts->CreateReferenceDraft(TemplateGeneration::DK_BarcodeReference);
        TemplateGeneration::IPageDraftLayout* boxes = batch->GetPage(added[0])->GetDraftLayout();
        TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
        region->SetRects({TObj::CRect(100, 120, 900, 180), TObj::CRect(100, 180, 600, 240)});
        boxes->AddBox(region, field);
        boxes->AddNotPresentBox(reference);
        project->Save();
    } catch (const TObj::CException& e) {
        std::fprintf(stderr, "MakeFuzzSeeds: %s\n", e.GetText().ToUtf8().c_str());
        return 1;
    }
    return 0;
}
