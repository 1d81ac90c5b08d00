/*
 * Walks the layout below one object, gathers the code sections of the wanted kinds and finds or
 * replaces a text in them. RunGlobalSearch takes the complete list of sections before it changes
 * any text, then runs FindInText over each section's text and, when replacing, writes the result
 * back. An occurrence records owner, kind and index instead of the section itself, so
 * ResolveSearchResult can look the section up again later and fit the old position to the text as
 * it is then. The remaining functions shape the result rows, choose the search root and follow the
 * dialog's size.
 */
#include "Project/GlobalFindReplace.h"

#include <algorithm>

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/CObjectTreePres.h"
#include "Project/ElementReferences.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;

CUnicodeString GetSearchSectionName(int kind, int index)
{
    // `kind` is the index into this table, so the keys must stay in the order of the kind values.
    // Of the names, the region expression's alone takes the alternative's index as a parameter.
    static const char* const keys[] = {"MSG_SH_REGION_EXPRESSION_SECTION", "MSG_SH_PRESEARCH_PARAMS_SECTION",
        "MSG_SH_POSTSEARCH_PARAMS_SECTION", "MSG_SH_PRESEARCH_PARAMS_SECTION_FOR_ALL_INSTANCES",
        "MSG_SH_POSTSEARCH_PARAMS_SECTION_FOR_ALL_INSTANCES", "MSG_SH_EXTERNAL_VARIABLES_SECTION",
        "MSG_SH_EXTERNAL_VARIABLES_SECTION_FOR_ALL_INSTANCES"};
    if (kind < 0 || kind >= static_cast<int>(std::size(keys))) TOBJ_INTERNAL_ERROR();
    const CMessage name(keys[kind]);
    return kind == SSK_RegionExpression ? name.SubstParam(CUnicodeString::FromInt(index)) : name.UnicodeStr();
}

ICodeSectionSupport* FindSearchSection(ITemplateObject* object, int kind, int index)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    // The external variables of elements come from the element's own interfaces; the remaining
    // kinds go through GetCodeSection at the end. The section for all instances needs both the
    // repeatable interface and the repeatable type, otherwise the result is null.
    if (object->GetType() == TOT_Element && (kind == SSK_ExternalVariables || kind == SSK_ExternalVariablesForAllInstances)) {
        if (kind == SSK_ExternalVariables) return EngineObjectAs<IElement>(object)->GetExternalVariablesCode();
        auto* repeatable = dynamic_cast<IRepeatableElement*>(object);
        return repeatable != nullptr && EngineObjectAs<IElement>(object)->GetElementType() == ET_Repeatable
                   ? repeatable->GetExternalVariablesCodeForAllInstances()
                   : nullptr;
    }
    if (object->GetType() == TOT_Block) {
        // Blocks have region expressions and nothing else here. The index is checked against the
        // current number of alternatives, which also turns away a stored result whose alternative
        // has since gone.
        if (kind != SSK_RegionExpression || index < 0 || index >= GetTemplateOf(object)->GetAlternativeCount()) return nullptr;
    } else if (object->GetType() != TOT_Element || kind == SSK_RegionExpression) {
        return nullptr;
    }
    return GetCodeSection(object, kind, index);
}

namespace {

void collectSections(ITemplateObject* object, unsigned flags, CArray<CSearchSection>& sections)
{
    if (object->IsDisabled()) return;
    // Adds a section if its flag is set and the object has it; a null from FindSearchSection is
    // dropped, so the calls below need no check of their own. Their order is the order of the
    // results within one object.
    auto add = [&](unsigned flag, int kind, int index) {
        if ((flags & flag) == 0) return;
        if (ICodeSectionSupport* section = FindSearchSection(object, kind, index)) sections.Add({object, section, kind, index});
    };
    if (object->GetType() == TOT_Element) {
        const bool repeatable = EngineObjectAs<IElement>(object)->GetElementType() == ET_Repeatable;
        add(SF_PreSearch, SSK_PreSearch, -1);
        add(SF_PostSearch, SSK_PostSearch, -1);
        if (repeatable) {
            add(SF_PreSearchForAllInstances, SSK_PreSearchForAllInstances, -1);
            add(SF_PostSearchForAllInstances, SSK_PostSearchForAllInstances, -1);
        }
        add(SF_ExternalVariables, SSK_ExternalVariables, -1);
        if (repeatable) add(SF_ExternalVariables, SSK_ExternalVariablesForAllInstances, -1);
    } else if (object->GetType() == TOT_Block) {
        const int count = GetTemplateOf(object)->GetAlternativeCount();
        for (int i = 0; i < count; i++) add(SF_RegionExpressions, SSK_RegionExpression, i);
    }
    // An object without a collection of items ends the descent, as does an empty one.
    ITemplateObjects* items = object->GetItems();
    for (int i = 0; items != nullptr && i < items->GetCount(); i++)
        if (ITemplateObject* item = items->GetItem(i)) collectSections(item, flags, sections);
}

} // namespace

CArray<CSearchSection> CollectSearchSections(ITemplateObject* root, unsigned flags)
{
    if (root == nullptr) TOBJ_INTERNAL_ERROR();
    CArray<CSearchSection> sections;
    collectSections(root, flags, sections);
    return sections;
}

CArray<CTextMatch> FindInText(CUnicodeString& text, const CUnicodeString& find, bool matchCase, const CUnicodeString* replace)
{
    // An empty text would match at every offset with length 0 and never move on.
    if (find.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CArray<CTextMatch> matches;
    int offset = 0;
    // When replacing, positions refer to the text as changed so far. Replacing "a" by "aa" in
    // "aba" matches at 0, giving "aaba", goes on from 2, matches at 3 and ends with "aabaa"; the
    // matches are (0, 2) and (3, 2). Searching the inserted text again would never end here.
    while (offset <= text.Length()) {
        const int at = matchCase ? text.Find(find, offset) : text.FindNoCase(find, offset);
        if (at < 0) break;
        if (replace != nullptr) {
            text.Delete(at, find.Length());
            text.Insert(at, *replace);
            matches.Add({at, replace->Length()});
            // What follows is text not yet searched; the found text was at least one character.
            offset = at + replace->Length();
        } else {
            matches.Add({at, find.Length()});
            offset = at + find.Length();
        }
    }
    return matches;
}

CArray<CSearchOccurrence> RunGlobalSearch(CObjectTreePres& tree, ITemplateObject* root, unsigned flags, const CUnicodeString& find,
    bool matchCase, const CUnicodeString* replace, const std::function<void(const CSearchOccurrence&)>& onFound)
{
    // Tested here as well because FindInText is not reached when no section is collected.
    if (find.IsEmpty()) TOBJ_INTERNAL_ERROR();
    CArray<CSearchOccurrence> found;
    bool written = false;
    try {
        for (const CSearchSection& section : CollectSearchSections(root, flags)) {
            CUnicodeString text = section.Section->GetText();
            // FindInText runs once, before the first pass of this loop, so `text` already holds
            // all replacements when `onFound` is called, while the section itself still has its
            // old text. If the callback throws, this section stays unwritten and the earlier ones
            // keep their changes.
            for (const CTextMatch& match : FindInText(text, find, matchCase, replace)) {
                found.Add({section.Owner, section.Kind, section.Index, match.Position, match.Length});
                if (onFound) onFound(found.Last());
            }
            if (replace != nullptr) {
                section.Section->SetText(text);
                // Set after SetText has returned, so a failure in the very first write leaves the
                // tree unmarked.
                written = true;
            }
        }
    } catch (...) {
        // What was written stays written: the layout must say it has changed.
        if (written) tree.SetModified();
        throw;
    }
    if (replace != nullptr) tree.SetModified();
    return found;
}

CUnicodeString FormatSearchResultRow(int index, const CUnicodeString& ownerName, const CUnicodeString& sectionName, int position, int capacity)
{
    const CUnicodeString head = CUnicodeString::FromInt(index + 1) + u": ";
    const CUnicodeString tail =
        u", " + sectionName + u", " + CMessage("MSG_SH_FOUND_POSITION").SubstParam(CUnicodeString::FromInt(position));
    // One character of the capacity is kept free. With capacity 40, a head of 3 and a tail of 20,
    // 16 are left for the name, so a name of 30 becomes "..." and its last 13 characters.
    const int room = capacity - (head.Length() + tail.Length() + 1);
    CUnicodeString name = ownerName;
    if (room < name.Length()) {
        const CUnicodeString dots(u"...");
        // With fewer than three places just dots are shown, two for a room of 2; a negative room
        // counts as none.
        name = room >= dots.Length() ? dots + name.Right(room - dots.Length()) : dots.Left(std::max(room, 0));
    }
    const CUnicodeString row = head + name + tail;
    // Cuts the row when head and tail alone are too long. The clamp keeps the count from going
    // negative: capacity 0 gives an empty row.
    return row.Left(std::clamp(capacity - 1, 0, row.Length()));
}

std::optional<CResultTarget> ResolveSearchResult(const CObjectTreePres& tree, const CSearchOccurrence& occurrence)
{
    ITemplateObject* owner = occurrence.Owner;
    // Each test relies on the one before it: the owner must exist and not be deleted before its
    // node is looked up, and the section is sought for an owner that has a node.
    if (owner == nullptr || owner->IsDeleted()) return std::nullopt;
    CTemplateObjectPres* node = tree.FindPresentation(owner);
    ICodeSectionSupport* section = node != nullptr ? FindSearchSection(owner, occurrence.Kind, occurrence.Index) : nullptr;
    if (section == nullptr) return std::nullopt;
    const int length = section->GetText().Length();
    const int start = std::clamp(occurrence.Position, 0, length);
    // The lower limit `start` keeps the end from falling before it. Position 10 and length 5
    // select 10 to 12 in a text of 12 characters, and an empty range at 4 in a text of 4.
    return CResultTarget{node, start, std::clamp(occurrence.Position + occurrence.Length, start, length)};
}

ITemplateObject* EffectiveSearchRoot(const CObjectTreePres& tree, ITemplateObject* root)
{
    if (root != nullptr && !root->IsDeleted() && tree.FindPresentation(root) != nullptr) return root;
    return tree.GetRoot();
}

std::optional<TObj::CSize> CFindDialogResizing::OnSize(TObj::CSize clientSize, bool minimised)
{
    // `m_last` starts at -1, so nothing is reported until Initialise has given a real size.
    // Ignored sizes leave it alone, so the next change is measured from the last size taken: 400 x
    // 300, minimised, then 420 x 300 gives 20 x 0.
    if (m_last.cx <= 0 || m_last.cy <= 0 || minimised || clientSize.cx <= 0 || clientSize.cy <= 0) return std::nullopt;
    const TObj::CSize delta{clientSize.cx - m_last.cx, clientSize.cy - m_last.cy};
    m_last = clientSize;
    return delta;
}
