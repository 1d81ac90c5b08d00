/*
 * Turns numeric codes, bit masks and engine records into display texts for property rows. Single
 * codes index a table of message keys through TableText or TableTextOrUnknown, masks go through
 * MaskText, and both paths look their keys up with Text. List formatters first collect an array of
 * texts and pass it to JoinTexts, which MaskText also uses once it has found names. Apart from
 * constant static tables nothing is kept between calls, so no order of calls is needed. The
 * position of a key in an indexed table is its code, and nothing at run time checks that pairing.
 */
#include "Project/PropertyTexts.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Shared/CShellSettings.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CUnicodeString;
using namespace MorvathStudio;

namespace {

CUnicodeString Text(const char* key)
{
    return CMessage(key).UnicodeStr();
}

// The key of `code` in a table numbered from 0, or an internal error.
template <size_t N>
CUnicodeString TableText(const char* const (&keys)[N], int code)
{
    // N is deduced from the array, so the upper bound follows the table when a key is added at its
    // end. The cast keeps the comparison signed.
    if (code < 0 || code >= static_cast<int>(N)) TOBJ_INTERNAL_ERROR();
    return Text(keys[code]);
}

// Same lookup as TableText, for codes that may lie outside the table in normal use: -1 or N gives
// the "unknown" text instead of an error.
template <size_t N>
CUnicodeString TableTextOrUnknown(const char* const (&keys)[N], int code)
{
    if (code < 0 || code >= static_cast<int>(N)) return Text("MSG_SH_PROPERTY_UNKNOWN");
    return Text(keys[code]);
}

// One row of a mask table. Rows are tested independently, so their order decides only the order of
// the names in the text.
struct CMaskName {
    unsigned Bit;
    const char* Key;
};

// The names of the set bits joined by `separator`; `unknown` adds the "unknown" text once for
// bits without a name; nothing named gives the "none" text.
template <class TNames>
CUnicodeString MaskText(const TNames& names, unsigned mask, bool unknown, const CUnicodeString& separator = u"|")
{
    // With the date orders, mask 5 has bits 1 and 4 and gives the day-month-year and
    // month-day-year names joined by the separator. Mask 64 matches no row there and gives the
    // "unknown" text alone, because `unknown` is set for that table.
    CArray<CUnicodeString> parts;
    unsigned rest = mask;
    for (const auto& name : names) {
        // A row whose Bit is 0 can never match. FormatAutoEtalonUsage relies on this to switch
        // rows off.
        if ((mask & name.Bit) == 0) continue;
        parts.Add(Text(name.Key));
        // What remains in `rest` after the loop is exactly the set bits that no row names.
        rest &= ~name.Bit;
    }
    if (unknown && rest != 0) parts.Add(Text("MSG_SH_PROPERTY_UNKNOWN"));
    // This test comes after the "unknown" text is added, so unnamed bits give "none" only when the
    // caller did not ask for "unknown".
    if (parts.IsEmpty()) return Text("MSG_SH_PROPERTY_NONE");
    return JoinTexts(parts, separator);
}

} // namespace

CUnicodeString GetTextSourceTypeText(int type)
{
    // The index is the code: 0 is manual, 1 is the database and 2 is the file. A key inserted in
    // the middle would shift the texts of all codes after it, so the order may change only
    // together with the codes.
    static const char* const keys[] = {"MSG_SH_TEXT_TYPE_MANUAL", "MSG_SH_TEXT_TYPE_DB", "MSG_SH_TEXT_TYPE_FILE"};
    return TableText(keys, type);
}

CUnicodeString GetAlignmentText(int alignment)
{
    // Centered comes last, as code 4, after justified as 3. This numbering differs from
    // GetValueAlignmentText, where 0 is centered, so the two alignments cannot share a table.
    static const char* const keys[] = {"MSG_SH_ALIGNMENT_NONE", "MSG_SH_ALIGNMENT_LEFT", "MSG_SH_ALIGNMENT_RIGHT",
        "MSG_SH_ALIGNMENT_JUSTIFIED", "MSG_SH_ALIGNMENT_CENTER"};
    return TableText(keys, alignment);
}

CUnicodeString GetElementPurposeText(int purpose)
{
    static const char* const keys[] = {"MSG_SH_PROPERTY_REQUIRED", "MSG_SH_PROPERTY_OPTIONAL", "MSG_SH_PROPERTY_STOP"};
    return TableText(keys, purpose);
}

CUnicodeString GetTableColumnContentTypeText(int type)
{
    static const char* const keys[] = {"MSG_SH_TABLE_COLUMN_CONTENT_TYPE_TEXT", "MSG_SH_TABLE_COLUMN_CONTENT_TYPE_CURRENCY",
        "MSG_SH_TABLE_COLUMN_CONTENT_TYPE_DATE", "MSG_SH_TABLE_COLUMN_CONTENT_TYPE_REGULAR_EXPRESSION",
        "MSG_SH_TABLE_COLUMN_CONTENT_TYPE_NUMBER"};
    return TableText(keys, type);
}

CUnicodeString GetMasterColumnTextAlignmentText(int alignment)
{
    static const char* const keys[] = {
        "MSG_SH_PROPERTY_MASTER_COLUMN_TEXT_ALIGNMENT_TOP", "MSG_SH_PROEPRTY_MASTER_COLUMN_TEXT_ALIGNMENT_BOTTOM"};
    return TableText(keys, alignment);
}

CUnicodeString GetValuePositionText(int position)
{
    // The order is above, below, right, left, so right (2) precedes left (3).
    static const char* const keys[] = {
        "MSG_SH_VALUE_POS_ABOVE", "MSG_SH_VALUE_POS_BELOW", "MSG_SH_VALUE_POS_RIGHT", "MSG_SH_VALUE_POS_LEFT"};
    return TableText(keys, position);
}

CUnicodeString GetValueContentTypeText(int type)
{
    static const char* const keys[] = {"MSG_SH_VALUE_TYPE_ANY", "MSG_SH_VALUE_TYPE_STATIC", "MSG_SH_VALUE_TYPE_NUMBER",
        "MSG_SH_VALUE_TYPE_DATE", "MSG_SH_VALUE_TYPE_CURRENCY", "MSG_SH_VALUE_TYPE_PHONE",
        "MSG_SH_VALUE_TYPE_REGULAR_EXPRESSION"};
    return TableText(keys, type);
}

CUnicodeString GetClassificationNodeUniquenessText(int uniqueness)
{
    static const char* const keys[] = {"MSG_SH_PROPERTY_CLASSIFIERNODE_NON_UNIQUE",
        "MSG_SH_PROPERTY_CLASSIFIERNODE_UNIQUE_IN_TREE", "MSG_SH_PROPERTY_CLASSIFIERNODE_UNIQUE_IN_PROJECT"};
    return TableText(keys, uniqueness);
}

CUnicodeString GetRecognitionModeText(int mode)
{
    static const char* const keys[] = {"MSG_SH_PROPERTY_RECMODESUPERFAST", "MSG_SH_PROPERTY_RECMODEFAST",
        "MSG_SH_PROPERTY_RECMODEBALANCED", "MSG_SH_PROPERTY_RECMODEFULL"};
    return TableText(keys, mode);
}

CUnicodeString GetClassificationModeText(int mode)
{
    static const char* const keys[] = {
        "MSG_SH_CLASSIFICATION_MODE_AUTO", "MSG_SH_CLASSIFICATION_MODE_TREE", "MSG_SH_CLASSIFICATION_MODE_AUTO_TREE"};
    return TableText(keys, mode);
}

CUnicodeString GetOrientationText(int direction)
{
    // Vertical is 0 and horizontal is 1; any other direction gives the "unknown" text.
    static const char* const keys[] = {"MSG_SH_PROPERTY_VERTICAL", "MSG_SH_PROPERTY_HORIZONTAL"};
    return TableTextOrUnknown(keys, direction);
}

CUnicodeString GetStringLengthRuleText(int rule)
{
    static const char* const keys[] = {"MSG_SH_PROPERTY_USEALPHABETPART", "MSG_SH_PROPERTY_USEGREATERLENGTH"};
    return TableTextOrUnknown(keys, rule);
}

CUnicodeString GetValueAlignmentText(int alignment, int position)
{
    // Rows: the alignment; columns: above or below the key, beside it.
    static const char* const keys[3][2] = {{"MSG_SH_VALUE_ALIGN_CENTER", "MSG_SH_VALUE_ALIGN_CENTER"},
        {"MSG_SH_VALUE_ALIGN_LEFT", "MSG_SH_VALUE_ALIGN_TOP"}, {"MSG_SH_VALUE_ALIGN_RIGHT", "MSG_SH_VALUE_ALIGN_BOTTOM"}};
    // The table is two-dimensional, so TableText cannot check it and the row is tested here by
    // hand. The limit 2 must grow with the rows.
    if (alignment < 0 || alignment > 2) TOBJ_INTERNAL_ERROR();
    // Any position other than above or below counts as beside the key. Alignment 1 with VP_Above
    // reads row 1, column 0 and gives "left"; with VP_Right it reads column 1 and gives "top".
    // Centered has the same key in both columns.
    const bool vertical = position == VP_Above || position == VP_Below;
    return Text(keys[alignment][vertical ? 0 : 1]);
}

CUnicodeString GetBlockTypeText(int blockType, bool repeatable)
{
    // The first key belongs to BT_Text, not to code 0, hence the subtraction at the lookup. The
    // keys must run without gaps from BT_Text to BT_Unrecognizable, since the range test uses
    // these two constants and not the table's size.
    static const char* const keys[] = {"MSG_SH_PROPERTY_BLOCKTYPE_TEXT", "MSG_SH_PROPERTY_BLOCKTYPE_BARCODE",
        "MSG_SH_PROPERTY_BLOCKTYPE_CHECKMARK", "MSG_SH_PROPERTY_BLOCKTYPE_CHECKMARK_GROUP",
        "MSG_SH_PROPERTY_BLOCKTYPE_PICTURE", "MSG_SH_PROPERTY_BLOCKTYPE_TABLE", "MSG_SH_PROPERTY_BLOCKTYPE_GROUP",
        "MSG_SH_PROPERTY_BLOCKTYPE_UNRECOGNIZABLE"};
    if (blockType < BT_Text || blockType > BT_Unrecognizable) {
        TOBJ_INTERNAL_ERROR();
        return Text("MSG_SH_PROPERTY_UNKNOWN");
    }
    // `repeatable` matters only for a group; for other block types it is ignored. The repeatable
    // name has no block type of its own and so stays outside the table.
    if (blockType == BT_Group && repeatable) return Text("MSG_SH_PROPERTY_BLOCKTYPE_REPEATABLE_GROUP");
    return Text(keys[blockType - BT_Text]);
}

bool IsClosedPreset(const IElement* element)
{
    // An element without a manager is not treated as a preset, so the answer is false. With a
    // manager, the preset is closed exactly when the manager reports it as not applicable.
    const IPresetManager* manager = element->GetConversionManager();
    return manager != nullptr && !manager->IsPresetApplicable();
}

bool IsClosedKeyValuePreset(const IElement* element)
{
    // The base type is tested first, so the manager is asked only for elements that pass it.
    return element->GetBaseElementType() == 1 && IsClosedPreset(element);
}

CUnicodeString GetElementPropertyTypeName(const IElement* element)
{
    // Types are paired with keys here rather than used as indexes, so the rows may stand in any
    // order and types may be left out.
    static const struct {
        int Type;
        const char* Key;
    } names[] = {{ET_And, "MSG_SH_PROPERTY_ANDELEMENT_TYPENAME"}, {ET_Or, "MSG_SH_PROPERTY_ORELEMENT_TYPENAME"},
        {ET_FirstFound, "MSG_SH_PROPERTY_FIRSTFOUND_ELEMENT_TYPENAME"}, {ET_StaticText, "MSG_SH_PROPERTY_STATICTEXT_TYPENAME"},
        {ET_LetterChain, "MSG_SH_PROPERTY_LETTERCHAIN_TYPENAME"}, {ET_TextChain, "MSG_SH_PROPERTY_TEXTCHAIN_TYPENAME"},
        {ET_Separator, "MSG_SH_PROPERTY_SEPARATOR_TYPENAME"}, {ET_WhiteGap, "MSG_SH_PROPERTY_WHITEGAP_TYPENAME"},
        {ET_Barcode, "MSG_SH_PROPERTY_BARCODE_TYPENAME"}, {ET_ImageObject, "MSG_SH_PROPERTY_IMAGEOBJECT_TYPENAME"},
        {ET_Table, "MSG_SH_PROPERTY_TABLE_TYPENAME"}, {ET_Date, "MSG_SH_PROPERTY_DATE_TYPENAME"},
        {ET_Currency, "MSG_SH_PROPERTY_CURRENCY_TYPENAME"}, {ET_Telephone, "MSG_SH_PROPERTY_TELEPHONE_TYPENAME"},
        {ET_Repeatable, "MSG_SH_PROPERTY_REPEATABLEELEMENT_TYPENAME"}};
    const int type = element->GetElementType();
    // A closed key-value preset has the element type ET_And. It must be caught before the table
    // search, which would otherwise give it the name of a plain "and" element.
    if (type == ET_And && IsClosedKeyValuePreset(element)) return Text("MSG_SH_PROPERTY_KV_TYPENAME");
    for (const auto& name : names)
        if (name.Type == type) return Text(name.Key);
    // A type without a row gives an empty text and no error, so a caller must be ready for an
    // empty name.
    return {};
}

CUnicodeString FormatIntWithInfinity(int value)
{
    // The two extremes stand for "no limit" and are not shown as numbers. INT_MIN is tested by
    // itself because it cannot be negated within int.
    if (value == INT_MAX) return Text("MSG_SH_INT_MAX");
    if (value == INT_MIN) return u"-" + Text("MSG_SH_INT_MAX");
    return CUnicodeString::FromInt(value);
}

CUnicodeString FormatQuality(double quality)
{
    // Infinities and NaN have no decimal digits to trim, so they skip the steps below.
    if (!std::isfinite(quality)) return CUnicodeString::FromDouble(quality);
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", quality);
    std::string digits(text);
    // Zeros go first and the point second: 10 is printed as "10.000", cut to "10." and then to
    // "10". The point stops the trimming, so the zero of the 10 itself survives. 0.25 is printed
    // as "0.250" and becomes "0.25".
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
    // A small negative value rounds to "-0", which says nothing a "0" does not.
    if (digits == "-0") digits = "0";
    return CUnicodeString::FromUtf8(digits);
}

CUnicodeString FormatPercent(double fraction)
{
    // The product is not rounded here; how many digits appear is up to FromDouble.
    return CUnicodeString::FromDouble(fraction * 100) + u" %";
}

CUnicodeString GetDateFormatText(int mask)
{
    static const CMaskName names[] = {{1, "MSG_SH_PROPERTY_DAYMONTHYEAR"}, {2, "MSG_SH_PROPERTY_DAYYEARMONTH"},
        {4, "MSG_SH_PROPERTY_MONTHDAYYEAR"}, {8, "MSG_SH_PROPERTY_MONTHYEARDAY"}, {16, "MSG_SH_PROPERTY_YEARDAYMONTH"},
        {32, "MSG_SH_PROPERTY_YEARMONTHDAY"}};
    // The cast to unsigned lets MaskText clear bits without sign trouble. A negative mask, such as
    // -1, has all bits set and so lists every order plus the "unknown" text.
    return MaskText(names, static_cast<unsigned>(mask), true);
}

CUnicodeString GetDayFormatText(int mask)
{
    static const CMaskName names[] = {{1, "MSG_SH_PROPERTY_DAYNOLEADINGZERO"}, {2, "MSG_SH_PROPERTY_DAYLEADINGZERO"}};
    // Bits beyond the named ones are dropped silently here: mask 3 gives both names, while mask 4
    // gives the "none" text.
    return MaskText(names, static_cast<unsigned>(mask), false);
}

CUnicodeString GetMonthFormatText(int mask)
{
    static const CMaskName names[] = {{1, "MSG_SH_PROPERTY_MONTHNOLEADINGZERO"}, {2, "MSG_SH_PROPERTY_MONTHLEADINGZERO"},
        {4, "MSG_SH_PROPERTY_MONTHWORD"}};
    return MaskText(names, static_cast<unsigned>(mask), false);
}

CUnicodeString GetYearFormatText(int mask)
{
    static const CMaskName names[] = {{1, "MSG_SH_PROPERTY_YEARTWODIGITS"}, {2, "MSG_SH_PROPERTY_YEARFOURDIGITS"}};
    return MaskText(names, static_cast<unsigned>(mask), false);
}

CUnicodeString GetBarcodeOrientationsText(int mask)
{
    // The bits follow the list order, so mask 5 gives left-to-right, then right-to-left.
    static const CMaskName names[] = {{1, "MSG_SH_PROPERTY_BO_LEFTTORIGHT"}, {2, "MSG_SH_PROPERTY_BO_DOWNTOTOP"},
        {4, "MSG_SH_PROPERTY_BO_RIGHTTOLEFT"}, {8, "MSG_SH_PROPERTY_BO_TOPTODOWN"}};
    return MaskText(names, static_cast<unsigned>(mask), true);
}

CUnicodeString GetImageObjectTypesText(int mask)
{
    static const CMaskName names[] = {{1, "MSG_SH_PROPERTY_DATYPETEXT"}, {2, "MSG_SH_PROPERTY_DATYPEPUNCTMARK"},
        {4, "MSG_SH_PROPERTY_DATYPEPICTURE"}, {8, "MSG_SH_PROPERTY_DATYPEINVERTED"}, {16, "MSG_SH_PROPERTY_DATYPECHECKMARK"},
        {32, "MSG_SH_PROPERTY_DATYPESEPARATOR"}, {64, "MSG_SH_PROPERTY_DATYPEBARCODE"}};
    return MaskText(names, static_cast<unsigned>(mask), true);
}

// The list is built on the first call and lives until the program ends, so the returned reference
// may be kept. GetBarcodeTypesText builds its rows from it, so a new type needs to be added only
// here.
const CArray<CBarcodeTypeName>& GetBarcodeTypeNames()
{
    // Bit 0x200 has no name of its own.
    static const CArray<CBarcodeTypeName> names{{0x1, "MSG_KVT_BARCODE_TYPE_CODE39"},
        {0x2, "MSG_KVT_BARCODE_TYPE_CHECK_CODE39"}, {0x4, "MSG_KVT_BARCODE_TYPE_INTERLEAVED25"},
        {0x8, "MSG_KVT_BARCODE_TYPE_CHECK_INTERLEAVED25"}, {0x10, "MSG_KVT_BARCODE_TYPE_EAN13"},
        {0x20, "MSG_KVT_BARCODE_TYPE_CODE128"}, {0x40, "MSG_KVT_BARCODE_TYPE_EAN8"}, {0x80, "MSG_KVT_BARCODE_TYPE_PDF417"},
        {0x100, "MSG_KVT_BARCODE_TYPE_CODABAR"}, {0x400, "MSG_KVT_BARCODE_TYPE_UPCA"}, {0x800, "MSG_KVT_BARCODE_TYPE_UPCE"},
        {0x1000, "MSG_KVT_BARCODE_TYPE_INDUSTRIAL25"}, {0x2000, "MSG_KVT_BARCODE_TYPE_IATA25"},
        {0x4000, "MSG_KVT_BARCODE_TYPE_MATRIX25"}, {0x8000, "MSG_KVT_BARCODE_TYPE_CODE93"},
        {0x10000, "MSG_KVT_BARCODE_TYPE_POSTNET"}, {0x20000, "MSG_KVT_BARCODE_TYPE_UCC128"},
        {0x40000, "MSG_KVT_BARCODE_TYPE_PATCH"}, {0x80000, "MSG_KVT_BARCODE_TYPE_CODE39_WITHOUT_ASTERISK"},
        {0x100000, "MSG_KVT_BARCODE_TYPE_AZTEC"}, {0x200000, "MSG_KVT_BARCODE_TYPE_DATAMATRIX"},
        {0x400000, "MSG_KVT_BARCODE_TYPE_QRCODE"}};
    return names;
}

CUnicodeString GetBarcodeTypesText(unsigned mask)
{
    // MaskText reads members called Bit and Key, while CBarcodeTypeName calls its bit Flag; this
    // local row type bridges the two.
    struct CName {
        unsigned Bit;
        const char* Key;
    };
    CArray<CName> names;
    for (const CBarcodeTypeName& name : GetBarcodeTypeNames()) names.Add({name.Flag, name.Key});
    // Since 0x200 has no row, it falls to the "unknown" text: mask 0x201 gives the Code 39 name
    // followed by "unknown".
    return MaskText(names, mask, true);
}

CUnicodeString FormatCurrencyPositionTypes(int mask)
{
    static const CMaskName names[] = {
        {CP_Left, "MSG_SH_PROPERTY_CURRENCY_POSITION_TYPE_LEFT"}, {CP_Right, "MSG_SH_PROPERTY_CURRENCY_POSITION_TYPE_RIGHT"}};
    return MaskText(names, static_cast<unsigned>(mask), false);
}

CUnicodeString FormatTextTypes(int mask)
{
    // Matrix before typewriter, whatever their bits.
    static const CMaskName names[] = {{TT_Normal, "MSG_SH_PROPERTY_TEXTTYPENORMAL"},
        {TT_Matrix, "MSG_SH_PROPERTY_TEXTTYPEMATRIX"}, {TT_Typewriter, "MSG_SH_PROPERTY_TEXTTYPETYPEWRITER"}};
    return MaskText(names, static_cast<unsigned>(mask), false);
}

CUnicodeString FormatAutoEtalonUsage(const IAutoClassificationTrainingParams* params)
{
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    // The rows depend on `params`, so this table must not be static as the others are. Each
    // switched-on part gets bit 1 and each switched-off part gets 0, and the mask 1 passed below
    // then picks the switched-on ones in the order of the rows. With nothing switched on, the
    // result is the "none" text.
    const CMaskName names[] = {{params->GetUseTitles() ? 1u : 0u, "MSG_SH_PROPERTY_AUTO_ETALON_USE_TITLES"},
        {params->GetUseBarcodes() ? 1u : 0u, "MSG_SH_PROPERTY_AUTO_ETALON_USE_BARCODES"},
        {params->GetUseSeparators() ? 1u : 0u, "MSG_SH_PROPERTY_AUTO_ETALON_USE_SEPARATORS"},
        {params->GetUseTextAreas() ? 1u : 0u, "MSG_SH_PROPERTY_AUTO_ETALON_USE_TEXT_AREAS"},
        {params->GetUseImage() ? 1u : 0u, "MSG_SH_PROPERTY_AUTO_ETALON_USE_IMAGE"}};
    return MaskText(names, 1u, false, u"; ");
}

CUnicodeString JoinTexts(const CArray<CUnicodeString>& texts, const CUnicodeString& separator)
{
    CUnicodeString joined;
    for (int i = 0; i < texts.Size(); i++) {
        // The separator goes before each text but the first, so one text comes back unchanged and
        // an empty array gives an empty text. Empty texts are not skipped and still get their
        // separators.
        if (i > 0) joined += separator;
        joined += texts[i];
    }
    return joined;
}

void CopyStringList(CArray<CUnicodeString>& array, const IStringList* list)
{
    if (list == nullptr) TOBJ_INTERNAL_ERROR();
    array.DeleteAll();
    for (int i = 0; i < list->GetCount(); i++) array.Add(list->GetString(i));
}

void CopyIntList(CArray<TBracketPair>& array, IRecordList<TBracketPair>* list)
{
    if (list == nullptr) TOBJ_INTERNAL_ERROR();
    array.DeleteAll();
    // GetAt gives access to the record inside the list; dereferencing it stores a copy, so later
    // changes to `array` do not reach the list.
    for (int i = 0; i < list->GetCount(); i++) array.Add(*list->GetAt(i));
}

CUnicodeString FormatStringList(const IStringList* list)
{
    CArray<CUnicodeString> strings;
    // A null list is caught in CopyStringList, so it needs no test here.
    CopyStringList(strings, list);
    return JoinTexts(strings, u";");
}

CUnicodeString FormatCharacterRanges(const CArray<TBracketPair>& ranges)
{
    CArray<CUnicodeString> texts;
    // A pair holds two 16-bit characters in one integer: the first in the low half, the last in
    // the high half. 0x005A0041 gives 0x41 and 0x5A, shown as "[A, Z]".
    for (const TBracketPair range : ranges) {
        CUnicodeString text(u"[");
        text += static_cast<char16_t>(range & 0xFFFF);
        text += u", ";
        text += static_cast<char16_t>(range >> 16);
        text += u"]";
        texts.Add(text);
    }
    return JoinTexts(texts, u";");
}

CUnicodeString FormatTableColumnNames(const CArray<CPtr<ITableElementColumn>>& columns, const CUnicodeString& separator)
{
    CArray<CUnicodeString> names;
    for (const auto& column : columns) {
        // A null column and one whose table column is not an ITemplateObject both end as a null
        // `object`, so the single test below covers both.
        auto* object = column ? dynamic_cast<const ITemplateObject*>(column->GetTableColumn()) : nullptr;
        if (object == nullptr) TOBJ_INTERNAL_ERROR();
        names.Add(object->GetName());
    }
    return JoinTexts(names, separator);
}

CUnicodeString FormatTextOnOneLine(const CUnicodeString& text)
{
    CUnicodeString line(text);
    // The pair must be replaced before the single line feed. The other way round, the line feed
    // would be taken out of each pair and its carriage return left in the text.
    line.Replace(u"\r\n", u"\\ ");
    // A line feed of its own (text typed elsewhere) would still break the row: it goes the same way.
    line.Replace(u"\n", u"\\ ");
    return line;
}

int RoundPercent(int count, int total)
{
    // Together the two tests also reject a negative total, since it would be less than a count of
    // 0 or more.
    if (count < 0 || total < count) TOBJ_INTERNAL_ERROR();
    if (total == 0) return 0;
    // The product is formed in 64 bits because count * 100 overflows a 32-bit int from 21474837
    // on. For 2 of 3, 200 / 3 is 66 with remainder 2, and 4 > 3 rounds up to 67. For 5 of 8, 500 /
    // 8 is 62 with remainder 4, and 8 > 8 fails, so it stays 62.
    const int64_t scaled = int64_t(count) * 100;
    int percent = static_cast<int>(scaled / total);
    // Up only when the fraction exceeds one half (exactly, in integers).
    if ((scaled % total) * 2 > total) percent++;
    return percent;
}

CUnicodeString FormatPartOfAll(int count, int total)
{
    const int percent = RoundPercent(count, total);
    // The message takes its parameters by position: count, total, percent. The percent of a zero
    // total is 0 by RoundPercent, so an empty set still formats.
    return CMessage("MSG_SH_PART_OF_ALL")
        .SubstParam(CUnicodeString::FromInt(count), CUnicodeString::FromInt(total), CUnicodeString::FromInt(percent));
}

CUnicodeString FormatLanguageList(const CArray<CUnicodeString>& languages)
{
    auto known = CreateEngineObject<IPredefinedLanguages>(ON_PredefinedLanguages);
    CArray<CUnicodeString> names;
    // An identifier that the engine's list does not know is left out without a trace, so the
    // result can name fewer languages than were given, or be empty.
    for (const CUnicodeString& identifier : languages)
        if (const IPredefinedLanguageEntry* entry = known->GetLanguage(identifier)) names.Add(entry->GetDisplayName());
    return JoinTexts(names, u";");
}

CUnicodeString FormatPrerecognitionArea(const VozeVuzeduva::IRestrictionRect* area)
{
    using namespace VozeVuzeduva;
    if (area == nullptr) TOBJ_INTERNAL_ERROR();
    // Indexed by the anchor code, 0 to 3, so the order must match the anchor constants that `side`
    // compares against.
    static const char16_t* const anchors[] = {u"PageLeft", u"PageTop", u"PageRight", u"PageBottom"};
    // An offset counts inward from its anchor: away from the page's left and top edges, toward
    // them from the right and bottom ones.
    auto side = [](int anchor, const TObj::rational& inches, int growingAnchor) {
        if (anchor < 0 || anchor > 3) TOBJ_INTERNAL_ERROR();
        CUnicodeString text(anchors[anchor]);
        // The exact fraction is tested, not the rounded dots: a zero offset shows the anchor
        // alone, while a tiny one that rounds to 0 dots still gets its sign and unit.
        if (inches.Numerator() == 0) return text;
        // Inches become whole dots at 300 to the inch, with halves rounded away from zero. 1/200
        // inch gives 300 + 100 = 400, and 400 / 200 is 2 dots for an exact 1.5. Integer division
        // truncates toward zero, so a negative value has the half subtracted.
        const int64_t scaled = inches.Numerator() * 300;
        const int64_t half = inches.Denominator() / 2;
        const int dots = static_cast<int>((scaled >= 0 ? scaled + half : scaled - half) / inches.Denominator());
        const CShellSettings& settings = GetShellSettings();
        text += anchor == growingAnchor ? u" + " : u" - ";
        text += settings.FormatUserUnits(dots, false) + u" " + GetUserUnitsName(settings.UserUnitsType);
        return text;
    };
    // Left and right sides are measured horizontally and get a plus only from the page's left
    // edge; top and bottom get one only from its top edge. That is why the right side also passes
    // RA_PageLeft and the bottom side RA_PageTop.
    return u"[" + side(area->GetLeftAnchor(), area->GetLeftOffset(), RA_PageLeft) + u", " +
           side(area->GetTopAnchor(), area->GetTopOffset(), RA_PageTop) + u", " +
           side(area->GetRightAnchor(), area->GetRightOffset(), RA_PageLeft) + u", " +
           side(area->GetBottomAnchor(), area->GetBottomOffset(), RA_PageTop) + u"]";
}

CUnicodeString MaskConnectionStringPassword(const CUnicodeString& connection)
{
    // Attributes are "name=value" pairs split by ";"; a value may be quoted or braced and then
    // holds ";" of its own.
    static const char16_t* const secretNames[] = {u"password", u"pwd", u"jet oledb:database password"};
    // Each pass of the loop copies one attribute and moves `i` past its semicolon, so the order
    // and spacing of the attributes are kept. For PWD="a;b";DSN=x the quoted value runs to its
    // closing quote, and the result is PWD=********;DSN=x.
    CUnicodeString masked;
    int i = 0;
    const int length = connection.Length();
    while (i < length) {
        const int equals = connection.Find(u"=", i);
        const int semicolon = connection.Find(u";", i);
        // A piece with no equals sign before its semicolon has no name and value, so it is copied
        // as it stands, semicolon included. This also passes over empty pieces such as ";;".
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            const int end = semicolon < 0 ? length : semicolon + 1;
            masked += connection.Mid(i, end - i);
            i = end;
            continue;
        }
        const CUnicodeString name = connection.Mid(i, equals - i);
        int valueEnd = equals + 1;
        while (valueEnd < length && connection[valueEnd] == u' ') valueEnd++;
        // The first character after any blanks decides how the value ends; 0 means the string
        // ended right after the equals sign.
        const char16_t open = valueEnd < length ? connection[valueEnd] : 0;
        if (open == u'"' || open == u'\'' || open == u'{') {
            const char16_t close = open == u'{' ? u'}' : open;
            const int closing = connection.Find(CUnicodeString(close, 1), valueEnd + 1);
            // Without a closing mark the value takes the rest of the string, as no later semicolon
            // can be told from its content.
            valueEnd = closing < 0 ? length : closing + 1;
        }
        // The search starts behind the closing mark, so semicolons inside the quotes or braces do
        // not end the value.
        const int next = connection.Find(u";", valueEnd);
        valueEnd = next < 0 ? length : next;
        bool secret = false;
        for (const char16_t* secretName : secretNames)
            if (name.Trimmed().EqualsNoCase(secretName)) secret = true;
        masked += connection.Mid(i, equals + 1 - i);
        const CUnicodeString value = connection.Mid(equals + 1, valueEnd - equals - 1);
        // A blank value is kept, which shows that no password is set. Otherwise the eight
        // asterisks replace the whole value with its quotes, whatever its length, so the length is
        // not shown either.
        if (secret && !value.Trimmed().IsEmpty()) {
            masked += CUnicodeString(u'*', 8);
        } else if (open == u'"' || open == u'\'') {
            // A quoted value may be a connection string of its own ("Extended Properties").
            const int first = value.Find(CUnicodeString(open, 1)), last = value.FindLast(open);
            // The quotes stay and only the text between them is processed again: "UID=a;PWD=b"
            // becomes "UID=a;PWD=********". The inner text is at least two characters shorter than
            // the value, so the recursion ends.
            masked += last > first ? value.Left(first + 1) + MaskConnectionStringPassword(value.Mid(first + 1, last - first - 1)) +
                    value.Mid(last) : value;
        } else {
            masked += value;
        }
        // The semicolon was not part of the value and is put back only if there was one, so the
        // last attribute gains none.
        if (next >= 0) masked += u";";
        i = next < 0 ? length : next + 1;
    }
    return masked;
}
