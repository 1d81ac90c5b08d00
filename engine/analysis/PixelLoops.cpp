#include "PixelLoops.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "AnalysisCancel.h"
#include "PixHandle.h"

namespace FormLayout {

namespace {

// The library keeps 8-bit pixels four to a 32-bit word, the first in the high byte: in memory
// (little-endian) pixel x of a row is byte x ^ 3. A 1-bit row keeps pixel x at bit 31 - x % 32
// of word x / 32.

// Rows between two questions whether to stop: about four million pixels.
int rowsPerQuestion(int width)
{
    return std::max(16, (4 << 20) / std::max(1, width));
}

// The 1-bit word of 32 pixels from the 32 bits of a byte compare (bit b for memory byte b):
// memory byte 4k + r holds pixel 4k + 3 - r, whose bit is 4 (7 - k) + r, so the nibbles come in
// reverse order.
uint32_t wordOfByteBits(uint32_t bits)
{
    bits = __builtin_bswap32(bits);
    return ((bits & 0x0f0f0f0fu) << 4) | ((bits >> 4) & 0x0f0f0f0fu);
}

// The memory bytes' bits of 32 pixels from their 1-bit word: the same reversal undone.
uint32_t byteBitsOfWord(uint32_t word)
{
    return wordOfByteBits(word);
}

// 16 bytes of 0xff where `bits` (bit b for byte b) is set.
__m128i bytesOfBits(uint32_t bits)
{
    const __m128i select = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m128i spread = _mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(bits & 0xff)),
        _mm_set1_epi8(static_cast<char>((bits >> 8) & 0xff)));
    return _mm_cmpeq_epi8(_mm_and_si128(spread, select), select);
}

void thresholdRow(const l_uint32* in, l_uint32* out, int width, int threshold)
{
    int x = 0;
    if (threshold <= 0) {
        // Nothing is darker than 0: the row stays clear.
    } else if (threshold >= 256) {
        for (; x + 31 < width; x += 32)
            out[x / 32] = 0xffffffffu;
        if (x < width)
            out[x / 32] = ~0u << (32 - (width - x));
    } else {
        // Unsigned bytes compared as signed after flipping their high bits.
        const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i limit = _mm_set1_epi8(static_cast<char>(threshold ^ 0x80));
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(in);
        for (; x + 31 < width; x += 32) {
            const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + x)), flip);
            const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + x + 16)), flip);
            const uint32_t bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(a, limit)))
                | (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(b, limit))) << 16);
            out[x / 32] = wordOfByteBits(bits);
        }
        if (x < width) {
            uint32_t word = 0;
            for (int i = x; i < width; i++)
                if (static_cast<int>(GET_DATA_BYTE(in, i)) < threshold)
                    word |= 0x80000000u >> (i & 31);
            out[x / 32] = word;
        }
    }
}

// The 1-bit row `in` (`words` long) with every set pixel widened by 3 to each side.
void widenRow(const l_uint32* in, l_uint32* out, int words)
{
    for (int k = 0; k < words; k++) {
        const uint32_t before = k > 0 ? in[k - 1] : 0, word = in[k], after = k + 1 < words ? in[k + 1] : 0;
        uint32_t wide = word;
        for (int d = 1; d <= 3; d++)
            wide |= (word >> d) | (before << (32 - d)) | (word << d) | (after >> (32 - d));
        out[k] = wide;
    }
}

} // namespace

PIX* ThresholdGreyToBinary(PIX* grey, int threshold)
{
    if (!grey || pixGetDepth(grey) != 8 || pixGetColormap(grey) || threshold < 0 || threshold > 256)
        return pixThresholdToBinary(grey, threshold);
    const int w = pixGetWidth(grey), h = pixGetHeight(grey);
    PIX* binary = pixCreate(w, h, 1);
    if (!binary)
        return nullptr;
    pixCopyResolution(binary, grey);
    pixCopyInputFormat(binary, grey);
    const l_uint32* data = pixGetData(grey);
    l_uint32* out = pixGetData(binary);
    const int wpl = pixGetWpl(grey), outWpl = pixGetWpl(binary), band = rowsPerQuestion(w);
    try {
        for (int y = 0; y < h; y++) {
            if (y % band == band - 1)
                CheckAnalysisCancel();
            thresholdRow(data + static_cast<size_t>(y) * wpl, out + static_cast<size_t>(y) * outWpl, w, threshold);
        }
    } catch (...) {
        pixDestroy(&binary);
        throw;
    }
    return binary;
}

PIX* BackgroundGreyMap(PIX* grey, int tileWidth, int tileHeight, int threshold, int minCount)
{
    if (!grey || pixGetDepth(grey) != 8 || pixGetColormap(grey) || tileWidth < 4 || tileHeight < 4)
        return nullptr;
    if (minCount > tileWidth * tileHeight)
        minCount = tileWidth * tileHeight / 3;
    const CPix dark(ThresholdGreyToBinary(grey, threshold));
    if (!dark)
        return nullptr;
    const int w = pixGetWidth(grey), h = pixGetHeight(grey);
    const int darkWpl = pixGetWpl(dark.get());
    // Ink widened across once; each row's mask is then the widened rows within 3 above and below.
    CPix widened(Checked(pixCreateTemplateNoInit(dark.get())));
    for (int y = 0; y < h; y++)
        widenRow(pixGetData(dark.get()) + static_cast<size_t>(y) * darkWpl, pixGetData(widened.get()) + static_cast<size_t>(y) * darkWpl,
            darkWpl);
    CheckAnalysisCancel();

    CPix map(Checked(pixCreate((w + tileWidth - 1) / tileWidth, (h + tileHeight - 1) / tileHeight, 8)));
    const int nx = w / tileWidth, ny = h / tileHeight, used = nx * tileWidth;
    const l_uint32* data = pixGetData(grey);
    const int wpl = pixGetWpl(grey);
    // Whole groups of 32 pixels read with vectors where both the grey row and the mask row hold
    // them; the rest pixel by pixel.
    const int groups = std::min(used / 32, std::min(wpl / 8, darkWpl));
    const bool narrow = tileHeight <= 255;
    const int first = narrow ? groups * 32 : 0;
    // Per column of a band of tile rows: the grey of the pixels left in and how many were left
    // out, by memory order in the vectors' part (narrow counts serve tiles up to 255 rows), by
    // pixel past it.
    std::vector<uint16_t> sum(static_cast<size_t>(groups) * 32);
    std::vector<uint8_t> leftOut(static_cast<size_t>(groups) * 32);
    std::vector<uint32_t> wideSum(static_cast<size_t>(used)), wideLeftOut(static_cast<size_t>(used));
    std::vector<l_uint32> mask(static_cast<size_t>(darkWpl));
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < ny; i++) {
        CheckAnalysisCancel();
        std::fill(sum.begin(), sum.end(), uint16_t(0));
        std::fill(leftOut.begin(), leftOut.end(), uint8_t(0));
        std::fill(wideSum.begin(), wideSum.end(), 0u);
        std::fill(wideLeftOut.begin(), wideLeftOut.end(), 0u);
        for (int k = 0; k < tileHeight; k++) {
            const int y = i * tileHeight + k;
            const int from = std::max(0, y - 3), to = std::min(h - 1, y + 3);
            const l_uint32* rows = pixGetData(widened.get());
            std::copy(rows + static_cast<size_t>(from) * darkWpl, rows + static_cast<size_t>(from + 1) * darkWpl, mask.begin());
            for (int r = from + 1; r <= to; r++) {
                const l_uint32* row = rows + static_cast<size_t>(r) * darkWpl;
                int q = 0;
                for (; q + 4 <= darkWpl; q += 4) {
                    __m128i* m = reinterpret_cast<__m128i*>(mask.data() + q);
                    _mm_storeu_si128(m, _mm_or_si128(_mm_loadu_si128(m), _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + q))));
                }
                for (; q < darkWpl; q++)
                    mask[q] |= row[q];
            }
            const l_uint32* line = data + static_cast<size_t>(y) * wpl;
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(line);
            if (narrow) {
                for (int g = 0; g < groups; g++) {
                    // Most groups lie wholly in paper or wholly near ink.
                    const uint32_t bits = byteBitsOfWord(mask[g]);
                    for (int half = 0; half < 2; half++) {
                        const int at = g * 32 + half * 16;
                        const uint32_t part = (bits >> (16 * half)) & 0xffff;
                        __m128i* count = reinterpret_cast<__m128i*>(leftOut.data() + at);
                        if (part == 0xffff) {
                            _mm_storeu_si128(count, _mm_sub_epi8(_mm_loadu_si128(count), _mm_set1_epi8(-1)));
                            continue;
                        }
                        const __m128i out = part ? bytesOfBits(part) : zero;
                        const __m128i kept = _mm_andnot_si128(out, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)));
                        __m128i* greys = reinterpret_cast<__m128i*>(sum.data() + at);
                        _mm_storeu_si128(greys, _mm_add_epi16(_mm_loadu_si128(greys), _mm_unpacklo_epi8(kept, zero)));
                        _mm_storeu_si128(greys + 1, _mm_add_epi16(_mm_loadu_si128(greys + 1), _mm_unpackhi_epi8(kept, zero)));
                        if (part)
                            _mm_storeu_si128(count, _mm_sub_epi8(_mm_loadu_si128(count), out));
                    }
                }
            }
            for (int x = first; x < used; x++) {
                if (GET_DATA_BIT(mask.data(), x))
                    wideLeftOut[x]++;
                else
                    wideSum[x] += GET_DATA_BYTE(line, x);
            }
        }
        l_uint32* mapLine = pixGetData(map.get()) + static_cast<size_t>(i) * pixGetWpl(map.get());
        for (int j = 0; j < nx; j++) {
            int greys = 0, out = 0;
            for (int x = j * tileWidth; x < (j + 1) * tileWidth; x++) {
                if (x < first) {
                    greys += sum[x ^ 3];
                    out += leftOut[x ^ 3];
                } else {
                    greys += static_cast<int>(wideSum[x]);
                    out += static_cast<int>(wideLeftOut[x]);
                }
            }
            const int count = tileWidth * tileHeight - out;
            if (count >= minCount)
                SET_DATA_BYTE(mapLine, j, greys / count);
        }
    }
    if (pixFillMapHoles(map.get(), nx, ny, L_FILL_BLACK) != 0)
        return nullptr;
    pixCopyResolution(map.get(), grey);
    return pixClone(map.get());
}

PIX* ApplyInverseBackgroundMap(PIX* grey, PIX* inverse, int tileWidth, int tileHeight)
{
    if (!grey || pixGetDepth(grey) != 8 || pixGetColormap(grey) || !inverse || pixGetDepth(inverse) != 16 || tileWidth <= 0
        || tileHeight <= 0)
        return pixApplyInvBackgroundGrayMap(grey, inverse, tileWidth, tileHeight);
    const int w = pixGetWidth(grey), h = pixGetHeight(grey);
    const int mapWidth = pixGetWidth(inverse), mapHeight = pixGetHeight(inverse);
    PIX* normalised = pixCreateTemplate(grey);
    if (!normalised)
        return nullptr;
    const l_uint32* data = pixGetData(grey);
    l_uint32* out = pixGetData(normalised);
    const int wpl = pixGetWpl(grey);
    // The factor of each pixel of a band of tile rows, in memory order; 0 past the map, where
    // the library leaves the pixel 0, and past the width, whose bytes stay clear.
    const int covered = std::min(w, mapWidth * tileWidth);
    std::vector<uint16_t> factors(static_cast<size_t>(wpl) * 4 + 16, 0);
    const __m128i zero = _mm_setzero_si128(), most = _mm_set1_epi16(255);
    try {
        for (int i = 0; i < mapHeight && i * tileHeight < h; i++) {
            CheckAnalysisCancel();
            const l_uint32* mapLine = pixGetData(inverse) + static_cast<size_t>(i) * pixGetWpl(inverse);
            for (int x = 0; x < covered; x++)
                factors[x ^ 3] = static_cast<uint16_t>(GET_DATA_TWO_BYTES(mapLine, x / tileWidth));
            for (int y = i * tileHeight; y < std::min(h, (i + 1) * tileHeight); y++) {
                const uint8_t* in = reinterpret_cast<const uint8_t*>(data + static_cast<size_t>(y) * wpl);
                uint8_t* line = reinterpret_cast<uint8_t*>(out + static_cast<size_t>(y) * wpl);
                int x = 0;
                for (; x + 15 < wpl * 4; x += 16) {
                    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
                    __m128i halves[2];
                    for (int half = 0; half < 2; half++) {
                        const __m128i grey16 = half ? _mm_unpackhi_epi8(pixels, zero) : _mm_unpacklo_epi8(pixels, zero);
                        const __m128i factor = _mm_loadu_si128(reinterpret_cast<const __m128i*>(factors.data() + x + 8 * half));
                        // The 32-bit product over 256: past 255 exactly when its high half is not 0.
                        const __m128i low = _mm_mullo_epi16(grey16, factor), high = _mm_mulhi_epu16(grey16, factor);
                        const __m128i fits = _mm_cmpeq_epi16(high, zero);
                        halves[half] = _mm_or_si128(_mm_and_si128(fits, _mm_srli_epi16(low, 8)), _mm_andnot_si128(fits, most));
                    }
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_packus_epi16(halves[0], halves[1]));
                }
                for (; x < wpl * 4; x++)
                    line[x] = static_cast<uint8_t>(std::min(255, (in[x] * factors[x]) / 256));
            }
        }
    } catch (...) {
        pixDestroy(&normalised);
        throw;
    }
    return normalised;
}

PIX* HalveGrey(PIX* grey)
{
    if (!grey || pixGetDepth(grey) != 8 || pixGetColormap(grey) || pixGetSpp(grey) == 4)
        return pixScaleAreaMap2(grey);
    const int wd = pixGetWidth(grey) / 2, hd = pixGetHeight(grey) / 2;
    PIX* half = pixCreate(wd, hd, 8);
    if (!half)
        return nullptr;
    pixCopyInputFormat(half, grey);
    pixCopyResolution(half, grey);
    pixScaleResolution(half, 0.5, 0.5);
    const int wpl = pixGetWpl(grey), halfWpl = pixGetWpl(half), band = rowsPerQuestion(wd);
    const __m128i low = _mm_set1_epi16(0xff);
    // A pair of pixels 2j, 2j + 1 shares a 16-bit lane (the pair of the word's high half in its
    // high lane), so the pairs' sums come out two to a word in reverse: swapped back per word.
    auto halves = [&low](const uint8_t* upper, const uint8_t* lower) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower));
        __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(a, low), _mm_srli_epi16(a, 8)),
            _mm_add_epi16(_mm_and_si128(b, low), _mm_srli_epi16(b, 8)));
        sum = _mm_srli_epi16(sum, 2);
        sum = _mm_shufflelo_epi16(sum, _MM_SHUFFLE(1, 0, 3, 2));
        return _mm_shufflehi_epi16(sum, _MM_SHUFFLE(1, 0, 3, 2));
    };
    try {
        for (int i = 0; i < hd; i++) {
            if (i % band == band - 1)
                CheckAnalysisCancel();
            const l_uint32* upper = pixGetData(grey) + static_cast<size_t>(2 * i) * wpl;
            const l_uint32* lower = upper + wpl;
            l_uint32* line = pixGetData(half) + static_cast<size_t>(i) * halfWpl;
            const uint8_t* a = reinterpret_cast<const uint8_t*>(upper);
            const uint8_t* b = reinterpret_cast<const uint8_t*>(lower);
            int j = 0;
            for (; j + 16 <= wd; j += 16) {
                const __m128i first = halves(a + 2 * j, b + 2 * j), second = halves(a + 2 * j + 16, b + 2 * j + 16);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(reinterpret_cast<uint8_t*>(line) + j), _mm_packus_epi16(first, second));
            }
            for (; j < wd; j++)
                SET_DATA_BYTE(line, j,
                    (GET_DATA_BYTE(upper, 2 * j) + GET_DATA_BYTE(upper, 2 * j + 1) + GET_DATA_BYTE(lower, 2 * j) + GET_DATA_BYTE(lower, 2 * j + 1))
                        >> 2);
        }
    } catch (...) {
        pixDestroy(&half);
        throw;
    }
    return half;
}

std::array<float, 256> GreyCounts(PIX* grey)
{
    const int w = pixGetWidth(grey), h = pixGetHeight(grey), wpl = pixGetWpl(grey), band = rowsPerQuestion(w);
    // Four tallies side by side, so that equal greys next to one another do not wait on one
    // another; the bytes are counted in memory order, which is all the same to a count.
    std::vector<uint32_t> tallies(4 * 256, 0);
    const l_uint32* data = pixGetData(grey);
    for (int y = 0; y < h; y++) {
        if (y % band == band - 1)
            CheckAnalysisCancel();
        const l_uint32* line = data + static_cast<size_t>(y) * wpl;
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(line);
        const int whole = w & ~3;
        for (int x = 0; x < whole; x += 4) {
            tallies[bytes[x]]++;
            tallies[256 + bytes[x + 1]]++;
            tallies[512 + bytes[x + 2]]++;
            tallies[768 + bytes[x + 3]]++;
        }
        for (int x = whole; x < w; x++)
            tallies[GET_DATA_BYTE(line, x)]++;
    }
    std::array<float, 256> counts{};
    constexpr uint64_t largest = 1u << 24;
    for (int v = 0; v < 256; v++)
        counts[v] = static_cast<float>(std::min(largest, uint64_t(tallies[v]) + tallies[256 + v] + tallies[512 + v] + tallies[768 + v]));
    return counts;
}

} // namespace FormLayout

namespace FormLayout {

namespace {

// The library's four letter shapes of its up-down count, five rows of six: "x" ink, "o" paper,
// the capital the origin. The first two find the lines' ascenders, the last two their descenders.
const char* const TextShapes[4] = {
    "x  oo " "x oOo " "x  o  " "x     " "xxxxxx",
    " oo  x" " oOo x" "  o  x" "     x" "xxxxxx",
    "xxxxxx" "x     " "x  o  " "x oOo " "x  oo ",
    "xxxxxx" "     x" "  o  x" " oOo x" " oo  x",
};

// Off the image the library's hit-miss transform sees paper.
struct CShapePoint {
    int Dx = 0, Dy = 0;   // from the origin
    bool Ink = false;
};

std::vector<CShapePoint> shapePoints(const char* shape)
{
    int originX = 0, originY = 0;
    for (int i = 0; i < 30; i++)
        if (shape[i] == 'O' || shape[i] == 'X')
            originX = i % 6, originY = i / 6;
    std::vector<CShapePoint> points;
    for (int i = 0; i < 30; i++) {
        const char c = shape[i];
        if (c == ' ')
            continue;
        CShapePoint p;
        p.Dx = i % 6 - originX;
        p.Dy = i / 6 - originY;
        p.Ink = c == 'x' || c == 'X';
        points.push_back(p);
    }
    // Points of ink first: on paper they end the test of a word at once.
    std::stable_sort(points.begin(), points.end(), [](const CShapePoint& a, const CShapePoint& b) { return a.Ink > b.Ink; });
    return points;
}

// Rows of a 1-bit image with a word of paper on either side (and paper past its width), so that
// 32 pixels from any start within a word of the image are read from two words.
class CPaddedRows {
public:
    explicit CPaddedRows(PIX* binary)
        : m_width(pixGetWidth(binary)), m_height(pixGetHeight(binary)), m_wpl(pixGetWpl(binary)),
          m_words(static_cast<size_t>(m_height) * (m_wpl + 2), 0)
    {
        const l_uint32* data = pixGetData(binary);
        const uint32_t lastMask = m_width % 32 ? ~0u << (32 - m_width % 32) : ~0u;
        for (int y = 0; y < m_height; y++) {
            uint32_t* row = &m_words[static_cast<size_t>(y) * (m_wpl + 2) + 1];
            std::memcpy(row, data + static_cast<size_t>(y) * m_wpl, sizeof(uint32_t) * m_wpl);
            row[m_wpl - 1] &= lastMask;
        }
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Wpl() const { return m_wpl; }
    // The 32 pixels of row `y` from pixel `x` on (x > -32, x < width + 32).
    uint32_t Bits(int y, int x) const
    {
        const uint32_t* row = &m_words[static_cast<size_t>(y) * (m_wpl + 2) + 1];
        const int word = x >= 0 ? x / 32 : -1;
        const int shift = x - 32 * word;
        return shift == 0 ? row[word] : (row[word] << shift) | (row[word + 1] >> (32 - shift));
    }

private:
    int m_width, m_height, m_wpl;
    std::vector<uint32_t> m_words;
};

// How many blocks of 4 x 4 pixels (whole ones from the top left, as the library's two halvings
// keep them) hold a pixel where either of the two shapes matches the image.
int32_t matchedBlocks(const CPaddedRows& image, const std::vector<CShapePoint>& a, const std::vector<CShapePoint>& b)
{
    const int width = image.Width(), height = image.Height();
    const int blocksAcross = width / 2 / 2, blocksDown = height / 2 / 2;
    const int words = (4 * blocksAcross + 31) / 32;
    auto match = [&](const std::vector<CShapePoint>& shape, int y, int x) {
        uint32_t matched = ~0u;
        for (const CShapePoint& p : shape) {
            const int row = y + p.Dy;
            const uint32_t bits = row < 0 || row >= height ? 0u : image.Bits(row, x + p.Dx);
            matched &= p.Ink ? bits : ~bits;
            if (!matched)
                break;
        }
        return matched;
    };
    std::vector<uint32_t> rows(static_cast<size_t>(std::max(words, 1)));
    int32_t count = 0;
    for (int block = 0; block < blocksDown; block++) {
        std::fill(rows.begin(), rows.end(), 0u);
        for (int y = 4 * block; y < 4 * block + 4; y++)
            for (int w = 0; w < words; w++)
                rows[static_cast<size_t>(w)] |= match(a, y, 32 * w) | match(b, y, 32 * w);
        for (int w = 0; w < words; w++) {
            uint32_t v = rows[static_cast<size_t>(w)];
            const int nibbles = std::min(8, blocksAcross - 8 * w);
            if (nibbles < 8)
                v &= ~0u << (32 - 4 * nibbles);
            v |= v >> 1;
            v |= v >> 2;
            count += __builtin_popcount(v & 0x11111111u);
        }
        if (block % 64 == 63)
            CheckAnalysisCancel();
    }
    return count;
}

} // namespace

bool UpDownConfidence(PIX* binary, float* confidence)
{
    *confidence = 0.0f;
    if (!binary || pixGetDepth(binary) != 1)
        return false;
    static const std::vector<CShapePoint> shapes[4] = {
        shapePoints(TextShapes[0]), shapePoints(TextShapes[1]), shapePoints(TextShapes[2]), shapePoints(TextShapes[3])};
    CPix closed(pixMorphCompSequence(binary, "c1.8 + c30.1", 0));
    if (!closed)
        return false;
    CheckAnalysisCancel();
    const CPaddedRows image(closed.get());
    const int32_t up = matchedBlocks(image, shapes[0], shapes[1]);
    const int32_t down = matchedBlocks(image, shapes[2], shapes[3]);
    // The library's statistic: the difference in standard deviations, once there are enough.
    const int minCount = 70;
    const l_float32 nup = static_cast<l_float32>(up), ndown = static_cast<l_float32>(down);
    if (std::max(up, down) > minCount)
        *confidence = static_cast<l_float32>(2. * ((nup - ndown) / sqrt(nup + ndown)));
    return true;
}

namespace {

// Sets the pixels of `row` from `from` up to `to`.
void setPixels(uint32_t* row, int from, int to)
{
    while (from < to) {
        const int bit = from % 32, count = std::min(32 - bit, to - from);
        row[from / 32] |= (count == 32 ? ~0u : ((1u << count) - 1) << (32 - bit - count));
        from += count;
    }
}

// The length the library's composite linear bricks really have when asked for `asked` pixels:
// made of a brick and a comb (and past 63 pixels of several such), they come out a pixel or two
// off for most lengths. Its openings and closings by them both have that length, in rows and in
// columns alike; it is measured once per length by opening a row of runs of every length around it.
int compositeBrickLength(int asked)
{
    if (asked <= 1)
        return 1;
    static std::mutex mutex;
    static std::map<int, int> measured;
    {
        std::lock_guard lock(mutex);
        if (const auto known = measured.find(asked); known != measured.end())
            return known->second;
    }
    const int longest = asked + asked / 2 + 8, gap = 2;
    int width = gap;
    for (int length = 1; length <= longest; length++)
        width += length + gap;
    CPix row(Checked(pixCreate(width, 1, 1)));
    std::vector<int> starts;
    for (int length = 1, x = gap; length <= longest; x += length + gap, length++) {
        starts.push_back(x);
        setPixels(pixGetData(row.get()), x, x + length);
    }
    CPix opened(Checked(pixOpenCompBrickExtendDwa(nullptr, row.get(), asked, 1)));
    int length = longest + 1;
    for (int i = 0; i < longest; i++) {
        l_uint32 ink = 0;
        pixGetPixel(opened.get(), starts[static_cast<size_t>(i)], 0, &ink);
        if (ink) {
            length = i + 1;
            break;
        }
    }
    std::lock_guard lock(mutex);
    measured.emplace(asked, length);
    return length;
}

// The first pixel from `x` on, of the row's `width`, that is ink (or paper); `width` if none.
// The padding past the width may hold anything.
int nextOf(const uint32_t* row, int width, int x, bool ink)
{
    while (x < width) {
        const int word = x / 32;
        const uint32_t bits = (ink ? row[word] : ~row[word]) & (~0u >> (x % 32));
        if (bits)
            return std::min(width, 32 * word + __builtin_clz(bits));
        x = 32 * (word + 1);
    }
    return width;
}

// One row's long runs: runs at least `piece` long, joined over gaps shorter than `bridge`, kept
// where they reach `minLength` (all lengths as the bricks really have them).
void longRunsOfRow(const uint32_t* in, int width, int piece, int bridge, int minLength, uint32_t* out,
    std::vector<std::pair<int, int>>& runs)
{
    runs.clear();
    for (int x = nextOf(in, width, 0, true); x < width;) {
        const int end = nextOf(in, width, x, false);
        if (end - x >= piece) {
            if (!runs.empty() && x - runs.back().second < bridge)
                runs.back().second = end;
            else
                runs.emplace_back(x, end);
        }
        x = nextOf(in, width, end, true);
    }
    for (const auto& [from, to] : runs)
        if (to - from >= minLength)
            setPixels(out, from, to);
}

// A block of 32 x 32 pixels turned over its diagonal: bit c of word r becomes bit r of word c
// (bits counted from the high end, as the library keeps pixels).
void transpose32(uint32_t a[32])
{
    uint32_t m = 0x0000ffffu;
    for (int j = 16; j != 0; j >>= 1, m ^= m << j)
        for (int k = 0; k < 32; k = (k + j + 1) & ~j) {
            const uint32_t t = (a[k] ^ (a[k + j] >> j)) & m;
            a[k] ^= t;
            a[k + j] ^= t << j;
        }
}

// The `width` x `height` pixels of `in` (`inWpl` words a row) turned over the diagonal into `out`
// (`outWpl` words a row, cleared before): its rows are the columns of `in`.
void transposeBits(const uint32_t* in, int width, int height, int inWpl, uint32_t* out, int outWpl)
{
    uint32_t block[32];
    for (int by = 0; 32 * by < height; by++)
        for (int bx = 0; bx < inWpl && 32 * bx < width; bx++) {
            uint32_t any = 0;
            for (int i = 0; i < 32; i++) {
                const int y = 32 * by + i;
                block[i] = y < height ? in[static_cast<size_t>(y) * inWpl + bx] : 0u;
                any |= block[i];
            }
            if (!any)
                continue;
            transpose32(block);
            for (int j = 0; j < 32 && 32 * bx + j < width; j++)
                out[static_cast<size_t>(32 * bx + j) * outWpl + by] = block[j];
        }
}

// The pixels of the 1-bit word `k` of a row `width` wide that differ from the pixel before each
// (before the row's first: paper), the padding past the width taken as paper; `ink` is the
// pixel before the word's first.
uint32_t edgesOf(const uint32_t* row, int width, int k, bool ink)
{
    uint32_t w = row[k];
    if (32 * (k + 1) > width)
        w &= ~0u << (32 * (k + 1) - width);
    return w ^ ((w >> 1) | (ink ? 0x80000000u : 0u));
}

// The runs of ink of a 1-bit image, row by row from the top and left to right along each row, and
// the shape (4- or 8-connected) each belongs to, known by its first run: the shape's first pixel
// in raster order is that run's first, and the shapes in the order of their first runs come in
// the order the library finds them, filling each from its first pixel.
class CShapeRuns {
public:
    struct CRun {
        int Row, From, To;   // the pixels [From, To) of the row
    };

    CShapeRuns(PIX* binary, int connectivity)
    {
        const int width = pixGetWidth(binary), height = pixGetHeight(binary), wpl = pixGetWpl(binary);
        const int words = (width + 31) / 32;
        // Counted first, so that the runs are stored without moving them as they grow.
        size_t count = 0;
        for (int y = 0; y < height; y++) {
            const uint32_t* row = pixGetData(binary) + static_cast<size_t>(y) * wpl;
            bool ink = false;
            for (int k = 0; k < words; k++) {
                // Most words of a page are paper, and words of a long run ink, through and through.
                if (row[k] == (ink ? ~0u : 0u))
                    continue;
                const uint32_t edges = edgesOf(row, width, k, ink);
                // Every second edge of the row starts a run.
                const int changes = __builtin_popcount(edges);
                count += static_cast<size_t>(changes + (ink ? 0 : 1)) / 2;
                ink = ink != (changes % 2 == 1);
            }
        }
        m_runs.reserve(count);
        m_first.reserve(count);
        // Runs of two rows touch where they overlap, or (8-connected) meet at a corner.
        const int reach = connectivity == 8 ? 1 : 0;
        const int rowsAsked = rowsPerQuestion(width);
        size_t above = 0;
        for (int y = 0; y < height; y++) {
            if (y % rowsAsked == rowsAsked - 1)
                CheckAnalysisCancel();
            const uint32_t* row = pixGetData(binary) + static_cast<size_t>(y) * wpl;
            const size_t first = m_runs.size();
            size_t touching = above;
            auto add = [&](int from, int to) {
                const int run = static_cast<int>(m_runs.size());
                m_runs.push_back({y, from, to});
                m_first.push_back(run);
                // The runs above that end short of this one end short of the ones after it too.
                while (touching < first && m_runs[touching].To + reach <= from)
                    touching++;
                for (size_t a = touching; a < first && m_runs[a].From < to + reach; a++)
                    join(static_cast<int>(a), run);
            };
            int start = -1;
            for (int k = 0; k < words; k++) {
                for (uint32_t edges = edgesOf(row, width, k, start >= 0); edges;) {
                    const int bit = __builtin_clz(edges);
                    edges &= ~(0x80000000u >> bit);
                    if (start < 0)
                        start = 32 * k + bit;
                    else
                        add(start, 32 * k + bit), start = -1;
                }
            }
            if (start >= 0)
                add(start, width);
            above = first;
        }
        // A run's shape is known before any run after it: each run points at an earlier one.
        for (size_t i = 0; i < m_first.size(); i++)
            m_first[i] = m_first[static_cast<size_t>(m_first[i])];
    }

    const std::vector<CRun>& Runs() const { return m_runs; }

    // The shapes' boxes in the library's order, and for each run the number of its shape's box.
    std::vector<TObj::CRect> Boxes(std::vector<int>& shapeOfRun) const
    {
        std::vector<TObj::CRect> boxes;
        shapeOfRun.resize(m_runs.size());
        for (size_t i = 0; i < m_runs.size(); i++) {
            const CRun& r = m_runs[i];
            if (m_first[i] == static_cast<int>(i)) {
                shapeOfRun[i] = static_cast<int>(boxes.size());
                boxes.emplace_back(r.From, r.Row, r.To, r.Row + 1);
                continue;
            }
            const int shape = shapeOfRun[i] = shapeOfRun[static_cast<size_t>(m_first[i])];
            TObj::CRect& box = boxes[static_cast<size_t>(shape)];
            box.left = std::min(box.left, r.From);
            box.right = std::max(box.right, r.To);
            box.bottom = r.Row + 1;
        }
        return boxes;
    }

    // A new image of `like`'s size and kind holding the runs whose shape `kept` holds (by the
    // numbers of Boxes).
    PIX* Painted(PIX* like, const std::vector<int>& shapeOfRun, const std::vector<char>& kept) const
    {
        PIX* painted = pixCreateTemplate(like);
        if (!painted)
            return nullptr;
        const int wpl = pixGetWpl(painted);
        for (size_t i = 0; i < m_runs.size(); i++)
            if (kept[static_cast<size_t>(shapeOfRun[i])])
                setPixels(pixGetData(painted) + static_cast<size_t>(m_runs[i].Row) * wpl, m_runs[i].From, m_runs[i].To);
        return painted;
    }

private:
    int rootOf(int i)
    {
        while (m_first[static_cast<size_t>(i)] != i)
            i = m_first[static_cast<size_t>(i)] = m_first[static_cast<size_t>(m_first[static_cast<size_t>(i)])];
        return i;
    }
    // The earlier first run stays the first of both.
    void join(int a, int b)
    {
        a = rootOf(a), b = rootOf(b);
        if (a < b)
            m_first[static_cast<size_t>(b)] = a;
        else if (b < a)
            m_first[static_cast<size_t>(a)] = b;
    }

    std::vector<CRun> m_runs;
    std::vector<int> m_first;
};

bool validShapeRequest(PIX* binary, int connectivity)
{
    return binary && pixGetDepth(binary) == 1 && (connectivity == 4 || connectivity == 8);
}

} // namespace

PIX* LongRuns(PIX* binary, bool vertical, int piece, int bridge, int minLength)
{
    if (!binary || pixGetDepth(binary) != 1)
        return nullptr;
    PIX* runs = pixCreateTemplate(binary);
    if (!runs)
        return nullptr;
    CheckAnalysisCancel();
    piece = compositeBrickLength(piece);
    bridge = compositeBrickLength(bridge);
    minLength = compositeBrickLength(minLength);
    const int width = pixGetWidth(binary), height = pixGetHeight(binary), wpl = pixGetWpl(binary);
    std::vector<std::pair<int, int>> found;
    if (!vertical) {
        for (int y = 0; y < height; y++)
            longRunsOfRow(pixGetData(binary) + static_cast<size_t>(y) * wpl, width, piece, bridge, minLength,
                pixGetData(runs) + static_cast<size_t>(y) * wpl, found);
        return runs;
    }
    // Columns are read as the rows of the page turned over its diagonal.
    const int columnWpl = (height + 31) / 32;
    std::vector<uint32_t> columns(static_cast<size_t>(width) * columnWpl), kept(columns.size());
    transposeBits(pixGetData(binary), width, height, wpl, columns.data(), columnWpl);
    for (int x = 0; x < width; x++)
        longRunsOfRow(columns.data() + static_cast<size_t>(x) * columnWpl, height, piece, bridge, minLength,
            kept.data() + static_cast<size_t>(x) * columnWpl, found);
    transposeBits(kept.data(), height, width, columnWpl, pixGetData(runs), wpl);
    return runs;
}

struct CShapes::CFound {
    CFound(PIX* binary, int connectivity) : Runs(binary, connectivity), Boxes(Runs.Boxes(ShapeOfRun)) {}
    CShapeRuns Runs;
    std::vector<int> ShapeOfRun;
    std::vector<TObj::CRect> Boxes;
};

CShapes::CShapes(PIX* binary, int connectivity)
    : m_binary(binary), m_connectivity(connectivity),
      m_found(validShapeRequest(binary, connectivity) ? std::make_unique<CFound>(binary, connectivity) : nullptr)
{
}

CShapes::~CShapes() = default;

BOXA* CShapes::Boxes() const
{
    if (!m_found)
        return nullptr;
    BOXA* found = boxaCreate(static_cast<int>(std::max<size_t>(1, m_found->Boxes.size())));
    for (size_t i = 0; found && i < m_found->Boxes.size(); i++) {
        const TObj::CRect& b = m_found->Boxes[i];
        if (boxaAddBox(found, boxCreate(b.left, b.top, b.Width(), b.Height()), L_INSERT) != 0)
            boxaDestroy(&found);
    }
    return found;
}

PIX* CShapes::BySize(int width, int height, int type, int relation) const
{
    if (!m_found)
        return nullptr;
    auto passes = [relation](int size, int limit) {
        switch (relation) {
        case L_SELECT_IF_LT: return size < limit;
        case L_SELECT_IF_GT: return size > limit;
        case L_SELECT_IF_LTE: return size <= limit;
        default: return size >= limit;
        }
    };
    const std::vector<TObj::CRect>& boxes = m_found->Boxes;
    std::vector<char> kept(boxes.size(), 0);
    bool dropped = false;
    for (size_t i = 0; i < boxes.size(); i++) {
        const bool across = passes(boxes[i].Width(), width), down = passes(boxes[i].Height(), height);
        kept[i] = type == L_SELECT_WIDTH ? across : type == L_SELECT_HEIGHT ? down : type == L_SELECT_IF_BOTH ? across && down : across || down;
        dropped = dropped || !kept[i];
    }
    // The library gives a copy where every shape stays.
    return dropped ? m_found->Runs.Painted(m_binary, m_found->ShapeOfRun, kept) : pixCopy(nullptr, m_binary);
}

PIX* CShapes::Holding(PIX* seed) const
{
    if (!m_found || !seed || pixGetDepth(seed) != 1 || pixGetWidth(seed) != pixGetWidth(m_binary)
        || pixGetHeight(seed) != pixGetHeight(m_binary))
        return nullptr;
    const int wpl = pixGetWpl(seed);
    std::vector<char> kept(m_found->Boxes.size(), 0);
    const std::vector<CShapeRuns::CRun>& runs = m_found->Runs.Runs();
    for (size_t i = 0; i < runs.size(); i++) {
        const uint32_t* row = pixGetData(seed) + static_cast<size_t>(runs[i].Row) * wpl;
        if (nextOf(row, runs[i].To, runs[i].From, true) < runs[i].To)
            kept[static_cast<size_t>(m_found->ShapeOfRun[i])] = 1;
    }
    return m_found->Runs.Painted(seed, m_found->ShapeOfRun, kept);
}

BOXA* ShapeBoxes(PIX* binary, int connectivity)
{
    return CShapes(binary, connectivity).Boxes();
}

PIX* ShapesBySize(PIX* binary, int width, int height, int connectivity, int type, int relation)
{
    return CShapes(binary, connectivity).BySize(width, height, type, relation);
}

PIX* ShapesHolding(PIX* seed, PIX* mask, int connectivity)
{
    return CShapes(mask, connectivity).Holding(seed);
}

} // namespace FormLayout
