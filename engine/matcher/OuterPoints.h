#pragma once
// Points and commas at either end of a value. A sentence's full stop after a date or an amount,
// or a speck of dust beside it that the recogniser read as a point, is no part of the value: the
// value's box ends at the ink of its own characters.
#include "CPageContent.h"
#include "TextSearch.h"

namespace MorvathStudio::Matching {

// `run` without the points and commas it starts or ends with: its text without them, its words
// without those made only of them, and its box without their ink (the outermost punctuation
// mark of its end word, where that word holds other ink). `run` itself when it has none.
CWordRun WithoutOuterPoints(const CPageContent& page, const CWordRun& run);

} // namespace MorvathStudio::Matching
