#include "SplitSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "AnalysisCancel.h"
#include "PixHandle.h"

namespace FormLayout {

namespace {

// Rows a band holds: about a million pixels, a few milliseconds each.
int bandRows(int width)
{
    return std::max(16, (1 << 20) / std::max(1, width));
}

// Output rows [top, bottom). The point each output pixel comes from is found in sixteenths of a
// pixel, from the angle's sine and cosine held as floats, and the four pixels around it are
// weighted by their share: the same arithmetic, in the same types, as the library's own.
void rotateRows(PIX* source, PIX* target, float radians, int top, int bottom)
{
    const int w = pixGetWidth(source), h = pixGetHeight(source);
    const bool colour = pixGetDepth(source) == 32;
    const int xcen = w / 2, ycen = h / 2, wm2 = w - 2, hm2 = h - 2;
    const float sina = static_cast<float>(16. * std::sin(radians));
    const float cosa = static_cast<float>(16. * std::cos(radians));
    const l_uint32* datas = pixGetData(source);
    const int wpls = pixGetWpl(source);
    l_uint32* datad = pixGetData(target);
    const int wpld = pixGetWpl(target);
    for (int i = top; i < bottom; i++) {
        const int ydif = ycen - i;
        l_uint32* lined = datad + static_cast<size_t>(i) * wpld;
        for (int j = 0; j < w; j++) {
            const int xdif = xcen - j;
            const int xpm = static_cast<int>(-xdif * cosa - ydif * sina);
            const int ypm = static_cast<int>(-ydif * cosa + xdif * sina);
            const int xp = xcen + (xpm >> 4), yp = ycen + (ypm >> 4);
            const int xf = xpm & 0x0f, yf = ypm & 0x0f;
            if (xp < 0 || yp < 0 || xp > wm2 || yp > hm2) {
                if (colour)
                    lined[j] = 0xffffff00;
                else
                    SET_DATA_BYTE(lined, j, 255);
                continue;
            }
            const l_uint32* lines = datas + static_cast<size_t>(yp) * wpls;
            if (colour) {
                const l_uint32 w00 = lines[xp], w10 = lines[xp + 1], w01 = lines[wpls + xp], w11 = lines[wpls + xp + 1];
                auto channel = [&](int shift) {
                    return ((16 - xf) * (16 - yf) * static_cast<int>((w00 >> shift) & 0xff) +
                               xf * (16 - yf) * static_cast<int>((w10 >> shift) & 0xff) +
                               (16 - xf) * yf * static_cast<int>((w01 >> shift) & 0xff) +
                               xf * yf * static_cast<int>((w11 >> shift) & 0xff) + 128) /
                        256;
                };
                composeRGBPixel(channel(L_RED_SHIFT), channel(L_GREEN_SHIFT), channel(L_BLUE_SHIFT), lined + j);
            } else {
                const int v00 = (16 - xf) * (16 - yf) * static_cast<int>(GET_DATA_BYTE(lines, xp));
                const int v10 = xf * (16 - yf) * static_cast<int>(GET_DATA_BYTE(lines, xp + 1));
                const int v01 = (16 - xf) * yf * static_cast<int>(GET_DATA_BYTE(lines + wpls, xp));
                const int v11 = xf * yf * static_cast<int>(GET_DATA_BYTE(lines + wpls, xp + 1));
                SET_DATA_BYTE(lined, j, static_cast<l_uint8>((v00 + v01 + v10 + v11 + 128) / 256));
            }
        }
    }
}

// The grey histogram in float counts added one by one in row order, as the library keeps it (a
// count past 2^24 stops growing there, and the threshold chosen from it with it).
NUMA* histogramInBands(PIX* grey)
{
    const int w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    const int rows = std::max(16, (4 << 20) / std::max(1, w));
    std::vector<l_float32> counts(256, 0.0f);
    const l_uint32* data = pixGetData(grey);
    for (int top = 0; top < h; top += rows) {
        CheckAnalysisCancel();
        for (int y = top; y < std::min(h, top + rows); y++) {
            const l_uint32* line = data + static_cast<size_t>(y) * wpl;
            for (int x = 0; x < w; x++)
                counts[GET_DATA_BYTE(line, x)] += 1.0f;
        }
    }
    NUMA* histogram = numaCreate(256);
    if (!histogram)
        return nullptr;
    for (l_float32 c : counts)
        numaAddNumber(histogram, c);
    return histogram;
}

} // namespace

PIX* RotateAreaMapInBands(PIX* pix, float radians)
{
    const int depth = pixGetDepth(pix);
    if ((depth != 8 && depth != 32) || pixGetColormap(pix))
        return nullptr;
    // The library leaves a page turned by less than this as it is.
    if (std::fabs(static_cast<double>(radians)) < 0.001)
        return pixCopy(nullptr, pix);
    PIX* turned = pixCreateTemplateNoInit(pix);
    if (!turned)
        return nullptr;
    const int height = pixGetHeight(pix), rows = bandRows(pixGetWidth(pix));
    try {
        for (int top = 0; top < height; top += rows) {
            CheckAnalysisCancel();
            rotateRows(pix, turned, radians, top, std::min(height, top + rows));
        }
    } catch (...) {
        pixDestroy(&turned);
        throw;
    }
    return turned;
}

PIX* NormaliseBackground(PIX* grey, int tileWidth, int tileHeight, int threshold, int minCount, int paper, int smoothX, int smoothY)
{
    // What the library's one call refuses or corrects before it starts.
    if (!grey || pixGetDepth(grey) != 8 || pixGetColormap(grey) || tileWidth < 4 || tileHeight < 4)
        return nullptr;
    if (minCount > tileWidth * tileHeight)
        minCount = tileWidth * tileHeight / 3;
    PIX* madeMap = nullptr;
    pixGetBackgroundGrayMap(grey, nullptr, tileWidth, tileHeight, threshold, minCount, &madeMap);
    CPix map(madeMap);
    if (!map)
        return pixCopy(nullptr, grey);
    CheckAnalysisCancel();
    CPix inverse(pixGetInvBackgroundMap(map.get(), paper, smoothX, smoothY));
    if (!inverse)
        return pixCopy(nullptr, grey);
    CheckAnalysisCancel();
    return pixApplyInvBackgroundGrayMap(grey, inverse.get(), tileWidth, tileHeight);
}

PIX* BinariseOnNormalisedBackground(PIX* grey, int tileWidth, int tileHeight, int threshold, int minCount, int paper,
    int smoothX, int smoothY, float scoreFraction, int* chosen)
{
    CPix norm(NormaliseBackground(grey, tileWidth, tileHeight, threshold, minCount, paper, smoothX, smoothY));
    if (!norm)
        return nullptr;
    NUMA* histogram = histogramInBands(norm.get());
    l_int32 split = 0;
    const bool found = histogram && numaSplitDistribution(histogram, scoreFraction, &split, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
    numaDestroy(&histogram);
    if (!found)
        return nullptr;
    CheckAnalysisCancel();
    if (chosen)
        *chosen = split;
    return pixThresholdToBinary(norm.get(), split);
}

bool CountOrientation(PIX* binary, float* up, float* left)
{
    // The library's orientation call counts the page as it is, then turned a quarter.
    if (pixUpDownDetect(binary, up, 0, 0, 0) != 0)
        return false;
    CheckAnalysisCancel();
    CPix quarter(pixRotate90(binary, 1));
    if (!quarter)
        return false;
    CheckAnalysisCancel();
    return pixUpDownDetect(quarter.get(), left, 0, 0, 0) == 0;
}

} // namespace FormLayout
