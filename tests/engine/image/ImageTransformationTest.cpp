// Colour-mode conversions, page image holders and the error texts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Image/IImageTransformationServices.h"
#include "ImageTestSupport.h"

using namespace ImageTest;

// The images are derived in a chain, ramp to black and white to colour to grey, so a wrong early
// step also disturbs the later checks. The unequal resolutions 200 and 100 reveal swapped axes.
TEST(ImageTransformationTest, BinarizeGreyAndColourKeepResolutionAndProperties)
{
    auto services = Services();
    auto transform = TObj::CreateObject<Image::IImageTransformationServices>("Image.ImageTransformationServices");
    // Grey values 0..255 along x.
    auto ramp = services->CreateImage(*MakeBitmap(256, 2, 8, [](int x, int) { return uint32_t(x); }), 200, 100);
    ramp->GetInfo()->GetProperties()->SetStringProperty(Image::PROP_SCANNER_INFO, u"Scanner 1");

    // A value strictly below the threshold becomes ink: 126 gives 1, while 127 itself gives 0.
    auto bw = transform->Binarize(ramp, 127);
    EXPECT_EQ(bw->GetInfo()->GetColorType(), Image::CT_BlackWhite);
    EXPECT_EQ(bw->GetInfo()->GetXResolution(), 200);
    EXPECT_EQ(bw->GetInfo()->GetYResolution(), 100);
    auto bits = bw->GetBitmap();
    EXPECT_EQ(PixelAt(*bits, 0, 0), 1u);
    EXPECT_EQ(PixelAt(*bits, 126, 1), 1u) << "below the threshold is ink";
    EXPECT_EQ(PixelAt(*bits, 127, 1), 0u);
    EXPECT_EQ(PixelAt(*bits, 255, 0), 0u);
    TObj::CUnicodeString scanner;
    EXPECT_TRUE(bw->GetInfo()->GetProperties()->GetStringProperty(Image::PROP_SCANNER_INFO, scanner));
    EXPECT_EQ(scanner, TObj::CUnicodeString(u"Scanner 1"));
    // The change goes to the derived image and the value is then read from the source, so a
    // property set shared between them would show "changed".
    bw->GetInfo()->GetProperties()->SetStringProperty(Image::PROP_SCANNER_INFO, u"changed");
    ramp->GetInfo()->GetProperties()->GetStringProperty(Image::PROP_SCANNER_INFO, scanner);
    EXPECT_EQ(scanner, TObj::CUnicodeString(u"Scanner 1")) << "a derived image has its own properties";

    auto colour = transform->ConvertToColor(bw);
    EXPECT_EQ(colour->GetInfo()->GetColorType(), Image::CT_Color);
    // Ink becomes black and paper white: column 0 was below the threshold and column 200 above it.
    EXPECT_EQ(PixelAt(*colour->GetBitmap(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(*colour->GetBitmap(), 200, 0), 0xFFFFFFu);

    auto grey = transform->ConvertToGray(colour);
    EXPECT_EQ(grey->GetInfo()->GetColorType(), Image::CT_Gray);
    // Going through colour must lose nothing, so the result equals the grey made directly from the
    // black and white image.
    EXPECT_TRUE(SamePixels(*grey->GetBitmap(), *transform->ConvertToGray(bw)->GetBitmap()));

    // Colour is binarised by its luminance: pure blue is dark, yellow is light.
    auto blueYellow = services->CreateImage(*MakeBitmap(2, 1, 24, [](int x, int) { return x ? 0xFFFF00u : 0x0000FFu; }), 300, 300);
    // With the common weights 0.299, 0.587 and 0.114, blue comes to about 29 and yellow to about
    // 226, on either side of 127.
    auto split = transform->Binarize(blueYellow, 127)->GetBitmap();
    EXPECT_EQ(PixelAt(*split, 0, 0), 1u);
    EXPECT_EQ(PixelAt(*split, 1, 0), 0u);

    // 256 lies outside the range of a grey byte and is refused, not clamped.
    EXPECT_THROW(transform->Binarize(ramp, 256), TObj::CInternalException);
}

TEST(ImageTransformationTest, HolderKeepsSourceAndBlackWhiteVersions)
{
    auto services = Services();
    auto holder = TObj::CreateObject<Image::IImageHolder>("Image.ImageHolder");
    EXPECT_EQ(holder->GetSourceImage(), nullptr);
    auto bw = services->CreateImage(*MakeBitmap(3, 3, 1, [](int, int) { return 1u; }), 300, 300);
    // Setting one version leaves the other alone: the source stays null and is not filled from the
    // black and white image.
    holder->SetBlackWhiteImage(bw);
    // The holder hands back the very same object, not a copy.
    EXPECT_EQ(holder->GetBlackWhiteImage(), bw.Ptr());
    EXPECT_EQ(holder->GetSourceImage(), nullptr);
}

TEST(ImageTransformationTest, EveryErrorKeyHasAText)
{
    const char* source = std::getenv("PRAXEL_SOURCE_DIR");
    // The check is fatal because building a std::string from a null pointer is undefined.
    ASSERT_NE(source, nullptr);
    // The texts must be loaded before the loop, which asks whether each key is defined.
    ASSERT_TRUE(TObj::AddResourceModule(TObj::CUnicodeString(std::string(source) + "/resources/texts/image.txt")));
    for (const char* key : {"ERR_IMG_UNKNOWN_FORMAT", "ERR_IMG_BAD_FILE", "ERR_IMG_TOO_LARGE", "ERR_IMG_NEED_PASSWORD",
             "ERR_IMG_WRONG_PASSWORD", "ERR_IMG_RENDER_FAILED", "ERR_IMG_WRITE_FAILED", "ERR_IMG_DISK_FULL", "ERR_IMG_TOO_MANY_PAGES",
             "ERR_IMG_REGION_TOO_COMPLEX"})
        EXPECT_TRUE(TObj::CError(key).IsDefined()) << key;
    const TObj::CCheckException error(TObj::CError("ERR_IMG_BAD_FILE"), u"/scans/p1.pcx", u"PCX");
    // The arguments fill the text in order, the path first and then the format name.
    EXPECT_EQ(error.GetText(), TObj::CUnicodeString(u"The file \"/scans/p1.pcx\" is damaged or is not a valid PCX image."));
}
