#include "BarcodeReader.h"

#include "AnalysisCancel.h"
#include "PixHandle.h"

#include <zbar.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <climits>
#include <cmath>

using namespace zbar;

namespace FormLayout {

namespace {

bool isTwoDimensional(zbar_symbol_type_t type)
{
    return type == ZBAR_QRCODE || type == ZBAR_PDF417 || type == ZBAR_SQCODE;
}

// Two or five add-on digits reported as a symbol of their own: printed, an add-on stands beside
// its main symbol, which reads with it. Alone, its few bars are as often the strokes of a line of
// text (read across a table's column of descriptions) or the end of another symbol, and the box
// of such a "symbol" is cleared for the recogniser, the words in it with it.
bool isAddOnAlone(zbar_symbol_type_t type)
{
    return type == ZBAR_EAN2 || type == ZBAR_EAN5;
}

int orientationDegrees(zbar_orientation_t orientation)
{
    switch (orientation) {
    case ZBAR_ORIENT_RIGHT: return 90;
    case ZBAR_ORIENT_DOWN: return 180;
    case ZBAR_ORIENT_LEFT: return 270;
    default: return 0;
    }
}

} // namespace

namespace {

int px(int dots, int resolution)
{
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(dots) * resolution / AnalysisDotsPerInch)));
}

bool overlaps(const TObj::CRect& a, const TObj::CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Joins the places that overlap until none does, with the scan lines of both; the result is
// sorted by place.
std::vector<CBarcodePlace> joined(std::vector<CBarcodePlace> places)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < places.size() && !merged; i++)
            for (size_t j = i + 1; j < places.size(); j++)
                if (overlaps(places[i].Box, places[j].Box)) {
                    places[i].Box |= places[j].Box;
                    places[i].Rows = places[i].Rows || places[j].Rows;
                    places[i].Columns = places[i].Columns || places[j].Columns;
                    places.erase(places.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    std::sort(places.begin(), places.end(), [](const CBarcodePlace& a, const CBarcodePlace& b) {
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
    return places;
}

// Items joined into groups; each group is known by one of its items.
class CGroups {
public:
    explicit CGroups(size_t count) : m_parent(count)
    {
        for (size_t i = 0; i < count; i++)
            m_parent[i] = i;
    }
    size_t Root(size_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }
    void Join(size_t a, size_t b) { m_parent[Root(b)] = Root(a); }

private:
    std::vector<size_t> m_parent;
};

// Combs of bars running across `vertical` (bars upright when true): at least `MinBars` long thin
// components side by side, overlapping along most of their length, with gaps narrower than a
// wide space. Each comb's box is returned.
const size_t MinBars = 6;

std::vector<TObj::CRect> barCombs(const std::vector<CAnalysisComponent>& components, const std::vector<TObj::CRect>& rules,
    int resolution, bool vertical)
{
    const int minLength = px(20, resolution), maxGap = px(30, resolution);
    std::vector<TObj::CRect> bars;
    auto addBar = [&](const TObj::CRect& box) {
        const int length = vertical ? box.Height() : box.Width();
        const int across = vertical ? box.Width() : box.Height();
        if (length >= minLength && length >= 3 * across)
            bars.push_back(box);
    };
    for (const CAnalysisComponent& c : components)
        addBar(c.Box);
    for (const TObj::CRect& rule : rules)
        addBar(rule);
    // Along the comb: by left edge for upright bars, by top edge for lying ones.
    std::sort(bars.begin(), bars.end(), [vertical](const TObj::CRect& a, const TObj::CRect& b) {
        const int ka = vertical ? a.left : a.top, kb = vertical ? b.left : b.top;
        return ka != kb ? ka < kb : (vertical ? a.top < b.top : a.left < b.left);
    });
    CGroups groups(bars.size());
    for (size_t i = 0; i < bars.size(); i++) {
        const TObj::CRect& a = bars[i];
        for (size_t j = i + 1; j < bars.size(); j++) {
            const TObj::CRect& b = bars[j];
            const int gap = vertical ? b.left - a.right : b.top - a.bottom;
            if ((vertical ? b.left - a.left : b.top - a.top) > maxGap + (vertical ? a.Width() : a.Height()))
                break;
            const int overlap = vertical ? std::min(a.bottom, b.bottom) - std::max(a.top, b.top)
                                         : std::min(a.right, b.right) - std::max(a.left, b.left);
            const int shorter = vertical ? std::min(a.Height(), b.Height()) : std::min(a.Width(), b.Width());
            if (gap < maxGap && overlap * 2 > shorter)
                groups.Join(i, j);
        }
    }
    std::vector<TObj::CRect> boxes(bars.size());
    std::vector<size_t> counts(bars.size(), 0);
    for (size_t i = 0; i < bars.size(); i++) {
        const int r = groups.Root(i);
        boxes[r] |= bars[i];
        counts[r]++;
    }
    std::vector<TObj::CRect> combs;
    for (size_t i = 0; i < bars.size(); i++)
        if (counts[i] >= MinBars)
            combs.push_back(boxes[i]);
    return combs;
}

// Components closer than `gap` on both axes, taken together; pictures stay blocks of their own.
struct CDenseBlock {
    TObj::CRect Box;
    int64_t Ink = 0;
    bool Picture = false;
};

std::vector<CDenseBlock> denseBlocks(const std::vector<CAnalysisComponent>& components, int gap)
{
    std::vector<size_t> order(components.size());
    for (size_t i = 0; i < order.size(); i++)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&components](size_t a, size_t b) {
        const TObj::CRect &ra = components[a].Box, &rb = components[b].Box;
        return ra.left != rb.left ? ra.left < rb.left : (ra.top != rb.top ? ra.top < rb.top : a < b);
    });
    CGroups groups(order.size());
    // Sorted by left edge: once a box starts beyond the reach of `a`, no later one is near it.
    for (size_t i = 0; i < order.size(); i++) {
        const CAnalysisComponent& a = components[order[i]];
        if (a.Class == IOC_Picture)
            continue;
        for (size_t j = i + 1; j < order.size(); j++) {
            const CAnalysisComponent& b = components[order[j]];
            if (b.Box.left >= a.Box.right + gap)
                break;
            if (b.Class != IOC_Picture && b.Box.top < a.Box.bottom + gap && a.Box.top < b.Box.bottom + gap)
                groups.Join(i, j);
        }
    }
    std::vector<CDenseBlock> blocks(order.size());
    for (size_t i = 0; i < order.size(); i++) {
        CDenseBlock& block = blocks[groups.Root(i)];
        block.Box |= components[order[i]].Box;
        block.Ink += components[order[i]].Ink;
        block.Picture = block.Picture || components[order[i]].Class == IOC_Picture;
    }
    std::erase_if(blocks, [](const CDenseBlock& b) { return b.Box.IsRectEmpty(); });
    return blocks;
}

} // namespace

std::vector<CBarcodePlace> BarcodePlaces(const std::vector<CAnalysisComponent>& components, const TObj::CSize& page,
    int resolution, bool twoDimensional, const std::vector<TObj::CRect>& rules)
{
    std::vector<CBarcodePlace> regions;
    // Quiet zones: ten modules before and after a linear code, four around a matrix code; the
    // pads are generous so that a comb missing its outer bars still yields the whole symbol.
    const int side = px(90, resolution), end = px(30, resolution);
    for (bool vertical : {true, false})
        for (TObj::CRect comb : barCombs(components, rules, resolution, vertical)) {
            const int along = (vertical ? comb.Width() : comb.Height()) / 8;
            comb.InflateRect(vertical ? side + along : end, vertical ? end : side + along);
            // Lines along the bars cross none: upright bars are read along rows only.
            regions.push_back({comb, vertical, !vertical});
        }
    // Large dense blocks: a matrix code is a block of modules, about half ink, whether its modules
    // touch one another or not; bars run together by noise look the same. Components closer than
    // a few modules are taken together. Pictures are scanned too: a code printed on a picture or
    // taken for one is still read.
    const int minSide = px(40, resolution), minBars = px(80, resolution);
    for (const CDenseBlock& block : denseBlocks(components, px(20, resolution))) {
        const TObj::CRect& b = block.Box;
        if (b.Width() < minSide || b.Height() < minSide)
            continue;
        const double density = static_cast<double>(block.Ink) / std::max(1, b.Width() * b.Height());
        const double aspect = static_cast<double>(b.Width()) / b.Height();
        const bool square = aspect > 0.6 && aspect < 1.7;
        // A dark band or a bold heading is denser or lower than bars run together.
        const bool bars = !square && std::min(b.Width(), b.Height()) >= minBars && density > 0.35 && density < 0.75;
        const bool matrix = square && twoDimensional && density > 0.35 && density < 0.85;
        if (block.Picture || bars || matrix) {
            TObj::CRect r = b;
            const int pad = std::max(b.Width(), b.Height()) / 4 + end;
            r.InflateRect(pad, pad);
            regions.push_back({r, true, true});
        }
    }
    for (CBarcodePlace& r : regions)
        r.Box &= TObj::CRect(0, 0, page.cx, page.cy);
    std::erase_if(regions, [](const CBarcodePlace& r) { return r.Box.IsRectEmpty(); });
    return joined(std::move(regions));
}

std::vector<TObj::CRect> BarcodeRegions(const std::vector<CAnalysisComponent>& components, const TObj::CSize& page,
    int resolution, bool twoDimensional)
{
    std::vector<TObj::CRect> boxes;
    for (const CBarcodePlace& place : BarcodePlaces(components, page, resolution, twoDimensional))
        boxes.push_back(place.Box);
    return boxes;
}

std::vector<TObj::CRect> BarCombs(const std::vector<CAnalysisComponent>& components, int resolution, const std::vector<TObj::CRect>& rules)
{
    std::vector<TObj::CRect> combs = barCombs(components, rules, resolution, true);
    for (const TObj::CRect& comb : barCombs(components, rules, resolution, false))
        combs.push_back(comb);
    return combs;
}

bool PlaceExplained(const TObj::CRect& place, const std::vector<TObj::CRect>& combs, const std::vector<CAnalysisBarcode>& read)
{
    bool any = false;
    for (const CAnalysisBarcode& b : read)
        any = any || overlaps(b.Box, place);
    if (!any)
        return false;
    // The reader's box spans the bars it crossed but only the lines it read them on: a comb is
    // covered when a symbol's box runs over most of it across its bars.
    auto covered = [&read](const TObj::CRect& comb) {
        for (const CAnalysisBarcode& b : read) {
            if (b.TwoDimensional || !overlaps(b.Box, comb))
                continue;
            const int alongX = std::min(b.Box.right, comb.right) - std::max(b.Box.left, comb.left);
            const int alongY = std::min(b.Box.bottom, comb.bottom) - std::max(b.Box.top, comb.top);
            if (alongX * 5 >= comb.Width() * 4 || alongY * 5 >= comb.Height() * 4)
                return true;
        }
        return false;
    };
    for (const TObj::CRect& comb : combs)
        if (overlaps(comb, place) && !covered(comb))
            return false;
    return true;
}

std::vector<CBarcodePlace> PlacesWithBarsUnread(const std::vector<CBarcodePlace>& places, const std::vector<TObj::CRect>& combs,
    const std::vector<CAnalysisBarcode>& read)
{
    std::vector<CBarcodePlace> unread;
    for (const CBarcodePlace& place : places)
        if (std::any_of(combs.begin(), combs.end(), [&](const TObj::CRect& comb) { return overlaps(comb, place.Box); })
            && !PlaceExplained(place.Box, combs, read))
            unread.push_back(place);
    return unread;
}

namespace {

// The part `region` of a 1-bit page as grey bytes in rows without padding, ink black and paper
// white: the part is first cut out so that its rows start on a whole byte, which then gives its
// eight bytes at once.
void binaryToGreyBytes(PIX* page, const TObj::CRect& region, uint8_t* bytes)
{
    static const auto eights = [] {
        std::array<std::array<uint8_t, 8>, 256> table{};
        for (int b = 0; b < 256; b++)
            for (int i = 0; i < 8; i++)
                table[b][i] = (b & (0x80 >> i)) ? 0 : 255;
        return table;
    }();
    const int width = region.Width(), height = region.Height();
    BOX* box = boxCreate(region.left, region.top, width, height);
    CPix part(Checked(pixClipRectangle(page, box, nullptr)));
    boxDestroy(&box);
    const l_uint32* data = pixGetData(part.get());
    const int wpl = pixGetWpl(part.get());
    for (int y = 0; y < height; y++) {
        const l_uint32* line = data + static_cast<size_t>(y) * wpl;
        uint8_t* row = bytes + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; x += 8)
            std::memcpy(row + x, eights[GET_DATA_BYTE(line, x >> 3)].data(), static_cast<size_t>(std::min(8, width - x)));
    }
}

// Reads the places of `page`, each with its scan lines (every line of a kind, or none).
// `density`: every how many lines are scanned; `matrixOnly`: no linear symbology is read.
std::vector<CAnalysisBarcode> readRegions(PIX* page, const std::vector<CBarcodePlace>& regions, bool twoDimensional,
    int density = 1, bool matrixOnly = false)
{
    std::vector<CAnalysisBarcode> barcodes;
    // Owned so that a cancel between the places leaves nothing behind.
    const std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> owned(
        zbar_image_scanner_create(), zbar_image_scanner_destroy);
    zbar_image_scanner_t* scanner = owned.get();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, matrixOnly ? 0 : 1);
    for (zbar_symbol_type_t type : {ZBAR_QRCODE, ZBAR_PDF417, ZBAR_SQCODE})
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, twoDimensional ? 1 : 0);
    const int pageWidth = pixGetWidth(page), pageHeight = pixGetHeight(page);
    const bool binary = pixGetDepth(page) == 1;
    std::vector<uint8_t> bytes;
    for (const CBarcodePlace& place : regions) {
        CheckAnalysisCancel();
        // Every scan line: the places are small, and a worn or noisy symbol may read on one line
        // only. The x density spaces the columns, the y density the rows.
        zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_X_DENSITY, place.Columns ? density : 0);
        zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_Y_DENSITY, place.Rows ? density : 0);
        TObj::CRect region = place.Box;
        region &= TObj::CRect(0, 0, pageWidth, pageHeight);
        // ZBar scans lines back and forth: a place that starts on an odd line or column would
        // scan each line the other way than a pass over the whole page does, and a worn
        // symbol may read one way only.
        region.left &= ~1;
        region.top &= ~1;
        const int width = region.Width(), height = region.Height();
        if (width < 8 || height < 8)
            continue;
        // ZBar wants grey bytes in rows without padding.
        bytes.resize(static_cast<size_t>(width) * height);
        if (binary)
            binaryToGreyBytes(page, region, bytes.data());
        else {
            const l_uint32* data = pixGetData(page);
            const int wpl = pixGetWpl(page);
            for (int y = 0; y < height; y++) {
                const l_uint32* line = data + static_cast<size_t>(region.top + y) * wpl;
                uint8_t* row = bytes.data() + static_cast<size_t>(y) * width;
                for (int x = 0; x < width; x++)
                    row[x] = static_cast<uint8_t>(GET_DATA_BYTE(line, region.left + x));
            }
        }
        zbar_image_t* image = zbar_image_create();
        zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
        zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
        zbar_image_set_data(image, bytes.data(), bytes.size(), nullptr);
        if (zbar_scan_image(scanner, image) > 0) {
            for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol)) {
                const zbar_symbol_type_t type = zbar_symbol_get_type(symbol);
                if ((isTwoDimensional(type) && !twoDimensional) || isAddOnAlone(type))
                    continue;
                int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
                const unsigned points = zbar_symbol_get_loc_size(symbol);
                for (unsigned i = 0; i < points; i++) {
                    const int x = region.left + zbar_symbol_get_loc_x(symbol, i);
                    const int y = region.top + zbar_symbol_get_loc_y(symbol, i);
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
                if (points == 0)
                    continue;
                CAnalysisBarcode barcode;
                barcode.Box = TObj::CRect(left, top, right, bottom);
                barcode.Type = TObj::CUnicodeString::FromUtf8(zbar_get_symbol_name(type));
                barcode.Text = TObj::CUnicodeString::FromUtf8(
                    std::string_view(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol)));
                barcode.Orientation = orientationDegrees(zbar_symbol_get_orientation(symbol));
                barcode.TwoDimensional = isTwoDimensional(type);
                barcodes.push_back(std::move(barcode));
            }
        }
        zbar_image_destroy(image);
    }
    return barcodes;
}

void sortByPlace(std::vector<CAnalysisBarcode>& barcodes)
{
    // ZBar's order follows its scan; sort by place so that results read top to bottom.
    std::stable_sort(barcodes.begin(), barcodes.end(), [](const CAnalysisBarcode& a, const CAnalysisBarcode& b) {
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
}

} // namespace

std::vector<CAnalysisBarcode> ReadBarcodes(PIX* page, const std::vector<CBarcodePlace>& places, bool twoDimensional)
{
    std::vector<CAnalysisBarcode> barcodes = readRegions(page, places, twoDimensional);
    sortByPlace(barcodes);
    return barcodes;
}

std::vector<CAnalysisBarcode> ReadBarcodes(PIX* page, const std::vector<TObj::CRect>& regions, bool twoDimensional)
{
    std::vector<CBarcodePlace> places;
    for (const TObj::CRect& r : regions)
        places.push_back({r, true, true});
    return ReadBarcodes(page, places, twoDimensional);
}

std::vector<CAnalysisBarcode> ReadMatrixSymbols(PIX* page, const std::vector<TObj::CRect>& regions, int density)
{
    std::vector<CBarcodePlace> places;
    for (const TObj::CRect& r : regions)
        places.push_back({r, true, true});
    std::vector<CAnalysisBarcode> barcodes = readRegions(page, places, true, density, true);
    sortByPlace(barcodes);
    return barcodes;
}

std::vector<CAnalysisBarcode> ReadBarcodesAcross(PIX* page, const std::vector<CBarcodePlace>& places)
{
    const int width = pixGetWidth(page), height = pixGetHeight(page);
    // Bands of whole rows and of whole columns through the places, joined where they overlap.
    // A band starts on an even line: ZBar scans lines back and forth, and an odd start would
    // turn each line's direction.
    std::vector<CBarcodePlace> rows, columns;
    for (const CBarcodePlace& place : places) {
        const TObj::CRect& r = place.Box;
        if (place.Rows)
            rows.push_back({TObj::CRect(0, std::max(0, r.top) & ~1, width, std::min(height, r.bottom)), true, false});
        if (place.Columns)
            columns.push_back({TObj::CRect(std::max(0, r.left) & ~1, 0, std::min(width, r.right), height), false, true});
    }
    std::vector<CAnalysisBarcode> barcodes = readRegions(page, joined(rows), false);
    std::vector<CAnalysisBarcode> across = readRegions(page, joined(columns), false);
    barcodes.insert(barcodes.end(), across.begin(), across.end());
    sortByPlace(barcodes);
    return barcodes;
}

void AddNewBarcodes(std::vector<CAnalysisBarcode>& barcodes, const std::vector<CAnalysisBarcode>& more)
{
    for (const CAnalysisBarcode& b : more) {
        bool known = false;
        for (const CAnalysisBarcode& k : barcodes)
            known = known || (k.Type == b.Type && k.Text == b.Text && overlaps(k.Box, b.Box));
        if (!known)
            barcodes.push_back(b);
    }
    sortByPlace(barcodes);
}

} // namespace FormLayout
