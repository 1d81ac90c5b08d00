/*
 * Turns a layout, a classifier or an exported root into lines of keywords and values, the text
 * form that CLayoutTextReader reads back. Each static entry point makes its own writer, puts a
 * mark with the format version first, walks the object tree depth first and returns the gathered
 * text. Nested nodes are opened by an Add whose last argument is true and ended by Close, so the
 * two must stay paired on each path. The password and file name options have to be set before the
 * walk, because writeElementBody consults them deep inside it. Free functions above the class
 * methods turn single values into text.
 */
#include "CLayoutTextWriter.h"

#include "CBlock.h"
#include "CClassification.h"
#include "CConstants.h"
#include "CElement.h"
#include "CKeyValueManager.h"
#include "CPreRecognitionParams.h"
#include "CTableElement.h"
#include "CTemplate.h"
#include "LayoutTextNames.h"
#include "QueryTexts.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/Types.h"

#include <set>

using namespace MorvathStudio;
using TObj::CUnicodeString;
using CValues = std::vector<CUnicodeString>;

namespace {

CUnicodeString num(int64_t value)
{
    return CUnicodeString::FromInt(value);
}

// Pads to two digits for dates and times: 7 gives "07", 12 stays "12". It expects a value that is
// not negative, since -3 is below 10 and would come out as "0-3".
CUnicodeString two(int value)
{
    return value < 10 ? u"0" + num(value) : num(value);
}

// A zero time becomes the word none. The clock part is left out at exact midnight, so 5 March 2020
// is 2020-03-05, and with half past nine it is 2020-03-05T09:30:00. Fractions are added only when
// there are some.
CUnicodeString timeValue(const TObj::CTime& time)
{
    if (time.IsZero()) return u"none";
    CUnicodeString text = num(time.GetYear()) + u"-" + two(time.GetMonth()) + u"-" + two(time.GetDay());
    // Rebuilding the time from its whole seconds and subtracting leaves just the fraction, in
    // microseconds.
    const TObj::CTime whole(time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond());
    const int64_t micro = (time - whole).GetTotalMicroseconds();
    if (time.GetHour() || time.GetMinute() || time.GetSecond() || micro) {
        text += u"T" + two(time.GetHour()) + u":" + two(time.GetMinute()) + u":" + two(time.GetSecond());
        if (micro) {
            // The fraction needs its leading zeros, or its size would change: 1500 microseconds
            // must be written as .001500, not .1500.
            CUnicodeString digits = num(micro);
            while (digits.Length() < 6) digits.Insert(0, u"0");
            text += u"." + digits;
        }
    }
    return text;
}

// The three special specifiers are tested first and get words; whatever else comes in is written
// as a plain instance number.
CUnicodeString specifierText(int specifier)
{
    if (specifier == IS_CurrentInstance) return u"current";
    if (specifier == IS_LastFound) return u"last";
    if (specifier == IS_AllInstances) return u"all";
    return num(specifier);
}

// Appends twelve values that carry no names of their own, so their order is part of the format.
// Both the Key and the FixedVariants lines of writeKeyValue use it, and a change here alters both.
void textSearchValues(CValues& values, const CTextSearchParams& params)
{
    values.insert(values.end(), {QuoteText(params.Text), FormatBool(params.AllowForSpaces), FormatBool(params.MatchCase),
        FormatBool(params.HasMaxErrorCount), num(params.MaxErrorCount), FormatDouble(params.MaxErrorPart),
        num(params.MaxGapInLine), FormatBool(params.WholeWords), FormatBool(params.IsMultilineAllowed),
        FormatDouble(params.LineBreakPenalty), FormatBool(params.IsWordOmissionAllowed),
        FormatDouble(params.WordOmissionPenalty)});
}

// The line is the kind, the reference, the two offsets and the enabled flag. The reference takes
// one value when it is none and two otherwise, so the line has five or six values and the offsets
// have no fixed position.
CValues nearestValues(const CNearestCondition& nearest, const CElement* alternative)
{
    CValues values{NearestKindNames.NameOf(nearest.Kind)};
    const CValues reference = ReferenceValues(nearest.Element, alternative);
    values.insert(values.end(), reference.begin(), reference.end());
    values.insert(values.end(), {num(nearest.X), num(nearest.Y), FormatBool(nearest.Enabled)});
    return values;
}

// Compares with a newly constructed condition rather than with constants, so a changed default in
// CNearestCondition is followed here by itself. The element counts as default only when its
// reference is empty.
bool isDefaultNearest(const CNearestCondition& nearest)
{
    const CNearestCondition fresh;
    return nearest.Kind == fresh.Kind && nearest.Element.IsEmpty() && nearest.X == fresh.X && nearest.Y == fresh.Y &&
           nearest.Enabled == fresh.Enabled;
}

// The values of one element setting.
CValues paramValues(const CParamValue& value, const CElement& element,
    const std::function<CUnicodeString(const CUnicodeString&)>& mapFileName, int id)
{
    CValues values;
    // The case numbers are positions in the CParamValue variant. If its alternatives are
    // reordered, std::get throws on the type that no longer matches; a type added at the end runs
    // into the internal error until it gets a case here.
    switch (value.index()) {
    case 0: values.push_back(num(std::get<int>(value))); break;
    case 1: values.push_back(FormatBool(std::get<bool>(value))); break;
    case 2: values.push_back(FormatDouble(std::get<double>(value))); break;
    case 3: {
        const CUnicodeString& text = std::get<CUnicodeString>(value);
        // Only the file name setting goes through the mapping, and only if one was given. Other
        // strings are quoted as they stand.
        values.push_back(QuoteText(id == P_FileName && mapFileName ? mapFileName(text) : text));
        break;
    }
    case 4: {
        const auto& interval = std::get<CFuzzyInterval>(value);
        for (double part : {interval.A, interval.B, interval.C, interval.D}) values.push_back(FormatDouble(part));
        break;
    }
    case 5: {
        const auto& rect = std::get<TObj::CRect>(value);
        for (int side : {rect.left, rect.top, rect.right, rect.bottom}) values.push_back(num(side));
        break;
    }
    // The element's own alternative is passed along so that references inside it are written
    // without an alternative prefix.
    case 6: values = ReferenceValues(std::get<CElementReference>(value), element.Alternative()); break;
    case 7:
        for (const CUnicodeString& text : std::get<CStrings>(value)) values.push_back(QuoteText(text));
        break;
    case 8:
        // Pairs are flattened into one list, letters then share, so two parts give four values and
        // the count is always even.
        for (const CAlphabetPart& part : std::get<TObj::CArray<CAlphabetPart>>(value)) {
            values.push_back(QuoteText(part.Letters));
            values.push_back(FormatDouble(part.Part));
        }
        break;
    case 9:
        // A pair packs two UTF-16 units into one number, the first in the low 16 bits. For example
        // 0x00290028 gives 0x0028 and then 0x0029, written as the two-character text "()".
        for (TBracketPair pair : std::get<TObj::CArray<TBracketPair>>(value)) {
            CUnicodeString text;
            text += static_cast<char16_t>(pair & 0xFFFF);
            text += static_cast<char16_t>(pair >> 16);
            values.push_back(QuoteText(text));
        }
        break;
    case 10: values.push_back(timeValue(std::get<TObj::CTime>(value))); break;
    default: TOBJ_INTERNAL_ERROR();
    }
    return values;
}

// Code sections of an element, by their text names.
struct CSectionEntry {
    const char16_t* Name;
    const ICodeSectionSupport* Section;
};

// The section names double as the keywords of the lines in writeElementBody, so renaming one
// changes the format. Empty sections are returned too; the caller leaves them out.
std::vector<CSectionEntry> sectionsOf(const CElement& element)
{
    std::vector<CSectionEntry> sections{{u"PreSearch", element.GetPreSearchCode()},
        {u"PostSearch", element.GetPostSearchCode()}, {u"ExternalVariables", element.GetExternalVariablesCode()}};
    // Repeatable elements have three more sections that apply to all instances together, giving
    // six instead of three. The cast asks for the interface, so no list of element types has to be
    // kept here.
    if (const auto* group = dynamic_cast<const IRepeatableElement*>(&element)) {
        sections.push_back({u"PreSearchForAllInstances", group->GetPreSearchCodeForAllInstances()});
        sections.push_back({u"PostSearchForAllInstances", group->GetPostSearchCodeForAllInstances()});
        sections.push_back({u"ExternalVariablesForAllInstances", group->GetExternalVariablesCodeForAllInstances()});
    }
    return sections;
}

CUnicodeString blockPath(const CModelObject* block)
{
    CUnicodeString name;
    block->GetFullName(name);
    return name;
}

// Walks the object and its descendants depth first, adding a name where it is first met and
// passing over repeats. Only static texts whose text comes from a file count; a file name left
// over from another search type is ignored.
void collectFiles(const CModelObject* object, TObj::CArray<CUnicodeString>& files)
{
    if (const auto* element = dynamic_cast<const CElement*>(object);
        element && element->GetElementType() == ET_StaticText &&
        element->Param<int>(P_SearchTextType) == TST_File) {
        const CUnicodeString& file = element->Param<CUnicodeString>(P_FileName);
        // Trimming serves only to detect a blank name. The name is stored untrimmed, exactly as
        // the setting holds it.
        if (!file.Trimmed().IsEmpty() && files.Find(file) < 0) files.Add(file);
    }
    for (int i = 0; i < object->ItemList().Size(); i++) collectFiles(object->ItemList().At(i), files);
}

} // namespace

// Gives the same values as the writer would, but with no mapping, so file names come out as they
// are stored.
std::vector<CUnicodeString> SettingValues(const CParamValue& value, const CElement& element, int id)
{
    return paramValues(value, element, nullptr, id);
}

// Returns either the single word none or two values, a quoted name and the instance specifiers.
// Callers splice the result into longer lines, so they must not count on a fixed length. The
// alternative passed in is the one the reference is written from, which decides whether the name
// needs a prefix.
std::vector<CUnicodeString> ReferenceValues(const CElementReference& reference, const CElement* alternative)
{
    auto* target = dynamic_cast<CElement*>(reference.Element.Ptr());
    // A reference that leads nowhere in a layout has no name to be written by.
    if (!target || target->IsDeleted() || !target->Alternative()) return {u"none"};
    CUnicodeString name;
    target->GetFullName(name);
    // Full names are looked up within one alternative, so a target in another one gets that
    // alternative's name in front: element Total in alternative Second becomes Second::Total.
    if (target->Alternative() != alternative) name = target->Alternative()->GetName() + u"::" + name;
    CUnicodeString specifiers;
    // Specifiers are joined by commas without spaces into a single value, for example current,2.
    // An empty list becomes a dash, so that the second value is still there.
    for (int specifier : reference.Instances) specifiers += (specifiers.IsEmpty() ? u"" : u",") + specifierText(specifier);
    return {QuoteText(name), specifiers.IsEmpty() ? CUnicodeString(u"-") : specifiers};
}

CUnicodeString CLayoutTextWriter::WriteTemplate(const CTemplate& layout, bool withoutPasswords)
{
    CLayoutTextWriter writer;
    writer.m_withoutPasswords = withoutPasswords;
    writer.m_lines.Add(LayoutMark, {num(FormatVersion)});
    writer.writeTemplate(layout);
    return writer.m_lines.Text();
}

CUnicodeString CLayoutTextWriter::WriteClassifier(const CClassificationTree& tree)
{
    CLayoutTextWriter writer;
    writer.m_lines.Add(ClassifierMark, {num(FormatVersion)});
    writer.writeClassifier(tree);
    return writer.m_lines.Text();
}

// Resource lines come before the root object. The same mapping is applied to them and to the file
// name settings inside elements, which keeps the two in agreement. Here it is called without a
// check, so it must be callable whenever there are resources.
CUnicodeString CLayoutTextWriter::WriteExport(const CModelObject& root, const TObj::CArray<CUnicodeString>& resources,
    const std::function<CUnicodeString(const CUnicodeString&)>& mapFileName)
{
    CLayoutTextWriter writer;
    writer.m_mapFileName = mapFileName;
    writer.m_lines.Add(ExportMark, {num(FormatVersion)});
    for (const CUnicodeString& file : resources) writer.m_lines.Add(u"Resource", {QuoteText(mapFileName(file))});
    writer.writeRoot(root);
    return writer.m_lines.Text();
}

// Returns the names as the elements hold them, without mapping; WriteExport does the mapping when
// it writes them.
TObj::CArray<CUnicodeString> CLayoutTextWriter::CollectResourceFiles(const CModelObject& root)
{
    TObj::CArray<CUnicodeString> files;
    collectFiles(&root, files);
    return files;
}

// A root that is not a layout is taken to be a classifier. The reference cast throws std::bad_cast
// for an object of another kind.
void CLayoutTextWriter::writeRoot(const CModelObject& root)
{
    if (const auto* layout = dynamic_cast<const CTemplate*>(&root)) writeTemplate(*layout);
    else writeClassifier(dynamic_cast<const CClassificationTree&>(root));
}

// The line is present only for a disabled object, so its absence means enabled. It belongs to the
// node open at the time, hence callers open the object's node first and a disabled leaf needs a
// node of its own.
void CLayoutTextWriter::writeDisabled(const CModelObject& object)
{
    if (object.IsDisabled()) m_lines.Add(u"Disabled");
}

void CLayoutTextWriter::writePreRecognition(const CPreRecognitionParams& params)
{
    m_lines.Add(u"PreRecognition", {}, true);
    m_lines.Add(u"Mode", {num(params.GetRecognitionMode())});
    m_lines.Add(u"TextType", {num(params.GetTextType())});
    // The line is written even with no languages, and then has no values.
    CValues languages;
    for (const CUnicodeString& language : params.Languages()) languages.push_back(QuoteText(language));
    m_lines.Add(u"Languages", languages);
    const VozeVuzeduva::IRestrictionRect* area = params.GetPrerecognitionArea();
    // Eight values, an anchor followed by its offset for the left, top, right and bottom sides in
    // that order.
    m_lines.Add(u"Area", {AnchorNames.NameOf(area->GetLeftAnchor()), area->GetLeftOffset().ToString(),
                             AnchorNames.NameOf(area->GetTopAnchor()), area->GetTopOffset().ToString(),
                             AnchorNames.NameOf(area->GetRightAnchor()), area->GetRightOffset().ToString(),
                             AnchorNames.NameOf(area->GetBottomAnchor()), area->GetBottomOffset().ToString()});
    m_lines.Add(u"Extract2DBarcodes", {FormatBool(params.GetExtract2DBarcodes())});
    m_lines.Close();
}

// Writes the layout's own settings, then constants, blocks and alternatives. It is also called for
// layouts held in a classifier, so it writes no format mark; that is left to the entry points.
void CLayoutTextWriter::writeTemplate(const CTemplate& layout)
{
    m_lines.Add(u"Template", {QuoteText(layout.GetName())}, true);
    writeDisabled(layout);
    m_lines.Add(u"Comment", {QuoteText(layout.GetComment())});
    m_lines.Add(u"Version", {num(layout.GetVersion())});
    m_lines.Add(u"Pages", {num(layout.GetMinPages()), num(layout.GetMaxPages())});
    m_lines.Add(u"MatchingAlternative", {num(layout.GetMatchingAlternative())});
    writePreRecognition(*dynamic_cast<const CPreRecognitionParams*>(layout.GetPreRecognitionParams()));
    const CConstantsList& constants = dynamic_cast<CTemplateConstants*>(layout.GetConstants())->List();
    for (int i = 0; i < constants.ItemList().Size(); i++) {
        const auto* constant = dynamic_cast<const CNamedConstant*>(constants.ItemList().At(i));
        const bool disabled = constant->IsDisabled();
        // An enabled constant is a single line. A disabled one opens a node to hold the Disabled
        // line, and the Close below must depend on the same flag.
        m_lines.Add(u"Constant", {QuoteText(constant->GetName()), QuoteText(constant->GetValue()->GetText())}, disabled);
        if (disabled) {
            writeDisabled(*constant);
            m_lines.Close();
        }
    }
    const CBlocks* blocks = layout.BlocksContainer();
    m_lines.Add(u"Blocks", {QuoteText(blocks->GetName())}, true);
    writeDisabled(*blocks);
    for (int i = 0; i < blocks->ItemList().Size(); i++)
        writeBlock(dynamic_cast<const CBlock&>(*blocks->ItemList().At(i)), layout);
    m_lines.Close();
    // Alternatives start at item 1 of the layout's list, so alternative 0 is item 1 and
    // alternative 2 is item 3. Item 0 is passed over here.
    for (int i = 0; i < layout.GetAlternativeCount(); i++)
        writeElement(dynamic_cast<const CElement&>(*layout.ItemList().At(i + 1)), true);
    m_lines.Close();
}

// Calls itself for nested blocks. Comment, Repeatable and ReadingOrder are written only when they
// differ from empty, not repeatable and top to bottom, so a missing line stands for those values.
void CLayoutTextWriter::writeBlock(const CBlock& block, const CTemplate& layout)
{
    m_lines.Add(u"Block", {BlockTypeNames.NameOf(block.GetBlockType()), QuoteText(block.GetName())}, true);
    writeDisabled(block);
    if (!block.GetComment().IsEmpty()) m_lines.Add(u"Comment", {QuoteText(block.GetComment())});
    if (block.GetBlockOption(BO_Repeatable)) m_lines.Add(u"Repeatable");
    if (block.GetReadingOrder() != RO_TopToBottom) m_lines.Add(u"ReadingOrder", {num(block.GetReadingOrder())});
    block.ForEachSource([&](ITemplateObject* alternativeObject, const CBlockAlternativeSource* source) {
        // The cast gives null for a null object or one that is not an element, and the check that
        // follows then skips it. Default sources are skipped as well, since they hold nothing to
        // restore.
        auto* alternative = dynamic_cast<CElement*>(alternativeObject);
        // Sources of alternatives no longer in the layout are not part of it.
        if (!alternative || alternative->IsDeleted() || alternative->Parent() != &layout || source->IsDefault()) return;
        m_lines.Add(u"Source", {QuoteText(alternative->GetName())}, true);
        if (source->IsSourceElementUsed()) m_lines.Add(u"UseElement");
        if (!source->GetSourceElement().IsEmpty())
            m_lines.Add(u"Element", ReferenceValues(source->GetSourceElement(), alternative));
        if (!source->GetRegionExpression()->GetText().IsEmpty())
            m_lines.Add(u"RegionExpression", {QuoteText(source->GetRegionExpression()->GetText())});
        m_lines.Close();
    });
    for (int i = 0; i < block.ItemList().Size(); i++) {
        const CModelObject* item = block.ItemList().At(i);
        // Table columns are leaves among a block's items and take one line, or a node when
        // disabled. Any other item must be a block, or the cast below throws.
        if (const auto* column = dynamic_cast<const CTableColumn*>(item)) {
            m_lines.Add(u"Column", {BlockTypeNames.NameOf(column->GetColumnType()), QuoteText(column->GetName())},
                column->IsDisabled());
            if (column->IsDisabled()) {
                writeDisabled(*column);
                m_lines.Close();
            }
        } else {
            writeBlock(dynamic_cast<const CBlock&>(*item), layout);
        }
    }
    m_lines.Close();
}

// An alternative's line has no element type, while elements below it state theirs. Recursion
// passes false, so Alternative appears only at the top of an element tree.
void CLayoutTextWriter::writeElement(const CElement& element, bool alternative)
{
    if (alternative) m_lines.Add(u"Alternative", {QuoteText(element.GetName())}, true);
    else m_lines.Add(u"Element", {ElementTypeNames.NameOf(element.GetElementType()), QuoteText(element.GetName())}, true);
    writeElementBody(element);
    for (int i = 0; i < element.ItemList().Size(); i++)
        writeElement(dynamic_cast<const CElement&>(*element.ItemList().At(i)), false);
    m_lines.Close();
}

void CLayoutTextWriter::writeElementBody(const CElement& element)
{
    writeDisabled(element);
    if (element.KeyValueManager()) writeKeyValue(element);
    // Settings that differ from those of a new element of the type.
    const TObj::CPtr<CElement> fresh = CreateElement(element.GetElementType());
    // This refers to data inside the new element, which therefore has to live until the loop ends.
    const auto& defaults = fresh->Parameters().Values();
    for (const auto& [id, value] : element.Parameters().Values()) {
        const auto found = defaults.find(id);
        // A setting equal to the default is left out, so its absence in the text means the default
        // of the type. One that a new element does not have at all is still written.
        if (found != defaults.end() && found->second == value) continue;
        const char16_t* name = ParamTextName(id);
        // A parameter that can differ from its default must have a text name; adding a parameter
        // without one stops the writing here.
        TOBJ_PRESUME(name != nullptr);
        // Passwords are taken out after the comparison with the default, on a copy of the value in
        // the text only. The element itself keeps its connection string.
        if (m_withoutPasswords && id == P_DbConnectionString)
            m_lines.Add(name, paramValues(ConnectionWithoutPasswords(std::get<CUnicodeString>(value)), element, m_mapFileName, id));
        else
            m_lines.Add(name, paramValues(value, element, m_mapFileName, id));
    }
    const CElement* alternative = element.Alternative();
    // The values are type, reference, part, offset and enabled flag. As the reference takes one or
    // two of them, a relation has five or six values.
    for (const CRelation& relation : element.Relations().Records()) {
        CValues values{RelationTypeNames.NameOf(relation.Type)};
        const CValues reference = ReferenceValues(relation.Reference, alternative);
        values.insert(values.end(), reference.begin(), reference.end());
        values.insert(values.end(), {RelationPartNames.NameOf(relation.Part), num(relation.Offset), FormatBool(relation.Enabled)});
        m_lines.Add(u"Relation", values);
    }
    for (const CElementReference& excluded : element.ExcludedElements().Records())
        m_lines.Add(u"Exclude", ReferenceValues(excluded, alternative));
    for (const CAbsoluteSearchArea& area : element.SearchAreas().Records()) {
        m_lines.Add(u"SearchArea", {PageSetNames.NameOf(area.PageSet)}, true);
        // Pages is left out when the list is empty, while each rectangle has its own Rect line, so
        // an area may have none or several.
        if (!area.Pages.IsEmpty()) {
            CValues pages;
            for (int page : area.Pages) pages.push_back(num(page));
            m_lines.Add(u"Pages", pages);
        }
        for (const TObj::CRect& rect : area.Rects)
            m_lines.Add(u"Rect", {num(rect.left), num(rect.top), num(rect.right), num(rect.bottom)});
        m_lines.Close();
    }
    if (!isDefaultNearest(element.Nearest())) m_lines.Add(u"Nearest", nearestValues(element.Nearest(), alternative));
    for (const CSectionEntry& section : sectionsOf(element))
        if (!section.Section->GetText().IsEmpty()) m_lines.Add(section.Name, {QuoteText(section.Section->GetText())});
    if (element.GetElementType() == ET_Table) writeTable(element);
}

// Unlike the element's settings, these are written in full even when they have default values.
// Only Expanded depends on a condition. Number, date, phone and expression parameters are thus
// kept whichever content type is chosen.
void CLayoutTextWriter::writeKeyValue(const CElement& element)
{
    auto* manager = element.KeyValueManager();
    m_lines.Add(u"KeyValue", {}, true);
    if (manager->IsPresetApplicable()) m_lines.Add(u"Expanded");
    CValues key;
    textSearchValues(key, *manager->GetKeyText());
    m_lines.Add(u"Key", key);
    m_lines.Add(u"ValuePosition", {num(manager->GetValuePosition())});
    m_lines.Add(u"ValueAlignment", {num(manager->GetValueAlignment())});
    m_lines.Add(u"DetectIndent", {FormatBool(manager->GetDetectIndent())});
    m_lines.Add(u"MinValueIndent", {num(manager->GetMinValueIndent())});
    m_lines.Add(u"SearchAreaSize", {num(manager->GetSearchAreaSize().cx), num(manager->GetSearchAreaSize().cy)});
    m_lines.Add(u"ContentType", {num(manager->GetValueContentType())});
    CValues fixed;
    textSearchValues(fixed, *manager->GetFixedVariants());
    m_lines.Add(u"FixedVariants", fixed);
    const CNumberValueParams& number = *manager->GetNumberParams();
    m_lines.Add(u"Number", {num(number.LowerLimit), num(number.UpperLimit), FormatBool(number.AllowSeparators),
                               FormatDouble(number.MaxErrorPart)});
    const CDateValueParams& date = *manager->GetDateParams();
    // A limit that is not set is written as none, which keeps the line at four values.
    m_lines.Add(u"Date", {num(date.DateFormat), timeValue(date.MinDate), timeValue(date.MaxDate), num(date.MaxGapInLine)});
    CValues currencies;
    for (const CUnicodeString& name : *manager->GetCurrencyNames()) currencies.push_back(QuoteText(name));
    m_lines.Add(u"CurrencyNames", currencies);
    m_lines.Add(u"Phone", {num(manager->GetPhoneParams()->MinimumDigits), num(manager->GetPhoneParams()->MaximumDigits)});
    const CRegularExpressionValueParams& expression = *manager->GetRegularExpressionParams();
    m_lines.Add(u"RegularExpression",
        {QuoteText(expression.Expression), num(expression.MinimumLength), num(expression.MaximumLength)});
    m_lines.Add(u"Nearest", nearestValues(*manager->GetNearestCondition(), element.Alternative()));
    m_lines.Close();
}

void CLayoutTextWriter::writeTable(const CElement& element)
{
    const auto& table = dynamic_cast<const CTableElement&>(element);
    auto* block = dynamic_cast<CBlock*>(table.GetTableBlock());
    // Without a block there is nothing to write, as the column lines that follow identify columns
    // by the names of the block's columns.
    if (!block) return;
    m_lines.Add(u"TableBlock", {QuoteText(blockPath(block))});
    // Plain column names are enough because the TableBlock line has already fixed which block they
    // belong to.
    auto columnName = [](const TObj::CPtr<ITableElementColumn>& column) {
        return QuoteText(dynamic_cast<CTableElementColumn*>(column.Ptr())->Column()->GetName());
    };
    // Column settings precede the row detection columns, sets and order rules, which refer to
    // these columns by name.
    for (const auto& setting : *table.GetColumnParameters()) {
        const auto& column = dynamic_cast<const CTableElementColumn&>(*setting);
        m_lines.Add(u"Column", {QuoteText(column.Column()->GetName())}, true);
        CStrings keywords;
        column.GetHeaderKeywords(keywords);
        CValues keywordValues;
        for (const CUnicodeString& keyword : keywords) keywordValues.push_back(QuoteText(keyword));
        m_lines.Add(u"HeaderByElement", {FormatBool(column.GetHeaderByElement())});
        m_lines.Add(u"HeaderElement", ReferenceValues(column.GetHeaderElement(), element.Alternative()));
        m_lines.Add(u"HeaderKeywords", keywordValues);
        m_lines.Add(u"MissingKeywordPenalty", {FormatDouble(column.GetMissingKeywordPenalty())});
        m_lines.Add(u"WholeWords", {FormatBool(column.GetWholeWords())});
        m_lines.Add(u"Multiline", {FormatBool(column.GetMultiline())});
        m_lines.Add(u"CheckContent", {FormatBool(column.GetCheckContent())});
        m_lines.Add(u"ContentType", {num(column.GetContentType())});
        m_lines.Add(u"RegularExpression", {QuoteText(column.GetRegularExpression())});
        m_lines.Add(u"MissingContentPenalty", {FormatDouble(column.GetMissingContentPenalty())});
        m_lines.Add(u"AbsoluteConstraints", {FormatBool(column.GetHasAbsoluteConstraints()), num(column.GetLowerBound()),
                                                num(column.GetUpperBound())});
        // Here Disabled always appears and carries a boolean, unlike the bare line that
        // writeDisabled adds to other objects.
        m_lines.Add(u"Disabled", {FormatBool(column.GetIsDisabled())});
        m_lines.Close();
    }
    if (!table.GetRowDetectionColumns()->IsEmpty()) {
        CValues names;
        for (const auto& column : *table.GetRowDetectionColumns()) names.push_back(columnName(column));
        m_lines.Add(u"RowDetectionColumns", names);
    }
    for (const CTableColumnSet& set : *table.GetFixedColumnSets()) {
        // The first value is the set's name and the rest are its columns, so a set with two
        // columns gives three values.
        CValues values{QuoteText(set.Name)};
        for (const auto& column : set.Columns) values.push_back(columnName(column));
        m_lines.Add(u"FixedColumnSet", values);
    }
    // One line per rule. The sequence of names on it is the rule itself and must not be sorted.
    for (const CTableColumns& rule : *table.GetColumnOrderRules()) {
        CValues names;
        for (const auto& column : rule) names.push_back(columnName(column));
        m_lines.Add(u"ColumnOrderRule", names);
    }
}

// Document types are listed with their ids first, then the tree of classes, whose nodes refer to
// them by id alone.
void CLayoutTextWriter::writeClassifier(const CClassificationTree& tree)
{
    m_lines.Add(u"Classifier", {QuoteText(tree.GetName())}, true);
    writeDisabled(tree);
    m_lines.Add(u"Comment", {QuoteText(tree.GetComment())});
    m_lines.Add(u"Version", {num(tree.GetVersion())});
    m_lines.Add(u"Mode", {num(tree.GetClassificationMode())});
    writePreRecognition(*dynamic_cast<const CPreRecognitionParams*>(tree.GetPreRecognitionParams()));
    const CAutoClassifierProfileSettings& profiles = tree.ProfileSettings();
    if (profiles.GetFirstProfile() || profiles.GetSecondProfile()) {
        // A missing profile is written as -1 to hold its place: a first profile with id 3 and no
        // second gives 3 and -1. With neither, the line is left out.
        auto id = [](const IAutoClassificationProfile* profile) { return num(profile ? profile->GetId() : -1); };
        m_lines.Add(u"Profiles", {id(profiles.GetFirstProfile()), id(profiles.GetSecondProfile())});
    }
    // The trained state is embedded as one quoted value; an untrained classifier leaves no line.
    if (profiles.Classifier().IsTrained()) m_lines.Add(u"AutoClassifier", {QuoteText(profiles.Classifier().SaveText())});
    const auto* names = dynamic_cast<const CModelObject*>(tree.GetPraxelNames());
    m_lines.Add(u"DocumentTypes", {QuoteText(names->GetName())}, true);
    writeDisabled(*names);
    // The counter is stored as it is, not worked out from the ids listed below it.
    m_lines.Add(u"NextId", {num(dynamic_cast<const CPraxelNames*>(names)->NextId())});
    for (int i = 0; i < names->ItemList().Size(); i++) {
        const auto* name = dynamic_cast<const CPraxelName*>(names->ItemList().At(i));
        m_lines.Add(u"DocumentType", {num(name->GetId()), QuoteText(name->GetName())}, true);
        writeDisabled(*name);
        if (!name->GetComment().IsEmpty()) m_lines.Add(u"Comment", {QuoteText(name->GetComment())});
        if (name->GetCheckByTree()) m_lines.Add(u"CheckByTree");
        if (name->GetAddSimilar()) m_lines.Add(u"AddSimilar");
        TObj::CArray<TObj::CPtr<IClassificationPraxelName>> similar;
        name->GetSimilarNames(similar);
        if (!similar.IsEmpty()) {
            CValues ids;
            // Similar types are given by id, and an id here may belong to a type written further
            // down.
            for (const auto& other : similar) ids.push_back(num(other->GetId()));
            m_lines.Add(u"Similar", ids);
        }
        m_lines.Close();
    }
    m_lines.Close();
    writeClassNode(dynamic_cast<const CClassificationNode&>(*tree.GetRootNode()));
    m_lines.Close();
}

// Calls itself for child classes and writes layouts among them in full through writeTemplate, in
// their order in the list. The root differs only in its keyword, Classes instead of Class.
void CLayoutTextWriter::writeClassNode(const CClassificationNode& node)
{
    m_lines.Add(node.IsRootNode() ? u"Classes" : u"Class", {QuoteText(node.GetName())}, true);
    writeDisabled(node);
    if (node.GetUniqueness() != CNU_NonUnique) m_lines.Add(u"Uniqueness", {num(node.GetUniqueness())});
    // Here DocumentType is a single line with just an id, whereas inside DocumentTypes the same
    // keyword opens a node with id and name. A class without a document type has no such line.
    if (IClassificationPraxelName* name = node.GetPraxelName()) m_lines.Add(u"DocumentType", {num(name->GetId())});
    for (int i = 0; i < node.ItemList().Size(); i++) {
        const CModelObject* item = node.ItemList().At(i);
        if (const auto* layout = dynamic_cast<const CTemplate*>(item)) writeTemplate(*layout);
        else writeClassNode(dynamic_cast<const CClassificationNode&>(*item));
    }
    m_lines.Close();
}
