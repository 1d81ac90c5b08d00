// Generating a layout alternative from marked pages through the template adjuster: the objects
// tree comes back however the engine's generation ends, and only an alternative the generation
// added takes the chosen name.
#include <gtest/gtest.h>

#include "Image/IRegion.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "ObjectsTreeSupport.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Project/TrainingShell.h"
#include "StudioProjectSupport.h"
#include "StudioTestSupport.h"
#include "TemplateGeneration/IDraft.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {

// An adjuster whose generation fails, adds nothing (a cancel) or appends an alternative.
class CGeneratingAdjuster : public TemplateGeneration::ITemplateAdjuster {
public:
    // Read at the moment GenerateTemplate runs, so a test sets it before each call to the
    // presentation; a test that leaves it alone gets an appended alternative.
    enum { Fail, Nothing, Append } Outcome = Append;
    // Not owned. The fixture's SetUp fills it from the open project, and the Append branch
    // dereferences it, so it must be set before a generation that appends.
    ITemplate* Layout = nullptr;
    // Page count of the latest generation. It stays 0 until the engine is reached, which lets a
    // test prove that a call stopped earlier.
    int Generated = 0;
    void SetProgressCallback(IProgressCallback*) override {}
    double GetParamsAdjustmentFlex() const override { return 0.2; }
    void SetParamsAdjustmentFlex(double) override {}
    void TrainElementParameters(CPtr<IElement>&, IElement*, const TemplateGeneration::CPageItems&) override {}
    void CreateElementRelations(IElement*, const CArray<CPtr<ITemplateObject>>&, const TemplateGeneration::CPageItems&, CArray<CRelation>&) override {}
    void CorrectElementRelations(IElement*, const TemplateGeneration::CPageItems&, CArray<CRelation>&) override {}
    void GenerateTemplate(const TemplateGeneration::CPageItems& pages, int) override
    {
        // Stored before the outcome is acted on, so the count can be read even after the failing
        // branch has thrown.
        Generated = pages.Size();
        if (Outcome == Fail) TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_CREATE_ELEMENT"));
        // The insert position equals the current count, so the new alternative goes to the end and
        // the earlier indexes keep their meaning. Its name, "Generated", differs from the one the
        // shell offers, which makes a later renaming visible.
        if (Outcome == Append)
            dynamic_cast<ICompoundElement*>(Layout)->CreateSubElement(ET_And, false, u"Generated", Layout->GetAlternativeCount());
    }
    void PredictTemplate(const TemplateGeneration::CPageItems&, const TemplateGeneration::CPageItems&, bool) override {}
    void AdjustElement(IElement*, IPage*, const Image::IRegion*) override {}
    void SuggestElementTypes(const CRect&, IPage*, CArray<int>&) override {}
    void GetTextInRectangle(CUnicodeString&, const CRect&, IPage*) override {}
    void SuggestFieldName(CUnicodeString&, const CRect&, IPage*) override {}
    void CalculateElementLocation(CRect&, int, IPage*, const CRect&) override {}
    void FitRectangle(CRect&, IPage*, const CRect&) override {}
    int SuggestReferenceKind(IPage*, const CRect&) override { return 0; }
};

// Plays the shell around the presentation: the public flags are the answers it gives, and Left and
// ClosedSheets record what was asked of it.
class CFakeTrainingShell : public ITrainingShell {
public:
    bool Training = true;
    // Becomes true when training mode is switched off. Training itself is left as it was, so
    // IsTrainingMode keeps giving the answer the test chose.
    bool Left = false;
    bool Choose = true;
    int ClosedSheets = 0;
    bool IsTrainingMode() const override { return Training; }
    void SetTrainingMode(bool on) override { Left = !on; }
    TemplateGeneration::IDraftElement* CreateDraft(bool, int, const CUnicodeString&) override { return nullptr; }
    bool ChooseTemplateAlternative(int& alternative, CUnicodeString& name) override
    {
        // Both outputs are written even when Choose is false, so the return value alone tells a
        // cancelled choice from a made one.
        alternative = -1;
        name = u"Invoice";
        return Choose;
    }
    void CloseAllPropertySheets() override { ClosedSheets++; }
    void ClearImageViewSelection() override {}
    void GetCheckedPages(CPageItems&) override {}
    void OnPagesPredicted(const CPageItems&) override {}
};

// Opens a scratch project of three pages with at least one layout alternative and marks just the
// page at index 1. The shell and the current project are set globally, so TearDown has to undo
// both before the members are destroyed.
class TemplateGenerationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        project.Open(StudioProjects::MakeProject(folder, "Generation.zqm", 3), false, true, nullptr);
        SetCurrentProject(&project);
        layout = project.GetEngineProject()->GetTemplate();
        // The tests read alternative 0 and alternative count - 1; with an empty layout the second
        // would be index -1.
        if (layout->GetAlternativeCount() == 0) dynamic_cast<ICompoundElement*>(layout)->CreateSubElement(ET_And, false, u"Layout", 0);
        project.AttachObjectsTreeView(&view);
        adjuster->Layout = layout;
        pres = new CTemplateAdjusterPres(adjuster);
        pres->SetObjectTree(project.GetObjectTree());
        SetTrainingShell(&shell);
        // The second page marks a field draft.
        TemplateGeneration::IDraftElement* draft = project.GetEngineProject()->GetDraftSet()->CreateFieldDraft();
        CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
        region->SetRect(CRect(10, 10, 60, 30));
        // A box tied to a draft is what makes this page count as marked; the pages at 0 and 2 get
        // none.
        Item(1)->GetPage()->GetDraftLayout()->AddBox(region, draft);
        for (int i = 0; i < 3; i++) pages.Add(CPtr<IPageItem>(Item(i)));
    }
    void TearDown() override
    {
        // The shell is a member of the fixture, so the global pointer to it is cleared while it
        // still exists. The project is closed while it is still the current one.
        SetTrainingShell(nullptr);
        project.Close(nullptr);
        SetCurrentProject(nullptr);
    }
    IPageItem* Item(int index) { return project.GetBatch()->GetPageItem(index)->GetEnginePageItem(); }
    // Counts the direct children of the root, so one added alternative raises the number by one,
    // whatever lies beneath it.
    int Nodes() { return project.GetObjectTree()->GetRootPresentation()->GetChildCount(); }

    // Declared ahead of the project and therefore destroyed after it, so the folder outlives the
    // project opened from it.
    StudioProjects::CScratchFolder folder;
    CScratchSettings scratch;
    CProject project;
    CRecordingTreeView view;
    ITemplate* layout = nullptr;
    CPtr<CGeneratingAdjuster> adjuster{new CGeneratingAdjuster};
    CPtr<CTemplateAdjusterPres> pres;
    CFakeTrainingShell shell;
    CRecordedAnswers answers;
    // Keeps the address of answers, which must therefore be declared first and outlive it.
    TObj::CMessageHandlerSwitcher handler{&answers};
    CPageItems pages;
};

} // namespace

TEST_F(TemplateGenerationTest, TheTreeComesBackWhenTheEngineFails)
{
    const int nodes = Nodes();
    // Without a tree that starts with nodes, the comparison after the failure could pass as 0
    // against 0.
    ASSERT_GT(nodes, 0);
    adjuster->Outcome = CGeneratingAdjuster::Fail;
    EXPECT_THROW(pres->GenerateTemplateForCheckedPages(pages), TObj::CCheckException);
    EXPECT_EQ(Nodes(), nodes);
    // An equal count could hide a wrong node, so the first alternative is also looked up by its
    // object.
    EXPECT_NE(project.GetObjectTree()->FindPresentation(layout->GetAlternative(0)), nullptr);
    EXPECT_FALSE(shell.Left);
    // Only the marked page went to the engine.
    EXPECT_EQ(adjuster->Generated, 1);
    // The call filters the caller's array in place, here from three pages to one. A test that
    // needs the full list again has to pass a copy.
    EXPECT_EQ(pages.Size(), 1);
}

TEST_F(TemplateGenerationTest, OnlyAnAlternativeTheGenerationAddedIsNamed)
{
    const int alternatives = layout->GetAlternativeCount();
    const CUnicodeString firstName = layout->GetAlternative(alternatives - 1)->GetName();
    const int nodes = Nodes();

    // Nothing added: the last alternative keeps its name and description, training goes on.
    adjuster->Outcome = CGeneratingAdjuster::Nothing;
    // A copy, because the call drops unmarked pages from the array it is given and the second run
    // starts from the full list again.
    CPageItems some = pages;
    pres->GenerateTemplateForCheckedPages(some);
    EXPECT_EQ(layout->GetAlternativeCount(), alternatives);
    EXPECT_EQ(layout->GetAlternative(alternatives - 1)->GetName(), firstName);
    // The generation note goes into the comment, so an empty one shows that the old last
    // alternative was not mistaken for a new one.
    EXPECT_TRUE(dynamic_cast<IElement*>(layout->GetAlternative(alternatives - 1))->GetComment().IsEmpty());
    EXPECT_EQ(Nodes(), nodes);
    EXPECT_FALSE(shell.Left);

    // Added: the new one is named as chosen, notes the generation, and training ends.
    adjuster->Outcome = CGeneratingAdjuster::Append;
    some = pages;
    pres->GenerateTemplateForCheckedPages(some);
    // An assertion that stops the test, since the next line reads the index that exists only if
    // one was added: with 1 alternative before, that is index 1.
    ASSERT_EQ(layout->GetAlternativeCount(), alternatives + 1);
    ITemplateObject* made = layout->GetAlternative(alternatives);
    EXPECT_EQ(made->GetName(), u"Invoice");
    EXPECT_FALSE(dynamic_cast<IElement*>(made)->GetComment().IsEmpty());
    EXPECT_EQ(layout->GetAlternative(alternatives - 1)->GetName(), firstName);
    EXPECT_EQ(Nodes(), nodes + 1);
    EXPECT_TRUE(shell.Left);
    // The counter is not reset between the two runs, so the 2 covers the run that added nothing as
    // well as the one that appended.
    EXPECT_EQ(shell.ClosedSheets, 2);
}

TEST_F(TemplateGenerationTest, NoPagesOrNoMarksOrACancelledChoiceGenerateNothing)
{
    // Known texts replace the resources so that the recorded messages can be compared word for
    // word.
    TObj::SetResourceText("MSG_SH_TRAINING_GENERATE_NO_PAGES_CHECKED", u"none checked");
    TObj::SetResourceText("MSG_SH_TRAINING_PREDICT_NO_PAGES_MARKED", u"none marked");
    CPageItems none;
    pres->GenerateTemplateForCheckedPages(none);
    // The two pages without a box: the list is not empty, so this call gets past the first check
    // and stops at the second.
    CPageItems unmarked{CPtr<IPageItem>(Item(0)), CPtr<IPageItem>(Item(2))};
    pres->GenerateTemplateForCheckedPages(unmarked);
    EXPECT_EQ(answers.Asked, (std::vector<CUnicodeString>{u"none checked", u"none marked"}));
    shell.Choose = false;
    // These pages include the marked one, so both earlier checks pass and the refused choice is
    // what ends the call.
    pres->GenerateTemplateForCheckedPages(pages);
    // Still 0 after three calls: none of them reached the engine, and none closed a property
    // sheet.
    EXPECT_EQ(adjuster->Generated, 0);
    EXPECT_EQ(shell.ClosedSheets, 0);
    shell.Training = false;
    // Being called outside training mode is treated as a programming error and throws, where the
    // cases above return quietly or with a message.
    EXPECT_THROW(pres->GenerateTemplateForCheckedPages(pages), TObj::CInternalException);
}
