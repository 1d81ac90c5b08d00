#pragma once
// What the matcher reads of a page analysis: words, lines, separators, barcodes and image
// objects, in the same dots.
#include "CPageContent.h"
#include "FormLayout/PageAnalysis.h"
#include "AnalysisGeometry.h"

namespace MorvathStudio::Matching {

CPageContent ContentOf(const FormLayout::CPageAnalysis& analysis, int pageNumber);

} // namespace MorvathStudio::Matching
