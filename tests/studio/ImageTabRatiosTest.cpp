#include <gtest/gtest.h>

#include "Shared/ImageTabRatios.h"

using TObj::rational;

TEST(ImageTabRatios, BrowserBelowOtherViews)
{
    const struct {
        rational image, browser;
        rational f, g;
    } cases[] = {
        {{2, 3}, {4, 5}, {7, 15}, {5, 8}}, // the defaults: image 7/15, log 1/3, browser 1/5
        {{1, 10}, {1, 2}, {1, 5}, {9, 14}}, // the image view keeps a fifth of the height
        {{1}, {1}, {1}, {1, 2}},           // nothing to share: no division by zero
        {{1}, {4, 5}, {4, 5}, {0}},
    };
    for (const auto& c : cases) {
        CImageTabRatios ratios;
        ratios.Image = c.image;
        ratios.Browser = c.browser;
        const CBrowserSplit split = ComputeBrowserSplit(ratios);
        EXPECT_EQ(split.Image, c.f) << c.image.ToString().ToUtf8() << " " << c.browser.ToString().ToUtf8();
        EXPECT_EQ(split.Middle, c.g) << c.image.ToString().ToUtf8() << " " << c.browser.ToString().ToUtf8();
    }
    const CBrowserSplit split = ComputeBrowserSplit(CImageTabRatios());
    EXPECT_EQ((rational(1) - split.Image) * split.Middle, rational(1, 3));
    EXPECT_EQ((rational(1) - split.Image) * (rational(1) - split.Middle), rational(1, 5));
}

TEST(ImageTabRatios, SavingReadsTheSplitsBack)
{
    // Image, log and browser at the default split give the default ratios back.
    CImageTabRatios ratios;
    ratios.Image = rational(1, 2);
    ratios.Browser = rational(1, 2);
    CImageTabState state{true, false, true, true, rational(7, 15), rational(5, 8), rational(0)};
    SaveImageTabRatios(state, ratios);
    EXPECT_EQ(ratios.Image, rational(2, 3));
    EXPECT_EQ(ratios.Browser, rational(4, 5));

    // Log beside the hypothesis view, no browser: the image share and the side-by-side split.
    state = {true, true, true, false, rational(3, 4), rational(0), rational(2, 5)};
    SaveImageTabRatios(state, ratios);
    EXPECT_EQ(ratios.Image, rational(3, 4));
    EXPECT_EQ(ratios.Hypotheses, rational(2, 5));

    // The log alone above the browser: only the browser's share.
    state = {false, false, true, true, rational(3, 5), rational(0), rational(0)};
    SaveImageTabRatios(state, ratios);
    EXPECT_EQ(ratios.Browser, rational(3, 5));
    EXPECT_EQ(ratios.Image, rational(3, 4));
}
