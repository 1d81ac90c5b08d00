/*
 * Holds the rules of the element pages as functions on plain values: conversion and checking of
 * typed text, the entries of choice lists, filtering and ordering of languages, and the editing of
 * pre-recognition parameters. The last works as a round trip. ReadPreRecognitionFields takes the
 * values out, the caller edits a copy, and MakeEditedPreRecognitionParams compares the copy with
 * what was read and applies only the differences to a new object.
 */
#include "Project/ElementPageRules.h"

#include <algorithm>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/FuzzyInterval.h"
#include "Project/PropertyTexts.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using namespace TObj;

namespace {
constexpr int DotsPerInch = 300;
} // namespace

int RestrictionOffsetToDots(const rational& inches)
{
    // At 300 dots per inch, 3/4 inch becomes 225 dots. A result outside the int range is held at
    // its limit, where a plain cast would change the value.
    const int64_t dots = RoundedDiv(inches.Numerator() * DotsPerInch, inches.Denominator());
    return static_cast<int>(std::clamp<int64_t>(dots, INT32_MIN, INT32_MAX));
}

// The fraction is exact, so 225 dots give 3/4 inch and convert back to 225 without drift.
rational DotsToRestrictionOffset(int dots) { return rational(dots, DotsPerInch); }

namespace {
bool ReadDecimal(const CUnicodeString& text, int& value) { return text.Trimmed().ToInt(value); }
} // namespace

bool IsUpperBelowLowerText(const CUnicodeString& lowerText, const CUnicodeString& upperText)
{
    int lower = 0, upper = 0;
    // Text that is not a number, such as an empty or half-typed field, is not reported here; equal
    // bounds are accepted.
    return ReadDecimal(lowerText, lower) && ReadDecimal(upperText, upper) && upper < lower;
}

bool IsPageCountRangeRefused(const CUnicodeString& minText, const CUnicodeString& maxText, const CUnicodeString& unlimited)
{
    // An unlimited minimum fits only an unlimited maximum. This needs its own test because the
    // numeric comparison passes over text it cannot read.
    if (minText == unlimited && maxText != unlimited) return true;
    return IsUpperBelowLowerText(minText, maxText);
}

CUnicodeString StripSearchTextBlanks(const CUnicodeString& text)
{
    CUnicodeString stripped;
    // Only spaces and tabs go, inside the text as well as at its ends; line breaks stay.
    for (char16_t ch : text.Str())
        if (ch != u' ' && ch != u'\t') stripped += ch;
    return stripped;
}

bool ReadUncheckedErrorCount(const CUnicodeString& text, const CUnicodeString& unlimited, int& count)
{
    const CUnicodeString trimmed = text.Trimmed();
    // Tested before the number is parsed, and stored as INT32_MAX. On failure count keeps the
    // value the caller gave it.
    if (trimmed == unlimited) {
        count = INT32_MAX;
        return true;
    }
    int value = 0;
    if (!trimmed.ToInt(value) || value < 0) return false;
    count = value;
    return true;
}

// Compares the whole value and does not test bits, so a combination of these flags is no match.
bool IsBarcodeType2D(unsigned flag) { return flag == 0x100000 || flag == 0x200000 || flag == 0x400000; }

const CArray<CComboChoice>& GetValuePositionItems()
{
    static const CArray<CComboChoice> items{{"MSG_SH_VALUE_POS_RIGHT", VP_Right}, {"MSG_SH_VALUE_POS_LEFT", VP_Left},
        {"MSG_SH_VALUE_POS_BELOW", VP_Below}, {"MSG_SH_VALUE_POS_ABOVE", VP_Above}};
    return items;
}

bool IsVerticalValuePosition(int position) { return position == VP_Above || position == VP_Below; }

// Both lists hold the same three values and differ only in labels: VA_LeftOrTop reads as left when
// vertical is true and as top otherwise. A stored alignment therefore stays valid when the
// position changes.
CArray<CComboChoice> GetValueAlignmentItems(bool vertical)
{
    if (vertical)
        return {{"MSG_SH_VALUE_ALIGN_CENTER", VA_Center}, {"MSG_SH_VALUE_ALIGN_LEFT", VA_LeftOrTop},
            {"MSG_SH_VALUE_ALIGN_RIGHT", VA_RightOrBottom}};
    return {{"MSG_SH_VALUE_ALIGN_CENTER", VA_Center}, {"MSG_SH_VALUE_ALIGN_TOP", VA_LeftOrTop},
        {"MSG_SH_VALUE_ALIGN_BOTTOM", VA_RightOrBottom}};
}

const CArray<CComboChoice>& GetValueContentTypeItems()
{
    static const CArray<CComboChoice> items{{"MSG_SH_VALUE_TYPE_ANY", VCT_Any}, {"MSG_SH_VALUE_TYPE_STATIC", VCT_Static},
        {"MSG_SH_VALUE_TYPE_NUMBER", VCT_Number}, {"MSG_SH_VALUE_TYPE_CURRENCY", VCT_Currency},
        {"MSG_SH_VALUE_TYPE_DATE", VCT_Date}, {"MSG_SH_VALUE_TYPE_PHONE", VCT_Phone},
        {"MSG_SH_VALUE_TYPE_REGULAR_EXPRESSION", VCT_RegularExpression}};
    return items;
}

CArray<CStringPair> GetOfferedLanguages(const IPredefinedLanguages* languages)
{
    if (languages == nullptr) TOBJ_INTERNAL_ERROR();
    CArray<CStringPair> offered;
    for (int i = 0; i < languages->GetCount(); i++) {
        const IPredefinedLanguageEntry* entry = languages->GetEntry(i);
        const IPredefinedLanguage* language = entry ? entry->GetLanguage() : nullptr;
        // A null entry leaves language null, so the first test also protects the call on entry.
        if (language == nullptr || entry->IsHidden()) continue;
        const int kind = language->GetKind();
        const CUnicodeString identifier = language->GetIdentifier();
        // "Digits" is left out whatever its kind; of the others only natural languages and
        // alphabets are offered.
        if (identifier == u"Digits" || (kind != PLK_Natural && kind != PLK_Alphabet)) continue;
        offered.Add({identifier, entry->GetDisplayName()});
    }
    return offered;
}

int RemoveUnknownLanguages(CArray<CUnicodeString>& identifiers, const IPredefinedLanguages* languages)
{
    if (languages == nullptr) TOBJ_INTERNAL_ERROR();
    int removed = 0;
    // Runs backwards so that deleting an entry leaves the indices still to be checked unchanged.
    for (int i = identifiers.Size() - 1; i >= 0; i--)
        if (languages->GetLanguage(identifiers[i]) == nullptr) {
            identifiers.DeleteAt(i);
            removed++;
        }
    return removed;
}

int CompareLanguageRows(bool checkedA, const CUnicodeString& nameA, bool checkedB, const CUnicodeString& nameB, bool ascending)
{
    // The check mark outranks the name: ascending, a checked "Zeta" comes before an unchecked
    // "Alpha". Descending negates the whole result, so the unchecked rows then come first.
    int order = checkedA != checkedB ? (checkedA ? -1 : 1) : CUnicodeString::CmpNoCase(nameA, nameB);
    return ascending ? order : -order;
}

bool IsSameRestrictionRect(const VozeVuzeduva::IRestrictionRect* a, const VozeVuzeduva::IRestrictionRect* b)
{
    // Two null rectangles count as the same, one null against a rectangle as different.
    if (a == nullptr || b == nullptr) return a == b;
    return a->GetLeftAnchor() == b->GetLeftAnchor() && a->GetTopAnchor() == b->GetTopAnchor() &&
           a->GetRightAnchor() == b->GetRightAnchor() && a->GetBottomAnchor() == b->GetBottomAnchor() &&
           a->GetLeftOffset() == b->GetLeftOffset() && a->GetTopOffset() == b->GetTopOffset() &&
           a->GetRightOffset() == b->GetRightOffset() && a->GetBottomOffset() == b->GetBottomOffset();
}

CPreRecognitionFields ReadPreRecognitionFields(const IPreRecognitionParams* params)
{
    if (params == nullptr || params->GetPrerecognitionArea() == nullptr) TOBJ_INTERNAL_ERROR();
    CPreRecognitionFields fields;
    // Keeps only the three text types the fields handle; other bits are dropped here and preserved
    // when the edit is written.
    fields.TextType = params->GetTextType() & (TT_Normal | TT_Typewriter | TT_Matrix);
    CPtr<IStringList> languages = params->GetTextLanguage();
    CopyStringList(fields.Languages, languages);
    fields.RecognitionMode = params->GetRecognitionMode();
    // A clone, so that editing the fields does not alter the area inside params.
    fields.Area = params->GetPrerecognitionArea()->Clone();
    fields.Extract2DBarcodes = params->GetExtract2DBarcodes();
    return fields;
}

CPtr<IPreRecognitionParams> MakeEditedPreRecognitionParams(
    const IPreRecognitionParams* existing, const CPreRecognitionFields& read, const CPreRecognitionFields& edited)
{
    if (existing == nullptr || edited.Area == nullptr) TOBJ_INTERNAL_ERROR();
    auto params = CreateEngineObject<IPreRecognitionParams>(ON_PreRecognitionParams);
    // Starting from a full copy carries over every setting the fields do not cover, and leaves
    // existing untouched.
    CopyObject(params, existing);
    if (edited.Languages != read.Languages) {
        // Sorting happens only for a changed list, so an unedited one keeps its stored order.
        CArray<CUnicodeString> sorted = edited.Languages;
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const CUnicodeString& a, const CUnicodeString& b) { return CUnicodeString::CmpNoCase(a, b) < 0; });
        params->SetTextLanguage(sorted);
    }
    if (edited.RecognitionMode != read.RecognitionMode) params->SetRecognitionMode(edited.RecognitionMode);
    if (edited.TextType != read.TextType) {
        const int shown = TT_Normal | TT_Typewriter | TT_Matrix;
        // Replaces the three handled bits and keeps the rest: another bit X stored with TT_Normal,
        // edited to TT_Typewriter, gives X with TT_Typewriter.
        params->SetTextType((params->GetTextType() & ~shown) | (edited.TextType & shown));
    }
    if (!IsSameRestrictionRect(edited.Area, read.Area)) CopyObject(params->GetPrerecognitionArea(), edited.Area);
    if (edited.Extract2DBarcodes != read.Extract2DBarcodes) params->SetExtract2DBarcodes(edited.Extract2DBarcodes);
    return params;
}
