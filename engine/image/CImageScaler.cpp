/*
 * Resizes a 1-, 8- or 32-bit Leptonica image by a fraction into 8-bit samples, one rectangle of
 * the output at a time. The constructor fixes the output size and cuts the fraction down;
 * RenderRows then turns the wanted columns and rows into spans of weighted source pixels. Source
 * rows are unpacked, summed along the columns and cached, and those sums are weighted down the
 * rows and divided once. The cache carries over between calls with the same column range, so the
 * source pixels must not change between them.
 */
#include "CImageScaler.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>

#include "PixSupport.h"
#include "teppaobj/CException.h"

namespace Image {

namespace {

// Larger fractions are approximated so that all sums fit their integers.
constexpr int64_t MaxScaleTerm = 65536;

// Eight unpacked grey values (0 ink, 255 paper) for each byte of a 1-bit row.
const std::array<std::array<uint8_t, 8>, 256>& bitTable()
{
    // The top bit of a byte is its leftmost pixel: 0xA0 unpacks to 0, 255, 0, then five times 255.
    static const auto table = [] {
        std::array<std::array<uint8_t, 8>, 256> t{};
        for (int b = 0; b < 256; b++)
            for (int i = 0; i < 8; i++)
                t[static_cast<size_t>(b)][static_cast<size_t>(i)] = (b & (0x80 >> i)) ? 0 : 255;
        return t;
    }();
    return table;
}

// Rounds to the nearest length but gives at least one pixel: 4 pixels at 2/3 make (8 + 1) / 3 = 3.
int64_t outputLength(int64_t length, int64_t num, int64_t den)
{
    return std::max<int64_t>(1, (length * num + den / 2) / den);
}

} // namespace

CImageScaler::CImageScaler(Pix* source, int64_t numerator, int64_t denominator, bool smooth)
    : m_source(source), m_smooth(smooth)
{
    TOBJ_PRESUME(source && numerator > 0 && denominator > 0);
    m_srcWidth = pixGetWidth(source);
    m_srcHeight = pixGetHeight(source);
    m_depth = pixGetDepth(source);
    TOBJ_PRESUME(m_depth == 1 || m_depth == 8 || m_depth == 32);
    m_channels = m_depth == 32 ? 3 : 1;
    // The output size follows the exact fraction; the pixel weights may use an approximation.
    const int64_t outWidth = outputLength(m_srcWidth, numerator, denominator);
    const int64_t outHeight = outputLength(m_srcHeight, numerator, denominator);
    TOBJ_PRESUME(outWidth <= MaxImageSide && outHeight <= MaxImageSide && outWidth * outHeight <= MaxImagePixels);
    m_outWidth = static_cast<int>(outWidth);
    m_outHeight = static_cast<int>(outHeight);
    // One divisor for both terms brings the larger to MaxScaleTerm or below: 200000/100000 gets
    // the divisor 4 and becomes 50000/25000. A term that would round to 0 is held at 1, because
    // span divides by m_num and takes its width from m_den.
    const int64_t divisor = std::max(numerator, denominator) / MaxScaleTerm + 1;
    m_num = std::max<int64_t>(1, (numerator + divisor / 2) / divisor);
    m_den = std::max<int64_t>(1, (denominator + divisor / 2) / divisor);
}

// Finds the source pixels under one output pixel, along either axis, and appends their weights to
// the shared vector. The span keeps an index, not a pointer, because later appends may move the
// vector's storage. The total is at least 1, as RenderRows divides by it.
CImageScaler::CSpan CImageScaler::span(int64_t index, int length, std::vector<uint32_t>& weights) const
{
    CSpan s;
    s.weightIndex = static_cast<int>(weights.size());
    if (!m_smooth) {
        // The source pixel under the output pixel's centre.
        const int64_t source = ((2 * index + 1) * m_den) / (2 * m_num);
        // At 1/3, output pixel 1 gets 9 / 2 = 4, the middle of source pixels 3 to 5.
        s.first = static_cast<int>(std::clamp<int64_t>(source, 0, length - 1));
        s.count = 1;
        s.total = 1;
        weights.push_back(1);
        return s;
    }
    // In units of 1/num source pixels the output pixel covers [index*den, (index+1)*den).
    const int64_t start = index * m_den, end = (index + 1) * m_den;
    const int64_t first = std::min<int64_t>(start / m_num, length - 1);
    const int64_t last = std::min<int64_t>((end + m_num - 1) / m_num, length);
    // At 2/3, output pixel 0 covers [0, 3) and source pixel i covers [2i, 2i + 2), so source
    // pixels 0 and 1 weigh 2 and 1. At the edge of a 4-pixel source, output pixel 2 covers [6, 9)
    // but finds just source pixel 3 with weight 2, so the total can be below m_den.
    for (int64_t i = first; i < last; i++) {
        const int64_t weight = std::min(end, (i + 1) * m_num) - std::max(start, i * m_num);
        if (weight > 0) {
            if (s.count == 0)
                s.first = static_cast<int>(i);
            weights.push_back(static_cast<uint32_t>(weight));
            s.total += static_cast<uint32_t>(weight);
            s.count++;
        }
    }
    if (s.count == 0) {
        // An output pixel past the end of the source (rounding up) repeats the last one.
        s.first = length - 1;
        s.count = 1;
        s.total = 1;
        weights.push_back(1);
    }
    return s;
}

// The range must not be empty: the first and last spans are read below. The source range they
// touch limits what unpackRow has to unpack.
void CImageScaler::prepareColumns(int left, int right)
{
    if (left == m_left && right == m_right && !m_columns.empty())
        return;
    m_left = left;
    m_right = right;
    m_columns.clear();
    m_columnWeights.clear();
    for (int x = left; x < right; x++)
        m_columns.push_back(span(x, m_srcWidth, m_columnWeights));
    m_srcLeft = m_columns.front().first;
    m_srcRight = m_columns.back().first + m_columns.back().count;
    for (const CSpan& column : m_columns) {
        m_srcLeft = std::min(m_srcLeft, column.first);
        m_srcRight = std::max(m_srcRight, column.first + column.count);
    }
    // The cached sums belong to the old column spans and would give wrong pixels with the new
    // ones.
    m_cache.clear();
}

void CImageScaler::unpackRow(int sourceRow)
{
    const uint32_t* line = pixGetData(m_source) + static_cast<size_t>(sourceRow) * pixGetWpl(m_source);
    const int count = m_srcRight - m_srcLeft;
    m_unpacked.resize(static_cast<size_t>(count) * m_channels);
    uint8_t* out = m_unpacked.data();
    if (m_depth == 1) {
        const auto& table = bitTable();
        int x = m_srcLeft;
        // Single bits up to a byte boundary, so that the table can take whole bytes; the bits left
        // over follow one by one.
        for (; x < m_srcRight && (x & 7); x++)
            *out++ = PixBit(line, x) ? 0 : 255;
        for (; x + 8 <= m_srcRight; x += 8, out += 8) {
            // The leftmost pixel sits in the top bit of a 32-bit word: x = 40 reads word 1 shifted
            // right by 16.
            const int byte = (line[x >> 5] >> (24 - (x & 31))) & 0xFF;
            std::copy_n(table[static_cast<size_t>(byte)].data(), 8, out);
        }
        for (; x < m_srcRight; x++)
            *out++ = PixBit(line, x) ? 0 : 255;
    } else if (m_depth == 8) {
        for (int x = m_srcLeft; x < m_srcRight; x++)
            *out++ = static_cast<uint8_t>(PixByte(line, x));
    } else {
        // Channel planes: all reds, then greens, then blues.
        uint8_t* red = out;
        uint8_t* green = out + count;
        uint8_t* blue = out + 2 * count;
        for (int x = m_srcLeft; x < m_srcRight; x++) {
            const uint32_t v = line[x];
            *red++ = static_cast<uint8_t>(v >> 24);
            *green++ = static_cast<uint8_t>(v >> 16);
            *blue++ = static_cast<uint8_t>(v >> 8);
        }
    }
}

// The reference is good until the next call, which may overwrite the entry; RenderRows adds the
// sums up before asking for another row. The cache must already have an entry, so RenderRows sizes
// it first.
const std::vector<uint32_t>& CImageScaler::rowSums(int sourceRow)
{
    for (CCachedRow& cached : m_cache)
        if (cached.sourceRow == sourceRow)
            return cached.sums;
    // Replace the entry with the lowest row: output rows walk the source downwards.
    auto victim = m_cache.begin();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->sourceRow < victim->sourceRow)
            victim = it;
    CCachedRow& entry = *victim;
    entry.sourceRow = sourceRow;
    const size_t columns = m_columns.size();
    entry.sums.resize(columns * m_channels);
    unpackRow(sourceRow);
    const int plane = m_srcRight - m_srcLeft;
    for (int c = 0; c < m_channels; c++) {
        const uint8_t* values = m_unpacked.data() + static_cast<size_t>(c) * plane;
        uint32_t* sums = entry.sums.data() + c * columns;
        for (size_t i = 0; i < columns; i++) {
            const CSpan& column = m_columns[i];
            const uint32_t* weight = m_columnWeights.data() + column.weightIndex;
            const uint8_t* value = values + (column.first - m_srcLeft);
            // The weights of a span add up to at most 65536, and 65536 * 255 fits 32 bits.
            uint32_t sum = 0;
            for (int k = 0; k < column.count; k++)
                sum += weight[k] * value[k];
            sums[i] = sum;
        }
    }
    return entry.sums;
}

// Right and bottom are exclusive, and equal top and bottom draw nothing. The rectangle lands at
// column 0 of the target, from targetRow down.
void CImageScaler::RenderRows(int left, int right, int top, int bottom, CBitmap& target, int targetRow)
{
    TOBJ_PRESUME(left >= 0 && left < right && right <= m_outWidth && top >= 0 && top <= bottom && bottom <= m_outHeight);
    TOBJ_PRESUME(target.BitsPerPixel() == OutputBitsPerPixel() && target.Width() >= right - left);
    TOBJ_PRESUME(targetRow >= 0 && targetRow + (bottom - top) <= target.Height());
    prepareColumns(left, right);
    const size_t columns = m_columns.size();
    std::vector<uint32_t> rowWeights;
    // Two weights of up to 65536 times 255 come near 2^40, hence 64 bits. Channels lie in planes,
    // as in the row sums, and are interleaved on output.
    std::vector<uint64_t> acc(columns * m_channels);
    for (int y = top; y < bottom; y++) {
        rowWeights.clear();
        const CSpan row = span(y, m_srcHeight, rowWeights);
        // Enough cached rows for one output row and the row it shares with the next.
        if (m_cache.size() < static_cast<size_t>(row.count) + 1)
            m_cache.resize(static_cast<size_t>(row.count) + 1);
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = 0; k < row.count; k++) {
            const std::vector<uint32_t>& sums = rowSums(row.first + k);
            const uint64_t weight = rowWeights[static_cast<size_t>(row.weightIndex + k)];
            for (size_t i = 0; i < acc.size(); i++)
                acc[i] += weight * sums[i];
        }
        uint8_t* out = target.Row(targetRow + (y - top));
        for (size_t i = 0; i < columns; i++) {
            // One division by both totals avoids rounding twice: at 1/2, four pixels with one of
            // ink sum to 765, and (765 + 2) / 4 = 191. Using the actual totals keeps partly
            // covered edge pixels from turning darker.
            const uint64_t total = static_cast<uint64_t>(row.total) * m_columns[i].total;
            for (int c = 0; c < m_channels; c++)
                out[i * m_channels + static_cast<size_t>(c)] =
                    static_cast<uint8_t>((acc[static_cast<size_t>(c) * columns + i] + total / 2) / total);
        }
    }
}

} // namespace Image
