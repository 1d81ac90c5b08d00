#pragma once
// Fixtures of the image tests: a scratch folder, pixel patterns and small helpers.
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Image/IImageServices.h"
#include "teppaobj/CException.h"
#include "teppaobj/TObj.h"

namespace ImageTest {

// A folder of its own for one test, removed afterwards.
class CScratchFolder {
public:
    CScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
            ("praxel-image-" + std::to_string(::getpid()) + "-" + (info ? std::string(info->name()) : "x"));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScratchFolder() { std::filesystem::remove_all(m_path); }
    TObj::CUnicodeString File(const std::string& name) const { return TObj::CUnicodeString((m_path / name).string()); }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A bitmap whose pixel (x, y) is value(x, y): ink flag for 1 bit, grey for 8, RGB for 24.
inline TObj::CPtr<Image::CBitmap> MakeBitmap(int width, int height, int bpp, const std::function<uint32_t(int, int)>& value)
{
    TObj::CPtr<Image::CBitmap> bitmap(new Image::CBitmap(width, height, bpp));
    for (int y = 0; y < height; y++) {
        uint8_t* row = bitmap->Row(y);
        for (int x = 0; x < width; x++) {
            const uint32_t v = value(x, y);
            if (bpp == 1) {
                if (v)
                    row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            } else if (bpp == 8) {
                row[x] = static_cast<uint8_t>(v);
            } else {
                row[3 * x] = static_cast<uint8_t>(v >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(v);
            }
        }
    }
    return bitmap;
}

// Pixel (x, y) of a bitmap in the same form MakeBitmap takes.
inline uint32_t PixelAt(const Image::CBitmap& bitmap, int x, int y)
{
    const uint8_t* row = bitmap.Row(y);
    switch (bitmap.BitsPerPixel()) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 8:
        return row[x];
    default:
        return (uint32_t(row[3 * x]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
}

inline bool SamePixels(const Image::CBitmap& a, const Image::CBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.BitsPerPixel() != b.BitsPerPixel())
        return false;
    for (int y = 0; y < a.Height(); y++)
        for (int x = 0; x < a.Width(); x++)
            if (PixelAt(a, x, y) != PixelAt(b, x, y))
                return false;
    return true;
}

// Runs the call and answers the key of the check error it raises ("" when none).
template <class F>
std::string CheckErrorKey(F&& call)
{
    try {
        call();
    } catch (const TObj::CCheckException& e) {
        return e.Error().Key();
    }
    return {};
}

inline TObj::CPtr<Image::IImageServices> Services()
{
    return TObj::CreateObject<Image::IImageServices>("Image.ImageServices");
}

// A band reader's image against the whole-file reader's: same depth, pixels and resolution.
inline void ExpectSamePix(Pix* whole, Pix* banded, int resolution)
{
    EXPECT_EQ(pixGetDepth(banded), pixGetDepth(whole));
    l_int32 same = 0;
    pixEqual(whole, banded, &same);
    EXPECT_TRUE(same);
    l_int32 xres = 0, yres = 0;
    pixGetResolution(banded, &xres, &yres);
    EXPECT_EQ(xres, resolution);
    EXPECT_EQ(yres, resolution);
}

// A band reader of a 2048 x 600 colour image (`read` reads it with the progress given, true when
// an image came) tells the progress after every band, the last at 100; a false from the progress
// stops the read then and there with the user exception.
inline void ExpectEachBandReportedAndStopped(const std::function<bool(Image::IImageProgress*)>& read, int bandRows)
{
    struct CProgress : Image::IImageProgress {
        std::vector<int> Percents;
        int StopAfter = -1;
        bool Continue(int percent) override
        {
            Percents.push_back(percent);
            return StopAfter < 0 || int(Percents.size()) < StopAfter;
        }
    } progress;
    ASSERT_TRUE(read(&progress));
    ASSERT_GT(600 / bandRows, 2);
    ASSERT_EQ(progress.Percents.size(), size_t((600 + bandRows - 1) / bandRows));
    EXPECT_EQ(progress.Percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.Percents.begin(), progress.Percents.end()));

    progress.Percents.clear();
    progress.StopAfter = 2;
    EXPECT_THROW(read(&progress), TObj::CUserException);
    EXPECT_EQ(progress.Percents.size(), 2u);
}

} // namespace ImageTest
