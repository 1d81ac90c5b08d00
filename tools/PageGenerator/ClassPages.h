#pragma once
// Pages of nine document classes, for classifying: invoices and their twin credit notes (the
// same layout under another title), delivery notes, a form with its barcode at the top and its
// twin with the barcode at the bottom, a letter with a rule under the letterhead and its twin
// with the rule above a footer instead, a questionnaire, and receipts (a class to keep unseen).
#include "SamplePages.h"

namespace PageGen {

inline constexpr int ClassPageKinds = 9;

// The class's name ("Invoice", "CreditNote", ...).
const char* ClassPageName(int kind);
// Page `variant` of class `kind`: its data, skew and noise change with the variant.
CSamplePage MakeClassPage(int kind, int variant, int resolution = 200);

} // namespace PageGen
