#pragma once
// Fixtures of the image tests: a scratch folder, pixel patterns and small helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Image/IImageServices.h"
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

} // namespace ImageTest
