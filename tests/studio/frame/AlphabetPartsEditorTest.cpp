// The alphabet parts editor in real windows: letters picked in the symbols grid from a code page
// keep the letters the page does not hold, a switch to a subrange shows its own letters selected,
// the grid scrolls with its bar, the letters edit tidies what was typed, and empty letters are
// refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "XdotoolSupport.h"
#include "StandaloneDialogTest.h"
#include "Dialogs/Editors/CAlphabetPartsEditorDlg.h"
#include "Shared/CharacterSets.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

enum : UINT { Clear = 182, Counter = 186, Part = 1140, Letters = 1141, Code = 1144 };

class AlphabetPartsEditorTest : public StandaloneDialogTest {};

// The position among the offered code pages of the first whose characters hold `ch`.
int codePageHolding(char16_t ch)
{
    const auto pages = CharacterSets::GetCodePages();
    for (int i = 0; i < pages.Size(); i++)
        if (CharacterSets::GetCodePageSymbols(pages[i]).Find(ch) >= 0) return i;
    return -1;
}

// The first subrange holding `ch`, or (ch 0) the first with more characters than the grid shows.
int subrange(char16_t ch, int moreThan = 0)
{
    for (int i = 0; i < CharacterSets::GetSubrangeCount(); i++) {
        char32_t first = 0, last = 0;
        CharacterSets::GetSubrangeRange(i, first, last);
        if (ch != 0 ? (first <= ch && ch <= last) : int(last - first) > moreThan) return i;
    }
    return -1;
}

// Clicks a character of the grid as the user does.
void clickCharacter(CSymbolsWnd* grid, char16_t ch)
{
    const int index = grid->GetSymbols().Find(ch);
    ASSERT_GE(index, 0);
    const CSymbolsGrid& model = grid->GetGrid();
    const CRect cell = model.GetCellRect(index / model.GetColumns() - model.GetFirstRow(), index % model.GetColumns());
    ASSERT_FALSE(cell.IsRectEmpty());
    const CPoint centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    OstraTest::SendMouse(grid, WM_LBUTTONDOWN, centre, MK_LBUTTON);
    OstraTest::SendMouse(grid, WM_LBUTTONUP, centre);
    OstraTest::ProcessEvents();
}

TEST_F(AlphabetPartsEditorTest, GridTypingAndSwitchingKeepTheLetters)
{
    const int latin = codePageHolding(u'A');
    const int greek = subrange(u'\u03B2');
    const int large = subrange(0, 32 * 7);
    ASSERT_GE(latin, 0);
    ASSERT_GE(greek, 0);
    ASSERT_GE(large, 0);

    CAlphabetPartsEditorDlg editor;
    editor.SetLetters(u"\u03B2bab");
    EXPECT_EQ(editor.GetLetters(), CUnicodeString(u"ab\u03B2"));
    editor.m_caption = u"Part";
    OstraTest::RunSoon([&] {
        OstraTest::ProcessEvents();
        CSymbolsWnd* grid = editor.GetGrid();
        ASSERT_NE(grid, nullptr);

        // A Latin code page: a and b show selected; a click on A adds it and keeps beta.
        editor.ChooseCodePage(latin);
        EXPECT_EQ(editor.GetDlgItemText(Counter), CUnicodeString(u"2 / 3"));
        clickCharacter(grid, u'A');
        EXPECT_EQ(editor.GetLetters(), CUnicodeString(u"Aab\u03B2"));
        EXPECT_EQ(editor.GetDlgItemText(Letters), CUnicodeString(u"Aab\u03B2"));
        EXPECT_EQ(editor.GetDlgItemText(Code), CUnicodeString(u"0041"));
        EXPECT_EQ(editor.GetCurrentChar(), u'A');

        // The Greek subrange keeps the letters and shows only beta selected.
        editor.ChooseSubrange(greek);
        EXPECT_EQ(editor.GetLetters(), CUnicodeString(u"Aab\u03B2"));
        EXPECT_EQ(grid->GetSelection(), CUnicodeSet(u"\u03B2"));
        EXPECT_EQ(editor.GetDlgItemText(Counter), CUnicodeString(u"1 / 4"));

        // A subrange longer than the grid scrolls: End brings the last row in, and the bar follows.
        editor.ChooseSubrange(large);
        grid->SetFocus();
        OstraTest::ProcessEvents();
        grid->SendMessage(WM_KEYDOWN, 0x23 /* End */, 1);
        OstraTest::ProcessEvents();
        const CSymbolsGrid& model = grid->GetGrid();
        EXPECT_EQ(model.GetFirstRow(), model.GetLastFirstRow());
        EXPECT_GT(model.GetFirstRow(), 0);
        EXPECT_EQ(grid->GetScrollPos(SB_VERT), model.GetFirstRow());
        grid->SendMessage(WM_VSCROLL, SB_TOP, 0);
        EXPECT_EQ(model.GetFirstRow(), 0);
        // Home and End pressed on the keyboard take the focus to the first and the last cell, and
        // the rows follow; the keyboard stays in the grid.
        ASSERT_TRUE(runXdotool({"key", "Home", "sleep", "0.2"}));
        EXPECT_EQ(model.GetFirstRow(), 0);
        ASSERT_TRUE(runXdotool({"key", "End", "sleep", "0.2"}));
        EXPECT_EQ(model.GetFirstRow(), model.GetLastFirstRow());
        EXPECT_EQ(CWindow::GetFocus(), grid);
        grid->SendMessage(WM_VSCROLL, SB_TOP, 0);
        grid->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        EXPECT_EQ(model.GetFirstRow(), std::min(model.GetVisibleRows(), model.GetLastFirstRow()));

        // Typed letters are put in order without repeats when the edit loses the focus.
        editor.GetDlgItem(Letters)->SetFocus();
        OstraTest::ProcessEvents();
        editor.SetDlgItemText(Letters, u"cbaca");
        editor.GetDlgItem(Part)->SetFocus();
        OstraTest::ProcessEvents();
        EXPECT_EQ(editor.GetDlgItemText(Letters), CUnicodeString(u"abc"));
        EXPECT_EQ(editor.GetLetters(), CUnicodeString(u"abc"));

        editor.ChooseCodePage(latin);
        EXPECT_FALSE(OstraTest::SaveScreenshot("alphabet-parts-editor").empty());

        // Cleared letters are refused on OK.
        OstraTest::ClickButton(&editor, Clear);
        OstraTest::ProcessEvents();
        EXPECT_TRUE(grid->GetSelection().IsEmpty());
        OstraTest::TakeMessages();
        OstraTest::ClickButton(&editor, IDOK);
        OstraTest::ProcessEvents();
        const auto refusals = OstraTest::TakeMessages();
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0], CMessage("MSG_SH_ALPHABET_CANT_BE_EMPTY").UnicodeStr());

        editor.SetLetters(u"xy");
        editor.SetDlgItemText(Part, u"25");
        OstraTest::ClickButton(&editor, IDOK);
    });
    ASSERT_EQ(editor.DoModal(static_cast<CWindow*>(nullptr)), IDOK);
    EXPECT_EQ(editor.GetLetters(), CUnicodeString(u"xy"));
    EXPECT_DOUBLE_EQ(editor.m_part, 0.25);
}

} // namespace
