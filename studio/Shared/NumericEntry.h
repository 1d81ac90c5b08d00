#pragma once
// Checks of typed lengths and numbers, and the character filters of the edit controls that take
// them. The dialog data exchange (DDX_UserUnits and its kin) and the edit controls apply these;
// a check answers the text to show when the entry fails, empty when it passes.
#include "Shared/CShellSettings.h"

// A length in user units within [min, max] (the no-limit values mean no bound on that side).
TObj::CUnicodeString CheckUserUnitsText(const CShellSettings& settings, const TObj::CUnicodeString& text, int min,
    int max, int& dots);
// A rectangle text; with `strict` false a text that does not read passes (the caller puts the
// current rectangle back).
TObj::CUnicodeString CheckUserUnitsRectText(
    const CShellSettings& settings, const TObj::CUnicodeString& text, bool strict, TObj::CRect& rect, bool& parsed);
// A fuzzy interval text whose values do not decrease.
TObj::CUnicodeString CheckUserUnitsQuadText(const CShellSettings& settings, const TObj::CUnicodeString& text, CUserUnitsQuad& quad);
// A number as a decimal edit shows it: plain digits that read back to the same number, never an
// exponent (which the edit would neither take typed nor read back).
TObj::CUnicodeString FormatFloatText(double value);
// A decimal number within [min, max]; -2147483648.0 and 2147483647.0 mean no bound.
TObj::CUnicodeString CheckFloatText(const TObj::CUnicodeString& text, double min, double max, double& value);
// A decimal int within [min, max]. A whole number too large for an int fails with the range it
// broke, never read as another number.
TObj::CUnicodeString CheckIntText(const TObj::CUnicodeString& text, int min, int max, int& value);
// The same, where the unlimited word ("MSG_SH_INT_MAX") stands for 2147483647 when max is that,
// and "-" followed by it for -2147483648 when min is that (exact texts, spaces around aside).
TObj::CUnicodeString CheckIntOrUnlimitedText(const TObj::CUnicodeString& text, int min, int max, int& value);

// What an edit control does with a typed character.
struct CCharFilterResult {
    enum TAction { Default, Replace, Ignore } Action = Default;
    TObj::CUnicodeString Text; // the replacement of the selection
};
// NEK_Int is the integer edit of property pages: letters of the unlimited word and "-"; every
// other character is left to the edit.
enum TNumericEditKind { NEK_UserUnits, NEK_PositiveInt, NEK_PositiveNumber, NEK_Float, NEK_Int };
// `currentText` is the control's text (the float edit takes one "." only); `repeat` is the
// key's repeat count. Letters of the infinity word, in either case, are written as the word has
// them. The float edit also takes the locale's `decimalSeparator` as its point: the numbers are
// read with ".", whatever key the user's keyboard has for it.
CCharFilterResult FilterNumericChar(TNumericEditKind kind, char16_t ch, int repeat, const TObj::CUnicodeString& currentText,
    char16_t decimalSeparator = u'.');

// A count typed into the edit of a spin button, pulled into [lower, upper]: true, with the
// bound to put back, when the text (empty counting as 0) is a whole number outside the range.
// Any other text is left for the data exchange to refuse.
bool ClampTypedCount(const TObj::CUnicodeString& text, int lower, int upper, int& bound);
