#pragma once
// Engine-internal: the parts of a table found on one page, as the matcher hands them to the
// page layouts and hypotheses: the body with its columns and row separators, the header with
// one part per column found, and the footer. Coordinates are those of the boxes that carry it
// (image pixels once stored).
#include <vector>

#include "teppaobj/CRect.h"

namespace MorvathStudio {

struct CTableBoxColumnExtent {
    int Column = -1;                     // index into the table element's column settings
    int Left = 0;
    int Right = 0;
};

struct CTableBoxLayout {
    TObj::CRect Body;                    // the rows, as wide as the columns
    std::vector<CTableBoxColumnExtent> Columns; // left to right
    std::vector<int> RowSeparators;      // top to bottom, inside the body
    TObj::CRect Header;                  // empty when the page has no header
    std::vector<TObj::CRect> HeaderParts; // the columns' header parts found, left to right
    TObj::CRect Footer;                  // empty when none was found on the page
    // A table block of a reference layout: the bounds of its free parts, left to right; the
    // edges of placed columns bound them too and are not repeated here.
    std::vector<int> VerticalSplitters;
};

} // namespace MorvathStudio
