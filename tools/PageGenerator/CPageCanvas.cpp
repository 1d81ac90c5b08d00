/*
 * Draws a page with Cairo in units of 1/300 inch and turns it into a bitmap that looks scanned.
 * The constructor sets a transform that carries dots to skewed pixels, so the drawing methods work
 * in upright page coordinates. After drawing, nearly all of them pass their rectangle to note,
 * which adds an item with its upright and its turned box to m_truth. Scan then copies the surface
 * to grey values, halftones the areas noted as pictures, adds noise and packs the pixels. The
 * Cairo context, with its colour and font, is shared state, so a method that changes the colour
 * for itself has to put m_ink back.
 */
#include "CPageCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Barcodes.h"

namespace PageGen {

namespace {

// Cairo's user unit here is one dot, so font sizes are multiplied by this: 12 points are 50 dots.
const double DotsPerPoint = 300.0 / 72.0;

// splitmix64: the same numbers on every machine, unlike the standard distributions.
struct CRandom {
    // The whole generator state is this one number, so the order of draws is part of the result:
    // an added or moved draw changes every value after it.
    uint64_t state;
    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd,
    // which gives a value from 0 up to but not including 1.
    double uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

// Splits on spaces, keeping the offset of each word in the text.
std::vector<std::pair<size_t, std::string>> splitWords(const std::string& text)
{
    // Offsets count bytes and runs of spaces give no empty words: "  ab c" gives (2, "ab") and (5,
    // "c"). Text needs the offset to measure what stands before a word.
    std::vector<std::pair<size_t, std::string>> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') i++;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ') i++;
        if (i > start)
            words.emplace_back(start, text.substr(start, i - start));
    }
    return words;
}

} // namespace

// The returned strings are literals, so the caller may keep the pointer. A value outside the
// enumeration gives "?".
const char* ItemKindName(TItemKind kind)
{
    switch (kind) {
    case TItemKind::Word: return "word";
    case TItemKind::Separator: return "separator";
    case TItemKind::Picture: return "picture";
    case TItemKind::Inverted: return "inverted";
    case TItemKind::CheckMark: return "checkmark";
    case TItemKind::Barcode: return "barcode";
    }
    return "?";
}

CPageCanvas::CPageCanvas(int width, int height, const CScanSettings& scan)
    : m_width(width), m_height(height), m_scan(scan)
{
    // Checked before any Cairo object exists, because the destructor does not run for a
    // constructor that throws.
    if (width <= 0 || height <= 0 || scan.Resolution <= 0)
        throw std::invalid_argument("a page needs a size and a resolution");
    const double scale = scan.Resolution / 300.0;
    // Page size in pixels: 2480 x 3508 dots at 200 dots per inch give 1653 x 2339.
    const int pw = static_cast<int>(std::lround(width * scale));
    const int ph = static_cast<int>(std::lround(height * scale));
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
    m_cr = cairo_create(m_surface);
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    cairo_paint(m_cr);
    // Dots to pixels, turned about the page centre: a positive skew lifts the right end of a
    // line, which is a turn against the clock on a y-down page.
    cairo_translate(m_cr, pw / 2.0, ph / 2.0);
    // Cairo applies the last transform added first: a point is scaled to pixels, moved so that the
    // page centre is the origin, turned, and moved back. Positive angles turn clockwise on a
    // y-down surface, hence the minus sign.
    cairo_rotate(m_cr, -scan.Skew * std::numbers::pi / 180.0);
    cairo_translate(m_cr, -pw / 2.0, -ph / 2.0);
    cairo_scale(m_cr, scale, scale);
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph shapes and advances are not fitted to the pixel grid, so text keeps
    // nearly the same width in dots at each resolution.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cr, options);
    cairo_font_options_destroy(options);
}

CPageCanvas::~CPageCanvas()
{
    // The context holds its own reference to the surface, so both the context and the
    // constructor's reference have to be released.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

// Uses the transform in force at the time of the call, so callers must first undo any transform of
// their own, as LinearBarcode and Mark do with cairo_restore. The new item is the last one in
// m_truth, which lets callers fill in Vertical or Symbology through back().
void CPageCanvas::note(TItemKind kind, const TObj::CRect& upright, std::string text, std::string field)
{
    CTruthItem item;
    item.Kind = kind;
    item.Text = std::move(text);
    item.Field = std::move(field);
    item.UprightBox = upright;
    // The printed box: the bounding box of the turned corners, back in dots.
    const double scale = m_scan.Resolution / 300.0;
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    const double xs[] = {double(upright.left), double(upright.right)};
    const double ys[] = {double(upright.top), double(upright.bottom)};
    for (double x : xs)
        for (double y : ys) {
            double dx = x, dy = y;
            // Gives pixels including the skew; dividing by scale brings them back to dots. A level
            // rule of 1000 x 3 dots skewed by one degree gets a box about 20.5 dots high before
            // rounding: 1000 * sin(1°) + 3 * cos(1°).
            cairo_user_to_device(m_cr, &dx, &dy);
            minX = std::min(minX, dx / scale);
            maxX = std::max(maxX, dx / scale);
            minY = std::min(minY, dy / scale);
            maxY = std::max(maxY, dy / scale);
        }
    // Rounds outwards, so that the box still covers the whole turned rectangle.
    item.Box = TObj::CRect(static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
        static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY)));
    m_truth.push_back(std::move(item));
}

void CPageCanvas::fillRect(double x, double y, double w, double h)
{
    // Fills with the current source colour, and cairo_fill clears the path for the next shape.
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_fill(m_cr);
}

void CPageCanvas::selectFont(const std::string& font, double points, bool bold)
{
    cairo_select_font_face(m_cr, font.c_str(), CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(m_cr, points * DotsPerPoint);
}

// Measures the advance, not the ink, so side bearings and trailing spaces count. The font stays
// selected in the context afterwards.
int CPageCanvas::TextWidth(const std::string& text, const std::string& font, double points, bool bold)
{
    selectFont(font, points, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, text.c_str(), &extents);
    return static_cast<int>(std::lround(extents.x_advance));
}

int CPageCanvas::Text(int x, int y, const std::string& text, const std::string& font, double points, bool bold,
    const std::string& field)
{
    selectFont(font, points, bold);
    // With no words in the text the result is x itself; trailing spaces are not counted either,
    // since end follows the last word.
    double end = x;
    for (const auto& [offset, word] : splitWords(text)) {
        // Each word at the advance of the text before it, so spacing is the font's own.
        cairo_text_extents_t before, extents;
        // For "12" in "Total 12" this measures "Total " with its space, which puts the word where
        // it would stand had the line been drawn in one go.
        cairo_text_extents(m_cr, text.substr(0, offset).c_str(), &before);
        cairo_text_extents(m_cr, word.c_str(), &extents);
        const double wx = x + before.x_advance;
        cairo_move_to(m_cr, wx, y);
        cairo_show_text(m_cr, word.c_str());
        // The noted box is the ink of the word rounded outwards, not its advance. y_bearing is
        // measured from the baseline and is negative for ink above it.
        note(TItemKind::Word,
            TObj::CRect(static_cast<int>(std::floor(wx + extents.x_bearing)), static_cast<int>(std::floor(y + extents.y_bearing)),
                static_cast<int>(std::ceil(wx + extents.x_bearing + extents.width)),
                static_cast<int>(std::ceil(y + extents.y_bearing + extents.height))),
            word, field);
        end = wx + extents.x_advance;
    }
    return static_cast<int>(std::lround(end));
}

void CPageCanvas::Rule(int x, int y, int length, bool vertical, int thickness)
{
    // (x, y) is the top left corner, and the thickness grows to the right or downwards from it.
    const TObj::CRect box = vertical ? TObj::CRect(x, y, x + thickness, y + length) : TObj::CRect(x, y, x + length, y + thickness);
    fillRect(box.left, box.top, box.Width(), box.Height());
    note(TItemKind::Separator, box);
    m_truth.back().Vertical = vertical;
}

void CPageCanvas::DashedRule(int x, int y, int length, bool vertical, int thickness, int dash, int gap)
{
    // The last dash is cut at the end of the rule: length 110 with dash 30 and gap 20 gives runs
    // at 0, 50 and 100, the last only 10 long. dash + gap must be positive for the loop to
    // advance.
    for (int at = 0; at < length; at += dash + gap) {
        const int run = std::min(dash, length - at);
        if (vertical)
            fillRect(x, y + at, thickness, run);
        else
            fillRect(x + at, y, run, thickness);
    }
    // The dashes are noted as one separator over the full length, even where the rule ends in a
    // gap.
    const TObj::CRect box = vertical ? TObj::CRect(x, y, x + thickness, y + length) : TObj::CRect(x, y, x + length, y + thickness);
    note(TItemKind::Separator, box);
    m_truth.back().Vertical = vertical;
}

void CPageCanvas::Picture(const TObj::CRect& box)
{
    cairo_save(m_cr);
    cairo_rectangle(m_cr, box.left, box.top, box.Width(), box.Height());
    // Keeps the shading inside the box, as cairo_paint would otherwise cover the whole page. The
    // restore below lifts the clip again.
    cairo_clip(m_cr);
    // Sky, hills and a sun: smooth shading that a scanner halftones.
    cairo_pattern_t* sky = cairo_pattern_create_linear(box.left, box.top, box.left, box.bottom);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.35, 0.35, 0.35);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.85, 0.85, 0.85);
    cairo_set_source(m_cr, sky);
    cairo_paint(m_cr);
    cairo_pattern_destroy(sky);
    cairo_set_source_rgb(m_cr, 0.95, 0.95, 0.95);
    cairo_arc(m_cr, box.left + box.Width() * 0.7, box.top + box.Height() * 0.3, box.Height() * 0.15, 0, 2 * std::numbers::pi);
    cairo_fill(m_cr);
    cairo_set_source_rgb(m_cr, 0.25, 0.25, 0.25);
    cairo_move_to(m_cr, box.left, box.bottom);
    cairo_curve_to(m_cr, box.left + box.Width() * 0.3, box.top + box.Height() * 0.4, box.left + box.Width() * 0.6,
        box.top + box.Height() * 0.9, box.right, box.top + box.Height() * 0.55);
    cairo_line_to(m_cr, box.right, box.bottom);
    cairo_close_path(m_cr);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    cairo_set_source_rgb(m_cr, m_ink[0], m_ink[1], m_ink[2]);
    // Being noted as a picture is what makes Scan halftone this area.
    note(TItemKind::Picture, box);
}

void CPageCanvas::Mark(const TObj::CRect& box, const std::string& letter, const std::string& word, bool square)
{
    const double h = box.Height();
    const double stroke = h * 0.1;
    cairo_save(m_cr);
    // A mark is black whatever the ink; the outer cairo_restore brings the previous colour back.
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_set_line_width(m_cr, stroke);
    // An arc is joined by a line to a current point that is already there, such as the one
    // cairo_show_text leaves after a word, so the path has to start empty.
    cairo_new_path(m_cr);
    if (square)
        cairo_rectangle(m_cr, box.left + stroke / 2, box.top + stroke / 2, h - stroke, h - stroke);
    else
        cairo_arc(m_cr, box.left + h / 2, box.top + h / 2, (h - stroke) / 2, 0, 2 * std::numbers::pi);
    cairo_stroke(m_cr);
    // selectFont multiplies by DotsPerPoint again, so the letter size is 0.55 of the height in
    // dots: 66 for a mark 120 high.
    const double points = h * 0.55 / DotsPerPoint;
    selectFont("Liberation Sans", points, true);
    cairo_text_extents_t te;
    cairo_text_extents(m_cr, letter.c_str(), &te);
    // Centres the ink of the letter rather than its advance: the bearing is taken off, then half
    // the ink size.
    cairo_move_to(m_cr, box.left + h / 2 - te.x_bearing - te.width / 2, box.top + h / 2 - te.y_bearing - te.height / 2);
    cairo_show_text(m_cr, letter.c_str());
    const double wordPoints = h * 0.45 / DotsPerPoint;
    selectFont("Liberation Sans", wordPoints, true);
    cairo_text_extents(m_cr, word.c_str(), &te);
    // The frame takes one height and the gap 0.2 of it, so the box must be wider than 1.2 times
    // its height to leave room for the word.
    const double room = box.Width() - h * 1.2;
    cairo_save(m_cr);
    cairo_move_to(m_cr, box.left + h * 1.2, box.top + h / 2 - te.y_bearing - te.height / 2);
    if (te.x_advance > 0) {
        // The word fills the room beside the frame, so that a mark printed larger is the same
        // mark, whatever the font's hinting does to the width of its letters.
        cairo_translate(m_cr, box.left + h * 1.2, 0);
        // Stretches only the width: a box of 600 x 120 leaves 456 dots, and a word with an advance
        // of 380 is scaled by 1.2. The translations around it keep the left edge of the word in
        // place.
        cairo_scale(m_cr, room / te.x_advance, 1);
        cairo_translate(m_cr, -(box.left + h * 1.2), 0);
        cairo_move_to(m_cr, box.left + h * 1.2, box.top + h / 2 - te.y_bearing - te.height / 2);
    }
    cairo_show_text(m_cr, word.c_str());
    // The path is not part of what cairo_restore brings back, so the current point left by the
    // word is dropped here.
    cairo_new_path(m_cr);
    cairo_restore(m_cr);
    cairo_restore(m_cr);
    note(TItemKind::Picture, box);
}

void CPageCanvas::InvertedText(const TObj::CRect& band, const std::string& text, const std::string& font, double points,
    const std::string& field)
{
    // The band is drawn in the current ink and noted before its words, which follow it in m_truth.
    fillRect(band.left, band.top, band.Width(), band.Height());
    note(TItemKind::Inverted, band);
    selectFont(font, points, true);
    cairo_font_extents_t fe;
    cairo_font_extents(m_cr, &fe);
    const int width = TextWidth(text, font, points, true);
    const int x = band.left + (band.Width() - width) / 2;
    // Centres the line from ascent to descent: a band 80 high at 100 with ascent 40 and descent 10
    // gives the baseline 155, so the line spans 115 to 165 with 15 free on both sides.
    const int y = static_cast<int>(band.top + (band.Height() + fe.ascent - fe.descent) / 2);
    // Text draws in whatever source colour is set, so white goes in just before it and the ink
    // comes back right after.
    cairo_set_source_rgb(m_cr, 1, 1, 1);
    Text(x, y, text, font, points, true, field);
    cairo_set_source_rgb(m_cr, m_ink[0], m_ink[1], m_ink[2]);
}

void CPageCanvas::CheckBox(int x, int y, int size, bool ticked)
{
    // A twelfth of the size but at least 3 dots: size 48 gives 4, size 30 gives 3. The rectangle
    // is drawn in by half a line, so its outer edge is exactly the noted box.
    const double line = std::max(3.0, size / 12.0);
    cairo_set_line_width(m_cr, line);
    cairo_rectangle(m_cr, x + line / 2, y + line / 2, size - line, size - line);
    cairo_stroke(m_cr);
    if (ticked) {
        cairo_set_line_width(m_cr, line * 1.8);
        cairo_move_to(m_cr, x + size * 0.2, y + size * 0.55);
        cairo_line_to(m_cr, x + size * 0.42, y + size * 0.8);
        cairo_line_to(m_cr, x + size * 0.85, y + size * 0.18);
        cairo_stroke(m_cr);
    }
    note(TItemKind::CheckMark, TObj::CRect(x, y, x + size, y + size), ticked ? "x" : "");
}

TObj::CRect CPageCanvas::LinearBarcode(int x, int y, const std::string& symbology, const std::string& data, int module, int height,
    bool caption, bool turned)
{
    CLinearSymbol symbol;
    if (symbology == "CODE-128")
        symbol = EncodeCode128(data);
    else if (symbology == "CODE-39")
        symbol = EncodeCode39(data);
    else if (symbology == "EAN-13")
        symbol = EncodeEan13(data);
    else if (symbology == "EAN-8")
        symbol = EncodeEan8(data);
    else if (symbology == "UPC-A") {
        // A leading zero makes the eleven digits the twelve that EncodeEan13 takes, and it is
        // dropped from the text again: "01234567890" is noted as "012345678905", with the check
        // digit.
        symbol = EncodeEan13("0" + data);
        symbol.Text.erase(0, 1);
    } else if (symbology == "I2/5")
        symbol = EncodeInterleaved2of5(data);
    else if (symbology == "CODABAR")
        symbol = EncodeCodabar(data);
    else
        throw std::invalid_argument("unknown symbology " + symbology);
    // The length has to be known before drawing, for the box: widths 2, 1, 1 with 3 dots a module
    // make 12 dots.
    int length = 0;
    for (int m : symbol.Modules)
        length += m * module;
    cairo_save(m_cr);
    if (turned) {
        // Along the page's y from the top, the bars lying across.
        cairo_translate(m_cr, x + height, y);
        cairo_rotate(m_cr, std::numbers::pi / 2);
        // Together these carry a point a along and b down the symbol to (x + height - b, y + a):
        // the symbol runs downwards and its top edge lies on the right, inside the box noted
        // below.
        cairo_translate(m_cr, -x, -y);
    }
    int at = x;
    for (size_t i = 0; i < symbol.Modules.size(); i++) {
        const int width = symbol.Modules[i] * module;
        // Even entries are bars and odd ones spaces, which only move the position on.
        if (i % 2 == 0)
            fillRect(at, y, width, height);
        at += width;
    }
    // Must come before note, which would otherwise turn the already turned box a second time.
    cairo_restore(m_cr);
    const TObj::CRect box = turned ? TObj::CRect(x, y, x + height, y + length) : TObj::CRect(x, y, x + length, y + height);
    note(TItemKind::Barcode, box, symbol.Text);
    // Set before the caption is printed, because the words noted by Text would then be the last
    // items.
    m_truth.back().Symbology = symbology;
    if (caption && !turned) {
        // The caption is centred under the bars and noted as words of the field "BarcodeText". It
        // lies outside the returned box.
        const int width = TextWidth(symbol.Text, "DejaVu Sans Mono", 9);
        Text(x + (box.Width() - width) / 2, y + height + 45, symbol.Text, "DejaVu Sans Mono", 9, false, "BarcodeText");
    }
    return box;
}

void CPageCanvas::Ink(double red, double green, double blue)
{
    // Remembered besides being set in Cairo, so that methods that draw in another colour can
    // return to it.
    m_ink[0] = red, m_ink[1] = green, m_ink[2] = blue;
    cairo_set_source_rgb(m_cr, red, green, blue);
}

// Paints over what is already there, so it has to be called before the text or rules that belong
// on top.
void CPageCanvas::Shade(const TObj::CRect& box, double grey)
{
    cairo_set_source_rgb(m_cr, grey, grey, grey);
    fillRect(box.left, box.top, box.Width(), box.Height());
    cairo_set_source_rgb(m_cr, m_ink[0], m_ink[1], m_ink[2]);
}

void CPageCanvas::Frame(const TObj::CRect& box, int thickness)
{
    Rule(box.left, box.top, box.Width(), false, thickness);
    // The lower and right rules are moved in by their thickness, so the frame stays within the
    // box. The rules overlap at the corners.
    Rule(box.left, box.bottom - thickness, box.Width(), false, thickness);
    Rule(box.left, box.top, box.Height(), true, thickness);
    Rule(box.right - thickness, box.top, box.Height(), true, thickness);
}

TObj::CRect CPageCanvas::CombField(int x, int y, int cell, int height, int cells, const std::string& text, const std::string& font,
    double points, const std::string& field)
{
    const int line = 3;
    // The extra line width closes the comb on the right: four cells of 50 have dividers at 0, 50,
    // 100, 150 and 200, and rules 203 long end flush with the last one. Each of these lines is
    // noted as a separator of its own.
    Rule(x, y, cell * cells + line, false, line);
    Rule(x, y + height, cell * cells + line, false, line);
    for (int i = 0; i <= cells; i++)
        Rule(x + i * cell, y, height, true, line);
    selectFont(font, points, false);
    cairo_font_extents_t fe;
    cairo_font_extents(m_cr, &fe);
    const double baseline = y + (height + fe.ascent - fe.descent) / 2;
    TObj::CRect box;
    for (size_t i = 0; i < text.size() && static_cast<int>(i) < cells; i++) {
        // Each cell takes one byte, so the text has to be ASCII to print as itself.
        const std::string ch(1, text[i]);
        cairo_text_extents_t te;
        cairo_text_extents(m_cr, ch.c_str(), &te);
        // The middle between two dividers is half a cell plus half a line from the left one's
        // edge: 26.5 dots for cells of 50. The ink of the character is centred there.
        const double cx = x + (static_cast<double>(i) + 0.5) * cell + line / 2.0 - te.x_bearing - te.width / 2;
        cairo_move_to(m_cr, cx, baseline);
        cairo_show_text(m_cr, ch.c_str());
        const TObj::CRect glyph(static_cast<int>(std::floor(cx + te.x_bearing)), static_cast<int>(std::floor(baseline + te.y_bearing)),
            static_cast<int>(std::ceil(cx + te.x_bearing + te.width)), static_cast<int>(std::ceil(baseline + te.y_bearing + te.height)));
        // The first glyph replaces the empty starting box instead of being joined to it.
        box = box.IsRectEmpty() ? glyph : (box | glyph);
    }
    note(TItemKind::Word, box, text, field);
    return box;
}

TObj::CRect CPageCanvas::QrCode(int x, int y, const std::string& data, int module)
{
    const auto rows = EncodeQr(data);
    for (size_t r = 0; r < rows.size(); r++)
        for (size_t c = 0; c < rows[r].size(); c++)
            if (rows[r][c])
                fillRect(x + static_cast<double>(c) * module, y + static_cast<double>(r) * module, module, module);
    // The symbol is square, so the number of rows gives both sides. The box holds no quiet zone;
    // the caller has to leave white around it.
    const int size = static_cast<int>(rows.size()) * module;
    const TObj::CRect box(x, y, x + size, y + size);
    note(TItemKind::Barcode, box, data);
    m_truth.back().Symbology = "QR-Code";
    return box;
}

// Works on copies of the pixels and leaves the surface and m_truth as they are, so a repeated call
// gives the same image.
TObj::CPtr<Image::CBitmap> CPageCanvas::Scan()
{
    // Cairo may hold back drawing; the pixel data may only be read after a flush.
    cairo_surface_flush(m_surface);
    const int width = cairo_image_surface_get_width(m_surface);
    const int height = cairo_image_surface_get_height(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    // Grey as the eye sees it; a colour scan keeps how much darker each channel is than grey.
    const bool colour = m_scan.Colour && !m_scan.BlackWhite;
    std::vector<int> grey(static_cast<size_t>(width) * height);
    std::vector<uint32_t> tint;
    if (colour)
        tint.resize(grey.size());
    for (int y = 0; y < height; y++) {
        // Rows are stride bytes apart, which can be more than the width needs. An RGB24 pixel is a
        // native 32-bit number with red in bits 16 to 23, so shifting works in either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; x++) {
            const int r = (row[x] >> 16) & 0xFF, g = (row[x] >> 8) & 0xFF, b = row[x] & 0xFF;
            // The weights add up to 1000 and the 500 rounds, so white stays exactly 255; pure red
            // becomes 76.
            grey[static_cast<size_t>(y) * width + x] = (r * 299 + g * 587 + b * 114 + 500) / 1000;
            if (colour)
                tint[static_cast<size_t>(y) * width + x] = row[x] & 0xFFFFFF;
        }
    }

    CRandom random{m_scan.Seed * 0x2545F4914F6CDD1Dull + 17};
    // Pictures are halftoned as a scanner would, so that they stay pictures in black and white.
    static const int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double scale = m_scan.Resolution / 300.0;
    for (const CTruthItem& item : m_truth) {
        if (item.Kind != TItemKind::Picture)
            continue;
        // The turned box of a skewed picture may reach past the page, so it is cut to the image.
        // Paper inside that box is not changed: 255 is above the highest threshold, 248.
        const int x0 = std::max(0, static_cast<int>(item.Box.left * scale));
        const int x1 = std::min(width, static_cast<int>(item.Box.right * scale));
        const int y0 = std::max(0, static_cast<int>(item.Box.top * scale));
        const int y1 = std::min(height, static_cast<int>(item.Box.bottom * scale));
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                int& v = grey[static_cast<size_t>(y) * width + x];
                // Each entry of the matrix covers 2 x 2 pixels, so the pattern repeats every 8. A
                // grey of 128 is above the thresholds of the entries 0 to 7, which turns half of
                // the pixels white.
                const int cell = (x / 2 % 4) * 4 + (y / 2 % 4);
                v = v > (Bayer[cell / 4][cell % 4] * 16 + 8) ? 255 : 0;
            }
    }
    if (m_scan.Noise > 0) {
        const double sigma = 30.0 * m_scan.Noise;
        for (int& v : grey) {
            // Three uniform draws, centred and doubled, give a roughly bell-shaped value between
            // -3 and 3 with a standard deviation of 1. At noise 1 a pixel moves by at most 90:
            // plain paper stays at 165 or more and black ink at 90 or less, so against the
            // threshold of 140 only the greys between them, such as glyph edges, can flip.
            const double g = (random.uniform() + random.uniform() + random.uniform() - 1.5) * 2.0;
            v = std::clamp(static_cast<int>(std::lround(v + g * sigma)), 0, 255);
        }
        // Specks of dust: about 400 a page at full noise, one to three pixels across.
        const int specks = static_cast<int>(400 * m_scan.Noise * (static_cast<double>(width) * height) / (2480.0 * 3508.0 * scale * scale));
        for (int i = 0; i < specks; i++) {
            const int cx = random.below(width), cy = random.below(height);
            // At 300 dots per inch r is 1 or 2, a square 2r pixels wide where the page edge does
            // not cut it. The max keeps the argument of below positive at low resolutions.
            const int r = 1 + random.below(std::max(1, static_cast<int>(2 * scale)));
            for (int y = std::max(0, cy - r); y < std::min(height, cy + r); y++)
                for (int x = std::max(0, cx - r); x < std::min(width, cx + r); x++)
                    grey[static_cast<size_t>(y) * width + x] = 20;
        }
    }

    TObj::CPtr<Image::CBitmap> bitmap(new Image::CBitmap(width, height, colour ? 24 : m_scan.BlackWhite ? 1 : 8));
    for (int y = 0; y < height; y++) {
        uint8_t* row = bitmap->Row(y);
        for (int x = 0; x < width; x++) {
            const int v = grey[static_cast<size_t>(y) * width + x];
            if (colour) {
                // The noise and specks of the grey, laid over each channel.
                const uint32_t c = tint[static_cast<size_t>(y) * width + x];
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                const int seen = (r * 299 + g * 587 + b * 114 + 500) / 1000;
                // Each channel moves by as much as the grey did, which keeps the hue. Without
                // noise, v equals seen outside pictures and the pixel is unchanged; a speck of 20
                // on (200, 40, 40), whose grey is 88, moves each channel by -68 to (132, 0, 0).
                row[3 * x] = static_cast<uint8_t>(std::clamp(r + v - seen, 0, 255));
                row[3 * x + 1] = static_cast<uint8_t>(std::clamp(g + v - seen, 0, 255));
                row[3 * x + 2] = static_cast<uint8_t>(std::clamp(b + v - seen, 0, 255));
            } else if (!m_scan.BlackWhite)
                row[x] = static_cast<uint8_t>(v);
            else if (v < 140)
                row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
    }
    return bitmap;
}

} // namespace PageGen
