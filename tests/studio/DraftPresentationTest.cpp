// The draft lists of a layout project over the engine's draft set, and the rows of classification results.
#include <gtest/gtest.h>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IClassification.h"
#include "Project/CClassificationResultPres.h"
#include "Project/CDraftPresentation.h"
#include "StudioProjectSupport.h"
#include "TemplateGeneration/IDraft.h"

using namespace TemplateGeneration;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// The training pane and its two list panes, recording what the lists ask of them.
class CRecordingPanes : public ITrainingDraftsView {
public:
    // Stands in for one list pane. Rows mirrors what a real pane would show: SetPresentation fills
    // it on attach, and InsertItem and DeleteItem keep it in step afterwards.
    struct CPane : IDraftElementsView {
        CDraftElementsPres* List = nullptr;
        std::vector<CDraftElement*> Rows;
        void SetPresentation(CDraftElementsPres* list) override
        {
            List = list;
            Rows.clear();
            // Rows that exist before the attach are read here from the list. The list does not
            // announce them again through InsertItem, otherwise the count of 3 field rows below
            // would come out doubled.
            for (int i = 0; i < list->GetRowCount(); i++) Rows.push_back(list->GetRow(i));
        }
        void ReleasePresentation() override { List = nullptr; }
        void InsertItem(CDraftElement* row) override { Rows.push_back(row); }
        void DeleteItem(CDraftElement* row) override { Rows.erase(std::find(Rows.begin(), Rows.end(), row)); }
        void DeleteAllItems() override { Rows.clear(); }
    } Fields, References;
    bool Released = false;
    void SetDraftPresentation(CDraftPresentation* drafts) override
    {
        // Attaching the presentation to the training pane lands here, and the pane passes each
        // list on to its own sub-pane, which leads to CPane::SetPresentation.
        drafts->GetReferenceDrafts()->AttachView(&References);
        drafts->GetFieldDrafts()->AttachView(&Fields);
    }
    // Only sets a flag. The sub-panes are not cleared here, so the null List checked after the
    // last detach must come from a ReleasePresentation call on the pane itself.
    void ReleaseDraftPresentation() override { Released = true; }
};

class DraftPresentationTest : public ::testing::Test {
protected:
    // Runs once before the first test, because SetUp creates its project through the engine's
    // object factory.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        m_project = CreateEngineObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        m_project->Create(m_folder.File("Drafts.zqm"), MorvathStudio::PT_Layout);
        m_drafts = m_project->GetDraftSet();
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_drafts
        // without checking it again.
        ASSERT_NE(m_drafts, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the project is closed while its scratch
    // folder still exists.
    void TearDown() override { m_project->Close(0); }

    // Declared before m_project on purpose: members are destroyed in reverse order, so the project
    // pointer goes before the folder that holds its file.
    StudioProjects::CScratchFolder m_folder;
    CPtr<MorvathStudio::IProject> m_project;
    IDraftSet* m_drafts = nullptr;
};

} // namespace

// Attaches the panes twice, first over an empty draft set and then over a filled one, and follows
// one deletion through the pane, the list and the engine's set.
TEST_F(DraftPresentationTest, ListsShowTheDraftsAndKeepTheirNumbersWhenOneGoes)
{
    CPtr<CDraftPresentation> drafts = new CDraftPresentation(m_drafts);
    CRecordingPanes panes;
    EXPECT_FALSE(drafts->GetCaption().EndsWith(u" - [*]"));
    // Empty lists still attach.
    drafts->AttachView(&panes);
    EXPECT_EQ(panes.Fields.List, drafts->GetFieldDrafts());
    EXPECT_TRUE(panes.Fields.Rows.empty());
    drafts->DetachView();
    EXPECT_TRUE(panes.Released);

    // The drafts are made while no view is attached, so the panes can learn of them only by
    // reading the lists on the next attach.
    for (int i = 0; i < 3; i++) m_drafts->CreateFieldDraft();
    m_drafts->CreateReferenceDraft(DK_BarcodeReference);
    drafts->AttachView(&panes);
    ASSERT_EQ(panes.Fields.Rows.size(), 3u);
    ASSERT_EQ(panes.References.Rows.size(), 1u);
    EXPECT_EQ(panes.References.Rows[0]->GetImage(), 26);
    EXPECT_EQ(panes.Fields.Rows[0]->GetColumnImage(0), 0);
    EXPECT_EQ(panes.Fields.Rows[0]->GetColumnImage(1), -1);
    // Deleting the second of three leaves rows numbered 1 and 3.
    panes.Fields.Rows[1]->Delete();
    // The deletion was started from a row, and three places must agree on it: the list here, the
    // pane's mirror next, and the engine's own draft set at the end.
    ASSERT_EQ(drafts->GetFieldDrafts()->GetRowCount(), 2);
    EXPECT_EQ(panes.Fields.Rows.size(), 2u);
    EXPECT_EQ(drafts->GetFieldDrafts()->GetRow(0)->GetColumnText(1), CUnicodeString(u"1"));
    EXPECT_EQ(drafts->GetFieldDrafts()->GetRow(1)->GetColumnText(1), CUnicodeString(u"3"));
    EXPECT_EQ(m_drafts->GetFieldDrafts()->GetCount(), 2);
    // The caption says when the drafts have unsaved changes.
    ASSERT_TRUE(m_drafts->IsModified());
    // The same caption lacked this ending before any draft was made, so it is built from the
    // current state of the set.
    EXPECT_TRUE(drafts->GetCaption().EndsWith(u" - [*]"));
    drafts->DetachView();
    EXPECT_EQ(panes.Fields.List, nullptr);
}

// A row stands for a result class together with an ordered list of classes. Pages with an equal
// pair are counted on one row.
TEST(ClassificationResultPres, SameClassesInTheSameOrderShareARow)
{
    StudioProjects::RegisterEngineModules();
    CPtr<MorvathStudio::IClassificationTree> tree = CreateEngineObject<MorvathStudio::IClassificationTree>(MorvathStudio::ON_ClassificationTree);
    auto* names = dynamic_cast<MorvathStudio::IClassificationPraxelNames*>(tree->GetPraxelNames());
    ASSERT_NE(names, nullptr);
    // Casts from the name interface to the template object interface and holds the result in a
    // CPtr, the form that the row's constructor and the arrays take.
    auto object = [](MorvathStudio::IClassificationPraxelName* name) {
        return CPtr<MorvathStudio::ITemplateObject>(dynamic_cast<MorvathStudio::ITemplateObject*>(name));
    };
    CPtr<MorvathStudio::ITemplateObject> a = object(names->CreateName(-1)), b = object(names->CreateName(-1));
    TObj::CArray<CPtr<MorvathStudio::ITemplateObject>> ab, ba;
    ab.Add(a);
    ab.Add(b);
    ba.Add(b);
    ba.Add(a);
    // A new row already counts the page it was made for, so the single AddPage below brings column
    // 2 to 2.
    CPtr<CClassificationResultPres> row = new CClassificationResultPres(a, ab);
    EXPECT_TRUE(row->IsSameResult(a, ab));
    // The same two classes in reverse order make a different result.
    EXPECT_FALSE(row->IsSameResult(a, ba));
    // The list matches here, but the result class differs, and that alone is enough to need
    // another row.
    EXPECT_FALSE(row->IsSameResult(b, ab));
    row->AddPage();
    EXPECT_EQ(row->GetColumnText(2), CUnicodeString(u"2"));
    EXPECT_EQ(row->GetColumnText(1), a->GetName() + u", " + b->GetName());
    EXPECT_EQ(row->GetColumnText(0), a->GetName());
    // One name that adds similar names shows them after it.
    auto* first = dynamic_cast<MorvathStudio::IClassificationPraxelName*>(a.Ptr());
    first->SetAddSimilar(true);
    TObj::CArray<CPtr<MorvathStudio::IClassificationPraxelName>> similar;
    // b is held as a template object, while the similar names are a list of name interfaces, so it
    // is cast back.
    similar.Add(CPtr<MorvathStudio::IClassificationPraxelName>(dynamic_cast<MorvathStudio::IClassificationPraxelName*>(b.Ptr())));
    first->SetSimilarNames(similar);
    TObj::CArray<CPtr<MorvathStudio::ITemplateObject>> justA;
    justA.Add(a);
    // With a alone in the list, the brackets can come only from its similar names, not from a
    // second class.
    EXPECT_EQ(CPtr<CClassificationResultPres>(new CClassificationResultPres(a, justA))->GetName(),
        a->GetName() + u" (" + b->GetName() + u")");
}
