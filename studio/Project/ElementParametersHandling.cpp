/*
 * Compares an element with its trained copy value by value and writes chosen values of the copy
 * back. Each trainable type has a static table whose entries hold a name key, an indent, the range
 * of dependent entries and two closures, one that prints a value and one that copies it. Building
 * rows runs the printing closure on both objects. Applying looks the entry up again by the row's
 * parameter index and reads the copy afresh, so the copy must still hold what the rows showed. The
 * alphabet parts of a letter chain fill one table slot but become several rows, built and applied
 * by functions of their own and matched by their letters.
 */
#include "Project/ElementParametersHandling.h"

#include <functional>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/Types.h"
#include "Project/AlphabetParts.h"
#include "Project/EngineAccess.h"
#include "Project/FuzzyInterval.h"
#include "Project/PropertyTexts.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

// How a value is turned into text.
enum TConversion {
    // A table entry must pair its conversion with a getter whose return type leads to the overload
    // of convert that accepts it; other pairs end in an internal error when the row is built.
    CV_Text, CV_Bool, CV_NegatedBool, CV_Number, CV_Percent, CV_IntWithInfinity, CV_Length, CV_Fuzzy, CV_TextSource,
    CV_Alignment, CV_Direction, CV_StringLengthRule, CV_ObjectKinds, CV_BarcodeTypes, CV_BarcodeOrientations
};

// The getter's return type selects the overload at compile time, and the conversion then selects
// the format at run time. This one serves the integer kinds, from lengths to the coded choices.
CUnicodeString convert(TConversion conversion, int value)
{
    switch (conversion) {
    case CV_IntWithInfinity: return FormatIntWithInfinity(value);
    case CV_Length: return GetShellSettings().FormatUserUnits(value, true);
    case CV_TextSource: return GetTextSourceTypeText(value);
    case CV_Alignment: return GetAlignmentText(value);
    case CV_Direction: return GetOrientationText(value);
    case CV_StringLengthRule: return GetStringLengthRuleText(value);
    case CV_ObjectKinds: return GetImageObjectTypesText(value);
    case CV_BarcodeOrientations: return GetBarcodeOrientationsText(value);
    // Reached when an integer getter is paired with a conversion of another overload, such as
    // CV_Bool or CV_Percent.
    default: TOBJ_INTERNAL_ERROR();
    }
}

// Barcode types are the one unsigned value in the tables, so a getter that returned int instead
// would land in the overload above and fail there.
CUnicodeString convert(TConversion conversion, unsigned value)
{
    if (conversion != CV_BarcodeTypes) TOBJ_INTERNAL_ERROR();
    return GetBarcodeTypesText(value);
}

CUnicodeString convert(TConversion conversion, bool value)
{
    // CV_NegatedBool turns only the text round: automatic word detection that is on prints "false"
    // in the row for manual detection.
    if (conversion != CV_Bool && conversion != CV_NegatedBool) TOBJ_INTERNAL_ERROR();
    // Booleans read alike in every row of the studio.
    return CUnicodeString((conversion == CV_NegatedBool ? !value : value) ? u"true" : u"false");
}

CUnicodeString convert(TConversion conversion, double value)
{
    // CV_Percent and CV_Number both come from double getters, so the table alone decides which of
    // the two formats a row gets.
    if (conversion == CV_Percent) return FormatPercent(value);
    if (conversion != CV_Number) TOBJ_INTERNAL_ERROR();
    return CUnicodeString::FromDouble(value);
}

CUnicodeString convert(TConversion conversion, const CUnicodeString& value)
{
    if (conversion != CV_Text) TOBJ_INTERNAL_ERROR();
    return value;
}

// Interval getters end here; the other fuzzy formatting choices belong to FormatFuzzyInterval.
CUnicodeString convert(TConversion conversion, const CFuzzyInterval& value)
{
    if (conversion != CV_Fuzzy) TOBJ_INTERNAL_ERROR();
    return FormatFuzzyInterval(value, true);
}

// One row of a type's table.
struct CParameter {
    // A message key, looked up when a row is built. It is null only in the slot that stands for
    // the alphabet parts.
    const char* NameKey;
    // Level of dependence, from 0 to 2 in these tables; it only shifts the printed name and plays
    // no part in applying.
    int Indent;
    // Indices of the parameters that depend on this one; -1 for none.
    int First, Last;
    // Run once on the element and once on the copy, so both texts of a row come from the same
    // getter and format and can be compared. An empty function marks the alphabet-part slot.
    std::function<CUnicodeString(IElement*)> Text;
    // Writes the copy's value into the element in the engine's own value type.
    std::function<void(IElement* element, IElement* copy)> Apply;
};

// Gives the element as the interface of its type. Callers name the interface that goes with the
// element type, which has to be established beforehand.
template <class I>
I* as(IElement* element)
{
    return EngineObjectAs<I>(element);
}

// Builds an entry from a getter and setter pair. V and S are deduced separately because a setter
// may take its argument in another form than the getter returns it, for instance by const
// reference.
template <class I, class V, class S>
CParameter value(const char* key, int indent, V (I::*get)() const, void (I::*set)(S), TConversion conversion,
    int first = -1, int last = -1)
{
    // With only `first` given, the range is that one entry: 6 alone becomes 6 to 6, and with
    // neither given both stay -1.
    return {key, indent, first, last < 0 ? first : last,
        [get, conversion](IElement* e) { return convert(conversion, (as<I>(e)->*get)()); },
        [get, set](IElement* e, IElement* copy) { (as<I>(e)->*set)((as<I>(copy)->*get)()); }};
}

// A text getter fills an out-parameter.
template <class I>
CParameter text(const char* key, int indent, void (I::*get)(CUnicodeString&) const, void (I::*set)(const CUnicodeString&))
{
    // Wraps the getter so that it returns its string; the same closure then serves as the printed
    // text and as the value to write.
    auto read = [get](IElement* e) {
        CUnicodeString value;
        (as<I>(e)->*get)(value);
        return value;
    };
    // Apply holds its own copy of `read`, since the entry outlives this call. Such entries never
    // have dependents.
    return {key, indent, -1, -1, read, [read, set](IElement* e, IElement* copy) { (as<I>(e)->*set)(read(copy)); }};
}

// The alphabet parts of a character string have rows of their own.
CParameter alphabetParts() { return {nullptr, 1, -1, -1, nullptr, nullptr}; }

using IS = IStaticTextElement;
using IL = ILetterChainElement;
using IT = ITextChainElement;
using ISe = ISeparatorElement;
using IW = IWhiteGapElement;
using IB = IBarcodeElement;
using II = IImageObjectElement;

// Dependents are given by position in the table, so inserting or moving an entry means renumbering
// the ranges around it. Here entry 8 covers 9 to 12, while 9 and 11 inside that range cover 10 and
// 12 in turn.
const std::vector<CParameter>& staticTextTable()
{
    // Built on the first call and kept for the life of the program; callers may hold references to
    // its entries.
    static const std::vector<CParameter> table = {
        value("MSG_SH_PROPERTY_SEARCH_TEXT_TYPE", 0, &IS::GetSearchTextType, &IS::SetSearchTextType, CV_TextSource, 1, 4),
        text("MSG_SH_PROPERTY_TEXT", 1, &IS::GetText, &IS::SetText),
        text("MSG_SH_PROPERTY_DB_CONNECTION_STRING", 1, &IS::GetDbConnectionString, &IS::SetDbConnectionString),
        text("MSG_SH_PROPERTY_DB_QUERY_STRING", 1, &IS::GetDbQueryString, &IS::SetDbQueryString),
        text("MSG_SH_PROPERTY_FILE_NAME", 1, &IS::GetFileName, &IS::SetFileName),
        value("MSG_SH_PROPERTY_SHOULD_USE_MAXERRORCOUNT", 0, &IS::HasMaxErrorCount, &IS::SetHasMaxErrorCount, CV_Bool, 6),
        value("MSG_SH_PROPERTY_MAXERRORCOUNT", 1, &IS::GetMaxErrorCount, &IS::SetMaxErrorCount, CV_IntWithInfinity),
        value("MSG_SH_PROPERTY_MAXERRORPART", 0, &IS::GetMaxErrorPart, &IS::SetMaxErrorPart, CV_Percent),
        value("MSG_SH_PROPERTY_ALLOW_FOR_SPACES", 0, &IS::GetAllowForSpaces, &IS::SetAllowForSpaces, CV_Bool, 9, 12),
        value("MSG_SH_PROPERTY_ISMULTILINEALLOWED", 1, &IS::IsMultilineAllowed, &IS::SetMultilineAllowed, CV_Bool, 10),
        value("MSG_SH_PROPERTY_LINEBREAKPENALTY", 2, &IS::GetLineBreakPenalty, &IS::SetLineBreakPenalty, CV_Number),
        value("MSG_SH_PROPERTY_ISWORDOMISSIONALLOWED", 1, &IS::IsWordOmissionAllowed, &IS::SetWordOmissionAllowed, CV_Bool, 12),
        value("MSG_SH_PROPERTY_WORDOMISSIONPENALTY", 2, &IS::GetWordOmissionPenalty, &IS::SetWordOmissionPenalty, CV_Number),
        value("MSG_SH_PROPERTY_MAXGAPINLINE", 0, &IS::GetMaxGapInLine, &IS::SetMaxGapInLine, CV_Length),
        value("MSG_SH_PROPERTY_WHOLEWORDS", 0, &IS::GetWholeWords, &IS::SetWholeWords, CV_Bool),
        value("MSG_SH_PROPERTY_MATCH_CASE", 0, &IS::GetMatchCase, &IS::SetMatchCase, CV_Bool),
    };
    return table;
}

// The alphabet-part slot has to stay at position 2, because AlphabetPartsParameter names it by
// that number. It also lies inside the range 1 to 4 that depends on entry 0.
const std::vector<CParameter>& letterChainTable()
{
    static const std::vector<CParameter> table = {
        value("MSG_SH_SHOULD_USE_REGULAR_EXPRESSION", 0, &IL::IsRegularExpressionUsed, &IL::SetRegularExpressionUsed, CV_Bool, 1, 4),
        value("MSG_SH_PROPERTY_REGULAREXPRESSION", 1, &IL::GetRegularExpression, &IL::SetRegularExpression, CV_Text),
        alphabetParts(),
        value("MSG_SH_PROPERTY_DIVISIONMODE", 1, &IL::GetDivisionMode, &IL::SetDivisionMode, CV_StringLengthRule),
        value("MSG_SH_PROPERTY_NONALPHABETPART", 1, &IL::GetNonAlphabetPart, &IL::SetNonAlphabetPart, CV_Percent),
        value("MSG_SH_PROPERTY_WHOLEWORDS", 0, &IL::GetWholeWords, &IL::SetWholeWords, CV_Bool),
        // Shown as manual detection, applied as the engine's value.
        value("MSG_SH_PROPERTY_MANUAL_WORD_DETECT", 0, &IL::IsAutoWordDetection, &IL::SetAutoWordDetection, CV_NegatedBool, 7),
        value("MSG_SH_PROPERTY_MIN_INTERWORD_SPACE", 1, &IL::GetMinInterwordSpace, &IL::SetMinInterwordSpace, CV_Length),
        value("MSG_SH_PROPERTY_MAXGAPINLINE", 0, &IL::GetMaxGapInLine, &IL::SetMaxGapInLine, CV_Length),
        value("MSG_SH_PROPERTY_CHAINLENGTH", 0, &IL::GetChainLength, &IL::SetChainLength, CV_Fuzzy),
        value("MSG_SH_PROPERTY_WORDSCOUNT", 0, &IL::GetWordsCount, &IL::SetWordsCount, CV_Fuzzy),
    };
    return table;
}

// Only the indent switch, entry 4, has a dependent: entry 5, the size of the indent.
const std::vector<CParameter>& textChainTable()
{
    static const std::vector<CParameter> table = {
        value("MSG_SH_PROPERTY_MIN_LINE_COUNT", 0, &IT::GetMinLineCount, &IT::SetMinLineCount, CV_IntWithInfinity),
        value("MSG_SH_PROPERTY_MAX_LINE_COUNT", 0, &IT::GetMaxLineCount, &IT::SetMaxLineCount, CV_IntWithInfinity),
        value("MSG_SH_PROPERTY_TEXTCHAIN_ALIGNMENT", 0, &IT::GetAlignment, &IT::SetAlignment, CV_Alignment),
        value("MSG_SH_PROPERTY_MAX_ALIGNMENT_ERROR", 0, &IT::GetMaxAlignmentError, &IT::SetMaxAlignmentError, CV_Length),
        value("MSG_SH_PROPERTY_ALLOW_INDENT", 0, &IT::GetAllowIndent, &IT::SetAllowIndent, CV_Bool, 5),
        value("MSG_SH_PROPERTY_ALIGNMENT_INDENT", 1, &IT::GetAlignmentIndent, &IT::SetAlignmentIndent, CV_Length),
        value("MSG_SH_PROPERTY_ALLOW_HANGING_LINE", 0, &IT::GetAllowHangingLine, &IT::SetAllowHangingLine, CV_Bool),
        value("MSG_SH_PROPERTY_MAXGAPINLINE", 0, &IT::GetMaxGapInLine, &IT::SetMaxGapInLine, CV_Length),
        value("MSG_SH_PROPERTY_MAX_INTERLINE_SPACE", 0, &IT::GetMaxInterlineSpace, &IT::SetMaxInterlineSpace, CV_Length),
        value("MSG_SH_PROPERTY_MAX_REL_INTERLINE_SPACE", 0, &IT::GetMaxRelInterlineSpace, &IT::SetMaxRelInterlineSpace, CV_Number),
        value("MSG_SH_PROPERTY_MIN_LINE_HEIGHT", 0, &IT::GetMinLineHeight, &IT::SetMinLineHeight, CV_Length),
        value("MSG_SH_PROPERTY_MAX_LINE_HEIGHT", 0, &IT::GetMaxLineHeight, &IT::SetMaxLineHeight, CV_Length),
        value("MSG_SH_PROPERTY_MIN_LINE_WIDTH", 0, &IT::GetMinLineWidth, &IT::SetMinLineWidth, CV_Length),
        value("MSG_SH_PROPERTY_MAX_LINE_WIDTH", 0, &IT::GetMaxLineWidth, &IT::SetMaxLineWidth, CV_Length),
        value("MSG_SH_PROPERTY_WHOLEWORDS", 0, &IT::GetWholeWords, &IT::SetWholeWords, CV_Bool),
        value("MSG_SH_PROPERTY_SHOULDFILTERSTAMP", 0, &IT::GetShouldFilterStamp, &IT::SetShouldFilterStamp, CV_Bool),
        value("MSG_SH_PROPERTY_IGNORE_SEPARATORS", 0, &IT::GetIgnoreSeparators, &IT::SetIgnoreSeparators, CV_Bool),
    };
    return table;
}

// No entry here depends on another, so every row gets a dependency word of 0 and no indent.
const std::vector<CParameter>& separatorTable()
{
    static const std::vector<CParameter> table = {
        value("MSG_SH_PROPERTY_DIRECTION", 0, &ISe::GetDirection, &ISe::SetDirection, CV_Direction),
        value("MSG_SH_PROPERTY_MINLENGTH", 0, &ISe::GetMinLength, &ISe::SetMinLength, CV_Length),
        value("MSG_SH_PROPERTY_MAXLENGTH", 0, &ISe::GetMaxLength, &ISe::SetMaxLength, CV_Length),
        value("MSG_SH_PROPERTY_MINRELATIVELENGTH", 0, &ISe::GetMinRelativeLength, &ISe::SetMinRelativeLength, CV_Percent),
        value("MSG_SH_PROPERTY_LENGTHPENALTY", 0, &ISe::GetLengthPenalty, &ISe::SetLengthPenalty, CV_Number),
        value("MSG_SH_PROPERTY_WITHINSEARCHAREA", 0, &ISe::GetWithinSearchArea, &ISe::SetWithinSearchArea, CV_Bool),
        value("MSG_SH_PROPERTY_MAXGAPLENGTH", 0, &ISe::GetMaxGapLength, &ISe::SetMaxGapLength, CV_Length),
        value("MSG_SH_PROPERTY_MAXGAPRELLENGTH", 0, &ISe::GetMaxGapRelLength, &ISe::SetMaxGapRelLength, CV_Percent),
        value("MSG_SH_PROPERTY_MAXORTOGONALDISTANCE", 0, &ISe::GetMaxOrtogonalDistance, &ISe::SetMaxOrtogonalDistance, CV_Length),
    };
    return table;
}

// Breadth and the absolute gap levels print as lengths in user units, while the relative level is
// a percentage.
const std::vector<CParameter>& whiteGapTable()
{
    static const std::vector<CParameter> table = {
        value("MSG_SH_PROPERTY_DIRECTION", 0, &IW::GetDirection, &IW::SetDirection, CV_Direction),
        value("MSG_SH_PROPERTY_MINGAPBREADTH", 0, &IW::GetMinGapBreadth, &IW::SetMinGapBreadth, CV_Length),
        value("MSG_SH_PROPERTY_WHITEGAP_DATYPE", 0, &IW::GetImageObjectType, &IW::SetImageObjectType, CV_ObjectKinds),
        value("MSG_SH_PROPERTY_MAXGAPLEVEL", 0, &IW::GetMaxGapLevel, &IW::SetMaxGapLevel, CV_Length),
        value("MSG_SH_PROPERTY_MINGAPLEVEL", 0, &IW::GetMinGapLevel, &IW::SetMinGapLevel, CV_Length),
        value("MSG_SH_PROPERTY_RELGAPLEVEL", 0, &IW::GetRelGapLevel, &IW::SetRelGapLevel, CV_Percent),
    };
    return table;
}

// The two entries go through different overloads of convert: the type as unsigned, the orientation
// as int.
const std::vector<CParameter>& barcodeTable()
{
    static const std::vector<CParameter> table = {
        value("MSG_SH_PROPERTY_BARCODETYPE", 0, &IB::GetBarcodeType, &IB::SetBarcodeType, CV_BarcodeTypes),
        value("MSG_SH_PROPERTY_BARCODEORIENTATION", 0, &IB::GetBarcodeOrientation, &IB::SetBarcodeOrientation, CV_BarcodeOrientations),
    };
    return table;
}

// The object kinds print through the same conversion as those of a white gap, so both types show
// the same wording for the same value.
const std::vector<CParameter>& imageObjectTable()
{
    static const std::vector<CParameter> table = {
        value("MSG_SH_PROPERTY_DATYPE", 0, &II::GetImageObjectType, &II::SetImageObjectType, CV_ObjectKinds),
        value("MSG_SH_PROPERTY_MINOBJHEIGHT", 0, &II::GetMinObjHeight, &II::SetMinObjHeight, CV_Length),
        value("MSG_SH_PROPERTY_MAXOBJHEIGHT", 0, &II::GetMaxObjHeight, &II::SetMaxObjHeight, CV_Length),
        value("MSG_SH_PROPERTY_MINOBJWIDTH", 0, &II::GetMinObjWidth, &II::SetMinObjWidth, CV_Length),
        value("MSG_SH_PROPERTY_MAXOBJWIDTH", 0, &II::GetMaxObjWidth, &II::SetMaxObjWidth, CV_Length),
    };
    return table;
}

// The table of a trainable type; null for the others.
const std::vector<CParameter>* findTable(int elementType)
{
    // A new trainable type needs a case here as well as a table; IsTrainableElementType and the
    // count follow from this switch.
    switch (elementType) {
    case ET_StaticText: return &staticTextTable();
    case ET_LetterChain: return &letterChainTable();
    case ET_TextChain: return &textChainTable();
    case ET_Separator: return &separatorTable();
    case ET_WhiteGap: return &whiteGapTable();
    case ET_Barcode: return &barcodeTable();
    case ET_ImageObject: return &imageObjectTable();
    default: return nullptr;
    }
}

// The table shared by element and copy: the same trainable type, else an internal error.
const std::vector<CParameter>& tableOf(IElement* element, IElement* trained)
{
    // The null tests come first because the type comparison calls into both objects.
    TOBJ_PRESUME(element != nullptr && trained != nullptr && element->GetElementType() == trained->GetElementType());
    const std::vector<CParameter>* table = findTable(element->GetElementType());
    // Two objects of the same type still fail here when that type has no table.
    TOBJ_PRESUME(table != nullptr);
    return *table;
}

// Every ordinary row, whether being built or applied, gets its entry through here, so types, index
// range and slot kind are checked each time.
const CParameter& ordinaryParameter(int parameter, IElement* element, IElement* trained)
{
    const std::vector<CParameter>& table = tableOf(element, trained);
    TOBJ_PRESUME(parameter >= 0 && parameter < static_cast<int>(table.size()));
    const CParameter& entry = table[static_cast<size_t>(parameter)];
    // The character string's alphabet parts are never an ordinary row.
    TOBJ_PRESUME(entry.Text != nullptr);
    return entry;
}

// Packs the range as index+1 in each half. Entry 8 of the static text table, with 9 to 12, gives
// 10 | 13 << 16 = 0x000D000A; a single dependent 6 gives 0x00070007.
uint32_t dependencyWord(const CParameter& entry)
{
    // Because a real range stores at least 1 in the low half, 0 can only mean that nothing depends
    // on the entry.
    if (entry.First < 0) return 0;
    return static_cast<uint32_t>(entry.First + 1) | (static_cast<uint32_t>(entry.Last + 1) << 16);
}

// Copies the parts out, so callers can change the array freely; the element changes only through
// SetAlphabetParts.
CArray<CAlphabetPart> partsOf(IElement* element)
{
    const TObj::CPtr<IAlphabetParts> list = as<ILetterChainElement>(element)->GetAlphabetParts();
    CArray<CAlphabetPart> parts;
    // An element without a parts list yields an empty array.
    for (int i = 0; list != nullptr && i < list->GetCount(); i++) parts.Add(*list->GetAt(i));
    return parts;
}

// The letters are the identity of a part and the first equal one wins. The -1 for no match turns
// into 0 once 1 is added for the packed word.
int findPart(const CArray<CAlphabetPart>& parts, const CUnicodeString& letters)
{
    for (int i = 0; i < parts.Size(); i++)
        if (parts[i].Letters == letters) return i;
    return -1;
}

// Both sides of a part row are formatted here, so shares that round to the same text make the row
// count as unchanged.
CUnicodeString shareText(double part) { return FormatAlphabetPartShare(part) + u"%"; }

// Indented one level, like the other rows that depend on the regular expression switch.
CUnicodeString alphabetRowName(const CUnicodeString& letters)
{
    return MakeParameterNameIndent(1) + TObj::CMessage("MSG_SH_PROPERTY_ALPHABET").SubstParam(letters);
}

} // namespace

// The row keeps texts and numbers but no pointer to either object, so it is a snapshot that later
// changes to them do not alter.
CTrainedElementParameterPres::CTrainedElementParameterPres(int parameter, const CUnicodeString& name, const CUnicodeString& oldText,
    const CUnicodeString& newText, uint32_t dependencies, const CUnicodeString& letters)
    : m_parameter(parameter), m_name(name), m_oldText(oldText), m_newText(newText), m_dependencies(dependencies), m_letters(letters)
{
}

bool IsTrainableElementType(int elementType) { return findTable(elementType) != nullptr; }

// Counts table entries, not rows: a letter chain always counts 11, yet with three alphabet-part
// rows its list has 10 + 3 = 13.
int GetTrainableParameterCount(int elementType)
{
    const std::vector<CParameter>* table = findTable(elementType);
    TOBJ_PRESUME(table != nullptr);
    return static_cast<int>(table->size());
}

// Level 2 gives eight blanks; 0 or less gives an empty text.
CUnicodeString MakeParameterNameIndent(int level)
{
    CUnicodeString indent;
    for (int i = 0; i < level; i++) indent += u"    ";
    return indent;
}

// Refuses the alphabet-part slot of a letter chain, which has no getter; MakeAlphabetPartRows
// serves that one.
std::unique_ptr<CTrainedElementParameterPres> MakeTrainedParameterRow(int parameter, IElement* element, IElement* trained)
{
    const CParameter& entry = ordinaryParameter(parameter, element, trained);
    return std::make_unique<CTrainedElementParameterPres>(parameter,
        MakeParameterNameIndent(entry.Indent) + TObj::CMessage(entry.NameKey).UnicodeStr(), entry.Text(element),
        entry.Text(trained), dependencyWord(entry));
}

// Lists the element's parts in their own order first, then those found only in the copy. With
// parts A, B in the element and B, C in the copy, the rows are A (removed), B (compared) and C
// (added).
void MakeAlphabetPartRows(IElement* element, IElement* trained, CTrainedParameterRows& rows)
{
    TOBJ_PRESUME(element != nullptr && trained != nullptr && element->GetElementType() == ET_LetterChain &&
                 trained->GetElementType() == ET_LetterChain);
    const CArray<CAlphabetPart> own = partsOf(element), learnt = partsOf(trained);
    for (int i = 0; i < own.Size(); i++) {
        const int match = findPart(learnt, own[i].Letters);
        const CUnicodeString newText =
            match >= 0 ? shareText(learnt[match].Part) : TObj::CMessage("MSG_SH_PROPERTY_NOT_USED").UnicodeStr();
        // In that example A gets 1 | 0 << 16 = 0x00000001 and B gets 2 | 1 << 16 = 0x00010002. A
        // match of -1 leaves the high half 0, which applying reads as a removal.
        const uint32_t word = static_cast<uint32_t>(i + 1) | (static_cast<uint32_t>(match + 1) << 16);
        rows.push_back(std::make_unique<CTrainedElementParameterPres>(AlphabetPartsParameter, alphabetRowName(own[i].Letters),
            shareText(own[i].Part), newText, word, own[i].Letters));
    }
    for (int i = 0; i < learnt.Size(); i++) {
        // Parts that both sides have were already listed by the first loop; without this test they
        // would appear twice.
        if (findPart(own, learnt[i].Letters) >= 0) continue;
        // The low half stays 0 because the element lacks the part: C, at index 1 in the copy, gets
        // 2 << 16 = 0x00020000.
        rows.push_back(std::make_unique<CTrainedElementParameterPres>(AlphabetPartsParameter, alphabetRowName(learnt[i].Letters),
            TObj::CMessage("MSG_SH_PROPERTY_NOT_USED").UnicodeStr(), shareText(learnt[i].Part),
            static_cast<uint32_t>(i + 1) << 16, learnt[i].Letters));
    }
}

// Appends to `rows` without clearing it. A row's position can differ from its parameter index,
// since the parts of a letter chain may give no row or several.
void BuildTrainedParameterRows(IElement* element, IElement* trained, CTrainedParameterRows& rows)
{
    const std::vector<CParameter>& table = tableOf(element, trained);
    const bool letterChain = element->GetElementType() == ET_LetterChain;
    for (int i = 0; i < static_cast<int>(table.size()); i++) {
        // The type has to be tested too, because index 2 is an ordinary entry in the tables of
        // other types.
        if (letterChain && i == AlphabetPartsParameter) MakeAlphabetPartRows(element, trained, rows);
        else rows.push_back(MakeTrainedParameterRow(i, element, trained));
    }
}

// Makes one change to the parts: remove, replace the share, or add. It does not test the element
// types itself; ApplyTrainedParameter does so before calling it.
void ApplyAlphabetPartRow(const CTrainedElementParameterPres& row, IElement* trained, IElement* element)
{
    const uint32_t word = row.GetDependencies();
    // A part row always has at least one half set, so 0 cannot come from MakeAlphabetPartRows.
    TOBJ_PRESUME(word != 0 && row.GetParameterIndex() == AlphabetPartsParameter);
    // Undoes the packing: 0x00010002 gives own 1 and learntIndex 0, and an empty half gives -1.
    // `own` only tells whether the element had the part and is not used as a position.
    const int own = static_cast<int>(word & 0xffff) - 1, learntIndex = static_cast<int>(word >> 16) - 1;
    // Read anew for each row, so the changes of rows applied before this one are included.
    CArray<CAlphabetPart> parts = partsOf(element);
    const CArray<CAlphabetPart> learnt = partsOf(trained);
    // Only the upper end is checked, as -1 is a valid value that means the copy has no such part.
    TOBJ_PRESUME(learntIndex < learnt.Size());
    // The part is found by its letters: earlier rows of the same apply may have moved it.
    if (learntIndex < 0) {
        const int at = findPart(parts, row.GetLetters());
        // Fails if the part has gone since the rows were built, for example when the same removal
        // is applied twice.
        TOBJ_PRESUME(at >= 0);
        parts.DeleteAt(at);
    } else if (own >= 0) {
        const int at = findPart(parts, row.GetLetters());
        TOBJ_PRESUME(at >= 0);
        // Only the share changes; the part keeps its place and its other data.
        parts[at].Part = learnt[learntIndex].Part;
    } else {
        // A new part goes to the end, so the positions of the existing parts do not shift.
        parts.Add(learnt[learntIndex]);
    }
    // The whole list is written back after every row, which lets the next row start from the
    // element's current state.
    as<ILetterChainElement>(element)->SetAlphabetParts(parts);
}

// Takes the element before the trained copy, while ApplyAlphabetPartRow takes them the other way
// round; both are of the same type, so the compiler would not notice a swap.
void ApplyTrainedParameter(const CTrainedElementParameterPres& row, IElement* element, IElement* trained)
{
    // Called for its checks alone: null pointers, differing types and types without a table stop
    // here before anything is written.
    tableOf(element, trained);
    if (element->GetElementType() == ET_LetterChain && row.GetParameterIndex() == AlphabetPartsParameter)
        return ApplyAlphabetPartRow(row, trained, element);
    ordinaryParameter(row.GetParameterIndex(), element, trained).Apply(element, trained);
}

// The pointers in `rows` are dereferenced as they come and must not be null; the rows stay owned
// by the caller.
void ApplyCheckedTrainedParameters(IElement* element, IElement* trained, const std::vector<const CTrainedElementParameterPres*>& rows)
{
    // Checked once up front, so a mismatched pair is refused even when no row is checked.
    tableOf(element, trained);
    for (const CTrainedElementParameterPres* row : rows) ApplyTrainedParameter(*row, element, trained);
}
