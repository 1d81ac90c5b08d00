// The element choice dialog in a real window over a layout the engine holds.
#include "../ReferenceLayoutFixture.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "ProjectFrameFixture.h"
#include "Project/RepeatableElementSupport.h"
#include "ostra/testing/BarTestSupport.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CUnicodeString;
using namespace MorvathStudio;

namespace {

// Works the modal dialog from inside its own message loop. Each test builds the dialog for an
// owner element, queues a lambda, and then enters DoModal, which blocks while the lambda selects
// elements and presses OK. What the lambda reads goes into locals captured by reference, and the
// checks after DoModal compare them with the dialog's result.
class ElementChoiceDialogTest : public EngineFrameFixture, public CReferenceLayout {
protected:
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        BuildReferenceLayout();
    }
    // The combo entry whose text is `text`.
    static int Entry(CComboBox& combo, const char16_t* text) { return combo.FindStringExact(-1, text); }
};

TEST_F(ElementChoiceDialogTest, BuildsTheReferenceAsTheUserChoosesInstances)
{
    CElementChoiceDialog dialog(total, -1);
    dialog.Create(frame);
    CUnicodeString first, second, shownGroup;
    // Queued before DoModal, since nothing after that call runs until the dialog has closed.
    OstraTest::RunSoon([&] {
        CTreeElementChoice& tree = dialog.GetTree();
        // Opened from Total: Total is selected, its text names it.
        EXPECT_EQ(tree.GetSelectedObject(), total);
        first = dialog.GetDlgItemText(IDC_ELEMENT_CHOICE_REFERENCE);
        tree.SelectObject(amount);
        OstraTest::ProcessEvents();
        shownGroup = tree.GetItemText(tree.FindItem(items, tree.GetRootItem()));
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_ELEMENT_CHOICE_INSTANCE));
        // "CurrentInstance" is not offered outside the owner's groups.
        EXPECT_LT(Entry(*combo, u"CurrentInstance"), 0);
        // The choice applies to the innermost group: Row becomes Instance(3) once the number is
        // entered, while Items keeps LastFound.
        OstraTest::ChooseComboItem(combo, Entry(*combo, u"Instance #"));
        dialog.SetDlgItemText(IDC_ELEMENT_CHOICE_NUMBER, u"3");
        OstraTest::ProcessEvents();
        second = dialog.GetDlgItemText(IDC_ELEMENT_CHOICE_REFERENCE);
        OstraTest::SaveScreenshot("element-choice");
        OstraTest::ClickButton(&dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(first, u"Total");
    EXPECT_EQ(shownGroup, u"Items.LastFound");
    EXPECT_EQ(second.ToUtf8(), "Items.LastFound.Row.Instance(3).Amount");
    // The returned reference must format to the same text the dialog showed before OK.
    EXPECT_EQ(FormatElementReference(dialog.GetResult()).ToUtf8(), "Items.LastFound.Row.Instance(3).Amount");
}

TEST_F(ElementChoiceDialogTest, ConfirmingAReferenceTheOwnerMayNotHoldKeepsTheDialogOpen)
{
    CElementChoiceDialog dialog(amount, -1);
    dialog.Create(frame);
    dialog.PreselectText(u"Items.CurrentInstance.Row.LastFound.Amount");
    std::vector<CUnicodeString> messages;
    bool stillOpen = false;
    OstraTest::RunSoon([&] {
        // The owner itself is greyed but can be selected; OK refuses it with the engine's reason.
        EXPECT_EQ(dialog.GetTree().GetSelectedObject(), amount);
        // Drops earlier messages, so the count of one below covers the refused OK alone.
        OstraTest::TakeMessages();
        OstraTest::ClickButton(&dialog, IDOK);
        OstraTest::ProcessEvents();
        messages = OstraTest::TakeMessages();
        // The handle is tested first, so a destroyed window is not asked whether it is visible.
        stillOpen = dialog.GetSafeHwnd() != nullptr && dialog.IsWindowVisible();
        // An element the owner may refer to lets the second OK end DoModal.
        dialog.GetTree().SelectObject(date);
        OstraTest::ProcessEvents();
        OstraTest::ClickButton(&dialog, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages.size(), 1u);
    CUnicodeString reason;
    // Rebuilds the preselected reference, CurrentInstance for Items and LastFound for Row, so the
    // expected message comes from the engine and not from fixed wording.
    EXPECT_FALSE(amount->CanReference(CElementReference(amount, {IS_CurrentInstance, IS_LastFound}), &reason));
    EXPECT_EQ(messages[0], reason);
    EXPECT_EQ(FormatElementReference(dialog.GetResult()), u"Header.Date");
}

} // namespace
