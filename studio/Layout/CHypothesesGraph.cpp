/*
 * Builds a tree of hypotheses as rows of nodes, lays it out on a grid of cells and keeps the
 * selection, the collapsed branches and the levels the user has entered. SetMatchingResult starts
 * a first level; buildRows turns the set on top of the level stack into rows, Relayout gives the
 * nodes positions, and the selection methods pass changes to the view and the project. Rows own
 * their nodes, while the selection, the current row and the parent and child links are plain
 * pointers, so the selection is dropped before rows are rebuilt. Collapsing changes visibility
 * only and needs a Relayout afterwards.
 */
#include "Layout/CHypothesesGraph.h"

#include <algorithm>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPoint;
using TObj::CRect;
using TObj::CSize;
using TObj::CUnicodeString;

namespace {

// Side of the square cell each node takes; rows are this high, and neighbouring nodes are at least
// this far apart.
constexpr int Cell = HYPOTHESES_CELL;
// The view mode in which the pages draw the hypotheses of the current row.
constexpr int ElementTestMode = 3;

ITemplateObject* objectOf(IElement* element) { return EngineObjectAs<ITemplateObject>(element); }

int typeOf(const IHypothesisSet* set)
{
    IElement* element = set->GetElement();
    if (element == nullptr) TOBJ_INTERNAL_ERROR();
    return element->GetElementType();
}

// Types whose set can be empty while sets inside it have hypotheses; only these may have a
// placeholder node.
bool isGroupType(int type) { return type == ET_And || type == ET_Or || type == ET_FirstFound || type == ET_Repeatable; }

// The set, or a set reached from it through inner sets, holds a hypothesis.
bool hasHypothesesInside(const IHypothesisSet* set)
{
    // Follows the chain of inner sets to its end, so a find several groups down counts too.
    for (const IHypothesisSet* s = set; s != nullptr; s = s->GetInnerSet())
        if (s->GetCount() > 0) return true;
    return false;
}

// None of the set's hypotheses is continued.
bool isFinal(const IHypothesisSet* set)
{
    if (set == nullptr) TOBJ_INTERNAL_ERROR();
    for (int i = 0; i < set->GetCount(); i++) {
        // A next set that exists but is empty also counts as not continued. An empty set is final,
        // as it has nothing to continue.
        const IHypothesisSet* next = set->GetHypothesis(i)->GetNextSet();
        if (next != nullptr && next->GetCount() > 0) return false;
    }
    return true;
}

bool isCurrent(const CPropertyPresentation* presentation) { return presentation != nullptr && presentation->IsCurrent(); }

void setCurrentPresentation(CPropertyPresentation* presentation, bool force)
{
    // Does nothing when no project is open.
    if (CProject* project = GetCurrentProject()) project->SetCurrentPresentation(presentation, force);
}

// Shifts a node and its visible descendants right.
void shiftRight(CHypothesisNode* node, int dx)
{
    // Each node has one parent, so a walk over the children moves every visible descendant exactly
    // once. Hidden branches are skipped, since Relayout gives them no place.
    node->Position.x += dx;
    for (CHypothesisNode* child : node->Children)
        if (child->IsVisible()) shiftRight(child, dx);
}

int indexInRow(const CHypothesisNode* node)
{
    const auto& nodes = node->Row->Nodes;
    for (size_t i = 0; i < nodes.size(); i++)
        if (nodes[i].get() == node) return static_cast<int>(i);
    // A node always sits in the row it points to; not finding it there means the tree is broken.
    TOBJ_INTERNAL_ERROR();
}

} // namespace

// ---- Nodes and rows ----

CHypothesisNode::CHypothesisNode(IHypothesis* hypothesis, IHypothesisSet* set, CHypothesisNode* parent, CHypothesesRow* row)
    : Hypothesis(hypothesis), Set(set), Parent(parent), Row(row)
{
    if (row == nullptr || set == nullptr) TOBJ_INTERNAL_ERROR();
    // A node without a hypothesis is a placeholder for a group that found nothing itself; other
    // types must always bring a hypothesis.
    if (hypothesis == nullptr && !isGroupType(typeOf(set))) TOBJ_INTERNAL_ERROR();
}

CRect CHypothesisNode::GetCell() const
{
    return CRect(Position.x - Cell / 2, Position.y - Cell / 2, Position.x + Cell / 2, Position.y + Cell / 2);
}

CRect CHypothesisNode::GetEllipseRect() const
{
    constexpr int half = HYPOTHESES_ELLIPSE / 2;
    return CRect(Position.x - half, Position.y - half, Position.x + half, Position.y + half);
}

CRect CHypothesisNode::GetEllipseRepaintRect() const
{
    const CRect r = GetEllipseRect();
    // One pixel more on each side than the ellipse, and another at the right and bottom because
    // those edges of a rectangle are exclusive.
    return CRect(r.left - 1, r.top - 1, r.right + 2, r.bottom + 2);
}

int CHypothesisNode::GetVisibleChildCount() const
{
    return static_cast<int>(std::count_if(Children.begin(), Children.end(), [](const CHypothesisNode* c) { return c->IsVisible(); }));
}

CHypothesisNode* CHypothesisNode::GetFirstVisibleChild() const
{
    for (CHypothesisNode* child : Children)
        if (child->IsVisible()) return child;
    return nullptr;
}

CHypothesisNode* CHypothesisNode::GetLastVisibleChild() const
{
    for (auto it = Children.rbegin(); it != Children.rend(); ++it)
        if ((*it)->IsVisible()) return *it;
    return nullptr;
}

// Rows for instances, pages and table parts carry a name of their own, since they all show the
// same element; other rows use the name of their element.
CUnicodeString CHypothesesRow::GetDisplayName() const { return Name.IsEmpty() ? objectOf(Element)->GetName() : Name; }

CHypothesisNode* CHypothesesRow::GetLastVisibleNode() const
{
    for (auto it = Nodes.rbegin(); it != Nodes.rend(); ++it)
        if ((*it)->IsVisible()) return it->get();
    return nullptr;
}

CPoint GetArrowHeadPoint(CPoint from, CPoint to)
{
    // Four fifths of the way along the line. Multiplying before dividing loses less to integer
    // division: a distance of 48 gives 38, where dividing first would give 36.
    return CPoint(from.x + (to.x - from.x) * 4 / 5, from.y + (to.y - from.y) * 4 / 5);
}

// ---- The graph ----

CHypothesesGraph::CHypothesesGraph() = default;

CHypothesesGraph::~CHypothesesGraph()
{
    // Detached first, so that Clear does not call back into the view while the graph is being
    // destroyed.
    m_view = nullptr;
    Clear();
}

void CHypothesesGraph::Clear()
{
    // Has to come before the rows go: the selection and the current row point at nodes the rows
    // own. It also withdraws the graph's presentation from the project.
    SelectNode(nullptr);
    m_rows.clear();
    m_selectedRow = nullptr;
    m_levels.clear();
}

void CHypothesesGraph::SetMatchingResult(IHypothesisSet* result)
{
    Clear();
    if (result == nullptr) {
        caption(CMessage("MSG_SH_PLEASE_ANALYZE_CURRENT_PAGE_TO_CREATE_HYPOTHESES_TREE").UnicodeStr(), {});
        repaintGraph();
        return;
    }
    m_levels.push_back(CHypothesesLevel{result, nullptr, nullptr, {}});
    buildRows();
    // Nodes have no position until this has run, and selecting one below asks the view to scroll
    // to it.
    Relayout();
    CUnicodeString status;
    // The rows can be missing altogether, when a group has no inner set, or the first row can be
    // empty; both are reported as a failed matching.
    if (m_rows.empty() || m_rows[0]->Nodes.empty()) {
        status = CMessage("MSG_SH_MATCHING_FAILED_HYPOTHESES_TREE_IS_EMPTY").UnicodeStr();
    } else if (GetMatchingViews() != nullptr && GetMatchingViews()->GetViewMode() == ElementTestMode) {
        // The row is set before the selection, because selecting repaints the elements and the row
        // holds the hypotheses shown with them.
        SetCurrentRow(m_rows[0].get());
        SelectBestOfRow(m_rows[0].get());
    } else {
        SelectNode(m_rows[0]->GetNode(0));
    }
    CUnicodeString fullName;
    objectOf(GetCurrentElement())->GetFullName(fullName);
    caption(fullName, status);
    repaintGraph();
}

IElement* CHypothesesGraph::GetCurrentElement() const
{
    if (m_levels.empty()) TOBJ_INTERNAL_ERROR();
    // The top of the level stack is what the graph shows now.
    IElement* element = m_levels.back().Set->GetElement();
    if (element == nullptr) TOBJ_INTERNAL_ERROR();
    return element;
}

// ---- Building ----

bool CHypothesesGraph::isInsideLevelOf(int elementType) const
{
    const int depth = GetDepth();
    if (depth <= 0) return false;
    IElement* previous = m_levels[depth - 1].Set->GetElement();
    // True when the level below the current one shows the same element. Tables and repeated groups
    // take two levels, first their instances and then the parts of one instance, and this tells
    // the second from the first.
    return previous != nullptr && previous->GetElementType() == elementType && previous == GetCurrentElement();
}

void CHypothesesGraph::buildRows()
{
    if (m_levels.empty()) TOBJ_INTERNAL_ERROR();
    // Frees all nodes without touching the selection, so callers must have cleared it already.
    // Only the selected row is reset here.
    m_rows.clear();
    m_selectedRow = nullptr;
    IHypothesisSet* set = m_levels.back().Set;
    const int type = typeOf(set);
    switch (type) {
    case ET_Table:
        // The first time a table is entered its rows are pages; entering one of those pages leads
        // to its header, footer and body. Repeated groups work the same way, with instances and
        // then their elements.
        if (isInsideLevelOf(ET_Table)) buildTablePartRows(set);
        else buildInstanceRows(set);
        break;
    case ET_Repeatable:
        if (isInsideLevelOf(ET_Repeatable)) buildElementRows(set);
        else buildInstanceRows(set);
        break;
    case ET_And:
    case ET_Or:
    case ET_FirstFound:
        buildElementRows(set);
        break;
    case 12:
    case 15:
        TOBJ_INTERNAL_ERROR();
    default:
        if (type > ET_Area || type < 0) TOBJ_INTERNAL_ERROR();
        buildOneRow(set);
    }
}

CHypothesesRow* CHypothesesGraph::newRow(IElement* element)
{
    // The index is the row's place from the top, taken before the row is added. Rows are held by
    // pointer, so the returned address stays valid as more are added.
    m_rows.push_back(std::make_unique<CHypothesesRow>(element, static_cast<int>(m_rows.size())));
    return m_rows.back().get();
}

CHypothesesRow* CHypothesesGraph::newElementRow(IElement* element)
{
    if (element == nullptr) TOBJ_INTERNAL_ERROR();
    CHypothesesRow* row = newRow(element);
    ITemplateObject* object = objectOf(element);
    ITemplateObject* parent = object->GetParent();
    // An element directly under the template, or without a parent, has no siblings to go on to, so
    // its row ends the tree.
    if (parent == nullptr || parent->GetType() == TOT_Template) {
        row->Last = true;
        return row;
    }
    if (parent->GetType() != TOT_Element) TOBJ_INTERNAL_ERROR();
    ITemplateObjects* items = parent->GetItems();
    const int count = items ? items->GetCount() : 0;
    if (count == 0) TOBJ_INTERNAL_ERROR();
    if (items->GetItem(count - 1) == object) {
        row->Last = true;
        return row;
    }
    int at = -1;
    // The last item was ruled out above, so the search stops one short of it. Not finding the
    // element means that the parent and its items disagree.
    for (int i = 0; i < count - 1 && at < 0; i++)
        if (items->GetItem(i) == object) at = i;
    if (at < 0) TOBJ_INTERNAL_ERROR();
    // Disabled siblings are passed over. If only disabled ones follow, this row is the last.
    for (int i = at + 1; i < count; i++) {
        ITemplateObject* item = items->GetItem(i);
        if (!item->IsDisabled()) {
            row->NextElement = EngineObjectAs<IElement>(item);
            return row;
        }
    }
    row->Last = true;
    return row;
}

void CHypothesesGraph::fillRow(CHypothesesRow* row, IHypothesisSet* set, CHypothesisNode* parent)
{
    if (set == nullptr) TOBJ_INTERNAL_ERROR();
    auto add = [&](IHypothesis* hypothesis) {
        // The node is linked both ways: the row owns it, and the parent keeps a plain pointer in
        // the same order. Parents are handled from left to right, so the children of one parent
        // stand side by side, which Relayout and CollectEdges depend on.
        row->Nodes.push_back(std::make_unique<CHypothesisNode>(hypothesis, set, parent, row));
        if (parent != nullptr) parent->Children.push_back(row->Nodes.back().get());
    };
    for (int i = 0; i < set->GetCount(); i++) {
        IHypothesis* hypothesis = set->GetHypothesis(i);
        // All hypotheses of a row must belong to the row's element; anything else means the sets
        // and the template do not match.
        if (hypothesis == nullptr || hypothesis->GetElement() != row->Element) TOBJ_INTERNAL_ERROR();
        add(hypothesis);
    }
    // A group that found nothing here although its parts found something stands as a
    // placeholder, so that the user can still go in and see what its parts found.
    if (set->GetCount() == 0 && isGroupType(typeOf(set)) && hasHypothesesInside(set)) add(nullptr);
}

void CHypothesesGraph::fillChildren(const CHypothesesRow* from, CHypothesesRow* into)
{
    // Continues each hypothesis of one row into the next row. Placeholders have nothing to
    // continue, so they stay without children.
    for (const auto& node : from->Nodes)
        if (node->Hypothesis != nullptr)
            if (IHypothesisSet* next = node->Hypothesis->GetNextSet()) fillRow(into, next, node.get());
}

void CHypothesesGraph::buildElementRows(IHypothesisSet* set)
{
    IHypothesisSet* inner = set->GetInnerSet();
    // Without an inner set no rows are built, and callers have to cope with an empty graph.
    if (inner == nullptr) return;
    CHypothesesRow* row = newElementRow(inner->GetElement());
    fillRow(row, inner, nullptr);
    // The elements come from the template and the nodes from the next sets, so a row is added for
    // every remaining enabled element even when no hypothesis got that far.
    while (!row->Last) {
        CHypothesesRow* next = newElementRow(row->NextElement);
        fillChildren(row, next);
        row = next;
    }
}

void CHypothesesGraph::buildInstanceRows(IHypothesisSet* set)
{
    IHypothesisSet* inner = set->GetInnerSet();
    if (inner == nullptr) TOBJ_INTERNAL_ERROR();
    IElement* element = set->GetElement();
    const CMessage key(element->GetElementType() == ET_Table ? "MSG_SH_HYPOTHESES_TREE_TABLE_PAGE_NUMBER"
                                                             : "MSG_SH_HYPOTHESES_TREE_INSTANCE_NUMBER");
    const CUnicodeString name = objectOf(element)->GetName();
    CHypothesesRow* row = newRow(element);
    row->Name = name + key.SubstParam(CUnicodeString::FromInt(1));
    // The number of instances is not known beforehand: the first row is the last one if none of
    // its hypotheses goes on.
    row->Last = isFinal(inner);
    fillRow(row, inner, nullptr);
    for (int number = 2; !row->Last; number++) {
        // A row that is not the last has at least one continued hypothesis in the row before it or
        // in its own set, so it can't be empty.
        if (row->Nodes.empty()) TOBJ_INTERNAL_ERROR();
        // Looks one step ahead to decide whether the new row ends the tree. For a chain of three
        // instances, the second row still finds a set that goes on, while the third finds only
        // final ones and stops the loop.
        bool last = true;
        for (const auto& node : row->Nodes) {
            IHypothesisSet* next = node->Hypothesis ? node->Hypothesis->GetNextSet() : nullptr;
            if (next != nullptr && !isFinal(next)) {
                last = false;
                break;
            }
        }
        CHypothesesRow* nextRow = newRow(element);
        nextRow->Name = name + key.SubstParam(CUnicodeString::FromInt(number));
        nextRow->Last = last;
        fillChildren(row, nextRow);
        row = nextRow;
    }
}

void CHypothesesGraph::buildTablePartRows(IHypothesisSet* set)
{
    IHypothesisSet* inner = set->GetInnerSet();
    if (inner == nullptr) TOBJ_INTERNAL_ERROR();
    // Without a header node there is nothing for the footer and body to hang from, so no rows are
    // made.
    if (inner->GetCount() == 0) return;
    IElement* element = set->GetElement();
    const CUnicodeString name = objectOf(element)->GetName();
    CHypothesesRow* header = newRow(element);
    header->Name = name + CMessage("MSG_SH_HYPOTHESES_TREE_TABLE_HEADER").UnicodeStr();
    fillRow(header, inner, nullptr);
    CHypothesesRow* footer = newRow(element);
    footer->Name = name + CMessage("MSG_SH_HYPOTHESES_TREE_TABLE_FOOTER").UnicodeStr();
    // The chain runs from header to footer to body, so the footer stands above the body here
    // although it comes after it on a page.
    fillChildren(header, footer);
    CHypothesesRow* body = newRow(element);
    body->Name = name + CMessage("MSG_SH_HYPOTHESES_TREE_TABLE_BODY").UnicodeStr();
    body->Last = true;
    fillChildren(footer, body);
}

void CHypothesesGraph::buildOneRow(IHypothesisSet* set)
{
    CHypothesesRow* row = newRow(set->GetElement());
    row->Last = true;
    // A simple element shows its own set rather than an inner one, as a single row without
    // parents.
    fillRow(row, set, nullptr);
}

// ---- Selection ----

void CHypothesesGraph::markSelected(CHypothesisNode* node, bool selected)
{
    node->Selected = selected;
    // Only this node is repainted; moving the selection calls this for the old node and then for
    // the new one.
    if (m_view) m_view->RepaintSelection(*node);
}

void CHypothesesGraph::aimPresentation(CHypothesisNode* node)
{
    IElement* element = node->Set->GetElement();
    // One presentation object is reused as the selection moves, so whoever holds it sees it
    // retargeted instead of replaced. For a placeholder the hypothesis is null and only the
    // element is given.
    if (m_presentation) m_presentation->Retarget(node->Hypothesis, element);
    else m_presentation = TObj::CPtr<CHypothesisPresentation>(new CHypothesisPresentation(node->Hypothesis, element));
}

void CHypothesesGraph::SelectNode(CHypothesisNode* node)
{
    // Selecting the same node again only makes its presentation current once more, for example
    // after something else became current in the meantime.
    if (node != nullptr && node == m_selected) {
        setCurrentPresentation(m_presentation, true);
        return;
    }
    if (node != nullptr) {
        // The old node is unmarked while m_selected still points to it; afterwards nothing would
        // remember which one to repaint.
        if (m_selected) markSelected(m_selected, false);
        m_selected = node;
        markSelected(node, true);
        aimPresentation(node);
        setCurrentPresentation(m_presentation, true);
        if (m_view) m_view->ScrollIntoView(*node);
        m_selectedRow = node->Row;
    } else {
        if (m_selected) markSelected(m_selected, false);
        m_selected = nullptr;
        m_selectedRow = nullptr;
        m_currentRow.clear();
        // The project's current presentation is cleared only if it is the one from this graph, so
        // a presentation set by another part stays. The test has to come before the pointer is
        // released.
        if (isCurrent(m_presentation)) setCurrentPresentation(nullptr, false);
        m_presentation = nullptr;
    }
    repaintElements();
}

void CHypothesesGraph::SelectHypothesis(IHypothesis* hypothesis)
{
    // Brings the graph in line with a hypothesis. Unlike SelectNode it does not make the
    // presentation current in the project, and a hypothesis that is not in the shown level clears
    // the selection. Null changes nothing.
    if (hypothesis == nullptr) return;
    CHypothesisNode* node = HasMatchingResult() ? FindHypothesisNode(hypothesis, nullptr) : nullptr;
    if (node != nullptr && node == m_selected) return;
    if (node != nullptr) {
        if (m_selected) markSelected(m_selected, false);
        m_selected = node;
        markSelected(node, true);
        aimPresentation(node);
        if (m_view) m_view->ScrollIntoView(*node);
        repaintElements();
        return;
    }
    m_presentation = nullptr;
    if (m_selected) markSelected(m_selected, false);
    m_selected = nullptr;
    m_selectedRow = nullptr;
    m_currentRow.clear();
}

void CHypothesesGraph::SetCurrentRow(const CHypothesesRow* row)
{
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    m_currentRow.clear();
    // Takes all nodes of the row, including those hidden by collapsing. They are plain pointers
    // and must be dropped before the rows are rebuilt, which SelectNode(nullptr) does.
    for (const auto& node : row->Nodes) m_currentRow.push_back(node.get());
}

// A visible node on the best path wins whatever its quality. Otherwise the highest chain quality
// counts, and a tie goes to the node further left: of 0.5, 0.8 and 0.8 the second is taken. A
// placeholder is returned only when no visible node has a hypothesis, and null when nothing is
// visible.
CHypothesisNode* CHypothesesGraph::GetBestNodeOfRow(const CHypothesesRow& row)
{
    CHypothesisNode* best = nullptr;
    for (const auto& node : row.Nodes)
        if (node->IsVisible() && node->IsOnBestPath()) return node.get();
    for (const auto& item : row.Nodes) {
        CHypothesisNode* node = item.get();
        if (!node->IsVisible()) continue;
        if (node->Hypothesis == nullptr) {
            if (best == nullptr) best = node;
        } else if (best == nullptr || best->Hypothesis == nullptr ||
                   node->Hypothesis->GetChainQuality() > best->Hypothesis->GetChainQuality()) {
            best = node;
        }
    }
    return best;
}

void CHypothesesGraph::SelectBestOfRow(const CHypothesesRow* row)
{
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    // With no visible node this passes null and so clears the selection.
    SelectNode(GetBestNodeOfRow(*row));
    repaintElements();
}

void CHypothesesGraph::GetShownHypotheses(CArray<TObj::CPtr<IHypothesis>>& hypotheses) const
{
    hypotheses.DeleteAll();
    // Placeholders have no hypothesis to show and are left out.
    for (const CHypothesisNode* node : m_currentRow)
        if (node->Hypothesis != nullptr) hypotheses.Add(TObj::CPtr<IHypothesis>(node->Hypothesis));
}

CHypothesisNode* CHypothesesGraph::FindHypothesisNode(IHypothesis* hypothesis, IHypothesisSet* set) const
{
    if (hypothesis == nullptr && set == nullptr) TOBJ_INTERNAL_ERROR();
    const IElement* element = hypothesis ? hypothesis->GetElement() : set->GetElement();
    auto matches = [&](const CHypothesisNode& node) {
        // With a hypothesis the node is found by it; without one, the placeholder made for the
        // given set is meant. At least one of the two must be given.
        return hypothesis ? node.Hypothesis == hypothesis : node.Hypothesis == nullptr && node.Set == set;
    };
    const CHypothesesRow* row = nullptr;
    for (const auto& r : m_rows)
        if (r->Element == element) {
            row = r.get();
            break;
        }
    if (row == nullptr) return nullptr;
    for (const auto& node : row->Nodes)
        if (matches(*node)) return node.get();
    // Instance and page rows all show the one element: the hypothesis may be in any of them.
    const int type = GetCurrentElement()->GetElementType();
    if ((type == ET_Table || type == ET_Repeatable) && !isInsideLevelOf(ET_Table) && !isInsideLevelOf(ET_Repeatable))
        for (const auto& r : m_rows)
            for (const auto& node : r->Nodes)
                if (matches(*node)) return node.get();
    return nullptr;
}

// ---- Levels ----

bool CHypothesesGraph::CanNavigateInto(const CHypothesisNode* node) const
{
    // Elements of other types have no level below them to show.
    if (node == nullptr) return false;
    switch (typeOf(node->Set)) {
    case ET_And:
    case ET_Table:
    case ET_Repeatable:
        return node->Set->GetInnerSet() != nullptr;
    case ET_Or:
    case ET_FirstFound:
        return node->Set->GetCount() > 0;
    default:
        return false;
    }
}

void CHypothesesGraph::NavigateInto(IHypothesisSet* set)
{
    if (set == nullptr || m_levels.empty()) TOBJ_INTERNAL_ERROR();
    // This reference must not be used after the push_back below, which may move the levels in
    // memory.
    CHypothesesLevel& current = m_levels.back();
    // Collapsed branches are remembered by hypothesis, because the nodes are destroyed on entering
    // the new level and built afresh on the way back.
    current.Collapsed.clear();
    for (const auto& row : m_rows)
        for (const auto& node : row->Nodes)
            if (node->IsVisible() && !node->Expanded && node->Hypothesis) current.Collapsed.insert(node->Hypothesis);
    CHypothesesLevel level;
    level.Set = set;
    if (m_selected) {
        // Remembers what was selected, so that NavigateBack can find it again. The set is kept as
        // well, because a placeholder has no hypothesis to be found by.
        level.EntryHypothesis = m_selected->Hypothesis;
        level.EntrySet = m_selected->Set;
    }
    m_levels.push_back(level);
    // Comes after the entry was saved and before buildRows frees the nodes.
    SelectNode(nullptr);
    caption(objectOf(set->GetElement())->GetName(), {});
    selectInObjectsTree(set->GetElement());
    buildRows();
    Relayout();
    if (!m_rows.empty() && !m_rows[0]->Nodes.empty()) {
        SetCurrentRow(m_rows[0].get());
        SelectNode(m_rows[0]->GetNode(0));
    }
    repaintGraph();
}

void CHypothesesGraph::NavigateBack()
{
    // The first level has nothing to go back to.
    if (GetDepth() <= 0) return;
    SelectNode(nullptr);
    // Copied, since pop_back destroys the level while its entry is still needed at the end.
    const CHypothesesLevel left = m_levels.back();
    m_levels.pop_back();
    CUnicodeString fullName;
    objectOf(GetCurrentElement())->GetFullName(fullName);
    caption(fullName, {});
    selectInObjectsTree(GetCurrentElement());
    buildRows();
    // Freshly built nodes are expanded, so only those the user had collapsed in this level are
    // collapsed again. Relayout follows once for all of them.
    const auto& collapsed = m_levels.back().Collapsed;
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row)
        for (const auto& node : (*row)->Nodes)
            if (node->IsVisible() && node->Expanded && node->Hypothesis && collapsed.count(node->Hypothesis))
                CollapseNode(node.get());
    Relayout();
    // Both are null when nothing was selected on entering; then the graph comes back without a
    // selection.
    if (left.EntryHypothesis != nullptr || left.EntrySet != nullptr)
        if (CHypothesisNode* node = FindHypothesisNode(left.EntryHypothesis, left.EntrySet)) {
            SetCurrentRow(node->Row);
            SelectNode(node);
        }
    repaintGraph();
}

// ---- Collapsing ----

void CHypothesesGraph::setHidden(CHypothesisNode* node, bool hidden)
{
    // The subtree is not visited when the node is already in the wanted state, because its
    // descendants were settled when it got there.
    if (node->Hidden == hidden) return;
    node->Hidden = hidden;
    if (hidden) {
        // A hidden node loses its place; Relayout assigns a new one once it is shown again.
        node->Position = CPoint();
        for (CHypothesisNode* child : node->Children) setHidden(child, true);
    } else if (node->Expanded) {
        // Goes down only through expanded nodes, so a branch that was collapsed inside a hidden
        // one is still collapsed when it reappears.
        for (CHypothesisNode* child : node->Children) setHidden(child, false);
    }
}

void CHypothesesGraph::CollapseNode(CHypothesisNode* node)
{
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    // Nodes of the last row have nothing below them to hide. Positions are not updated here;
    // callers run Relayout when they have finished.
    if (!node->Expanded || node->Row->Last) return;
    // The best path stays in sight whatever is collapsed.
    for (CHypothesisNode* child : node->Children)
        if (!child->IsOnBestPath()) setHidden(child, true);
    node->Expanded = false;
}

void CHypothesesGraph::ExpandNode(CHypothesisNode* node)
{
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    if (node->Expanded || node->Row->Last) return;
    node->Expanded = true;
    // A child on the best path may never have been hidden; setHidden leaves such a child alone.
    for (CHypothesisNode* child : node->Children) setHidden(child, false);
}

void CHypothesesGraph::ToggleSelected()
{
    // A single child is never collapsed away, so the command only works on nodes with two children
    // or more.
    if (m_selected != nullptr && m_selected->Children.size() > 1) {
        if (m_selected->Expanded) CollapseNode(m_selected);
        else ExpandNode(m_selected);
    }
    Relayout();
}

bool CHypothesesGraph::CanExpandAll() const
{
    for (const auto& row : m_rows)
        if (!row->Last)
            for (const auto& node : row->Nodes)
                if (node->IsVisible() && !node->Expanded && node->Children.size() > 1) return true;
    return false;
}

bool CHypothesesGraph::CanCollapseAll() const
{
    for (const auto& row : m_rows)
        if (!row->Last)
            for (const auto& node : row->Nodes)
                if (node->IsVisible() && node->Expanded && node->Children.size() > 1) return true;
    return false;
}

void CHypothesesGraph::ExpandAll()
{
    // Goes from the top row down: expanding a node makes its children visible before their own row
    // is reached, so one pass opens nested branches too.
    for (const auto& row : m_rows)
        if (!row->Last)
            for (const auto& node : row->Nodes)
                if (node->IsVisible() && !node->Expanded && node->Children.size() > 1) ExpandNode(node.get());
    Relayout();
}

void CHypothesesGraph::CollapseAll()
{
    // Nodes hidden by a collapse further up are skipped and remain expanded, so opening their
    // parent later shows them with their own children.
    for (const auto& row : m_rows)
        if (!row->Last)
            for (const auto& node : row->Nodes)
                if (node->IsVisible() && node->Expanded && node->Children.size() > 1) CollapseNode(node.get());
    // The selection must not rest on a hidden node. It moves to the first node of the top row,
    // which has no parent that could hide it.
    if (m_selected != nullptr && !m_selected->IsVisible()) {
        if (m_rows.empty() || m_rows[0]->Nodes.empty() || !m_rows[0]->GetNode(0)->IsVisible()) TOBJ_INTERNAL_ERROR();
        SelectNode(m_rows[0]->GetNode(0));
    }
    Relayout();
}

void CHypothesesGraph::Relayout()
{
    // The first pass places the visible nodes of each row side by side from the left, one cell
    // apart and centred in the height of their row. For the bottom row this is final unless a
    // parent pushes it right.
    for (const auto& row : m_rows) {
        int k = 1;
        for (const auto& node : row->Nodes)
            node->Position = node->IsVisible() ? CPoint(Cell * k++, Cell * row->Index + Cell / 2) : CPoint();
    }
    // Parents over their children, from the second-to-last row up.
    for (int i = static_cast<int>(m_rows.size()) - 2; i >= 0; i--) {
        // The leftmost x still unused in this row. It only grows, so nodes never overlap or change
        // their order.
        int free = Cell;
        for (const auto& item : m_rows[i]->Nodes) {
            CHypothesisNode* node = item.get();
            if (!node->IsVisible()) continue;
            CHypothesisNode* first = node->GetFirstVisibleChild();
            // A collapsed best-path node whose children are all off the path has nothing left
            // below it to stand over: it is placed as a leaf rather than failing.
            const bool leaf = node->Children.empty() || (!node->Expanded && !node->IsOnBestPath()) || first == nullptr;
            if (leaf) {
                node->Position.x = free;
                free += Cell;
                continue;
            }
            // The children lie too far left for their parent. Take a leaf A and then B with two
            // children at 1 and 2 cells: A takes 1, so B has to go to 2, its children move to 2
            // and 3, and the next free place is 4.
            if (first->Position.x < free) {
                const int dx = free - first->Position.x;
                node->Position.x = free;
                bool moving = false;
                // Everything from the first child rightwards moves along, with its descendants, so
                // later families keep their distance. This works because a row lists nodes in the
                // order of their parents.
                for (const auto& other : first->Row->Nodes) {
                    if (other.get() == first) moving = true;
                    if (moving && other->IsVisible()) shiftRight(other.get(), dx);
                }
            } else {
                node->Position.x = first->Position.x;
            }
            // The next node starts beyond the whole family, so its own children will not run into
            // these.
            free = node->GetLastVisibleChild()->Position.x + Cell;
        }
    }
    if (m_view) m_view->OnRelayout();
}

// ---- Picture ----

int CHypothesesGraph::GetNodeIconIndex(const CHypothesisNode* node) const
{
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    int base;
    // The last digit tells the shape: 0 collapsed, 1 expanded, 2 a node that simply continues or
    // ends well, 3 a dead end. The other parts are added on top of it.
    if (node->Children.size() > 1) {
        base = node->Expanded ? 1 : 0;
    } else if (node->Children.size() == 1) {
        base = 2;
    } else {
        const bool has = node->Hypothesis != nullptr;
        const int row = node->Row->Index;
        bool deadEnd;
        IElement* current = GetCurrentElement();
        const int type = current->GetElementType();
        const bool entered = GetDepth() > 0 && m_levels[GetDepth() - 1].Set->GetElement() != current;
        if (type == ET_Repeatable && entered) {
            const int minimum = EngineObjectAs<IRepeatableElement>(current)->GetMinRepetitions();
            // A chain of instances that ends too early is a dead end. With a minimum of 3, a
            // hypothesis in the second row (index 1) ends with two instances and is one, while in
            // the third row it is not. A placeholder does not count as an instance, hence the
            // different limit.
            deadEnd = has ? row < minimum - 1 : row < minimum;
        } else if (type == ET_Table && entered) {
            deadEnd = row == 0 && !has;
        } else {
            deadEnd = !(has && node->Row->Last);
        }
        base = deadEnd ? 3 : 2;
    }
    int kind = 0;
    if (node->Hypothesis == nullptr) {
        // A placeholder has its own offset and can't be a null hypothesis or on the best path, so
        // those are tested for real hypotheses only.
        kind = 5;
    } else {
        if (node->Hypothesis->IsNullHypothesis()) kind += 10;
        if (node->Hypothesis->IsFromBestPath()) kind += 20;
    }
    // The parts add up: a selected, expanded node on the best path gives 1 + 20 + 40 = 61.
    return base + kind + (node->Selected ? 40 : 0);
}

CSize CHypothesesGraph::GetTotalSize() const
{
    if (m_rows.empty()) return CSize();
    int width = 0;
    for (const auto& row : m_rows) {
        const CHypothesisNode* last = row->GetLastVisibleNode();
        // Positions are cell centres, so adding a whole cell leaves half a cell of margin to the
        // right. The last visible node is the rightmost, since a row is laid out in order.
        width = std::max(width, (last ? last->Position.x : Cell) + Cell);
    }
    return CSize(width, static_cast<int>(m_rows.size()) * Cell);
}

CHypothesesRow* CHypothesesGraph::RowAt(int y) const
{
    // Tested before dividing, as integer division rounds towards zero and would put a point just
    // above the graph into row 0.
    if (y < 0) return nullptr;
    const size_t index = static_cast<size_t>(y / Cell);
    return index < m_rows.size() ? m_rows[index].get() : nullptr;
}

CHypothesisNode* CHypothesesGraph::NodeAt(CPoint point) const
{
    const CHypothesesRow* row = RowAt(point.y);
    if (row == nullptr) return nullptr;
    for (const auto& node : row->Nodes) {
        const int left = node->Position.x - Cell / 2;
        // The right edge belongs to the next cell, so two neighbours never both claim a point.
        // Hidden nodes are skipped because their position is not real.
        if (node->IsVisible() && left <= point.x && point.x < left + Cell) return node.get();
    }
    return nullptr;
}

std::vector<CRect> CHypothesesGraph::GetNodeCellsIn(const CRect& area) const
{
    std::vector<CRect> cells;
    if (m_rows.empty() || area.IsRectEmpty()) return cells;
    const int first = std::max(area.top / Cell, 0);
    // The bottom of the area is exclusive; without the -1, an area ending exactly between two rows
    // would also take in the lower one.
    const int last = std::min((area.bottom - 1) / Cell, GetRowCount() - 1);
    for (int i = first; i <= last; i++)
        for (const auto& node : m_rows[static_cast<size_t>(i)]->Nodes) {
            const CRect cell = node->GetCell();
            if (node->IsVisible() && cell.left < area.right && area.left < cell.right && cell.top < area.bottom &&
                area.top < cell.bottom)
                cells.push_back(cell);
        }
    return cells;
}

void CHypothesesGraph::CollectEdges(int firstRow, int lastRow, int left, int right, std::vector<CHypothesesEdge>& edges) const
{
    auto edgesOf = [&](const CHypothesisNode* node, bool forceParentSegment) {
        const CHypothesisNode* parent = node->Parent;
        if (parent == nullptr) return;
        const bool highlight = node->IsOnBestPath();
        // An edge bends once: it runs level from the parent to above the child and then straight
        // down to it.
        const CPoint corner(node->Position.x, parent->Position.y);
        const CRect cell = node->GetCell();
        // Only the vertical part is tested against the visible strip. The level part may cross the
        // strip even when the child lies outside it.
        if (cell.right > left && cell.left < right) edges.push_back({corner, node->Position, true, highlight});
        // The children of one parent share its level line, and the part leading to the last child
        // covers the others, so it is added once. The caller can force it for a child that is not
        // the last.
        if (forceParentSegment || parent->Children.back() == node) edges.push_back({parent->Position, corner, false, highlight});
    };
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, GetRowCount() - 1);
    for (int i = firstRow; i <= lastRow; i++) {
        const CHypothesisNode* best = nullptr;
        for (const auto& node : m_rows[i]->Nodes) {
            if (node->IsOnBestPath()) best = node.get();
            if (node->IsVisible()) edgesOf(node.get(), false);
        }
        // The best path is added again at the end of its row, so that drawing in list order puts
        // its highlight over the plain edges. Forcing the level part also joins it to the parent
        // when its later siblings are hidden.
        if (best != nullptr && best->IsVisible()) edgesOf(best, true);
    }
}

CHypothesisNode* CHypothesesGraph::GetPreviousInRow(const CHypothesisNode* node) const
{
    // Steps over hidden nodes and gives null at the start of the row; GetNextInRow does the same
    // towards the end.
    for (int i = indexInRow(node) - 1; i >= 0; i--)
        if (node->Row->GetNode(i)->IsVisible()) return node->Row->GetNode(i);
    return nullptr;
}

CHypothesisNode* CHypothesesGraph::GetNextInRow(const CHypothesisNode* node) const
{
    for (int i = indexInRow(node) + 1; i < node->Row->GetNodeCount(); i++)
        if (node->Row->GetNode(i)->IsVisible()) return node->Row->GetNode(i);
    return nullptr;
}

// ---- Around ----

void CHypothesesGraph::caption(const CUnicodeString& first, const CUnicodeString& second)
{
    // The graph works without a view too; these helpers then do nothing.
    if (m_view) m_view->SetCaption(first, second);
}

void CHypothesesGraph::repaintElements()
{
    if (m_view) m_view->RepaintElements();
}

void CHypothesesGraph::repaintGraph()
{
    if (m_view) m_view->RepaintGraph();
}

void CHypothesesGraph::selectInObjectsTree(IElement* element)
{
    // Nothing to select while the tree has no pane (no windows).
    CProject* project = GetCurrentProject();
    // No project open also means there is no tree to select in.
    CObjectTreePres* tree = project ? project->GetObjectTree() : nullptr;
    if (tree != nullptr && tree->GetView() != nullptr) tree->SelectObject(objectOf(element));
}
