#include <gtest/gtest.h>

#include <cstdlib>

#include "Frame/CAlphaImageList.h"
#include "Frame/CSplashWnd.h"
#include "Frame/WindowPositionOnDesktop.h"
#include "ostra/CPopupWindow.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;

namespace {

class ShellHelpersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const char* bin = std::getenv("PRAXEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        ASSERT_TRUE(LoadResourceModule(FileSystem::MergePath(CUnicodeString(bin), u"PraxelStudioRes.res")));
    }
};

TEST_F(ShellHelpersTest, SplashPictureCentredOnTheScreenUntilDestroyed)
{
    CSplashWnd splash;
    splash.Show();
    ASSERT_TRUE(splash.GetPicture().IsValid());
    EXPECT_TRUE(splash.HasPainted());
    const CSize picture = splash.GetPicture().GetSize();
    const CSize screen = GetScreenSize();
    const CRect rect = splash.GetWindowRect();
    EXPECT_EQ(rect.Size(), picture);
    EXPECT_EQ(rect.left, (screen.cx - picture.cx) / 2);
    EXPECT_EQ(rect.top, (screen.cy - picture.cy) / 2);
    EXPECT_FALSE(OstraTest::SaveScreenshot("studio-splash-test").empty());
    splash.Destroy();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(splash.GetPicture().IsValid());
}

TEST_F(ShellHelpersTest, AlphaImageListKeepsTheStripsPictures)
{
    CAlphaImageList list;
    EXPECT_THROW(list.AddBitmap(193), CInternalException); // not created yet
    list.Create(16, 16, 0, 4);
    list.AddBitmap(193); // the general toolbar's five pictures
    list.AddBitmap(200); // and the tools' eleven
    EXPECT_EQ(list.GetImageList().GetImageCount(), 16);
    EXPECT_TRUE(list.GetImageList().HasAlpha());
    EXPECT_EQ(list.GetImageList().GetImageSize(), CSize(16, 16));
    EXPECT_THROW(list.AddBitmap(9999), CInternalException);
}

TEST_F(ShellHelpersTest, RectanglesComeBackOntoTheDesktop)
{
    const CRect work = GetDesktopWorkArea();
    ASSERT_FALSE(work.IsRectEmpty());
    CRect lost(work.right + 500, work.bottom + 500, work.right + 900, work.bottom + 800);
    WindowPositionCorrection::CorrectWindowRect(lost, CSize(100, 100));
    EXPECT_EQ(lost, CRect(work.right - 400, work.bottom - 300, work.right, work.bottom));
    EXPECT_THROW(WindowPositionCorrection::CorrectWindowRect(lost, CSize(0, 100)), CInternalException);
}

} // namespace
