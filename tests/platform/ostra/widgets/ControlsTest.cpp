// The small controls from a dialog template: check boxes with three states, radio groups, list
// boxes with data and several selected items, check lists, progress, spin buttons with their
// buddy, sliders, dates and rich text ranges.
#include <gtest/gtest.h>

#include <climits>

#include "WidgetFixture.h"
#include "ostra/CDialog.h"
#include "ostra/CFrameWindow.h"
#include "ostra/Controls.h"
#include "ostra/testing/WidgetTestSupport.h"

using namespace Ostra;

namespace {

class CControlsDialog : public CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    std::vector<std::pair<UINT, int>> scrolls; // code, position
    void OnVScroll(UINT code, UINT pos, CWindow*) { scrolls.emplace_back(code, static_cast<int>(pos)); }
};

BEGIN_MESSAGE_MAP(CControlsDialog, CDialog)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class ControlsTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ASSERT_TRUE(frame.CreateFrame(u"Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        ASSERT_TRUE(dialog.Create("IDD_SH_TEST_CONTROLS", &frame));
    }
    CFrameWindow frame;
    CControlsDialog dialog;
};

} // namespace

TEST_F(ControlsTest, ButtonsKeepTheirStates)
{
    CButton three, pinned, portrait, landscape;
    ASSERT_TRUE(three.SubclassDlgItem(1401, &dialog));
    ASSERT_TRUE(pinned.SubclassDlgItem(1402, &dialog));
    ASSERT_TRUE(portrait.SubclassDlgItem(1403, &dialog));
    ASSERT_TRUE(landscape.SubclassDlgItem(1404, &dialog));
    for (int state : {BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED}) {
        three.SetCheck(state);
        EXPECT_EQ(three.GetCheck(), state);
    }
    pinned.SetCheck(BST_CHECKED);
    EXPECT_EQ(pinned.GetCheck(), BST_CHECKED);
    // The dialog's own query and setter reach a push-like toggle as they reach a check box.
    EXPECT_EQ(dialog.IsDlgButtonChecked(1402), 1);
    dialog.CheckDlgButton(1402, 0);
    EXPECT_EQ(pinned.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1402), 0);
    landscape.SetCheck(BST_CHECKED);
    portrait.SetCheck(BST_CHECKED);
    EXPECT_EQ(landscape.GetCheck(), BST_UNCHECKED); // one of a group
}

TEST_F(ControlsTest, ListBoxesKeepDataAndSeveralSelections)
{
    CListBox list;
    ASSERT_TRUE(list.SubclassDlgItem(1405, &dialog));
    DWORD_PTR data = 10;
    for (const char16_t* text : {u"Invoice", u"Credit note", u"Receipt"}) {
        list.SetItemData(list.AddString(text), data);
        data += 10;
    }
    EXPECT_EQ(list.InsertString(1, u"Order"), 1);
    EXPECT_EQ(list.GetItemData(2), 20u);
    list.SetSel(0);
    list.SetSel(3);
    EXPECT_EQ(list.GetSelCount(), 2);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 3}));
    EXPECT_EQ(list.DeleteString(0), 3);
    EXPECT_EQ(list.GetText(0), TObj::CUnicodeString(u"Order"));
    EXPECT_EQ(list.GetItemData(1), 20u);
    EXPECT_EQ(list.FindStringExact(-1, u"receipt"), 2);
    EXPECT_EQ(list.DeleteString(7), -1);
    list.SetSel(-1, false);
    EXPECT_EQ(list.GetSelCount(), 0);

    CCheckListBox checks;
    ASSERT_TRUE(checks.SubclassDlgItem(1406, &dialog));
    checks.AddString(u"German");
    checks.AddString(u"French");
    checks.SetCheck(1, 1);
    EXPECT_EQ(checks.GetCheck(0), 0);
    EXPECT_EQ(checks.GetCheck(1), 1);
}

TEST_F(ControlsTest, RangesHoldTheirPositions)
{
    CProgressCtrl progress;
    ASSERT_TRUE(progress.SubclassDlgItem(1407, &dialog));
    progress.SetRange(10, 20);
    EXPECT_EQ(progress.SetPos(25), 10); // the range took the position to its start
    EXPECT_EQ(progress.GetPos(), 20);
    progress.SetStep(4);
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 14); // past the end it starts again

    CSpinButtonCtrl spin;
    CEdit buddy;
    ASSERT_TRUE(spin.SubclassDlgItem(1409, &dialog));
    ASSERT_TRUE(buddy.SubclassDlgItem(1408, &dialog));
    spin.SetBuddy(&buddy);
    spin.SetRange(1, 9999);
    spin.SetPos(0);
    EXPECT_EQ(spin.GetPos(), 1);
    EXPECT_EQ(buddy.GetWindowText(), TObj::CUnicodeString(u"1"));
    spin.SetPos(12000);
    EXPECT_EQ(buddy.GetWindowText(), TObj::CUnicodeString(u"9999"));
    buddy.SetWindowText(u"42");
    EXPECT_EQ(spin.GetPos(), 42);
    spin.Spin(+1);
    EXPECT_EQ(spin.GetPos(), 43);
    ASSERT_FALSE(dialog.scrolls.empty());
    EXPECT_EQ(dialog.scrolls.back(), (std::pair<UINT, int>{SB_THUMBPOSITION, 43}));
    // A range that runs downwards: up goes toward the upper bound.
    spin.SetRange(10, 0);
    spin.SetPos(5);
    spin.Spin(+1);
    EXPECT_EQ(spin.GetPos(), 4);
    // A step stops at either end of the range, also at the ends of the int range, whichever way
    // the range runs; a typed number beyond them is the nearest end.
    const struct {
        int lower, upper, from, delta, expected;
    } ends[] = {
        {1, INT_MAX, INT_MAX, +1, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, -1, INT_MIN},
        {INT_MAX, INT_MIN, INT_MIN, +1, INT_MIN},
        {INT_MAX, INT_MIN, INT_MAX, -1, INT_MAX},
        {0, 9, 9, +1, 9},
        {0, 9, 0, -1, 0},
    };
    for (const auto& end : ends) {
        spin.SetRange(end.lower, end.upper);
        spin.SetPos(end.from);
        spin.Spin(end.delta);
        EXPECT_EQ(spin.GetPos(), end.expected) << end.lower << ".." << end.upper << " from " << end.from << " by " << end.delta;
    }
    spin.SetRange(1, INT_MAX);
    buddy.SetWindowText(u"4294967297");
    EXPECT_EQ(spin.GetPos(), INT_MAX);
    buddy.SetWindowText(u"-4294967295");
    EXPECT_EQ(spin.GetPos(), 1);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.SubclassDlgItem(1410, &dialog));
    slider.SetRange(0, 50);
    slider.SetPos(70);
    EXPECT_EQ(slider.GetPos(), 50);
    EXPECT_EQ(slider.GetRangeMax(), 50);
}

TEST_F(ControlsTest, DatesAndRichTextRanges)
{
    CDateTimeCtrl date;
    ASSERT_TRUE(date.SubclassDlgItem(1411, &dialog));
    EXPECT_FALSE(date.SetDate({2026, 2, 29}));
    ASSERT_TRUE(date.SetDate({2024, 2, 29}));
    CDate read;
    ASSERT_TRUE(date.GetDate(read));
    EXPECT_EQ(read, (CDate{2024, 2, 29}));

    // The picker is made of inner windows that it destroys itself: destroying it leaves them to it.
    EXPECT_TRUE(date.DestroyWindow());
    EXPECT_EQ(date.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(1411), nullptr);

    CRichEditCtrl rich;
    ASSERT_TRUE(rich.SubclassDlgItem(1412, &dialog));
    rich.SetWindowText(u"Total amount due");
    rich.SetSel(0, 5);
    ASSERT_TRUE(rich.SetSelectionCharFormat({CFM_BOLD, CFE_BOLD}));
    rich.SetSel(6, 12);
    ASSERT_TRUE(rich.SetSelectionCharFormat({CFM_ITALIC, CFE_ITALIC}));
    struct Case {
        int at;
        DWORD effects;
    };
    for (const Case& c : {Case{1, CFE_BOLD}, Case{7, CFE_ITALIC}, Case{14, 0}}) {
        rich.SetSel(c.at, c.at + 1);
        CHARFORMAT format;
        rich.GetSelectionCharFormat(format);
        EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC), c.effects) << c.at;
    }
}

TEST_F(ControlsTest, EditsRefuseWhatTheirStyleAndLimitForbid)
{
    CEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(1408, &dialog));
    edit.ModifyStyle(0, ES_NUMBER);
    EXPECT_TRUE(OstraTest::TypeCharRefused(&edit, u'a'));
    EXPECT_FALSE(OstraTest::TypeCharRefused(&edit, u'5'));
    edit.SetLimitText(3);
    edit.SetWindowText(u"123");
    edit.SetSel(3, 3);
    EXPECT_TRUE(OstraTest::TypeCharRefused(&edit, u'4'));
    EXPECT_FALSE(OstraTest::TypeCharRefused(&edit, u'\b')); // backspace always goes through
    edit.SetSel(0, 1);
    EXPECT_FALSE(OstraTest::TypeCharRefused(&edit, u'9')); // replaces the selected digit
    // The program's own texts are not cut by the limit; replacing the selection is.
    edit.SetWindowText(u"123456");
    EXPECT_EQ(edit.GetWindowText(), TObj::CUnicodeString(u"123456"));
    edit.SetSel(0, 6);
    edit.ReplaceSel(u"98765");
    EXPECT_EQ(edit.GetWindowText(), TObj::CUnicodeString(u"987"));
}
