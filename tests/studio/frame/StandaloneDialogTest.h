#pragma once
// The fixture of dialogs tested on their own, without a main frame: the studio's resource
// module, scratch settings and a shell settings record of their own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../StudioTestSupport.h"
#include "Shared/CShellSettings.h"
#include "ostra/ResourceModule.h"
#include "teppaobj/FileSystem.h"

class StandaloneDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* bin = std::getenv("PRAXEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ASSERT_TRUE(Ostra::LoadResourceModule(TObj::FileSystem::MergePath(TObj::CUnicodeString(bin), u"PraxelStudioRes.res")));
    }
    void SetUp() override { SetShellSettings(&m_shell); }
    void TearDown() override { SetShellSettings(nullptr); }

    CScratchSettings m_settings;
    CShellSettings m_shell;
};
