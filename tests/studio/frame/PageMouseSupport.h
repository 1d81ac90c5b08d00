#pragma once
// The real mouse on the image view's pages: the main frame they are shown in, where a point of
// the current page's image lies on the screen, and the xdotool steps of a drag.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../StudioProjectSupport.h"
#include "DialogTestSupport.h"
#include "Frame/CMainFrame.h"
#include "Layout/CPagePresentation.h"
#include "ProjectFrameFixture.h"
#include "Project/CProject.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "CommandIds.h"
#include "ostra/CTabbedMdiFrame.h"
#include "ostra/CTabbedMdiHeader.h"

// The main frame with the engine modules, at the size the mouse tests' points were chosen for;
// a project left open is closed unsaved.
class PageMouseFixture : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        frame->MoveWindow(Ostra::CRect(0, 0, 1500, 960));
    }

#ifdef SAMPLE_PROJECT
    // A copy of the sample project's folder made as `copy`, for a test that saves what it does;
    // `path` becomes the copy's project file.
    void CopySample(const std::filesystem::path& copy)
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), copy, std::filesystem::copy_options::recursive);
        path = TObj::CUnicodeString((copy / sample.filename()).string());
    }
    // A copy of the sample opened in the frame as the studio shows it, with nothing to report.
    void OpenSampleCopy(const std::filesystem::path& copy)
    {
        CopySample(copy);
        Open();
        OstraTest::TakeMessages();
        ShowAsTheStudioOpens();
    }
#endif
    // Opens `path`; `view` becomes its image view.
    void Open()
    {
        frame->OpenProject(path, false, true);
        Settle();
        ASSERT_NE(frame->GetProject(), nullptr);
        view = frame->GetImageView();
        ASSERT_NE(view, nullptr);
    }
    // The frame as the studio opens it: maximised, the pages at the zoom it starts with.
    void ShowAsTheStudioOpens()
    {
        frame->ShowWindow(settings.IsMainFrameMaximized ? SW_MAXIMIZE : SW_SHOWNORMAL);
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->GetWindowRect().Width() >= 1590 && frame->GetWindowRect().Height() >= 960; }, 5000));
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    }
    // Pages > Match Pages over every page of the batch list (Ctrl+A, F5), with nothing to report.
    void MatchAllPages()
    {
        CBatchView* list = frame->GetBatchView();
        list->SetFocus();
        list->SelectAll(true);
        list->SendMessage(WM_COMMAND, Ostra::MAKEWPARAM(ID_PROCESS_PAGES, 0));
        Settle();
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
    }
    // Events handled and the image view's idle work done, drawn as it stands.
    void Settle()
    {
        for (int i = 0; i < 10; i++) {
            OstraTest::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (CImageView* shown = frame->GetImageView()) {
            for (int i = 0; i < 30 && shown->DoIdleStep(); i++) {}
            shown->UpdateWindow();
        }
        OstraTest::ProcessEvents();
    }
    // The tab of `sheet` that is a `Page`, made the active one and settled; null without.
    template <class Page> Page* ShowTab(Ostra::CPropertySheet* sheet)
    {
        Page* page = ShowSheetPage<Page>(sheet);
        Settle();
        return page;
    }

    TObj::CUnicodeString path;
    CImageView* view = nullptr;
};

// A point of the current page's image, on the screen.
inline Ostra::CPoint ImagePointOnScreen(CImageView* view, Ostra::CPoint image)
{
    const CPageCoordinates& c = view->GetCurrentPage()->Coordinates();
    const Ostra::CPoint doc = c.LayoutToView(c.ImageToLayout(image));
    Ostra::CPoint client(doc.x - view->GetScrollPosition().x, doc.y - view->GetScrollPosition().y);
    view->ClientToScreen(&client);
    return client;
}

// A press at `from` and moves to `to`, where the button stays down; DragRelease lets it go.
inline std::vector<std::string> DragPressAndMove(Ostra::CPoint from, Ostra::CPoint to)
{
    auto str = [](int value) { return std::to_string(value); };
    const Ostra::CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
    return {"mousemove", str(from.x), str(from.y), "sleep", "0.15", "mousedown", "1", "sleep", "0.15", "mousemove", str(from.x + 6),
        str(from.y + 6), "sleep", "0.1", "mousemove", str(mid.x), str(mid.y), "sleep", "0.1", "mousemove", str(to.x), str(to.y), "sleep",
        "0.3"};
}
inline const std::vector<std::string> DragRelease{"mouseup", "1", "sleep", "0.15"};

// The middle of a batch list row, on the screen, where a hand clicks it.
inline Ostra::CPoint BatchRowOnScreen(CBatchView* list, int row)
{
    // Scrolled to first: training mode leaves the list room for a few rows.
    list->EnsureVisible(row, false);
    OstraTest::ProcessEvents();
    Ostra::CRect rect;
    list->GetItemRect(row, &rect, LVIR_BOUNDS);
    Ostra::CPoint at(60, rect.CenterPoint().y);
    list->ClientToScreen(&at);
    return at;
}

// The close button of the strip of the tabbed frame `strip`, on the screen, as it stands.
inline Ostra::CPoint StripCloseButtonOnScreen(Ostra::CTabbedMdiFrame* strip)
{
    Ostra::CPoint close = strip->GetHeader()->GetLayout().GetCloseRect().CenterPoint();
    strip->GetHeader()->ClientToScreen(&close);
    return close;
}

// The close button on the strip of the tab that holds `pane` in `top`, on the screen, the pane's
// own tab made active first as a user's click on it does; none when no strip holds the pane.
inline std::optional<Ostra::CPoint> TabCloseButtonOnScreen(Ostra::CTabbedMdiFrame* top, Ostra::CWindow* pane)
{
    Ostra::CTabbedMdiFrame* strip = Ostra::CTabbedMdiFrame::FromNode(top->GetNode().FindLeafOf(pane));
    if (strip == nullptr) return std::nullopt;
    strip->ActivateChild(pane);
    OstraTest::ProcessEvents();
    return StripCloseButtonOnScreen(strip);
}
