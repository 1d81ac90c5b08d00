// The objects tree pane in real windows: the sample project's layout tree with an element
// selected and its properties shown, label editing, and dragging nodes by the view's steps and
// with the mouse.
#include "../StudioProjectSupport.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Frame/CTreeTabView.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IPage.h"
#include "Project/CProject.h"
#include "PageMouseSupport.h"
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"
#include "Views/CBatchView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CEdit.h"
#include "ostra/CTabbedMdiFrame.h"

using namespace MorvathStudio;
using Ostra::CPoint;
using Ostra::CRect;
using Ostra::HTREEITEM;
using TObj::CUnicodeString;

namespace {

class ObjectsTreeViewTest : public ProjectFrameFixture {
protected:
    // A new layout project whose first alternative holds a group with two texts and a date.
    CObjectsTreeView* OpenLayout()
    {
        frame->OpenProject(folder.File("Tree/Tree.zqm"), true, true);
        CObjectsTreeView* view = frame->GetObjectsTreeView();
        EXPECT_NE(view, nullptr);
        view->ActivateTab();
        OstraTest::ProcessEvents();
        CTemplateObjectPres* root = view->GetTreePresentation()->GetRootPresentation();
        CTemplateObjectPres* layout = root->GetChildPres(1);
        group = layout->CreateChildElement(ET_And, u"Group", nullptr);
        first = group->CreateChildElement(ET_StaticText, u"First", nullptr);
        second = group->CreateChildElement(ET_StaticText, u"Second", nullptr);
        date = layout->CreateChildElement(ET_Date, u"When", nullptr);
        view->ExpandItem(layout);
        view->ExpandItem(group);
        OstraTest::ProcessEvents();
        return view;
    }
    CPoint LabelPoint(CObjectsTreeView* view, CTreeItem* item, int fraction)
    {
        CRect label;
        EXPECT_TRUE(view->GetItemRect(view->FindNode(item), &label, true));
        return CPoint(label.left + 4, label.top + label.Height() * fraction / 6);
    }

    StudioProjects::CScratchFolder folder;
    CTemplateObjectPres* group = nullptr;
    CTemplateObjectPres* first = nullptr;
    CTemplateObjectPres* second = nullptr;
    CTemplateObjectPres* date = nullptr;
};

} // namespace

#ifdef SAMPLE_PROJECT
TEST_F(ObjectsTreeViewTest, TheSampleLayoutTreeWithAnElementSelected)
{
    frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
    CObjectsTreeView* view = frame->GetObjectsTreeView();
    ASSERT_NE(view, nullptr);
    CObjectTreePres* tree = view->GetTreePresentation();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree, frame->GetProject()->GetObjectTree());
    CTemplateObjectPres* root = tree->GetRootPresentation();
    EXPECT_NE(view->FindNode(root), nullptr);
    // The first element of the first alternative, selected while the tree has the focus.
    ASSERT_GE(root->GetChildCount(), 2);
    CTemplateObjectPres* layout = root->GetChildPres(1);
    // A sample without a layout of its own gets a few elements and blocks here (not saved).
    if (layout->GetChildCount() == 0) {
        layout->CreateChildElement(ET_StaticText, u"InvoiceTitle", nullptr);
        CTemplateObjectPres* header = layout->CreateChildElement(ET_And, u"Header", nullptr);
        header->CreateChildElement(ET_Date, u"InvoiceDate", nullptr);
        header->CreateChildElement(ET_LetterChain, u"InvoiceNumber", nullptr);
        layout->CreateChildElement(ET_Table, u"Items", nullptr);
        layout->CreateChildElement(ET_Currency, u"Total", nullptr);
        layout->CreateChildElement(ET_Barcode, u"Code", nullptr);
        CTemplateObjectPres* blocks = root->GetChildPres(0);
        blocks->CreateBlock(BT_Text, false, nullptr);
        blocks->CreateBlock(BT_Table, false, nullptr);
        view->ExpandItem(header);
    }
    ASSERT_GT(layout->GetChildCount(), 0);
    CTemplateObjectPres* element = layout->GetChildPres(0);
    view->ActivateTab();
    view->ExpandItem(layout);
    view->ExpandItem(root->GetChildPres(0));
    view->SetFocus();
    OstraTest::ProcessEvents();
    view->SelectItem(element);
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetProject()->GetCurrentPresentation(), element);
    EXPECT_EQ(view->GetSelectedPresentation(), element);
    // Every node shows its own icon.
    int image = -1, selected = -1;
    ASSERT_TRUE(view->GetItemImage(view->FindNode(element), image, selected));
    EXPECT_EQ(image, element->GetImage());
    EXPECT_FALSE(OstraTest::SaveScreenshot("objects-tree").empty());
    // Back in the tree from another pane, its selection is current again.
    frame->GetProject()->SetCurrentPresentation(frame->GetProject()->GetBatch());
    frame->GetBatchView()->SetFocus();
    OstraTest::ProcessEvents();
    view->SetFocus();
    OstraTest::ProcessEvents();
    EXPECT_EQ(frame->GetProject()->GetCurrentPresentation(), element);
    // The alternative matching uses is shown bold.
    auto* layoutTemplate = dynamic_cast<ITemplate*>(root->GetObject());
    ASSERT_NE(layoutTemplate, nullptr);
    layoutTemplate->SetMatchingAlternative(0);
    view->RefreshAlternativeMarks();
    EXPECT_NE(view->GetItemState(view->FindNode(layout), TVIS_BOLD), 0u);
    layoutTemplate->SetMatchingAlternative(-1);
    view->RefreshAlternativeMarks();
    EXPECT_EQ(view->GetItemState(view->FindNode(layout), TVIS_BOLD), 0u);
}
#endif

TEST_F(ObjectsTreeViewTest, LabelEditingRenamesWhatTheEngineAccepts)
{
    CObjectsTreeView* view = OpenLayout();
    view->SetFocus();
    view->SelectItem(first);
    Ostra::CEdit* edit = view->EditLabel(view->FindNode(first));
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"Title");
    view->EndEditLabelNow(false);
    OstraTest::ProcessEvents();
    EXPECT_EQ(first->GetObject()->GetName(), CUnicodeString(u"Title"));
    EXPECT_EQ(view->GetItemText(view->FindNode(first)), CUnicodeString(u"Title"));
    // A name the engine refuses: its reason is shown and the old label stays.
    OstraTest::TakeMessages();
    edit = view->EditLabel(view->FindNode(first));
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"Second");
    view->EndEditLabelNow(false);
    OstraTest::ProcessEvents();
    EXPECT_EQ(first->GetObject()->GetName(), CUnicodeString(u"Title"));
    EXPECT_EQ(view->GetItemText(view->FindNode(first)), CUnicodeString(u"Title"));
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    // F2 starts editing the selected node's label.
    OstraTest::PressKey(view, VK_F2);
    OstraTest::ProcessEvents();
    EXPECT_NE(view->GetEditControl(), nullptr);
    view->EndEditLabelNow(true);
    OstraTest::ProcessEvents();
    // The blocks container keeps its label.
    CTemplateObjectPres* blocks = view->GetTreePresentation()->GetRootPresentation()->GetChildPres(0);
    view->SelectItem(blocks);
    EXPECT_EQ(view->EditLabel(view->FindNode(blocks)), nullptr);
}

TEST_F(ObjectsTreeViewTest, DraggingThroughTheViewFollowsTheDropRules)
{
    CObjectsTreeView* view = OpenLayout();
    view->SetFocus();
    // Before a sibling: the upper half of a leaf row.
    view->BeginDrag(view->FindNode(date), false);
    ASSERT_TRUE(view->IsDragging());
    view->TrackDrag(LabelPoint(view, first, 1));
    EXPECT_EQ(view->GetDropPosition(), TDP_Before);
    EXPECT_TRUE(view->GetCanDrop());
    // Onto its own group's middle third a group cannot go.
    view->EndDrag();
    view->BeginDrag(view->FindNode(group), false);
    view->TrackDrag(LabelPoint(view, first, 1));
    EXPECT_FALSE(view->GetCanDrop());
    // Ctrl makes it a copy, which still may not break into its own subtree.
    view->SetDragCopy(true);
    EXPECT_TRUE(view->GetDragCopy());
    view->EndDrag();
    // A right click ends a drag without dropping.
    view->BeginDrag(view->FindNode(date), false);
    view->TrackDrag(LabelPoint(view, first, 5));
    ASSERT_TRUE(view->GetCanDrop());
    // (Straight to the view: a press through the toolkit also opens the node's menu.)
    const CPoint rightAt = LabelPoint(view, first, 5);
    view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Ostra::MAKELPARAM(rightAt.x, rightAt.y));
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(date->GetParentPres(), group->GetParentPres());
    // The date dropped after the first text.
    view->BeginDrag(view->FindNode(date), false);
    view->DropAt(LabelPoint(view, first, 5));
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(date->GetParentPres(), group);
    EXPECT_EQ(group->IndexOfChild(date), 1);
    EXPECT_EQ(group->GetObject()->GetItems()->GetItem(1), date->GetObject());
    EXPECT_EQ(view->GetChildItem(view->FindNode(group)) != nullptr, true);
    EXPECT_TRUE(frame->GetProject()->GetObjectTree()->IsModified());
}

TEST_F(ObjectsTreeViewTest, DraggingWithTheMouse)
{
    CObjectsTreeView* view = OpenLayout();
    view->SetFocus();
    OstraTest::ProcessEvents();
    const CPoint from = LabelPoint(view, second, 3);
    const CPoint to = LabelPoint(view, first, 1);
    OstraTest::SendMouse(view, WM_LBUTTONDOWN, from, MK_LBUTTON);
    for (int step = 1; step <= 6; step++)
        OstraTest::SendMouse(view, WM_MOUSEMOVE, CPoint(from.x + step, from.y + (to.y - from.y) * step / 6), MK_LBUTTON);
    OstraTest::ProcessEvents();
    ASSERT_TRUE(view->IsDragging()) << "the control started no drag";
    OstraTest::SendMouse(view, WM_MOUSEMOVE, to, MK_LBUTTON);
    EXPECT_TRUE(view->GetCanDrop());
    EXPECT_EQ(view->GetDropPosition(), TDP_Before);
    OstraTest::SendMouse(view, WM_LBUTTONUP, to, 0);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(group->IndexOfChild(second), 0);
    EXPECT_EQ(group->GetObject()->GetItems()->GetItem(0), second->GetObject());
}

// The same drag with the real mouse.
TEST_F(ObjectsTreeViewTest, DraggingWithTheRealMouse)
{
    CObjectsTreeView* view = OpenLayout();
    ASSERT_TRUE(OstraTest::WaitForWindowSize(frame));
    CPoint from = LabelPoint(view, second, 3), to = LabelPoint(view, first, 1);
    view->ClientToScreen(&from);
    view->ClientToScreen(&to);
    ASSERT_TRUE(runXdotool(DragPressAndMove(from, to)));
    EXPECT_TRUE(view->IsDragging()) << "the control started no drag";
    ASSERT_TRUE(runXdotool(DragRelease));
    OstraTest::ProcessEvents();
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(group->IndexOfChild(second), 0);
    EXPECT_EQ(group->GetObject()->GetItems()->GetItem(0), second->GetObject());
}

TEST_F(ObjectsTreeViewTest, FailedBuildInTrainingModeSaysSoWithoutTouchingTheTabs)
{
    CObjectsTreeView* view = OpenLayout();
    first->GetObject()->SetName(u"9 not a name");
    CObjectTreePres* tree = frame->GetProject()->GetObjectTree();
    // In its own tab the tree comes forward with the faulty node selected.
    EXPECT_THROW(tree->BuildOrFail(), TObj::CCheckException);
    EXPECT_EQ(view->GetSelectedPresentation(), first);
    // In training mode the training pane holds the tree's place: the error is still reported.
    frame->SetTrainingMode(true);
    OstraTest::ProcessEvents();
    Ostra::CTabbedMdiFrame* tabs = Ostra::GetParentTabbedFrame(view);
    EXPECT_TRUE(tabs == nullptr || !tabs->ContainsChild(view));
    EXPECT_THROW(tree->BuildOrFail(), TObj::CCheckException);
    EXPECT_TRUE(tabs == nullptr || !tabs->ContainsChild(view));
    frame->SetTrainingMode(false);
}
