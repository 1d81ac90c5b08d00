/*
 * Turns one analysed page into a fixed-length vector of floats by which pages can be compared. The
 * vector is a run of blocks in the order of one table, each chosen by a bit of the caller's mask
 * and filled by its own function from the words, barcodes, rules or ink of the page. Boxes pass
 * through one upright frame before they are binned, and each finished block is scaled to unit
 * length. Bucket counts, hash salts and block order together fix what an index means, so weights
 * learnt on these vectors hold only while they stay unchanged.
 */
#include "PageFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "MorvathStudio/AutoClassifierModel.h"

namespace MorvathStudio {

namespace {

const int TitleBuckets = 1024;
const int TitleBands = 8;
const int BarcodeBuckets = 64;
const int SeparatorPositions = 16;
const int SeparatorLengths = 4;
const int SeparatorAlong = 4;
// First part: direction, 16 positions across, 4 lengths, so 2 * 16 * 4 = 128. Second part:
// direction, 4 places along, 4 coarse places across, so 2 * 4 * 4 = 32. In all 160.
const int SeparatorBuckets = 2 * SeparatorPositions * SeparatorLengths + 2 * SeparatorAlong * 4;
const int CoverageColumns = 8, CoverageRows = 12;
const int PictureColumns = 16, PictureRows = 22;

struct CBlockKind {
    unsigned Feature;
    int Size;
};

// The order here is the order of the blocks in the vector, and each size must equal what the
// block's filler writes, since the next block starts right after it. With every kind chosen the
// vector has 1024 + 64 + 160 + 96 + 352 = 1696 entries.
const CBlockKind Blocks[] = {
    {ACF_Titles, TitleBuckets},
    {ACF_Barcodes, BarcodeBuckets},
    {ACF_Separators, SeparatorBuckets},
    {ACF_TextAreas, CoverageColumns * CoverageRows},
    {ACF_Image, PictureColumns * PictureRows},
};

// The salt changes the starting value, so one text gets unrelated buckets for different places on
// the page. Each character goes in low byte first by arithmetic, which makes the result
// independent of the machine's byte order; the unsigned multiplication is meant to wrap.
uint32_t hashOf(const std::u16string& text, uint32_t salt)
{
    // FNV-1a: stable across runs and builds, so stored models keep their meaning.
    uint32_t hash = 2166136261u ^ salt;
    for (char16_t c : text) {
        hash = (hash ^ (c & 0xFF)) * 16777619u;
        hash = (hash ^ (c >> 8)) * 16777619u;
    }
    return hash;
}

// Boxes of the analysed page, turned back by the skew found, so that a page scanned a little
// askew lands in the same cells as a straight one.
class CUpright {
public:
    explicit CUpright(const FormLayout::CPageAnalysis& analysis)
    {
        // A missing page size falls back to a fixed one, so the divisions by width and height
        // further on stay valid.
        m_width = std::max(1, analysis.PageSize.cx > 0 ? static_cast<int>(analysis.PageSize.cx) : 2550);
        m_height = std::max(1, analysis.PageSize.cy > 0 ? static_cast<int>(analysis.PageSize.cy) : 3300);
        // Only the skew still present in the boxes is undone: 1.5 degrees found and 1.5 already
        // applied leave no turn.
        const double radians = (analysis.Skew - analysis.AppliedDeskew) * 3.14159265358979 / 180.0;
        m_cos = std::cos(radians);
        m_sin = std::sin(radians);
    }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    // The box with its centre turned; size kept.
    void Place(const TObj::CRect& box, double& left, double& top, double& right, double& bottom) const
    {
        // The turn is about the page centre. At 1 degree, a box centred 1000 dots to the right of
        // it moves down by about 17. The result may lie partly off the page, so callers clamp,
        // clip or skip what falls outside.
        const double cx = (box.left + box.right) / 2.0 - m_width / 2.0;
        const double cy = (box.top + box.bottom) / 2.0 - m_height / 2.0;
        // Text rising to the right (positive skew) is turned clockwise back to level.
        const double x = cx * m_cos - cy * m_sin + m_width / 2.0;
        const double y = cx * m_sin + cy * m_cos + m_height / 2.0;
        const double w = box.right - box.left, h = box.bottom - box.top;
        left = x - w / 2;
        right = x + w / 2;
        top = y - h / 2;
        bottom = y + h / 2;
    }

private:
    int m_width;
    int m_height;
    double m_cos;
    double m_sin;
};

// Brings a block to Euclidean length 1, so a block with many entries or large counts does not
// outweigh a small one: {3, 4} becomes {0.6, 0.8}. With `centre` the mean goes first, and {1, 3}
// becomes about {-0.71, 0.71}.
void unitLength(float* block, int size, bool centre)
{
    if (centre) {
        const double mean = std::accumulate(block, block + size, 0.0) / size;
        for (int i = 0; i < size; i++)
            block[i] = static_cast<float>(block[i] - mean);
    }
    double sum = 0;
    for (int i = 0; i < size; i++)
        sum += double(block[i]) * block[i];
    // An empty block, or a grid that is even all over once centred, has no length to divide by and
    // is left as it is.
    if (sum <= 1e-12)
        return;
    const double scale = 1.0 / std::sqrt(sum);
    for (int i = 0; i < size; i++)
        block[i] = static_cast<float>(block[i] * scale);
}

// Adds `amount` spread over the cells of a `columns` x `rows` grid of the page in proportion
// to how much of the box each cell holds.
void spread(float* grid, int columns, int rows, const CUpright& page, double left, double top, double right, double bottom,
    double amount)
{
    const double cellWidth = page.Width() / columns, cellHeight = page.Height() / rows;
    left = std::max(0.0, left);
    top = std::max(0.0, top);
    right = std::min(page.Width(), right);
    bottom = std::min(page.Height(), bottom);
    // The area is that of the clipped box, so the whole amount lands on the page even when part of
    // the box hangs over its edge. Two inverted sides would multiply to a positive area, hence the
    // separate tests of the sides below.
    const double area = (right - left) * (bottom - top);
    if (right <= left || bottom <= top || area <= 0)
        return;
    const int c0 = std::clamp(static_cast<int>(left / cellWidth), 0, columns - 1);
    // A box ending exactly on a cell border stays out of the next cell: with cells 100 wide, a
    // right edge of 200 gives column 1, not 2.
    const int c1 = std::clamp(static_cast<int>((right - 1e-9) / cellWidth), 0, columns - 1);
    const int r0 = std::clamp(static_cast<int>(top / cellHeight), 0, rows - 1);
    const int r1 = std::clamp(static_cast<int>((bottom - 1e-9) / cellHeight), 0, rows - 1);
    for (int r = r0; r <= r1; r++)
        for (int c = c0; c <= c1; c++) {
            const double w = std::min(right, (c + 1) * cellWidth) - std::max(left, c * cellWidth);
            const double h = std::min(bottom, (r + 1) * cellHeight) - std::max(top, r * cellHeight);
            if (w > 0 && h > 0)
                grid[r * columns + c] += static_cast<float>(amount * w * h / area);
        }
}

// A word as the classifier compares it: its letters in lower case; digits and marks dropped,
// since numbers and dates change from page to page. Empty when fewer than two letters remain.
std::u16string wordKey(const TObj::CUnicodeString& text)
{
    // "Invoice2014:" gives "invoice" and "e-mail" gives "email"; "A4" keeps one letter and so
    // gives nothing.
    std::u16string key;
    for (char16_t c : text.Str()) {
        if (c >= u'A' && c <= u'Z')
            key.push_back(static_cast<char16_t>(c - u'A' + u'a'));
        else if ((c >= u'a' && c <= u'z') || c >= 0xC0)
            key.push_back(c);
    }
    return key.size() >= 2 ? key : std::u16string();
}

void titles(const FormLayout::CPageAnalysis& analysis, const CUpright& page, float* block)
{
    // The median is taken over the raw words, numbers and poorly read ones included, as their
    // height still tells the size of running text. Without such words it stays 0 and every word
    // weighs 1.
    std::vector<int> heights;
    for (const auto& word : analysis.Words)
        if (word.Text.Length() >= 2)
            heights.push_back(word.Box.bottom - word.Box.top);
    int median = 0;
    if (!heights.empty()) {
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        median = heights[heights.size() / 2];
    }
    for (const auto& word : analysis.Words) {
        if (word.Confidence < 30)
            continue;
        const std::u16string key = wordKey(word.Text);
        if (key.empty())
            continue;
        double left, top, right, bottom;
        page.Place(word.Box, left, top, right, bottom);
        // The page is cut into 8 bands by the word's centre: at 500 of 3300 dots, 1.21 gives band
        // 1.
        const int band = std::clamp(static_cast<int>((top + bottom) / 2 / page.Height() * TitleBands), 0, TitleBands - 1);
        // Large print (titles, headings) counts more than running text.
        const double weight = median > 0 && word.Box.bottom - word.Box.top > median * 1.4 ? 3.0 : 1.0;
        // Each word counts fully in its band and half for the page as a whole, so a word that
        // slips into the neighbouring band still matches in part. Different words may share a
        // bucket, where their weights add up.
        block[hashOf(key, 0x5eed + band) % TitleBuckets] += static_cast<float>(weight);
        block[hashOf(key, 0) % TitleBuckets] += static_cast<float>(weight * 0.5);
    }
    // Counts grow slower than the words repeat: one long table must not drown the title.
    for (int i = 0; i < TitleBuckets; i++)
        block[i] = std::sqrt(block[i]);
}

void barcodes(const FormLayout::CPageAnalysis& analysis, const CUpright& page, float* block)
{
    for (const auto& barcode : analysis.Barcodes) {
        double left, top, right, bottom;
        page.Place(barcode.Box, left, top, right, bottom);
        const int column = std::clamp(static_cast<int>((left + right) / 2 / page.Width() * 3), 0, 2);
        const int row = std::clamp(static_cast<int>((top + bottom) / 2 / page.Height() * 3), 0, 2);
        const uint32_t cell = static_cast<uint32_t>(row * 3 + column);
        // Three entries for each barcode: its type in this ninth of the page, its type anywhere,
        // and a barcode of whatever type in this ninth. The salt ranges 100 to 108, 0 and 200 to
        // 208 keep the three apart before hashing.
        block[hashOf(barcode.Type.Str(), 100 + cell) % BarcodeBuckets] += 1.0f;
        block[hashOf(barcode.Type.Str(), 0) % BarcodeBuckets] += 0.5f;
        block[hashOf(u"*", 200 + cell) % BarcodeBuckets] += 0.5f;
    }
}

void separators(const FormLayout::CPageAnalysis& analysis, const CUpright& page, float* block)
{
    for (const auto& separator : analysis.Separators) {
        double left, top, right, bottom;
        page.Place(separator.Box, left, top, right, bottom);
        const bool vertical = separator.Vertical;
        const double extent = vertical ? page.Height() : page.Width();
        const double length = vertical ? bottom - top : right - left;
        const double relative = std::clamp(length / extent, 0.0, 1.0);
        // Rules shorter than 3% of the page are ignored: on a page 2550 dots wide, horizontal ones
        // under about 77 dots.
        if (relative < 0.03)
            continue;
        // The position across the rule, shared between the two nearest bins.
        const double across = (vertical ? (left + right) / 2 / page.Width() : (top + bottom) / 2 / page.Height()) *
                SeparatorPositions - 0.5;
        // The 0.5 taken off puts bin centres on whole numbers. A horizontal rule a quarter down
        // the page gives 0.25 * 16 - 0.5 = 3.5, half each to bins 3 and 4, so a small shift
        // changes the weights only a little. Near the page edge the value is negative, where a
        // plain cast would round towards zero and spoil the share; the bin outside is then
        // skipped.
        const int lower = static_cast<int>(std::floor(across));
        const double share = across - lower;
        // A rule across the whole page gives 4 and is held to the last bin, 3.
        const int lengthBin = std::min(SeparatorLengths - 1, static_cast<int>(relative * SeparatorLengths));
        const int direction = vertical ? 1 : 0;
        for (int bin : {lower, lower + 1}) {
            const double weight = bin == lower ? 1.0 - share : share;
            if (bin < 0 || bin >= SeparatorPositions || weight <= 0)
                continue;
            block[(direction * SeparatorPositions + bin) * SeparatorLengths + lengthBin] +=
                static_cast<float>(weight * (0.5 + relative));
        }
        // Where along its direction the rule lies, with the coarse position across.
        const double along = vertical ? (top + bottom) / 2 / page.Height() : (left + right) / 2 / page.Width();
        const int alongBin = std::clamp(static_cast<int>(along * SeparatorAlong), 0, SeparatorAlong - 1);
        // Adding 0.5 back restores the plain position before it is cut into quarters.
        const int acrossBin = std::clamp(static_cast<int>((across + 0.5) / SeparatorPositions * 4), 0, 3);
        // The second part starts after the 128 entries of the first; the highest index is 128 + (4
        // + 3) * 4 + 3 = 159.
        block[2 * SeparatorPositions * SeparatorLengths + (direction * SeparatorAlong + alongBin) * 4 + acrossBin] +=
            static_cast<float>(0.5 * relative);
    }
}

void coverage(const FormLayout::CPageAnalysis& analysis, const CUpright& page, float* block)
{
    // Measured in cells, a word's area makes each grid entry the share of that cell covered by
    // word boxes. Words count here whatever their confidence, since only their place matters.
    const double cellArea = page.Width() / CoverageColumns * page.Height() / CoverageRows;
    for (const auto& word : analysis.Words) {
        double left, top, right, bottom;
        page.Place(word.Box, left, top, right, bottom);
        spread(block, CoverageColumns, CoverageRows, page, left, top, right, bottom, (right - left) * (bottom - top) / cellArea);
    }
}

void picture(const FormLayout::CPageAnalysis& analysis, const CUpright& page, float* block)
{
    // Ink is counted in image pixels; in dots it weighs by the square of the scale.
    const double scale = analysis.XResolution > 0 && analysis.YResolution > 0
        ? (double(FormLayout::AnalysisDotsPerInch) / analysis.XResolution) * (double(FormLayout::AnalysisDotsPerInch) / analysis.YResolution)
        : 1.0;
    // Without a known resolution the scale is 1 and pixels count as dots.
    const double cellArea = page.Width() / PictureColumns * page.Height() / PictureRows;
    for (const auto& component : analysis.Components) {
        double left, top, right, bottom;
        page.Place(component.Box, left, top, right, bottom);
        spread(block, PictureColumns, PictureRows, page, left, top, right, bottom, component.Ink * scale / cellArea);
    }
    // Rules enter as if their whole box were inked, as only the box is used for them.
    for (const auto& separator : analysis.Separators) {
        double left, top, right, bottom;
        page.Place(separator.Box, left, top, right, bottom);
        spread(block, PictureColumns, PictureRows, page, left, top, right, bottom, (right - left) * (bottom - top) / cellArea);
    }
    // Grey levels: the square root keeps a dense picture from hiding the text around it.
    for (int i = 0; i < PictureColumns * PictureRows; i++)
        block[i] = std::sqrt(std::max(0.0f, block[i]));
}

} // namespace

// Bits that match no block add nothing, so an empty mask gives 0.
int FeatureCount(unsigned features)
{
    int count = 0;
    for (const CBlockKind& kind : Blocks)
        if (features & kind.Feature)
            count += kind.Size;
    return count;
}

std::vector<float> PageFeatures(const FormLayout::CPageAnalysis& analysis, unsigned features)
{
    // The fillers add to their entries, so the vector must start at zero.
    std::vector<float> vector(static_cast<size_t>(FeatureCount(features)), 0.0f);
    const CUpright page(analysis);
    float* block = vector.data();
    // A kind left out takes no room, and later blocks move up: barcodes and image alone give 64 +
    // 352 = 416 entries. Vectors are therefore comparable only when made with the same mask.
    for (const CBlockKind& kind : Blocks) {
        if (!(features & kind.Feature))
            continue;
        switch (kind.Feature) {
        case ACF_Titles: titles(analysis, page, block); break;
        case ACF_Barcodes: barcodes(analysis, page, block); break;
        case ACF_Separators: separators(analysis, page, block); break;
        case ACF_TextAreas: coverage(analysis, page, block); break;
        case ACF_Image: picture(analysis, page, block); break;
        }
        // Grids are compared by their shape, not by how much ink the page holds overall.
        unitLength(block, kind.Size, kind.Feature == ACF_TextAreas || kind.Feature == ACF_Image);
        block += kind.Size;
    }
    return vector;
}

} // namespace MorvathStudio
