#pragma once
// Whole sample pages with their ground truth: invoices (fields at known places, a table with
// rules, a logo picture, an inverted title, check boxes, 1D and 2D barcodes) and letters (plain
// paragraphs of running text).
#include "CPageCanvas.h"

namespace PageGen {

enum class TSampleKind { Invoice, Letter };

struct CSamplePage {
    TObj::CPtr<Image::CBitmap> Image;
    int Resolution = 300;
    std::vector<CTruthItem> Truth;
};

// A4 in dots.
inline constexpr int A4Width = 2480;
inline constexpr int A4Height = 3508;

// `variant` picks the names, numbers and items printed (any number; the same one gives the same
// page).
CSamplePage MakeSamplePage(TSampleKind kind, const CScanSettings& scan, int variant = 0);

// The truth as tab-separated lines: kind, field, symbology, box (left top right bottom, dots),
// upright box, text.
std::string TruthToText(const std::vector<CTruthItem>& truth);

} // namespace PageGen
