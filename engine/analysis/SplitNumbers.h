#pragma once
#include "CTextRecognizer.h"

namespace FormLayout {

// An amount's decimals put on a line of their own. In a column of amounts printed in a
// monospaced font the points lie one under another, and once the page is straightened the
// recogniser takes the blank column they leave for a gap between two columns: "102.96" is read
// "102" on its line and "96" on a line of the column after. Decimals (one to three digits) right
// after a number of another line at its height join it again, with the point or comma whose ink
// lies between them (`components`) when the number did not read it.
void RejoinSplitNumbers(CRecognizedText& page, const std::vector<CAnalysisComponent>& components);

} // namespace FormLayout
