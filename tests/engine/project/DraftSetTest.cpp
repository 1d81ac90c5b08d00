// The drafts of a layout project: names stay unique, order is the user's, and the set comes
// back with the project.
#include <gtest/gtest.h>

#include "MorvathStudio/IError.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "ProjectTestSupport.h"
#include "TemplateGeneration/IDraft.h"
#include "TemplateGeneration/ITemplateAdjuster.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using namespace TemplateGeneration;

namespace {

std::vector<std::string> Names(const IDraftElements* list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list->GetCount(); i++)
        names.push_back(list->GetItem(i)->GetName().ToUtf8() + ":" + std::to_string(list->GetItem(i)->GetKind()));
    return names;
}

} // namespace

TEST(DraftSet, NamesOrderAndDeletionSurviveSaving)
{
    ProjectTest::CScratchFolder folder;
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("drafts.zqm"), PT_Layout);
    IDraftSet* drafts = project->GetDraftSet();
    ASSERT_NE(drafts, nullptr);
    EXPECT_FALSE(project->IsModified());

    IDraftElement* total = drafts->CreateFieldDraft();
    IDraftElement* date = drafts->CreateFieldDraft();
    IDraftElement* logo = drafts->CreateReferenceDraft(DK_BarcodeReference);
    EXPECT_EQ(Names(drafts->GetFieldDrafts()), (std::vector<std::string>{"Field1:0", "Field2:0"}));
    EXPECT_EQ(Names(drafts->GetReferenceDrafts()), (std::vector<std::string>{"Reference1:3"}));
    EXPECT_TRUE(project->IsModified());

    // A name is taken whatever its letter case; empty names and control characters are refused.
    const struct {
        const char16_t* name;
        bool accepted;
    } names[] = {{u"Total", true}, {u"field2", false}, {u"REFERENCE1", false}, {u"", false}, {u"  ", false},
        {u"a\tb", false}, {u"Field1", true}};
    for (const auto& n : names)
        EXPECT_EQ(total->CheckName(n.name), n.accepted) << TObj::CUnicodeString(n.name).ToUtf8();
    total->Rename(u"Total");
    date->SetInitialName(u"total");   // taken: made unique
    EXPECT_EQ(date->GetName(), TObj::CUnicodeString(u"total1"));
    drafts->MoveFieldDraft(date, 0);
    TObj::CPtr<IDraftElement> gone = drafts->CreateFieldDraft();
    gone->Delete();
    EXPECT_TRUE(gone->IsDeleted());
    EXPECT_EQ(Names(drafts->GetFieldDrafts()), (std::vector<std::string>{"total1:0", "Total:0"}));
    (void)logo;

    project->Save();
    EXPECT_FALSE(project->IsModified());
    project->Close(0);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(folder.File("drafts.zqm"), errors);
    drafts = project->GetDraftSet();
    EXPECT_EQ(Names(drafts->GetFieldDrafts()), (std::vector<std::string>{"total1:0", "Total:0"}));
    EXPECT_EQ(Names(drafts->GetReferenceDrafts()), (std::vector<std::string>{"Reference1:3"}));
    EXPECT_FALSE(drafts->IsModified());
    // Told of changed draft boxes, the project has something to save.
    drafts->OnDraftsChanged();
    EXPECT_TRUE(project->IsModified());

    // A classifier project has no drafts, but both kinds have an adjuster.
    EXPECT_NE(project->GetTemplateAdjuster(), nullptr);
    auto classifier = TObj::CreateObject<IProject>(ON_Project);
    classifier->Create(folder.File("classes.wvk"), PT_Classifier);
    EXPECT_EQ(classifier->GetDraftSet(), nullptr);
    ASSERT_NE(classifier->GetTemplateAdjuster(), nullptr);
    classifier->GetTemplateAdjuster()->SetParamsAdjustmentFlex(3.0);
    EXPECT_EQ(classifier->GetTemplateAdjuster()->GetParamsAdjustmentFlex(), 1.0);
}
