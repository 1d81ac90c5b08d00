// Grey and colour pages turned in bands give the image library's own area-map rotation pixel for
// pixel, at small and larger angles both ways (and at an angle too small to turn), and the
// turning stops between bands when the analysis on its thread is asked to stop.
#include <gtest/gtest.h>

#include "AnalysisCancel.h"
#include "AnalysisTestSupport.h"
#include "BandedRotation.h"
#include "PixHandle.h"
#include "teppaobj/CException.h"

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

TEST(BandedRotation, GivesTheLibrarysPixels)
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

TEST(BandedRotation, StopsBetweenBandsWhenAsked)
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
}
