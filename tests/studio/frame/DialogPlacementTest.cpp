// Dialogs and sheets of the main frame under a window manager: each opens centred on the frame
// (moved into the work area where the frame's middle is too near its edge) and stacked above
// it, as the display server shows them, not as the toolkit believes.
#include <functional>
#include <memory>

#include "CommandIds.h"
#include "DialogTestSupport.h"
#include "Dialogs/Code/CGlobalFindReplaceDialog.h"
#include "Dialogs/Editors/CFuzzyEditor.h"
#include "Frame/CTrainingShell.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IElement.h"
#include "ProjectFrameFixture.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CModalFrame.h"
#include "ostra/CPopupWindow.h"
#include "ostra/CPropertySheet.h"
#include "ostra/testing/ServerWindowSupport.h"

using namespace Ostra;

namespace {

class DialogPlacementTest : public ProjectFrameFixture {
protected:
    // Places the frame through the toolkit and waits until the server and the toolkit agree.
    void PlaceFrame(const CRect& rect)
    {
        frame->MoveWindow(rect);
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return OstraTest::GetFramedRectOnServer(frame).TopLeft() == rect.TopLeft(); }, 5000));
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    }
    // `window` is shown where it belongs over the frame, and above it, once the manager has
    // placed it: centred on the frame's framed rectangle, then moved into the work area.
    void ExpectPlacedOverFrame(CWindow* window, const char* what)
    {
        ASSERT_NE(window, nullptr) << what;
        CRect owner, placed, wanted;
        const CRect work = GetDesktopWorkArea();
        const auto where = [&] {
            owner = OstraTest::GetFramedRectOnServer(frame);
            placed = OstraTest::GetFramedRectOnServer(window);
            wanted = CRect(CPoint(owner.CenterPoint().x - placed.Width() / 2, owner.CenterPoint().y - placed.Height() / 2), placed.Size());
            wanted.OffsetRect(std::max(0L, long(work.left - wanted.left)) - std::max(0L, long(wanted.right - work.right)),
                std::max(0L, long(work.top - wanted.top)) - std::max(0L, long(wanted.bottom - work.bottom)));
            return !placed.IsRectEmpty() && std::abs(placed.left - wanted.left) <= 8 && std::abs(placed.top - wanted.top) <= 8 &&
                placed.left >= work.left && placed.top >= work.top && placed.right <= work.right && placed.bottom <= work.bottom;
        };
        EXPECT_TRUE(OstraTest::WaitUntil(where, 3000))
            << what << " at " << placed.left << "," << placed.top << " " << placed.Width() << "x" << placed.Height() << ", wanted at "
            << wanted.left << "," << wanted.top << " over the frame at " << owner.left << "," << owner.top << " " << owner.Width() << "x"
            << owner.Height();
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return OstraTest::IsStackedAbove(window, frame); }, 3000)) << what << " is below the frame";
    }
    // Runs `open`, which shows a modal dialog of the frame: checked while it is up (and pictured
    // as `screenshot`, when given), then cancelled.
    void ExpectModalPlacedOverFrame(const char* what, const std::function<void()>& open, const char* screenshot = nullptr)
    {
        auto seen = std::make_shared<bool>(false);
        OstraTest::WhenModalUp([this, what, screenshot, seen](CWindow* window) {
            *seen = true;
            ExpectPlacedOverFrame(window, what);
            if (screenshot) {
                EXPECT_FALSE(OstraTest::SaveScreenshot(screenshot).empty());
            }
            if (auto* modal = dynamic_cast<CModalFrame*>(window)) modal->CloseDialog(IDCANCEL);
            return true;
        });
        open();
        EXPECT_TRUE(*seen) << what;
    }
    // The sample's first element, selected in the objects tree.
    CTemplateObjectPres* SelectElement()
    {
        CObjectsTreeView* view = frame->GetObjectsTreeView();
        CTemplateObjectPres* layout = view ? view->GetTreePresentation()->GetRootPresentation()->GetChildPres(1) : nullptr;
        CTemplateObjectPres* element = layout ? layout->GetChildPres(0) : nullptr;
        if (element == nullptr) return nullptr;
        view->ActivateTab();
        view->ExpandItem(layout);
        view->SetFocus();
        view->SelectItem(element);
        OstraTest::ProcessEvents();
        return element;
    }
    // The code find dialog with the results of a search for `text` in the whole layout.
    CGlobalFindReplaceDialog* FindInCode(const char16_t* text)
    {
        CObjectsTreeView* view = frame->GetObjectsTreeView();
        view->SelectItem(view->GetTreePresentation()->GetRootPresentation());
        OstraTest::ProcessEvents();
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIND_REPLACE, 0));
        OstraTest::ProcessEvents();
        CGlobalFindReplaceDialog* dialog = frame->GetGlobalFindReplaceDialog();
        if (dialog == nullptr) return nullptr;
        dialog->SetDlgItemText(1391, text);
        OstraTest::ClickButton(dialog, 1401);
        OstraTest::ProcessEvents();
        return dialog;
    }
};

} // namespace

#ifdef SAMPLE_PROJECT
// Every way a window of the frame opens, the frame placed away from the screen's corner and
// middle, and near the screen's edge, where the middle of the frame leaves no room.
TEST_F(DialogPlacementTest, EveryDialogAndSheetOpensOverTheFrame)
{
    frame->OpenProject(TObj::CUnicodeString(SAMPLE_PROJECT), false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    for (const CRect& place : {CRect(560, 300, 1480, 900), CRect(1000, 600, 1580, 990)}) {
        SCOPED_TRACE(testing::Message() << "frame at " << place.left << "," << place.top);
        PlaceFrame(place);
        ExpectModalPlacedOverFrame("Options", [&] { OstraTest::ChooseMenuCommand(frame, ID_OPTIONS); },
            place.left == 560 ? "options-colours-over-the-frame" : nullptr);
        ExpectModalPlacedOverFrame("About", [&] { frame->SendMessage(WM_COMMAND, ID_ABOUT, 0); });
        ExpectModalPlacedOverFrame("New Project", [&] { frame->SendMessage(WM_COMMAND, ID_NEW_PROJECT, 0); });
        // The choice of the alternative a layout generation writes, as training asks it.
        ExpectModalPlacedOverFrame("Generate Layout Alternative", [&] {
            CTrainingShell shell(frame);
            int alternative = -1;
            TObj::CUnicodeString name;
            shell.ChooseTemplateAlternative(alternative, name);
        });

        OstraTest::ChooseMenuCommand(frame, ID_FUZZY_EDITOR);
        const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
        auto* fuzzy = shown.empty() ? nullptr : dynamic_cast<CFuzzyEditor*>(shown.back());
        ExpectPlacedOverFrame(fuzzy, "the fuzzy interval editor");
        if (fuzzy) fuzzy->DestroyWindow();

        CTemplateObjectPres* element = SelectElement();
        ASSERT_NE(element, nullptr);
        frame->SendMessage(WM_COMMAND, ID_OBJECT_PROPERTIES, 0);
        ExpectPlacedOverFrame(frame->FindPropertySheet(element), "a sheet from the objects tree");
        frame->GetPropertySheets().CloseAllPropertySheets();

        // A line of code in the element, found by the code find dialog.
        dynamic_cast<MorvathStudio::IElement*>(element->GetObject())->GetPostSearchCode()->SetText(u"Print(1);");
        CGlobalFindReplaceDialog* find = FindInCode(u"print");
        ASSERT_NE(find, nullptr);
        ASSERT_GT(find->GetResultCount(), 0);
        // Laid out again as the manager sized it: its controls stay where they belong.
        EXPECT_EQ(MisplacedControls(find), std::vector<std::string>{}) << "the code find dialog";
        // The sheet's code page is made while the manager frames the sheet, and moves it: its
        // editors stand where the page's template puts them all the same, every time.
        for (int time = 0; time < 3; time++) {
            find->ActivateResult(0);
            OstraTest::ProcessEvents();
            ASSERT_EQ(frame->GetPropertySheets().GetOpenPropertySheetCount(), 1);
            CPropertySheet* sheet = frame->GetPropertySheets().GetRegistry().Collect().front();
            ExpectPlacedOverFrame(sheet, "a sheet from a find result");
            ASSERT_NE(sheet->GetActivePage(), nullptr);
            EXPECT_EQ(MisplacedControls(sheet->GetActivePage()), std::vector<std::string>{}) << "opened " << time + 1 << " times";
            frame->GetPropertySheets().CloseAllPropertySheets();
            OstraTest::ProcessEvents();
        }
        frame->DestroyGlobalFindReplaceDialog();
        OstraTest::ProcessEvents();
    }
}

// The manager has just moved the frame (a user's drag) and the program has not yet read of it
// when a window of the frame opens: it opens over where the frame is, not where it was.
TEST_F(DialogPlacementTest, AWindowOpenedBeforeTheProgramReadsOfAMoveOpensOverTheFrame)
{
    frame->OpenProject(TObj::CUnicodeString(SAMPLE_PROJECT), false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    PlaceFrame(CRect(100, 80, 1020, 680));
    ASSERT_TRUE(OstraTest::MoveByWindowManagerUnread(frame, CPoint(600, 320)));
    ExpectModalPlacedOverFrame("Options", [&] { OstraTest::ChooseMenuCommand(frame, ID_OPTIONS); });

    CTemplateObjectPres* element = SelectElement();
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(OstraTest::MoveByWindowManagerUnread(frame, CPoint(140, 90)));
    frame->SendMessage(WM_COMMAND, ID_OBJECT_PROPERTIES, 0);
    ExpectPlacedOverFrame(frame->FindPropertySheet(element), "a sheet from the objects tree");

    ASSERT_TRUE(OstraTest::MoveByWindowManagerUnread(frame, CPoint(520, 300)));
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIND_REPLACE, 0));
    ExpectPlacedOverFrame(frame->GetGlobalFindReplaceDialog(), "the code find dialog");
}
#endif
