#pragma once
// The digits printed under a bar code are its data written out: where the recogniser read them
// with a few letters wrong (thin narrow digits, read "4sd0941445" for 4840941445), the symbol
// decoded says what they are.
#include <vector>

#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

// Words of one line right under or over a decoded linear bar code, within its width, whose letters
// (spaces aside) are as many as the decoded data's and agree with it at most places, take the
// data's letters, word by word; their lines' texts follow. Words that read otherwise (a text of
// another length, another text beside the symbol) stay as read.
void GiveBarcodeDigitsTheirData(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisBarcode>& barcodes);

} // namespace FormLayout
