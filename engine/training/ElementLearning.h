#pragma once
// What the trainer learns from the boxes that mark an element on pages: what each box holds
// (its observation) and, from all of them, the parameters of the element's type. Ranges are the
// ones observed widened by the flex value (0..1); a tolerance is never made stricter than the
// type's default, so that a layout trained on few pages does not lose what it finds untrained.
#include <vector>

#include "CTrainingPage.h"

namespace MorvathStudio {
class IElement;
}

namespace MorvathStudio::Training {

struct CObservation {
    TObj::CRect Box;                     // where the element is marked, dots
    TObj::CRect Content;                 // what is printed there; empty when nothing
    std::vector<TObj::CUnicodeString> Lines;   // the text, line by line
    std::vector<TObj::CRect> LineBoxes;
    int Words = 0;
    int MaxWordGap = 0;                  // widest gap between two words of a line
    int MaxLineSpace = 0;                // widest space between two lines
    int Separator = -1;                  // indices into the analysis, -1 for none
    int Barcode = -1;
    int ObjectKinds = 0;                 // TImageObjectType bits of the objects inside
    const CTrainingPage* Page = nullptr;

    // The text with its lines joined by blanks.
    TObj::CUnicodeString Text() const;
    // Letters and digits of the text without blanks.
    int Length() const;
};

CObservation Observe(const CTrainingPage& page, const TObj::CRect& box);

// Sets the trainable parameters of `element` (static texts, character strings, text chains,
// separators, white gaps, barcodes, image objects; others keep theirs) from what its boxes hold.
void LearnParameters(IElement* element, const std::vector<CObservation>& seen, double flex);

// The text most like all the others (least edit distance to them in sum); the first of equals.
TObj::CUnicodeString MedoidText(const std::vector<TObj::CUnicodeString>& texts);
int EditDistance(const TObj::CUnicodeString& a, const TObj::CUnicodeString& b);

} // namespace MorvathStudio::Training
