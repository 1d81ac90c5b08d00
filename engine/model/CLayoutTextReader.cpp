/*
 * Builds a layout or classifier model from its text form. A fresh reader parses the text into a
 * tree of lines, checks the mark and format number on the first line, then walks the tree,
 * creating each object, inserting it into its owner and filling it from the values and child
 * lines. What may depend on lines further down, such as references to elements, block sources and
 * table settings, is queued in m_fixups and run after the reading. A fault travels as a thrown
 * CTextFailure up to readDocument, which turns it into one entry of the error list and a null
 * result.
 */
#include "CLayoutTextReader.h"

#include "CBlock.h"
#include "CClassification.h"
#include "CConstants.h"
#include "CElement.h"
#include "CKeyValueManager.h"
#include "CLayoutTextWriter.h"
#include "CPreRecognitionParams.h"
#include "CTableElement.h"
#include "CTemplate.h"
#include "LayoutTextNames.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"

#include <map>

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// Also raised for a known keyword in the wrong place, such as a second `Blocks` line or an
// `Element` under an element that is not compound.
[[noreturn]] void unknownKeyword(const CTextNode& node)
{
    throw CTextFailure{node.Line, ERR_TEXT_UNKNOWN_KEYWORD, node.Keyword};
}

// For checks made on the line itself, where no CValueReader is at hand to raise the same failure
// through Fail.
[[noreturn]] void badValue(const CTextNode& node)
{
    throw CTextFailure{node.Line, ERR_TEXT_BAD_VALUE, node.Keyword};
}

// Reports the first child rather than its parent, so that the message shows the line that has no
// place there.
void noChildren(const CTextNode& node)
{
    if (!node.Children.empty()) unknownKeyword(node.Children.front());
}

// A line that holds only its keyword.
void flagLine(const CTextNode& node)
{
    if (!node.Values.empty()) badValue(node);
    noChildren(node);
}

// Both bounds are allowed. Enumeration values are stored in the text as plain numbers, so this is
// what keeps a number outside the enumeration from reaching the model.
int ranged(CValueReader& values, int minimum, int maximum)
{
    const int value = values.Int();
    if (value < minimum || value > maximum) values.Fail();
    return value;
}

// A fraction of the whole, with 0 and 1 both allowed; used for penalties and error parts.
double share(CValueReader& values)
{
    const double value = values.Double();
    if (value < 0 || value > 1) values.Fail();
    return value;
}

// The month must already be known to lie in 1 to 12, as it indexes the table. February has 29 days
// in 2024 and 2000 but 28 in 1900, which divides by 100 and not by 400.
int daysIn(int year, int month)
{
    static const int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

// Accepts `none` for a default CTime, a date alone, a date with a time, or a date with a time and
// six decimals of a second. Thus `2024-02-29T10:20:30.123456` is valid, while `2023-02-29` fails
// on the day.
TObj::CTime readTime(CValueReader& values)
{
    const std::string text = values.Word().ToUtf8();
    if (text == "none") return TObj::CTime();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    long micro = 0;
    char tail = 0;
    int used = 0;
    // `%n` stores how many characters were consumed and is not counted in the result, so 3 means
    // that the whole date matched. `used` is set only then, which is why the count is checked
    // before `used` is applied.
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used);
    if (fields != 3) values.Fail();
    const char* rest = text.c_str() + used;
    if (*rest == 'T') {
        int more = 0;
        if (std::sscanf(rest, "T%2d:%2d:%2d%n", &hour, &minute, &second, &more) != 3) values.Fail();
        rest += more;
        if (*rest == '.') {
            char digits[7] = {};
            // The `%c` is there to fail: a result of 2 means that something follows the sixth
            // digit. The size check refuses shorter fractions, so `.5` is an error and not 500000
            // microseconds.
            if (std::sscanf(rest, ".%6[0-9]%c", digits, &tail) != 1 || std::string(digits).size() != 6) values.Fail();
            micro = std::stol(digits);
            // Steps over the point and the six digits, which leaves `rest` at the end of the text.
            rest += 7;
        }
    }
    // The month tests must stay before daysIn, which relies on them. The tests for negative times
    // are needed because `%2d` also reads a sign, as in `-5`. A `rest` that is not at its end
    // means leftover characters, as in `2024-01-01x`.
    if (*rest != 0 || year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month) || hour > 23 ||
        minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0)
        values.Fail();
    // The six decimals are split into milliseconds and microseconds: 123456 becomes 123 and 456.
    return TObj::CTime(year, month, day, hour, minute, second, static_cast<int>(micro / 1000), static_cast<int>(micro % 1000));
}

// Twelve values by position, shared by the `Key` and `FixedVariants` lines. None can be left out,
// so a field added here makes texts without it fail as bad values.
void readTextSearch(CValueReader& values, CTextSearchParams& params)
{
    params.Text = values.Text();
    params.AllowForSpaces = values.Bool();
    params.MatchCase = values.Bool();
    params.HasMaxErrorCount = values.Bool();
    params.MaxErrorCount = values.Int();
    params.MaxErrorPart = share(values);
    params.MaxGapInLine = values.Int();
    params.WholeWords = values.Bool();
    params.IsMultilineAllowed = values.Bool();
    params.LineBreakPenalty = share(values);
    params.IsWordOmissionAllowed = values.Bool();
    params.WordOmissionPenalty = share(values);
}

// Takes the rest of the line, so it has to come last among the values. A line with no values left
// gives an empty list.
CStrings readTexts(CValueReader& values)
{
    CStrings texts;
    while (!values.AtEnd()) texts.Add(values.Text());
    return texts;
}

// Code sections an element may have, by text name.
ICodeSectionSupport* sectionNamed(CElement& element, const CUnicodeString& name)
{
    if (name == u"PreSearch") return element.GetPreSearchCode();
    if (name == u"PostSearch") return element.GetPostSearchCode();
    if (name == u"ExternalVariables") return element.GetExternalVariablesCode();
    // The sections for all instances exist only on repeatable elements. On others these names give
    // null, and readElement goes on trying the keyword as a table setting or a parameter.
    if (auto* group = dynamic_cast<IRepeatableElement*>(&element)) {
        if (name == u"PreSearchForAllInstances") return group->GetPreSearchCodeForAllInstances();
        if (name == u"PostSearchForAllInstances") return group->GetPostSearchCodeForAllInstances();
        if (name == u"ExternalVariablesForAllInstances") return group->GetExternalVariablesCodeForAllInstances();
    }
    return nullptr;
}

// Walks depth first, an object before its items, starting with the alternative itself. The first
// element with the full name wins. Objects that are not elements are passed through, since
// elements may lie below them.
CElement* findInAlternative(CElement* alternative, const CUnicodeString& fullName)
{
    CElement* found = nullptr;
    std::function<void(CModelObject*)> visit = [&](CModelObject* object) {
        // Once a match is found, the visits still pending in the loops above end here at once.
        if (found) return;
        if (auto* element = dynamic_cast<CElement*>(object)) {
            CUnicodeString name;
            element->GetFullName(name);
            if (name == fullName) {
                found = element;
                return;
            }
        }
        for (int i = 0; i < object->ItemList().Size(); i++) visit(object->ItemList().At(i));
    };
    visit(alternative);
    return found;
}

// Depth first like the element search, but the owner itself is not compared and items that are not
// blocks are not entered. The result may be a block of any type; a caller that needs a table has
// to cast it.
CModelObject* findBlock(CModelObject* owner, const CUnicodeString& fullName)
{
    for (int i = 0; i < owner->ItemList().Size(); i++) {
        CModelObject* item = owner->ItemList().At(i);
        if (!dynamic_cast<CBlock*>(item)) continue;
        CUnicodeString name;
        item->GetFullName(name);
        if (name == fullName) return item;
        if (CModelObject* inner = findBlock(item, fullName)) return inner;
    }
    return nullptr;
}

// Answers the first alternative with the name, or -1, which callers report as an unknown
// reference.
int alternativeIndex(const CTemplate& layout, const CUnicodeString& name)
{
    for (int i = 0; i < layout.GetAlternativeCount(); i++)
        if (layout.GetAlternative(i)->GetName() == name) return i;
    return -1;
}

// `kind` is a value of the wanted type and only its variant index is used. The case numbers are
// positions in CParamValue, so a change to the order of its types has to be matched here and at
// the test for index 6 in readElement.
CParamValue readParam(CValueReader& values, const CParamValue& kind)
{
    switch (kind.index()) {
    case 0: return values.Int();
    case 1: return values.Bool();
    case 2: return values.Double();
    case 3: return values.Text();
    case 4: {
        CFuzzyInterval interval;
        interval.A = values.Double();
        interval.B = values.Double();
        interval.C = values.Double();
        interval.D = values.Double();
        return interval;
    }
    case 5: {
        TObj::CRect rect;
        rect.left = values.Int();
        rect.top = values.Int();
        rect.right = values.Int();
        rect.bottom = values.Int();
        return rect;
    }
    case 7: return readTexts(values);
    case 8: {
        // Letters and their share alternate up to the end of the line. Letters without a share
        // fail, because the read of the share finds no value.
        TObj::CArray<CAlphabetPart> parts;
        while (!values.AtEnd()) {
            CAlphabetPart part;
            part.Letters = values.Text();
            part.Part = share(values);
            parts.Add(part);
        }
        return parts;
    }
    case 9: {
        TObj::CArray<TBracketPair> pairs;
        while (!values.AtEnd()) {
            // Each pair is one quoted text of exactly two characters, the opening bracket first:
            // "()" gives `(` and `)`.
            const CUnicodeString text = values.Text();
            if (text.Length() != 2) values.Fail();
            pairs.Add(MakeBracketPair(text[0], text[1]));
        }
        return pairs;
    }
    case 10: return readTime(values);
    // Index 6, the reference, does not come here: readElement queues it as a fixup, since its
    // target may not have been read yet.
    default: TOBJ_INTERNAL_ERROR();
    }
}

} // namespace

// The reader is local, so its fixups and name index last for one text only. After a failure
// readDocument gives null, which the cast passes on. Without a resource list, a `Resource` line is
// an unknown keyword.
TObj::CPtr<CTemplate> CLayoutTextReader::ReadTemplate(const CUnicodeString& text, CErrors& errors)
{
    CLayoutTextReader reader;
    return TObj::CPtr<CTemplate>(dynamic_cast<CTemplate*>(reader.readDocument(text, CLayoutTextWriter::LayoutMark, nullptr, errors).Ptr()));
}

TObj::CPtr<CClassificationTree> CLayoutTextReader::ReadClassifier(const CUnicodeString& text, CErrors& errors)
{
    CLayoutTextReader reader;
    return TObj::CPtr<CClassificationTree>(
        dynamic_cast<CClassificationTree*>(reader.readDocument(text, CLayoutTextWriter::ClassifierMark, nullptr, errors).Ptr()));
}

// The result may be a template or a classifier, and the caller has to find out which. Resource
// names are appended as their lines are read, so after a later fault `resources` still holds those
// already added.
TObj::CPtr<CModelObject> CLayoutTextReader::ReadExport(const CUnicodeString& text, TObj::CArray<CUnicodeString>& resources,
    CErrors& errors)
{
    CLayoutTextReader reader;
    return reader.readDocument(text, CLayoutTextWriter::ExportMark, &resources, errors);
}

// Reading leaves file names as they were written; this step joins the relative ones to `folder`.
// Empty names and names that have a root stay as they are. It goes through the whole tree, so a
// classifier's templates can be handled from its root.
void CLayoutTextReader::ResolveFileNames(CModelObject& root, const CUnicodeString& folder)
{
    if (auto* element = dynamic_cast<CElement*>(&root); element && element->GetElementType() == ET_StaticText) {
        const CUnicodeString file = element->Param<CUnicodeString>(P_FileName);
        if (!file.IsEmpty() && TObj::FileSystem::GetRoot(file).IsEmpty())
            element->AssignParam(P_FileName, TObj::FileSystem::MergePath(folder, file));
    }
    for (int i = 0; i < root.ItemList().Size(); i++) ResolveFileNames(*root.ItemList().At(i), folder);
}

TObj::CPtr<CModelObject> CLayoutTextReader::readDocument(const CUnicodeString& text, const char16_t* mark,
    TObj::CArray<CUnicodeString>* resources, CErrors& errors)
{
    // Two levels are needed because an exception thrown in a handler is not caught by the other
    // handlers of the same try. The inner one turns a model exception into a CTextFailure, and the
    // outer one then reports it like any other.
    try {
        try {
            const std::vector<CTextNode> nodes = ParseLayoutText(text);
            if (nodes.empty() || nodes[0].Keyword != mark) throw CTextFailure{nodes.empty() ? 1 : nodes[0].Line, ERR_TEXT_NOT_DESCRIPTION, mark};
            enter(nodes[0]);
            CValueReader version(nodes[0]);
            const int format = version.Int();
            version.End();
            noChildren(nodes[0]);
            // Formats from 1 up to FormatVersion are read. A newer one is refused before the lines
            // below are interpreted, so that the user learns of the version instead of meeting an
            // unknown keyword further on.
            if (format < 1) badValue(nodes[0]);
            if (format > CLayoutTextWriter::FormatVersion)
                throw CTextFailure{nodes[0].Line, ERR_TEXT_NEWER_FORMAT, CUnicodeString::FromInt(format)};
            TObj::CPtr<CModelObject> root;
            for (size_t i = 1; i < nodes.size(); i++) {
                const CTextNode& node = nodes[i];
                enter(node);
                // `Resource` lines must stand before the root object. A layout text takes only a
                // template, a classifier text only a classifier and an export either; once there
                // is a root, whatever follows is refused.
                if (resources && !root && node.Keyword == u"Resource") {
                    CValueReader values(node);
                    resources->Add(values.Text());
                    values.End();
                    noChildren(node);
                } else if (!root && node.Keyword == u"Template" && mark != CLayoutTextWriter::ClassifierMark) {
                    root = TObj::CPtr<CModelObject>(readTemplate(node).Ptr());
                } else if (!root && node.Keyword == u"Classifier" && mark != CLayoutTextWriter::LayoutMark) {
                    root = TObj::CPtr<CModelObject>(readClassifier(node).Ptr());
                } else {
                    unknownKeyword(node);
                }
            }
            // Reached when there is only the first line, or when just resources follow it. The
            // fault is put at the last top-level line.
            if (!root) throw CTextFailure{nodes.back().Line, ERR_TEXT_NOT_DESCRIPTION, mark};
            // Must run while `nodes` exists, because queued table settings refer to its nodes, and
            // after the root is complete, because references may point forward.
            runFixups();
            // Cleared after the fixups, since those call the model's setters too.
            if (auto* layout = dynamic_cast<CTemplate*>(root.Ptr())) layout->SetModifiedFlag(false);
            if (auto* tree = dynamic_cast<CClassificationTree*>(root.Ptr())) tree->SetModifiedFlag(false);
            return root;
        } catch (const TObj::CException&) {
            // A value the model refuses that the checks here let through: still a fault of
            // the text at the line being read.
            throw CTextFailure{m_line, ERR_TEXT_BAD_VALUE, m_keyword};
        }
    } catch (const CTextFailure& failure) {
        // Only the first fault is reported, and a partly built object is never handed out.
        errors.Add(TObj::CPtr<IError>(new CLayoutTextError(failure)));
        return nullptr;
    }
}

// Raising m_allRead lets findElement build its index, so elements must not be added or renamed
// from here on. The order of reading matters for tables: a `TableBlock` line has to run before the
// `Column` lines that look up the settings it brings into being.
void CLayoutTextReader::runFixups()
{
    m_allRead = true;
    // Fixups may add fixups (none do now); run in order of reading.
    for (size_t i = 0; i < m_fixups.size(); i++) m_fixups[i]();
}

// Reads either the bare word `none`, or a quoted name followed by a word of instance specifiers.
// The target is not looked up here; the line is kept so that a failure in a later fixup can still
// point to it.
CLayoutTextReader::CPendingReference CLayoutTextReader::readReference(CValueReader& values)
{
    CPendingReference reference;
    reference.Line = m_line;
    // The quotes tell the two forms apart, so an element that is itself named "none" can be
    // referred to.
    if (!values.Peek().Quoted) {
        if (values.Word() != u"none") values.Fail();
        return reference;
    }
    reference.Empty = false;
    reference.Name = values.Text();
    const CUnicodeString specifiers = values.Word();
    // The dash stands for no specifiers. It keeps the number of values fixed, so that values after
    // the reference are found at their places.
    if (specifiers == u"-") return reference;
    int start = 0;
    // For `1,last` the first round takes `1` and moves start to 2; the second finds no comma,
    // takes `last` and moves start to 7, past the length of 6. The `<=` gives a trailing comma one
    // more round with an empty part, which is then refused.
    while (start <= specifiers.Length()) {
        int end = specifiers.Find(u',', start);
        if (end < 0) end = specifiers.Length();
        const CUnicodeString part = specifiers.Mid(start, end - start);
        int value = 0;
        if (part == u"current") value = IS_CurrentInstance;
        else if (part == u"last") value = IS_LastFound;
        else if (part == u"all") value = IS_AllInstances;
        else if (!part.ToInt(value) || value < 1) values.Fail();
        reference.Instances.Add(value);
        start = end + 1;
    }
    return reference;
}

// Looks the name up in the alternative that `context` belongs to. An empty reference gives an
// empty result; a missing context, alternative or element all end in the same failure, reported at
// the line where the reference was read.
CElementReference CLayoutTextReader::resolve(const CPendingReference& reference, const CElement* context) const
{
    if (reference.Empty) return CElementReference();
    CElement* alternative = context ? context->Alternative() : nullptr;
    CUnicodeString name = reference.Name;
    // A prefix names another alternative of the same template: in `Second::Header` the split is at
    // 6, so alternative `Second` is searched for `Header`. The first `::` counts.
    const int split = name.Find(u"::");
    if (split >= 0 && alternative) {
        auto* layout = dynamic_cast<CTemplate*>(alternative->Parent());
        const int index = alternativeIndex(*layout, name.Left(split));
        alternative = index >= 0 ? dynamic_cast<CElement*>(layout->GetAlternative(index)) : nullptr;
        name = name.Mid(split + 2);
    }
    CElement* target = alternative ? findElement(alternative, name) : nullptr;
    if (!target) throw CTextFailure{reference.Line, ERR_TEXT_UNKNOWN_REFERENCE, reference.Name};
    return CElementReference(target, reference.Instances);
}

CElement* CLayoutTextReader::findElement(CElement* alternative, const CUnicodeString& fullName) const
{
    // While reading, later elements are still missing: no index can be kept yet.
    if (!m_allRead) return findInAlternative(alternative, fullName);
    // One index per alternative, filled at the first lookup: try_emplace reports an insertion only
    // that once. This saves a walk through the tree for each reference.
    const auto made = m_elementsByName.try_emplace(alternative);
    auto& byName = made.first->second;
    if (made.second) {
        // The same walk as findInAlternative: of two elements of one name the first one wins.
        std::function<void(CModelObject*)> visit = [&](CModelObject* object) {
            if (auto* element = dynamic_cast<CElement*>(object)) {
                CUnicodeString name;
                element->GetFullName(name);
                byName.try_emplace(name.Str(), element);
            }
            for (int i = 0; i < object->ItemList().Size(); i++) visit(object->ItemList().At(i));
        };
        visit(alternative);
    }
    const auto found = byName.find(fullName.Str());
    return found == byName.end() ? nullptr : found->second;
}

// Used for templates and classifiers alike. Settings that the text does not mention keep the
// values that `params` came with.
void CLayoutTextReader::readPreRecognition(const CTextNode& node, CPreRecognitionParams& params)
{
    // The copy without children lets flagLine check that the line has no values, without refusing
    // the child lines that are allowed here.
    flagLine(CTextNode{node.Keyword, node.Values, {}, node.Line});
    for (const CTextNode& child : node.Children) {
        enter(child);
        CValueReader values(child);
        noChildren(child);
        if (child.Keyword == u"Mode") {
            params.SetRecognitionMode(ranged(values, RM_SuperFast, RM_Full));
        } else if (child.Keyword == u"TextType") {
            params.SetTextType(values.Int());
        } else if (child.Keyword == u"Languages") {
            params.SetTextLanguage(readTexts(values));
        } else if (child.Keyword == u"Area") {
            VozeVuzeduva::IRestrictionRect* area = params.GetPrerecognitionArea();
            // Four pairs of an anchor word and an offset, in the order left, top, right, bottom.
            // All eight values are read before the first is set, so a bad one leaves the area
            // untouched.
            int anchors[4];
            TObj::rational offsets[4];
            for (int side = 0; side < 4; side++) {
                anchors[side] = AnchorNames.ValueOf(values.Word());
                if (anchors[side] < 0 || !TObj::rational::FromString(values.Word(), offsets[side])) values.Fail();
            }
            area->SetLeftAnchor(anchors[0]);
            area->SetLeftOffset(offsets[0]);
            area->SetTopAnchor(anchors[1]);
            area->SetTopOffset(offsets[1]);
            area->SetRightAnchor(anchors[2]);
            area->SetRightOffset(offsets[2]);
            area->SetBottomAnchor(anchors[3]);
            area->SetBottomOffset(offsets[3]);
        } else if (child.Keyword == u"Extract2DBarcodes") {
            params.SetExtract2DBarcodes(values.Bool());
        } else {
            unknownKeyword(child);
        }
        values.End();
    }
}

// Serves both a template at the top of a text and the template of a class. Either way its fixups
// only join the queue, so the result has unresolved references until runFixups.
TObj::CPtr<CTemplate> CLayoutTextReader::readTemplate(const CTextNode& node)
{
    enter(node);
    CValueReader header(node);
    TObj::CPtr<CTemplate> layout(new CTemplate(true));
    layout->SetName(header.Text());
    header.End();
    bool blocksRead = false;
    for (const CTextNode& child : node.Children) {
        enter(child);
        CValueReader values(child);
        if (child.Keyword == u"Disabled") {
            flagLine(child);
            layout->SetDisabled(true);
        } else if (child.Keyword == u"Comment") {
            layout->SetComment(values.Text());
        } else if (child.Keyword == u"Version") {
            layout->SetVersion(ranged(values, 0, Unlimited));
        } else if (child.Keyword == u"Pages") {
            layout->SetMinPages(ranged(values, 1, Unlimited));
            layout->SetMaxPages(ranged(values, 1, Unlimited));
        } else if (child.Keyword == u"MatchingAlternative") {
            // The line may come before the alternatives it counts, so the index can be checked
            // only in the fixup; -1 is accepted as well. The line number is copied because the
            // current line will have moved on by then.
            const int index = values.Int();
            CTemplate* target = layout;
            m_fixups.push_back([this, target, index, line = child.Line] {
                if (index < -1 || index >= target->GetAlternativeCount())
                    throw CTextFailure{line, ERR_TEXT_BAD_VALUE, u"MatchingAlternative"};
                target->SetMatchingAlternative(index);
            });
        } else if (child.Keyword == u"PreRecognition") {
            readPreRecognition(child, *dynamic_cast<CPreRecognitionParams*>(layout->GetPreRecognitionParams()));
            // Branches that read child lines leave with `continue` after their own checks; the
            // others go on to the shared check below the chain.
            continue;
        } else if (child.Keyword == u"Constant") {
            CConstantsList& list = dynamic_cast<CTemplateConstants*>(layout->GetConstants())->List();
            TObj::CPtr<CNamedConstant> constant(new CNamedConstant);
            list.InsertItem(-1, constant);
            constant->SetName(values.Text());
            constant->GetValue()->SetText(values.Text());
            for (const CTextNode& option : child.Children) {
                enter(option);
                if (option.Keyword != u"Disabled") unknownKeyword(option);
                flagLine(option);
                constant->SetDisabled(true);
            }
            values.End();
            continue;
        } else if (child.Keyword == u"Blocks" && !blocksRead) {
            blocksRead = true;
            CBlocks* blocks = layout->BlocksContainer();
            blocks->SetName(values.Text());
            values.End();
            for (const CTextNode& item : child.Children) {
                enter(item);
                if (item.Keyword == u"Disabled") {
                    flagLine(item);
                    blocks->SetDisabled(true);
                } else if (item.Keyword == u"Block") {
                    readBlock(item, *blocks);
                } else {
                    unknownKeyword(item);
                }
            }
            continue;
        } else if (child.Keyword == u"Alternative") {
            // An alternative is an ET_And element whose line carries no type word, so the type is
            // passed in.
            readElement(child, ET_And, *layout);
            continue;
        } else {
            unknownKeyword(child);
        }
        // Catches surplus values and unexpected child lines for each branch that did not
        // `continue`. A new branch gets both checks by simply falling through to here.
        values.End();
        noChildren(child);
    }
    return layout;
}

// `owner` is the blocks container or a group block. The line gives the type word and then the
// name; groups bring the method back for their inner blocks.
void CLayoutTextReader::readBlock(const CTextNode& node, CModelObject& owner)
{
    enter(node);
    CValueReader header(node);
    const int type = BlockTypeNames.ValueOf(header.Word());
    if (type < 0) header.Fail();
    const CUnicodeString name = header.Text();
    header.End();
    // A checkmark group takes only checkmarks. This is tested before the block is created, so
    // nothing wrong is inserted.
    if (auto* group = dynamic_cast<CBlock*>(&owner); group && group->GetBlockType() == BT_CheckmarkGroup && type != BT_Checkmark)
        header.Fail();
    TObj::CPtr<CBlock> block = CreateBlock(type, false);
    owner.InsertItem(-1, block);
    block->SetName(name);
    for (const CTextNode& child : node.Children) {
        enter(child);
        CValueReader values(child);
        if (child.Keyword == u"Disabled") {
            flagLine(child);
            block->SetDisabled(true);
        } else if (child.Keyword == u"Comment") {
            block->SetComment(values.Text());
        } else if (child.Keyword == u"Repeatable") {
            flagLine(child);
            block->SetBlockOption(BO_Repeatable, true);
        } else if (child.Keyword == u"ReadingOrder") {
            block->SetReadingOrder(ranged(values, RO_TopToBottom, RO_AsFound));
        } else if (child.Keyword == u"Source") {
            // A source belongs to an alternative given by name, and alternatives may be read after
            // the blocks. The child lines are therefore collected into locals, which the fixup
            // copies and applies later.
            const CUnicodeString alternative = values.Text();
            values.End();
            bool used = false;
            // Tells a missing `Element` line, which leaves the source element alone, from `Element
            // none`, which sets an empty reference.
            bool hasElement = false;
            CPendingReference element;
            CUnicodeString expression;
            for (const CTextNode& part : child.Children) {
                enter(part);
                CValueReader partValues(part);
                noChildren(part);
                if (part.Keyword == u"UseElement") used = true;
                else if (part.Keyword == u"Element") element = readReference(partValues), hasElement = true;
                else if (part.Keyword == u"RegionExpression") expression = partValues.Text();
                else unknownKeyword(part);
                partValues.End();
            }
            // A plain pointer is enough: the block was inserted into its owner, and the tree is
            // held until the fixups have run.
            CBlock* target = block;
            m_fixups.push_back([this, target, alternative, used, hasElement, element, expression, line = child.Line] {
                CTemplate* layout = target->OwningTemplate();
                const int index = alternativeIndex(*layout, alternative);
                if (index < 0) throw CTextFailure{line, ERR_TEXT_UNKNOWN_REFERENCE, alternative};
                IBlockAlternativeSource* source = target->GetAlternativeSource(index);
                source->SetSourceElementUsed(used);
                if (hasElement)
                    source->SetSourceElement(resolve(element, dynamic_cast<CElement*>(layout->GetAlternative(index))));
                source->GetRegionExpression()->SetText(expression);
            });
            continue;
        } else if (child.Keyword == u"Column" && type == BT_Table) {
            // Columns share the type names of blocks but allow only these five types. An unknown
            // name comes back negative and fails in the same test.
            const int columnType = BlockTypeNames.ValueOf(values.Word());
            if (columnType != BT_Text && columnType != BT_Barcode && columnType != BT_Checkmark &&
                columnType != BT_Picture && columnType != BT_Unrecognizable)
                values.Fail();
            const CUnicodeString columnName = values.Text();
            values.End();
            // The table element's column settings are found by the column's name: a second column
            // of the name would take the settings written for the first.
            auto* table = dynamic_cast<CTableBlock*>(block.Ptr());
            // Runs before the new column is inserted, which would otherwise match itself. Equality
            // is left to AreColumnNamesEqual, so that the table's own notion of equal names
            // applies.
            for (int i = 0; i < table->ItemList().Size(); i++)
                if (table->AreColumnNamesEqual(table->ItemList().At(i)->GetName(), columnName))
                    throw CTextFailure{child.Line, ERR_TEXT_DUPLICATE_COLUMN, columnName};
            TObj::CPtr<CTableColumn> column(new CTableColumn(columnType));
            block->InsertItem(-1, column);
            column->SetName(columnName);
            for (const CTextNode& option : child.Children) {
                enter(option);
                if (option.Keyword != u"Disabled") unknownKeyword(option);
                flagLine(option);
                column->SetDisabled(true);
            }
            continue;
        } else if (child.Keyword == u"Block" && (type == BT_Group || type == BT_CheckmarkGroup)) {
            readBlock(child, *block);
            continue;
        } else {
            unknownKeyword(child);
        }
        values.End();
        noChildren(child);
    }
}

// `elementType` counts only for lines without a type word, such as `Alternative`. For an `Element`
// line the word on the line replaces it, which is why the recursive call can pass -1.
void CLayoutTextReader::readElement(const CTextNode& node, int elementType, CModelObject& owner)
{
    enter(node);
    CValueReader header(node);
    if (node.Keyword == u"Element") {
        elementType = ElementTypeNames.ValueOf(header.Word());
        if (elementType < 0) header.Fail();
    }
    const CUnicodeString name = header.Text();
    header.End();
    TObj::CPtr<CElement> element = CreateElement(elementType);
    owner.InsertItem(-1, element);
    element->SetName(name);
    CElement* self = element;
    for (const CTextNode& child : node.Children) {
        enter(child);
        CValueReader values(child);
        if (child.Keyword == u"Disabled") {
            flagLine(child);
            element->SetDisabled(true);
            continue;
        }
        if (child.Keyword == u"Element") {
            if (!element->IsCompound()) unknownKeyword(child);
            readElement(child, -1, *element);
            continue;
        }
        if (child.Keyword == u"KeyValue") {
            // Allowed once, and only on an ET_And element: after the first line the manager
            // exists, so a second is refused. The preset has to be attached before readKeyValue,
            // which works on that manager.
            if (elementType != ET_And || element->KeyValueManager()) unknownKeyword(child);
            flagLine(CTextNode{child.Keyword, child.Values, {}, child.Line});
            element->AttachKeyValuePreset();
            readKeyValue(child, *element);
            continue;
        }
        // An empty node always passes the check, so in effect only `SearchArea` and a table's
        // `Column` may have child lines among the keywords that get this far.
        noChildren(child.Keyword == u"SearchArea" || (child.Keyword == u"Column" && elementType == ET_Table)
                       ? CTextNode{} : child);
        if (child.Keyword == u"Relation") {
            CRelation relation;
            relation.Type = RelationTypeNames.ValueOf(values.Word());
            const CPendingReference reference = readReference(values);
            relation.Part = RelationPartNames.ValueOf(values.Word());
            relation.Offset = values.Int();
            relation.Enabled = values.Bool();
            if (relation.Type < 0 || relation.Part < 0) values.Fail();
            // The record is added now, without its reference, to keep the order of the text. The
            // fixup finds it again by index and not by pointer, because further lines still make
            // the array grow.
            const int index = element->Relations().GetCount();
            element->Relations().Records().Add(relation);
            m_fixups.push_back([this, self, index, reference] {
                self->Relations().Records()[index].Reference = resolve(reference, self);
            });
        } else if (child.Keyword == u"Exclude") {
            const CPendingReference reference = readReference(values);
            const int index = element->ExcludedElements().GetCount();
            // An empty reference holds the place until the fixup fills it in.
            element->ExcludedElements().Records().Add(CElementReference());
            m_fixups.push_back([this, self, index, reference] {
                self->ExcludedElements().Records()[index] = resolve(reference, self);
            });
        } else if (child.Keyword == u"SearchArea") {
            // Each `SearchArea` line adds one area. `Rect` can be repeated for several rectangles,
            // and `Pages` takes all numbers on its line.
            CAbsoluteSearchArea area;
            area.PageSet = PageSetNames.ValueOf(values.Word());
            if (area.PageSet < 0) values.Fail();
            for (const CTextNode& part : child.Children) {
                enter(part);
                noChildren(part);
                CValueReader partValues(part);
                if (part.Keyword == u"Pages") {
                    while (!partValues.AtEnd()) area.Pages.Add(partValues.Int());
                } else if (part.Keyword == u"Rect") {
                    TObj::CRect rect;
                    rect.left = partValues.Int();
                    rect.top = partValues.Int();
                    rect.right = partValues.Int();
                    rect.bottom = partValues.Int();
                    area.Rects.Add(rect);
                } else {
                    unknownKeyword(part);
                }
                partValues.End();
            }
            element->SearchAreas().Records().Add(area);
        } else if (child.Keyword == u"Nearest") {
            readNearest(values, self, [self](const CNearestCondition& nearest) { self->SetNearestCondition(nearest); });
        } else if (ICodeSectionSupport* section = sectionNamed(*element, child.Keyword)) {
            section->SetText(values.Text());
        } else if (elementType == ET_Table && readTableSetting(child, *element)) {
            // The fixup reads this line with a reader of its own. Here no value has been used yet,
            // so the shared End below would fail.
            continue;
        } else {
            const int id = ParamFromTextName(child.Keyword);
            if (id < 0 || !element->Parameters().Has(id)) unknownKeyword(child);
            // The parameter's present value decides which type is read from the line; its content
            // does not matter.
            const CParamValue& kind = element->Parameters().Values().at(id);
            if (kind.index() == 6) {
                const CPendingReference reference = readReference(values);
                m_fixups.push_back([this, self, id, reference] { self->AssignParam(id, resolve(reference, self)); });
            } else {
                const CParamValue value = readParam(values, kind);
                // The id is tested first because std::get throws when the variant does not hold an
                // int.
                if (id == P_Purpose && (std::get<int>(value) < EP_Required || std::get<int>(value) > EP_Stop)) values.Fail();
                element->AssignParam(id, value);
            }
        }
        values.End();
    }
}

// Expects the manager to be attached already. Each line goes straight to a manager setter in the
// order of the text; only the reference of `Nearest` waits for a fixup.
void CLayoutTextReader::readKeyValue(const CTextNode& node, CElement& element)
{
    CKeyValueManager* manager = element.KeyValueManager();
    CElement* self = &element;
    for (const CTextNode& child : node.Children) {
        enter(child);
        noChildren(child);
        CValueReader values(child);
        if (child.Keyword == u"Expanded") {
            if (manager->IsPresetApplicable()) badValue(child);
            manager->ExpandPreset();
        } else if (child.Keyword == u"Key") {
            CTextSearchParams key;
            readTextSearch(values, key);
            manager->SetKeyText(key);
        } else if (child.Keyword == u"ValuePosition") {
            manager->SetValuePosition(ranged(values, VP_Above, VP_Left));
        } else if (child.Keyword == u"ValueAlignment") {
            manager->SetValueAlignment(ranged(values, VA_Center, VA_RightOrBottom));
        } else if (child.Keyword == u"DetectIndent") {
            manager->SetDetectIndent(values.Bool());
        } else if (child.Keyword == u"MinValueIndent") {
            manager->SetMinValueIndent(values.Int());
        } else if (child.Keyword == u"SearchAreaSize") {
            // The width is read in a statement of its own because C++ does not fix the order in
            // which call arguments are evaluated; two reads inside one call could swap width and
            // height.
            const int cx = values.Int();
            manager->SetSearchAreaSize(TObj::CSize(cx, values.Int()));
        } else if (child.Keyword == u"ContentType") {
            manager->SetValueContentType(ranged(values, VCT_Any, VCT_RegularExpression));
        } else if (child.Keyword == u"FixedVariants") {
            CTextSearchParams variants;
            readTextSearch(values, variants);
            manager->SetFixedVariants(variants);
        } else if (child.Keyword == u"Number") {
            CNumberValueParams number;
            number.LowerLimit = values.Int();
            number.UpperLimit = values.Int();
            number.AllowSeparators = values.Bool();
            number.MaxErrorPart = share(values);
            manager->SetNumberParams(number);
        } else if (child.Keyword == u"Date") {
            CDateValueParams date;
            date.DateFormat = values.Int();
            // Either limit may be the word `none`, which gives a default CTime.
            date.MinDate = readTime(values);
            date.MaxDate = readTime(values);
            date.MaxGapInLine = values.Int();
            manager->SetDateParams(date);
        } else if (child.Keyword == u"CurrencyNames") {
            manager->SetCurrencyNames(readTexts(values));
        } else if (child.Keyword == u"Phone") {
            CPhoneValueParams phone;
            phone.MinimumDigits = values.Int();
            phone.MaximumDigits = values.Int();
            manager->SetPhoneParams(phone);
        } else if (child.Keyword == u"RegularExpression") {
            CRegularExpressionValueParams expression;
            expression.Expression = values.Text();
            expression.MinimumLength = values.Int();
            expression.MaximumLength = values.Int();
            manager->SetRegularExpressionParams(expression);
        } else if (child.Keyword == u"Nearest") {
            readNearest(values, self, [self](const CNearestCondition& nearest) {
                self->KeyValueManager()->SetNearestCondition(nearest);
            });
        } else {
            unknownKeyword(child);
        }
        values.End();
    }
}

// Shared by elements and their key-value managers, which differ only in `set`. The condition is
// set at once without its element and once more by the fixup with it, so `set` must replace the
// whole condition. It is copied into the queue and must not capture locals by reference.
void CLayoutTextReader::readNearest(CValueReader& values, const CElement* self,
    const std::function<void(const CNearestCondition&)>& set)
{
    CNearestCondition nearest;
    nearest.Kind = NearestKindNames.ValueOf(values.Word());
    if (nearest.Kind < 0) values.Fail();
    const CPendingReference reference = readReference(values);
    nearest.X = values.Int();
    nearest.Y = values.Int();
    nearest.Enabled = values.Bool();
    set(nearest);
    m_fixups.push_back([this, self, nearest, reference, set] {
        CNearestCondition resolved = nearest;
        resolved.Element = resolve(reference, self);
        set(resolved);
    });
}

// Answers whether the keyword is a table setting; false lets the caller try it as a parameter.
// True means only that the work is queued: wrong values show up when the fixups run.
bool CLayoutTextReader::readTableSetting(const CTextNode& node, CElement& element)
{
    static const char16_t* const Keywords[] = {u"TableBlock", u"Column", u"RowDetectionColumns", u"FixedColumnSet",
        u"ColumnOrderRule"};
    bool known = false;
    for (const char16_t* keyword : Keywords) known = known || node.Keyword == keyword;
    if (!known) return false;
    auto* table = dynamic_cast<CTableElement*>(&element);
    // Column settings exist once the table block is set: all of this waits for the fixups.
    m_fixups.push_back([this, table, &node] {
        // The current line has moved on since this was queued. Setting it again makes model
        // exceptions and references read below point to the right line.
        enter(node);
        CValueReader values(node);
        // Finds a column's settings by the name of the column. Before a table block is set there
        // are none to find, and the name is reported as unknown.
        auto settingOf = [&](const CUnicodeString& name) -> TObj::CPtr<ITableElementColumn> {
            for (const auto& setting : *table->GetColumnParameters())
                if (dynamic_cast<CTableElementColumn*>(setting.Ptr())->Column()->GetName() == name) return setting;
            throw CTextFailure{node.Line, ERR_TEXT_UNKNOWN_REFERENCE, name};
        };
        auto columns = [&]() {
            // Uses up the rest of the line, so a fixed column set has to read its own name first.
            CTableColumns list;
            while (!values.AtEnd()) list.Add(settingOf(values.Text()));
            return list;
        };
        if (node.Keyword == u"TableBlock") {
            noChildren(node);
            const CUnicodeString path = values.Text();
            // The cast gives null both when there is no such block and when it is not a table;
            // both are reported as an unknown reference.
            auto* block = dynamic_cast<CTableBlock*>(findBlock(table->OwningTemplate()->BlocksContainer(), path));
            if (!block) throw CTextFailure{node.Line, ERR_TEXT_UNKNOWN_REFERENCE, path};
            table->SetTableBlock(block);
        } else if (node.Keyword == u"Column") {
            auto* column = dynamic_cast<CTableElementColumn*>(settingOf(values.Text()).Ptr());
            for (const CTextNode& child : node.Children) {
                enter(child);
                noChildren(child);
                CValueReader field(child);
                const CUnicodeString& key = child.Keyword;
                // The header element in this chain can be resolved on the spot, because fixups run
                // only after all elements have been read.
                if (key == u"HeaderByElement") column->SetHeaderByElement(field.Bool());
                else if (key == u"HeaderElement") column->SetHeaderElement(resolve(readReference(field), table));
                else if (key == u"HeaderKeywords") column->SetHeaderKeywords(readTexts(field));
                else if (key == u"MissingKeywordPenalty") column->SetMissingKeywordPenalty(share(field));
                else if (key == u"WholeWords") column->SetWholeWords(field.Bool());
                else if (key == u"Multiline") column->SetMultiline(field.Bool());
                else if (key == u"CheckContent") column->SetCheckContent(field.Bool());
                else if (key == u"ContentType") column->SetContentType(ranged(field, TCCT_Text, TCCT_Number));
                else if (key == u"RegularExpression") column->SetRegularExpression(field.Text());
                else if (key == u"MissingContentPenalty") column->SetMissingContentPenalty(share(field));
                else if (key == u"AbsoluteConstraints") {
                    column->SetHasAbsoluteConstraints(field.Bool());
                    column->SetLowerBound(field.Int());
                    column->SetUpperBound(field.Int());
                } else if (key == u"Disabled") column->SetIsDisabled(field.Bool());
                else unknownKeyword(child);
                field.End();
            }
            // The child lines moved the current line; this brings it back to the `Column` line.
            enter(node);
        } else if (node.Keyword == u"RowDetectionColumns") {
            noChildren(node);
            table->SetRowDetectionColumns(columns());
        } else if (node.Keyword == u"FixedColumnSet") {
            noChildren(node);
            CTableColumnSet set;
            set.Name = values.Text();
            set.Columns = columns();
            // The list is copied, extended and set as a whole, so each line adds one set to those
            // already there.
            TObj::CArray<CTableColumnSet> sets = *table->GetFixedColumnSets();
            sets.Add(set);
            table->SetFixedColumnSets(sets);
        } else {
            // This is `ColumnOrderRule`, the one keyword of the list without a test of its own. A
            // keyword added to the list needs its own branch above, or it would be read as an
            // order rule.
            noChildren(node);
            TObj::CArray<CTableColumns> rules = *table->GetColumnOrderRules();
            rules.Add(columns());
            table->SetColumnOrderRules(rules);
        }
        values.End();
    });
    return true;
}

TObj::CPtr<CClassificationTree> CLayoutTextReader::readClassifier(const CTextNode& node)
{
    enter(node);
    CValueReader header(node);
    TObj::CPtr<CClassificationTree> tree(new CClassificationTree);
    tree->SetName(header.Text());
    header.End();
    auto* names = dynamic_cast<CPraxelNames*>(tree->GetPraxelNames());
    auto* root = dynamic_cast<CClassificationNode*>(tree->GetRootNode());
    // Document types by the id used in the text. Classes and `Similar` lines refer to types by
    // this id and not by name.
    std::map<int, CPraxelName*> byId;
    // Classes may be read before the document types, so each class is kept with its type's id
    // until both are known.
    std::vector<std::pair<int, CClassificationNode*>> nodeNames;
    bool namesRead = false, classesRead = false;
    for (const CTextNode& child : node.Children) {
        enter(child);
        CValueReader values(child);
        if (child.Keyword == u"Disabled") {
            flagLine(child);
            tree->SetDisabled(true);
        } else if (child.Keyword == u"Comment") {
            tree->SetComment(values.Text());
        } else if (child.Keyword == u"Version") {
            tree->SetVersion(ranged(values, 0, Unlimited));
        } else if (child.Keyword == u"Mode") {
            tree->SetClassificationMode(ranged(values, CM_Auto, CM_AutoAndTree));
        } else if (child.Keyword == u"PreRecognition") {
            readPreRecognition(child, *dynamic_cast<CPreRecognitionParams*>(tree->GetPreRecognitionParams()));
            continue;
        } else if (child.Keyword == u"Profiles") {
            // A profile id this version does not know chooses none.
            CAutoClassificationProfileList& list = CAutoClassificationProfileList::Instance();
            tree->ProfileSettings().SetFirstProfile(list.Find(values.Int()));
            tree->ProfileSettings().SetSecondProfile(list.Find(values.Int()));
        } else if (child.Keyword == u"AutoClassifier") {
            // The classifier's data is one quoted text; a text it cannot load is a bad value of
            // this line.
            if (!tree->ProfileSettings().Classifier().LoadText(values.Text())) values.Fail();
        } else if (child.Keyword == u"DocumentTypes" && !namesRead) {
            namesRead = true;
            names->SetName(values.Text());
            values.End();
            for (const CTextNode& item : child.Children) {
                enter(item);
                CValueReader itemValues(item);
                if (item.Keyword == u"Disabled") {
                    flagLine(item);
                    names->SetDisabled(true);
                    continue;
                }
                if (item.Keyword == u"NextId") {
                    noChildren(item);
                    names->SetNextId(ranged(itemValues, 0, Unlimited));
                    itemValues.End();
                    continue;
                }
                if (item.Keyword != u"DocumentType") unknownKeyword(item);
                const int id = ranged(itemValues, 0, Unlimited);
                // A repeated id would make the references to it ambiguous, so it is refused.
                if (byId.count(id)) itemValues.Fail();
                TObj::CPtr<CPraxelName> name(new CPraxelName(id));
                names->InsertItem(-1, name);
                name->SetName(itemValues.Text());
                itemValues.End();
                byId[id] = name;
                for (const CTextNode& option : item.Children) {
                    enter(option);
                    noChildren(option);
                    CValueReader optionValues(option);
                    if (option.Keyword == u"Disabled") name->SetDisabled(true);
                    else if (option.Keyword == u"Comment") name->SetComment(optionValues.Text());
                    else if (option.Keyword == u"CheckByTree") name->SetCheckByTree(true);
                    else if (option.Keyword == u"AddSimilar") name->SetAddSimilar(true);
                    else if (option.Keyword == u"Similar") {
                        TObj::CArray<int> ids;
                        while (!optionValues.AtEnd()) ids.Add(optionValues.Int());
                        CPraxelName* self = name;
                        // The ids may name types further down, so they are looked up later. An
                        // unknown id and the type's own id are both refused: type 2 with `Similar
                        // 1 2` fails at 2. `byId` is captured by reference, which ties this fixup
                        // to the lifetime of readClassifier's local map.
                        m_fixups.push_back([self, ids, &byId, line = option.Line] {
                            TObj::CArray<TObj::CPtr<IClassificationPraxelName>> similar;
                            for (int similarId : ids) {
                                const auto found = byId.find(similarId);
                                if (found == byId.end() || found->second == self)
                                    throw CTextFailure{line, ERR_TEXT_UNKNOWN_REFERENCE, CUnicodeString::FromInt(similarId)};
                                similar.Add(TObj::CPtr<IClassificationPraxelName>(found->second));
                            }
                            self->SetSimilarNames(similar);
                        });
                    } else unknownKeyword(option);
                    optionValues.End();
                }
            }
            continue;
        } else if (child.Keyword == u"Classes" && !classesRead) {
            classesRead = true;
            root->SetName(values.Text());
            values.End();
            // The `Classes` line stands for the root node that the tree already has, so its child
            // lines fill that node and no new one is made.
            readClassNode(child, *root, nodeNames);
            continue;
        } else {
            unknownKeyword(child);
        }
        values.End();
        noChildren(child);
    }
    // Document types of classes by id; the names are all read by now.
    for (const auto& [id, classNode] : nodeNames) {
        // Only the id was kept with the class, so an unknown one is reported at the line of the
        // classifier itself.
        const auto found = byId.find(id);
        if (found == byId.end()) throw CTextFailure{node.Line, ERR_TEXT_UNKNOWN_REFERENCE, CUnicodeString::FromInt(id)};
        classNode->SetPraxelName(found->second);
    }
    // The id map lives only while reading: the similar names are resolved here.
    runFixups();
    // readDocument runs the fixups again after this method. Left in the queue, they would run
    // twice and use `byId` after it is gone.
    m_fixups.clear();
    return tree;
}

// Calls itself for nested classes and hands the same `names` list down, so the caller gets the
// type ids of the whole tree in one list. The node pointers in it stay valid because each class is
// inserted into its parent before its lines are read.
void CLayoutTextReader::readClassNode(const CTextNode& node, CClassificationNode& classNode,
    std::vector<std::pair<int, CClassificationNode*>>& names)
{
    bool templateRead = false;
    for (const CTextNode& child : node.Children) {
        enter(child);
        CValueReader values(child);
        if (child.Keyword == u"Disabled") {
            flagLine(child);
            classNode.SetDisabled(true);
        } else if (child.Keyword == u"Uniqueness") {
            classNode.SetUniqueness(ranged(values, CNU_NonUnique, CNU_UniqueInProject));
        } else if (child.Keyword == u"DocumentType") {
            names.emplace_back(values.Int(), &classNode);
        } else if (child.Keyword == u"Template" && !classNode.IsRootNode() && !templateRead) {
            // At most one template per class and none on the root; otherwise the keyword is
            // reported as unknown.
            templateRead = true;
            TObj::CPtr<CTemplate> layout = readTemplate(child);
            // A class node already holds an item at index 0, which the template read from the text
            // replaces. Using index 0 both times keeps the template in front of the inner classes,
            // even when their lines come first.
            TObj::CPtr<CModelObject> placeholder(classNode.ItemList().At(0));
            classNode.RemoveItem(placeholder);
            classNode.InsertItem(0, layout);
            continue;
        } else if (child.Keyword == u"Class") {
            TObj::CPtr<CClassificationNode> inner(new CClassificationNode);
            classNode.InsertItem(-1, inner);
            inner->SetName(values.Text());
            values.End();
            readClassNode(child, *inner, names);
            continue;
        } else {
            unknownKeyword(child);
        }
        values.End();
        noChildren(child);
    }
}
