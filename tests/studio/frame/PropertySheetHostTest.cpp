#include <gtest/gtest.h>

#include <cstdlib>

#include "Dialogs/Elements/CPropertiesDialog.h"
#include "Frame/CPropertySheetHost.h"
#include "Project/CPropertyRowList.h"
#include "StudioResources.h"
#include "ostra/CFrameWindow.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

// A page that cannot be set up: its sheet's window fails while it is built.
class CFailingPage : public CPropertyPage {
public:
    CFailingPage() : CPropertyPage("IPP_SH_TEST_PRESENTATION") {}
    // Throws in the middle of window creation, after the pages have been made, so the host has to
    // unwind a sheet that already exists. GenerateCheck does not come back, which is why no value
    // is returned.
    bool OnInitDialog() override { TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_CREATE_ELEMENT")); }
};

// A presentation with a chosen name and number of pages. It is reference counted, so a test
// holding it in a CPtr sees a count of 1 when nothing else keeps it, and Updates tells how often
// it was told to refresh.
class CSheetPresentation : public CPropertyPresentation {
public:
    CSheetPresentation(CUnicodeString name, int pages, bool failing = false)
        : m_name(std::move(name)), m_pages(pages), m_failing(failing)
    {}
    void CreatePropertyPages(TObj::CPointerArray<CPropertyPage>& pages) override
    {
        // New pages are made on each call and handed over through the array; with m_pages at 0 the
        // array stays as it came, which is how a presentation without pages is played.
        for (int i = 0; i < m_pages; i++)
            pages.Add(m_failing ? static_cast<CPropertyPage*>(new CFailingPage) : new CPropertyPage("IPP_SH_TEST_PRESENTATION"));
    }
    void FillPropertyList(CPropertyRowList&) override {}
    CUnicodeString GetDescription() const override { return m_name; }
    void Update() override { Updates++; }
    int Updates = 0;

private:
    CUnicodeString m_name;
    int m_pages;
    bool m_failing;
};

// Answers "WMF_GETPROPPAGES" with its presentation, as a pane does.
class CAnsweringPane : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CPropertyPresentation* Presentation = nullptr;
    int Asked = 0;
    LRESULT OnGetPropPages(WPARAM wParam, LPARAM)
    {
        // The answer travels through wParam, which carries the address of the asker's pointer, and
        // not through the return value. A null Presentation is written too, meaning this window
        // has nothing to offer.
        Asked++;
        *reinterpret_cast<CPropertyPresentation**>(wParam) = Presentation;
        return 0;
    }
};

// The message is matched by its registered name, so this string must stay equal to the one the
// asking code registers.
BEGIN_MESSAGE_MAP(CAnsweringPane, CWindow)
    ON_REGISTERED_MESSAGE("WMF_GETPROPPAGES", &CAnsweringPane::OnGetPropPages)
END_MESSAGE_MAP()

// Answers questions as the user would, and remembers how they were asked.
class CAnswer : public TObj::CMessageHandler {
public:
    explicit CAnswer(int answer) : Answer(answer), m_switch(this) {}
    // The text is ignored. Asked adds up over the life of the object, while Flags keeps just those
    // of the latest question.
    int ShowMessage(const CUnicodeString&, unsigned flags) override
    {
        Asked++;
        Flags = flags;
        return Answer;
    }
    int Answer;
    int Asked = 0;
    unsigned Flags = 0;

private:
    // Declared last, so the answer and counters are initialised before the switcher receives this
    // object, and the switcher is destroyed before them.
    TObj::CMessageHandlerSwitcher m_switch;
};

class PropertySheetHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadStudioResources();
        ASSERT_TRUE(LoadResourceModule(CUnicodeString(STUDIO_PANES_TEST_MODULE)));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(u"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 900)));
        m_frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&m_frame));
        OstraTest::ProcessEvents();
    }
    void TearDown() override
    {
        // Sheets a test left open still hold their presentations and belong to a host that points
        // at the frame, so they go first, with their events processed, while the frame window
        // still exists.
        m_host.CloseAllPropertySheets();
        OstraTest::ProcessEvents();
        m_frame.DestroyWindow();
    }
    CFrameWindow m_frame;
    // Takes the frame's address before SetUp creates the window. Being declared after m_frame, it
    // is also destroyed before it.
    CPropertySheetHost m_host{&m_frame};
};

} // namespace

TEST_F(PropertySheetHostTest, OneSheetPerPresentationCascadedAndAPresentationWithoutPagesGetsNone)
{
    TObj::CPtr<CSheetPresentation> a = new CSheetPresentation(u"InvoiceTotal", 2);
    TObj::CPtr<CSheetPresentation> b = new CSheetPresentation(u"", 1);
    TObj::CPtr<CSheetPresentation> empty = new CSheetPresentation(u"Nothing", 0);

    EXPECT_EQ(m_host.ShowPropertiesDialog(empty), nullptr);
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 0);

    CPropertySheet* first = m_host.ShowPropertiesDialog(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPageCount(), 2);
    EXPECT_EQ(first->GetWindowText(), TObj::CMessage("MSG_SH_PROPERTIES_DIALOG_CAPTION").UnicodeStr() + u"InvoiceTotal");
    EXPECT_EQ(m_host.ShowPropertiesDialog(a), first); // focused again, not opened twice
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 1);
    EXPECT_EQ(a->RefCount(), 2); // the sheet holds its presentation

    const CRect firstRect = first->GetWindowRect();
    CPropertySheet* second = m_host.ShowPropertiesDialog(b);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetWindowText(), TObj::CMessage("MSG_SH_EMPTY_PROPERTIES_DIALOG_CAPTION").UnicodeStr());
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The cascade shifts by one caption height both ways: with a caption of 20, a first sheet at
    // (100, 80) puts the second at (120, 100).
    EXPECT_EQ(second->GetWindowRect().TopLeft(), CPoint(firstRect.left + caption, firstRect.top + caption));

    // Closing all of them collects them first: every sheet closes and the registry empties.
    m_host.CloseAllPropertySheets();
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 0);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(b->RefCount(), 1);
}

TEST_F(PropertySheetHostTest, ASheetWhoseWindowFailsToBuildLeavesNothingBehind)
{
    // The page's failure reaches the caller; the half-built sheet goes once, unregistered.
    TObj::CPtr<CSheetPresentation> failing = new CSheetPresentation(u"Broken", 1, true);
    EXPECT_THROW(m_host.ShowPropertiesDialog(failing), TObj::CException);
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 0);
    // Back to the test's own reference; a sheet left over from the failure would still hold a
    // second one.
    EXPECT_EQ(failing->RefCount(), 1);
    // The host still opens sheets afterwards.
    TObj::CPtr<CSheetPresentation> fine = new CSheetPresentation(u"Fine", 1);
    EXPECT_NE(m_host.ShowPropertiesDialog(fine), nullptr);
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 1);
}

TEST_F(PropertySheetHostTest, ApplyingASheetUpdatesItsPresentation)
{
    TObj::CPtr<CSheetPresentation> a = new CSheetPresentation(u"Date", 1);
    CPropertySheet* sheet = m_host.ShowPropertiesDialog(a);
    ASSERT_NE(sheet, nullptr);
    OstraTest::ProcessEvents();
    sheet->GetPage(0)->SetModified(true);
    // No events are processed between this press and the count below, so both updates have to
    // happen inside PressButton.
    sheet->PressButton(ID_APPLY_NOW);
    // Once after the pages applied, once more by the refresh that follows every apply.
    EXPECT_EQ(a->Updates, 2);
}

TEST_F(PropertySheetHostTest, SheetsWithPendingChangesCloseOnlyWhenTheUserAgrees)
{
    TObj::CPtr<CSheetPresentation> block = new CSheetPresentation(u"Header", 1);
    TObj::CPtr<CSheetPresentation> other = new CSheetPresentation(u"Total", 1);
    CPropertySheet* blockSheet = m_host.ShowPropertiesDialog(block);
    ASSERT_NE(m_host.ShowPropertiesDialog(other), nullptr);
    OstraTest::ProcessEvents();
    // Filters receive the object a sheet edits and compare by address, so equal names would not
    // make two presentations match.
    const auto isBlock = [&](const TObj::IObject* object) { return object == block.Ptr(); };

    // Pending changes are those of the pages of the sheets the filter picks.
    EXPECT_FALSE(m_host.HasSheetWithPendingChanges(isBlock));
    blockSheet->GetPage(0)->SetModified(true);
    EXPECT_TRUE(m_host.HasSheetWithPendingChanges(isBlock));

    // No keeps every sheet open; the question offers No as its default.
    CAnswer answer(IDNO);
    EXPECT_FALSE(m_host.QueryCloseSheets(isBlock));
    EXPECT_EQ(answer.Asked, 1);
    EXPECT_EQ(answer.Flags, unsigned(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 2);

    // Yes closes the block's sheet only.
    answer.Answer = IDYES;
    EXPECT_TRUE(m_host.QueryCloseSheets(isBlock));
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 1);
    EXPECT_EQ(m_host.FindPropertySheet(block), nullptr);
}

TEST_F(PropertySheetHostTest, AChangeIsRefusedWhileASheetEditsWhatItWouldTouch)
{
    TObj::CPtr<CSheetPresentation> table = new CSheetPresentation(u"Items", 1);
    CPropertySheet* sheet = m_host.ShowPropertiesDialog(table);
    ASSERT_NE(sheet, nullptr);
    OstraTest::ProcessEvents();
    const auto isTable = [&](const TObj::IObject* object) { return object == table.Ptr(); };
    const TObj::CMessage text("MSG_SH_WARN_APPLY_THIS_TABLE_BLOCK_ON_THAT_REFERS_TABLE_ELEMENT");

    CAnswer answer(IDOK);
    // Only pending changes count: an untouched sheet lets the change go ahead.
    EXPECT_NO_THROW(m_host.RefuseWhileEdited(isTable, text, MB_ICONEXCLAMATION, true));
    EXPECT_EQ(answer.Asked, 0);
    sheet->GetPage(0)->SetModified(true);
    EXPECT_THROW(m_host.RefuseWhileEdited(isTable, text, MB_ICONEXCLAMATION, true), TObj::CUserException);
    EXPECT_EQ(answer.Asked, 1);
    EXPECT_EQ(answer.Flags, unsigned(MB_ICONEXCLAMATION));
    // Any open sheet counts when asked so; a filter that picks none refuses nothing.
    sheet->GetPage(0)->SetModified(false);
    EXPECT_THROW(m_host.RefuseWhileEdited(isTable, text, 0, false), TObj::CUserException);
    EXPECT_NO_THROW(m_host.RefuseWhileEdited([](const TObj::IObject*) { return false; }, text, 0, false));
    // The running total goes 0, 1, 2, 2 over the four calls: each refusal asks once before it
    // throws, and a call that lets the change through asks nothing.
    EXPECT_EQ(answer.Asked, 2);
}

TEST_F(PropertySheetHostTest, TheGlobalOptionsSheetRunsModallyAndIsNeverRegistered)
{
    TObj::CPtr<CSheetPresentation> options = new CSheetPresentation(u"", 2);
    TObj::CPtr<CSheetPresentation> open = new CSheetPresentation(u"Total", 1);
    ASSERT_NE(m_host.ShowPropertiesDialog(open), nullptr);
    // A value no count can have, so the check for 1 below also fails if the callback never ran.
    int countInside = -1;
    CUnicodeString caption;
    // The options sheet is found as the modal window that is up: a window manager need not give
    // it the keyboard.
    OstraTest::WhenDialogUp<CPropertySheet>([&](CPropertySheet* sheet) {
        countInside = m_host.GetOpenPropertySheetCount();
        // Closing every registered sheet leaves the options alone.
        m_host.CloseAllPropertySheets();
        caption = sheet->GetWindowText();
        // RunGlobalOptions returns once the sheet is dismissed, so the callback is set up before
        // that call and must press a button itself.
        sheet->PressButton(IDOK);
    });
    EXPECT_EQ(m_host.RunGlobalOptions(options), IDOK);
    EXPECT_EQ(countInside, 1);
    EXPECT_EQ(caption, TObj::CMessage("MSG_SH_GLOBAL_OPTIONS_CAPTION").UnicodeStr());
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 0);
}

TEST_F(PropertySheetHostTest, TheFocusedPresentationIsAskedUpToTheTopWindowOnly)
{
    TObj::CPtr<CSheetPresentation> a = new CSheetPresentation(u"Block", 1);
    CAnsweringPane pane, inner;
    ASSERT_TRUE(pane.Create({}, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &m_frame, 10));
    ASSERT_TRUE(inner.Create({}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 100), &pane, 11));
    pane.Presentation = a;
    inner.SetFocus();
    OstraTest::ProcessEvents();
    if (CWindow::GetFocus() != &inner) GTEST_SKIP() << "the display gives no keyboard focus";
    EXPECT_EQ(GetFocusedPresentation(), a.Ptr());
    // The inner window is asked first and answers null, which sends the question on to its parent.
    // The counts are read before the second query adds to them.
    EXPECT_EQ(inner.Asked, 1);
    EXPECT_EQ(pane.Asked, 1);
    pane.Presentation = nullptr;
    EXPECT_EQ(GetFocusedPresentation(), nullptr);
}
