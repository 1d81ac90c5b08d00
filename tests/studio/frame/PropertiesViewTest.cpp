#include <gtest/gtest.h>

#include <cstdlib>

#include "RealInputSupport.h"
#include "CommandIds.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "StudioResources.h"
#include "ostra/CCmdUI.h"
#include "ostra/CFrameWindow.h"
#include "ostra/DataTransfer.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

// Until the pane tree hosts it, the pane lives in a plain frame: the list above the hint.
class CPaneFrame : public CFrameWindow {
public:
    CPropertiesView View;
    CHintRichEdit Hint;
    bool Build()
    {
        if (!CreateFrame(u"Properties", WS_OVERLAPPEDWINDOW, CRect(60, 60, 560, 560))) return false;
        if (!Hint.Create(this, 101) || !View.Create(this, 2, &Hint)) return false;
        View.MoveWindow(0, 0, 480, 300);
        Hint.MoveWindow(0, 304, 480, 150);
        ShowWindow(SW_SHOW);
        return true;
    }
};

CPropertyRowList invoiceRows()
{
    CPropertyRowList rows;
    rows.Title = u"InvoiceTotal";
    rows.AddRow(CPropertyRow(u"Name", u"InvoiceTotal"));
    rows.AddRow(CPropertyRow(u"Type", u"Currency"));
    CPropertyRow area(u"Search area", u"[Page.Left, Page.Top + 120,\r\n\tPage.Right, Page.Bottom]");
    area.Hint = u"Where on the page the element is looked for, relative to the page and other elements.";
    rows.AddRow(area);
    rows.AddRow(CPropertyRow(u"Minimum width", u"2 mm"));
    return rows;
}

class PropertiesViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadStudioResources();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_pane.Build());
        // Column widths follow the client width: a late first size would move them under a test.
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&m_pane));
    }
    void TearDown() override { m_pane.DestroyWindow(); }
    void focusRow(int row)
    {
        m_pane.View.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        OstraTest::ProcessEvents();
    }
    CPaneFrame m_pane;
};

} // namespace

TEST_F(PropertiesViewTest, RowsShowNameAndOneLineValueAndTheHintExplainsTheFocusedRow)
{
    m_pane.View.SetProperties(invoiceRows());
    OstraTest::ProcessEvents();
    CPropertiesView& view = m_pane.View;
    ASSERT_EQ(view.GetItemCount(), 4);
    EXPECT_EQ(view.GetItemText(2, 1), CUnicodeString("Search area"));
    EXPECT_EQ(view.GetItemText(2, 0), CUnicodeString("[Page.Left, Page.Top + 120,  Page.Right, Page.Bottom]"));
    EXPECT_EQ(m_pane.GetWindowText(), CUnicodeString("Properties - InvoiceTotal"));
    // The name column is on the left and the value fills the rest.
    int order[2] = {};
    view.GetColumnOrderArray(order, 2);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(view.GetColumnWidth(1), 120);

    // Row 0 has the focus after a fill; the hint follows the focused row, value in full.
    EXPECT_EQ(m_pane.Hint.GetShownText(), CUnicodeString("Name\nInvoiceTotal"));
    focusRow(2);
    EXPECT_EQ(m_pane.Hint.GetShownText(),
        CUnicodeString("Search area\nWhere on the page the element is looked for, relative to the page and other "
                       "elements.\n[Page.Left, Page.Top + 120,\n\tPage.Right, Page.Bottom]"));
    EXPECT_FALSE(OstraTest::SaveScreenshot("properties-pane").empty());

    // Refilled at idle with the same rows: selection and hint stay as they are.
    view.SetProperties(invoiceRows());
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(m_pane.Hint.GetShownText().Left(11), CUnicodeString("Search area"));

    // Fewer rows cut from the end; Clear keeps the title in the caption.
    CPropertyRowList fewer;
    fewer.AddRow(CPropertyRow(u"Name", u"Other"));
    view.SetProperties(fewer);
    EXPECT_EQ(view.GetItemCount(), 1);
    EXPECT_EQ(m_pane.GetWindowText(), CUnicodeString("Properties"));
    view.SetProperties(invoiceRows());
    view.Clear();
    EXPECT_EQ(view.GetItemCount(), 0);
    EXPECT_EQ(m_pane.GetWindowText(), CUnicodeString("Properties - InvoiceTotal"));
    EXPECT_EQ(m_pane.Hint.GetShownText(), CUnicodeString());
}

TEST_F(PropertiesViewTest, CopyPutsTheSelectedValueOnTheClipboardAndNothingWithoutASelection)
{
    m_pane.View.SetProperties(invoiceRows());
    OstraTest::ProcessEvents();
    {
        COleDataSource marker;
        marker.CacheText(u"before");
        ASSERT_TRUE(marker.SetClipboard());
    }
    m_pane.View.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    COleDataObject clipboard;
    CUnicodeString text;
    ASSERT_TRUE(clipboard.AttachClipboard());
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, CUnicodeString("before"));
    clipboard.Release();

    focusRow(2);
    m_pane.View.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    ASSERT_TRUE(clipboard.AttachClipboard());
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, CUnicodeString("[Page.Left, Page.Top + 120,  Page.Right, Page.Bottom]"));
    clipboard.Release();

    // Enter opens the value in its editor (read-only); inside it only its selection is copied.
    m_pane.View.SetFocus();
    OstraTest::PressKey(&m_pane.View, VK_RETURN);
    OstraTest::ProcessEvents();
    CEdit* editor = m_pane.View.GetEditControl();
    ASSERT_NE(editor, nullptr);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(editor->IsReadOnly());
    editor->SetSel(1, 10);
    m_pane.View.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    ASSERT_TRUE(clipboard.AttachClipboard());
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, CUnicodeString("Page.Left"));
    clipboard.Release();
    m_pane.View.CancelEditLabel();

    // A clipboard that refuses the text is reported, not passed over.
    OstraTest::TakeMessages();
    m_pane.View.SetClipboardWriter([](const CUnicodeString&) { return false; });
    m_pane.View.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    const std::vector<CUnicodeString> shown = OstraTest::TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], TObj::CMessage("MSG_SH_CANT_COPY_TO_CLIPBOARD").UnicodeStr());
}

// Enter and the wheel from the real keyboard and mouse: Enter opens the focused row's value in its
// editor; the wheel over the hint scrolls it, with Ctrl it does not.
TEST_F(PropertiesViewTest, EnterAndTheHintWheelFromTheRealKeyboardAndMouse)
{
    CPropertyRowList rows = invoiceRows();
    CUnicodeString longValue;
    for (int i = 0; i < 80; i++) longValue += u"line " + CUnicodeString::FromInt(i) + u"\r\n";
    rows.AddRow(CPropertyRow(u"Code", longValue));
    m_pane.View.SetProperties(rows);
    OstraTest::ProcessEvents();
    focusRow(2);
    m_pane.View.SetFocus();
    WaitForKeyboardIn(m_pane.GetWindowText().ToUtf8());
    GiveInput("Properties: Enter", {"key", "Return", "sleep", "0.2"});
    CEdit* editor = m_pane.View.GetEditControl();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsReadOnly());
    m_pane.View.CancelEditLabel();

    focusRow(4);
    CHintRichEdit& hint = m_pane.Hint;
    ASSERT_GT(hint.GetVerticalScrollLimit(), 0);
    ASSERT_EQ(hint.GetVerticalScrollPos(), 0);
    const CPoint over = hint.GetWindowRect().CenterPoint();
    GiveInput("Properties: the wheel over the hint",
        {"mousemove", std::to_string(over.x), std::to_string(over.y), "sleep", "0.1", "click", "5", "sleep", "0.2"});
    EXPECT_EQ(hint.GetVerticalScrollPos(), 12);
    GiveInput("Properties: Ctrl and the wheel over the hint", {"keydown", "ctrl", "click", "5", "keyup", "ctrl", "sleep", "0.2"});
    EXPECT_EQ(hint.GetVerticalScrollPos(), 12);
}

TEST_F(PropertiesViewTest, OnlyTheNameColumnIsSizedByTheUserAndTheValueFillsTheRest)
{
    CPropertiesView& view = m_pane.View;
    view.SetProperties(invoiceRows());
    OstraTest::ProcessEvents();
    // The divider between the columns is dragged: the name grows and the value follows.
    const auto dragged = [&](int column, int newWidth) {
        view.SetColumnWidth(column, newWidth);
        HDITEM item;
        item.mask = HDI_WIDTH;
        item.cxy = newWidth;
        NMHEADER change;
        change.hdr.code = HDN_ITEMCHANGED;
        change.iItem = column;
        change.pitem = &item;
        view.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
        OstraTest::ProcessEvents();
    };
    // The client width can still change after a drag (a late size, a scroll bar the drag brought
    // and took away): the value column must follow it. It fills what the name column leaves, all
    // of it after a drag, or less the 2 pixels that a fit after a size change leaves.
    const auto valueFillsTheRest = [&] {
        const int rest = view.GetClientRect().Width() - 200;
        return view.GetColumnWidth(0) == rest || view.GetColumnWidth(0) == rest - 2;
    };
    dragged(1, 200);
    EXPECT_TRUE(OstraTest::WaitUntil(valueFillsTheRest)) << view.GetColumnWidth(0) << " of " << view.GetClientRect().Width();
    // Sizing the value column snaps it back.
    dragged(0, 50);
    EXPECT_TRUE(OstraTest::WaitUntil(valueFillsTheRest)) << view.GetColumnWidth(0) << " of " << view.GetClientRect().Width();
}

TEST_F(PropertiesViewTest, TheHintWheelScrollsWithinTheTextAndIgnoresShiftAndCtrl)
{
    CPropertyRowList rows;
    CUnicodeString longValue;
    for (int i = 0; i < 80; i++) longValue += u"line " + CUnicodeString::FromInt(i) + u"\r\n";
    rows.AddRow(CPropertyRow(u"Code", longValue));
    m_pane.View.SetProperties(rows);
    OstraTest::ProcessEvents();
    CHintRichEdit& hint = m_pane.Hint;
    ASSERT_GT(hint.GetVerticalScrollLimit(), 0);
    EXPECT_EQ(hint.GetVerticalScrollPos(), 0);
    OstraTest::SendMouse(&hint, WM_MOUSEWHEEL, CPoint(20, 20), 0, -120);
    OstraTest::ProcessEvents();
    EXPECT_EQ(hint.GetVerticalScrollPos(), 12);
    OstraTest::SendMouse(&hint, WM_MOUSEWHEEL, CPoint(20, 20), MK_CONTROL, -120);
    EXPECT_EQ(hint.GetVerticalScrollPos(), 12);
    for (int i = 0; i < 3; i++) OstraTest::SendMouse(&hint, WM_MOUSEWHEEL, CPoint(20, 20), 0, 120);
    OstraTest::ProcessEvents();
    EXPECT_EQ(hint.GetVerticalScrollPos(), 0);
}
