// Long calls of the image library taken apart give its own answers: grey and colour pages turned
// in bands pixel for pixel, at small and larger angles both ways (and at an angle too small to
// turn); the parts stop between them when the analysis on their thread is asked to stop.
#include <gtest/gtest.h>

#include "AnalysisCancel.h"
#include "AnalysisTestSupport.h"
#include "SplitSteps.h"
#include "PixHandle.h"
#include "teppaobj/CException.h"

#include <functional>
#include <numbers>

using namespace FormLayout;
using PageGen::TSampleKind;

namespace {

// The grey page with its channels made to differ, so that a channel mixed up shows.
CPix colourOf(PIX* grey)
{
    const int w = pixGetWidth(grey), h = pixGetHeight(grey);
    CPix colour(pixCreate(w, h, 32));
    pixSetSpp(colour.get(), 3);
    for (int y = 0; y < h; y++) {
        const l_uint32* in = pixGetData(grey) + static_cast<size_t>(y) * pixGetWpl(grey);
        l_uint32* out = pixGetData(colour.get()) + static_cast<size_t>(y) * pixGetWpl(colour.get());
        for (int x = 0; x < w; x++) {
            const int v = GET_DATA_BYTE(in, x);
            composeRGBPixel(v, (v + x) & 0xff, (v * 3 + y) & 0xff, out + x);
        }
    }
    return colour;
}

} // namespace

TEST(SplitSteps, RotationInBandsGivesTheLibrarysPixels)
{
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 200, 0.0, 0.3, false, 2});
    CPix grey = GreyPixOf(*page.Image);
    ASSERT_EQ(pixGetDepth(grey.get()), 8);
    CPix colour = colourOf(grey.get());
    for (PIX* pix : {grey.get(), colour.get()})
        for (double degrees : {0.055, 0.4, -0.9, 2.7, -6.0}) {
            SCOPED_TRACE(testing::Message() << pixGetDepth(pix) << " bits, " << degrees << " degrees");
            const float radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
            CPix whole(pixRotate(pix, radians, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
            CPix banded(RotateAreaMapInBands(pix, radians));
            ASSERT_TRUE(whole && banded);
            l_int32 same = 0;
            pixEqual(whole.get(), banded.get(), &same);
            EXPECT_TRUE(same);
        }
}

TEST(SplitSteps, StopBetweenTheirPartsWhenAsked)
{
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 200, 0.0, 0.3, false, 2});
    CPix grey = GreyPixOf(*page.Image);
    int asked = 0;
    {
        CAnalysisCancel cancel([&] { return ++asked < 3; }, std::chrono::milliseconds(0));
        EXPECT_THROW(RotateAreaMapInBands(grey.get(), 0.02f), TObj::CUserException);
    }
    EXPECT_EQ(asked, 3);
    CPix turned(RotateAreaMapInBands(grey.get(), 0.02f));
    EXPECT_TRUE(turned);
    CPix binary(pixThresholdToBinary(grey.get(), 128));
    const struct {
        const char* Step;
        std::function<void()> Run;
    } steps[] = {
        {"normalisation", [&] { CPix(NormaliseBackground(grey.get(), 10, 15, 100, 50, 255, 2, 2)); }},
        {"binarisation", [&] { CPix(BinariseOnNormalisedBackground(grey.get(), 10, 15, 100, 50, 255, 2, 2, 0.1f, nullptr)); }},
        {"orientation", [&] {
             float up, left;
             CountOrientation(binary.get(), &up, &left);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        asked = 0;
        {
            CAnalysisCancel cancel([&] { return ++asked < 2; }, std::chrono::milliseconds(0));
            EXPECT_THROW(step.Run(), TObj::CUserException);
        }
        EXPECT_EQ(asked, 2);
    }
}

// The background normalisation and the binarisation after it, and the orientation counts, taken
// apart answer as the library's one call does on grey pages (light labels, noise, two
// resolutions) and on black-and-white pages upright and turned.
TEST(SplitSteps, NormalisationBinarisationAndOrientationAnswerAsTheLibrary)
{
    for (const AnalysisTest::CPageKey& key : {AnalysisTest::CPageKey{TSampleKind::Invoice, 200, 0.0, 0.3, false, 2},
             AnalysisTest::CPageKey{TSampleKind::Letter, 300, 1.2, 0.5, false, 1}}) {
        SCOPED_TRACE(testing::Message() << key.Resolution << " dpi");
        CPix grey = GreyPixOf(*AnalysisTest::SamplePage(key).Image);
        l_int32 threshold = -1;
        CPix whole(pixOtsuThreshOnBackgroundNorm(grey.get(), nullptr, 10, 15, 100, 50, 255, 2, 2, 0.1f, &threshold));
        int chosen = -2;
        CPix apart(BinariseOnNormalisedBackground(grey.get(), 10, 15, 100, 50, 255, 2, 2, 0.1f, &chosen));
        ASSERT_TRUE(whole && apart);
        l_int32 same = 0;
        pixEqual(whole.get(), apart.get(), &same);
        EXPECT_TRUE(same);
        EXPECT_EQ(chosen, threshold);
        // As the light-ink search normalises, with a tile count corrected and a tile refused.
        for (const int tile : {24, 3}) {
            CPix libraryNorm(pixBackgroundNorm(grey.get(), nullptr, nullptr, tile, tile, 180, tile * tile * 2, 255, 2, 2));
            CPix norm(NormaliseBackground(grey.get(), tile, tile, 180, tile * tile * 2, 255, 2, 2));
            ASSERT_EQ(bool(libraryNorm), bool(norm)) << tile;
            if (norm) {
                pixEqual(libraryNorm.get(), norm.get(), &same);
                EXPECT_TRUE(same);
            }
        }
        for (int turns = 0; turns < 2; turns++) {
            CPix page(turns ? pixRotate90(apart.get(), 1) : pixClone(apart.get()));
            l_float32 up = 0, left = 0, upApart = 1, leftApart = 1;
            ASSERT_EQ(pixOrientDetect(page.get(), &up, &left, 0, 0), 0);
            ASSERT_TRUE(CountOrientation(page.get(), &upApart, &leftApart));
            EXPECT_EQ(up, upApart);
            EXPECT_EQ(left, leftApart);
        }
    }
}
