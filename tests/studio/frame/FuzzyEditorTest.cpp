// The fuzzy-interval editor in real windows: typing bounds and slope pairs, an invalid interval
// refused on OK, the graph changed with the mouse, the mode switch of the free-standing tool.
#include <gtest/gtest.h>

#include <climits>

#include "PageMouseSupport.h"
#include "RealInputSupport.h"
#include "StandaloneDialogTest.h"
#include "Dialogs/Editors/CFuzzyEditor.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

enum : UINT { A = 1476, B = 1477, LeftQuality = 1478, LeftDistance = 1479, D = 1480, C = 1481, RightQuality = 1482,
    RightDistance = 1483, Readable = 1484, DistanceMode = 1485, IntegerMode = 1486, View = 1471, MoveLeft = 1474, ZoomIn = 1472,
    ZoomRect = 1718 };

class FuzzyEditorTest : public StandaloneDialogTest {
protected:
    // Types into an edit as the user does: the edit has the focus while its text changes.
    static void type(CDialog& dialog, UINT id, const CUnicodeString& text)
    {
        dialog.GetDlgItem(id)->SetFocus();
        OstraTest::ProcessEvents();
        dialog.SetDlgItemText(id, text);
        OstraTest::ProcessEvents();
    }
};

TEST_F(FuzzyEditorTest, TypingKeepsBoundsSlopesAndGraphTogether)
{
    CFuzzyEditor editor(true, false);
    editor.Create(static_cast<CWindow*>(nullptr));
    OstraTest::RunSoon([&] {
        OstraTest::ProcessEvents();
        EXPECT_EQ(editor.GetDlgItemText(Readable), CUnicodeString(u"{ 0, 5, 10, 15 }"));
        EXPECT_EQ(editor.GetDlgItemText(LeftDistance), CUnicodeString(u"1"));
        EXPECT_EQ(editor.GetDlgItemText(RightDistance), CUnicodeString(u"1"));
        double quality = 0;
        ASSERT_TRUE(editor.GetDlgItemText(LeftQuality).ToDouble(quality));
        EXPECT_DOUBLE_EQ(quality, 0.8);
        EXPECT_FALSE(editor.GetDlgItem(IntegerMode)->IsWindowEnabled());

        // Distance 2 at quality 0.5 beside b = 5 puts a at 1.
        type(editor, LeftDistance, u"2");
        type(editor, LeftQuality, u"0.5");
        EXPECT_EQ(editor.GetDlgItemText(A), CUnicodeString(u"1"));
        EXPECT_EQ(editor.GetInterval(), MakeFuzzyInterval(1, 5, 10, 15));
        // Quality 1 leaves the slope unbounded.
        type(editor, LeftQuality, u"1");
        EXPECT_EQ(editor.GetDlgItemText(A), u"-" + CMessage("MSG_SH_INT_MAX").UnicodeStr());
        EXPECT_EQ(editor.GetInterval().A, double(INT_MIN));
        type(editor, A, u"0");

        // b beyond c: the graph shows the message, its buttons go grey and OK refuses.
        type(editor, B, u"12");
        OstraTest::ProcessEvents();
        EXPECT_FALSE(editor.GetView().GetGraph().IsValid());
        EXPECT_FALSE(editor.GetDlgItem(ZoomIn)->IsWindowEnabled());
        OstraTest::TakeMessages();
        OstraTest::ClickButton(&editor, IDOK);
        OstraTest::ProcessEvents();
        const auto refusals = OstraTest::TakeMessages();
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0], CMessage("MSG_SH_INCORRECT_FUZZY_INTRVAL").UnicodeStr());
        EXPECT_TRUE(editor.GetSafeHwnd());
        type(editor, B, u"5");
        OstraTest::ProcessEvents();
        EXPECT_TRUE(editor.GetDlgItem(ZoomIn)->IsWindowEnabled());

        // Dragging corner c to the left rewrites c and the right slope's quality at once.
        const CUnicodeString qualityBefore = editor.GetDlgItemText(RightQuality);
        CFuzzyView& view = editor.GetView();
        CPoint handle;
        for (const auto& corner : view.GetGraph().GetCorners())
            if (corner.Handle && corner.Corner == 2) handle = corner.Point;
        ASSERT_NE(handle.x, 0);
        OstraTest::SendMouse(&view, WM_LBUTTONDOWN, handle, MK_LBUTTON);
        OstraTest::SendMouse(&view, WM_MOUSEMOVE, CPoint(handle.x - 40, handle.y), MK_LBUTTON);
        OstraTest::SendMouse(&view, WM_LBUTTONUP, CPoint(handle.x - 40, handle.y));
        OstraTest::ProcessEvents();
        int c = 0;
        ASSERT_TRUE(editor.GetDlgItemText(C).ToInt(c));
        EXPECT_LT(c, 10);
        EXPECT_GE(c, 5);
        EXPECT_NE(editor.GetDlgItemText(RightQuality), qualityBefore);
        EXPECT_EQ(editor.GetDlgItemText(Readable), FormatFuzzyInterval(editor.GetInterval(), true));
        EXPECT_FALSE(OstraTest::SaveScreenshot("fuzzy-editor").empty());
        OstraTest::ClickButton(&editor, IDOK);
    });
    ASSERT_EQ(editor.DoModal(), IDOK);
    EXPECT_TRUE(IsValidFuzzyInterval(editor.GetInterval()));
    EXPECT_LT(editor.GetInterval().C, 10);
}

// The tool's graph worked with the real mouse: a corner dragged to the left lowers its value, the
// wheel alone leaves the zoom, Ctrl and the wheel zoom in.
TEST_F(FuzzyEditorTest, TheRealMouseDragsACornerAndCtrlWithTheWheelZooms)
{
    CFuzzyEditor* tool = ShowFuzzyEditorTool(nullptr);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(WaitUntilPlaced(tool));
    CFuzzyView& view = tool->GetView();
    const CFuzzyGraph& graph = view.GetGraph();
    CPoint handle;
    for (const auto& corner : graph.GetCorners())
        if (corner.Handle && corner.Corner == 2) handle = corner.Point;
    ASSERT_NE(handle.x, 0);
    view.ClientToScreen(&handle);
    const int before = tool->GetInterval().C;
    ASSERT_TRUE(runXdotool(DragPressAndMove(handle, CPoint(handle.x - 40, handle.y))));
    ASSERT_TRUE(runXdotool(DragRelease));
    EXPECT_LT(tool->GetInterval().C, before);
    EXPECT_GT(tool->GetInterval().C, tool->GetInterval().B);

    const TObj::rational zoom = graph.GetZoomX();
    CPoint over(5, 5);
    tool->ClientToScreen(&over);
    GiveInput("Fuzzy: the wheel", {"mousemove", std::to_string(over.x), std::to_string(over.y), "sleep", "0.1", "click", "4", "sleep", "0.2"});
    EXPECT_EQ(graph.GetZoomX(), zoom);
    GiveInput("Fuzzy: Ctrl and the wheel", {"keydown", "ctrl", "click", "4", "keyup", "ctrl", "sleep", "0.2"});
    EXPECT_EQ(graph.GetZoomX(), zoom * TObj::rational(2));
    tool->SendMessage(WM_CLOSE);
    OstraTest::ProcessEvents();
}

TEST_F(FuzzyEditorTest, TheToolSwitchesModeToTheOtherDefault)
{
    CFuzzyEditor* tool = ShowFuzzyEditorTool(nullptr);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(ShowFuzzyEditorTool(nullptr), tool);   // one instance
    OstraTest::ProcessEvents();
    EXPECT_FALSE(tool->IsIntegerMode());
    EXPECT_EQ(tool->GetInterval(), MakeFuzzyInterval(0, 2000, 4000, 6000));
    EXPECT_TRUE(tool->GetDlgItem(IntegerMode)->IsWindowEnabled());
    EXPECT_FALSE(OstraTest::SaveScreenshot("fuzzy-editor-distance").empty());

    // Ctrl and the wheel over the dialog zoom the graph; the wheel alone does nothing.
    const CFuzzyGraph& graph = tool->GetView().GetGraph();
    const TObj::rational zoom = graph.GetZoomX();
    OstraTest::SendMouse(tool, WM_MOUSEWHEEL, CPoint(5, 5), 0, 120);
    EXPECT_EQ(graph.GetZoomX(), zoom);
    OstraTest::SendMouse(tool, WM_MOUSEWHEEL, CPoint(5, 5), MK_CONTROL, 120);
    EXPECT_EQ(graph.GetZoomX(), zoom * TObj::rational(2));

    // A zoom-rectangle drag cut short by the focus going away ends the mode and its button.
    auto* zoomRect = dynamic_cast<CButton*>(tool->GetDlgItem(ZoomRect));
    ASSERT_NE(zoomRect, nullptr);
    zoomRect->SetCheck(BST_CHECKED);
    tool->SendMessage(WM_COMMAND, MAKEWPARAM(ZoomRect, BN_CLICKED), reinterpret_cast<LPARAM>(zoomRect->GetSafeHwnd()));
    ASSERT_TRUE(graph.IsZoomRectMode());
    const CRect plot = graph.GetPlotRect();
    OstraTest::SendMouse(&tool->GetView(), WM_LBUTTONDOWN, CPoint(plot.left + 20, plot.top + 20), MK_LBUTTON);
    OstraTest::SendMouse(&tool->GetView(), WM_MOUSEMOVE, CPoint(plot.left + 60, plot.top + 50), MK_LBUTTON);
    tool->GetDlgItem(A)->SetFocus();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(graph.IsDragging());
    EXPECT_FALSE(graph.IsZoomRectMode());
    EXPECT_EQ(zoomRect->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(graph.GetZoomX(), zoom * TObj::rational(2)) << "no rectangle was zoomed to";

    OstraTest::ClickButton(tool, IntegerMode);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(tool->IsIntegerMode());
    EXPECT_EQ(tool->GetInterval(), MakeFuzzyInterval(0, 5, 10, 15));
    EXPECT_EQ(tool->GetDlgItemText(B), CUnicodeString(u"5"));
    EXPECT_TRUE(tool->GetView().GetGraph().IsIntegerMode());
    OstraTest::ClickButton(tool, IDCANCEL);
    OstraTest::ProcessEvents();
    EXPECT_EQ(GetFuzzyEditorTool(), nullptr);
}

} // namespace
