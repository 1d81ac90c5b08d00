// Drawing a layout on the page with the real mouse (xdotool) in the studio's main frame: an
// element chosen in the objects tree gets its box drawn, moved and resized; a rectangle is
// measured; two boxes are rubber-band selected and deleted; the create-element tool draws a new
// element; and after save and reopen the reference layout holds what was drawn. A matched table
// shows its parts, and a table block's column splitter is dragged.
#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"
#include "PageMouseSupport.h"
#include "RealInputSupport.h"
#include "XdotoolSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "ostra/CPropertyPage.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "CommandIds.h"
#include "Image/IRegion.h"
#include "Layout/CAlterableTableBlockBox.h"
#include "Layout/CBaseTool.h"
#include "Layout/CTemplateObjectTableBoxes.h"
#include "Layout/TableSplitterOperations.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Shared/DelayLoad.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Dialogs/Editors/CSelectElementTypeDlg.h"
#include "Frame/CTemplateAdjusterShell.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

namespace {

std::string str(int value) { return std::to_string(value); }

// The frame's questions, with the element-type chooser shown as the frame shows it and handed to
// the test while it is up.
class CWatchedShell : public CTemplateAdjusterShell {
public:
    using CTemplateAdjusterShell::CTemplateAdjusterShell;
    std::function<void(CSelectElementTypeDlg&)> WhileUp;
    bool ChooseElementType(const CArray<int>& types, double& quality, int& type, int& orientation) override
    {
        CSelectElementTypeDlg dialog(GetMainFrame(), types, quality);
        OstraTest::RunSoon([&] { WhileUp(dialog); });
        if (dialog.DoModal() != IDOK) return false;
        type = dialog.GetResultType();
        orientation = dialog.GetResultOrientation();
        quality = dialog.GetQuality();
        return true;
    }
};

class ImageToolsMouseTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        // A copy of the sample: this test saves what it draws.
        CopySample(folder.Path() + "/Invoices");
    }

    CScratchFolder folder;
    MorvathStudio::IPage* Page(int index)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        return batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
    }
    MorvathStudio::ITemplate* Layout() { return frame->GetProject()->GetEngineProject()->GetTemplate(); }
    // A new element of the first alternative, made through its node so that the tree shows it.
    MorvathStudio::ITemplateObject* AddElement(const char16_t* name)
    {
        CObjectTreePres* tree = frame->GetProject()->GetObjectTree();
        CTemplateObjectPres* alternative = tree->FindPresentation(Layout()->GetAlternative(0));
        return alternative->CreateChildElement(MorvathStudio::ET_StaticText, name, nullptr)->GetObject();
    }
    MorvathStudio::ITemplateObject* Child(const char16_t* name)
    {
        MorvathStudio::ITemplateObjects* children = Layout()->GetAlternative(0)->GetChildren();
        for (int i = 0; i < children->GetCount(); i++)
            if (children->GetItem(i)->GetName() == name) return children->GetItem(i);
        return nullptr;
    }
    // The box of the object in the page's reference layout, in image pixels; empty for none.
    CRect ReferenceBox(int page, const MorvathStudio::ITemplateObject* object)
    {
        MorvathStudio::IBoxes* boxes = Page(page)->GetReferenceLayout()->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++)
            if (boxes->GetAt(i)->GetTemplateObject() == object) return boxes->GetAt(i)->GetRegion()->GetBoundingRect();
        return {};
    }
    CPoint Screen(CPoint image) { return ImagePointOnScreen(view, image); }
    bool Xdotool(const std::vector<std::string>& args, const std::function<void()>& watch = [] {})
    {
        const bool done = runXdotool(args, watch);
        Settle();
        return done;
    }
    // A press at `from`, moves to `to` and the release there; `held` runs while the button is
    // still down at `to`.
    bool Drag(CPoint from, CPoint to, const std::function<void()>& held = [] {})
    {
        const bool pressed = Xdotool(DragPressAndMove(from, to));
        held();
        return Xdotool(DragRelease) && pressed;
    }
    // A right click at `at`; once the menu is up, `whileUp` runs and the keys are typed into it.
    bool ContextMenu(CPoint at, const std::vector<std::string>& keys, const std::function<void()>& whileUp = [] {})
    {
        bool typed = false;
        OstraTest::WhenPopupMenuShown([&] {
            whileUp();
            std::vector<std::string> args;
            for (const std::string& key : keys) args.insert(args.end(), {"key", key, "sleep", "0.2"});
            typed = runXdotool(args);
        });
        const bool clicked = Xdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.15", "click", "3", "sleep", "0.3"});
        for (int i = 0; i < 2500 && !typed; i++) {
            OstraTest::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Settle();
        return clicked && typed;
    }
    // Clicks the object's row in the objects tree.
    void ClickInTree(MorvathStudio::ITemplateObject* object)
    {
        CObjectsTreeView* tree = frame->GetObjectsTreeView();
        CTreeItem* node = frame->GetProject()->GetObjectTree()->FindPresentation(object);
        ASSERT_NE(node, nullptr);
        HTREEITEM handle = tree->FindNode(node);
        tree->EnsureVisible(handle);
        Settle();
        CRect row;
        ASSERT_TRUE(tree->GetItemRect(handle, &row, true));
        CPoint at = row.CenterPoint();
        tree->ClientToScreen(&at);
        ASSERT_TRUE(Xdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.15", "click", "1", "sleep", "0.2"}));
        ASSERT_EQ(view->GetToolHost().GetTreeSelection(), object);
    }
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0));
        Settle();
    }
    // File > Save Project, Close Project and the project opened again.
    void SaveCloseAndOpen()
    {
        Command(ID_SAVE_PROJECT);
        frame->CloseProject(false);
        // The image view went with the project: Settle must not touch it.
        view = nullptr;
        Settle();
        Open();
    }
    // The project differs from its file, and the title says so with its "*".
    void ExpectMarked(const char* after)
    {
        Settle();
        EXPECT_TRUE(frame->GetProject()->IsModified()) << after;
        EXPECT_NE(frame->GetWindowText().Find(u'*'), -1) << after << ": " << frame->GetWindowText().ToUtf8();
    }
    // The image rectangle at the fractions of the page image.
    CRect Part(double left, double top, double right, double bottom)
    {
        const CRect image = view->GetCurrentPage()->GetImageRect();
        return CRect(int(image.Width() * left), int(image.Height() * top), int(image.Width() * right), int(image.Height() * bottom));
    }
};

TEST_F(ImageToolsMouseTest, DrawingMovingMeasuringDeletingAndCreatingOnThePage)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    Command(ID_VIEW_MODE_ETALON);
    MorvathStudio::ITemplateObject* stamp = AddElement(u"Stamp");
    MorvathStudio::ITemplateObject* seal = AddElement(u"Seal");
    MorvathStudio::ITemplateObject* note = AddElement(u"Note");
    MorvathStudio::ITemplateObject* mark = AddElement(u"Mark");
    Settle();

    // The element chosen in the tree gets its box drawn with the create-box tool.
    ClickInTree(stamp);
    Command(ID_TOOL_CREATE_BOX);
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_CREATE_BOX));
    EXPECT_EQ(frame->GetBars().GetToolbar(4).GetSafeHwnd() != nullptr, true);
    const CRect drawn = Part(0.55, 0.30, 0.80, 0.36);
    bool shot = false;
    ASSERT_TRUE(Drag(Screen(drawn.TopLeft()), Screen(drawn.BottomRight()), [&] {
        // The rubber band is up while the button is held.
        ASSERT_EQ(view->GetTools().GetCurrentTool()->GetState(), CBaseTool::TS_Dragging);
        EXPECT_GT(GetFeedbackBounds(view->GetPaintedFeedback()).Height(), 20);
        shot = !OstraTest::SaveScreenshot("tool-create-box").empty();
    }));
    EXPECT_TRUE(shot);
    CRect box = ReferenceBox(0, stamp);
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_NEAR(box.left, drawn.left, 6);
    EXPECT_NEAR(box.bottom, drawn.bottom, 6);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // The select tool moves the active box from its inside and widens it by its right edge.
    Command(ID_TOOL_SELECT);
    const CRect before = box;
    ASSERT_TRUE(Drag(Screen(box.CenterPoint()), Screen(box.CenterPoint() + CSize(-60, -120))));
    box = ReferenceBox(0, stamp);
    EXPECT_NEAR(box.left, before.left - 60, 6);
    EXPECT_NEAR(box.top, before.top - 120, 6);
    EXPECT_EQ(box.Size(), before.Size());
    const CPoint edge(box.right, (box.top + box.bottom) / 2);
    ASSERT_TRUE(Drag(Screen(edge) + CSize(-1, 0), Screen(edge + CSize(150, 0))));
    const CRect resized = ReferenceBox(0, stamp);
    EXPECT_EQ(resized.left, box.left);
    EXPECT_NEAR(resized.right, box.right + 150, 8);

    // The measure window shows the rectangle dragged.
    Command(ID_TOOL_MEASURE);
    const CRect measured = Part(0.10, 0.14, 0.40, 0.24);
    ASSERT_TRUE(Drag(Screen(measured.TopLeft()), Screen(measured.BottomRight())));
    CWindow* window = view->GetMeasureWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->GetDlgItemText(1361).IsEmpty());
    EXPECT_FALSE(window->GetDlgItemText(1358).IsEmpty());
    OstraTest::SaveScreenshot("tool-measure");
    Xdotool({"key", "Escape"});
    EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_SELECT));

    // Two more boxes, then a rubber band over both deletes them with the Delete key. The box
    // filter shows every box: on Blocks only the selected element's box would be in sight.
    Command(ID_LAYOUT_MODE_ALL_BOXES);
    for (auto [object, part] : {std::pair{seal, Part(0.10, 0.38, 0.20, 0.42)}, std::pair{note, Part(0.25, 0.38, 0.35, 0.42)}}) {
        ClickInTree(object);
        Command(ID_TOOL_CREATE_BOX);
        ASSERT_TRUE(Drag(Screen(part.TopLeft()), Screen(part.BottomRight())));
        ASSERT_FALSE(ReferenceBox(0, object).IsRectEmpty());
    }
    Command(ID_TOOL_SELECT);
    ASSERT_TRUE(Drag(Screen(Part(0.05, 0.37, 0, 0).TopLeft()), Screen(Part(0, 0, 0.30, 0.40).BottomRight())));
    CArray<CPtr<CBoxPresentation>> active;
    view->GetActiveBoxes(active);
    ASSERT_EQ(active.Size(), 2);
    EXPECT_TRUE(OstraTest::PressKey(view, VK_DELETE));
    Settle();
    EXPECT_TRUE(ReferenceBox(0, seal).IsRectEmpty());
    EXPECT_TRUE(ReferenceBox(0, note).IsRectEmpty());
    EXPECT_FALSE(ReferenceBox(0, stamp).IsRectEmpty());

    // A box's own menu deletes it: "Delete boxes" is the menu's last item.
    ClickInTree(mark);
    Command(ID_TOOL_CREATE_BOX);
    const CRect marked = Part(0.10, 0.45, 0.20, 0.49);
    ASSERT_TRUE(Drag(Screen(marked.TopLeft()), Screen(marked.BottomRight())));
    ASSERT_FALSE(ReferenceBox(0, mark).IsRectEmpty());
    Command(ID_TOOL_SELECT);
    ASSERT_TRUE(ContextMenu(Screen(marked.CenterPoint()), {"Up", "Return"}));
    EXPECT_TRUE(ReferenceBox(0, mark).IsRectEmpty());
    EXPECT_FALSE(ReferenceBox(0, stamp).IsRectEmpty());

    // The create-element tool offers the engine's suggestions first; the first is accepted.
    Command(TOOL_CREATE_ELEMENT);
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_CREATE_ELEMENT));
    const int alternativeItems = Layout()->GetAlternative(0)->GetChildren()->GetCount();
    const CRect drawnElement = Part(0.05, 0.02, 0.45, 0.08);
    CArray<int> suggested;
    const CRect dots = view->GetCurrentPage()->Coordinates().ImageRectToLayout(drawnElement);
    frame->GetProject()->GetEngineProject()->GetTemplateAdjuster()->SuggestElementTypes(dots, Page(0), suggested);
    std::vector<CElementTypeRow> offered;
    CWatchedShell shell(frame);
    shell.WhileUp = [&](CSelectElementTypeDlg& chooser) {
        offered = chooser.GetRows();
        OstraTest::SaveScreenshot("tool-create-element");
        OstraTest::ClickButton(&chooser, IDOK);
    };
    SetTemplateAdjusterShell(&shell);
    ASSERT_TRUE(Drag(Screen(drawnElement.TopLeft()), Screen(drawnElement.BottomRight())));
    ASSERT_FALSE(offered.empty());
    ASSERT_FALSE(suggested.IsEmpty());
    EXPECT_EQ(offered[0].Type, suggested[0]);
    ASSERT_EQ(Layout()->GetAlternative(0)->GetChildren()->GetCount(), alternativeItems + 1);
    MorvathStudio::ITemplateObject* created = Layout()->GetAlternative(0)->GetChildren()->GetItem(alternativeItems);
    EXPECT_EQ(dynamic_cast<MorvathStudio::IElement*>(created)->GetElementType(), suggested[0]);
    // The engine fits the element to the page: it gets its box there, and nothing is reported.
    const std::vector<TObj::CUnicodeString> messages = OstraTest::TakeMessages();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(ReferenceBox(0, created).IsRectEmpty());
    SetTemplateAdjusterShell(nullptr);
    const TObj::CUnicodeString createdName = created->GetName();

    // Saved, closed and opened again: the reference layout holds what was drawn.
    SaveCloseAndOpen();
    MorvathStudio::ITemplateObject* reopened = Child(u"Stamp");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(ReferenceBox(0, reopened), resized);
    ASSERT_NE(Child(u"Seal"), nullptr);
    EXPECT_TRUE(ReferenceBox(0, Child(u"Seal")).IsRectEmpty());
    EXPECT_NE(Child(createdName.Ptr()), nullptr);
}

// The frame's shell answers the adjuster's questions while it lives, also past a failed check.
struct CShellInUse {
    explicit CShellInUse(ITemplateAdjusterShell* shell) { SetTemplateAdjusterShell(shell); }
    ~CShellInUse() { SetTemplateAdjusterShell(nullptr); }
};

// A block and a static text made from a rectangle are named after the text inside it, and the
// objects tree shows that name as soon as they exist (the element's sheet still open).
TEST_F(ImageToolsMouseTest, WhatIsMadeFromARectangleShowsItsNameInTheTreeAtOnce)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    CObjectsTreeView* treeView = frame->GetObjectsTreeView();
    ASSERT_NE(treeView, nullptr);
    auto rowText = [&](MorvathStudio::ITemplateObject* object) {
        CTreeItem* node = frame->GetProject()->GetObjectTree()->FindPresentation(object);
        const HTREEITEM handle = node ? treeView->FindNode(node) : nullptr;
        return handle ? treeView->GetItemText(handle).ToUtf8() : std::string("(no row)");
    };
    CWatchedShell shell(frame);
    CShellInUse inUse(&shell);
    const CRect heading = Part(0.05, 0.02, 0.45, 0.08);
    for (const bool element : {false, true}) {
        SCOPED_TRACE(element ? "element" : "block");
        MorvathStudio::ITemplateObjects* made =
            element ? Layout()->GetAlternative(0)->GetChildren() : Layout()->GetBlocks()->GetChildren();
        const int before = made->GetCount();
        if (element) {
            // A static text, chosen in the element chooser.
            Command(TOOL_CREATE_ELEMENT_MODE_ON);
            shell.WhileUp = [&](CSelectElementTypeDlg& chooser) {
                for (size_t i = 0; i < chooser.GetRows().size(); i++)
                    if (chooser.GetRows()[i].Type == MorvathStudio::ET_StaticText)
                        chooser.GetList().SetItemState(int(i), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                OstraTest::ProcessEvents();
                OstraTest::ClickButton(&chooser, IDOK);
            };
        } else {
            // A text block: the block chooser's first offer is accepted.
            Command(TOOL_CREATE_ELEMENT_MODE_OFF);
            OstraTest::WhenDialogUp<CTypeChoiceDialog>([](CTypeChoiceDialog* chooser) { OstraTest::ClickButton(chooser, IDOK); });
        }
        ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_CREATE_ELEMENT));
        ASSERT_TRUE(Drag(Screen(heading.TopLeft()), Screen(heading.BottomRight())));
        ASSERT_EQ(made->GetCount(), before + 1);
        MorvathStudio::ITemplateObject* object = made->GetItem(before);
        const std::string name = object->GetName().ToUtf8();
        EXPECT_NE(name, element ? "StaticText" : "Text");
        if (element) {
            EXPECT_EQ(dynamic_cast<MorvathStudio::IElement*>(object)->GetElementType(), MorvathStudio::ET_StaticText);
            EXPECT_NE(frame->FindPropertySheet(frame->GetProject()->GetObjectTree()->FindPresentation(object)), nullptr);
        }
        EXPECT_EQ(rowText(object), name);
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
        frame->CloseAllPropertySheets();
        // The next one is drawn where this one is: its box goes first.
        Command(ID_TOOL_SELECT);
        ClickInTree(object);
        CArray<CPtr<CBoxPresentation>> active;
        view->GetActiveBoxes(active);
        if (!active.IsEmpty()) {
            EXPECT_TRUE(OstraTest::PressKey(view, VK_DELETE));
            Settle();
        }
        Command(TOOL_CREATE_ELEMENT);
    }
}

// A page made anew (its image objects extracted again) keeps the box the user was editing
// active, and the properties pane shows that box, not the one that went.
TEST_F(ImageToolsMouseTest, APageMadeAnewKeepsTheActiveBox)
{
    Open();
    Command(ID_VIEW_MODE_ETALON);
    MorvathStudio::ITemplateObject* stamp = AddElement(u"Stamp");
    Settle();
    ClickInTree(stamp);
    Command(ID_TOOL_CREATE_BOX);
    const CRect drawn = Part(0.55, 0.30, 0.80, 0.36);
    ASSERT_TRUE(Drag(Screen(drawn.TopLeft()), Screen(drawn.BottomRight())));
    Command(ID_TOOL_SELECT);
    CArray<CPtr<CBoxPresentation>> active;
    view->GetActiveBoxes(active);
    ASSERT_EQ(active.Size(), 1);
    ASSERT_EQ(active[0]->GetEngineBox()->GetTemplateObject(), stamp);
    // Image > Extract Image Objects on the open page.
    Command(40194);
    Settle();
    for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    view->GetActiveBoxes(active);
    ASSERT_EQ(active.Size(), 1);
    EXPECT_EQ(active[0]->GetEngineBox()->GetTemplateObject(), stamp);
    EXPECT_EQ(frame->GetProject()->GetCurrentPresentation(), static_cast<CPropertyPresentation*>(active[0].Ptr()));
    bool boxRow = false;
    for (const CPropertyRow& row : frame->GetPropertiesView()->GetShownRows().GetRows())
        boxRow = boxRow || row.Value.ToUtf8().find("Stamp") != std::string::npos;
    EXPECT_TRUE(boxRow) << "the properties pane does not show the box";
}

} // namespace

namespace {

// The reference box of the page's table block, with its placed columns.
struct CTableBlockShown {
    MorvathStudio::IBox* Box = nullptr;
    TObj::CArray<MorvathStudio::CTableBoxColumn> Columns;
};

CTableBlockShown ReferenceTableBlock(MorvathStudio::IPage* page)
{
    CTableBlockShown shown;
    MorvathStudio::IBoxes* blocks = page->GetReferenceLayout()->GetBlockBoxes();
    for (int i = 0; i < blocks->GetSize() && !shown.Box; i++)
        if (dynamic_cast<MorvathStudio::ITableBlockBox*>(blocks->GetAt(i))) shown.Box = blocks->GetAt(i);
    if (shown.Box) dynamic_cast<MorvathStudio::ITableBodyBox*>(shown.Box)->GetColumns(shown.Columns);
    return shown;
}

TEST_F(ImageToolsMouseTest, TablesOnThePageAndAColumnSplitterDraggedWithTheMouse)
{
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    Open();
    Command(ID_MATCH_LAYOUT);
    view->ClearShownHypothesis();
    Settle();
    ASSERT_EQ(view->GetViewMode(), 0);

    // The matched table: its body with the column captions, cells, header parts and footer.
    MorvathStudio::ITemplateObject* items = Child(u"Items");
    ASSERT_NE(items, nullptr);
    CLayoutPresentation* elements = view->GetCurrentPage()->GetLayer(CPageLayers::LS_Elements);
    ASSERT_NE(elements, nullptr);
    std::map<int, int> kinds;
    for (int i = 0; i < elements->GetCount(); i++) kinds[elements->GetAt(i)->GetKind()]++;
    EXPECT_EQ(kinds[BK_TemplateObjectTable], 1);
    EXPECT_GE(kinds[BK_TemplateObjectTableCell], 8);
    EXPECT_GE(kinds[BK_TemplateObjectTableChild], 3);
    view->SelectTemplateObject(items, true);
    view->DeactivateAllBoxes();
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("table-boxes").empty());

    // The matched layout becomes the page's reference, where the table block can be edited.
    CBatch* batch = frame->GetProject()->GetBatch();
    batch->SaveMatchedLayoutToReferenceLayout({CPtr<MorvathStudio::IPageItem>(batch->GetPageItem(0)->GetEnginePageItem())});
    Command(ID_VIEW_MODE_ETALON);
    Command(ID_LAYOUT_MODE_BLOCKS);
    ASSERT_EQ(view->GetViewMode(), 1);
    // The table's block gets a reference box over the matched body, with the matched columns.
    MorvathStudio::ITableBodyBox* body = nullptr;
    MorvathStudio::IBoxes* found = Page(0)->GetMatchedLayout()->GetElementBoxes();
    for (int i = 0; i < found->GetSize() && !body; i++)
        if (auto* table = dynamic_cast<MorvathStudio::ITableElementBox*>(found->GetAt(i))) body = table->GetBodyBox();
    ASSERT_NE(body, nullptr);
    auto* tableBlock = dynamic_cast<MorvathStudio::ITemplateObject*>(dynamic_cast<MorvathStudio::ITableElement*>(items)->GetTableBlock());
    ASSERT_NE(tableBlock, nullptr);
    view->GetToolHost().AddBoxToPage(view->GetCurrentPage(), CElementReference(tableBlock),
        dynamic_cast<MorvathStudio::IBox*>(body)->GetRegion()->GetBoundingRect());
    CTableBlockShown block = ReferenceTableBlock(Page(0));
    ASSERT_NE(block.Box, nullptr);
    TObj::CArray<MorvathStudio::CTableBoxColumn> matchedColumns;
    body->GetColumns(matchedColumns);
    for (const MorvathStudio::CTableBoxColumn& c : matchedColumns)
        dynamic_cast<MorvathStudio::ITableBlockBox*>(block.Box)->PlaceColumn(c.Column, c.Left, c.Right);
    view->GetToolHost().RefreshPageLayers(view->GetCurrentPage(), LF_All);
    Settle();
    block = ReferenceTableBlock(Page(0));
    ASSERT_GE(block.Columns.Size(), 2);
    ClickInTree(block.Box->GetTemplateObject());
    Command(ID_TOOL_SELECT);
    CArray<CPtr<CBoxPresentation>> active;
    view->GetActiveBoxes(active);
    ASSERT_EQ(active.Size(), 1);
    ASSERT_EQ(active[0]->GetKind(), BK_AlterableTableBlock);

    // The splitter between the first two columns, dragged 30 pixels to the right.
    const CRect r = block.Box->GetRegion()->GetBoundingRect();
    const int bound = block.Columns[0].Right;
    const CPoint at(bound, (r.top + r.bottom) / 2);
    ASSERT_TRUE(Drag(Screen(at), Screen(at + CSize(30, 0)), [&] {
        EXPECT_EQ(view->GetTools().GetCurrentTool()->GetState(), CBaseTool::TS_Dragging);
        EXPECT_NE(dynamic_cast<CMoveSplitterOperation*>(view->GetTools().GetCurrentTool()->GetDragOperation()), nullptr);
    }));
    block = ReferenceTableBlock(Page(0));
    EXPECT_NEAR(block.Columns[0].Right, bound + 30, 4);
    EXPECT_EQ(block.Columns[1].Left, block.Columns[0].Right);
    const int moved = block.Columns[0].Right;
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // The block's menu over its last column: "Remove column", the one item above the separator,
    // takes the column out of the block.
    const int placed = block.Columns.Size();
    const MorvathStudio::CTableBoxColumn last = block.Columns[placed - 1];
    const CPoint inLast((last.Left + last.Right) / 2, (r.top + r.bottom) / 2);
    ASSERT_TRUE(ContextMenu(Screen(inLast), {"Down", "Return"}));
    block = ReferenceTableBlock(Page(0));
    ASSERT_EQ(block.Columns.Size(), placed - 1);
    EXPECT_EQ(block.Columns[0].Right, moved);
    // Over the part it left free the menu offers the block's columns placed nowhere, last of all
    // the last of them, which goes into the part.
    auto* blockObject = block.Box->GetTemplateObject();
    MorvathStudio::ITemplateObject* offered = nullptr;
    for (int i = 0; i < blockObject->GetItems()->GetCount(); i++) {
        MorvathStudio::ITemplateObject* column = blockObject->GetItems()->GetItem(i);
        if (std::none_of(block.Columns.begin(), block.Columns.end(), [&](const auto& c) { return c.Column.Ptr() == column; }))
            offered = column;
    }
    ASSERT_NE(offered, nullptr);
    bool removeOffered = true;
    ASSERT_TRUE(ContextMenu(Screen(inLast), {"Up", "Return"}, [&] {
        CArray<CPtr<CBoxPresentation>> shown;
        view->GetActiveBoxes(shown);
        auto* table = shown.Size() == 1 ? dynamic_cast<CAlterableTableBlockBox*>(shown[0].Ptr()) : nullptr;
        removeOffered = table == nullptr || table->IsColumnSelected();
        EXPECT_FALSE(OstraTest::SaveScreenshot("table-block-menu").empty());
    }));
    EXPECT_FALSE(removeOffered) << "a free part has no column to remove";
    block = ReferenceTableBlock(Page(0));
    ASSERT_EQ(block.Columns.Size(), placed);
    EXPECT_EQ(block.Columns[placed - 1].Column.Ptr(), static_cast<TObj::IObject*>(offered));
    EXPECT_EQ(block.Columns[placed - 1].Left, last.Left);
    EXPECT_EQ(block.Columns[placed - 1].Right, last.Right);

    // The block's right edge dragged far to the left stops 20 pixels past the last part's left edge.
    view->GetActiveBoxes(active);
    ASSERT_EQ(active.Size(), 1);
    const CRect before = block.Box->GetRegion()->GetBoundingRect();
    const CPoint edge(before.right - 1, (before.top + before.bottom) / 2);
    ASSERT_TRUE(Drag(Screen(edge), Screen(CPoint(last.Left - 60, edge.y)), [&] {
        EXPECT_NE(dynamic_cast<CResizeTableOperation*>(view->GetTools().GetCurrentTool()->GetDragOperation()), nullptr);
    }));
    block = ReferenceTableBlock(Page(0));
    const CRect resized = block.Box->GetRegion()->GetBoundingRect();
    EXPECT_NEAR(resized.right, last.Left + SPLITTER_MARGIN, 3);
    EXPECT_EQ(resized.left, before.left);
    EXPECT_EQ(block.Columns[0].Right, moved);
    const int right = resized.right;
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // What the page analysis found, every kind, with the pre-recognition area.
    Command(ID_LAYOUT_MODE_SELECTED);
    Command(ID_OBJECT_KIND_ALL);
    if (!settings.ShouldShowPrerecognitionArea) Command(40910);
    ASSERT_TRUE(settings.ShouldShowPrerecognitionArea);
    CLayoutPresentation* objects = view->GetCurrentPage()->GetLayer(CPageLayers::LS_ImageObjects);
    ASSERT_NE(objects, nullptr);
    EXPECT_NE(objects->FirstVisibleBox(), nullptr);
    view->DeactivateAllBoxes();
    view->ScrollToPosition(TObj::CPoint(0, 0));
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("image-objects").empty());
    Command(40910);

    // Saved, closed and opened again: the engine kept the new column bound.
    SaveCloseAndOpen();
    block = ReferenceTableBlock(Page(0));
    ASSERT_NE(block.Box, nullptr);
    ASSERT_GE(block.Columns.Size(), 2);
    EXPECT_EQ(block.Columns[0].Right, moved);
    EXPECT_EQ(block.Box->GetRegion()->GetBoundingRect().right, right);
}

// The matched table with every box shown: the column captions of the table and of the block
// filled from its body stand over the header, clear of the heading row and of every box line.
TEST_F(ImageToolsMouseTest, TheMatchedTablesColumnCaptionsStandClearOfItsHeader)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    // The table's block takes its region from the table element, as its source element.
    MorvathStudio::ITemplateObject* items = Child(u"Items");
    ASSERT_NE(items, nullptr);
    auto* lines = dynamic_cast<MorvathStudio::IBlock*>(dynamic_cast<MorvathStudio::ITableElement*>(items)->GetTableBlock());
    ASSERT_NE(lines, nullptr);
    lines->GetAlternativeSource(0)->SetSourceElementUsed(true);
    lines->GetAlternativeSource(0)->SetSourceElement(CElementReference(items));
    Command(ID_MATCH_LAYOUT);
    view->ClearShownHypothesis();
    Command(ID_LAYOUT_MODE_ALL_BOXES);
    view->DeactivateAllBoxes();
    Settle();
    const CPageCoordinates& page = view->GetCurrentPage()->Coordinates();
    CLayoutPresentation* elements = view->GetCurrentPage()->GetLayer(CPageLayers::LS_Elements);
    CLayoutPresentation* blocks = view->GetCurrentPage()->GetLayer(CPageLayers::LS_Blocks);
    ASSERT_TRUE(elements && blocks);
    // The header and its parts, in view pixels: every box of the table that is not the body.
    CTemplateObjectTableBox* body = nullptr;
    CArray<CRect> parts;
    for (int i = 0; i < elements->GetCount(); i++) {
        CBoxPresentation* box = elements->GetAt(i);
        if (auto* table = dynamic_cast<CTemplateObjectTableBox*>(box)) body = table;
        if (box->GetKind() == BK_TemplateObjectTableChild) parts.Add(box->GetViewRegion().GetBoundingRect());
    }
    ASSERT_NE(body, nullptr);
    ASSERT_GE(parts.Size(), 2) << "the header and its parts";
    CTemplateObjectTableBlockBox* block = nullptr;
    for (int i = 0; i < blocks->GetCount(); i++)
        if (auto* b = dynamic_cast<CTemplateObjectTableBlockBox*>(blocks->GetAt(i))) block = b;
    ASSERT_NE(block, nullptr) << "the sample's table block is filled from the table";
    struct CShown { const char* Name; CTableGrid Grid; CRect Bounds; };
    CShown shown[] = {{"table", {}, body->GetBoundingRect()}, {"block", {}, block->GetBoundingRect()}};
    body->GetGrid(shown[0].Grid);
    block->GetGrid(shown[1].Grid);
    for (const CShown& table : shown) {
        SCOPED_TRACE(table.Name);
        ASSERT_GE(table.Grid.Captions.Size(), 2);
        for (const CTableCaption& caption : table.Grid.Captions) {
            for (const CRect& part : parts)
                EXPECT_TRUE((caption.Rect & part).IsRectEmpty()) << caption.Name.ToUtf8() << " overlaps a heading's box";
            // Nothing printed runs through a caption: the ruling line over the header lies
            // below it. A row of print has far more dark pixels than the specks of the scan.
            const CRect onImage = page.LayoutRectToImage(page.ViewRectToLayout(caption.Rect));
            const std::vector<int> ink = view->GetCurrentPage()->GetInkRows(onImage);
            ASSERT_FALSE(ink.empty());
            for (size_t y = 0; y < ink.size(); y++)
                EXPECT_LT(ink[y], std::max(5, onImage.Width() / 50)) << caption.Name.ToUtf8() << " crosses print at image row " << onImage.top + int(y);
            // Painting the box repaints its captions.
            EXPECT_EQ(table.Bounds | caption.Rect, table.Bounds) << caption.Name.ToUtf8();
        }
    }
    view->ScrollToPosition(TObj::CPoint(0, page.LayoutToView(page.ImageToLayout({0, body->GetCaptionTop()})).y - 200));
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("table-captions").empty());
}

// The author selects the table block in the tree, takes the create-box tool and presses inside
// the block's box: at its left side or a left corner (where drawing the box again would start),
// in its middle or at its right side. Each drag resizes or moves the box, without a message, and
// the columns placed at its edges follow the edges.
TEST_F(ImageToolsMouseTest, ACreateBoxDragFromInsideTheSelectedTableBlocksBoxResizesOrMovesIt)
{
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    Open();
    CTemplateObjectPres* blocks = frame->GetProject()->GetObjectTree()->FindPresentation(Layout()->GetBlocks());
    ASSERT_NE(blocks, nullptr);
    MorvathStudio::ITemplateObject* lines = blocks->CreateBlock(MorvathStudio::BT_Table, false, nullptr)->GetObject();
    dynamic_cast<MorvathStudio::ITableBlock*>(lines)->CreateColumn(MorvathStudio::BT_Text, -1);
    dynamic_cast<MorvathStudio::ITableBlock*>(lines)->CreateColumn(MorvathStudio::BT_Text, -1);
    Command(ID_VIEW_MODE_ETALON);
    const CRect table = Part(0.10, 0.45, 0.90, 0.70);
    view->GetToolHost().AddBoxToPage(view->GetCurrentPage(), CElementReference(lines), table);
    // Splitters at a third and at four fifths, a column placed left of the first and one right of
    // the second, as drawn by hand.
    CTableBlockShown block = ReferenceTableBlock(Page(0));
    ASSERT_NE(block.Box, nullptr);
    auto* engineBlock = dynamic_cast<MorvathStudio::ITableBlockBox*>(block.Box);
    int third = table.left + table.Width() / 3, fourFifths = table.left + table.Width() * 4 / 5;
    engineBlock->AddVerticalSplitter(third);
    engineBlock->AddVerticalSplitter(fourFifths);
    engineBlock->PlaceColumn(lines->GetItems()->GetItem(0), table.left, third);
    engineBlock->PlaceColumn(lines->GetItems()->GetItem(1), fourFifths, table.right);
    view->GetToolHost().RefreshPageLayers(view->GetCurrentPage(), LF_All);
    Settle();
    ClickInTree(lines);
    Command(ID_TOOL_CREATE_BOX);
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_CREATE_BOX));
    OstraTest::TakeMessages();

    // Where the press lies in the box (0 left or top, 1 right or bottom), the drag, and which
    // sides follow it.
    enum { L = 1, T = 2, R = 4, B = 8 };
    const struct {
        const char* where;
        double x, y;
        CSize drag;
        int sides;
    } cases[] = {
        {"top-left corner", 0, 0, {-40, -30}, L | T},
        {"left side", 0, 0.5, {-40, 0}, L},
        {"bottom-left corner", 0, 1, {-40, 30}, L | B},
        {"right side", 1, 0.5, {40, 0}, R},
        {"middle of the free part", 0.7, 0.5, {30, 20}, L | T | R | B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        CArray<CPtr<CBoxPresentation>> active;
        view->GetActiveBoxes(active);
        ASSERT_EQ(active.Size(), 1);
        ASSERT_EQ(active[0]->GetKind(), BK_AlterableTableBlock);
        const CRect before = block.Box->GetRegion()->GetBoundingRect();
        const CPoint grab(before.left + int(c.x * before.Width()), before.top + int(c.y * before.Height()));
        ASSERT_TRUE(Drag(Screen(grab), Screen(grab + c.drag)));
        for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
        const CRect after = block.Box->GetRegion()->GetBoundingRect();
        // The scale turns the drag into whole screen pixels: a few image pixels either way.
        EXPECT_NEAR(after.left, before.left + ((c.sides & L) ? c.drag.cx : 0), 5);
        EXPECT_NEAR(after.top, before.top + ((c.sides & T) ? c.drag.cy : 0), 5);
        EXPECT_NEAR(after.right, before.right + ((c.sides & R) ? c.drag.cx : 0), 5);
        EXPECT_NEAR(after.bottom, before.bottom + ((c.sides & B) ? c.drag.cy : 0), 5);
        // The outer columns follow the edges; the inner splitters stay where they were drawn.
        block = ReferenceTableBlock(Page(0));
        ASSERT_EQ(block.Columns.Size(), 2);
        EXPECT_EQ(block.Columns[0].Left, after.left);
        EXPECT_EQ(block.Columns[1].Right, after.right);
        const int moved = (c.sides & L) && (c.sides & R) ? after.left - before.left : 0;
        EXPECT_EQ(block.Columns[0].Right - moved, third);
        EXPECT_EQ(block.Columns[1].Left - moved, fourFifths);
        CArray<int> splitters;
        engineBlock->GetVerticalSplitters(splitters);
        for (int x : splitters) EXPECT_TRUE(x >= block.Columns[0].Right && x <= block.Columns[1].Left) << "splitter at " << x;
        third += moved, fourFifths += moved;
    }
}

} // namespace

// With the default "Boxes shown: Blocks", an element drawn with Create Element is the selected
// object once it is made: selected in the objects tree and in the view, its box shown and active.
TEST_F(ImageToolsMouseTest, AnElementDrawnWithCreateElementIsSelectedWithItsBoxShown)
{
    settings.LayoutScaleType = LST_Width;
    ASSERT_EQ(settings.LayoutShowMode, 1);
    Open();
    Command(ID_VIEW_MODE_ETALON);
    CWatchedShell shell(frame);
    CShellInUse inUse(&shell);
    shell.WhileUp = [&](CSelectElementTypeDlg& chooser) { OstraTest::ClickButton(&chooser, IDOK); };
    Command(TOOL_CREATE_ELEMENT_MODE_ON);
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_CREATE_ELEMENT));
    MorvathStudio::ITemplateObjects* elements = Layout()->GetAlternative(0)->GetChildren();
    const int before = elements->GetCount();
    const CRect drawn = Part(0.05, 0.02, 0.45, 0.08);
    ASSERT_TRUE(Drag(Screen(drawn.TopLeft()), Screen(drawn.BottomRight())));
    frame->CloseAllPropertySheets();
    Settle();
    ASSERT_EQ(elements->GetCount(), before + 1);
    MorvathStudio::ITemplateObject* element = elements->GetItem(before);
    EXPECT_FALSE(ReferenceBox(0, element).IsRectEmpty());
    EXPECT_EQ(view->GetToolHost().GetTreeSelection(), element);
    EXPECT_EQ(view->GetSelectedTemplateObject(), element);
    CArray<CPtr<CBoxPresentation>> active;
    view->GetActiveBoxes(active);
    ASSERT_EQ(active.Size(), 1);
    EXPECT_EQ(active[0]->GetEngineBox()->GetTemplateObject(), element);
    EXPECT_TRUE(view->IsBoxShown(active[0]));
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    OstraTest::SaveScreenshot("created-element-selected");
}

// Boxes and splitters drawn on a page after its view mode was switched are changes of the
// project: the view's mode switch closed the shown page in the engine while the view kept
// drawing on it, so the title lost its "*", Close Project asked nothing and the work was lost.
TEST_F(ImageToolsMouseTest, WhatIsDrawnAfterAModeSwitchMarksTheProjectAndIsSaved)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    MatchAllPages();
    Command(ID_SAVE_PROJECT);
    ASSERT_FALSE(frame->GetProject()->IsModified());
    MorvathStudio::ITemplateObject* items = Child(u"Items");
    ASSERT_NE(items, nullptr);
    auto* tableBlock = dynamic_cast<MorvathStudio::ITemplateObject*>(dynamic_cast<MorvathStudio::ITableElement*>(items)->GetTableBlock());
    ASSERT_NE(tableBlock, nullptr);
    const CRect table = Part(0.10, 0.45, 0.90, 0.65);

    // Reference layout: the table block's box drawn with Create Box.
    Command(ID_VIEW_MODE_ETALON);
    ASSERT_EQ(view->GetViewMode(), 1);
    ClickInTree(tableBlock);
    Command(ID_TOOL_CREATE_BOX);
    ASSERT_TRUE(Drag(Screen(table.TopLeft()), Screen(table.BottomRight())));
    ASSERT_NE(ReferenceTableBlock(Page(0)).Box, nullptr);
    ExpectMarked("the box drawn");
    Command(ID_SAVE_PROJECT);
    ASSERT_FALSE(frame->GetProject()->IsModified());

    // Through the difference layout back to the reference layout, then a splitter clicked in.
    Command(ID_VIEW_MODE_DIFFERENCE);
    Command(ID_VIEW_MODE_ETALON);
    ASSERT_EQ(view->GetViewMode(), 1);
    ClickInTree(tableBlock);
    Command(ID_TOOL_VERTICAL_SPLITTER);
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_VERTICAL_SPLITTER));
    const int splitterX = table.left + table.Width() / 3;
    ASSERT_TRUE(Xdotool({"mousemove", str(Screen(CPoint(splitterX, table.CenterPoint().y)).x),
        str(Screen(CPoint(splitterX, table.CenterPoint().y)).y), "sleep", "0.15", "click", "1", "sleep", "0.2"}));
    CArray<int> splitters;
    dynamic_cast<MorvathStudio::ITableBlockBox*>(ReferenceTableBlock(Page(0)).Box)->GetVerticalSplitters(splitters);
    ASSERT_EQ(splitters.Size(), 1);
    ExpectMarked("the splitter added");
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // Saved, closed and opened again: both are kept.
    SaveCloseAndOpen();
    CTableBlockShown block = ReferenceTableBlock(Page(0));
    ASSERT_NE(block.Box, nullptr);
    dynamic_cast<MorvathStudio::ITableBlockBox*>(block.Box)->GetVerticalSplitters(splitters);
    ASSERT_EQ(splitters.Size(), 1);
    EXPECT_NEAR(splitters[0], splitterX, 6);
}

// The sheet of an element drawn with Create Element opens with its name selected, every time:
// what the user types replaces the name the element was given.
TEST_F(ImageToolsMouseTest, ANewElementsSheetOpensWithItsNameSelected)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    Command(ID_VIEW_MODE_ETALON);
    CWatchedShell shell(frame);
    CShellInUse inUse(&shell);
    shell.WhileUp = [&](CSelectElementTypeDlg& chooser) { OstraTest::ClickButton(&chooser, IDOK); };
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE(round);
        Command(TOOL_CREATE_ELEMENT_MODE_ON);
        const double top = 0.02 + 0.08 * round;
        const CRect drawn = Part(0.05, top, 0.45, top + 0.05);
        ASSERT_TRUE(Drag(Screen(drawn.TopLeft()), Screen(drawn.BottomRight())));
        ASSERT_TRUE(OstraTest::WaitUntil([&] { return frame->GetOpenPropertySheetCount() == 1; }, 5000));
        CPropertySheet* sheet = nullptr;
        for (CWindow* window : OstraTest::GetShownTopLevelWindows())
            if (auto* shown = dynamic_cast<CPropertySheet*>(window)) sheet = shown;
        ASSERT_NE(sheet, nullptr);
        WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
        const std::string typed = "Typed" + str(round);
        ASSERT_TRUE(Xdotool({"type", "--delay", "30", typed}));
        EXPECT_EQ(sheet->GetActivePage()->GetDlgItemText(1050).ToUtf8(), typed);
        sheet->PressButton(IDCANCEL);
        Settle();
    }
}

// After matching, and after a layout edit that drops the pages' stale results, the page the image
// view shows stays the batch's current page: its right-click "Page properties" is on, a box drawn
// on it then marks the project and is saved, and the page's result read again names the layout
// as it is now.
TEST_F(ImageToolsMouseTest, AfterMatchingAndALayoutEditThePageStaysCurrentAndWhatIsDrawnIsKept)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    CBatch* batch = frame->GetProject()->GetBatch();
    // The page's right-click menu (a corner where no box lies), read while it is up and closed by
    // Escape.
    auto pagePropertiesOn = [&](const char* after, const char* screenshot = nullptr) {
        bool on = false;
        EXPECT_TRUE(ContextMenu(Screen(Part(0.98, 0.01, 0.99, 0.02).TopLeft()), {"Escape"}, [&] {
            if (CMenu* shown = CMenu::GetShownMenu()) on = shown->IsItemEnabled(40235);
            if (screenshot) OstraTest::SaveScreenshot(screenshot);
        })) << after;
        EXPECT_NE(batch->GetCurrentPage(), nullptr) << after;
        return on;
    };
    ASSERT_TRUE(pagePropertiesOn("opened"));

    // Every page matched from the batch list: a click on its first row, Ctrl+A, F5.
    const CPoint row = BatchRowOnScreen(frame->GetBatchView(), 0);
    ASSERT_TRUE(Xdotool({"mousemove", str(row.x), str(row.y), "sleep", "0.15", "click", "1", "sleep", "0.2", "key", "ctrl+a", "sleep", "0.2",
        "key", "F5", "sleep", "0.5"}));
    Settle();
    for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    ASSERT_EQ(view->GetViewMode(), 0);
    EXPECT_TRUE(pagePropertiesOn("matched"));
    Command(ID_SAVE_PROJECT);
    ASSERT_FALSE(frame->GetProject()->IsModified());

    // The layout changed: the pages' results were matched against the layout as it was.
    MorvathStudio::ITemplateObject* stamp = AddElement(u"Stamp");
    Settle();
    for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    EXPECT_TRUE(pagePropertiesOn("the layout edited", "page-menu-after-a-layout-edit"));
    Command(ID_SAVE_PROJECT);
    ASSERT_FALSE(frame->GetProject()->IsModified());

    // A box drawn for the new element on the reference layout.
    Command(ID_VIEW_MODE_ETALON);
    ASSERT_EQ(view->GetViewMode(), 1);
    ClickInTree(stamp);
    Command(ID_TOOL_CREATE_BOX);
    const CRect drawn = Part(0.55, 0.30, 0.80, 0.36);
    ASSERT_TRUE(Drag(Screen(drawn.TopLeft()), Screen(drawn.BottomRight())));
    ExpectMarked("the box drawn");
    EXPECT_TRUE(pagePropertiesOn("the box drawn"));
    for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();

    // A matched element deleted: the pages' results no longer fit the layout. Going through the
    // pages in the matched layout (the second page's row double-clicked, then the first's) shows
    // none and raises no internal error; F6 matches the page again and its result is back.
    Command(ID_VIEW_MODE_MATCHED);
    frame->GetProject()->GetObjectTree()->FindPresentation(Child(u"Total"))->Delete();
    Settle();
    for (const int index : {1, 0}) {
        DoubleClickAt("row " + str(index + 1) + " double-clicked", BatchRowOnScreen(frame->GetBatchView(), index));
        Settle();
        EXPECT_EQ(batch->GetCurrentPageItem(), frame->GetBatchView()->GetItemAt(index)) << index;
    }
    EXPECT_FALSE(frame->GetHypothesisView()->HasMatchingResult());
    for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    const CPoint corner = Screen(Part(0.98, 0.01, 0.99, 0.02).TopLeft());
    ASSERT_TRUE(Xdotool({"mousemove", str(corner.x), str(corner.y), "sleep", "0.15", "click", "1", "sleep", "0.2", "key", "F6", "sleep", "0.5"}));
    Settle();
    EXPECT_TRUE(frame->GetHypothesisView()->HasMatchingResult());
    EXPECT_TRUE(pagePropertiesOn("matched again"));
    for (const auto& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();

    SaveCloseAndOpen();
    stamp = Child(u"Stamp");
    ASSERT_NE(stamp, nullptr);
    EXPECT_FALSE(ReferenceBox(0, stamp).IsRectEmpty()) << "the box drawn was not saved";
    EXPECT_EQ(Child(u"Total"), nullptr);
}
