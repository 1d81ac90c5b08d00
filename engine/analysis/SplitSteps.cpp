#include "SplitSteps.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "AnalysisCancel.h"
#include "PixHandle.h"
#include "PixelLoops.h"

namespace FormLayout {

namespace {

// Rows a band holds: about a million pixels, a few milliseconds each.
int bandRows(int width)
{
    return std::max(16, (1 << 20) / std::max(1, width));
}

// Output rows [top, bottom). The point each output pixel comes from is found in sixteenths of a
// pixel, from the angle's sine and cosine held as floats, and the four pixels around it are
// weighted by their share: the same arithmetic, in the same types, as the library's own. Grey
// rows find their points four at a time (the same float steps, lane by lane), and a point amid
// four equal pixels (most of a page is paper) takes their grey, as the weighting would give.
void rotateRows(PIX* source, PIX* target, float radians, int top, int bottom)
{
    const int w = pixGetWidth(source), h = pixGetHeight(source);
    const bool colour = pixGetDepth(source) == 32;
    const int xcen = w / 2, ycen = h / 2, wm2 = w - 2, hm2 = h - 2;
    const float sina = static_cast<float>(16. * std::sin(static_cast<double>(radians)));
    const float cosa = static_cast<float>(16. * std::cos(static_cast<double>(radians)));
    const l_uint32* datas = pixGetData(source);
    const int wpls = pixGetWpl(source);
    l_uint32* datad = pixGetData(target);
    const int wpld = pixGetWpl(target);
    std::vector<int> xpms, ypms;
    if (!colour) {
        xpms.resize(static_cast<size_t>(w) + 4);
        ypms.resize(static_cast<size_t>(w) + 4);
    }
    for (int i = top; i < bottom; i++) {
        const int ydif = ycen - i;
        l_uint32* lined = datad + static_cast<size_t>(i) * wpld;
        if (!colour) {
            const __m128 cosines = _mm_set1_ps(cosa), sines = _mm_set1_ps(sina);
            const __m128 across = _mm_set1_ps(static_cast<float>(ydif) * sina);
            const __m128 down = _mm_set1_ps(static_cast<float>(-ydif) * cosa);
            const __m128i steps = _mm_setr_epi32(0, 1, 2, 3);
            for (int j = 0; j < w; j += 4) {
                const __m128i xdif = _mm_sub_epi32(_mm_set1_epi32(xcen - j), steps);
                const __m128 x = _mm_cvtepi32_ps(xdif);
                const __m128 minusX = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_setzero_si128(), xdif));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(xpms.data() + j),
                    _mm_cvttps_epi32(_mm_sub_ps(_mm_mul_ps(minusX, cosines), across)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(ypms.data() + j),
                    _mm_cvttps_epi32(_mm_add_ps(down, _mm_mul_ps(x, sines))));
            }
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(datas);
            const size_t rowBytes = static_cast<size_t>(wpls) * 4;
            for (int j = 0; j < w; j++) {
                const int xpm = xpms[j], ypm = ypms[j];
                const int xp = xcen + (xpm >> 4), yp = ycen + (ypm >> 4);
                if (xp < 0 || yp < 0 || xp > wm2 || yp > hm2) {
                    SET_DATA_BYTE(lined, j, 255);
                    continue;
                }
                const uint8_t* row = bytes + static_cast<size_t>(yp) * rowBytes;
                const int v00 = row[xp ^ 3], v10 = row[(xp + 1) ^ 3], v01 = row[rowBytes + (xp ^ 3)], v11 = row[rowBytes + ((xp + 1) ^ 3)];
                if (v00 == v10 && v00 == v01 && v00 == v11) {
                    SET_DATA_BYTE(lined, j, static_cast<l_uint8>(v00));
                    continue;
                }
                const int xf = xpm & 0x0f, yf = ypm & 0x0f;
                SET_DATA_BYTE(lined, j,
                    static_cast<l_uint8>(((16 - xf) * (16 - yf) * v00 + xf * (16 - yf) * v10 + (16 - xf) * yf * v01 + xf * yf * v11 + 128) / 256));
            }
            continue;
        }
        for (int j = 0; j < w; j++) {
            const int xdif = xcen - j;
            const int xpm = static_cast<int>(-xdif * cosa - ydif * sina);
            const int ypm = static_cast<int>(-ydif * cosa + xdif * sina);
            const int xp = xcen + (xpm >> 4), yp = ycen + (ypm >> 4);
            const int xf = xpm & 0x0f, yf = ypm & 0x0f;
            if (xp < 0 || yp < 0 || xp > wm2 || yp > hm2) {
                lined[j] = 0xffffff00;
                continue;
            }
            const l_uint32* lines = datas + static_cast<size_t>(yp) * wpls;
            const l_uint32 w00 = lines[xp], w10 = lines[xp + 1], w01 = lines[wpls + xp], w11 = lines[wpls + xp + 1];
            auto channel = [&](int shift) {
                return ((16 - xf) * (16 - yf) * static_cast<int>((w00 >> shift) & 0xff) +
                           xf * (16 - yf) * static_cast<int>((w10 >> shift) & 0xff) +
                           (16 - xf) * yf * static_cast<int>((w01 >> shift) & 0xff) +
                           xf * yf * static_cast<int>((w11 >> shift) & 0xff) + 128) /
                    256;
            };
            composeRGBPixel(channel(L_RED_SHIFT), channel(L_GREEN_SHIFT), channel(L_BLUE_SHIFT), lined + j);
        }
    }
}

// The grey histogram in float counts, as the library keeps it (a count past 2^24 stops growing
// there, and the threshold chosen from it with it).
NUMA* greyHistogram(PIX* grey)
{
    NUMA* histogram = numaCreate(256);
    if (!histogram)
        return nullptr;
    for (l_float32 c : GreyCounts(grey))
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
    CPix map(BackgroundGreyMap(grey, tileWidth, tileHeight, threshold, minCount));
    if (!map)
        return pixCopy(nullptr, grey);
    CheckAnalysisCancel();
    CPix inverse(pixGetInvBackgroundMap(map.get(), paper, smoothX, smoothY));
    if (!inverse)
        return pixCopy(nullptr, grey);
    CheckAnalysisCancel();
    return ApplyInverseBackgroundMap(grey, inverse.get(), tileWidth, tileHeight);
}

PIX* BinariseOnNormalisedBackground(PIX* grey, int tileWidth, int tileHeight, int threshold, int minCount, int paper,
    int smoothX, int smoothY, float scoreFraction, int* chosen)
{
    CPix norm(NormaliseBackground(grey, tileWidth, tileHeight, threshold, minCount, paper, smoothX, smoothY));
    if (!norm)
        return nullptr;
    NUMA* histogram = greyHistogram(norm.get());
    l_int32 split = 0;
    const bool found = histogram && numaSplitDistribution(histogram, scoreFraction, &split, nullptr, nullptr, nullptr, nullptr, nullptr) == 0;
    numaDestroy(&histogram);
    if (!found)
        return nullptr;
    CheckAnalysisCancel();
    if (chosen)
        *chosen = split;
    return ThresholdGreyToBinary(norm.get(), split);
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
