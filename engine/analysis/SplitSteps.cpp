#include "SplitSteps.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// Grey rows in plain pixel order, each `Stride` bytes (a few past the width), so that runs of
// neighbouring pixels load as one vector.
struct CPlainGrey {
    std::vector<uint8_t> Bytes;
    size_t Stride = 0;
};

CPlainGrey plainGrey(PIX* grey)
{
    const int h = pixGetHeight(grey), wpl = pixGetWpl(grey);
    CPlainGrey plain;
    plain.Stride = static_cast<size_t>(wpl) * 4 + 16;
    plain.Bytes.assign(plain.Stride * static_cast<size_t>(h), 255);
    for (int y = 0; y < h; y++) {
        const l_uint32* line = pixGetData(grey) + static_cast<size_t>(y) * wpl;
        uint8_t* row = plain.Bytes.data() + plain.Stride * static_cast<size_t>(y);
        for (int k = 0; k < wpl; k++) {
            const uint32_t word = __builtin_bswap32(line[k]);
            std::memcpy(row + 4 * k, &word, 4);
        }
        if (y % 256 == 255)
            CheckAnalysisCancel();
    }
    return plain;
}

// Output rows [top, bottom). The point each output pixel comes from is found in sixteenths of a
// pixel, from the angle's sine and cosine held as floats, and the four pixels around it are
// weighted by their share: the same arithmetic, in the same types, as the library's own. Grey
// rows find their points four at a time (the same float steps, lane by lane), and weigh eight
// at a time where eight points in a row fall on one source row, one pixel apart (most of a page
// turned by a small angle); the weighted sum fits 16 bits.
void rotateRows(PIX* source, const CPlainGrey* plain, PIX* target, float radians, int top, int bottom)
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
    std::vector<uint8_t> turned;
    if (!colour) {
        xpms.resize(static_cast<size_t>(w) + 8);
        ypms.resize(static_cast<size_t>(w) + 8);
        turned.assign(static_cast<size_t>(wpld) * 4 + 16, 0);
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
            const uint8_t* bytes = plain->Bytes.data();
            const size_t stride = plain->Stride;
            auto one = [&](int j) {
                const int xpm = xpms[j], ypm = ypms[j];
                const int xp = xcen + (xpm >> 4), yp = ycen + (ypm >> 4);
                if (xp < 0 || yp < 0 || xp > wm2 || yp > hm2) {
                    turned[j] = 255;
                    return;
                }
                const uint8_t* row = bytes + static_cast<size_t>(yp) * stride + xp;
                const int xf = xpm & 0x0f, yf = ypm & 0x0f;
                turned[j] = static_cast<uint8_t>(((16 - xf) * (16 - yf) * row[0] + xf * (16 - yf) * row[1] + (16 - xf) * yf * row[stride]
                                                     + xf * yf * row[stride + 1] + 128) / 256);
            };
            const __m128i zero = _mm_setzero_si128(), sixteen = _mm_set1_epi16(16), half = _mm_set1_epi16(128),
                          fifteen = _mm_set1_epi32(15), eight = _mm_setr_epi32(4, 5, 6, 7);
            int j = 0;
            for (; j + 8 <= w; j += 8) {
                const __m128i xpmA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xpms.data() + j));
                const __m128i xpmB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(xpms.data() + j + 4));
                const __m128i ypmA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ypms.data() + j));
                const __m128i ypmB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ypms.data() + j + 4));
                const int xp = xcen + (xpms[j] >> 4), yp = ycen + (ypms[j] >> 4);
                const __m128i firstX = _mm_set1_epi32(xp - xcen), firstY = _mm_set1_epi32(yp - ycen);
                const int regular = _mm_movemask_epi8(_mm_and_si128(
                    _mm_and_si128(_mm_cmpeq_epi32(_mm_srai_epi32(xpmA, 4), _mm_add_epi32(firstX, steps)),
                        _mm_cmpeq_epi32(_mm_srai_epi32(xpmB, 4), _mm_add_epi32(firstX, eight))),
                    _mm_and_si128(_mm_cmpeq_epi32(_mm_srai_epi32(ypmA, 4), firstY), _mm_cmpeq_epi32(_mm_srai_epi32(ypmB, 4), firstY))));
                if (regular != 0xffff || xp < 0 || yp < 0 || xp + 7 > wm2 || yp > hm2) {
                    for (int k = j; k < j + 8; k++)
                        one(k);
                    continue;
                }
                const uint8_t* row = bytes + static_cast<size_t>(yp) * stride + xp;
                auto load = [&zero](const uint8_t* at) { return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), zero); };
                const __m128i v00 = load(row), v10 = load(row + 1), v01 = load(row + stride), v11 = load(row + stride + 1);
                const __m128i xf = _mm_packs_epi32(_mm_and_si128(xpmA, fifteen), _mm_and_si128(xpmB, fifteen));
                const __m128i yf = _mm_packs_epi32(_mm_and_si128(ypmA, fifteen), _mm_and_si128(ypmB, fifteen));
                const __m128i xg = _mm_sub_epi16(sixteen, xf), yg = _mm_sub_epi16(sixteen, yf);
                __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_mullo_epi16(xg, yg), v00), _mm_mullo_epi16(_mm_mullo_epi16(xf, yg), v10));
                sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_mullo_epi16(xg, yf), v01));
                sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_mullo_epi16(xf, yf), v11));
                sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(turned.data() + j), _mm_packus_epi16(sum, zero));
            }
            for (; j < w; j++)
                one(j);
            // Back into the library's order, four pixels to a word, the bytes past the width clear.
            std::fill(turned.begin() + w, turned.end(), uint8_t(0));
            for (int k = 0; k < wpld; k++) {
                uint32_t word;
                std::memcpy(&word, turned.data() + 4 * k, 4);
                lined[k] = __builtin_bswap32(word);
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
        const CPlainGrey plain = depth == 8 ? plainGrey(pix) : CPlainGrey();
        for (int top = 0; top < height; top += rows) {
            CheckAnalysisCancel();
            rotateRows(pix, &plain, turned, radians, top, std::min(height, top + rows));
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
    if (!UpDownConfidence(binary, up))
        return false;
    CheckAnalysisCancel();
    CPix quarter(pixRotate90(binary, 1));
    if (!quarter)
        return false;
    CheckAnalysisCancel();
    return UpDownConfidence(quarter.get(), left);
}

} // namespace FormLayout
