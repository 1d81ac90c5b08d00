/*
 * Decides for a command of the objects tree whether it applies to the selected node, and carries
 * it out. Tables map command ids to element and block types. GetState answers update requests; Run
 * asks it again and ignores a disabled command, so the command methods count on its checks and
 * treat a breach as an internal error. A structural change touches both the engine's object and
 * its presentation node, and a clipboard node that would vanish with it is let go. Deletions,
 * imports and new alternatives end in one shared step that marks the tree modified and reloads the
 * visible pages.
 */
#include "Project/ObjectsTreeCommands.h"

#include <algorithm>
#include <iterator>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/Types.h"
#include "Project/BatchViewRules.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "Project/IObjectsTreeView.h"
#include "Project/PresentationWindows.h"
#include "Project/RepeatableElementSupport.h"
#include "Project/TrainingResults.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Command ids.
enum : int {
    ID_EDIT_CLEAR = 57632, ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637,
    ID_DELETE_CHILDREN = 40946, ID_ADD_LABELED = 40163, ID_ADD_LOGO = 40540, ID_ADD_CLASS = 40541,
    ID_ADD_LAYOUT_NAME = 40542, ID_ADD_ALTERNATIVE = 40548, ID_ADD_REPEATABLE_BLOCK = 40530,
    ID_CONVERT_REPEATABLE = 40582, ID_CONVERT_FIRST_FOUND = 40915, ID_CONVERT_GROUP = 40401,
    ID_CONVERT_HEADER = 40399, ID_CONVERT_FOOTER = 40400, ID_EXPAND_PRESET = 40535, ID_COLLAPSE_PRESET = 40536,
    ID_ADD_HEADER = 40396, ID_ADD_FOOTER = 40397, ID_ENABLE = 40249, ID_BUILD = 40149, ID_PREPARE_BUILD = 40233,
    ID_SELECT_LAYOUT = 40557, ID_ALTERNATIVE_NONE = 40600, ID_ALTERNATIVE_LAST = 40900, ID_MATCH_LAYOUT = 40556,
    ID_MATCH_ELEMENT = 40390, ID_MATCH_HEADER = 40414, ID_MATCH_FOOTER = 40415, ID_IMPORT_INTO_ALTERNATIVE = 40564,
    ID_IMPORT_AS_ALTERNATIVES = 40568, ID_IMPORT_INTO_CLASS = 40580, ID_TRAIN_PARAMETERS = 41264,
    ID_TRAIN_RELATIONS = 41270, ID_CORRECT_RELATIONS = 41273, ID_CLASSIFICATION_STATISTICS = 1641,
    ID_ADD_TABLE = 40189,
    // Placeholders of the popups in the menu resources.
    ID_ALTERNATIVES_PLACEHOLDER = 41257, ID_CONVERT_PLACEHOLDER = 41258, ID_TRAIN_PLACEHOLDER = 41292,
};

// Message-box flags and answers.
const unsigned MB_YES_NO_QUESTION = 36;
const unsigned MB_YES_NO = 4;
const unsigned MB_EXCLAMATION_OK = 48;
const unsigned MB_INFORMATION_OK = 64;
const int ANSWER_YES = 6;

// The alternatives popup lists this many at most.
const int MaxListedAlternatives = 299;
// A new header or footer element tries this many numbered names before it gives up.
const int MaxRoleNameTries = 1000;

// Pairs a command id with a type: an element type in ElementCommands, a block type in
// BlockCommands. LeafConvertEntries uses the ids only and leaves the type 0.
struct CTypeOfCommand {
    int Id;
    int Type;
};

// The element type each add and convert command makes.
const CTypeOfCommand ElementCommands[] = {{40163, ET_And}, {40187, ET_And}, {40401, ET_And}, {40188, ET_Or},
    {40909, ET_FirstFound}, {40915, ET_FirstFound}, {40154, ET_StaticText}, {40583, ET_StaticText},
    {40159, ET_LetterChain}, {40584, ET_LetterChain}, {40160, ET_TextChain}, {40585, ET_TextChain},
    {40156, ET_Separator}, {40589, ET_Separator}, {40157, ET_WhiteGap}, {40592, ET_WhiteGap}, {40158, ET_Barcode},
    {40590, ET_Barcode}, {40161, ET_ImageObject}, {40591, ET_ImageObject}, {40189, ET_Table}, {40162, ET_Date},
    {40586, ET_Date}, {40257, ET_Currency}, {40587, ET_Currency}, {40258, ET_Telephone}, {40588, ET_Telephone},
    {40540, ET_Logo}, {40497, ET_Repeatable}, {40582, ET_Repeatable}, {40570, ET_Area}, {40593, ET_Area}};

// The block type each add-block command makes.
const CTypeOfCommand BlockCommands[] = {{40150, BT_Text}, {40151, BT_Barcode}, {40152, BT_Checkmark},
    {40153, BT_Table}, {40241, BT_Picture}, {40526, BT_Group}, {40530, BT_Group}, {40529, BT_CheckmarkGroup},
    {40575, BT_Unrecognizable}};

// Commands that add a sub-element of their type.
const int AddElementCommands[] = {40163, 40187, 40909, 40154, 40156, 40157, 40158, 40159, 40160, 40161, 40162,
    40189, 40257, 40258, 40497, 40570};
// Commands that convert the selected element to their type.
const int ConvertCommands[] = {40583, 40584, 40585, 40586, 40587, 40588, 40589, 40590, 40591, 40592, 40593, 40582, 40915};

// Every other command the tree handles.
const int OtherCommands[] = {ID_EDIT_CLEAR, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, ID_DELETE_CHILDREN, ID_ADD_LOGO,
    ID_ADD_CLASS, ID_ADD_LAYOUT_NAME, ID_ADD_ALTERNATIVE, ID_CONVERT_GROUP, ID_CONVERT_HEADER, ID_CONVERT_FOOTER,
    ID_EXPAND_PRESET, ID_COLLAPSE_PRESET, ID_ADD_HEADER, ID_ADD_FOOTER, ID_ENABLE, ID_BUILD, ID_PREPARE_BUILD,
    ID_SELECT_LAYOUT, ID_MATCH_LAYOUT, ID_MATCH_ELEMENT, ID_MATCH_HEADER, ID_MATCH_FOOTER, ID_IMPORT_INTO_ALTERNATIVE,
    ID_IMPORT_AS_ALTERNATIVES, ID_IMPORT_INTO_CLASS, ID_TRAIN_PARAMETERS, ID_TRAIN_RELATIONS, ID_CORRECT_RELATIONS,
    ID_CLASSIFICATION_STATISTICS};

// The convert popup's leaf entries, in menu order (0: a separator).
const CTypeOfCommand LeafConvertEntries[] = {{40583, 0}, {0, 0}, {40584, 0}, {40585, 0}, {40586, 0}, {40587, 0},
    {40588, 0}, {0, 0}, {40589, 0}, {40590, 0}, {40591, 0}, {40592, 0}, {40593, 0}};
// Runs parallel to LeafConvertEntries: the text at an index belongs to the id at the same index,
// and a null text goes with id 0. An entry added to one table must be added to the other at the
// same place, since GetConvertEntries takes its loop bound from the id table alone.
const char* const LeafConvertTexts[] = {"MSG_SH_CONVERT_STATIC", nullptr, "MSG_SH_CONVERT_CHARACTER_STRING",
    "MSG_SH_CONVERT_TEXT_CHAIN", "MSG_SH_CONVERT_DATE", "MSG_SH_CONVERT_CURRENCY", "MSG_SH_CONVERT_TELEPHONE", nullptr,
    "MSG_SH_CONVERT_SEPARATOR", "MSG_SH_CONVERT_BARCODE", "MSG_SH_CONVERT_IMAGEOBJECT", "MSG_SH_CONVERT_WHITE_GAP",
    "MSG_SH_CONVERT_AREA"};

template <size_t N>
bool listed(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// An id that the table lacks is an internal error, so callers first make sure that the command
// belongs to the table's kind.
template <size_t N>
int typeOf(const CTypeOfCommand (&table)[N], int id)
{
    for (const CTypeOfCommand& entry : table)
        if (entry.Id == id) return entry.Type;
    TOBJ_INTERNAL_ERROR();
}

// An ET_And element with a preset counts as a group here too; callers that must tell it from a
// plain group test the preset as well.
bool isGroupType(int type) { return type == ET_And || type == ET_Or || type == ET_FirstFound || type == ET_Repeatable; }

bool isElement(const CTemplateObjectPres* node) { return node != nullptr && node->GetObjectType() == TOT_Element; }

// A null node gives false, because isElement tests for null before the object is read.
bool isAlternative(const CTemplateObjectPres* node) { return isElement(node) && IsTopLevelElement(node->GetObject()); }

bool ask(const CUnicodeString& text, unsigned flags = MB_YES_NO_QUESTION)
{
    return TObj::MessageBoxW(text, flags) == ANSWER_YES;
}

CUnicodeString fullNameOf(const CTemplateObjectPres* node)
{
    CUnicodeString name;
    node->GetObject()->GetFullName(name);
    return name;
}

// Without presentation windows the answer is true, so the caller goes on. Callers ask this before
// they change anything, so a refusal leaves the tree as it was.
bool queryCloseBlockDialogs()
{
    IPresentationWindows* windows = GetPresentationWindows();
    return windows == nullptr || windows->QueryCloseBlockDialogs();
}

void refreshBatchRows()
{
    if (IPresentationWindows* windows = GetPresentationWindows()) windows->RefreshBatchRows();
}

CBatch* currentBatch()
{
    CProject* project = GetCurrentProject();
    return project ? project->GetBatch() : nullptr;
}

// Null for a missing list, for an index past the end and for an item that is no element, so
// callers can probe positions 0 and 1 without checking the count.
IElement* elementAt(const ITemplateObjects* items, int index)
{
    if (items == nullptr || index >= items->GetCount()) return nullptr;
    return dynamic_cast<IElement*>(items->GetItem(index));
}

// The element is an item of an alternative (not of a deeper group).
bool isSubElementOfAlternative(const CTemplateObjectPres* node)
{
    const ITemplateObject* parent = node->GetObject()->GetParent();
    return parent != nullptr && parent->GetType() == TOT_Element && IsTopLevelElement(parent);
}

bool hasPresetManager(const CTemplateObjectPres* node) { return node->GetElement()->GetConversionManager() != nullptr; }

// The menu's rule for the header and footer entries: a group without a preset that lies directly
// in an alternative. Whether its position allows the role is left to canMakeHeaderOrFooter, which
// enables the entries.
bool canConvertToHeaderFooter(const CTemplateObjectPres* node)
{
    return isSubElementOfAlternative(node) && !hasPresetManager(node) && isGroupType(node->GetElementType());
}

// The menu's rule for offering the group entry. The member function of the same name is stricter
// and decides whether the entry is enabled; inside the class's methods the member hides this one.
bool canConvertToGroup(const CTemplateObjectPres* node) { return isGroupType(node->GetElementType()) || hasPresetManager(node); }

// A repeatable group passes here and counts as a group as well, so its menu gets both the group
// entries and the leaf entries. Header and footer elements, tables and elements with a preset get
// no leaf entries.
bool canConvertToLeaf(const CTemplateObjectPres* node)
{
    const int type = node->GetElementType();
    return !node->IsHeaderElement() && !node->IsFooterElement() && type != ET_And && type != ET_Or &&
           type != ET_FirstFound && type != ET_Table && !hasPresetManager(node);
}

} // namespace

// ---- Free rules ----

namespace ObjectsTreeCommands {

int ElementCommandToType(int id) { return typeOf(ElementCommands, id); }

int BlockCommandToType(int id) { return typeOf(BlockCommands, id); }

// An id accepted here must also have an answer in GetState, whose switch raises an internal error
// for an id it does not know.
bool IsTreeCommand(int id)
{
    if (id >= ID_ALTERNATIVE_NONE && id <= ID_ALTERNATIVE_LAST) return true;
    for (const CTypeOfCommand& entry : BlockCommands)
        if (entry.Id == id) return true;
    return listed(AddElementCommands, id) || listed(ConvertCommands, id) || listed(OtherCommands, id);
}

bool CanDeleteObject(const CTemplateObjectPres* node)
{
    switch (node->GetObjectType()) {
    case TOT_Block:
    case TOT_PraxelName: return true;
    // A class without a parent node cannot go; DeleteObject treats a missing parent as an internal
    // error.
    case TOT_ClassificationNode: return node->GetParentPres() != nullptr;
    case TOT_Element: {
        if (!IsTopLevelElement(node->GetObject())) return true;
        const ITemplateObject* layout = node->GetObject()->GetParent();
        // A template keeps at least one alternative: of two either may be deleted, and the one
        // left may not.
        return EngineObjectAs<const ITemplate>(layout)->GetAlternativeCount() > 1;
    }
    default: return false;
    }
}

bool CanCopyObject(const CTemplateObjectPres* node)
{
    switch (node->GetObjectType()) {
    case TOT_Block:
    case TOT_Element:
    case TOT_PraxelName: return true;
    case TOT_ClassificationNode: return node->GetParentPres() != nullptr;
    default: return false;
    }
}

// Prefers dropping into the target and falls back to the place after it; -1 means that neither is
// allowed or that a node is missing. GetState enables pasting by this result and paste drops at
// it, so both follow one rule.
int GetPastePosition(const CTemplateObjectPres* held, const CTemplateObjectPres* target, bool copy)
{
    if (held == nullptr || target == nullptr) return -1;
    if (ObjectsTreeRules::CanDrop(held, target, TDP_Into, copy)) return TDP_Into;
    if (ObjectsTreeRules::CanDrop(held, target, TDP_After, copy)) return TDP_After;
    return -1;
}

// Works for an element at any depth, since the search starts from its alternative. A header counts
// only at position 0; a footer counts at position 0, or at position 1 behind a header. So in
// [header, footer, X] both are found, while in [X, footer] the result is null for both roles.
ITemplateObject* GetHeaderFooterElement(ITemplateObject* element, bool footer)
{
    const ITemplateObjects* items = GetTopLevelElement(element)->GetItems();
    IElement* first = elementAt(items, 0);
    if (!footer) return first != nullptr && first->IsHeaderElement() ? dynamic_cast<ITemplateObject*>(first) : nullptr;
    if (first != nullptr && first->IsFooterElement()) return dynamic_cast<ITemplateObject*>(first);
    IElement* second = elementAt(items, 1);
    if (first != nullptr && first->IsHeaderElement() && second != nullptr && second->IsFooterElement())
        return dynamic_cast<ITemplateObject*>(second);
    return nullptr;
}

// Tries the bare name first and then numbered ones: "Header", "Header1", "Header2" and so on up to
// "Header1000". When `accepts` refuses them all, an error with the base name is raised, so the
// function never returns an unaccepted name.
CUnicodeString MakeRoleName(const CUnicodeString& base, const std::function<bool(const CUnicodeString&)>& accepts)
{
    if (accepts(base)) return base;
    for (int n = 1; n <= MaxRoleNameTries; n++) {
        const CUnicodeString name = base + CUnicodeString::FromInt(n);
        if (accepts(name)) return name;
    }
    TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_NAME_ELEMENT"), base);
}

// Builds the entries by what the element is; GetState decides separately which of them are
// enabled. A plain AND group directly in an alternative gets header, footer, separator, group,
// first-found, separator, repeatable. A static text gets the leaf entries alone. An element with a
// preset gets group and the entry that collapses the preset. An alternative, or a node that is no
// element, is an internal error.
std::vector<CObjectsTreeMenuEntry> GetConvertEntries(const CTemplateObjectPres* element)
{
    if (!isElement(element) || isAlternative(element)) TOBJ_INTERNAL_ERROR();
    std::vector<CObjectsTreeMenuEntry> entries;
    auto add = [&](int id, const char* key) { entries.push_back({id, key ? CMessage(key).UnicodeStr() : CUnicodeString()}); };
    if (canConvertToHeaderFooter(element)) {
        add(ID_CONVERT_HEADER, "MSG_SH_CONVERT_HEADER");
        add(ID_CONVERT_FOOTER, "MSG_SH_CONVERT_FOOTER");
        add(0, nullptr);
    }
    if (canConvertToGroup(element)) {
        add(ID_CONVERT_GROUP, "MSG_SH_CONVERT_GROUP");
        if (hasPresetManager(element)) {
            add(ID_COLLAPSE_PRESET, "MSG_SH_CONVERT_LABELED");
        } else {
            add(ID_CONVERT_FIRST_FOUND, "MSG_SH_CONVERT_FIRST_FOUND");
            add(0, nullptr);
        }
    }
    if (canConvertToLeaf(element))
        for (size_t i = 0; i < std::size(LeafConvertEntries); i++) add(LeafConvertEntries[i].Id, LeafConvertTexts[i]);
    if (canConvertToGroup(element) && !hasPresetManager(element)) add(ID_CONVERT_REPEATABLE, "MSG_SH_CONVERT_REPEATABLEGROUP");
    // A trailing separator shows nothing after it.
    while (!entries.empty() && entries.back().Id == 0) entries.pop_back();
    return entries;
}

// An entry's id carries the alternative's index: index 2 gets 40600 + 1 + 2 = 40603, and Run takes
// the same offset off again. The limit of 299 makes 40899 the highest id, which stays inside the
// range that IsTreeCommand accepts.
std::vector<CObjectsTreeMenuEntry> GetAlternativeEntries(const ITemplate* layout)
{
    const int matching = layout->GetMatchingAlternative();
    std::vector<CObjectsTreeMenuEntry> entries;
    entries.push_back({ID_ALTERNATIVE_NONE, CMessage("MSG_SH_CLASSIFICATION_RESULT_NONE").UnicodeStr(), true, matching == -1});
    entries.push_back({});
    for (int i = 0; i < layout->GetAlternativeCount() && i < MaxListedAlternatives; i++)
        entries.push_back({ID_ALTERNATIVE_NONE + 1 + i, layout->GetAlternative(i)->GetName(), true, i == matching});
    return entries;
}

} // namespace ObjectsTreeCommands

using namespace ObjectsTreeCommands;

// ---- Queries ----

ITemplate* CObjectsTreeCommands::layoutTemplate() const
{
    // Null without a tree and in a classifier, so a null layout also tells callers that there are
    // no alternatives to work on.
    auto* tree = dynamic_cast<CTemplateTreePres*>(m_host.GetTreePresentation());
    return tree ? tree->GetTemplate() : nullptr;
}

bool CObjectsTreeCommands::isClassifier() const { return dynamic_cast<CClassificationTreePres*>(m_host.GetTreePresentation()) != nullptr; }

CTemplateObjectPres* CObjectsTreeCommands::selectedElement() const
{
    CTemplateObjectPres* node = selection();
    return isElement(node) ? node : nullptr;
}

// Climbs from the selected element to its alternative and looks that up among the template's
// alternatives by object identity. The result is -1 when no element is selected or there is no
// template, so a result of 0 or more also guarantees that the layout exists.
int CObjectsTreeCommands::selectedAlternativeIndex() const
{
    CTemplateObjectPres* node = selectedElement();
    ITemplate* layout = layoutTemplate();
    if (node == nullptr || layout == nullptr) return -1;
    const ITemplateObject* alternative = GetTopLevelElement(node->GetObject());
    for (int i = 0; i < layout->GetAlternativeCount(); i++)
        if (layout->GetAlternative(i) == alternative) return i;
    // An element of a class's layout in a classifier has no alternative of the project's template.
    return -1;
}

// The alternative chosen for matching wins over the selected one. With alternative 2 chosen and an
// element of alternative 0 selected, the answer is 2; with none chosen it is 0.
int CObjectsTreeCommands::alternativeToMatch() const
{
    ITemplate* layout = layoutTemplate();
    if (layout == nullptr) return -1;
    const int matching = layout->GetMatchingAlternative();
    return matching >= 0 ? matching : selectedAlternativeIndex();
}

// An object below a disabled parent cannot be switched by itself; the parent has to be enabled
// first. An alternative inside a classifier and a class without a parent node cannot be switched
// either.
bool CObjectsTreeCommands::canEnableDisable(const CTemplateObjectPres* node) const
{
    if (node == nullptr) return false;
    const ITemplateObject* parent = node->GetObject()->GetParent();
    if (parent != nullptr && parent->IsDisabled()) return false;
    switch (node->GetObjectType()) {
    case TOT_Block: return true;
    case TOT_Element: return !(isAlternative(node) && node->IsInClassifier());
    case TOT_ClassificationNode: return node->GetParentPres() != nullptr;
    default: return false;
    }
}

// A header may be made only of the first item. A footer may be made of the first item, or of the
// second when the first is a header. These are the places where GetHeaderFooterElement looks, so a
// role set elsewhere would not be found. The early return also makes sure that the parent is an
// alternative before its items are read.
bool CObjectsTreeCommands::canMakeHeaderOrFooter(const CTemplateObjectPres* node, bool footer) const
{
    if (!isElement(node) || isAlternative(node) || !canConvertToHeaderFooter(node)) return false;
    const ITemplateObjects* items = node->GetObject()->GetParent()->GetItems();
    const ITemplateObject* object = node->GetObject();
    const bool first = items->GetCount() > 0 && items->GetItem(0) == object;
    const bool second = items->GetCount() > 1 && items->GetItem(1) == object;
    const IElement* head = elementAt(items, 0);
    const bool headerBefore = head != nullptr && head->IsHeaderElement();
    if (!footer) return first && !node->IsHeaderElement();
    return !node->IsFooterElement() && (first || (second && headerBefore));
}

// For header and footer elements the command takes the role away. Groups other than ET_And are
// truly converted. An ET_And element qualifies only with a preset that is not applicable, which is
// the state expandPreset requires; a plain AND group is already what the command would make.
bool CObjectsTreeCommands::canConvertToGroup(const CTemplateObjectPres* node) const
{
    if (!isElement(node) || isAlternative(node)) return false;
    const int type = node->GetElementType();
    if (!isGroupType(type)) return false;
    if (node->IsHeaderElement() || node->IsFooterElement() || type != ET_And) return true;
    const IPresetManager* preset = node->GetElement()->GetConversionManager();
    return preset != nullptr && !preset->IsPresetApplicable();
}

// Tells whether the tree takes the command at all, not whether it is enabled. A command such as
// ID_ADD_LOGO is taken and then answered as not available.
bool CObjectsTreeCommands::WantsCommand(int id) const
{
    // Without an alternative to match the frame matches the whole layout on its own pages.
    if (id == ID_MATCH_LAYOUT) return alternativeToMatch() >= 0;
    return IsTreeCommand(id);
}

// ---- Update requests ----

CObjectsTreeCommandState CObjectsTreeCommands::GetState(int id) const
{
    CObjectsTreeCommandState state;
    CObjectTreePres* tree = m_host.GetTreePresentation();
    if (tree == nullptr) return state;
    CTemplateObjectPres* node = selection();
    CTemplateObjectPres* element = selectedElement();
    ITemplate* layout = layoutTemplate();
    const bool training = m_host.IsTrainingMode();
    auto hasTargetPages = [&] { return !m_host.GetTargetPages().IsEmpty(); };
    // Works on the captured state, so a text stored there before the call goes out with the
    // answer.
    auto enabled = [&](bool on) {
        state.Enabled = on;
        return state;
    };

    if (id >= ID_ALTERNATIVE_NONE && id <= ID_ALTERNATIVE_LAST) {
        state.Enabled = true;
        state.Radio = true;
        // Id 40600 stands for -1, no alternative, and 40603 for index 2; the entry whose index
        // equals the chosen alternative is checked.
        state.Check = layout != nullptr && layout->GetMatchingAlternative() == id - ID_ALTERNATIVE_NONE - 1 ? 1 : 0;
        return state;
    }
    // The add, block and convert tables are answered before the switch, because their ids have no
    // case there and would end in the internal error of its default branch.
    if (listed(AddElementCommands, id)) return enabled(element != nullptr);
    for (const CTypeOfCommand& entry : BlockCommands) {
        if (entry.Id != id) continue;
        if (node == nullptr || (node->GetObjectType() != TOT_Block && node->GetObjectType() != TOT_Blocks)) return state;
        // A selected block that cannot hold others stands for its parent: the new block would
        // become its sibling. The rule for checkmark groups is therefore tested on the real
        // container, which takes checkmark blocks only.
        const CTemplateObjectPres* container = node->IsBlocksContainer() ? node : node->GetParentPres();
        const bool checkmarks = container->GetObjectType() == TOT_Block && container->GetBlockType() == BT_CheckmarkGroup;
        return enabled(!checkmarks || entry.Type == BT_Checkmark);
    }
    if (listed(ConvertCommands, id)) {
        if (element == nullptr || isAlternative(element)) return state;
        if (id == ID_CONVERT_FIRST_FOUND) return enabled(element->GetElementType() != ET_FirstFound);
        // Converting to the type the element already has is not offered as a command.
        return enabled(ElementCommandToType(id) != element->GetElementType());
    }

    switch (id) {
    case ID_EDIT_CLEAR:
    case ID_EDIT_CUT: return enabled(node != nullptr && CanDeleteObject(node));
    case ID_EDIT_COPY: return enabled(node != nullptr && CanCopyObject(node));
    // A missing clipboard node gives -1 here, so pasting is off while nothing is held.
    case ID_EDIT_PASTE: return enabled(node != nullptr && GetPastePosition(m_host.GetClipboard(), node, m_host.IsClipboardCopy()) >= 0);
    case ID_DELETE_CHILDREN: {
        if (node == nullptr) return state;
        switch (node->GetObjectType()) {
        case TOT_Block:
        case TOT_Element:
        case TOT_Blocks:
        case TOT_PraxelNames: return enabled(node->GetChildCount() >= 1);
        case TOT_ClassificationTree:
        // The first row of the tree is the layout-name list and that of a class is its layout.
        // Neither is a child class, so there is something to delete only from two rows on.
        case TOT_ClassificationNode: return enabled(node->GetChildCount() >= 2);
        default: return state;
        }
    }
    case ID_ADD_LOGO: return state;
    case ID_ADD_CLASS:
        return enabled(node != nullptr && (node->GetObjectType() == TOT_ClassificationNode || node->GetObjectType() == TOT_ClassificationTree));
    case ID_ADD_LAYOUT_NAME:
        return enabled(node != nullptr && (node->GetObjectType() == TOT_PraxelName || node->GetObjectType() == TOT_PraxelNames));
    case ID_ADD_ALTERNATIVE: return enabled(layout != nullptr);
    case ID_CONVERT_GROUP: return enabled(canConvertToGroup(element));
    case ID_CONVERT_HEADER: return enabled(canMakeHeaderOrFooter(element, false));
    case ID_CONVERT_FOOTER: return enabled(canMakeHeaderOrFooter(element, true));
    case ID_EXPAND_PRESET:
    case ID_COLLAPSE_PRESET: {
        const IPresetManager* preset = element ? element->GetElement()->GetConversionManager() : nullptr;
        // One comparison serves both ids: an applicable preset enables collapsing, one that is not
        // applicable enables expanding. Exactly one of the two is on when the element has a
        // preset.
        return enabled(preset != nullptr && preset->IsPresetApplicable() == (id == ID_COLLAPSE_PRESET));
    }
    case ID_ADD_HEADER:
        return enabled(element != nullptr && !isClassifier() && GetHeaderFooterElement(element->GetObject(), false) == nullptr);
    case ID_ADD_FOOTER:
        return enabled(element != nullptr && !isClassifier() && GetHeaderFooterElement(element->GetObject(), true) == nullptr);
    case ID_ENABLE:
        // The text names what the command would do, so a disabled object shows the text for
        // enabling. It is set even when the command itself is off.
        if (node != nullptr) state.Text = CMessage(node->GetObject()->IsDisabled() ? "MSG_SH_ENABLE" : "MSG_SH_DISABLE").UnicodeStr();
        return enabled(canEnableDisable(node));
    case ID_BUILD:
    case ID_PREPARE_BUILD: return enabled(true);
    case ID_SELECT_LAYOUT: {
        const int alternative = selectedAlternativeIndex();
        // This test also covers a missing layout, for which the index is -1; the layout can be
        // used below without a check of its own.
        if (alternative < 0) return state;
        const bool matching = layout->GetMatchingAlternative() == alternative;
        state.Text = CMessage(matching ? "MSG_SH_DESELECT_LAYOUT" : "MSG_SH_SELECT_LAYOUT")
                         .SubstParam(ShortenForMenu(layout->GetAlternative(alternative)->GetName()));
        return enabled(true);
    }
    case ID_MATCH_LAYOUT: {
        const int alternative = alternativeToMatch();
        if (layout == nullptr || training || node == nullptr || alternative < 0) return state;
        const ITemplateObject* matched = layout->GetAlternative(alternative);
        // The text is set before the last conditions are tested, so a command that is off for lack
        // of target pages still names the alternative.
        state.Text = CMessage("MSG_SH_MATCH_LAYOUT").SubstParam(ShortenForMenu(matched->GetName()));
        return enabled(!matched->IsDisabled() && hasTargetPages());
    }
    case ID_MATCH_ELEMENT: {
        CBatch* batch = currentBatch();
        // Unlike matching a layout or a header, this also asks for opened pages in the batch.
        return enabled(element != nullptr && !training && !element->GetObject()->IsDisabled() && batch != nullptr &&
                       batch->HasOpenedPages() && hasTargetPages());
    }
    case ID_MATCH_HEADER:
    case ID_MATCH_FOOTER: {
        if (element == nullptr || isClassifier() || training) return state;
        const ITemplateObject* role = GetHeaderFooterElement(element->GetObject(), id == ID_MATCH_FOOTER);
        return enabled(role != nullptr && !role->IsDisabled() && hasTargetPages());
    }
    case ID_IMPORT_INTO_ALTERNATIVE: return enabled(element != nullptr && layout != nullptr && selectedAlternativeIndex() >= 0);
    case ID_IMPORT_AS_ALTERNATIVES: return enabled(layout != nullptr);
    case ID_IMPORT_INTO_CLASS: return enabled(node != nullptr && node->GetObjectType() == TOT_ClassificationNode);
    case ID_CLASSIFICATION_STATISTICS:
        return enabled(node != nullptr && (node->GetObjectType() == TOT_PraxelName || node->GetObjectType() == TOT_PraxelNames));
    case ID_TRAIN_PARAMETERS:
        return enabled(element != nullptr && layout != nullptr && !training && !element->GetObject()->IsDisabled() &&
                       IsTrainableElementType(element->GetElementType()));
    case ID_TRAIN_RELATIONS:
    case ID_CORRECT_RELATIONS: return enabled(layout != nullptr && !training && canTrainRelations(element));
    default: TOBJ_INTERNAL_ERROR();
    }
}

// ---- Commands ----

void CObjectsTreeCommands::Run(int id)
{
    CObjectTreePres* tree = m_host.GetTreePresentation();
    // The state is worked out again at the moment of running, because the selection may have
    // changed since the menu was drawn. The methods called below depend on it: several of them use
    // the selection without testing it for null.
    if (tree == nullptr || !GetState(id).Enabled) return;
    if (id >= ID_ALTERNATIVE_NONE && id <= ID_ALTERNATIVE_LAST) {
        ITemplate* layout = layoutTemplate();
        // GetState enables the whole id range whatever the number of alternatives, so the upper
        // bound is checked here. With three alternatives 40603 is the last id allowed.
        if (layout == nullptr || id > ID_ALTERNATIVE_NONE + layout->GetAlternativeCount()) TOBJ_INTERNAL_ERROR();
        chooseMatchingAlternative(id == ID_ALTERNATIVE_NONE ? -1 : id - ID_ALTERNATIVE_NONE - 1);
        return;
    }
    if (listed(AddElementCommands, id)) return addSubElement(id);
    for (const CTypeOfCommand& entry : BlockCommands)
        if (entry.Id == id) return addBlockCommand(id);
    if (listed(ConvertCommands, id)) return convert(id);

    switch (id) {
    case ID_EDIT_CLEAR: return deleteSelected();
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
        if (selection() == nullptr) TOBJ_INTERNAL_ERROR();
        // Cutting changes nothing in the tree yet. Both commands only hold the node, the flag
        // telling a copy from a cut, and a cut node moves when it is pasted.
        m_host.SetClipboard(selection(), id == ID_EDIT_COPY);
        return;
    case ID_EDIT_PASTE: return paste();
    case ID_DELETE_CHILDREN: return deleteChildren();
    case ID_ADD_CLASS: {
        CClassificationNodePres* made = selection()->CreateClassificationNode(nullptr);
        made->MarkModified();
        m_host.ShowNewObject(made);
        return;
    }
    case ID_ADD_LAYOUT_NAME: {
        CTemplateObjectPres* node = selection();
        const bool list = node->GetObjectType() == TOT_PraxelNames;
        // The name is made by the list node in both cases: by the selected node when it is the
        // list, otherwise by the selected name's parent, with the selected name passed along.
        CPraxelNamePres* made = (list ? node : node->GetParentPres())->CreatePraxelName(list ? nullptr : node);
        made->MarkModified();
        m_host.ShowNewObject(made);
        refreshBatchRows();
        return;
    }
    case ID_ADD_ALTERNATIVE: return addAlternative();
    case ID_CONVERT_GROUP: return convertToGroup();
    case ID_CONVERT_HEADER:
    case ID_CONVERT_FOOTER: return makeHeaderOrFooter(id == ID_CONVERT_FOOTER);
    case ID_EXPAND_PRESET: return expandPreset(selectedElement());
    case ID_COLLAPSE_PRESET: return collapsePreset(selectedElement());
    case ID_ADD_HEADER:
    case ID_ADD_FOOTER: return addHeaderOrFooter(id == ID_ADD_FOOTER);
    case ID_ENABLE: return toggleDisabled();
    case ID_BUILD: return tree->BuildOrFail();
    case ID_PREPARE_BUILD: tree->PrepareBuild(); return;
    case ID_SELECT_LAYOUT: {
        const int alternative = selectedAlternativeIndex();
        // Works as a toggle: running it on the alternative already chosen passes -1, which clears
        // the choice.
        chooseMatchingAlternative(alternative == layoutTemplate()->GetMatchingAlternative() ? -1 : alternative);
        return;
    }
    case ID_MATCH_LAYOUT: {
        const int alternative = alternativeToMatch();
        if (alternative < 0) TOBJ_INTERNAL_ERROR();
        currentBatch()->MatchAlternative(m_host.GetTargetPages(), alternative);
        return;
    }
    case ID_MATCH_ELEMENT: return matchElement(selectedElement()->GetElement());
    case ID_MATCH_HEADER:
    case ID_MATCH_FOOTER: {
        ITemplateObject* role = GetHeaderFooterElement(selectedElement()->GetObject(), id == ID_MATCH_FOOTER);
        if (role == nullptr) TOBJ_INTERNAL_ERROR();
        return matchElement(EngineObjectAs<IElement>(role));
    }
    case ID_IMPORT_INTO_ALTERNATIVE:
    case ID_IMPORT_AS_ALTERNATIVES: return importTemplate(id == ID_IMPORT_INTO_ALTERNATIVE);
    case ID_IMPORT_INTO_CLASS: return importIntoClass();
    case ID_TRAIN_PARAMETERS:
    case ID_TRAIN_RELATIONS:
    case ID_CORRECT_RELATIONS: return trainElement(id);
    case ID_CLASSIFICATION_STATISTICS: {
        CTemplateObjectPres* node = selection();
        if (node == nullptr || (node->GetObjectType() != TOT_PraxelName && node->GetObjectType() != TOT_PraxelNames))
            TOBJ_INTERNAL_ERROR();
        return m_host.ShowClassificationStatistics(node, node->GetObjectType() == TOT_PraxelName);
    }
    default: TOBJ_INTERNAL_ERROR();
    }
}

// The closing step of changes that reach beyond one node. `namesChanged` is set when alternatives
// or layout names came or went, in which case the batch's rows are refreshed as well.
void CObjectsTreeCommands::afterStructureChange(bool namesChanged)
{
    if (CObjectTreePres* tree = m_host.GetTreePresentation()) tree->SetModified();
    if (namesChanged) refreshBatchRows();
    m_host.ReloadVisiblePages();
}

// ---- Deleting ----

bool CObjectsTreeCommands::DeleteObject(CTemplateObjectPres* node)
{
    // Keeps the node alive through its own deletion, so the closing IndexOfChild call still has a
    // valid pointer to look for.
    const CPtr<CTemplateObjectPres> keep(node);
    CTemplateObjectPres* parent = node->GetParentPres();
    if (parent == nullptr) TOBJ_INTERNAL_ERROR();
    node->CloseDialogs();
    // Checked before the clipboard and the tree are touched, so that a refusal for a table block
    // being edited leaves both as they were.
    if (node->GetObjectType() == TOT_Block && node->GetBlockType() == BT_Table)
        m_host.CheckTableElementNotEdited(EngineObjectAs<IBlock>(node->GetObject()));
    // Taken before the deletion, while the node still has an index to count from. Nothing new is
    // selected when the node was the last child.
    const CPtr<CTemplateObjectPres> next(parent->GetChildPres(parent->IndexOfChild(node) + 1));
    const CTemplateObjectPres* held = m_host.GetClipboard();
    // The held node may lie anywhere in the subtree that goes; leaving it on the clipboard would
    // let a later paste use a deleted object.
    if (held != nullptr && node->Find(held->GetObject()) != nullptr) m_host.ClearClipboard();
    node->Delete();
    if (next) m_host.SelectNode(next);
    // Reports whether the node really left its parent. The loop in deleteChildren relies on this
    // to know whether it must step on.
    return parent->IndexOfChild(node) < 0;
}

void CObjectsTreeCommands::deleteSelected()
{
    CTemplateObjectPres* node = selection();
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    if (!ask(CMessage("MSG_SH_ASK_DELETE_TEMPLATE_OBJECT").SubstParam(ShortenForMenu(fullNameOf(node))))) return;
    // This and the layout-name test below are read before the deletion, because the node must not
    // be asked about its kind afterwards.
    const bool alternative = isAlternative(node);
    if (alternative && !queryCloseBlockDialogs()) return;
    const bool name = node->GetObjectType() == TOT_PraxelName;
    {
        CWaitScope wait(nullptr);
        DeleteObject(node);
    }
    if (alternative) m_host.RefreshAlternativeMarks();
    afterStructureChange(alternative || name);
}

void CObjectsTreeCommands::deleteChildren()
{
    CTemplateObjectPres* node = selection();
    CUnicodeString question;
    switch (node->GetObjectType()) {
    case TOT_Block: question = CMessage("MSG_SH_ASK_DELETE_CHILD_BLOCKS").SubstParam(fullNameOf(node)); break;
    case TOT_Element: question = CMessage("MSG_SH_ASK_DELETE_CHILD_ELEMENTS").SubstParam(fullNameOf(node)); break;
    case TOT_Blocks: question = CMessage("MSG_SH_ASK_DELETE_BLOCKS").UnicodeStr(); break;
    case TOT_ClassificationTree: question = CMessage("MSG_SH_ASK_DELETE_ALL_CLASSES").UnicodeStr(); break;
    case TOT_ClassificationNode: question = CMessage("MSG_SH_ASK_DELETE_CHILD_CLASSES").SubstParam(fullNameOf(node)); break;
    case TOT_PraxelNames: question = CMessage("MSG_SH_ASK_DELETE_PRAXEL_NAMES").UnicodeStr(); break;
    default: TOBJ_INTERNAL_ERROR();
    }
    if (!ask(question)) return;
    {
        CWaitScope wait(nullptr);
        // A child that may not go (a class's layout) or that a sheet keeps (a table block being
        // edited) is stepped over, so the walk always ends.
        for (int index = 0; CTemplateObjectPres* child = node->GetChildPres(index);) {
            // When a child goes, the next one slides into its index, so the index grows only past
            // a child that stays. For a class with its layout and the classes A and B, the layout
            // is passed at index 0, then A and B are both deleted at index 1.
            bool deleted = false;
            if (CanDeleteObject(child)) {
                try {
                    deleted = DeleteObject(child);
                } catch (const TObj::CUserException&) {
                    // Only a refusal meant for the user is swallowed, and the child is then
                    // stepped over. Other exceptions end the command.
                    deleted = false;
                }
            }
            if (!deleted) index++;
        }
    }
    const bool alternative = isAlternative(node);
    if (alternative || node->GetObjectType() == TOT_PraxelNames) refreshBatchRows();
    node->MarkModified();
    afterStructureChange(false);
}

// ---- Clipboard ----

void CObjectsTreeCommands::paste()
{
    CTemplateObjectPres* target = selection();
    // Held by a counted pointer, since the clipboard may let go of the node during the drop or
    // when it is set anew below.
    const CPtr<CTemplateObjectPres> held(m_host.GetClipboard());
    const bool copy = m_host.IsClipboardCopy();
    const int position = GetPastePosition(held, target, copy);
    if (position < 0) {
        // Nowhere to go: a held cut becomes a copy without its mark.
        if (held) m_host.SetClipboard(held, true);
        return;
    }
    ObjectsTreeRules::Drop(held, target, position, copy, m_host);
    // A cut goes once: the moved node is no longer held, whether or not the pane dropped it.
    if (!copy) m_host.SetClipboard(nullptr, true);
}

// ---- Adding ----

void CObjectsTreeCommands::addSubElement(int id)
{
    CTemplateObjectPres* node = selectedElement();
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    const int type = ElementCommandToType(id);
    IElement* element = node->GetElement();
    // Read once, before the new element is made, because both the place and the purpose of the new
    // element depend on what was selected.
    const int selectedType = element->GetElementType();
    // Into a group (a plain AND group, not a key-value element), else right after the selection.
    const bool into = (selectedType == ET_And && element->GetBaseElementType() == 0) || selectedType == ET_Or ||
                      selectedType == ET_FirstFound || selectedType == ET_Repeatable;
    // With a group selected the new element goes inside and no neighbour is passed. With a static
    // text selected it becomes a sibling, and the text is passed as the element to follow.
    CTemplateObjectPres* parent = into ? node : node->GetParentPres();
    // 40163 and 40187 both map to ET_And, so the type alone cannot tell them apart; the last
    // argument marks the labeled kind.
    CElementPres* made = parent->CreateChildElement(type, CUnicodeString(), into ? nullptr : node, id == ID_ADD_LABELED);
    // The test looks at the selected element, so only what is added into a first-found group
    // becomes optional. An element added beside one of the group's members does not get this
    // purpose.
    if (selectedType == ET_FirstFound) made->GetElement()->SetPurpose(EP_Optional);
    made->MarkModified();
    m_host.ShowNewObject(made);
}

// Adds an element even when none is selected, by finding a suitable alternative itself. It uses
// the same rule for groups as addSubElement, but never passes a neighbour to follow, and it
// returns the new node to the caller.
CTemplateObjectPres* CObjectsTreeCommands::AddElement(int elementType)
{
    CObjectTreePres* tree = m_host.GetTreePresentation();
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    CTemplateObjectPres* node = selection();
    CTemplateObjectPres* parent = nullptr;
    if (isElement(node)) {
        const IElement* element = node->GetElement();
        const int type = element->GetElementType();
        const bool into = type == ET_Or || type == ET_FirstFound || type == ET_Repeatable ||
                          (type == ET_And && element->GetBaseElementType() == 0);
        parent = into ? node : node->GetParentPres();
    } else {
        CTemplateObjectPres* owner = nullptr;
        if (node != nullptr && node->GetObjectType() == TOT_ClassificationNode) {
            // A selected class receives the element in its own layout. With something else
            // selected in a classifier, the first class is used, and one is made if there is none
            // yet.
            owner = node;
        } else if (isClassifier()) {
            CTemplateObjectPres* root = tree->GetRootPresentation();
            // The root's first row is the layout-name list; classes follow it.
            owner = root->GetChildPres(1);
            if (owner == nullptr) owner = root->CreateClassificationNode(nullptr);
        }
        // A class's first row is its layout, whose first row is the blocks container.
        CTemplateObjectPres* layoutNode = owner ? owner->GetChildPres(0) : tree->GetRootPresentation();
        // Row 1 is the first alternative, as row 0 holds the blocks. A layout without one is an
        // internal error, since there would be nothing to hold the element.
        parent = layoutNode ? layoutNode->GetChildPres(1) : nullptr;
        if (parent == nullptr) TOBJ_INTERNAL_ERROR();
    }
    // An ET_And element made this way is the labeled kind, unlike in addSubElement, where the
    // command id decides.
    CElementPres* made = parent->CreateChildElement(elementType, CUnicodeString(), nullptr, elementType == ET_And);
    made->MarkModified();
    m_host.SelectNode(made);
    return made;
}

// A null container stands for the root's first row. Whatever is passed must be able to hold
// blocks; a plain block is an internal error, so callers pass its parent instead, as
// addBlockCommand does.
CTemplateObjectPres* CObjectsTreeCommands::AddBlock(int blockType, bool repeatable, CTemplateObjectPres* container)
{
    CObjectTreePres* tree = m_host.GetTreePresentation();
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    if (container == nullptr) container = tree->GetRootPresentation()->GetChildPres(0);
    if (container == nullptr || !container->IsBlocksContainer()) TOBJ_INTERNAL_ERROR();
    CBlockPres* made = container->CreateBlock(blockType, repeatable, nullptr);
    if (made == nullptr) TOBJ_INTERNAL_ERROR();
    made->MarkModified();
    m_host.ShowNewObject(made);
    return made;
}

void CObjectsTreeCommands::addBlockCommand(int id)
{
    CWaitScope wait(nullptr);
    CTemplateObjectPres* node = selection();
    if (node == nullptr || (node->GetObjectType() != TOT_Block && node->GetObjectType() != TOT_Blocks)) TOBJ_INTERNAL_ERROR();
    // 40526 and 40530 both map to BT_Group; the second argument is what makes the block of 40530
    // repeatable.
    AddBlock(BlockCommandToType(id), id == ID_ADD_REPEATABLE_BLOCK, node->IsBlocksContainer() ? node : node->GetParentPres());
}

void CObjectsTreeCommands::addAlternative()
{
    // Asked before the template is changed, so a user who keeps a block dialog open gets no
    // half-added alternative.
    if (!queryCloseBlockDialogs()) return;
    CWaitScope wait(nullptr);
    ITemplate* layout = layoutTemplate();
    // The template's items are its blocks container and then its alternatives.
    IElement* created = EngineObjectAs<ICompoundElement>(layout)->CreateSubElement(ET_And, false, CUnicodeString(),
        layout->GetAlternativeCount() + 1);
    // The engine's element comes first, at index 3 when there are two alternatives, as index 0 is
    // the blocks container. The node is then built around it and attached below the root.
    const CPtr<CTemplateObjectPres> made = new CElementPres(EngineObjectAs<ITemplateObject>(created));
    made->Attach(m_host.GetTreePresentation()->GetRootPresentation(), -1);
    layout->SelectAlternative(-1);
    made->MarkModified();
    m_host.SelectNode(made);
    m_host.RefreshAlternativeMarks();
    afterStructureChange(true);
}

// ---- Converting ----

bool CObjectsTreeCommands::confirmConversion(CTemplateObjectPres* node) const
{
    // The order matters: the block dialogs are asked to close only after the user has agreed to
    // the conversion.
    return ask(CMessage("MSG_SH_ASK_CONVERT_ELEMENT").SubstParam(fullNameOf(node))) && queryCloseBlockDialogs();
}

// Replaces the node as well as the engine's element, because the conversion returns another
// element object to show. The caller must go on with the returned node, as the old one has left
// the tree. Alternatives cannot be converted.
CTemplateObjectPres* CObjectsTreeCommands::ConvertElement(CTemplateObjectPres* node, int elementType)
{
    if (isAlternative(node)) TOBJ_INTERNAL_ERROR();
    CWaitScope wait(nullptr);
    const CPtr<CTemplateObjectPres> keep(node);
    CTemplateObjectPres* parent = node->GetParentPres();
    // Taken before the old node is removed, so that the new one can be attached at the same place
    // among its siblings.
    const int index = parent->IndexOfChild(node);
    node->CloseDialogs();
    // The engine first: when it refuses, the node and everything below it stay as they were.
    IElement* converted = node->GetElement()->ConvertTo(elementType);
    const CTemplateObjectPres* held = m_host.GetClipboard();
    // The old subtree is about to leave the tree, so a clipboard node inside it is let go first.
    // This comes after the engine's conversion, which keeps the clipboard intact when the engine
    // refuses.
    if (held != nullptr && node->Find(held->GetObject()) != nullptr) m_host.ClearClipboard();
    parent->RemoveChild(node);
    const CPtr<CTemplateObjectPres> made = new CElementPres(EngineObjectAs<ITemplateObject>(converted));
    made->Attach(parent, index);
    made->MarkModified();
    m_host.ShowNewObject(made);
    return made;
}

void CObjectsTreeCommands::convert(int id)
{
    CTemplateObjectPres* node = selectedElement();
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    // Keeps the node alive through the questions and through a move that clearing its role may
    // cause.
    const CPtr<CTemplateObjectPres> keep(node);
    if (!confirmConversion(node)) return;
    if (id == ID_CONVERT_REPEATABLE || id == ID_CONVERT_FIRST_FOUND) {
        // The role is taken away before the type changes, because header and footer elements are
        // expected to be ET_And; convertToGroup raises an internal error for one of another type.
        if (node->IsHeaderElement() || node->IsFooterElement()) clearHeaderFooterRole(node);
        const int type = node->GetElementType();
        // Only groups become repeatable or first-found groups, and a first-found group is not
        // converted to its own kind. The menu offers these two commands for groups without a
        // preset.
        if (!(type == ET_And || type == ET_Or || type == ET_Repeatable || (type == ET_FirstFound && id != ID_CONVERT_FIRST_FOUND)))
            TOBJ_INTERNAL_ERROR();
    }
    ConvertElement(node, ElementCommandToType(id));
}

// Covers three cases. A header or footer element just loses its role and stays an AND group. An
// ET_And element with a base type has its preset expanded and is then converted. Other groups go
// straight to the conversion.
void CObjectsTreeCommands::convertToGroup()
{
    CTemplateObjectPres* node = selectedElement();
    if (node == nullptr || isAlternative(node)) TOBJ_INTERNAL_ERROR();
    const CPtr<CTemplateObjectPres> keep(node);
    if (!confirmConversion(node)) return;
    if (node->IsHeaderElement() || node->IsFooterElement()) {
        if (node->GetElementType() != ET_And) TOBJ_INTERNAL_ERROR();
        clearHeaderFooterRole(node);
        return;
    }
    if (node->GetElementType() == ET_And) {
        if (node->GetElement()->GetBaseElementType() == 0) TOBJ_INTERNAL_ERROR();
        expandPreset(node);
    }
    // Also runs after expandPreset, so the expanded element is replaced by one converted to
    // ET_And. The confirmation above covers both steps, and the user is asked once.
    ConvertElement(node, ET_And);
}

void CObjectsTreeCommands::clearHeaderFooterRole(CTemplateObjectPres* node)
{
    IElement* element = node->GetElement();
    if (element->IsHeaderElement()) {
        element->SetHeaderElement(false);
        // The footer stays first: the former header goes after it.
        CTemplateObjectPres* parent = node->GetParentPres();
        // From [header, footer, X] the former header moves behind the footer, giving [footer,
        // former header, X]. Left in front, it would hide the footer from GetHeaderFooterElement,
        // which accepts a footer at position 1 only behind a header.
        CTemplateObjectPres* next = parent->GetChildPres(parent->IndexOfChild(node) + 1);
        if (isElement(next) && next->IsFooterElement()) ObjectsTreeRules::Drop(node, next, TDP_After, false, m_host);
    } else if (element->IsFooterElement()) {
        element->SetFooterElement(false);
    }
    node->MarkModified();
}

// Turns the selected group into the header or footer, converting it to ET_And first when it is
// another kind of group. The role is set on the result of that conversion, since the selected node
// is then no longer in the tree.
void CObjectsTreeCommands::makeHeaderOrFooter(bool footer)
{
    CTemplateObjectPres* node = selectedElement();
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    CPtr<CTemplateObjectPres> target(node);
    if (node->GetElementType() != ET_And) {
        if (!confirmConversion(node)) return;
        // From here on the converted node is used; `node` points to the one that was replaced.
        target = ConvertElement(node, ET_And);
    }
    IElement* element = target->GetElement();
    if (!footer) {
        // An element carries one role at a time, so the opposite one is cleared before the new one
        // is set.
        if (element->IsFooterElement()) element->SetFooterElement(false);
        element->SetHeaderElement(true);
    } else {
        if (element->IsHeaderElement()) {
            CTemplateObjectPres* parent = target->GetParentPres();
            CTemplateObjectPres* next = parent->GetChildPres(parent->IndexOfChild(target) + 1);
            // A header that becomes the footer may have the present footer right behind it. That
            // one loses its role first, or [header, footer] would turn into two footers.
            if (isElement(next) && next->IsFooterElement()) {
                next->GetElement()->SetFooterElement(false);
                next->MarkModified();
            }
            element->SetHeaderElement(false);
        }
        element->SetFooterElement(true);
    }
    target->MarkModified();
}

// ---- Presets ----

void CObjectsTreeCommands::expandPreset(CTemplateObjectPres* node)
{
    IElement* element = node->GetElement();
    IPresetManager* preset = element->GetPresetManager();
    // Requires an element with a base type whose preset is not applicable, the same state in which
    // GetState enables the command.
    if (element->GetBaseElementType() == 0 || preset == nullptr || preset->IsPresetApplicable()) TOBJ_INTERNAL_ERROR();
    node->CloseDialogs();
    CWaitScope wait(nullptr);
    preset->ExpandPreset();
    // The engine's element has its sub-elements only after ExpandPreset, so the nodes for them are
    // built here and the row is then opened to show them.
    node->CreateChildren();
    if (IObjectsTreeView* view = node->GetView()) view->ExpandItem(node);
    node->MarkModified();
}

void CObjectsTreeCommands::collapsePreset(CTemplateObjectPres* node)
{
    IElement* element = node->GetElement();
    IPresetManager* preset = element->GetPresetManager();
    // The reverse condition of expandPreset: here the preset must be applicable. The user is asked
    // after this check and before anything is closed or deleted.
    if (element->GetBaseElementType() == 0 || preset == nullptr || !preset->IsPresetApplicable()) TOBJ_INTERNAL_ERROR();
    if (!ask(CMessage("MSG_COLLAPSE_PRESET_WARNING").UnicodeStr(), MB_YES_NO)) return;
    CWaitScope wait(nullptr);
    node->CloseDialogs();
    const CTemplateObjectPres* held = m_host.GetClipboard();
    // The element itself survives the collapse, so holding it is fine; only a held node from below
    // it has to be let go.
    if (held != nullptr && held != node && node->Find(held->GetObject()) != nullptr) m_host.ClearClipboard();
    // The nodes below are deleted before the engine folds the element, so that none is left
    // showing a sub-element that has gone.
    node->DeleteChildren();
    preset->CollapsePreset();
    node->MarkModified();
}

// ---- Header and footer elements ----

void CObjectsTreeCommands::addHeaderOrFooter(bool footer)
{
    CWaitScope wait(nullptr);
    // The selection may be any element, however deep; the new one always becomes an item of its
    // alternative.
    ITemplateObject* alternative = GetTopLevelElement(selectedElement()->GetObject());
    CTemplateObjectPres* alternativeNode = m_host.GetTreePresentation()->FindPresentation(alternative);
    if (alternativeNode == nullptr || GetHeaderFooterElement(alternative, footer) != nullptr) TOBJ_INTERNAL_ERROR();
    // The header takes position 0. A footer takes position 1 behind an existing header and
    // position 0 without one, which are the places where GetHeaderFooterElement looks.
    const int index = footer && GetHeaderFooterElement(alternative, false) != nullptr ? 1 : 0;
    IElement* created = EngineObjectAs<ICompoundElement>(alternative)->CreateSubElement(ET_And, false, CUnicodeString(), index);
    auto* object = EngineObjectAs<ITemplateObject>(created);
    CAbsoluteSearchArea area;
    if (footer) {
        // The role and the pages to search go together: a footer is searched on the last page, a
        // header on page 1.
        created->SetFooterElement(true);
        area.PageSet = PS_Last;
    } else {
        created->SetHeaderElement(true);
        area.PageSet = PS_Range;
        area.Pages.Add(1);
    }
    TObj::CArray<CAbsoluteSearchArea> areas;
    areas.Add(area);
    created->SetAbsoluteSearchAreas(areas);
    created->SetUseAbsoluteSearchArea(true);
    try {
        // Named only after it was created, because the element itself has to judge a name. The
        // first one accepted is taken, for example "Footer1" when "Footer" is refused.
        object->SetName(MakeRoleName(CUnicodeString(footer ? u"Footer" : u"Header"), [object](const CUnicodeString& name) {
            CUnicodeString error;
            return object->CheckName(name, error);
        }));
    } catch (...) {
        // No name fits: the half-made element goes again.
        object->Delete();
        throw;
    }
    // The node is made last, so a failure while naming has no node to take back from the tree.
    const CPtr<CTemplateObjectPres> made = new CElementPres(object);
    made->Attach(alternativeNode, index);
    made->MarkModified();
    m_host.ShowNewObject(made);
}

// ---- Switching objects off ----

void CObjectsTreeCommands::toggleDisabled()
{
    CTemplateObjectPres* node = selection();
    // Block dialogs are asked about only when a whole alternative is switched; the node's own
    // dialogs are closed in either case.
    if (isAlternative(node) && !queryCloseBlockDialogs()) return;
    CWaitScope wait(nullptr);
    node->CloseDialogs();
    ITemplateObject* object = node->GetObject();
    object->SetDisabled(!object->IsDisabled());
    node->MarkModified();
    // The entire pane is redrawn, not just the node's row.
    m_host.InvalidateAll();
}

// ---- Alternatives and matching ----

void CObjectsTreeCommands::chooseMatchingAlternative(int index)
{
    ITemplate* layout = layoutTemplate();
    if (layout == nullptr) TOBJ_INTERNAL_ERROR();
    // An index of -1 clears the choice. The change belongs to the template as a whole, so the root
    // is marked modified rather than the alternative's node.
    layout->SetMatchingAlternative(index);
    CTemplateObjectPres* root = m_host.GetTreePresentation()->GetRootPresentation();
    root->MarkModified();
    m_host.RefreshAlternativeMarks();
}

void CObjectsTreeCommands::matchElement(IElement* element)
{
    CBatch* batch = currentBatch();
    if (batch == nullptr || element == nullptr) TOBJ_INTERNAL_ERROR();
    // `element` may be the selected one or the header or footer found for it, so this does not
    // look at the selection again.
    batch->MatchElement(element, m_host.GetTargetPages());
    // Asked again after matching, as matching a header or footer is enabled without opened pages.
    if (batch->HasOpenedPages()) m_host.FocusHypothesisView();
}

// ---- Importing ----

TObj::CPtr<ITemplate> CObjectsTreeCommands::loadTemplateFile()
{
    const CUnicodeString path = m_host.ChooseTemplateFile();
    // An empty path means that no file was chosen. The null result tells the callers to stop, and
    // property sheets stay open because they are closed only after this test.
    if (path.IsEmpty()) return {};
    m_host.CloseAllPropertySheets();
    CProject* project = GetCurrentProject();
    if (project == nullptr) TOBJ_INTERNAL_ERROR();
    CPtr<ITemplate> loaded;
    {
        CBatchProcess scope(CMessage("MSG_SH_OPENING_PROJECT").UnicodeStr(), TBatchProcessKind::Plain);
        // The inner block ends the progress scope before the result is checked, so it is over by
        // the time callers show questions or messages.
        loaded = project->LoadTemplate(path, true);
    }
    if (!loaded) TOBJ_INTERNAL_ERROR();
    return loaded;
}

// With `intoAlternative` the file goes into the selected alternative, otherwise its alternatives
// are added as new ones, which an index of -1 stands for.
void CObjectsTreeCommands::importTemplate(bool intoAlternative)
{
    int alternative = -1;
    if (intoAlternative) {
        alternative = selectedAlternativeIndex();
        if (alternative < 0) TOBJ_INTERNAL_ERROR();
    }
    const CPtr<ITemplate> loaded = loadTemplateFile();
    if (!loaded) return;
    // One alternative cannot take in several. The user is asked whether to add them as new ones,
    // and the index falls back to -1; a refusal leaves the layout unchanged.
    if (loaded->GetAlternativeCount() > 1 && alternative >= 0) {
        if (!ask(CMessage("MSG_SH_ADD_AS_NEW_ALTERNATIVE_REQUEST").UnicodeStr())) return;
        alternative = -1;
    }
    CUnicodeString message;
    auto* tree = EngineObjectAs<CTemplateTreePres>(m_host.GetTreePresentation());
    // `message` has two uses: the reason when the import fails, and remarks to show when it
    // succeeds. An empty one after success shows nothing.
    if (!tree->ImportTemplate(loaded, alternative, message))
        TObj::MessageBoxW(CMessage("MSG_SH_CANNOT_IMPORT_TEMPLATE").SubstParam(message), MB_EXCLAMATION_OK);
    else if (!message.IsEmpty())
        TObj::MessageBoxW(message, MB_INFORMATION_OK);
    // Runs after a failed import too, so the marks and the pages are refreshed in both cases.
    m_host.RefreshAlternativeMarks();
    afterStructureChange(true);
}

void CObjectsTreeCommands::importIntoClass()
{
    CTemplateObjectPres* node = selection();
    if (node == nullptr || node->GetObjectType() != TOT_ClassificationNode) TOBJ_INTERNAL_ERROR();
    // Held because choosing the file, closing the property sheets and picking an alternative all
    // happen before the node is used again.
    const CPtr<CTemplateObjectPres> keep(node);
    const CPtr<ITemplate> loaded = loadTemplateFile();
    if (!loaded) return;
    // A class matches one layout alternative: with several the user picks it.
    int alternative = -1;
    if (loaded->GetAlternativeCount() > 1) {
        alternative = m_host.ChooseLayoutAlternative(loaded);
        // A negative answer means that no alternative was picked, and the class keeps the layout
        // it has. With a single alternative the index stays -1 and nothing is asked.
        if (alternative < 0) return;
    }
    EngineObjectAs<CClassificationNodePres>(node)->SetClassificationNodeTemplate(loaded, alternative);
    node->MarkModified();
    afterStructureChange(false);
}

// ---- Menus ----

void CObjectsTreeCommands::PrepareMenu(IObjectsTreeMenu& menu) const
{
    // Adapts a menu to the selection. Each step first asks whether the menu holds the entry
    // concerned, so one routine serves menus with different contents. Placeholders mark where
    // popups go.
    CTemplateObjectPres* node = selection();
    CTemplateObjectPres* element = selectedElement();
    ITemplate* layout = layoutTemplate();
    const bool classifier = isClassifier();

    if (menu.Contains(ID_ALTERNATIVES_PLACEHOLDER) && layout != nullptr && layout->GetAlternativeCount() != 1) {
        // The popup is inserted before the placeholder is removed, because the placeholder is what
        // marks the place.
        menu.InsertPopupAfter(ID_ALTERNATIVES_PLACEHOLDER, PK_Alternatives,
            CMessage("MSG_SH_SELECT_ALTERNATIVE_LAYOUT").UnicodeStr(), GetAlternativeEntries(layout));
        menu.Remove(ID_ALTERNATIVES_PLACEHOLDER);
    }
    // Choosing an alternative means nothing with a single one (or in a classifier). The frame's
    // match-layout command shares its id with the tree's and stays in the frame's menus.
    if (menu.Contains(ID_SELECT_LAYOUT) && (classifier || layout == nullptr || layout->GetAlternativeCount() == 1))
        menu.Remove(ID_SELECT_LAYOUT);

    if (menu.Contains(ID_CONVERT_PLACEHOLDER) && element != nullptr && !isAlternative(element) &&
        element->GetElementType() != ET_Table) {
        // The conditions above keep GetConvertEntries from being called for an alternative, which
        // it treats as an internal error. Tables get no popup, as they have no conversions to
        // offer.
        menu.InsertPopupAfter(ID_CONVERT_PLACEHOLDER, PK_Convert, CMessage("MSG_SH_CONVERT_ELEMENT_TO").UnicodeStr(),
            GetConvertEntries(element));
        menu.Remove(ID_CONVERT_PLACEHOLDER);
    }

    if (menu.Contains(ID_ADD_HEADER) && classifier) {
        menu.Remove(ID_ADD_HEADER);
        // Header and footer entries come as a pair, so the test for the header entry decides about
        // both.
        menu.RemoveWithSeparator(ID_ADD_FOOTER, false);
        menu.Remove(ID_ADD_TABLE);
    }

    if (menu.Contains(ID_DELETE_CHILDREN) && node != nullptr) {
        // Object types that are not listed below lose the entry. Blocks and elements keep it only
        // when they are of a kind that holds others; whether there is anything to delete is left
        // to GetState.
        bool keep = false;
        switch (node->GetObjectType()) {
        case TOT_Block: keep = node->GetBlockType() == BT_Group || node->GetBlockType() == BT_CheckmarkGroup; break;
        case TOT_Element: keep = node->GetElementType() == ET_And || node->GetElementType() == ET_FirstFound ||
                                 node->GetElementType() == ET_Repeatable; break;
        case TOT_Blocks:
        case TOT_ClassificationTree:
        case TOT_ClassificationNode:
        case TOT_PraxelName:
        case TOT_PraxelNames: keep = true; break;
        default: break;
        }
        if (!keep) menu.Remove(ID_DELETE_CHILDREN);
    }

    if (menu.Contains(ID_TRAIN_PLACEHOLDER) && node != nullptr) {
        // The popup is for elements inside an alternative of a layout project. The placeholder
        // goes in the other cases too, as long as a node is selected, since it does nothing by
        // itself.
        if (!classifier && element != nullptr && !isAlternative(element))
            menu.InsertPopupAfter(ID_TRAIN_PLACEHOLDER, PK_Train, CMessage("MSG_SH_TRAIN_ELEMENT_MENU").UnicodeStr(),
                {{ID_TRAIN_PARAMETERS, CMessage("MSG_SH_TRAIN_ELEMENT_PARAMETERS").UnicodeStr()},
                    {ID_TRAIN_RELATIONS, CMessage("MSG_SH_TRAIN_ELEMENT_RELATIONS").UnicodeStr()},
                    {ID_CORRECT_RELATIONS, CMessage("MSG_SH_CORRECT_ELEMENT_RELATIONS").UnicodeStr()}});
        menu.Remove(ID_TRAIN_PLACEHOLDER);
    }

    if (menu.Contains(ID_IMPORT_INTO_ALTERNATIVE) && classifier) menu.RemoveWithSeparator(ID_IMPORT_INTO_ALTERNATIVE, false);
}

// ---- Training ----

bool CObjectsTreeCommands::canTrainRelations(const CTemplateObjectPres* element) const
{
    // The last condition rules out elements inside a repeatable group. GetState uses this rule to
    // enable the two relation commands, and trainElement checks it again after the sheets and the
    // page were closed.
    return element != nullptr && !isAlternative(element) && !element->GetObject()->IsDisabled() &&
           FindRepeatableAncestor(element->GetObject()) == nullptr;
}

void CObjectsTreeCommands::trainElement(int id)
{
    CTemplateObjectPres* node = selectedElement();
    CBatch* batch = currentBatch();
    if (node == nullptr || isClassifier() || m_host.IsTrainingMode() || batch == nullptr) TOBJ_INTERNAL_ERROR();
    // Sheets and the open page are closed before training starts, so neither shows or holds the
    // element while the adjuster works on it.
    m_host.CloseAllPropertySheets();
    batch->ClosePage();
    CProject* project = GetCurrentProject();
    CTemplateAdjusterPres* adjuster = project != nullptr ? project->GetTemplateAdjuster() : nullptr;
    if (adjuster == nullptr) TOBJ_INTERNAL_ERROR();
    CPageItems pages;
    // Training uses the pages checked in the batch, not the target pages that the matching
    // commands take.
    batch->GetCheckedPageItems(pages);
    // The node may go while a dialog is up (a sheet closing rebuilds nothing, but be safe): hold it.
    const CPtr<CTemplateObjectPres> held(node);
    IElement* element = node->GetElement();

    if (id == ID_TRAIN_PARAMETERS) {
        CPtr<IElement> trained;
        // The trained element comes back separately and is only shown here; when the adjuster
        // reports false nothing is displayed.
        if (adjuster->TrainElementParameters(element, pages, trained)) m_host.ShowTrainedParameters(element, trained);
    } else if (id == ID_TRAIN_RELATIONS) {
        if (!canTrainRelations(node)) TOBJ_INTERNAL_ERROR();
        const CArray<CPtr<ITemplateObject>> references = m_host.ChooseRelationReferences(element);
        // No reference chosen means that the user gave up, and the command ends without calling
        // the adjuster.
        if (references.IsEmpty()) return;
        CArray<CRelation> relations;
        if (adjuster->CreateElementRelations(element, references, pages, relations)) m_host.ShowCreatedRelations(element, relations);
    } else {
        if (!canTrainRelations(node)) TOBJ_INTERNAL_ERROR();
        // The list goes into the adjuster and comes back corrected in the same array. An element
        // without relations that can be corrected gets a message instead.
        CArray<CRelation> relations = CollectCorrectableRelations(element);
        if (relations.IsEmpty()) {
            TObj::MessageBoxW(CMessage("MSG_SH_CORRECT_ELEMENT_RELATIONS_NO_RELATIONS_FOUND").UnicodeStr(), 0);
            return;
        }
        if (adjuster->CorrectElementRelations(element, pages, relations)) m_host.ShowCorrectedRelations(element, relations);
    }
    // Reached whether or not the adjuster succeeded; only the two early returns above skip it.
    node->Update();
}
