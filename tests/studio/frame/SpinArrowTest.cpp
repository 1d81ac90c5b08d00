// The arrows of the studio's spin buttons clicked with the real mouse, in each dialog that has
// them: a click moves the count in the edit beside them by one, within the range and no further,
// and the dialog hears of it as it does of a typed count; a held button goes on counting.
#include <filesystem>
#include <functional>
#include <string>

#include "../ReferenceLayoutFixture.h"
#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "Dialogs/Editors/CRepeatsDialog.h"
#include "Dialogs/Files/CImagePreprocessingDialog.h"
#include "Dialogs/Pages/CAssemblingDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "PageMouseSupport.h"
#include "RealInputSupport.h"
#include "Views/CBatchView.h"
#include "ostra/CListCtrl.h"
#include "ostra/testing/BarTestSupport.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

constexpr UINT IDC_MINIMUM_SPIN = 1366, IDC_MINIMUM_GIVEN = 1388, IDC_MINIMUM = 1390;

class SpinArrowTest : public PageMouseFixture {
protected:
    // Clicks on the spin's arrows in turn ('+' up, '-' down) and the counts the edit shows after
    // each, in the dialog `dialog` that the test's own code runs modally.
    void expectCounts(CDialog& dialog, UINT spinId, UINT editId, const std::string& clicks, const std::vector<int>& counts)
    {
        ASSERT_TRUE(OstraTest::WaitForWindowSize(&dialog));
        CWindow* spin = dialog.GetDlgItem(spinId);
        ASSERT_NE(spin, nullptr);
        ASSERT_TRUE(spin->IsWindowEnabled());
        for (size_t i = 0; i < clicks.size(); i++) {
            const bool up = clicks[i] == '+';
            ClickAt(dialog.GetTemplateKey() + (up ? ": the up arrow" : ": the down arrow"), SpinArrowPoint(spin, up));
            int shown = -1;
            EXPECT_TRUE(dialog.GetDlgItemText(editId).ToInt(shown));
            EXPECT_EQ(shown, counts[i]) << dialog.GetTemplateKey() << " after click " << i + 1 << " ('" << clicks[i] << "')";
        }
    }
    // Escape ends the dialog, as the user leaves it.
    void escape(const std::string& label) { GiveInput(label + ": Escape", {"key", "Escape"}); }
};

TEST_F(SpinArrowTest, AssembleDocumentsCountsWithinTheSelectedPages)
{
    CopySample(std::filesystem::path(scratch.Folder().Path()) / "Invoices");
    Open();
    CBatchView* batch = frame->GetBatchView();
    batch->SelectAll(false);
    for (int row : {0, 1}) batch->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    bool shown = false;
    WhenDialogIsUp<CAssemblingDialog>([&](CAssemblingDialog& dialog) {
        shown = true;
        OstraTest::ClickButton(&dialog, IDC_ASSEMBLE_BY_COUNT);
        // Two pages selected: documents of one or two pages.
        expectCounts(dialog, IDC_ASSEMBLE_PAGES_SPIN, IDC_ASSEMBLE_PAGES, "++--", {2, 2, 1, 1});
        escape("Assemble Documents");
    });
    batch->SendMessage(WM_COMMAND, ID_ASSEMBLE, 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frame->GetProject()->IsModified());
}

TEST_F(SpinArrowTest, PreprocessingCountsAndAHeldArrowGoesOnCounting)
{
    CImagePreprocessingDialog dialog(frame);
    OstraTest::RunSoon([&] {
        OstraTest::ClickButton(&dialog, IDC_PREPROCESS_ASSEMBLE);
        expectCounts(dialog, IDC_PREPROCESS_PAGES_SPIN, IDC_PREPROCESS_PAGES, "++--", {2, 3, 2, 1});
        // Held down, the arrow repeats its step as the toolkit does.
        const CPoint up = SpinArrowPoint(dialog.GetDlgItem(IDC_PREPROCESS_PAGES_SPIN), true);
        GiveInput("Preprocessing: the up arrow held", {"mousemove", std::to_string(up.x), std::to_string(up.y), "sleep", "0.05", "mousedown",
                                                          "1", "sleep", "1.5", "mouseup", "1"});
        int held = 0;
        EXPECT_TRUE(dialog.GetDlgItemText(IDC_PREPROCESS_PAGES).ToInt(held));
        EXPECT_GT(held, 3);
        EXPECT_LE(held, CImagePreprocessingDialog::MaxPagesPerDocument);
        escape("Preprocessing");
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(SpinArrowTest, RepeatsCountDownToNoneAndStopThere)
{
    CRepeatsDialog dialog(frame);
    OstraTest::RunSoon([&] {
        OstraTest::ClickButton(&dialog, IDC_MINIMUM_GIVEN);
        expectCounts(dialog, IDC_MINIMUM_SPIN, IDC_MINIMUM, "+---", {2, 1, 0, 0});
        escape("Repeats");
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Enter with the keyboard on the arrows presses the dialog's default button, as in the count's
// field beside them.
TEST_F(SpinArrowTest, EnterOnTheArrowsPressesOK)
{
    CRepeatsDialog dialog(frame);
    OstraTest::RunSoon([&] {
        OstraTest::ClickButton(&dialog, IDC_MINIMUM_GIVEN);
        expectCounts(dialog, IDC_MINIMUM_SPIN, IDC_MINIMUM, "+", {2});
        dialog.GetDlgItem(IDC_MINIMUM_SPIN)->SetFocus();
        WaitForKeyboardIn(dialog.GetWindowText().ToUtf8());
        GiveInput("Repeats: Enter on the arrows", {"key", "Return"});
        if (dialog.GetSafeHwnd() && dialog.IsWindowVisible()) escape("Repeats");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The reference the dialog builds follows the instance the arrows choose.
class ElementChoiceSpinTest : public EngineFrameFixture, public CReferenceLayout {
protected:
    void SetUp() override
    {
        EngineFrameFixture::SetUp();
        BuildReferenceLayout();
    }
};

TEST_F(ElementChoiceSpinTest, InstanceNumberCountsAndTheReferenceFollows)
{
    CElementChoiceDialog dialog(total, -1);
    dialog.Create(frame);
    CUnicodeString reference;
    OstraTest::RunSoon([&] {
        dialog.GetTree().SelectObject(amount);
        OstraTest::ProcessEvents();
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_ELEMENT_CHOICE_INSTANCE));
        OstraTest::ChooseComboItem(combo, combo->FindStringExact(-1, u"Instance #"));
        OstraTest::ProcessEvents();
        ASSERT_TRUE(OstraTest::WaitForWindowSize(&dialog));
        CWindow* spin = dialog.GetDlgItem(IDC_ELEMENT_CHOICE_SPIN);
        for (const char* label : {"up", "up"}) ClickAt(std::string("Choose Element: the ") + label + " arrow", SpinArrowPoint(spin, true));
        ClickAt("Choose Element: the down arrow", SpinArrowPoint(spin, false));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_ELEMENT_CHOICE_NUMBER), CUnicodeString(u"2"));
        reference = dialog.GetDlgItemText(IDC_ELEMENT_CHOICE_REFERENCE);
        GiveInput("Choose Element: Escape", {"key", "Escape"});
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(reference.ToUtf8(), "Items.LastFound.Row.Instance(2).Amount");
}

} // namespace
