// The image view's tools and operations driven by plain events on window-free pages: the tool
// state machine, selection, box geometry, creation and the tool set.
#include "ToolsFixture.h"

#include "Layout/BoxGeometryOperations.h"
#include "Layout/CBoxTools.h"
#include "Layout/CToolSet.h"
#include "Layout/CreateOperations.h"
#include "Layout/MeasureOperations.h"

using TObj::CArray;
using TObj::CPoint;
using TObj::CPtr;
using TObj::CRect;
using TObj::CSize;

namespace {

// A tool whose operations write what happens to them into one log.
class CScriptedTool : public CBaseTool {
public:
    CScriptedTool(IToolView* view, bool withClick, bool withSecond) : CBaseTool(view, 1), m_click(withClick), m_second(withSecond) {}
    std::vector<std::string> Log;
    int Hovers = 0;
    std::function<void()> OnFinish;

    struct CClick : CClickOperation {
        CClick(CScriptedTool* tool, CPoint p, const char* name) : CClickOperation(tool->GetView(), p, 0), tool(tool), name(name) {}
        CScriptedTool* tool;
        std::string name;
        void Begin() override { tool->Log.push_back(name + " begin"); }
        void Finish() override
        {
            tool->Log.push_back(name + " finish, tool " + std::to_string(tool->GetState()));
            if (tool->OnFinish) tool->OnFinish();
        }
        void Cancel() override { tool->Log.push_back(name + " cancel"); }
    };
    struct CDrag : CDragOperation {
        CDrag(CScriptedTool* tool, CPoint p) : CDragOperation(tool->GetView(), p, 0), tool(tool) {}
        CScriptedTool* tool;
        void Begin() override { tool->Log.push_back("drag begin"); }
        void Track(CPoint p, int keys) override
        {
            CDragOperation::Track(p, keys);
            tool->Log.push_back("track " + std::to_string(GetCurrentPoint().x));
        }
        void Finish() override { tool->Log.push_back("drag finish, tool " + std::to_string(tool->GetState())); }
        void Cancel() override { tool->Log.push_back("drag cancel"); }
    };
    void CreateOperations(CPoint p, int) override
    {
        Hovers++;
        SetOperations(m_click ? std::make_unique<CClick>(this, p, "click") : nullptr,
            m_second ? std::make_unique<CClick>(this, p, "second") : nullptr, std::make_unique<CDrag>(this, p));
    }

private:
    bool m_click, m_second;
};

using Log = std::vector<std::string>;

TEST_F(ToolsFixture, PressReleaseAndSmallMovesStayAClickThatFinishesOnIdle)
{
    CScriptedTool tool(&view, true, false);
    tool.OnLButtonDown({500, 500}, 0);
    tool.OnMouseMove({503, 503}, 0);
    tool.OnLButtonUp({503, 503}, 0);
    // The tool is idle again before the click runs.
    EXPECT_EQ(tool.Log, (Log{"click begin", "click finish, tool 0"}));

    tool.Log.clear();
    tool.OnLButtonDown({500, 500}, 0);
    tool.OnMouseMove({504, 500}, 0);
    EXPECT_EQ(tool.GetState(), CBaseTool::TS_Dragging);
    tool.OnMouseMove({530, 500}, 0);
    tool.OnLButtonUp({540, 500}, 0);
    EXPECT_EQ(tool.Log, (Log{"click begin", "click cancel", "drag begin", "track 504", "track 530", "track 540", "drag finish, tool 0"}));
}

TEST_F(ToolsFixture, WithoutAClickTheDragStartsAtThePressAndADoubleClickFallsBack)
{
    CScriptedTool dragOnly(&view, false, false);
    dragOnly.OnLButtonDown({500, 500}, 0);
    EXPECT_EQ(dragOnly.Log, (Log{"drag begin", "track 500"}));
    dragOnly.CancelOperation();
    EXPECT_EQ(dragOnly.Log.back(), "drag cancel");
    EXPECT_FALSE(dragOnly.IsBusy());

    CScriptedTool clickOnly(&view, true, false);
    clickOnly.OnLButtonDblClk({500, 500}, 0);
    EXPECT_EQ(clickOnly.GetState(), CBaseTool::TS_ClickPending);
    CScriptedTool second(&view, true, true);
    second.OnLButtonDblClk({500, 500}, 0);
    second.OnLButtonUp({500, 500}, 0);
    EXPECT_EQ(second.Log, (Log{"second begin", "second finish, tool 0"}));

    // A drag pressed outside the page strip does not start.
    CScriptedTool outside(&view, false, false);
    outside.OnLButtonDown({-100, 500}, 0);
    EXPECT_FALSE(outside.IsBusy());
}

TEST_F(ToolsFixture, OnlyAnIdleHoverReplacesTheOperations)
{
    CScriptedTool tool(&view, false, false);
    tool.OnMouseMove({500, 500}, 0);
    EXPECT_EQ(tool.Hovers, 1);
    tool.OnLButtonDown({500, 500}, 0);
    const int hovers = tool.Hovers;
    tool.OnMouseMove({600, 500}, 0);
    tool.OnMouseMove({700, 500}, 0);
    EXPECT_EQ(tool.Hovers, hovers);
    EXPECT_THROW(tool.OnHover({700, 500}, 0), TObj::CInternalException);
    tool.OnLButtonUp({700, 500}, 0);
    EXPECT_EQ(tool.Hovers, hovers + 1);
}

TEST_F(ToolsFixture, AnOperationThatLeavesItsToolFinishesSafely)
{
    CScriptedTool tool(&view, true, false);
    tool.OnFinish = [&] { tool.DropOperations(); };
    tool.OnLButtonDown({500, 500}, 0);
    tool.OnLButtonUp({500, 500}, 0);
    EXPECT_EQ(tool.Log.back(), "click finish, tool 0");
}

TEST_F(ToolsFixture, DragPointsBelongToThePageUnderThePress)
{
    view.Current = 1;  // the press lands on page 1 while page 2 is current
    CBoxDragOperation op(&view, {400, 600}, 0);
    EXPECT_EQ(op.GetPage(), &page1);
    EXPECT_EQ(op.GetStartImagePoint(), CPoint(200, 300));
    op.Track({5000, 600}, 0);
    // The image point stays on the press's image; the view point only on the strip.
    EXPECT_EQ(op.GetCurrentImagePoint(), CPoint(1000, 300));
    EXPECT_EQ(op.GetCurrentPoint(), CPoint(4120, 600));
}

TEST_F(ToolsFixture, TolerancesInImagePixelsNeverVanish)
{
    page1.Coordinates().SetScale(TObj::rational(4));  // a dot is a quarter pixel: 3 pixels round to 1 dot
    page1.SetRect({0, 0, 8000, 8000});
    EXPECT_EQ(GetHitTolerance(page1), CSize(1, 1));
    EXPECT_EQ(GetImageTolerance(page1), CSize(1, 1));
}

TEST_F(ToolsFixture, RubberBandReplacesAddsAndToggles)
{
    struct Case {
        int keys;
        bool firstBefore;
        CPoint to;  // the band from (150, 150)
        bool first, second;
    } cases[] = {
        {0, false, {1300, 250}, true, true},       // touches both
        {0, true, {300, 250}, true, false},        // replaces: only what is under the band
        {CK_Shift, false, {300, 250}, true, true}, // adds
        {CK_Ctrl, true, {300, 250}, false, true},  // toggles off
    };
    for (const Case& c : cases) {
        view.DeactivateAllBoxes();
        Box(1)->SetActive(true);
        Box(0)->SetActive(c.firstBefore);
        CBoxSelectTool tool(&view, 40203);
        tool.OnLButtonDown({150, 150}, c.keys);
        tool.OnMouseMove(c.to, c.keys);
        tool.OnLButtonUp(c.to, c.keys);
        EXPECT_EQ(Box(0)->IsActive(), c.first) << c.keys;
        EXPECT_EQ(Box(1)->IsActive(), c.second) << c.keys;
    }

    // Shift across a box and back gives it back; Ctrl across and back flips it back.
    for (int keys : {CK_Shift, CK_Ctrl}) {
        view.DeactivateAllBoxes();
        CSelectOperation op(&view, {150, 150}, keys);
        op.Track({300, 250}, keys);
        EXPECT_TRUE(Box(0)->IsActive());
        op.Track({160, 160}, keys);
        EXPECT_FALSE(Box(0)->IsActive()) << keys;
    }
}

TEST_F(ToolsFixture, AClickSelectsOneBoxAndShiftOrCtrlFlipsIt)
{
    // A press on one of several active boxes keeps them all (a drag would move them); the
    // release without a drag leaves that one alone.
    Box(0)->SetActive(true);
    Box(1)->SetActive(true);
    CBoxSelectTool tool(&view, 40203);
    tool.OnLButtonDown({300, 250}, 0);
    EXPECT_TRUE(Box(0)->IsActive() && Box(1)->IsActive());
    tool.OnLButtonUp({300, 250}, 0);
    EXPECT_TRUE(Box(0)->IsActive());
    EXPECT_FALSE(Box(1)->IsActive());

    tool.OnLButtonDown({300, 250}, 0);
    tool.OnLButtonUp({300, 250}, 0);
    EXPECT_TRUE(Box(0)->IsActive());
    tool.OnLButtonDown({1300, 250}, CK_Ctrl);
    tool.OnLButtonUp({1300, 250}, CK_Ctrl);
    EXPECT_TRUE(Box(0)->IsActive() && Box(1)->IsActive());
    tool.OnLButtonDown({1000, 1000}, 0);
    tool.OnLButtonUp({1000, 1000}, 0);
    EXPECT_FALSE(Box(0)->IsActive() || Box(1)->IsActive());
}

TEST_F(ToolsFixture, ActiveBoxesMoveTogetherClampedOnceAndWrittenOnRelease)
{
    Box(0)->SetActive(true);
    Box(1)->SetActive(true);
    CBoxSelectTool tool(&view, 40203);
    tool.OnLButtonDown({300, 250}, 0);  // inside the first active box: a move
    ASSERT_NE(dynamic_cast<CMoveOperation*>(tool.GetDragOperation()), nullptr);
    tool.OnMouseMove({2000, 260}, 0);
    // The second box (right edge 700 px) reaches the image's right edge at 1000 first.
    CToolFeedback feedback;
    tool.GetFeedback(feedback);
    ASSERT_EQ(feedback.Size(), 2);
    EXPECT_EQ(GetFeedbackBounds(feedback), CRect(800, 210, 2000, 310));
    EXPECT_EQ(Writes(0), 0);
    tool.OnLButtonUp({2000, 260}, 0);
    EXPECT_EQ(EngineRects(0), (CArray<CRect>{{400, 105, 500, 155}}));
    EXPECT_EQ(EngineRects(1), (CArray<CRect>{{900, 105, 1000, 155}}));

    // Esc while dragging leaves the engine untouched.
    tool.OnLButtonDown({1000, 250}, 0);
    tool.OnMouseMove({900, 250}, 0);
    tool.CancelOperation();
    EXPECT_EQ(Writes(0), 1);
}

TEST_F(ToolsFixture, EdgeDragReshapesFromTheStoredOutlineEveryTrack)
{
    view.ActivateBox(Box(0));
    CBoxSelectTool tool(&view, 40203);
    tool.OnMouseMove({400, 250}, 0);
    EXPECT_EQ(tool.GetCursor(), 141);  // on the right edge
    tool.OnLButtonDown({400, 250}, 0);
    auto* resize = dynamic_cast<CResizeOperation*>(tool.GetDragOperation());
    ASSERT_NE(resize, nullptr);
    tool.OnMouseMove({900, 250}, 0);
    tool.OnMouseMove({600, 250}, 0);
    EXPECT_EQ(resize->GetWorkingOutline().GetBoundingRect(), CRect(100, 100, 300, 150));
    EXPECT_EQ(tool.GetStatusText(), settings.FormatUserUnits(400, false) + u"x" + settings.FormatUserUnits(100, false));
    tool.OnLButtonUp({600, 250}, 0);
    EXPECT_EQ(EngineRects(0), (CArray<CRect>{{100, 100, 300, 150}}));

    // Ctrl moves even from an edge.
    tool.OnLButtonDown({600, 250}, CK_Ctrl);
    EXPECT_NE(dynamic_cast<CMoveOperation*>(tool.GetDragOperation()), nullptr);
    tool.CancelOperation();
}

TEST_F(ToolsFixture, ARelationBandIsDraggedByItsMovingEdge)
{
    CRelation below;
    below.Type = RT_Below;
    below.Reference = CElementReference(element);
    below.Offset = 20;
    view.Relations = {below};
    Box(1)->SetVisible(false);  // the other box of the element would show a band there too
    // Its band starts 20 dots below its bottom at 300; the drag activates the box.
    CBoxSelectTool tool(&view, 40203);
    tool.OnMouseMove({900, 320}, 0);
    EXPECT_EQ(tool.GetCursor(), 138);
    tool.OnLButtonDown({900, 320}, 0);
    ASSERT_NE(dynamic_cast<CRelationResizeOperation*>(tool.GetDragOperation()), nullptr);
    tool.OnMouseMove({900, 340}, 0);
    EXPECT_TRUE(Box(0)->IsActive());
    tool.OnLButtonUp({900, 340}, 0);
    EXPECT_EQ(view.Offsets, (CArray<std::pair<int, int>>{{0, 40}}));
    // Only in the reference mode.
    view.Mode = 4;
    tool.OnMouseMove({900, 320}, 0);
    EXPECT_EQ(dynamic_cast<CRelationResizeOperation*>(tool.GetDragOperation()), nullptr);
}

TEST_F(ToolsFixture, OperationsHoldTheirBoxesWhenTheLayerIsDropped)
{
    view.ActivateBox(Box(0));
    CBoxSelectTool tool(&view, 40203);
    tool.OnLButtonDown({400, 250}, 0);
    tool.OnMouseMove({600, 250}, 0);
    const CPtr<CFakeBox> engine = boxes1->Boxes[0];
    page1.SetLayer(CPageLayers::LS_Elements, nullptr);  // a refresh while the drag runs
    layer1 = nullptr;
    tool.OnMouseMove({700, 250}, 0);
    tool.OnLButtonUp({700, 250}, 0);
    EXPECT_EQ(engine->RegionWrites, 0);
}

TEST_F(ToolsFixture, PartChangeAddsCutsOrDeletes)
{
    struct Case {
        int kind;
        CRect dragged;  // view pixels
        CArray<CRect> expected;
        int boxesLeft;
    } cases[] = {
        {0, {300, 250, 600, 600}, {{100, 100, 200, 125}, {100, 125, 300, 150}, {150, 150, 300, 300}}, 2},  // each row's hull
        {0, {1800, 1800, 1900, 1900}, {{100, 100, 200, 150}}, 2},  // misses the box: nothing
        {1, {300, 100, 600, 400}, {{100, 100, 150, 150}}, 2},
        {1, {100, 100, 600, 600}, {}, 1},  // covers the box: deleted
    };
    for (const Case& c : cases) {
        TearDown();
        boxes1 = new CFakeBoxes;
        boxes2 = new CFakeBoxes;
        view.Pages.DeleteAll();
        SetUp();
        view.ActivateBox(Box(0));
        CBoxPartChangeTool tool(&view, 40212, c.kind);
        tool.OnLButtonDown(c.dragged.TopLeft(), 0);
        ASSERT_NE(dynamic_cast<CPartChangeOperation*>(tool.GetDragOperation()), nullptr);
        tool.OnMouseMove(c.dragged.BottomRight(), 0);
        tool.OnLButtonUp(c.dragged.BottomRight(), 0);
        EXPECT_EQ(boxes1->Boxes.Size(), c.boxesLeft);
        if (c.boxesLeft == 2) EXPECT_EQ(EngineRects(0), c.expected) << c.kind;
    }
    // A modifier, or no single active box, disables the tool's drag.
    view.DeactivateAllBoxes();
    CBoxPartChangeTool tool(&view, 40212, 0);
    tool.OnHover({1000, 1000}, 0);
    EXPECT_EQ(tool.GetDragOperation(), nullptr);
}

TEST_F(ToolsFixture, ShiftClickOnAnOutlineInsertsACorner)
{
    CBoxSelectTool tool(&view, 40203);
    tool.OnLButtonDown({300, 200}, CK_Shift);
    tool.OnLButtonUp({300, 200}, CK_Shift);
    EXPECT_EQ(Box(0)->GetImageRegion().GetCount(), 6);  // a corner: one more pair of edges
    EXPECT_TRUE(Box(0)->IsActive());
    // In the matched mode the same click toggles the selection instead.
    view.Mode = 0;
    tool.OnLButtonDown({1400, 250}, CK_Shift);
    tool.OnLButtonUp({1400, 250}, CK_Shift);
    EXPECT_EQ(Box(1)->GetImageRegion().GetCount(), 4);
    EXPECT_TRUE(Box(1)->IsActive());
}

TEST_F(ToolsFixture, CreateBoxNeedsMoreThanTheToleranceAndUsesThePressPage)
{
    view.TreeSelection = element;
    view.Current = 0;
    CBoxCreateTool tool(&view, 40205);
    EXPECT_FALSE(tool.IsEnabled());  // the fake object is neither block nor element of a kind that has boxes
    // A rectangle of one image pixel (the tolerance at this zoom) creates nothing.
    CCreateBoxOperation small(&view, {2100 + 1000, 1000}, 0);
    small.Track({2100 + 1002, 1010}, 0);
    small.Finish();
    EXPECT_TRUE(view.Added.IsEmpty());
    tool.OnLButtonDown({2100 + 1000, 1000}, 0);
    tool.OnMouseMove({2100 + 1100, 1050}, 0);
    tool.OnLButtonUp({2100 + 1100, 1050}, 0);
    ASSERT_EQ(view.Added.Size(), 1);
    EXPECT_EQ(view.Added[0].Page, &page2);
    EXPECT_EQ(view.Added[0].Rect, CRect(500, 500, 550, 525));
    EXPECT_EQ(view.Added[0].Object, element.Ptr());
    // Nothing selected in the tree: nothing made.
    view.TreeSelection = nullptr;
    tool.OnLButtonDown({2100 + 1000, 1000}, 0);
    tool.OnMouseMove({2100 + 1100, 1050}, 0);
    tool.OnLButtonUp({2100 + 1100, 1050}, 0);
    EXPECT_EQ(view.Added.Size(), 1);
}

TEST_F(ToolsFixture, CreateElementChoosesByModeAndProjectAndRefreshesThePage)
{
    struct Case {
        bool elementMode, classifier;
        int suggested, blocks;
    } cases[] = {{true, false, 1, 0}, {false, false, 0, 1}, {false, true, 1, 0}};
    for (const Case& c : cases) {
        view.Suggested.DeleteAll();
        view.Blocks.DeleteAll();
        view.CreateElementMode = c.elementMode;
        view.Classifier = c.classifier;
        CCreateElementTool tool(&view, 40559);
        tool.OnLButtonDown({1000, 1000}, 0);
        EXPECT_EQ(tool.GetCursor(), c.elementMode || c.classifier ? 449 : 450);
        tool.OnMouseMove({1010, 1010}, 0);
        tool.OnLButtonUp({1010, 1010}, 0);
        EXPECT_EQ(view.Suggested.Size(), c.suggested);
        EXPECT_EQ(view.Blocks.Size(), c.blocks);
        const CArray<CAddedBox>& made = c.suggested ? view.Suggested : view.Blocks;
        EXPECT_EQ(made[0].Rect, CRect(500, 500, 505, 505));
    }
    EXPECT_EQ(view.Refreshed, (CArray<int>{LF_ImageObjects, LF_ImageObjects, LF_ImageObjects}));
    // Without a template adjuster (a classifier project's) the tool is disabled, not broken.
    view.Adjuster = false;
    EXPECT_FALSE(CCreateElementTool(&view, 40559).IsEnabled());
}

TEST_F(ToolsFixture, DeleteToolActivatesUnderTheMouseAndSkipsReadOnlyBoxes)
{
    CBoxDeleteTool tool(&view, 40204);
    tool.OnMouseMove({300, 250}, 0);
    EXPECT_TRUE(Box(0)->IsActive());
    EXPECT_EQ(tool.GetCursor(), 135);
    tool.OnMouseMove({1000, 1000}, 0);
    EXPECT_FALSE(Box(0)->IsActive());
    tool.OnLButtonDown({300, 250}, 0);
    tool.OnLButtonUp({300, 250}, 0);
    EXPECT_EQ(boxes1->Boxes.Size(), 1);

    // A read-only box among the active ones stays; the editable ones after it still go.
    auto* readOnly = new CTemplateObjectBox(boxes2->Boxes[0], layer2, 0, false);
    CPtr<CBoxPresentation> held(readOnly);
    readOnly->SetVisible(true);
    readOnly->SetActive(true);
    Box(0)->SetActive(true);
    DeleteEditableBoxes({held, CPtr<CBoxPresentation>(Box(0))});
    EXPECT_EQ(boxes1->Boxes.Size(), 0);
    EXPECT_TRUE(readOnly->IsActive());
}

TEST_F(ToolsFixture, MeasureShowsRectanglesAndCopiesThemOnRequest)
{
    CBoxMeasureTool tool(&view, 40404);
    tool.Activate();
    ASSERT_TRUE(view.WindowOpen);
    tool.OnLButtonDown({100, 100}, 0);
    tool.OnMouseMove({5000, 40}, 0);  // past the strip: not clamped
    EXPECT_EQ(view.Window.Shown.Last(), CRect(100, 40, 5000, 100));
    tool.OnLButtonUp({5000, 40}, 0);
    EXPECT_TRUE(view.Copied.IsEmpty());

    view.Window.AutoCopy = true;
    tool.OnLButtonDown({100, 100}, 0);
    tool.OnMouseMove({200, 300}, 0);
    tool.OnLButtonUp({200, 300}, 0);
    ASSERT_EQ(view.Copied.Size(), 1);
    EXPECT_EQ(view.Copied[0], settings.FormatUserUnitsRect(CRect(100, 100, 200, 300), false));
    view.ClipboardWorks = false;
    tool.OnLButtonDown({100, 100}, 0);
    tool.OnMouseMove({200, 300}, 0);
    EXPECT_THROW(tool.OnLButtonUp({200, 300}, 0), TObj::CCheckException);
    EXPECT_FALSE(tool.IsBusy());

    tool.Deactivate();
    EXPECT_FALSE(view.WindowOpen);
}

TEST_F(ToolsFixture, HandScrollsByWhatTheMouseMoved)
{
    CHandTool tool(&view, 40506);
    EXPECT_EQ(tool.GetCursor(), 455);
    tool.OnLButtonDown({500, 500}, 0);
    EXPECT_EQ(tool.GetCursor(), 456);
    tool.OnMouseMove({450, 520}, 0);
    EXPECT_EQ(view.Scrolled, CSize(50, -20));
}

TEST_F(ToolsFixture, LogoSamplesGoToTheRequesterUntilTheToolIsLeft)
{
    CLogoSampleTool tool(&view, 40268);
    tool.OnHover({500, 500}, 0);
    EXPECT_EQ(tool.GetDragOperation(), nullptr);  // nobody asks
    view.Requester = true;
    for (CPoint to : {CPoint(500, 600), CPoint(700, 700)}) {  // a zero width sends nothing
        tool.OnLButtonDown({500, 500}, 0);
        tool.OnMouseMove(to, 0);
        tool.OnLButtonUp(to, 0);
    }
    ASSERT_EQ(view.Samples.Size(), 1);
    EXPECT_EQ(view.Samples[0].Rect, CRect(250, 250, 350, 350));
    tool.Deactivate();
    EXPECT_EQ(view.RequestsEnded, 1);
}

class CShellLog : public IToolSetShell {
public:
    CArray<int> Selected;
    CArray<int> Modes;
    void OnToolSelected(bool createElement) override { Selected.Add(createElement ? 1 : 0); }
    void OnCreateElementModeChanged(bool on) override { Modes.Add(on ? 1 : 0); }
};

TEST_F(ToolsFixture, ToolSetSelectsNamesAndStandsInWithTheHand)
{
    CShellLog shell;
    CToolSet tools(&view, &shell);
    EXPECT_EQ(tools.GetCurrentToolName(), TObj::CUnicodeString());
    EXPECT_THROW(tools.GetCurrentToolId(), TObj::CInternalException);
    tools.SelectDefaultTool();
    EXPECT_EQ(tools.GetCurrentToolId(), 40203);
    EXPECT_EQ(tools.GetCurrentToolName(), TObj::CMessage("MSG_SH_TOOL_SELECT_BOX").UnicodeStr());
    EXPECT_THROW(tools.SelectTool(12345), TObj::CInternalException);
    EXPECT_THROW(tools.SelectTool(40205), TObj::CInternalException);  // disabled: nothing selected in the tree

    // Space during a rubber band cancels it and shows the hand; releasing brings the tool back.
    tools.GetCurrentTool()->OnLButtonDown({1000, 1000}, 0);
    tools.GetCurrentTool()->OnMouseMove({1100, 1100}, 0);
    tools.BeginTemporaryHand();
    EXPECT_EQ(tools.GetCurrentToolId(), 40506);
    EXPECT_FALSE(tools.GetTool(40203)->IsBusy());
    tools.EndTemporaryTool();
    EXPECT_EQ(tools.GetCurrentToolId(), 40203);
    // Esc goes to the default tool without going back.
    tools.SelectTool(40404);
    tools.BeginTemporaryHand();
    tools.OnEscape();
    EXPECT_EQ(tools.GetCurrentToolId(), 40203);
    EXPECT_FALSE(tools.HasTemporaryTool());

    // The create-element button flips its sub-mode while current; the name follows.
    tools.OnToolCommand(40559);
    EXPECT_TRUE(tools.GetCreateElementMode());
    tools.OnToolCommand(40559);
    EXPECT_FALSE(tools.GetCreateElementMode());
    EXPECT_EQ(tools.GetCurrentToolName(), TObj::CMessage("MSG_SH_TOOL_CREATE_BLOCK").UnicodeStr());
    EXPECT_EQ(shell.Selected.Last(), 1);
    EXPECT_EQ(shell.Modes, (CArray<int>{0}));
    // Its own image objects while it is current, the select tool's after it.
    settings.CreateElementObjectsMode = 12;
    settings.SelectElementObjectsMode = 2;
    tools.SelectTool(40203);
    tools.SelectTool(40559);
    EXPECT_EQ(view.Mask, 12u);
    view.Mask = 6;
    tools.SelectTool(40203);
    EXPECT_EQ(settings.CreateElementObjectsMode, 6u);
    EXPECT_EQ(view.Mask, 2u);

    // The draft mode's default tool is the create-element tool; a disabled tool gives way to it.
    view.Mode = 4;
    tools.SelectTool(40204);
    view.Mode = 0;
    tools.EnsureToolEnabled();
    EXPECT_EQ(tools.GetCurrentToolId(), 40203);
}

} // namespace

TEST_F(ToolsFixture, TheCurrentToolFollowsTheViewBeingHiddenAndShown)
{
    CShellLog shell;
    CToolSet tools(&view, &shell);
    tools.SelectTool(40404);
    ASSERT_TRUE(view.WindowOpen);
    // Hidden: the measure window goes; shown again: it comes back, once however often shown.
    tools.DeactivateCurrent();
    EXPECT_FALSE(view.WindowOpen);
    EXPECT_FALSE(tools.GetCurrentTool()->IsActivated());
    tools.ActivateCurrent();
    tools.ActivateCurrent();
    EXPECT_TRUE(view.WindowOpen);
    EXPECT_EQ(view.WindowOpens, 2);

    // A logo sample request ends when the view is hidden.
    view.Requester = true;
    tools.SelectTool(40268);
    tools.DeactivateCurrent();
    EXPECT_EQ(view.RequestsEnded, 1);
    EXPECT_EQ(tools.GetCurrentToolId(), 40268);
}
