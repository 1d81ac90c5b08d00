#pragma once
// A page printed and scanned: real text in real fonts (Cairo over FreeType and fontconfig),
// rules, pictures, check boxes and barcodes, placed in dots of 1/300 inch and rendered at a
// chosen resolution, turned by a skew angle, with scanner noise. Every printed thing is noted
// with its box, so tests know what an analysis should find and where.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Image/CBitmap.h"
#include "teppaobj/CRect.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace PageGen {

// What a ground-truth item is.
enum class TItemKind {
    Word,        // a printed word (also a word printed white on black)
    Separator,   // a ruling line
    Picture,     // a photo-like or logo area
    Inverted,    // a dark band with light text in it
    CheckMark,   // a check box, ticked or not
    Barcode      // a 1D or 2D symbol
};

const char* ItemKindName(TItemKind kind);

struct CTruthItem {
    TItemKind Kind = TItemKind::Word;
    std::string Text;        // words: the word; barcodes: the decoded data; check marks: "x" when ticked
    std::string Field;       // the field a word belongs to ("InvoiceNumber" ...), empty for none
    std::string Symbology;   // barcodes: "CODE-128", "CODE-39", "EAN-13", "EAN-8", "UPC-A", "I2/5", "CODABAR", "QR-Code"
    bool Vertical = false;   // separators
    TObj::CRect Box;         // dots on the page as printed (skewed)
    TObj::CRect UprightBox;  // dots on the page before the skew
};

// How the page is scanned.
struct CScanSettings {
    int Resolution = 300;      // dots per inch of the image
    double Skew = 0.0;         // degrees; positive: lines rise to the right
    double Noise = 0.0;        // 0 clean .. 1 heavy: grey noise, specks and broken strokes
    bool BlackWhite = true;    // 1-bit image as scanners give, else 8-bit grey
    bool Colour = false;       // with BlackWhite off: 24-bit colour instead of grey
    uint64_t Seed = 1;         // the same seed gives the same page
};

class CPageCanvas {
public:
    // A page of `width` x `height` dots (A4: 2480 x 3508).
    CPageCanvas(int width, int height, const CScanSettings& scan);
    ~CPageCanvas();
    CPageCanvas(const CPageCanvas&) = delete;
    CPageCanvas& operator=(const CPageCanvas&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Prints `text` with its left end at `x` and its baseline at `y` (dots), in `font`
    // ("Liberation Serif", "DejaVu Sans" ...) of `points` size; words are noted one by one, with
    // `field` when given. Returns the x after the text.
    int Text(int x, int y, const std::string& text, const std::string& font, double points, bool bold = false,
        const std::string& field = {});
    // The width in dots the text would take.
    int TextWidth(const std::string& text, const std::string& font, double points, bool bold = false);
    // A solid rule from (x0, y0) of `length` dots, horizontal or vertical, `thickness` dots.
    void Rule(int x, int y, int length, bool vertical, int thickness);
    // A rule with gaps: `dash` dots of ink, `gap` dots of paper.
    void DashedRule(int x, int y, int length, bool vertical, int thickness, int dash, int gap);
    // A photo-like picture (shaded shapes) filling the rectangle.
    void Picture(const TObj::CRect& box);
    // A company mark filling the rectangle: a thick ring (or a square frame) with `letter` in
    // it and `word` beside it filling the rest of the width, in bold sans. Marks that differ in one letter or in the frame
    // look alike.
    void Mark(const TObj::CRect& box, const std::string& letter, const std::string& word, bool square = false);
    // A black band with white text centred in it; the words are noted as words too.
    void InvertedText(const TObj::CRect& band, const std::string& text, const std::string& font, double points,
        const std::string& field = {});
    // A check box of `size` dots, ticked or not.
    void CheckBox(int x, int y, int size, bool ticked);
    // 1D barcodes: `module` dots a module, `height` dots high, human-readable text below when
    // `caption` is set. `symbology` is one of the 1D names of CTruthItem::Symbology (UPC-A
    // takes eleven digits, EAN-8 seven, EAN-13 twelve). `turned`: a quarter turn clockwise, the
    // symbol reading top to bottom from (x, y), without caption. Returns the box.
    TObj::CRect LinearBarcode(int x, int y, const std::string& symbology, const std::string& data, int module, int height,
        bool caption = true, bool turned = false);

    // The colour of what is printed next (text, rules, frames), 0..1 each; black until changed.
    void Ink(double red, double green, double blue);
    // A tint behind what is printed over it (a shaded table row); not noted.
    void Shade(const TObj::CRect& box, double grey);
    // A printed frame around a field: four rules of `thickness` dots, noted as separators.
    void Frame(const TObj::CRect& box, int thickness);
    // A comb field: `cells` boxes of `cell` x `height` dots from (x, y), one character of `text`
    // centred in each; the text is noted as one word of `field`. Returns the box of the text.
    TObj::CRect CombField(int x, int y, int cell, int height, int cells, const std::string& text, const std::string& font,
        double points, const std::string& field = {});
    // A QR symbol with `module` dots a module.
    TObj::CRect QrCode(int x, int y, const std::string& data, int module);

    // Scans the page: the image and what was printed on it.
    TObj::CPtr<Image::CBitmap> Scan();
    const std::vector<CTruthItem>& Truth() const { return m_truth; }

private:
    int m_width;
    int m_height;
    CScanSettings m_scan;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    std::vector<CTruthItem> m_truth;
    double m_ink[3] = {0, 0, 0};

    void note(TItemKind kind, const TObj::CRect& upright, std::string text = {}, std::string field = {});
    void fillRect(double x, double y, double w, double h);
    void selectFont(const std::string& font, double points, bool bold);
};

} // namespace PageGen
