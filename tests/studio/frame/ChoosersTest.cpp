// The element-type, block-type and table-block choosers, run modally over the main frame as the
// training and the table pages run them.
#include <functional>

#include "../StudioProjectSupport.h"
#include "Dialogs/Editors/CSelectBlockDialog.h"
#include "Dialogs/Editors/CSelectBlockTypeDialog.h"
#include "Dialogs/Editors/CSelectElementTypeDlg.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/Types.h"
#include "ProjectFrameFixture.h"
#include "RealInputSupport.h"
#include "Project/CObjectTreePres.h"
#include "Project/TypeChoices.h"
#include "Views/CObjectsTreeView.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CUnicodeString;

namespace {

// Runs `script` once the dialog shows; the script ends the dialog.
template <class TDialog>
class CScripted : public TDialog {
public:
    using TDialog::TDialog;
    // Has to be set before DoModal, as OnInitDialog looks at it only once. While it is empty
    // nothing is queued, and the dialog then waits for a real user.
    std::function<void(CScripted&)> Script;
    bool OnInitDialog() override
    {
        // The base class goes first, so that the script finds the controls filled and the first
        // row chosen.
        const bool result = TDialog::OnInitDialog();
        // The script is queued instead of called, which lets OnInitDialog return before a script
        // ends the dialog. The queued call holds `this`, so the dialog object has to live until it
        // has run; here DoModal keeps it on the caller's stack.
        if (Script) OstraTest::RunSoon([this] {
            OstraTest::ProcessEvents();
            Script(*this);
        });
        return result;
    }
};

// Reads the first column only, top to bottom, as UTF-8 so that the rows compare with plain string
// literals.
std::vector<std::string> rowTexts(CListCtrl& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); i++) texts.push_back(list.GetItemText(i, 0).ToUtf8());
    return texts;
}

// Makes `row` the only selected row. A negative row, as in choose(list, -1), just clears the
// selection, which is how the tests reach the state where OK must be disabled.
void choose(CListCtrl& list, int row)
{
    for (int i = 0; i < list.GetItemCount(); i++) list.SetItemState(i, 0, LVIS_SELECTED);
    if (row >= 0) list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

class ChoosersTest : public ProjectFrameFixture {};

} // namespace

TEST_F(ChoosersTest, TheElementTypeChooserListsAWhiteGapTwiceAndKeepsTheQualityInPercent)
{
    const std::string gap = GetElementTypeName(ET_WhiteGap).ToUtf8();
    // Three types are offered but four rows come out, because the white gap takes one row per
    // orientation: row 0 static text, rows 1 and 2 the gap, row 3 the barcode.
    CScripted<CSelectElementTypeDlg> dialog(frame, TObj::CArray<int>{ET_StaticText, ET_WhiteGap, ET_Barcode}, 0.226);
    std::vector<std::string> rows;
    CUnicodeString label;
    // Starts with the value the test rejects, so a script that never runs cannot pass.
    bool okWithoutRow = true;
    dialog.Script = [&](CScripted<CSelectElementTypeDlg>& d) {
        rows = rowTexts(d.GetList());
        EXPECT_EQ(d.GetList().GetChosen(), 0); // the first row is chosen
        label = d.GetDlgItemText(1583);
        EXPECT_EQ(d.GetSlider().GetPos(), 23);
        choose(d.GetList(), -1);
        // The selection change has to be handled before the state of OK is read.
        OstraTest::ProcessEvents();
        okWithoutRow = d.GetDlgItem(IDOK)->IsWindowEnabled();
        // Row 2 is the second gap row, so it must come back as the white gap type with orientation
        // 1.
        choose(d.GetList(), 2);
        OstraTest::ProcessEvents();
        OstraTest::ClickButton(&d, IDOK);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{GetElementTypeName(ET_StaticText).ToUtf8(),
                        gap + " (" + GetWhiteGapOrientationName(0).ToUtf8() + ")",
                        gap + " (" + GetWhiteGapOrientationName(1).ToUtf8() + ")", GetElementTypeName(ET_Barcode).ToUtf8()}));
    EXPECT_EQ(label.ToUtf8(), "23%");
    EXPECT_FALSE(okWithoutRow);
    EXPECT_EQ(dialog.GetResultType(), ET_WhiteGap);
    EXPECT_EQ(dialog.GetResultOrientation(), 1);
    // The slider holds whole percents: 0.226 becomes position 23 and returns as 0.23, although the
    // script never moved it.
    EXPECT_DOUBLE_EQ(dialog.GetQuality(), 0.23);
    // A quality above 1 is refused by the constructor, before there is any window.
    EXPECT_THROW(CSelectElementTypeDlg(frame, TObj::CArray<int>{ET_StaticText}, 1.5), TObj::CInternalException);
}

TEST_F(ChoosersTest, AnEmptyOfferCanOnlyBeCancelledAndADoubleClickChoosesABlockType)
{
    CScripted<CSelectBlockTypeDialog> empty(frame, TObj::CArray<int>{});
    bool okEnabled = true;
    empty.Script = [&](CScripted<CSelectBlockTypeDialog>& d) {
        okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled();
        OstraTest::ClickButton(&d, IDOK); // disabled: nothing happens
        OstraTest::ClickButton(&d, IDCANCEL);
    };
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    EXPECT_FALSE(okEnabled);
    // The result type reads as 3 even though nothing was offered or chosen, so a caller has to go
    // by the IDCANCEL from DoModal.
    EXPECT_EQ(empty.GetResultType(), 3);

    CScripted<CSelectBlockTypeDialog> types(frame, TObj::CArray<int>{BT_Text, BT_Table, BT_Picture});
    std::vector<std::string> rows;
    types.Script = [&](CScripted<CSelectBlockTypeDialog>& d) {
        rows = rowTexts(d.GetList());
        choose(d.GetList(), 1);
        CRect rect;
        ASSERT_TRUE(d.GetList().GetItemRect(1, &rect, LVIR_BOUNDS));
        // GetItemRect answers in the list's own coordinates, which fit a message sent straight to
        // the list. The script presses no button afterwards: the double click alone has to end the
        // dialog with IDOK.
        OstraTest::SendMouse(&d.GetList(), WM_LBUTTONDBLCLK, rect.CenterPoint(), MK_LBUTTON);
    };
    EXPECT_EQ(types.DoModal(), IDOK);
    EXPECT_EQ(rows, (std::vector<std::string>{GetBlockTypeRowText(BT_Text).ToUtf8(), GetBlockTypeRowText(BT_Table).ToUtf8(),
                        GetBlockTypeRowText(BT_Picture).ToUtf8()}));
    EXPECT_EQ(types.GetResultType(), BT_Table);
}

// The same double click given with the real mouse.
TEST_F(ChoosersTest, ARealDoubleClickOnABlockTypeChoosesIt)
{
    CScripted<CSelectBlockTypeDialog> types(frame, TObj::CArray<int>{BT_Text, BT_Table, BT_Picture});
    types.Script = [&](CScripted<CSelectBlockTypeDialog>& d) {
        // The row's screen position is worked out only once the window is in place, or the pointer
        // would go to where the row used to be.
        ASSERT_TRUE(WaitUntilPlaced(&d));
        CRect rect;
        ASSERT_TRUE(d.GetList().GetItemRect(1, &rect, LVIR_BOUNDS));
        CPoint at = rect.CenterPoint();
        // The real pointer works in screen coordinates, unlike the sent message in the test above.
        // No row is chosen beforehand either, so the click itself has to select row 1.
        d.GetList().ClientToScreen(&at);
        DoubleClickAt("Block type: a double click on the second row", at);
    };
    EXPECT_EQ(types.DoModal(), IDOK);
    EXPECT_EQ(types.GetResultType(), BT_Table);
}

#ifdef SAMPLE_PROJECT
TEST_F(ChoosersTest, TheTableBlockChooserOffersTheCallersBlocks)
{
    frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
    // The root's first child is taken as the parent of the blocks; its children supply the offer.
    CTemplateObjectPres* blocks = frame->GetObjectsTreeView()->GetTreePresentation()->GetRootPresentation()->GetChildPres(0);
    ASSERT_NE(blocks, nullptr);
    TObj::CArray<IBlock*> offered;
    for (int i = 0; i < blocks->GetChildCount(); i++) offered.Add(dynamic_cast<IBlock*>(blocks->GetChildPres(i)->GetObject()));
    ASSERT_FALSE(offered.IsEmpty());
    TObj::CArray<IBlock*> one{offered[0]};

    // One block: it opens selected, OK returns it; a double click below the rows does nothing.
    CScripted<CSelectBlockDialog> dialog(&one, u"Table block of Items");
    CUnicodeString caption, tip;
    dialog.Script = [&](CScripted<CSelectBlockDialog>& d) {
        caption = d.GetWindowText();
        EXPECT_EQ(d.GetList().GetSelectedBlock(), one[0]);
        // A tip buffer shorter than the name gets the name cut, terminated.
        char16_t buffer[5] = {u'x', u'x', u'x', u'x', u'x'};
        NMLVGETINFOTIP info;
        info.pszText = buffer;
        // The stated size is 4 while the array holds 5. Three characters of the name and the
        // terminator fit, which is why the tip is later compared with fullName.Left(3), and the
        // fifth element is a guard that has to stay x.
        info.cchTextMax = 4;
        info.iItem = 0;
        LRESULT result = 0;
        d.GetList().OnGetInfoTip(&info.hdr, &result);
        tip = CUnicodeString(buffer);
        EXPECT_EQ(buffer[4], u'x'); // nothing written past the buffer
        // The selection is cleared first, so that the double click below the rows has no selected
        // block it could accept.
        choose(d.GetList(), -1);
        // With a single row at the top, a point 5 pixels above the lower edge of the list lies
        // under the rows.
        const CRect client = d.GetList().GetClientRect();
        OstraTest::SendMouse(&d.GetList(), WM_LBUTTONDBLCLK, CPoint(client.Width() / 2, client.bottom - 5), MK_LBUTTON);
        OstraTest::ProcessEvents();
        EXPECT_TRUE(d.GetSafeHwnd() != nullptr); // still open
        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        choose(d.GetList(), 0);
        OstraTest::ProcessEvents();
        OstraTest::ClickButton(&d, IDOK);
    };
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption.ToUtf8(), "Table block of Items");
    EXPECT_EQ(dialog.GetChosenBlock(), one[0]);
    CUnicodeString fullName;
    dynamic_cast<ITemplateObject*>(one[0])->GetFullName(fullName);
    EXPECT_EQ(tip, fullName.Left(3));
    // An empty offer is refused at construction here, whereas the block type chooser opens with
    // one and can only be cancelled.
    TObj::CArray<IBlock*> none;
    EXPECT_THROW(CSelectBlockDialog(&none, u""), TObj::CInternalException);
}
#endif
