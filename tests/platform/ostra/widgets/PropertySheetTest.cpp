// Property sheets, modeless and modal: applying changed pages only, Apply's state, pages added
// and removed at run time, closing as cancel, questions to sibling pages.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CImageList.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/testing/GuiTestSupport.h"

using namespace Ostra;

namespace {

// Drives a property sheet with three pages that count what the sheet asks of them. An edit or a
// click reaches a page through its message map, which marks it modified; the sheet's buttons then
// lead to OnApply, and closing leads to OnCancel. The tests compare those counters with window
// handles and button states. The fixture adds the pages before the sheet has a window, so a test
// can open it with Create or DoModal.
class CTestPage : public CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTestPage(const char* key, LRESULT answer = 0) : CPropertyPage(key), m_answer(answer) {}
    int applied = 0, cancelled = 0, activated = 0;
    bool refuseApply = false;
    bool OnApply() override
    {
        // Counted before the answer is given, so a refused apply counts too: advanced reaches 1 on
        // the refusal and 2 on the OK that follows.
        applied++;
        return !refuseApply;
    }
    void OnCancel() override { cancelled++; }
    bool OnSetActive() override
    {
        activated++;
        return CPropertyPage::OnSetActive();
    }
    void OnChanged() { SetModified(true); }
    void OnEditChanged(UINT) { SetModified(true); }
    // Zero stands for no answer. With 40 stored and 2 passed in wParam the reply is 42, which
    // shows that the parameter arrived as well.
    LRESULT OnQuery(WPARAM wParam, LPARAM) { return m_answer ? m_answer + static_cast<LRESULT>(wParam) : 0; }

private:
    LRESULT m_answer;
};

// One map serves all the test pages: the range takes edit changes from control ids 1 to 0xffff,
// while the button 1102 needs its own entry for clicks.
BEGIN_MESSAGE_MAP(CTestPage, CPropertyPage)
    ON_CONTROL_RANGE(EN_CHANGE, 1, 0xffff, &CTestPage::OnEditChanged)
    ON_BN_CLICKED(1102, &CTestPage::OnChanged)
    ON_MESSAGE(PSM_QUERYSIBLINGS, &CTestPage::OnQuery)
END_MESSAGE_MAP()

class PropertySheetTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ASSERT_TRUE(frame.CreateFrame(u"Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&frame));
        // The order of these calls fixes the indexes the tests use: general 0, advanced 1, notes
        // 2.
        sheet.AddPage(&general);
        sheet.AddPage(&advanced);
        sheet.AddPage(&notes);
    }
    // Typing into a page's control, as a user would.
    void type(CPropertyPage& page, UINT id, const char16_t* text)
    {
        // The page must have been shown before, since a page without a window has no controls to
        // find.
        CWindow* edit = page.GetDlgItem(id);
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(text);
        OstraTest::ProcessEvents();
    }

    // Members are destroyed in reverse order: the pages first, while the sheet they leave still
    // exists, then the sheet, then the frame that owns it.
    CFrameWindow frame;
    CPropertySheet sheet{u"Properties"};
    CTestPage general{"IPP_SH_TEST_GENERAL"};
    CTestPage advanced{"IPP_SH_TEST_ADVANCED"};
    CTestPage notes{"IPP_SH_TEST_NOTES", 40};
};

} // namespace

TEST_F(PropertySheetTest, ModelessSheetAppliesChangedPagesOnly)
{
    ASSERT_TRUE(sheet.Create(&frame));
    EXPECT_EQ(sheet.GetWindowText(), TObj::CUnicodeString(u"Properties"));
    // Page windows are made when first shown.
    EXPECT_NE(general.GetSafeHwnd(), nullptr);
    EXPECT_EQ(advanced.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(sheet.IsButtonEnabled(ID_APPLY_NOW));
    // Controls sit where the page template puts them, read in the page's own coordinates: a
    // window manager moves the sheet meanwhile, so two readings through the screen may disagree.
    EXPECT_TRUE(OstraTest::WaitForWindowSize(&sheet));
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(general.GetDlgItem(1101)->GetWindowPlacement(&placement));
    EXPECT_EQ(CRect(placement.rcNormalPosition), general.MapDialogRect(CRect(60, 7, 190, 21)));

    type(general, 1101, u"Invoice");
    EXPECT_TRUE(general.IsModified());
    EXPECT_TRUE(general.IsButtonEnabled(ID_APPLY_NOW));
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_NE(advanced.GetSafeHwnd(), nullptr);
    EXPECT_EQ(advanced.activated, 1);

    // Apply is pressed while the unchanged advanced page is in front, so the counters show that
    // the modified mark decides who is applied, not which page is active.
    sheet.PressButton(ID_APPLY_NOW);
    EXPECT_EQ(general.applied, 1);
    EXPECT_EQ(advanced.applied, 0);
    EXPECT_EQ(notes.applied, 0);
    EXPECT_FALSE(general.IsModified());
    EXPECT_FALSE(sheet.IsButtonEnabled(ID_APPLY_NOW));

    type(advanced, 1201, u"12");
    advanced.refuseApply = true;
    // Moving away from the page that will refuse makes the later check for index 1 meaningful: the
    // sheet itself has to bring it back.
    sheet.SetActivePage(0);
    sheet.PressButton(ID_APPLY_NOW);
    // Still 1, because general was not changed after its first apply.
    EXPECT_EQ(general.applied, 1);
    EXPECT_EQ(advanced.applied, 1);
    // The refusing page is shown and keeps Apply enabled.
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(sheet.IsButtonEnabled(ID_APPLY_NOW));
    advanced.refuseApply = false;
    // The refused change is still pending, so OK applies advanced a second time, then closes the
    // sheet without calling OnCancel.
    sheet.PressButton(IDOK);
    EXPECT_EQ(advanced.applied, 2);
    EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
    EXPECT_EQ(general.cancelled + advanced.cancelled, 0);
}

TEST_F(PropertySheetTest, ClosingIsCancelForThePagesThatWereShown)
{
    ASSERT_TRUE(sheet.Create(&frame));
    // Pages 0 and 2 have now been shown and page 1 has not, which is why advanced gets no OnCancel
    // below.
    sheet.SetActivePage(2);
    type(notes, 1301, u"first line\nsecond");
    sheet.SendMessage(WM_CLOSE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
    EXPECT_EQ(general.cancelled, 1);
    EXPECT_EQ(advanced.cancelled, 0);
    EXPECT_EQ(notes.cancelled, 1);
    EXPECT_EQ(notes.applied, 0);
}

TEST_F(PropertySheetTest, PagesComeAndGoWhileTheSheetIsOpen)
{
    CImageList images;
    images.Create(16, 16, ILC_COLOR32, 0, 1);
    sheet.SetImageList(&images);
    ASSERT_TRUE(sheet.Create(&frame));
    sheet.SetActivePage(1);
    CTestPage inserted("IPP_SH_TEST_NOTES");
    // Inserting in front of the active page moves advanced from index 1 to 2, so the check below
    // compares the page and not its index.
    sheet.InsertPage(1, &inserted);
    EXPECT_EQ(sheet.GetPageCount(), 4);
    EXPECT_EQ(sheet.GetPageIndex(&inserted), 1);
    EXPECT_EQ(sheet.GetActivePage(), &advanced); // the shown page stays shown
    sheet.SetPageImage(1, 0);
    EXPECT_EQ(sheet.GetPageImage(1), 0);
    EXPECT_EQ(sheet.GetPageImage(2), -1);

    // The order is general, inserted, advanced, notes. Removing the active page at index 2 lets
    // notes move into its place and become the shown one.
    sheet.RemovePage(&advanced);
    EXPECT_EQ(advanced.GetSafeHwnd(), nullptr);
    EXPECT_EQ(advanced.GetSheet(), nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(sheet.GetActivePage(), &notes);
    sheet.SetCaption(u"Properties of Invoice");
    EXPECT_EQ(sheet.GetWindowText(), TObj::CUnicodeString(u"Properties of Invoice"));

    // A page that goes away leaves its sheet.
    sheet.SetActivePage(&inserted);
    {
        CTestPage shortLived("IPP_SH_TEST_ADVANCED");
        sheet.AddPage(&shortLived);
        sheet.SetActivePage(&shortLived);
    }
    EXPECT_EQ(sheet.GetPageCount(), 3);
    // The sheet is a fixture member and outlives this body, so its window goes while the local
    // image list and page still exist.
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, SiblingPagesAnswerQueries)
{
    ASSERT_TRUE(sheet.Create(&frame));
    // Only pages with a window are asked.
    EXPECT_EQ(general.QuerySiblings(2, 0), 0);
    sheet.SetActivePage(&notes);
    EXPECT_EQ(general.QuerySiblings(2, 0), 42);
    // General is asked and answers 0; had notes been asked too, the result would be 42.
    EXPECT_EQ(notes.QuerySiblings(2, 0), 0); // not itself
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ModalSheetEndsWhenItOrItsOwnerIsDestroyed)
{
    // Queued beforehand because DoModal does not return until the sheet ends; the task runs while
    // it waits.
    OstraTest::RunSoon([this] { sheet.DestroyWindow(); });
    EXPECT_EQ(sheet.DoModal(), -1);
    EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
    CTestPage page{"IPP_SH_TEST_GENERAL"};
    // This sheet names the frame as its owner, so destroying the frame below ends it as well.
    CPropertySheet owned(u"Owned", &frame);
    owned.AddPage(&page);
    OstraTest::RunSoon([this] { frame.DestroyWindow(); });
    EXPECT_EQ(owned.DoModal(), -1);
    EXPECT_EQ(owned.GetSafeHwnd(), nullptr);
    OstraTest::ProcessEvents();
}

TEST_F(PropertySheetTest, ModalSheetReturnsOkAfterApplying)
{
    OstraTest::RunSoon([this] {
        CWindow* check = general.GetDlgItem(1102);
        ASSERT_NE(check, nullptr);
        OstraTest::ClickButton(&general, 1102);
        EXPECT_TRUE(sheet.IsButtonEnabled(ID_APPLY_NOW));
        sheet.PressButton(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general.applied, 1);
    EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
}
