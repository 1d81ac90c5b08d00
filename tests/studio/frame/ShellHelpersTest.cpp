#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Shell/CAlphaImageList.h"
#include "CommandIds.h"
#include "Frame/CSplashWnd.h"
#include "Frame/WindowPositionOnDesktop.h"
#include "ostra/CPopupWindow.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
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
    // The picture is on the screen when Show returns, with no event of the test processed: start-up
    // runs no message loop until the main window shows, and a window manager maps in its own time.
    const std::vector<COLORREF> shown = OstraTest::GrabScreenNow(rect);
    ASSERT_EQ(shown.size(), static_cast<size_t>(picture.cx * picture.cy));
    int same = 0, sampled = 0;
    for (int y = 0; y < picture.cy; y += 7)
        for (int x = 0; x < picture.cx; x += 7, sampled++) same += shown[static_cast<size_t>(y * picture.cx + x)] == splash.GetPicture().GetPixel(x, y);
    EXPECT_GT(same, sampled * 95 / 100) << same << " of " << sampled << " pixels as in the picture";
    EXPECT_EQ(rect.Size(), picture);
    EXPECT_EQ(rect.left, (screen.cx - picture.cx) / 2);
    EXPECT_EQ(rect.top, (screen.cy - picture.cy) / 2);
    // Told apart from the main window, which has the studio's name as its title.
    EXPECT_FALSE(splash.GetWindowText().IsEmpty());
    EXPECT_NE(splash.GetWindowText(), CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr());
    EXPECT_FALSE(OstraTest::SaveScreenshot("studio-splash-test").empty());
    splash.Destroy();
    EXPECT_EQ(splash.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(splash.GetPicture().IsValid());
}

// The module keeps the pictures every start decodes as pixel runs: they read as the very pixels
// of their PNG files (loaded here from the sources under other ids).
TEST_F(ShellHelpersTest, PicturesStoredAsRunsReadAsTheirPngFiles)
{
    const char* source = std::getenv("PRAXEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::pair<UINT, const char*> pictures[] = {
        {IDB_SPLASH, "splash.png"}, {193, "general1-16.png"}, {201, "tools-16-disabled.png"}, {439, "tools-area-24.png"}};
    const UINT asPng = 100000;
    std::string module;
    for (const auto& [id, file] : pictures)
        module += "[Bitmap " + std::to_string(id + asPng) + "]\nFile\t" + source + "/resources/shell/images/" + file + "\n";
    char path[] = "/tmp/praxel_png_module_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, module.data(), module.size()), static_cast<ssize_t>(module.size()));
    close(fd);
    ASSERT_TRUE(LoadResourceModule(CUnicodeString(path)));
    unlink(path);
    for (const auto& [id, file] : pictures) {
        ASSERT_NE(FindImage("Bitmap", id), nullptr) << file;
        EXPECT_TRUE(IsPixelRuns(FindImage("Bitmap", id)->data)) << file;
        CBitmap runs, png;
        ASSERT_TRUE(runs.LoadAlphaBitmap(id)) << file;
        ASSERT_TRUE(png.LoadAlphaBitmap(id + asPng)) << file;
        ASSERT_EQ(runs.GetSize(), png.GetSize()) << file;
        int different = 0;
        for (int y = 0; y < png.GetSize().cy; y++)
            for (int x = 0; x < png.GetSize().cx; x++)
                different += runs.GetAlpha(x, y) != png.GetAlpha(x, y) ||
                    (png.GetAlpha(x, y) != 0 && runs.GetPixel(x, y) != png.GetPixel(x, y));
        EXPECT_EQ(different, 0) << file;
    }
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

TEST_F(ShellHelpersTest, AlphaImageListGivesItsPicturesAsIcons)
{
    CAlphaImageList list;
    EXPECT_THROW(list.GetIcon(0), CInternalException); // not created yet
    list.Create(16, 16, 0, 4);
    list.AddBitmap(193);
    for (int index : {0, 4}) {
        const CIcon icon = list.GetIcon(index);
        ASSERT_TRUE(icon.IsValid());
        EXPECT_EQ(icon.GetSize(), CSize(16, 16));
        // The picture keeps its transparency: clear pixels around it, opaque ones in it.
        int clear = 0, opaque = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                clear += icon.GetAlpha(x, y) == 0;
                opaque += icon.GetAlpha(x, y) == 255;
            }
        EXPECT_GT(clear, 0) << index;
        EXPECT_GT(opaque, 0) << index;
    }
    // Each icon is the caller's: it outlives the list.
    CIcon kept = list.GetIcon(1);
    list.GetImageList().DeleteImageList();
    EXPECT_TRUE(kept.IsValid());
    EXPECT_THROW(list.GetIcon(0), CInternalException);
    CAlphaImageList five;
    five.Create(16, 16, 0, 4);
    five.AddBitmap(193);
    EXPECT_THROW(five.GetIcon(5), CInternalException);
    EXPECT_THROW(five.GetIcon(-1), CInternalException);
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
