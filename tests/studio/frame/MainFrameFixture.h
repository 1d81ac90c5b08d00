#pragma once
// A shown main frame per test, over fresh settings and the studio's resource module.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../StudioTestSupport.h"
#include "Frame/CMainFrame.h"
#include "Shared/CShellSettings.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/FileSystem.h"

class MainFrameFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* bin = std::getenv("PRAXEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ASSERT_TRUE(Ostra::LoadResourceModule(
            TObj::FileSystem::MergePath(TObj::CUnicodeString(bin), u"PraxelStudioRes.res")));
    }
    void SetUp() override
    {
        SetShellSettings(&settings);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create());
        using namespace Ostra;
        frame->ShowWindow(SW_SHOWNORMAL);
        // A window manager maps the frame in its own time; the tests press and drag in it.
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    }
    void TearDown() override
    {
        if (GetMainFrame()) GetMainFrame()->DestroyWindow();
        OstraTest::ProcessEvents();
        SetShellSettings(nullptr);
    }

    // Moves the frame away from the screen's corner, where a window placed by nobody lands too.
    void MoveFrameOffTheCorner()
    {
        frame->MoveWindow(Ostra::CRect(400, 250, 1400, 900));
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->GetWindowRect().left >= 300 && frame->GetWindowRect().top >= 150; }, 3000));
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    }
    // `window` (a dialog or sheet of the frame's) is shown centred on the frame, wholly on the
    // virtual screen (1600x1000), once the window manager has placed it.
    void ExpectCentredOnFrame(Ostra::CWindow* window)
    {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(window));
        Ostra::CRect owner;
        const auto centred = [&] {
            owner = frame->GetWindowRect();
            const Ostra::CRect r = window->GetWindowRect();
            return std::abs(r.CenterPoint().x - owner.CenterPoint().x) <= 16 && std::abs(r.CenterPoint().y - owner.CenterPoint().y) <= 32 &&
                r.left >= 0 && r.top >= 0 && r.right <= 1600 && r.bottom <= 1000;
        };
        EXPECT_TRUE(OstraTest::WaitUntil(centred, 3000))
            << "at " << window->GetWindowRect().left << "," << window->GetWindowRect().top << " " << window->GetWindowRect().Width() << "x"
            << window->GetWindowRect().Height() << " over " << owner.left << "," << owner.top << " " << owner.Width() << "x" << owner.Height();
    }

    CScratchSettings scratch;
    CShellSettings settings;
    CMainFrame* frame = nullptr;
};
