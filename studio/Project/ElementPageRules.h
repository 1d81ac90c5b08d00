#pragma once
// Window-free rules of the type pages of elements and of the template page: how typed bounds
// are compared, how search texts and counts are read, which items the key-value combos offer,
// which pre-recognition languages are offered and in which order, and how the template page
// writes its pre-recognition changes. The pages only move values between these and controls.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"
#include "teppaobj/Rational.h"

#include <cstdint>
#include "Project/FuzzyInterval.h" // RoundedDiv

namespace MorvathStudio {
class IPreRecognitionParams;
class IPredefinedLanguages;
} // namespace MorvathStudio

namespace VozeVuzeduva {
class IRestrictionRect;
}

// Offsets of the pre-recognition area are inches; the pages edit them in dots of 300 per inch.
int RestrictionOffsetToDots(const TObj::rational& inches);
TObj::rational DotsToRestrictionOffset(int dots);

// `mask` with `bit` set or cleared: a check box bound to one bit leaves the others alone.
inline int SetMaskBit(int mask, int bit, bool set) { return set ? (mask | bit) : (mask & ~bit); }

// Whether a lower and an upper bound typed as texts are the wrong way round: only when both
// read as plain decimal numbers (the "unlimited" word does not) and the upper is smaller.
bool IsUpperBelowLowerText(const TObj::CUnicodeString& lowerText, const TObj::CUnicodeString& upperText);
// The template's page counts: refused when the minimum is `unlimited` and the maximum is not, or
// when both are numbers and the maximum is smaller.
bool IsPageCountRangeRefused(
    const TObj::CUnicodeString& minText, const TObj::CUnicodeString& maxText, const TObj::CUnicodeString& unlimited);

// A search text without its spaces and tabs (those of a text whose spaces do not count).
TObj::CUnicodeString StripSearchTextBlanks(const TObj::CUnicodeString& text);
// The maximum error count typed while its box is unchecked: kept only when the trimmed text is
// a decimal of 0 or more or exactly `unlimited` (2147483647); otherwise `count` stays.
bool ReadUncheckedErrorCount(const TObj::CUnicodeString& text, const TObj::CUnicodeString& unlimited, int& count);

// The 2D barcode types, which need 2D extraction in pre-recognition.
bool IsBarcodeType2D(unsigned flag);

// One item of a combo box: its text key and its item data.
struct CComboChoice {
    const char* Key;
    int Data;
};
// The value positions in the order the position combo lists them.
const TObj::CArray<CComboChoice>& GetValuePositionItems();
// Above and below are vertical positions, right and left horizontal ones.
bool IsVerticalValuePosition(int position);
// The alignments a position offers: center, then left/right (vertical) or top/bottom.
TObj::CArray<CComboChoice> GetValueAlignmentItems(bool vertical);
// The content types in the order the content-type combo lists them.
const TObj::CArray<CComboChoice>& GetValueContentTypeItems();

// A language offered for pre-recognition: its identifier and display name.
struct CStringPair {
    TObj::CUnicodeString First;
    TObj::CUnicodeString Second;
};
// The languages the languages dialog offers, in the engine's order: not "Digits", of a natural
// or alphabet kind, and not hidden.
TObj::CArray<CStringPair> GetOfferedLanguages(const MorvathStudio::IPredefinedLanguages* languages);
// Removes the identifiers `languages` does not know, keeping the order of the others; the
// number removed.
int RemoveUnknownLanguages(TObj::CArray<TObj::CUnicodeString>& identifiers, const MorvathStudio::IPredefinedLanguages* languages);
// The order of the languages dialog's rows: checked rows first, then by name ignoring case;
// descending reverses the whole order. Negative, zero or positive as a comparison.
int CompareLanguageRows(bool checkedA, const TObj::CUnicodeString& nameA, bool checkedB, const TObj::CUnicodeString& nameB,
    bool ascending);

// Whether two areas have the same anchors and offsets.
bool IsSameRestrictionRect(const VozeVuzeduva::IRestrictionRect* a, const VozeVuzeduva::IRestrictionRect* b);

// The pre-recognition settings the template page edits.
struct CPreRecognitionFields {
    int TextType = 0;                                  // TTextType bits the page shows
    TObj::CArray<TObj::CUnicodeString> Languages;
    int RecognitionMode = 0;
    TObj::CPtr<VozeVuzeduva::IRestrictionRect> Area;   // the page's own copy
    bool Extract2DBarcodes = false;
};
// The fields of `params`, its area duplicated; a missing area is an internal error.
CPreRecognitionFields ReadPreRecognitionFields(const MorvathStudio::IPreRecognitionParams* params);
// A copy of `existing` in which only the fields that differ between `read` and `edited` take
// the edited values (the languages sorted ignoring case); everything else stays as it was.
TObj::CPtr<MorvathStudio::IPreRecognitionParams> MakeEditedPreRecognitionParams(
    const MorvathStudio::IPreRecognitionParams* existing, const CPreRecognitionFields& read, const CPreRecognitionFields& edited);
