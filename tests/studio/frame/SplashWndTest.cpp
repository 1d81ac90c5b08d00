/*
 * Shows the splash window on the real screen, compares its size and place with the picture's, then
 * destroys it and checks that handle and picture are gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Unsup/CSplashWnd.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;

namespace {

TEST(SplashWndTest, PictureCentredOnTheScreenUntilDestroyed)
{
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    // Unset, the variable ends the test here, before a null pointer reaches the string
    // constructor.
    ASSERT_NE(bin, nullptr);
    ASSERT_TRUE(LoadResourceModule(FileSystem::MergePath(CUnicodeString(bin), u"PraxelStudioRes.res")));
    CSplashWnd splash;
    splash.Show();
    ASSERT_TRUE(splash.GetPicture().IsValid());
    EXPECT_TRUE(splash.HasPainted());
    const CSize picture = splash.GetPicture().GetSize();
    const CSize screen = GetScreenSize();
    const CRect rect = splash.GetWindowRect();
    EXPECT_EQ(rect.Size(), picture);
    // Integer halves: a picture 401 wide on a screen of 1024 starts at 623 / 2 = 311.
    EXPECT_EQ(rect.left, (screen.cx - picture.cx) / 2);
    EXPECT_EQ(rect.top, (screen.cy - picture.cy) / 2);
    EXPECT_FALSE(OstraTest::SaveScreenshot("studio-splash-test").empty());
    splash.Destroy();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(splash.GetPicture().IsValid());
}

} // namespace
