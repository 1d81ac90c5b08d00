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
        OstraTest::ProcessEvents();
    }
    void TearDown() override
    {
        if (GetMainFrame()) GetMainFrame()->DestroyWindow();
        OstraTest::ProcessEvents();
        SetShellSettings(nullptr);
    }

    CScratchSettings scratch;
    CShellSettings settings;
    CMainFrame* frame = nullptr;
};
