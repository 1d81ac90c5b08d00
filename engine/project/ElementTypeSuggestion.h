#pragma once
// Which element types find what a rectangle of a page holds: an element of each type that
// could fit is set up for the content and matched alone inside the rectangle by the matcher's own
// recognisers; the types whose best hypothesis covers the content are suggested, the most
// specific first (barcode, date, amount, phone, separator, then texts, image objects, gaps).
#include <vector>

#include "TrainingPages.h"

namespace MorvathStudio {

class ITemplate;

// The element type codes (TElementType) that find the content of `rect` on the page, best first.
std::vector<int> FoundElementTypes(const CAnalysedPage& page, const TObj::CRect& rect, IProgressCallback* progress, double flex);

// Sets a new element up for what `rect` holds: its type's parameters learnt from the content
// (ranges widened by `flex`) and an absolute search area around it.
void SetUpForContent(IElement* element, const Training::CTrainingPage& page, const TObj::CRect& rect, double flex);

// A field name from the kind of value a field's first suggested type reads ("Date", "Amount",
// "Phone", "Barcode"); empty for other kinds.
TObj::CUnicodeString NameOfValueKind(const std::vector<int>& types);

} // namespace MorvathStudio
