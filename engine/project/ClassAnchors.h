#pragma once
// What a class's layout looks for when the tree is initialised from pages: things printed at the
// same place on the pages of the class (words, barcodes, rules), chosen so that together they
// rule out the pages of the other classes.
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace MorvathStudio {

enum class TAnchorKind { Word, Barcode, Separator };

struct CClassAnchor {
    TAnchorKind Kind = TAnchorKind::Word;
    TObj::CUnicodeString Text;     // words: as printed most often; barcodes: the symbology
    bool Vertical = false;         // separators
    int Length = 0;                // separators: the shortest length seen, dots
    TObj::CRect Area;              // where to look, dots of the page
    int Support = 0;               // pages of the class that show it
    int OthersShowing = 0;         // pages of other classes that show it there too
};

// At most `limit` anchors, the most telling first. Pages are in the frame of their stored image.
std::vector<CClassAnchor> FindClassAnchors(const std::vector<const FormLayout::CPageAnalysis*>& own,
    const std::vector<const FormLayout::CPageAnalysis*>& others, int limit = 4);

} // namespace MorvathStudio
