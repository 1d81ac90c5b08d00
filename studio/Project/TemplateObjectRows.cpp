/*
 * Describes one template object as a title and a list of rows with name, value and hint. Each Fill
 * function converts the object to the engine interface it needs, reads the getters and appends
 * rows in the order they are to appear, often leaving out values whose switch is off.
 * FillElementPropertyRows adds the common rows and then picks a helper by element type. For
 * classification figures, ReadBatchClassification first collects references and results from a
 * batch, and CalculateClassificationStatistics then counts them for all names or for one.
 */
#include "Project/TemplateObjectRows.h"

#include "Project/CProject.h"

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CPageItem.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CUnicodeString;
using namespace MorvathStudio;

namespace {

// Keeps the row calls short. The argument is a message key, not display text, so a literal passed
// here needs an entry among the messages.
CMessage M(const char* key)
{
    return CMessage(key);
}

// Passed by the rows that have no hint message of their own, since the row functions take a hint
// argument in any case.
const CMessage NoHint("");

// A length in the current user units, the unbounded ends as the "unlimited" text.
CUnicodeString Units(int dots)
{
    return GetShellSettings().FormatUserUnits(dots, true);
}

// Takes the plain keys of name and hint and wraps both. The length is turned into text during the
// call, so rows filled before a change of user units keep the old text until they are filled
// again.
void AddUnits(CPropertyRowList& rows, const char* name, int dots, const char* hint)
{
    rows.AddStringProperty(M(name), Units(dots), M(hint));
}

// For counts that may have no upper end: the value goes in as text, because a number could not
// read "unlimited". Counts that are always finite use AddIntProperty instead.
void AddInfinite(CPropertyRowList& rows, const char* name, int value, const char* hint)
{
    rows.AddStringProperty(M(name), FormatIntWithInfinity(value), M(hint));
}

// Takes the value as the engine stores it and leaves the conversion to FormatPercent, so callers
// must not scale it beforehand.
void AddPercent(CPropertyRowList& rows, const char* name, double fraction, const char* hint)
{
    rows.AddStringProperty(M(name), FormatPercent(fraction), M(hint));
}

// Turns the engine's output parameter into a return value, which lets the name be used inside an
// expression, as the table block row does in its conditional.
CUnicodeString FullName(const ITemplateObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

// Used for keywords and stop words, which are joined without a space after the semicolon. Column,
// block and similar-name lists choose their own separators, so changing this one does not touch
// them.
CUnicodeString JoinStrings(const CArray<CUnicodeString>& strings)
{
    return JoinTexts(strings, u";");
}

// The search-text rows a static text and a key-value element's key share. `infiniteErrors`:
// the maximum error count may read "unlimited" (static text) or is plain decimal (key).
void AddTextSearchRows(CPropertyRowList& rows, const CTextSearchParams& text, bool infiniteErrors)
{
    // Not every search text has a maximum error count. When the flag is off, MaxErrorCount has no
    // meaning for the reader and the row is left out rather than shown with a number.
    if (text.HasMaxErrorCount) {
        if (infiniteErrors)
            AddInfinite(rows, "MSG_SH_PROPERTY_MAXERRORCOUNT", text.MaxErrorCount, "MSG_SH_PROPERTY_MAXERRORCOUNT_HINT");
        else
            rows.AddIntProperty(M("MSG_SH_PROPERTY_MAXERRORCOUNT"), text.MaxErrorCount, M("MSG_SH_PROPERTY_MAXERRORCOUNT_HINT"));
    }
    // Unlike the error count, the allowed error part has no flag, so this row is there for static
    // texts and keys alike.
    AddPercent(rows, "MSG_SH_PROPERTY_MAXERRORPART", text.MaxErrorPart, "MSG_SH_PROPERTY_MAXERRORPART_HINT");
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_ALLOW_FOR_SPACES"), text.AllowForSpaces, M("MSG_SH_PROPERTY_ALLOW_FOR_SPACES_HINT"));
    rows.AddBoolProperty(
        M("MSG_SH_PROPERTY_ISMULTILINEALLOWED"), text.IsMultilineAllowed, M("MSG_SH_PROPERTY_ISMULTILINEALLOWED_HINT"));
    // A penalty for line breaks matters only when the text may run over several lines, so the row
    // follows its switch. Word omission below works the same way: with both switches off, neither
    // penalty row appears.
    if (text.IsMultilineAllowed)
        rows.AddDoubleProperty(
            M("MSG_SH_PROPERTY_LINEBREAKPENALTY"), text.LineBreakPenalty, M("MSG_SH_PROPERTY_LINEBREAKPENALTY_HINT"));
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_ISWORDOMISSIONALLOWED"), text.IsWordOmissionAllowed,
        M("MSG_SH_PROPERTY_ISWORDOMISSIONALLOWED_HINT"));
    if (text.IsWordOmissionAllowed)
        rows.AddDoubleProperty(
            M("MSG_SH_PROPERTY_WORDOMISSIONPENALTY"), text.WordOmissionPenalty, M("MSG_SH_PROPERTY_WORDOMISSIONPENALTY_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPINLINE", text.MaxGapInLine, "MSG_SH_PROPERTY_MAXGAPINLINE_HINT");
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_WHOLEWORDS"), text.WholeWords, M("MSG_SH_PROPERTY_WHOLEWORDS_HINT"));
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_MATCH_CASE"), text.MatchCase, NoHint);
}

// Called only for an ET_And element that IsClosedKeyValuePreset accepts. Its settings are not read
// from the element itself but from its conversion manager, which has to support IKeyValueManager.
void AddKeyValueRows(CPropertyRowList& rows, IElement* element)
{
    auto* manager = EngineObjectAs<IKeyValueManager>(element->GetConversionManager());
    const CTextSearchParams* key = manager->GetKeyText();
    // The key's search parameters are dereferenced for the text and all shared rows below, so a
    // preset without them cannot be described and counts as an internal error.
    if (key == nullptr) TOBJ_INTERNAL_ERROR();
    rows.AddStringProperty(M("MSG_SH_PROPERTY_KV_KEY_TEXT"), key->Text, M("MSG_SH_PROPERTY_KV_KEY_TEXT"));
    // The key already holds its parameters in a CTextSearchParams, so it is passed on directly.
    // The last argument selects the plain decimal error count.
    AddTextSearchRows(rows, *key, false);
    // Kept in a variable because it is needed twice: for its own row and to choose the wording of
    // the alignment, whose text depends on where the value lies relative to the key.
    const int position = manager->GetValuePosition();
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_KV_VALUE_POSITION"), GetValuePositionText(position), M("MSG_SH_PROPERTY_KV_VALUE_POSITION_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_KV_VALUE_ALIGNMENT"),
        GetValueAlignmentText(manager->GetValueAlignment(), position), M("MSG_SH_PROPERTY_KV_VALUE_ALIGNMENT_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_KV_MIN_VALUE_INDENT", manager->GetMinValueIndent(), "MSG_SH_PROPERTY_KV_MIN_VALUE_INDENT_HINT");
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_KV_DETECT_INDENT"), manager->GetDetectIndent(), M("MSG_SH_PROPERTY_KV_DETECT_INDENT_HINT"));
    // One size gives two rows, cx for the width and cy for the height, both formatted as lengths.
    const TObj::CSize area = manager->GetSearchAreaSize();
    AddUnits(rows, "MSG_SH_PROPERTY_KV_SEARCH_AREA_WIDTH", area.cx, "MSG_SH_PROPERTY_KV_SEARCH_AREA_WIDTH_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_KV_SEARCH_AREA_HEIGHT", area.cy, "MSG_SH_PROPERTY_KV_SEARCH_AREA_HEIGHT_HINT");
    rows.AddStringProperty(M("MSG_SH_PROPERTY_KV_VALUE_CONTENT_TYPE"), GetValueContentTypeText(manager->GetValueContentType()),
        M("MSG_SH_PROPERTY_KV_VALUE_CONTENT_TYPE_HINT"));
}

// Shows where the search text comes from, then the rows of that one source, then the search
// settings shared with key-value keys. The source decides which getters are called, so settings of
// the other sources do not show up.
void AddStaticTextRows(CPropertyRowList& rows, IElement* element)
{
    auto* text = EngineObjectAs<IStaticTextElement>(element);
    const int source = text->GetSearchTextType();
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_SEARCH_TEXT_TYPE"), GetTextSourceTypeText(source), M("MSG_SH_PROPERTY_SEARCH_TEXT_TYPE_HINT"));
    CUnicodeString value;
    // Exactly one source applies. Manual adds one row, the database two and the file one; a new
    // source type needs a case here, otherwise it ends in the internal error.
    switch (source) {
    case TST_Manual:
        text->GetText(value);
        rows.AddStringProperty(M("MSG_SH_PROPERTY_TEXT"), value, M("MSG_SH_PROPERTY_TEXT_HINT"));
        break;
    case TST_Database:
        // The pane is read by anyone looking at the screen: a password never shows.
        text->GetDbConnectionString(value);
        // The masked text is built only for the row. The string in the element is not changed, so
        // the property pages still work with the original connection string.
        rows.AddStringProperty(M("MSG_SH_PROPERTY_DB_CONNECTION_STRING"), MaskConnectionStringPassword(value),
            M("MSG_SH_PROPERTY_DB_CONNECTION_STRING_HINT"));
        text->GetDbQueryString(value);
        rows.AddStringProperty(M("MSG_SH_PROPERTY_DB_QUERY_STRING"), value, M("MSG_SH_PROPERTY_DB_QUERY_STRING_HINT"));
        break;
    case TST_File:
        text->GetFileName(value);
        rows.AddStringProperty(M("MSG_SH_PROPERTY_FILE_NAME"), value, M("MSG_SH_PROPERTY_FILE_NAME_HINT"));
        break;
    default: TOBJ_INTERNAL_ERROR();
    }
    // The element offers its settings through separate getters, whereas AddTextSearchRows expects
    // the structure that a key-value key has. Every field the shared function reads is copied
    // here; a field added there must also be filled here, or static texts would show its default
    // value.
    CTextSearchParams search;
    search.HasMaxErrorCount = text->HasMaxErrorCount();
    search.MaxErrorCount = text->GetMaxErrorCount();
    search.MaxErrorPart = text->GetMaxErrorPart();
    search.AllowForSpaces = text->GetAllowForSpaces();
    search.IsMultilineAllowed = text->IsMultilineAllowed();
    search.LineBreakPenalty = text->GetLineBreakPenalty();
    search.IsWordOmissionAllowed = text->IsWordOmissionAllowed();
    search.WordOmissionPenalty = text->GetWordOmissionPenalty();
    search.MaxGapInLine = text->GetMaxGapInLine();
    search.WholeWords = text->GetWholeWords();
    search.MatchCase = text->GetMatchCase();
    // The last argument lets the maximum error count read "unlimited" for a static text.
    AddTextSearchRows(rows, search, true);
}

// A letter chain is described either by a regular expression or by its alphabet, never by both.
// The rows after that choice apply to both forms.
void AddLetterChainRows(CPropertyRowList& rows, IElement* element)
{
    auto* chain = EngineObjectAs<ILetterChainElement>(element);
    if (chain->IsRegularExpressionUsed()) {
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_REGULAREXPRESSION"), chain->GetRegularExpression(), M("MSG_SH_PROPERTY_REGULAREXPRESSION_HINT"));
    } else {
        // This branch lists how the length rule works, then one row per alphabet part, then the
        // allowed share of other characters.
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_DIVISIONMODE"), GetStringLengthRuleText(chain->GetDivisionMode()), M("MSG_SH_PROPERTY_DIVISIONMODE_HINT"));
        // The smart pointer holds the collection during the loop, in which the pointers to its
        // parts are used. An empty collection is fine and gives no rows, while a missing one is an
        // internal error.
        const CPtr<IAlphabetParts> parts = chain->GetAlphabetParts();
        if (parts == nullptr) TOBJ_INTERNAL_ERROR();
        for (int i = 0; i < parts->GetCount(); i++) {
            const CAlphabetPart* part = parts->GetAt(i);
            // The share is put into both the row name and the hint. An alphabet with two parts
            // thus gives two rows that differ in the percentage in their name, each with its
            // letters as the value.
            const CUnicodeString share = FormatPercent(part->Part);
            rows.AddTextRow(M("MSG_SH_PROPERTY_ALPHABETPART").SubstParam(share), part->Letters,
                M("MSG_SH_PROPERTY_ALPHABETPART_HINT").SubstParam(share));
        }
        AddPercent(rows, "MSG_SH_PROPERTY_NONALPHABETPART", chain->GetNonAlphabetPart(), "MSG_SH_PROPERTY_NONALPHABETPART_HINT");
    }
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_WHOLEWORDS"), chain->GetWholeWords(), M("MSG_SH_PROPERTY_WHOLEWORDS_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPINLINE", chain->GetMaxGapInLine(), "MSG_SH_PROPERTY_MAXGAPINLINE_HINT");
    // The engine stores whether words are detected automatically, but the row asks the opposite
    // question. The negated value also decides whether the smallest space between words is shown,
    // since that limit is used only for manual detection.
    const bool manual = !chain->IsAutoWordDetection();
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_MANUAL_WORD_DETECT"), manual, M("MSG_SH_PROPERTY_MANUAL_WORD_DETECT_HINT"));
    if (manual)
        AddUnits(rows, "MSG_SH_PROPERTY_MIN_INTERWORD_SPACE", chain->GetMinInterwordSpace(), "MSG_SH_PROPERTY_MIN_INTERWORD_SPACE_HINT");
    // Chain length and word count are not single numbers but fuzzy ranges, so they go to
    // AddKeyFuzzyRow rather than to the integer or unit helpers.
    rows.AddKeyFuzzyRow(M("MSG_SH_PROPERTY_CHAINLENGTH"), chain->GetChainLength(), M("MSG_SH_PROPERTY_CHAINLENGTH_HINT"));
    rows.AddKeyFuzzyRow(M("MSG_SH_PROPERTY_WORDSCOUNT"), chain->GetWordsCount(), M("MSG_SH_PROPERTY_WORDSCOUNT_HINT"));
}

// Covers text of several lines: first the line counts, then alignment and indents, then gaps,
// spacing and line sizes, and last the filters. Both line counts go through AddInfinite, as either
// may be given without a limit.
void AddTextChainRows(CPropertyRowList& rows, IElement* element)
{
    auto* chain = EngineObjectAs<ITextChainElement>(element);
    AddInfinite(rows, "MSG_SH_PROPERTY_MIN_LINE_COUNT", chain->GetMinLineCount(), "MSG_SH_MIN_LINE_COUNT_HINT");
    AddInfinite(rows, "MSG_SH_PROPERTY_MAX_LINE_COUNT", chain->GetMaxLineCount(), "MSG_SH_MAX_LINE_COUNT_HINT");
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TEXTCHAIN_ALIGNMENT"), GetAlignmentText(chain->GetAlignment()), NoHint);
    AddUnits(rows, "MSG_SH_PROPERTY_MAX_ALIGNMENT_ERROR", chain->GetMaxAlignmentError(), "MSG_SH_MAX_ALIGNMENT_ERROR_HINT");
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_ALLOW_INDENT"), chain->GetAllowIndent(), M("MSG_SH_PROPERTY_ALLOW_INDENT_HINT"));
    // The indent is a length that counts only if indents are allowed, so it appears directly below
    // its switch and only when that is on.
    if (chain->GetAllowIndent())
        AddUnits(rows, "MSG_SH_PROPERTY_ALIGNMENT_INDENT", chain->GetAlignmentIndent(), "MSG_SH_PROPERTY_FIRST_LINE_INDENT_HINT");
    rows.AddBoolProperty(
        M("MSG_SH_PROPERTY_ALLOW_HANGING_LINE"), chain->GetAllowHangingLine(), M("MSG_SH_PROPERTY_ALLOW_HANGING_LINE_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPINLINE", chain->GetMaxGapInLine(), "MSG_SH_PROPERTY_MAXGAPINLINE_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAX_INTERLINE_SPACE", chain->GetMaxInterlineSpace(), "MSG_SH_PROPERTY_MAX_INTERLINE_SPACE_HINT");
    // The relative spacing is a plain factor beside the absolute one in the row above. It
    // therefore must not go through AddUnits, which would treat it as a length in dots.
    rows.AddDoubleProperty(M("MSG_SH_PROPERTY_MAX_REL_INTERLINE_SPACE"), chain->GetMaxRelInterlineSpace(),
        M("MSG_SH_PROPERTY_MAX_REL_INTERLINE_SPACE_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MIN_LINE_HEIGHT", chain->GetMinLineHeight(), "MSG_SH_MIN_LINE_HEIGHT_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAX_LINE_HEIGHT", chain->GetMaxLineHeight(), "MSG_SH_MAX_LINE_HEIGHT_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MIN_LINE_WIDTH", chain->GetMinLineWidth(), "MSG_SH_MIN_LINE_WIDTH_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAX_LINE_WIDTH", chain->GetMaxLineWidth(), "MSG_SH_MAX_LINE_WIDTH_HINT");
    rows.AddBoolProperty(
        M("MSG_SH_PROPERTY_SHOULDFILTERSTAMP"), chain->GetShouldFilterStamp(), M("MSG_SH_PROPERTY_SHOULDFILTERSTAMP_HINT"));
    rows.AddBoolProperty(
        M("MSG_SH_PROPERTY_IGNORE_SEPARATORS"), chain->GetIgnoreSeparators(), M("MSG_SH_PROPERTY_IGNORE_SEPARATORS_HINT"));
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_WHOLEWORDS"), chain->GetWholeWords(), M("MSG_SH_PROPERTY_WHOLEWORDS_HINT"));
}

// Lengths and gaps come in two forms, absolute and relative. The absolute limits are formatted in
// user units and the relative ones as percentages, so each getter has to stay with its own helper.
void AddSeparatorRows(CPropertyRowList& rows, IElement* element)
{
    auto* separator = EngineObjectAs<ISeparatorElement>(element);
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_DIRECTION"), GetOrientationText(separator->GetDirection()), M("MSG_SH_PROPERTY_DIRECTION_HINT"));
    AddPercent(rows, "MSG_SH_PROPERTY_MINRELATIVELENGTH", separator->GetMinRelativeLength(), "MSG_SH_PROPERTY_MINRELATIVELENGTH_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MINLENGTH", separator->GetMinLength(), "MSG_SH_PROPERTY_MINLENGTH_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAXLENGTH", separator->GetMaxLength(), "MSG_SH_PROPERTY_MAXLENGTH_HINT");
    rows.AddDoubleProperty(M("MSG_SH_PROPERTY_LENGTHPENALTY"), separator->GetLengthPenalty(), M("MSG_SH_PROPERTY_LENGTHPENALTY_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPLENGTH", separator->GetMaxGapLength(), "MSG_SH_PROPERTY_MAXGAPLENGTH_HINT");
    AddPercent(rows, "MSG_SH_PROPERTY_MAXGAPRELLENGTH", separator->GetMaxGapRelLength(), "MSG_SH_PROPERTY_MAXGAPRELLENGTH_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAXORTOGONALDISTANCE", separator->GetMaxOrtogonalDistance(),
        "MSG_SH_PROPERTY_MAXORTOGONALDISTANCE_HINT");
    rows.AddBoolProperty(
        M("MSG_SH_PROPERTY_WITHINSEARCHAREA"), separator->GetWithinSearchArea(), M("MSG_SH_PROPERTY_WITHINSEARCHAREA_HINT"));
}

// The gap levels also come in two forms: the smallest and largest are lengths, while the relative
// level is a percentage.
void AddWhiteGapRows(CPropertyRowList& rows, IElement* element)
{
    auto* gap = EngineObjectAs<IWhiteGapElement>(element);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_DIRECTION"), GetOrientationText(gap->GetDirection()), M("MSG_SH_PROPERTY_DIRECTION_HINT"));
    // Uses the same text function as the image object rows, so the object types have the same
    // wording in both places.
    rows.AddStringProperty(M("MSG_SH_PROPERTY_WHITEGAP_DATYPE"), GetImageObjectTypesText(gap->GetImageObjectType()),
        M("MSG_SH_PROPERTY_WHITEGAP_DATYPE_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MINGAPBREADTH", gap->GetMinGapBreadth(), "MSG_SH_PROPERTY_MINGAPBREADTH_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPLEVEL", gap->GetMaxGapLevel(), "MSG_SH_PROPERTY_MAXGAPLEVEL_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MINGAPLEVEL", gap->GetMinGapLevel(), "MSG_SH_PROPERTY_MINGAPLEVEL_HINT");
    AddPercent(rows, "MSG_SH_PROPERTY_RELGAPLEVEL", gap->GetRelGapLevel(), "MSG_SH_PROPERTY_RELGAPLEVEL_HINT");
}

// Both values are sets, so the text functions may name several types or orientations in one row.
void AddBarcodeRows(CPropertyRowList& rows, IElement* element)
{
    auto* barcode = EngineObjectAs<IBarcodeElement>(element);
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_BARCODETYPE"), GetBarcodeTypesText(barcode->GetBarcodeType()), M("MSG_SH_PROPERTY_BARCODETYPE_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_BARCODEORIENTATION"), GetBarcodeOrientationsText(barcode->GetBarcodeOrientation()),
        M("MSG_SH_PROPERTY_BARCODEORIENTATION_HINT"));
}

// The four limits are lengths in dots. A side without an upper limit is shown as "unlimited" by
// the unit formatter and needs no special case here.
void AddImageObjectRows(CPropertyRowList& rows, IElement* element)
{
    auto* object = EngineObjectAs<IImageObjectElement>(element);
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_DATYPE"), GetImageObjectTypesText(object->GetImageObjectType()), M("MSG_SH_PROPERTY_DATYPE_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MINOBJHEIGHT", object->GetMinObjHeight(), "MSG_SH_PROPERTY_MINOBJHEIGHT_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAXOBJHEIGHT", object->GetMaxObjHeight(), "MSG_SH_PROPERTY_MAXOBJHEIGHT_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MINOBJWIDTH", object->GetMinObjWidth(), "MSG_SH_PROPERTY_MINOBJWIDTH_HINT");
    AddUnits(rows, "MSG_SH_PROPERTY_MAXOBJWIDTH", object->GetMaxObjWidth(), "MSG_SH_PROPERTY_MAXOBJWIDTH_HINT");
}

// The engine's name of a month-name language; its number when the engine does not know it.
CUnicodeString DateLanguageName(int language)
{
    // The list of languages is created anew for each call and released with the local pointer.
    // That happens only when a date row needs a language name.
    auto languages = CreateEngineObject<ISupportedDateLanguages>(ON_SupportedDateLanguages);
    // The identifier is not an index, so the list is searched from the start. Empty entries are
    // skipped, and the first match supplies the name.
    for (int i = 0; i < languages->GetCount(); i++)
        if (const ISupportedDateLanguageItem* item = languages->GetLanguage(i); item && item->GetLanguageId() == language)
            return item->GetDisplayName();
    // Keeps the row useful for an unknown language: identifier 1234, for example, would be shown
    // as the text 1234 instead of leaving the value blank.
    return CUnicodeString::FromInt(language);
}

// The month format is read first into a variable, since it supplies a row of its own and later
// decides whether the language row is needed.
void AddDateRows(CPropertyRowList& rows, IElement* element)
{
    auto* date = EngineObjectAs<IDateElement>(element);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_DATEFORMAT"), GetDateFormatText(date->GetDateFormat()), M("MSG_SH_PROPERTY_DATEFORMAT_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_DAYFORMAT"), GetDayFormatText(date->GetDayFormat()), M("MSG_SH_PROPERTY_DAYFORMAT_HINT"));
    const int month = date->GetMonthFormat();
    rows.AddStringProperty(M("MSG_SH_PROPERTY_MONTHFORMAT"), GetMonthFormatText(month), M("MSG_SH_PROPERTY_MONTHFORMAT_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_YEARFORMAT"), GetYearFormatText(date->GetYearFormat()), M("MSG_SH_PROPERTY_YEARFORMAT_HINT"));
    // The format is a set of flags, so this tests one bit rather than comparing the whole value. A
    // set that allows both numbers and words still gets the language row; one with numbers only
    // does not, as month names then play no part.
    if (month & MF_Word)
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_DATELANGUAGE"), DateLanguageName(date->GetDateLanguage()), M("MSG_SH_PROPERTY_DATELANGUAGE_HINT"));
    CUnicodeString separators;
    date->GetDateSeparators(separators);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_DATESEPARATORS"), separators, M("MSG_SH_PROPERTY_DATESEPARATORS_HINT"));
    // Both limits use the same fixed pattern of two-digit day, two-digit month and four-digit
    // year. They do not follow the system's date format.
    rows.AddStringProperty(M("MSG_SH_PROPERTY_MINDATE"), date->GetMinDate().UnicodeFormat(u"%d.%m.%Y"), M("MSG_SH_PROPERTY_MINDATE_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_MAXDATE"), date->GetMaxDate().UnicodeFormat(u"%d.%m.%Y"), M("MSG_SH_PROPERTY_MAXDATE_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPINLINE", date->GetMaxGapInLine(), "MSG_SH_PROPERTY_MAXGAPINLINE_HINT");
}

// Describes the names of the currencies and their place, then the range of amounts and how they
// are written. The smallest and largest amounts are plain numbers, not lengths, and go in without
// a unit.
void AddCurrencyRows(CPropertyRowList& rows, IElement* element)
{
    auto* currency = EngineObjectAs<ICurrencyElement>(element);
    // The temporary smart pointer holds the returned list until the whole statement has ended, so
    // the list stays valid while it is formatted.
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_CURRENCY_NAMES"), FormatStringList(CPtr<IStringList>(currency->GetCurrencyNames())), M("MSG_SH_PROPERTY_CURRENCY_NAMES_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_CURRENCY_POSITION_TYPE"), FormatCurrencyPositionTypes(currency->GetCurrencyPositionType()),
        M("MSG_SH_PROPERTY_CURRENCY_POSITION_TYPE_HINT"));
    rows.AddDoubleProperty(
        M("MSG_SH_PROPERTY_MISSING_NAME_PENALTY"), currency->GetMissingNamePenalty(), M("MSG_SH_PROPERTY_MISSING_NAME_PENALTY_HINT"));
    rows.AddDoubleProperty(M("MSG_SH_PROPERTY_MINIMAL_CURRENCY_VALUE"), currency->GetMinimalCurrencyValue(),
        M("MSG_SH_PROPERTY_MINIMAL_CURRENCY_VALUE_HINT"));
    rows.AddDoubleProperty(M("MSG_SH_PROPERTY_MAXIMAL_CURRENCY_VALUE"), currency->GetMaximalCurrencyValue(),
        M("MSG_SH_PROPERTY_MAXIMAL_CURRENCY_VALUE_HINT"));
    CUnicodeString separators;
    currency->GetPossibleSeparators(separators);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_POSIBLE_SEPARATORS"), separators, M("MSG_SH_PROPERTY_POSIBLE_SEPARATORS_HINT"));
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_CURRENCY_CAN_OMIT_SEPARATOR"), currency->GetCanOmitSeparator(),
        M("MSG_SH_PROPERTY_CURRENCY_CAN_OMIT_SEPARATOR_HINT"));
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_CURRENCY_CAN_OMIT_FRACTAL_PART"), currency->GetCanOmitFractionalPart(),
        M("MSG_SH_PROPERTY_CURRENCY_CAN_OMIT_FRACTAL_PART_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPINLINE", currency->GetMaxGapInLine(), "MSG_SH_PROPERTY_MAXGAPINLINE_HINT");
}

// Lists the code prefix, the number of digits, the separators and finally the brackets. Both digit
// limits are finite, so they are plain integer rows without the "unlimited" text.
void AddTelephoneRows(CPropertyRowList& rows, IElement* element)
{
    auto* phone = EngineObjectAs<ITelephoneElement>(element);
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_PHONE_CODE_PREFIX"), FormatStringList(CPtr<IStringList>(phone->GetPhoneCodePrefix())), M("MSG_SH_PROPERTY_PHONE_CODE_PREFIX_HINT"));
    rows.AddDoubleProperty(M("MSG_SH_PROPERTY_PHONE_CODE_PREFIX_OMISSION_PENALTY"), phone->GetPhoneCodePrefixOmissionPenalty(),
        M("MSG_SH_PROPERTY_PHONE_CODE_PREFIX_OMISSION_PENALTY_HINT"));
    rows.AddIntProperty(M("MSG_SH_PROPERTY_PHONE_CODE_MINIMUM_DIGITS"), phone->GetPhoneCodeMinimumDigits(),
        M("MSG_SH_PROPERTY_PHONE_CODE_MINIMUM_DIGITS_HINT"));
    rows.AddIntProperty(M("MSG_SH_PROPERTY_PHONE_CODE_MAXIMUM_DIGITS"), phone->GetPhoneCodeMaximumDigits(),
        M("MSG_SH_PROPERTY_PHONE_CODE_MAXIMUM_DIGITS_HINT"));
    CUnicodeString separators;
    phone->GetPhoneCodePossibleSeparators(separators);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_PHONE_CODE_POSSIBLE_SEPARATORS"), separators,
        M("MSG_SH_PROPERTY_PHONE_CODE_POSSIBLE_SEPARATORS_HINT"));
    AddUnits(rows, "MSG_SH_PROPERTY_MAXGAPINLINE", phone->GetMaxGapInLine(), "MSG_SH_PROPERTY_MAXGAPINLINE_HINT");
    const bool omit = phone->GetPhoneCodeCanOmitBrackets();
    rows.AddBoolProperty(
        M("MSG_SH_PROPERTY_PHONE_CODE_CAN_OMIT_BRACKETS"), omit, M("MSG_SH_PROPERTY_PHONE_CODE_CAN_OMIT_BRACKETS_HINT"));
    // The bracket list is read only if the brackets may be omitted. With the switch off, the row
    // above already says so and the list is neither fetched nor shown.
    if (omit) {
        CArray<TBracketPair> brackets;
        // Copies the engine's collection into an array, because FormatCharacterRanges works on an
        // array of pairs.
        CopyIntList(brackets, CPtr<IBracketPairs>(phone->GetPhoneCodeBracketsList()));
        rows.AddStringProperty(M("MSG_SH_PROPERTY_PHONE_CODE_BRACKETS_LIST"), FormatCharacterRanges(brackets),
            M("MSG_SH_PROPERTY_PHONE_CODE_BRACKETS_LIST_HINT"));
    }
}

// The smallest number of repetitions is always finite and is added as an integer, while the
// largest may be unlimited and needs AddInfinite. The limits per page below follow the same split.
void AddRepeatableRows(CPropertyRowList& rows, IElement* element)
{
    auto* group = EngineObjectAs<IRepeatableElement>(element);
    rows.AddIntProperty(M("MSG_SH_PROPERTY_REPEATABLE_MIN_REPETITIONS"), group->GetMinRepetitions(),
        M("MSG_SH_PROPERTY_REPEATABLE_MIN_REPETITIONS_HINT"));
    AddInfinite(rows, "MSG_SH_PROPERTY_REPEATABLE_MAX_REPETITIONS", group->GetMaxRepetitions(),
        "MSG_SH_PROPERTY_REPEATABLE_MAX_REPETITIONS_HINT");
    // One flag covers both limits per page, so the two rows appear or stay away together.
    if (group->HasMinRepetitionsPerPage()) {
        rows.AddIntProperty(M("MSG_SH_PROPERTY_REPEATABLE_MIN_REPETITIONS_PER_PAGE"), group->GetMinRepetitionsPerPage(),
            M("MSG_SH_PROPERTY_REPEATABLE_MIN_REPETITIONS_PER_PAGE_HINT"));
        AddInfinite(rows, "MSG_SH_PROPERTY_REPEATABLE_MAX_REPETITIONS_PER_PAGE", group->GetMaxRepetitionsPerPage(),
            "MSG_SH_PROPERTY_REPEATABLE_MAX_REPETITIONS_PER_PAGE_HINT");
    }
}

} // namespace

// Counts the object itself and everything below it, by recursion. A container with one plain block
// and one table block of three columns gives 1 + 1 + 1 = 3, because the columns are not counted.
// Callers that want only the contents subtract 1 and show 2 here.
int CountTemplateObjectNodes(const ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    // Has to come before the items are read: a table block does have items, namely its columns,
    // but they are not blocks in their own right. It therefore ends the recursion with 1.
    if (object->GetType() == TOT_Block)
        if (auto* block = dynamic_cast<const IBlock*>(object); block && block->GetBlockType() == BT_Table) return 1;
    const ITemplateObjects* items = object->GetItems();
    // An object without children must return an empty collection, for which the loop does nothing
    // and the result is 1. A null collection is an internal error.
    if (items == nullptr) TOBJ_INTERNAL_ERROR();
    int count = 1;
    for (int i = 0; i < items->GetCount(); i++) count += CountTemplateObjectNodes(items->GetItem(i));
    return count;
}

// The parent's type decides. An element directly under the template has a parent of another type,
// or none, and gives false; one inside another element gives true. The element itself must not be
// null.
bool IsBelowAlternativeTop(const ITemplateObject* element)
{
    const ITemplateObject* parent = element->GetParent();
    return parent != nullptr && parent->GetType() == TOT_Element;
}

// Fills title, name, type and comment for any element, then one of two groups depending on its
// place in the tree, and finally the rows of its type. The caller decides the place through
// `parentNodeHasParent`; the function does not look at the parent itself.
void FillElementPropertyRows(CPropertyRowList& rows, ITemplateObject* object, bool parentNodeHasParent)
{
    auto* element = EngineObjectAs<IElement>(object);
    const CUnicodeString typeName = GetElementPropertyTypeName(element);
    rows.Title = typeName;
    rows.AddStringProperty(M("MSG_SH_PROPERTY_NAME"), FullName(object), M("MSG_SH_PROPERTY_ELEMENT_NAME_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_ELEMENT_TYPE"), typeName, M("MSG_SH_PROPERTY_ELEMENT_TYPE_HINT"));
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_ELEMENT_COMMENT"), FormatTextOnOneLine(element->GetComment()), M("MSG_SH_PROPERTY_ELEMENT_COMMENT_HINT"));
    // Purpose and hypothesis limits describe an element within its parent, so the top element gets
    // none of them. It shows the number of elements below it instead.
    if (parentNodeHasParent) {
        const int purpose = element->GetPurpose();
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_ELEMENT_PURPOSE"), GetElementPurposeText(purpose), M("MSG_SH_PROPERTY_ELEMENT_PURPOSE_HINT"));
        // The quality of the null hypothesis stands for the case that the element is not found.
        // That is of use only for an optional element, so other purposes leave these rows out.
        if (purpose == EP_Optional) {
            const double quality = element->GetNullHypothesisQuality();
            const double crQuality = element->GetNullHypothesisCrQuality();
            rows.AddQualityProperty(M("MSG_SH_PROPERTY_NULHYPQUALITY"), quality, M("MSG_SH_PROPERTY_NULHYPQUALITY_HINT"));
            // The second quality gets a row only when it differs. With 0.5 and 0.5 there is one
            // row; with 0.5 and 0.3 there are two. The exact comparison is meant for stored
            // values, not for computed ones.
            if (quality != crQuality)
                rows.AddQualityProperty(M("MSG_SH_PROPERTY_NULHYPCRQUALITY"), crQuality, M("MSG_SH_PROPERTY_NULHYPCRQUALITY_HINT"));
        }
        AddInfinite(rows, "MSG_SH_PROPERTY_MAXHYPCOUNT", element->GetMaxHypothesesCount(), "MSG_SH_PROPERTY_MAXHYPCOUNT_HINT");
        // The cast doubles as a test: it gives null for an element that cannot hold sub-elements.
        // A closed preset is left out too, although it is compound, because its inner elements are
        // not presented as separate parts.
        if (auto* compound = dynamic_cast<ICompoundElement*>(object); compound && !IsClosedPreset(element))
            AddInfinite(rows, "MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT", compound->GetMinSubElementsCount(),
                "MSG_SH_PROPERTY_MIN_SUBELEMENTS_COUNT_HINT");
    } else {
        // The count includes the top element, so it is taken off again. A top element with two
        // children, one of which has three of its own, gives 6 - 1 = 5.
        rows.AddIntProperty(
            M("MSG_SH_PROPERTY_NUMBEROFELEMENTS"), CountTemplateObjectNodes(object) - 1, M("MSG_SH_PROPERTY_NUMBEROFELEMENTS_HINT"));
    }

    // The type rows come last, so they follow the same leading rows for every element. Types
    // without a case, and ET_And elements that are no closed key-value preset, end with the common
    // rows.
    switch (element->GetElementType()) {
    case ET_And:
        if (IsClosedKeyValuePreset(element)) AddKeyValueRows(rows, element);
        break;
    case ET_StaticText: AddStaticTextRows(rows, element); break;
    case ET_LetterChain: AddLetterChainRows(rows, element); break;
    case ET_TextChain: AddTextChainRows(rows, element); break;
    case ET_Separator: AddSeparatorRows(rows, element); break;
    case ET_WhiteGap: AddWhiteGapRows(rows, element); break;
    case ET_Barcode: AddBarcodeRows(rows, element); break;
    case ET_ImageObject: AddImageObjectRows(rows, element); break;
    case ET_Table: FillTableElementPropertyRows(rows, object); break;
    case ET_Date: AddDateRows(rows, element); break;
    case ET_Currency: AddCurrencyRows(rows, element); break;
    case ET_Telephone: AddTelephoneRows(rows, element); break;
    case ET_Repeatable: AddRepeatableRows(rows, element); break;
    default: break;
    }
}

// Adds only what is special to a table, in the order block, header, footer, columns, column order,
// rows. It sets no title and adds no name, because FillElementPropertyRows has done so before
// calling it.
void FillTableElementPropertyRows(CPropertyRowList& rows, ITemplateObject* object)
{
    auto* table = EngineObjectAs<ITableElement>(object);
    const IBlock* block = table->GetTableBlock();
    // A table need not be tied to a block yet. The row is still shown in that case, with a message
    // saying that none is set, so that the reader sees what is open.
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_BLOCK_NAME"),
        block ? FullName(EngineObjectAs<const ITemplateObject>(block)) : CMessage("MSG_SH_PROPERTY_TABLE_BLOCK_NAME_NOT_SET").UnicodeStr(),
        M("MSG_SH_PROPERTY_TABLE_BLOCK_NAME_HINT"));

    const bool header = table->GetSearchHeader();
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_SEARCH_HEADER"), header, M("MSG_SH_PROPERTY_TABLE_SEARCH_HEADER_HINT"));
    // The header settings have an effect only if the header is searched for, so a table without
    // that search shows just the one switch, set to no.
    if (header) {
        const bool optional = table->GetIsHeaderOptional();
        rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_IS_HEADER_OPTIONAL"), optional, M("MSG_SH_PROPERTY_TABLE_IS_HEADER_OPTIONAL_HINT"));
        // The quality applies to the case that no header is found, which is possible only when the
        // header is optional.
        if (optional)
            rows.AddDoubleProperty(M("MSG_SH_PROPERTY_TABLE_NULL_HEADER_HYPOTHESIS_QUALITY"), table->GetNullHeaderHypothesisQuality(),
                M("MSG_SH_PROPERTY_TABLE_NULL_HEADER_HYPOTHESIS_QUALITY_HINT"));
        AddInfinite(rows, "MSG_SH_PROPERTY_TABLE_MAX_HEADER_HYPOTHESIS", table->GetMaxHeaderHypothesis(),
            "MSG_SH_PROPERTY_TABLE_MAX_HEADER_HYPOTHESIS_HINT");
        rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_IS_HEADER_ON_EACH_PAGE"), table->GetIsHeaderOnEachPage(),
            M("MSG_SH_PROPERTY_TABLE_IS_HEADER_ON_EACH_PAGE_HINT"));
        // The area has its own flag. Without it the rectangle holds no setting, and the row is
        // left out rather than showing an empty rectangle.
        if (table->GetHasHeaderSearchArea())
            rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_HEADER_SEARCH_AREA"),
                GetShellSettings().FormatUserUnitsRect(table->GetHeaderSearchArea(), true), M("MSG_SH_PROPERTY_TABLE_HEADER_SEARCH_AREA_HINT"));
    }

    const bool footer = table->GetSearchFooter();
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_SEARCH_FOOTER"), footer, M("MSG_SH_PROPERTY_TABLE_SEARCH_FOOTER_HINT"));
    // Mirrors the header, with one difference: the footer settings also say how it is found.
    // Header keywords belong to the single columns and are listed with them further down.
    if (footer) {
        const bool optional = table->GetIsFooterOptional();
        rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_IS_FOOTER_OPTIONAL"), optional, M("MSG_SH_PROPERTY_TABLE_IS_FOOTER_OPTIONAL_HINT"));
        if (optional)
            rows.AddDoubleProperty(M("MSG_SH_PROPERTY_TABLE_NULL_FOOTER_HYPOTHESIS_QUALITY"), table->GetNullFooterHypothesisQuality(),
                M("MSG_SH_PROPERTY_TABLE_NULL_FOOTER_HYPOTHESIS_QUALITY_HINT"));
        // A footer is found either through another element or through keywords. Only the way in
        // use is shown, and the whole-word switch belongs to the keywords alone.
        if (table->GetIsFooterElement()) {
            rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_FOOTER_HYPOTHESIS_NAME"), FormatElementReference(table->GetFooterElement()),
                M("MSG_SH_PROPERTY_TABLE_FOOTER_HYPOTHESIS_NAME_HINT"));
        } else {
            CArray<CUnicodeString> keywords;
            table->GetFooterKeywords(keywords);
            rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_FOOTER_KEYWORDS"), JoinStrings(keywords), M("MSG_SH_PROPERTY_TABLE_FOOTER_KEYWORDS_HINT"));
            rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_FOOTER_WHOLE_WORD_MODE"), table->GetFooterWholeWordMode(),
                M("MSG_SH_PROPERTY_TABLE_FOOTER_WHOLE_WORD_MODE_HINT"));
        }
        rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_IS_FOOTER_ON_EACH_PAGE"), table->GetIsFooterOnEachPage(),
            M("MSG_SH_PROPERTY_TABLE_IS_FOOTER_ON_EACH_PAGE_HINT"));
        if (table->GetHasFooterSearchArea())
            rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_FOOTER_SEARCH_AREA"),
                GetShellSettings().FormatUserUnitsRect(table->GetFooterSearchArea(), true), M("MSG_SH_PROPERTY_TABLE_FOOTER_SEARCH_AREA_HINT"));
    }

    const CTableColumns* columns = table->GetColumnParameters();
    // An empty set of columns is allowed and adds no rows. A null pointer would be dereferenced by
    // the loop, so it is caught here.
    if (columns == nullptr) TOBJ_INTERNAL_ERROR();
    for (const CPtr<ITableElementColumn>& column : *columns) {
        // The column's settings and the column object are separate. The name belongs to the column
        // object and goes into each row name below, since the rows of all columns share one list
        // and could not be told apart otherwise.
        const CUnicodeString name = EngineObjectAs<const ITemplateObject>(column->GetTableColumn())->GetName();
        // The header of a column is found by an element or by keywords, like the footer. The
        // element needs one row; keywords need four, for the words, the whole-word mode, several
        // lines and the penalty.
        if (column->GetHeaderByElement()) {
            rows.AddTextRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_HYPOTHESIS").SubstParam(name), FormatElementReference(column->GetHeaderElement()),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_HYPOTHESIS_HINT").SubstParam(name));
        } else {
            // Declared inside the loop, so each column starts with an empty list and cannot pick
            // up keywords of the column before it.
            CArray<CUnicodeString> keywords;
            column->GetHeaderKeywords(keywords);
            rows.AddTextRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_KEYWORD").SubstParam(name), JoinStrings(keywords),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_KEYWORD_HINT").SubstParam(name));
            // This row name contains the column's name and is finished text, hence the text
            // variant of the function. The hint has no place for the name and is passed on as it
            // is.
            rows.AddTextBoolRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_WHOLE_WORDS_MODE").SubstParam(name), column->GetWholeWords(),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_WHOLE_WORDS_MODE_HINT").UnicodeStr());
            rows.AddTextBoolRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_MULTILINE").SubstParam(name), column->GetMultiline(),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_MULTILINE_HINT").UnicodeStr());
            rows.AddTextDoubleRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_MISSING_KEYWORD_PENALTY").SubstParam(name),
                column->GetMissingKeywordPenalty(), M("MSG_SH_PROPERTY_TABLE_COLUMN_MISSING_KEYWORD_PENALTY_HINT").UnicodeStr());
        }
        // Content is checked independently of how the header is found, so these rows can follow
        // either form. With the check off, the type and penalty are not shown.
        if (column->GetCheckContent()) {
            const int content = column->GetContentType();
            rows.AddTextRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_TYPENAME").SubstParam(name), GetTableColumnContentTypeText(content),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_TYPENAME_HINT").SubstParam(name));
            // Only this content type has a pattern to show. The penalty after it applies to all
            // types, which is why it stands outside this condition.
            if (content == TCCT_RegularExpression)
                rows.AddTextRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_REGULAR_EXPRESSION").SubstParam(name), column->GetRegularExpression(),
                    M("MSG_SH_PROPERTY_TABLE_COLUMN_REGULAR_EXPRESSION_HINT").UnicodeStr());
            rows.AddTextDoubleRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_MISSING_CONTENT_PENALTY").SubstParam(name),
                column->GetMissingContentPenalty(), M("MSG_SH_PROPERTY_TABLE_COLUMN_MISSING_CONTENT_PENALTY_HINT").UnicodeStr());
        }
        // Both bounds share one row: each is formatted as a length first and then placed in the
        // message that joins them. An open side appears there as the "unlimited" text.
        if (column->GetHasAbsoluteConstraints())
            rows.AddTextRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_ABSOLUTE_CONSTRAINTS").SubstParam(name),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_ABSOLUTE_CONSTRAINTS_FORMAT")
                    .SubstParam(Units(column->GetLowerBound()), Units(column->GetUpperBound())),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_ABSOLUTE_CONSTRAINTS_HINT").UnicodeStr());
    }

    // The order of columns is given in one of two ways: as complete named sets, or as separate
    // rules. Only the lists of the chosen way are read, so the other one may be missing without
    // causing an error.
    if (table->GetIsFixedColumnOrder()) {
        const CArray<CTableColumnSet>* sets = table->GetFixedColumnSets();
        if (sets == nullptr) TOBJ_INTERNAL_ERROR();
        // One row for each set, with the name of the set in the row name and its columns as the
        // value.
        for (const CTableColumnSet& set : *sets)
            rows.AddTextRow(M("MSG_SH_PROPERTY_TABLE_COLUMN_ORDER").SubstParam(set.Name), FormatTableColumnNames(set.Columns),
                M("MSG_SH_PROPERTY_TABLE_COLUMN_ORDER_HINT").SubstParam(set.Name));
    } else {
        const CArray<CTableColumns>* rules = table->GetColumnOrderRules();
        if (rules == nullptr) TOBJ_INTERNAL_ERROR();
        // Rules have no names, so all of their rows carry the same label and differ only in their
        // value. Two rules give two rows with equal names, and code that looks a row up by name
        // cannot tell them apart.
        for (const CTableColumns& rule : *rules)
            rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_RULE_COLUMN_ORDER"), FormatTableColumnNames(rule),
                M("MSG_SH_PROPERTY_TABLE_RULE_COLUMN_ORDER_HINT"));
    }
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_USE_PREV_INSTANCES"), table->GetUsePreviousInstances(),
        M("MSG_SH_PROPERTY_TABLE_USE_PREV_INSTANCES_HINT"));

    // Kept in a variable because it is used again below to select the getter for the line rule.
    // Both uses have to agree.
    const bool byColumns = table->GetDetectRowsByColumns();
    if (byColumns) {
        // These columns decide where a row begins. They must be present once this mode is on; in
        // the automatic mode they are not read at all.
        const CTableColumns* masters = table->GetRowDetectionColumns();
        if (masters == nullptr) TOBJ_INTERNAL_ERROR();
        rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_DETECT_ROWS_BY_COLUMNS"), FormatTableColumnNames(*masters, u", "),
            M("MSG_SH_PROPERTY_TABLE_DETECT_ROWS_BY_COLUMNS_HINT"));
        rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_MASTER_COLUMN_TEXT_ALIGNMENT"),
            GetMasterColumnTextAlignmentText(table->GetMasterColumnTextAlignment()), M("MSG_SH_PROPERTY_TABLE_MASTER_COLUMN_TEXT_ALIGNMENT"));
    } else {
        // The value is always true here, because the row itself is added only in the automatic
        // mode. When columns are used, their row takes its place.
        rows.AddBoolProperty(
            M("MSG_SH_PROPERTY_TABLE_DETECT_ROWS_AUTOMATICALY"), true, M("MSG_SH_PROPERTY_TABLE_DETECT_ROWS_AUTOMATICALY_HINT"));
    }
    // One label serves two separate settings. The engine keeps one value for detection by columns
    // and another for automatic detection, and the row shows the one that belongs to the mode in
    // use.
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_TABLE_ROW_CORRESPONDS_LINE_TEXT"),
        byColumns ? table->GetRowCorrespondsLineByColumns() : table->GetRowCorrespondsLine(),
        M("MSG_SH_PROPERTY_TABLE_ROW_CORRESPONDS_LINE_TEXT_HINT"));
    CArray<CUnicodeString> stopWords;
    table->GetStopWords(stopWords);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLE_STOP_WORDS"), JoinStrings(stopWords), M("MSG_SH_PROPERTY_TABLE_STOP_WORDS_HINT"));
}

// The container is counted as a node as well and is therefore taken off. A table block counts as
// one block whatever its number of columns, and an empty container gives 1 - 1 = 0.
void FillBlocksPropertyRows(CPropertyRowList& rows, const ITemplateObject* blocks)
{
    rows.AddIntProperty(M("MSG_SH_PROPERTY_NUMBEROFBLOCKS"), CountTemplateObjectNodes(blocks) - 1, M("MSG_SH_PROPERTY_NUMBEROFBLOCKS_HINT"));
    rows.Title = CMessage("MSG_SH_PROPERTY_BLOCKS_TYPENAME").UnicodeStr();
}

namespace {

// A source may have no expression yet. That gives an empty text, so callers can compare and show
// the result without a test for null.
CUnicodeString RegionExpressionText(const IBlockAlternativeSource* source)
{
    const ICodeSectionSupport* expression = source->GetRegionExpression();
    return expression ? expression->GetText() : CUnicodeString();
}

// Puts the check for a missing source in one place. The callers test or walk valid indexes
// beforehand, so null here means that block and layout do not fit together.
const IBlockAlternativeSource* AlternativeSource(const IBlock* block, int alternative)
{
    const IBlockAlternativeSource* source = block->GetAlternativeSource(alternative);
    if (source == nullptr) TOBJ_INTERNAL_ERROR();
    return source;
}

// Shows the source of a block for a single alternative: the name of that alternative, and then
// either the element or the expression the region comes from. The index has to be valid;
// FillBlockPropertyRows and AddSourceSummaryRows see to that before the call.
void AddAlternativeSourceRows(CPropertyRowList& rows, const IBlock* block, const ITemplate* layout, int alternative)
{
    if (alternative < 0 || alternative >= layout->GetAlternativeCount()) TOBJ_INTERNAL_ERROR();
    const ITemplateObject* root = layout->GetAlternative(alternative);
    if (root == nullptr) TOBJ_INTERNAL_ERROR();
    rows.AddStringProperty(M("MSG_SH_PROPERTY_ALTERNATIVE_LAYOUT"), root->GetName(), M("MSG_SH_PROPERTY_ALTERNATIVE_LAYOUT_HINT"));
    const IBlockAlternativeSource* source = AlternativeSource(block, alternative);
    // A source uses one of the two forms, so just one of these rows is added.
    if (source->IsSourceElementUsed())
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_SOURCEELEMENT"), FormatElementReference(source->GetSourceElement()), M("MSG_SH_PROPERTY_SOURCEELEMENT_HINT"));
    else
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_REGIONEXPRESSION"), RegionExpressionText(source), M("MSG_SH_PROPERTY_REGIONEXPRESSION_HINT"));
}

// What the sources of all switched-on alternatives have in common.
void AddSourceSummaryRows(CPropertyRowList& rows, const IBlock* block, const ITemplate* layout)
{
    const int count = layout->GetAlternativeCount();
    // With a single alternative there is nothing to summarise, so its own rows are shown,
    // including its name. This happens even if the alternative is switched off.
    if (count == 1) {
        AddAlternativeSourceRows(rows, block, layout, 0);
        return;
    }
    // The first alternative decides the starting kind even when it is switched off.
    bool allElement = count > 0 && AlternativeSource(block, 0)->IsSourceElementUsed();
    // Set as soon as two different kinds meet. It is kept apart from `allElement`, because that
    // alone cannot tell "only expressions" from "some of each".
    bool mixed = false;
    bool expressionsDiffer = false;
    CUnicodeString firstExpression;
    // Passes over the alternatives once and collects three facts: whether all use an element,
    // whether the kinds are mixed, and whether the expressions differ.
    for (int i = 0; i < count; i++) {
        const ITemplateObject* root = layout->GetAlternative(i);
        // Alternatives that are switched off do not influence the summary, and a missing one is
        // passed over as well.
        if (root == nullptr || root->IsDisabled()) continue;
        const IBlockAlternativeSource* source = AlternativeSource(block, i);
        const bool element = source->IsSourceElementUsed();
        // Once cleared, `allElement` stays cleared. For the kinds element, expression, element the
        // first fits, the second clears it and sets `mixed`, and the third differs from the
        // cleared value and sets `mixed` again. The result is a mixed block.
        if (element != allElement) {
            allElement = false;
            mixed = true;
        }
        // Only expressions are compared. Elements are skipped here, so their alternatives cannot
        // make the expressions count as different.
        if (!element) {
            const CUnicodeString expression = RegionExpressionText(source);
            if (firstExpression.IsEmpty()) firstExpression = expression;
            if (expression != firstExpression) expressionsDiffer = true;
        }
    }
    const CUnicodeString multiple = CMessage("MSG_SH_PROPERTY_MULTIPLE_VALUES").UnicodeStr();
    // Reached when every alternative that counts uses an element. The elements are not compared
    // with one another, so the second row always gives the text for multiple values.
    if (allElement) {
        rows.AddStringProperty(M("MSG_SH_PROPERTY_REGIONASSIGNMENT"), CMessage("MSG_SH_PROPERTY_SOURCEELEMENT").UnicodeStr(),
            M("MSG_SH_PROPERTY_REGIONASSIGNMENT_HINT"));
        rows.AddStringProperty(M("MSG_SH_PROPERTY_SOURCEELEMENT"), multiple, M("MSG_SH_PROPERTY_SOURCEELEMENT_HINT"));
    } else {
        // Covers expressions only as well as mixed kinds: the first row tells the two apart. A
        // layout without alternatives also ends here, since `allElement` needs at least one; it
        // shows the expression kind with an empty text.
        rows.AddStringProperty(M("MSG_SH_PROPERTY_REGIONASSIGNMENT"),
            mixed ? multiple : CMessage("MSG_SH_PROPERTY_REGIONEXPRESSION").UnicodeStr(), M("MSG_SH_PROPERTY_REGIONASSIGNMENT_HINT"));
        rows.AddStringProperty(M("MSG_SH_PROPERTY_REGIONEXPRESSION"), expressionsDiffer ? multiple : firstExpression,
            M("MSG_SH_PROPERTY_REGIONEXPRESSION_HINT"));
    }
}

} // namespace

// Shows name, type and comment for every block, the source of its region where it has one, and the
// column names of a table. `matchingAlternative` selects one alternative; a negative value asks
// for the summary of all of them.
void FillBlockPropertyRows(CPropertyRowList& rows, ITemplateObject* object, int matchingAlternative)
{
    auto* block = EngineObjectAs<IBlock>(object);
    const int type = block->GetBlockType();
    const bool repeatable = block->GetBlockOption(BO_Repeatable);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_NAME"), object->GetName(), M("MSG_SH_PROPERTY_BLOCKNAME_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_BLOCKTYPE"), GetBlockTypeText(type, repeatable), M("MSG_SH_PROPERTY_BLOCKTYPE_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_BLOCKCOMMENT"), block->GetComment(), M("MSG_SH_PROPERTY_BLOCKCOMMENT_HINT"));
    // A checkmark group and a plain group have no region source. A repeatable group has one, as do
    // tables and the other types. These are the same blocks for which AddBlockPages adds PK_Block,
    // so the two conditions should be changed together.
    const bool hasSource = type != BT_CheckmarkGroup && !(type == BT_Group && !repeatable);
    if (hasSource) {
        // The alternatives belong to the layout and not to the block, so the layout is needed to
        // check the index and to name the alternative.
        const ITemplate* layout = EngineObjectAs<const ITemplate>(object->GetTemplate());
        // An alternative deleted since it was chosen no longer counts as chosen.
        if (matchingAlternative >= 0 && matchingAlternative < layout->GetAlternativeCount())
            AddAlternativeSourceRows(rows, block, layout, matchingAlternative);
        else
            AddSourceSummaryRows(rows, block, layout);
    }
    if (type == BT_Table) {
        const ITemplateObjects* items = object->GetItems();
        if (items == nullptr) TOBJ_INTERNAL_ERROR();
        CArray<CUnicodeString> names;
        // The items of a table block are its columns. They are listed in their stored order, and a
        // table without columns gives an empty value but keeps its row.
        for (int i = 0; i < items->GetCount(); i++) names.Add(items->GetItem(i)->GetName());
        rows.AddStringProperty(M("MSG_SH_PROPERTY_TABLEBLOCK_TABLE"), JoinTexts(names, u", "), M("MSG_SH_PROPERTY_TABLEBLOCK_TABLE_HINT"));
    }
    rows.Title = CMessage("MSG_SH_PROPERTY_BLOCK_TYPENAME").UnicodeStr();
}

namespace {

// Rows 4 to 8 of a template and a classification tree: how pages are pre-recognised.
void AddPreRecognitionRows(CPropertyRowList& rows, const IPreRecognitionParams* params)
{
    // Both callers pass the pointer straight from the engine, so the check stands here once for
    // both of them.
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    CArray<CUnicodeString> languages;
    // The formatter needs an array, so the engine's list of languages is copied into one. The
    // smart pointer holds that list until the copy is made.
    CopyStringList(languages, CPtr<IStringList>(params->GetTextLanguage()));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TEXTLANGUAGE"), FormatLanguageList(languages), M("MSG_SH_PROPERTY_TEXTLANGUAGE_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TEXTTYPE"), FormatTextTypes(params->GetTextType()), M("MSG_SH_PROPERTY_TEXTTYPE_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_RECMODE"), GetRecognitionModeText(params->GetRecognitionMode()), M("MSG_SH_PROPERTY_RECMODE_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_PRERECOGNITIONAREA"), FormatPrerecognitionArea(params->GetPrerecognitionArea()),
        M("MSG_SH_PROPERTY_PRERECOGNITIONAREA_HINT"));
    rows.AddBoolProperty(
        M("MSG_SH_PROPERTY_EXTRACT_2DBARCODES"), params->GetExtract2DBarcodes(), M("MSG_SH_PROPERTY_EXTRACT_2DBARCODES_HINT"));
}

} // namespace

// Three rows come first, version, name and comment. The shared helper then adds five, and the page
// limits follow as rows 9 and 10. A row added before the helper call moves all later ones down.
void FillTemplatePropertyRows(CPropertyRowList& rows, ITemplateObject* object)
{
    auto* layout = EngineObjectAs<ITemplate>(object);
    rows.AddIntProperty(M("MSG_SH_PROPERTY_TEMPLATEVERSION"), layout->GetVersion(), M("MSG_SH_PROPERTY_TEMPLATEVERSION_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TEMPLATENAME"), object->GetName(), M("MSG_SH_PROPERTY_TEMPLATENAME_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TEMPLATE_COMMENT"), layout->GetComment(), M("MSG_SH_PROPERTY_TEMPLATE_COMMENT_HINT"));
    AddPreRecognitionRows(rows, layout->GetPreRecognitionParams());
    rows.AddIntProperty(M("MSG_SH_PROPERTY_TEMPLATE_MIN_PAGES"), layout->GetMinPages(), M("MSG_SH_PROPERTY_TEMPLATE_MIN_PAGES_HINT"));
    rows.AddIntProperty(M("MSG_SH_PROPERTY_TEMPLATE_MAX_PAGES"), layout->GetMaxPages(), M("MSG_SH_PROPERTY_TEMPLATE_MAX_PAGES_HINT"));
    rows.Title = CMessage("MSG_SH_PROPERTY_TEMPLATE_TYPENAME").UnicodeStr();
}

// The text for the document type is supplied by the caller, as this function does not look it up.
// Everything else is read from the node.
void FillClassificationNodePropertyRows(CPropertyRowList& rows, ITemplateObject* object, const CUnicodeString& praxelNameText)
{
    auto* node = EngineObjectAs<IClassificationNode>(object);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_CLASSIFIERNODE_NAME"), object->GetName(), M("MSG_SH_PROPERTY_CLASSIFIERNODE_NAME_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_CLASSIFIERNODE_UNIQUENESS"), GetClassificationNodeUniquenessText(node->GetUniqueness()),
        M("MSG_SH_PROPERTY_CLASSIFIERNODE_UNIQUENESS_HINT"));
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_CLASSIFIERNODE_DOCUMENT_TYPE"), praxelNameText, M("MSG_SH_PROPERTY_CLASSIFIERNODE_DOCUMENT_TYPE_HINT"));
    rows.Title = CMessage("MSG_SH_PROPERTY_CLASSIFIERNODE_TYPENAME").UnicodeStr();
}

// Starts like a template: three rows, then the five shared ones. After them come the
// classification mode, the chosen profile and the state of the training.
void FillClassificationRootPropertyRows(CPropertyRowList& rows, ITemplateObject* object)
{
    auto* tree = EngineObjectAs<IClassificationTree>(object);
    rows.AddIntProperty(M("MSG_SH_PROPERTY_TEMPLATEVERSION"), tree->GetVersion(), M("MSG_SH_PROPERTY_TEMPLATEVERSION_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TEMPLATENAME"), object->GetName(), M("MSG_SH_PROPERTY_CLASSIFIER_NAME_HINT"));
    rows.AddStringProperty(M("MSG_SH_PROPERTY_TEMPLATE_COMMENT"), tree->GetComment(), M("MSG_SH_PROPERTY_TEMPLATE_COMMENT_HINT"));
    AddPreRecognitionRows(rows, tree->GetPreRecognitionParams());
    rows.AddStringProperty(M("MSG_SH_PROPERTY_CLASSIFICATION_MODE"), GetClassificationModeText(tree->GetClassificationMode()),
        M("MSG_SH_PROPERTY_CLASSIFICATION_MODE_HINT"));
    const IAutoClassifierProfileSettings* profile = tree->GetProfile();
    // The name shown is that of the first profile in the settings. Without one, the row stays and
    // reads as "none".
    const IAutoClassificationProfile* chosen = profile ? profile->GetFirstProfile() : nullptr;
    rows.AddStringProperty(M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_PROFILE_NAME"),
        chosen ? chosen->GetName() : CMessage("MSG_SH_PROPERTY_NONE").UnicodeStr(),
        M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_PROFILE_NAME_HINT"));
    // Passing false labels the profile in the training rows as the last one used. It may differ
    // from the profile chosen above, so the two rows need different names.
    FillAutoClassifierPropertyRows(rows, object, false);
    rows.Title = CMessage("MSG_SH_PROPERTY_CLASSIFIER_TYPENAME").UnicodeStr();
}

// Gives the row code a plain function for the question, while the list of known profiles remains
// with CProject.
bool HasKnownAutoClassificationProfile(int id) { return CProject::HasAutoClassificationProfile(id); }

// Adds one row if nothing is trained; otherwise time, profile and page count follow, with two more
// rows for an unknown profile. `currentProfile` changes only the label of the profile row. The
// title is left to the caller.
void FillAutoClassifierPropertyRows(CPropertyRowList& rows, ITemplateObject* object, bool currentProfile)
{
    auto* tree = EngineObjectAs<IClassificationTree>(object);
    const IAutoClassifierProfileSettings* profile = tree->GetProfile();
    if (profile == nullptr) TOBJ_INTERNAL_ERROR();
    // The engine gives a profile its classifier once the classification module made one; until
    // then there is nothing trained to describe.
    const IAutoClassifier* classifier = profile->GetClassifier();
    // The null test must come first, since a profile may have no classifier yet. That case and an
    // untrained classifier look the same to the reader.
    const bool trained = classifier != nullptr && classifier->IsTrained();
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINED"), trained, M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINED_HINT"));
    // Time, profile and parameters belong to a finished training, so they are not asked for before
    // this point. Below it, missing parameters are an internal error.
    if (!trained) return;
    TObj::CTime time;
    classifier->GetTrainingTime(time);
    // The pattern %c gives date and time in the form of the current locale, unlike the fixed
    // pattern of the date element's limits.
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_TIME"), time.UnicodeFormat(u"%c"), M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_TIME_HINT"));
    const IAutoClassificationProfile* trainedWith = classifier->GetTrainingProfile();
    rows.AddTextRow(CMessage(currentProfile ? "MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_PROFILE_NAME"
                                            : "MSG_SH_PROPERTY_AUTO_ETALON_LAST_TRAINING_PROFILE_NAME")
                        .UnicodeStr(),
        trainedWith ? trainedWith->GetName() : CUnicodeString(),
        CMessage("MSG_SH_PROPERTY_AUTO_ETALON_LAST_TRAINING_PROFILE_NAME_HINT").UnicodeStr());
    const IAutoClassificationTrainingParams* params = classifier->GetTrainingParams();
    if (params == nullptr) TOBJ_INTERNAL_ERROR();
    // A known profile is described well enough by its name. For one the program does not know, the
    // number and the training settings are shown as well. The null test has to come first, because
    // the profile may be missing.
    if (trainedWith != nullptr && !HasKnownAutoClassificationProfile(trainedWith->GetId())) {
        rows.AddIntProperty(M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_PROFILE_ID"), trainedWith->GetId(),
            M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_PROFILE_ID_HINT"));
        rows.AddStringProperty(M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_PARAMS"), FormatAutoEtalonUsage(params),
            M("MSG_SH_PROPERTY_AUTO_ETALON_TRAINING_PARAMS_HINT"));
    }
    // Shown for every trained classifier, whether its profile is known or not.
    rows.AddIntProperty(
        M("MSG_SH_PROPERTY_AUTO_ETALON_PAGES_COUNT"), params->GetPagesCount(), M("MSG_SH_PROPERTY_AUTO_ETALON_PAGES_COUNT_HINT"));
}

// Takes reference and results from each page of the batch, in batch order. Pages with neither are
// kept too, because the statistics use the size of the array as the total number of pages. The
// counting can then be repeated for different names without going through the batch again.
CArray<CPageClassification> ReadBatchClassification(const CBatch& batch)
{
    CArray<CPageClassification> pages;
    for (int i = 0; i < batch.GetPageItemCount(); i++) {
        const IPageItem* item = batch.GetPageItem(i)->GetEnginePageItem();
        CPageClassification page;
        page.Reference = item->GetReferenceObject();
        item->GetResults(page.Results);
        pages.Add(page);
    }
    return pages;
}

namespace {

// Counts the page in the counter of its outcome (the page has a reference).
void CountOutcome(const CPageClassification& page, CClassificationStatistics& stats)
{
    // Exactly one counter goes up for each call, so the five counters together equal the number of
    // counted pages. As the page has a reference, a missing side can only mean that it has no
    // result.
    switch (CPageItem::CompareClassificationResult(page.Reference, page.Results)) {
    case CO_Exact: stats.Succeeded++; break;
    case CO_SimilarToReference: stats.Similar++; break;
    case CO_ReferenceAmongSeveral: stats.Several++; break;
    case CO_ReferenceNotFound: stats.Wrong++; break;
    case CO_OneSideMissing: stats.NotClassified++; break;
    default: TOBJ_INTERNAL_ERROR();
    }
}

// Compares the object pointers and not the names. Two different objects with the same name
// therefore do not match.
bool Contains(const CArray<CPtr<ITemplateObject>>& objects, const ITemplateObject* object)
{
    for (const auto& o : objects)
        if (o.Ptr() == object) return true;
    return false;
}

// `keys` holds six pairs, a row name at each even index and its hint right after it. Row 2, for
// example, uses keys[4] and keys[5].
void AddStatisticsRows(CPropertyRowList& rows, const char* const (&keys)[12], int counted, int total, const CClassificationStatistics& stats)
{
    // The order must match the order of the pairs in `keys`. Swapping two entries in only one of
    // the places would put counts under the wrong labels.
    const int counts[] = {counted, stats.Succeeded, stats.Similar, stats.Several, stats.Wrong, stats.NotClassified};
    for (int i = 0; i < 6; i++)
        rows.AddStringProperty(M(keys[2 * i]), FormatPartOfAll(counts[i], i == 0 ? total : counted), M(keys[2 * i + 1]));
}

} // namespace

// Counts for all names if `name` is null, otherwise for that one. Take three pages: reference A
// with result A, no reference with result A, and reference B with result A. For all names, 2 are
// counted and 1 is extra. For A, 1 is counted and 2 are extra. The return value is the number of
// counted pages.
int CalculateClassificationStatistics(
    const CArray<CPageClassification>& pages, const ITemplateObject* name, CClassificationStatistics& stats)
{
    // Clears the caller's structure, so that counts from an earlier call cannot be added to the
    // new ones.
    stats = {};
    int counted = 0;
    for (const CPageClassification& page : pages) {
        // Without a name, any page that has a reference counts. With a name, only pages whose
        // reference is that very object count.
        if (name == nullptr ? page.Reference != nullptr : page.Reference.Ptr() == name) {
            CountOutcome(page, stats);
            counted++;
        } else if (name == nullptr ? !page.Results.IsEmpty() : Contains(page.Results, name)) {
            // These pages got a result they should not have: any result on a page without a
            // reference, or the given name on a page that belongs elsewhere. They are not part of
            // the returned number, so this counter is shown without a share.
            stats.Extra++;
        }
    }
    return counted;
}

// Gives the figures for the whole list of names. `pages` is normally what ReadBatchClassification
// returns; an empty array is accepted and leaves all counters at 0.
void FillPraxelNamesPropertyRows(CPropertyRowList& rows, const ITemplateObject* names, const CArray<CPageClassification>& pages)
{
    rows.AddIntProperty(M("MSG_SH_PROPERTY_NUMBEROF_PRAXEL_NAMES"), CountTemplateObjectNodes(names) - 1,
        M("MSG_SH_PROPERTY_NUMBEROF_PRAXEL_NAMES_HINT"));
    rows.Title = CMessage("MSG_SH_PROPERTY_PRAXEL_NAMES_TYPENAME").UnicodeStr();
    CClassificationStatistics stats;
    // Null asks for the pages of all names together.
    const int counted = CalculateClassificationStatistics(pages, nullptr, stats);
    // Name and hint alternate, in the order AddStatisticsRows expects: pages with a reference,
    // exact, similar, several, wrong, not classified. The hints differ from those for a single
    // name.
    static const char* const keys[12] = {"MSG_SH_PROPERTY_PAGES_WITH_REFERENCE_NAME", "MSG_SH_PROPERTY_PAGES_WITH_REFERENCE_NAME_HINT",
        "MSG_SH_CLASSIFICATION_STAT_SUCCEEDED", "MSG_SH_PRAXEL_NAMES_SUCCEEDED_HINT", "MSG_SH_CLASSIFICATION_STAT_CLASSIFIED_SIMILAR",
        "MSG_SH_PRAXEL_NAMES_SIMILAR_HINT", "MSG_SH_CLASSIFICATION_STAT_FUZZY_CLASSIFIED", "MSG_SH_PRAXEL_NAMES_FUZZY_CLASSIFIED_HINT",
        "MSG_SH_CLASSIFICATION_STAT_WRONGLY_CLASSIFIED", "MSG_SH_PRAXEL_NAMES_WRONGLY_CLASSIFIED_HINT",
        "MSG_SH_CLASSIFICATION_STAT_NOT_CLASSIFIED", "MSG_SH_PRAXEL_NAMES_NOT_CLASSIFIED_HINT"};
    AddStatisticsRows(rows, keys, counted, pages.Size(), stats);
    rows.AddIntProperty(M("MSG_SH_PRAXEL_NAMES_CLASSIFIED_WRONG"), stats.Extra, M("MSG_SH_PRAXEL_NAMES_CLASSIFIED_WRONG_HINT"));
}

// Gives the same figures for one name, followed by its own settings. The count of nodes is missing
// here, because a single name is not a list.
void FillPraxelNamePropertyRows(CPropertyRowList& rows, ITemplateObject* object, const CArray<CPageClassification>& pages)
{
    auto* name = EngineObjectAs<IClassificationPraxelName>(object);
    rows.AddStringProperty(M("MSG_SH_PROPERTY_NAME"), object->GetName(), M("MSG_SH_PROPERTY_PRAXEL_NAME_TYPENAME_HINT"));
    rows.Title = CMessage("MSG_SH_PROPERTY_PRAXEL_NAME_TYPENAME").UnicodeStr();
    rows.AddStringProperty(M("MSG_SH_PROPERTY_ELEMENT_COMMENT"), name->GetComment(), M("MSG_SH_PROPERTY_ELEMENT_COMMENT_HINT"));
    CClassificationStatistics stats;
    // The object itself is the filter. The references in `pages` must therefore come from the same
    // set of objects, as they are compared by pointer.
    const int counted = CalculateClassificationStatistics(pages, object, stats);
    // Uses the same order of pairs as the table for all names. The row names from the second pair
    // on are shared with it, while the hints speak of a single name.
    static const char* const keys[12] = {"MSG_SH_PRAXEL_NAME_NUM_OF_PAGES", "MSG_SH_PRAXEL_NAME_NUM_OF_PAGES_HINT",
        "MSG_SH_CLASSIFICATION_STAT_SUCCEEDED", "MSG_SH_PRAXEL_NAME_SUCCEEDED_HINT", "MSG_SH_CLASSIFICATION_STAT_CLASSIFIED_SIMILAR",
        "MSG_SH_PRAXEL_NAME_CLASSIFIED_SIMILAR_HINT", "MSG_SH_CLASSIFICATION_STAT_FUZZY_CLASSIFIED", "MSG_SH_PRAXEL_NAME_FUZZY_CLASSIFIED_HINT",
        "MSG_SH_CLASSIFICATION_STAT_WRONGLY_CLASSIFIED", "MSG_SH_PRAXEL_NAME_WRONGLY_CLASSIFIED_HINT",
        "MSG_SH_CLASSIFICATION_STAT_NOT_CLASSIFIED", "MSG_SH_PRAXEL_NAME_NOT_CLASSIFIED_HINT"};
    AddStatisticsRows(rows, keys, counted, pages.Size(), stats);
    rows.AddIntProperty(M("MSG_SH_PRAXEL_NAME_CLASSIFIED_WRONG"), stats.Extra, M("MSG_SH_PRAXEL_NAME_CLASSIFIED_WRONG_HINT"));
    rows.AddBoolProperty(M("MSG_SH_PRAXEL_NAME_CHECK_BY_TREE"), name->GetCheckByTree(), M("MSG_SH_PRAXEL_NAME_CHECK_BY_TREE_HINT"));
    const bool addSimilar = name->GetAddSimilar();
    rows.AddBoolProperty(M("MSG_SH_PRAXEL_NAME_ADD_SIMILAR"), addSimilar, M("MSG_SH_PRAXEL_NAME_ADD_SIMILAR_HINT"));
    // The similar names matter only while they are added to the results, so the list is read and
    // shown just for that case. With the switch on and no names, the row appears with an empty
    // value.
    if (addSimilar) {
        CArray<CPtr<IClassificationPraxelName>> similar;
        name->GetSimilarNames(similar);
        CArray<CUnicodeString> names;
        // The name is read through the general object interface, so each entry is converted first.
        // The array of smart pointers holds the objects while this is done.
        for (const auto& other : similar) names.Add(EngineObjectAs<const ITemplateObject>(other.Ptr())->GetName());
        rows.AddStringProperty(M("MSG_SH_PRAXEL_NAME_SIMILAR_NAMES"), JoinTexts(names, u"; "), M("MSG_SH_PRAXEL_NAME_SIMILAR_NAMES_HINT"));
    }
}
