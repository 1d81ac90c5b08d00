// A reference layout drawn on a page of a copy of the sample project survives save and reopen,
// whatever the author did between drawing and saving: a block box, a table block's box with its
// splitters and placed columns, an element box and a box taken from an image object, drawn
// first; then the table element made and bound to the block, the page matched, the block given
// the table as its source element and the page matched again. Each run stops after one more of
// these steps, saves, closes and reopens.
#include "MainFrameFixture.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include <filesystem>

#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "Image/IRegion.h"
#include "Layout/CAlterableTableBlockBox.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Views/CImageView.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;
using namespace MorvathStudio;

namespace {

// What a step left behind, after the steps before it.
enum TStep { DrawBoxes = 1, BindTable, Match, SetSource, MatchAgain };
// Image > Extract image objects.
constexpr UINT ID_EXTRACT_IMAGE_OBJECTS = 40194;

class ReferenceRoundTripTest : public PageMouseFixture {
protected:
    StudioProjects::CScratchFolder folder;

    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0));
        Settle();
    }
    ITemplate* Layout() { return frame->GetProject()->GetEngineProject()->GetTemplate(); }
    IPage* Page()
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        return batch->GetPageObject(batch->GetPageItem(0)->GetEnginePageItem())->GetEnginePage();
    }
    ITemplateObject* Named(ITemplateObject* parent, const char16_t* name)
    {
        ITemplateObjects* items = parent->GetItems();
        for (int i = 0; items && i < items->GetCount(); i++)
            if (items->GetItem(i)->GetName() == name) return items->GetItem(i);
        return nullptr;
    }
    CRect Part(double left, double top, double right, double bottom)
    {
        const CRect image = view->GetCurrentPage()->GetImageRect();
        return CRect(int(image.Width() * left), int(image.Height() * top), int(image.Width() * right), int(image.Height() * bottom));
    }
    CAlterableTableBlockBox* ShownTableBlock()
    {
        CLayoutPresentation* blocks = view->GetCurrentPage()->GetLayer(CPageLayers::LS_Blocks);
        for (int i = 0; blocks && i < blocks->GetCount(); i++)
            if (auto* table = dynamic_cast<CAlterableTableBlockBox*>(blocks->GetAt(i))) return table;
        return nullptr;
    }

    // A copy of the sample opened, with a new table block of one column whose reference box is
    // `table` on the first page, shown in the reference layout.
    ITemplateObject* OpenWithTableBlock(CRect& table)
    {
        settings.LayoutScaleType = LST_Width;
        settings.LayoutShowMode = 3;
        CopySample(folder.Path() / "Invoices");
        Open();
        if (!view) return nullptr;
        CTemplateObjectPres* blocks = frame->GetProject()->GetObjectTree()->FindPresentation(Layout()->GetBlocks());
        ITemplateObject* lines = blocks->CreateBlock(BT_Table, false, nullptr)->GetObject();
        dynamic_cast<ITableBlock*>(lines)->CreateColumn(BT_Text, -1);
        Command(ID_VIEW_MODE_ETALON);
        table = Part(0.05, 0.45, 0.95, 0.70);
        view->GetToolHost().AddBoxToPage(view->GetCurrentPage(), CElementReference(lines), table);
        return lines;
    }

    // What the page's reference layout holds, in a line to compare.
    std::string Describe()
    {
        std::string out;
        IPageLayout* reference = Page()->GetReferenceLayout();
        for (IBoxes* boxes : {reference->GetBlockBoxes(), reference->GetElementBoxes()})
            for (int i = 0; i < boxes->GetSize(); i++) {
                IBox* box = boxes->GetAt(i);
                const CRect r = box->GetRegion()->GetBoundingRect();
                out += box->GetTemplateObject()->GetName().ToUtf8() + "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
                if (auto* table = dynamic_cast<ITableBlockBox*>(box)) {
                    CArray<CTableBoxColumn> columns;
                    dynamic_cast<ITableBodyBox*>(box)->GetColumns(columns);
                    for (const CTableBoxColumn& c : columns)
                        out += " " + dynamic_cast<ITemplateObject*>(c.Column.Ptr())->GetName().ToUtf8() + "[" + std::to_string(c.Left) + "," +
                               std::to_string(c.Right) + "]";
                    CArray<int> splitters;
                    table->GetVerticalSplitters(splitters);
                    for (int x : splitters) out += " |" + std::to_string(x);
                    dynamic_cast<ITableBodyBox*>(box)->GetRowSeparators(splitters);
                    for (int y : splitters) out += " -" + std::to_string(y);
                }
                out += "; ";
            }
        return out;
    }

    // The boxes of every kind, drawn through the image view in the reference layout.
    void Draw()
    {
        Command(ID_VIEW_MODE_ETALON);
        ASSERT_EQ(view->GetViewMode(), 1);
        CObjectTreePres* tree = frame->GetProject()->GetObjectTree();
        CTemplateObjectPres* blocks = tree->FindPresentation(Layout()->GetBlocks());
        CTemplateObjectPres* alternative = tree->FindPresentation(Layout()->GetAlternative(0));
        ASSERT_TRUE(blocks && alternative);
        ITemplateObject* sender = blocks->CreateBlock(BT_Text, false, nullptr)->GetObject();
        sender->SetName(u"Sender");
        ITemplateObject* lines = blocks->CreateBlock(BT_Table, false, nullptr)->GetObject();
        lines->SetName(u"Lines");
        for (const char16_t* name : {u"Article", u"Quantity", u"Amount"})
            dynamic_cast<ITemplateObject*>(dynamic_cast<ITableBlock*>(lines)->CreateColumn(BT_Text, -1))->SetName(name);
        ITemplateObject* stamp = alternative->CreateChildElement(ET_StaticText, u"Stamp", nullptr)->GetObject();
        ITemplateObject* mark = alternative->CreateChildElement(ET_ImageObject, u"Mark", nullptr)->GetObject();
        Settle();
        Command(ID_VIEW_MODE_ETALON);
        ASSERT_EQ(view->GetViewMode(), 1);
        // The page's image objects, one of which gives the mark its box.
        Command(ID_EXTRACT_IMAGE_OBJECTS);
        // Saved here, so that what follows is the only change.
        Command(ID_SAVE_PROJECT);
        ASSERT_FALSE(frame->GetProject()->IsModified());

        CLayoutPresentation* objects = view->GetCurrentPage()->GetLayer(CPageLayers::LS_ImageObjects);
        ASSERT_NE(objects, nullptr);
        CRect objectBox;
        for (int i = 0; i < objects->GetCount() && objectBox.IsRectEmpty(); i++)
            if (objects->GetAt(i)->GetKind() != BK_PrerecognitionArea && objects->GetAt(i)->GetEngineBox())
                objectBox = objects->GetAt(i)->GetEngineBox()->GetRegion()->GetBoundingRect();
        ASSERT_FALSE(objectBox.IsRectEmpty());

        CImageToolHost& host = view->GetToolHost();
        host.AddBoxToPage(view->GetCurrentPage(), CElementReference(sender), Part(0.05, 0.05, 0.40, 0.12));
        host.AddBoxToPage(view->GetCurrentPage(), CElementReference(stamp), Part(0.55, 0.05, 0.90, 0.10));
        host.AddBoxToPage(view->GetCurrentPage(), CElementReference(mark), objectBox);
        const CRect table = Part(0.05, 0.45, 0.95, 0.70);
        host.AddBoxToPage(view->GetCurrentPage(), CElementReference(lines), table);
        Settle();

        // Two vertical splitters and a row splitter, then a column into the first and the last part.
        CAlterableTableBlockBox* block = ShownTableBlock();
        ASSERT_NE(block, nullptr);
        const int y = table.CenterPoint().y;
        block->AddSplitter(CPoint(table.left + table.Width() / 3, y), SO_Vertical);
        block->AddSplitter(CPoint(table.left + 2 * table.Width() / 3, y), SO_Vertical);
        block->AddSplitter(CPoint(table.CenterPoint().x, table.top + 60), SO_Horizontal);
        for (const int x : {table.left + 10, table.right - 10}) {
            view->ActivateBox(block);
            block->SelectColumnAt(CPoint(x, y));
            CArray<CFreeColumnItem> free;
            block->GetFreeColumns(free);
            ASSERT_FALSE(free.IsEmpty());
            // The command the block's menu sends.
            view->SendMessage(WM_COMMAND, MAKEWPARAM(free[0].CommandId, 0));
            Settle();
        }
    }

    // Runs the steps up to `last`, saves, closes and reopens; the reference layout must read as
    // it did before the save.
    void RunUpTo(int last)
    {
        CopySample(folder.Path() / ("Run" + std::to_string(last)));
        Open();
        Draw();
        const std::string drawn = Describe();
        EXPECT_NE(drawn.find(" Article["), std::string::npos) << drawn;
        EXPECT_NE(drawn.find(" |"), std::string::npos) << drawn;
        // Drawing is a change of the project, which its title shows and closing asks about.
        EXPECT_TRUE(frame->GetProject()->IsModified());
        EXPECT_NE(frame->GetWindowText().Find(u'*'), -1) << frame->GetWindowText().ToUtf8();
        ITemplateObject* lines = Named(Layout()->GetBlocks(), u"Lines");
        for (int step = BindTable; step <= last; step++) {
            SCOPED_TRACE("step " + std::to_string(step));
            if (step == BindTable) {
                CTemplateObjectPres* alternative = frame->GetProject()->GetObjectTree()->FindPresentation(Layout()->GetAlternative(0));
                ITemplateObject* positions = alternative->CreateChildElement(ET_Table, u"Positions", nullptr)->GetObject();
                dynamic_cast<ITableElement*>(positions)->SetTableBlock(dynamic_cast<IBlock*>(lines));
            } else if (step == Match || step == MatchAgain) {
                Command(ID_MATCH_PAGE);
            } else if (step == SetSource) {
                IBlockAlternativeSource* source = dynamic_cast<IBlock*>(lines)->GetAlternativeSource(0);
                source->SetSourceElementUsed(true);
                source->SetSourceElement(CElementReference(Named(Layout()->GetAlternative(0), u"Positions")));
            }
            Settle();
            // What was drawn is still on the page (the view shows the page's layout).
            EXPECT_EQ(Describe(), drawn);
        }
        OstraTest::TakeMessages();
        Command(ID_SAVE_PROJECT);
        frame->CloseProject(false);
        view = nullptr;
        Settle();
        Open();
        EXPECT_EQ(Describe(), drawn);
        frame->CloseProject(false);
        view = nullptr;
        Settle();
    }
};

TEST_F(ReferenceRoundTripTest, EveryBoxKindSurvivesSaveAfterEachStepOfBuildingATable)
{
    settings.LayoutScaleType = LST_Width;
    settings.LayoutShowMode = 3;
    for (int last = DrawBoxes; last <= MatchAgain; last++) {
        SCOPED_TRACE("saved after step " + std::to_string(last));
        RunUpTo(last);
        if (HasFatalFailure()) return;
    }
}

TEST_F(ReferenceRoundTripTest, PlacingAColumnIsAChangeOfThePageAndTheProject)
{
    CRect table;
    ITemplateObject* lines = OpenWithTableBlock(table);
    ASSERT_NE(lines, nullptr);
    Command(ID_SAVE_PROJECT);
    ASSERT_FALSE(frame->GetProject()->IsModified());

    CAlterableTableBlockBox* block = ShownTableBlock();
    ASSERT_NE(block, nullptr);
    view->ActivateBox(block);
    block->SelectColumnAt(table.CenterPoint());
    CArray<CFreeColumnItem> free;
    block->GetFreeColumns(free);
    ASSERT_EQ(free.Size(), 1);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(free[0].CommandId, 0));
    Settle();
    ASSERT_TRUE(Page()->HasReferenceLayoutChanges());
    EXPECT_TRUE(frame->GetProject()->IsModified());
    EXPECT_NE(frame->GetWindowText().Find(u'*'), -1) << frame->GetWindowText().ToUtf8();
    EXPECT_NE(view->GetWindowText().Find(u'*'), -1) << view->GetWindowText().ToUtf8();
}

TEST_F(ReferenceRoundTripTest, ADragInsideTheSelectedTableBlocksBoxWithTheCreateBoxToolMovesIt)
{
    CRect table;
    ITemplateObject* lines = OpenWithTableBlock(table);
    ASSERT_NE(lines, nullptr);
    CAlterableTableBlockBox* block = ShownTableBlock();
    ASSERT_NE(block, nullptr);
    const CPoint inside(table.left + table.Width() / 3, table.CenterPoint().y);
    block->AddSplitter(CPoint(table.CenterPoint().x, inside.y), SO_Vertical);
    block->AddSplitter(CPoint(inside.x, table.top + 60), SO_Horizontal);
    block->SelectColumnAt(CPoint(table.right - 10, inside.y));
    CArray<CFreeColumnItem> free;
    block->GetFreeColumns(free);
    ASSERT_FALSE(free.IsEmpty());
    block->AssignColumn(free[0].CommandId);
    frame->GetProject()->GetObjectTree()->SelectObject(lines);
    Command(ID_TOOL_CREATE_BOX);
    ASSERT_EQ(view->GetCurrentToolId(), static_cast<int>(ID_TOOL_CREATE_BOX));
    OstraTest::TakeMessages();

    // The press inside the box, away from its splitter and edges, and a drag down and right.
    auto client = [&](CPoint image) {
        const CPageCoordinates& c = view->GetCurrentPage()->Coordinates();
        const CPoint doc = c.LayoutToView(c.ImageToLayout(image));
        return CPoint(doc.x - view->GetScrollPosition().x, doc.y - view->GetScrollPosition().y);
    };
    const CSize offset(60, 40);
    CImageToolHost& host = view->GetToolHost();
    host.OnLButtonDown(MK_LBUTTON, client(inside));
    host.OnMouseMove(MK_LBUTTON, client(inside + CSize(8, 8)));
    host.OnMouseMove(MK_LBUTTON, client(inside + offset));
    // The view paints while the button is held.
    view->Invalidate();
    Settle();
    host.OnLButtonUp(0, client(inside + offset));
    Settle();
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    IBoxes* boxes = Page()->GetReferenceLayout()->GetBlockBoxes();
    ASSERT_EQ(boxes->GetSize(), 1);
    const CRect moved = boxes->GetAt(0)->GetRegion()->GetBoundingRect();
    // The scale turns the drag into whole view pixels: a pixel or two either way.
    EXPECT_NEAR(moved.left, table.left + offset.cx, 3);
    EXPECT_NEAR(moved.top, table.top + offset.cy, 3);
    EXPECT_EQ(moved.Size(), table.Size());
}

} // namespace

// A project saved with Ctrl+S, and the same project closed and opened again, reads as unchanged
// in the title and in the image pane's caption, and closing it asks nothing, whatever kind of
// reference box its page holds.
TEST_F(ReferenceRoundTripTest, ASavedOrReopenedProjectIsUnchangedWithEachKindOfReferenceBox)
{
    settings.LayoutScaleType = LST_Width;
    const struct {
        const char* Kind;
        std::function<ITemplateObject*(CObjectTreePres&)> Make;
    } kinds[] = {
        {"a block", [&](CObjectTreePres& tree) { return tree.FindPresentation(Layout()->GetBlocks())->CreateBlock(BT_Text, false, nullptr)->GetObject(); }},
        {"a table block",
            [&](CObjectTreePres& tree) {
                ITemplateObject* lines = tree.FindPresentation(Layout()->GetBlocks())->CreateBlock(BT_Table, false, nullptr)->GetObject();
                dynamic_cast<ITableBlock*>(lines)->CreateColumn(BT_Text, -1);
                return lines;
            }},
        {"an element",
            [&](CObjectTreePres& tree) {
                return tree.FindPresentation(Layout()->GetAlternative(0))->CreateChildElement(ET_StaticText, u"Stamp", nullptr)->GetObject();
            }},
    };
    int run = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Kind);
        CopySample(folder.Path() / ("Kind" + std::to_string(++run)));
        Open();
        ITemplateObject* object = kind.Make(*frame->GetProject()->GetObjectTree());
        Command(ID_VIEW_MODE_ETALON);
        view->GetToolHost().AddBoxToPage(view->GetCurrentPage(), CElementReference(object), Part(0.10, 0.40, 0.90, 0.60));
        Settle();
        ASSERT_TRUE(frame->GetProject()->IsModified());
        EXPECT_NE(view->GetWindowText().Find(u'*'), -1) << view->GetWindowText().ToUtf8();
        auto expectUnchanged = [&](const char* when) {
            SCOPED_TRACE(when);
            Settle();
            EXPECT_FALSE(frame->GetProject()->IsModified());
            EXPECT_EQ(frame->GetWindowText().Find(u'*'), -1) << frame->GetWindowText().ToUtf8();
            EXPECT_EQ(view->GetWindowText().Find(u'*'), -1) << view->GetWindowText().ToUtf8();
        };
        view->SetFocus();
        ASSERT_TRUE(runXdotool({"key", "ctrl+s", "sleep", "0.3"}));
        expectUnchanged("saved with Ctrl+S");

        frame->CloseProject(false);
        Open();
        expectUnchanged("reopened");
        Command(ID_VIEW_MODE_ETALON);
        ASSERT_EQ(Page()->GetReferenceLayout()->GetBlockBoxes()->GetSize() + Page()->GetReferenceLayout()->GetElementBoxes()->GetSize(), 1);
        expectUnchanged("reopened, its reference layout shown");
        CRecordedAnswers answers;
        {
            TObj::CMessageHandlerSwitcher answering(&answers);
            frame->CloseProject(true);
        }
        EXPECT_TRUE(answers.Asked.empty()) << answers.Asked.front().ToUtf8();
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
        view = nullptr;
        Settle();
    }
}
