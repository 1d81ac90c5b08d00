#pragma once
// Texts of engine values for the property rows: type codes, enumerations and bit masks turned
// into the texts of their keys, and the small formatters the rows share. Codes outside a table
// raise an internal error, or give the "unknown" text where the table says so.
#include "MorvathStudio/LayoutRecords.h"
#include "Project/FuzzyInterval.h"
#include "Project/RepeatableElementSupport.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

class CElementReference;

namespace MorvathStudio {
class IAutoClassificationTrainingParams;
class IElement;
class IStringList;
class ITableElementColumn;
template <class TRecord>
class IRecordList;
} // namespace MorvathStudio

namespace VozeVuzeduva {
class IRestrictionRect;
}

// Single-value tables.
TObj::CUnicodeString GetTextSourceTypeText(int type);
TObj::CUnicodeString GetAlignmentText(int alignment);
TObj::CUnicodeString GetElementPurposeText(int purpose);
TObj::CUnicodeString GetTableColumnContentTypeText(int type);
TObj::CUnicodeString GetMasterColumnTextAlignmentText(int alignment);
TObj::CUnicodeString GetValuePositionText(int position);
TObj::CUnicodeString GetValueContentTypeText(int type);
TObj::CUnicodeString GetClassificationNodeUniquenessText(int uniqueness);
TObj::CUnicodeString GetRecognitionModeText(int mode);
TObj::CUnicodeString GetClassificationModeText(int mode);
// These two give the "unknown" text for a code outside their table, without an error.
TObj::CUnicodeString GetOrientationText(int direction);
TObj::CUnicodeString GetStringLengthRuleText(int rule);
// The value's alignment read in the direction its position allows (above/below: left and
// right; beside the key: top and bottom).
TObj::CUnicodeString GetValueAlignmentText(int alignment, int position);
// Another code raises an internal error; should the raise return, the "unknown" text.
TObj::CUnicodeString GetBlockTypeText(int blockType, bool repeatable);
// The type name an element shows; empty for a logo and every code without a name.
TObj::CUnicodeString GetElementPropertyTypeName(const MorvathStudio::IElement* element);
// An element built from a preset that is shown collapsed (its manager does not expand it).
bool IsClosedPreset(const MorvathStudio::IElement* element);
// A closed preset of the key-value kind: shown and edited as one key-value element.
bool IsClosedKeyValuePreset(const MorvathStudio::IElement* element);

// The maximum int as the "unlimited" text, the minimum as "-" and that text, else decimal.
TObj::CUnicodeString FormatIntWithInfinity(int value);
// A quality as a person reads it, wherever one is shown: at most three decimals, trailing
// zeros dropped (0.8946000000000001 gives "0.895", 1.0 gives "1").
TObj::CUnicodeString FormatQuality(double quality);
// A fraction as a percentage: 0.25 gives "25 %".
TObj::CUnicodeString FormatPercent(double fraction);

// Bit masks: the names of the set bits in a fixed order joined by "|"; the "none" text for an
// empty result. The date orders, barcode orientations, image-object kinds and barcode types
// also append the "unknown" text once for bits they have no name for.
TObj::CUnicodeString GetDateFormatText(int mask);
TObj::CUnicodeString GetDayFormatText(int mask);
TObj::CUnicodeString GetMonthFormatText(int mask);
TObj::CUnicodeString GetYearFormatText(int mask);
TObj::CUnicodeString GetBarcodeOrientationsText(int mask);
TObj::CUnicodeString GetImageObjectTypesText(int mask);
TObj::CUnicodeString GetBarcodeTypesText(unsigned mask);
TObj::CUnicodeString FormatCurrencyPositionTypes(int mask);
TObj::CUnicodeString FormatTextTypes(int mask);
// The switched-on parts of the automatic classifier's training joined by "; ".
TObj::CUnicodeString FormatAutoEtalonUsage(const MorvathStudio::IAutoClassificationTrainingParams* params);

// The barcode types with their name keys, in the order their texts list them.
struct CBarcodeTypeName {
    unsigned Flag;
    const char* Key;
};
const TObj::CArray<CBarcodeTypeName>& GetBarcodeTypeNames();

// Lists.
TObj::CUnicodeString FormatStringList(const MorvathStudio::IStringList* list);
TObj::CUnicodeString JoinTexts(const TObj::CArray<TObj::CUnicodeString>& texts, const TObj::CUnicodeString& separator);
// Every range as "[first, last]" with the characters themselves, joined by ";".
TObj::CUnicodeString FormatCharacterRanges(const TObj::CArray<TBracketPair>& ranges);
// The names of the columns the settings belong to, joined by `separator` (" << " for an order).
TObj::CUnicodeString FormatTableColumnNames(const TObj::CArray<TObj::CPtr<MorvathStudio::ITableElementColumn>>& columns,
    const TObj::CUnicodeString& separator = u" << ");
// Empties `array`, then copies the list's strings in order; a missing list is an internal error.
void CopyStringList(TObj::CArray<TObj::CUnicodeString>& array, const MorvathStudio::IStringList* list);
// Empties `array`, then copies the list's pairs in order; a missing list is an internal error.
void CopyIntList(TObj::CArray<TBracketPair>& array, MorvathStudio::IRecordList<TBracketPair>* list);

// Line breaks shown as a backslash and a blank, so a comment fits a row.
TObj::CUnicodeString FormatTextOnOneLine(const TObj::CUnicodeString& text);
// count as a whole percent of total: rounded to the nearest, a half downward (1 of 8 is 12);
// 0 for a total of 0. count < 0 or count > total is an internal error.
int RoundPercent(int count, int total);
// "count of total (percent %)" through "MSG_SH_PART_OF_ALL", the percent by RoundPercent.
TObj::CUnicodeString FormatPartOfAll(int count, int total);
// The display names of the known language identifiers joined by ";".
TObj::CUnicodeString FormatLanguageList(const TObj::CArray<TObj::CUnicodeString>& languages);
// "[left, top, right, bottom]", each side its anchor and its offset from it.
TObj::CUnicodeString FormatPrerecognitionArea(const VozeVuzeduva::IRestrictionRect* area);
// A password's value inside a connection string replaced by asterisks.
TObj::CUnicodeString MaskConnectionStringPassword(const TObj::CUnicodeString& connection);
