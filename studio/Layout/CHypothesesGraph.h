#pragma once
// The model behind the hypothesis pane's graph: from the matching result of the open page it
// builds rows of nodes, one node per engine hypothesis, each row holding the hypotheses of one
// element (or of one instance of a repeatable group, one page of a table, one part of a table
// page), each node linked to the hypotheses that continue it in the next row. Nodes sit on a
// 24-pixel grid as a tidy tree; the user collapses and expands them, goes into compound
// elements, repeatable groups and tables (a stack of levels) and back. The selected node is
// shown through one CHypothesisPresentation; the current row's hypotheses are what the pages
// draw in the element-test mode.
//
// The graph holds plain pointers to engine objects: whoever passes the matching result keeps it,
// and so every set and hypothesis reachable from it, alive until it passes another or null.
#include <memory>
#include <unordered_set>
#include <vector>

#include "Project/ShownHypotheses.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IHypothesis.h"
#include "Project/CHypothesisPresentation.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"

// The side of a node's cell and the height of a row, in pixels.
constexpr int HYPOTHESES_CELL = 24;
// The side of a node's selection ellipse.
constexpr int HYPOTHESES_ELLIPSE = 12;

class CHypothesesRow;

class CHypothesisNode {
public:
    // A null hypothesis makes a placeholder: a group that found nothing at this point although
    // hypotheses exist further inside it.
    CHypothesisNode(MorvathStudio::IHypothesis* hypothesis, MorvathStudio::IHypothesisSet* set, CHypothesisNode* parent,
        CHypothesesRow* row);

    bool IsPlaceholder() const { return Hypothesis == nullptr; }
    bool IsVisible() const { return !Hidden; }
    bool IsOnBestPath() const { return Hypothesis != nullptr && Hypothesis->IsFromBestPath(); }
    // The 24 x 24 cell centred on the position, and the selection ellipse's box.
    TObj::CRect GetCell() const;
    TObj::CRect GetEllipseRect() const;
    // The area to draw again when the selection ellipse changes: its box grown by 1 to the left
    // and top and by 2 to the right and bottom (graph pixels).
    TObj::CRect GetEllipseRepaintRect() const;
    int GetVisibleChildCount() const;
    CHypothesisNode* GetFirstVisibleChild() const;
    CHypothesisNode* GetLastVisibleChild() const;

    MorvathStudio::IHypothesis* Hypothesis;
    MorvathStudio::IHypothesisSet* Set;
    CHypothesisNode* Parent;
    // In the order of the parent hypothesis's next set; not owned.
    std::vector<CHypothesisNode*> Children;
    CHypothesesRow* Row;
    // Centre in graph pixels; (0, 0) while not placed.
    TObj::CPoint Position;
    bool Expanded = true;
    bool Selected = false;
    bool Hidden = false;
};

class CHypothesesRow {
public:
    CHypothesesRow(MorvathStudio::IElement* element, int index) : Element(element), Index(index) {}

    // The row's text in the elements pane: its name, or else the element's name.
    TObj::CUnicodeString GetDisplayName() const;
    // Nodes in row order.
    CHypothesisNode* GetNode(int i) const { return Nodes[i].get(); }
    int GetNodeCount() const { return static_cast<int>(Nodes.size()); }
    CHypothesisNode* GetLastVisibleNode() const;

    std::vector<std::unique_ptr<CHypothesisNode>> Nodes;
    MorvathStudio::IElement* Element;
    // For rows of the elements of a group: the element of the following row.
    MorvathStudio::IElement* NextElement = nullptr;
    // No row follows.
    bool Last = false;
    TObj::CUnicodeString Name;
    // Place among the graph's rows, from 0.
    int Index;
};

// One entry of the navigation stack.
struct CHypothesesLevel {
    MorvathStudio::IHypothesisSet* Set = nullptr;
    // The node of the previous level the level was entered from.
    MorvathStudio::IHypothesis* EntryHypothesis = nullptr;
    MorvathStudio::IHypothesisSet* EntrySet = nullptr;
    // The hypotheses of the nodes that were collapsed when the user last left this level.
    std::unordered_set<MorvathStudio::IHypothesis*> Collapsed;
};

// One line of the graph picture: an edge with or without an arrow head, green on the best path.
struct CHypothesesEdge {
    TObj::CPoint From;
    TObj::CPoint To;
    bool Arrow = false;
    bool Highlight = false;
    friend bool operator==(const CHypothesesEdge&, const CHypothesesEdge&) = default;
};

// Where an arrow from `from` to `to` carries its head: four fifths of the way, in integers
// truncated toward zero.
TObj::CPoint GetArrowHeadPoint(TObj::CPoint from, TObj::CPoint to);

// What the graph asks of the window that shows it; every call may be left out (no window).
class IHypothesesGraphView {
public:
    virtual ~IHypothesesGraphView() = default;
    virtual void SetCaption(const TObj::CUnicodeString& first, const TObj::CUnicodeString& second) = 0;
    // The node's selection ellipse changed.
    virtual void RepaintSelection(const CHypothesisNode& node) = 0;
    virtual void ScrollIntoView(const CHypothesisNode& node) = 0;
    // The elements pane shows the rows again (names, the bold selected row).
    virtual void RepaintElements() = 0;
    // The nodes moved: scroll sizes first, then everything is drawn again.
    virtual void OnRelayout() = 0;
    virtual void RepaintGraph() = 0;
};

class CHypothesesGraph : public IShownHypothesesSource {
public:
    CHypothesesGraph();
    ~CHypothesesGraph();
    CHypothesesGraph(const CHypothesesGraph&) = delete;
    CHypothesesGraph& operator=(const CHypothesesGraph&) = delete;

    void SetView(IHypothesesGraphView* view) { m_view = view; }

    // Clears the graph and builds it from `result` (null: nothing, the caption asks for a match).
    void SetMatchingResult(MorvathStudio::IHypothesisSet* result);
    bool HasMatchingResult() const { return !m_levels.empty(); }
    void Clear();

    // ---- Selection ----
    void SelectNode(CHypothesisNode* node);
    // Selects the node of a hypothesis made current elsewhere (a hypothesis box on a page) without
    // making it current; a hypothesis the graph does not show clears the selection, null does
    // nothing.
    void SelectHypothesis(MorvathStudio::IHypothesis* hypothesis) override;
    void SetCurrentRow(const CHypothesesRow* row);
    void SelectBestOfRow(const CHypothesesRow* row);
    // The hypotheses of the current row's nodes that have one, in row order.
    void GetShownHypotheses(TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>>& hypotheses) const override;
    // The first visible node on the best path, else the visible node of the best chain quality
    // (a placeholder only while nothing better is there); null without visible nodes.
    static CHypothesisNode* GetBestNodeOfRow(const CHypothesesRow& row);
    CHypothesisNode* FindHypothesisNode(MorvathStudio::IHypothesis* hypothesis, MorvathStudio::IHypothesisSet* set) const;

    // ---- Levels ----
    bool CanNavigateInto(const CHypothesisNode* node) const;
    void NavigateInto(MorvathStudio::IHypothesisSet* set);
    void NavigateBack();
    // -1 without a result, 0 at the root level.
    int GetDepth() const { return static_cast<int>(m_levels.size()) - 1; }
    // The element whose graph the current level shows.
    MorvathStudio::IElement* GetCurrentElement() const;

    // ---- Collapsing ----
    void ExpandNode(CHypothesisNode* node);
    void CollapseNode(CHypothesisNode* node);
    void ToggleSelected();
    void ExpandAll();
    void CollapseAll();
    // Whether ExpandAll or CollapseAll would change a node.
    bool CanExpandAll() const;
    bool CanCollapseAll() const;
    void Relayout();

    // ---- Picture ----
    int GetNodeIconIndex(const CHypothesisNode* node) const;
    // The graph's size in pixels; empty without rows.
    TObj::CSize GetTotalSize() const;
    // The row at graph height y, or null.
    CHypothesesRow* RowAt(int y) const;
    // The first visible node whose cell spans graph point `point`, or null.
    CHypothesisNode* NodeAt(TObj::CPoint point) const;
    // The cells of the visible nodes that meet `area` (graph pixels).
    std::vector<TObj::CRect> GetNodeCellsIn(const TObj::CRect& area) const;
    // The edges of rows first..last whose lines meet columns left..right (graph pixels), in
    // drawing order: per row the edges of each visible node, then those of the row's last
    // best-path node again with its parent segment, so that the best path lies on top.
    void CollectEdges(int firstRow, int lastRow, int left, int right, std::vector<CHypothesesEdge>& edges) const;
    // The neighbours the arrow keys move to; null when there is none.
    CHypothesisNode* GetPreviousInRow(const CHypothesisNode* node) const;
    CHypothesisNode* GetNextInRow(const CHypothesisNode* node) const;

    // ---- State ----
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CHypothesesRow* GetRow(int i) const { return m_rows[i].get(); }
    CHypothesisNode* GetSelectedNode() const { return m_selected; }
    const CHypothesesRow* GetSelectedRow() const { return m_selectedRow; }
    void SetSelectedRow(const CHypothesesRow* row) { m_selectedRow = row; }
    const std::vector<CHypothesisNode*>& GetCurrentRow() const { return m_currentRow; }
    CHypothesisPresentation* GetPresentation() const { return m_presentation; }

private:
    void buildRows();
    void buildElementRows(MorvathStudio::IHypothesisSet* set);
    void buildInstanceRows(MorvathStudio::IHypothesisSet* set);
    void buildTablePartRows(MorvathStudio::IHypothesisSet* set);
    void buildOneRow(MorvathStudio::IHypothesisSet* set);
    CHypothesesRow* newElementRow(MorvathStudio::IElement* element);
    CHypothesesRow* newRow(MorvathStudio::IElement* element);
    void fillRow(CHypothesesRow* row, MorvathStudio::IHypothesisSet* set, CHypothesisNode* parent);
    void fillChildren(const CHypothesesRow* from, CHypothesesRow* into);
    bool isInsideLevelOf(int elementType) const;
    void setHidden(CHypothesisNode* node, bool hidden);
    void markSelected(CHypothesisNode* node, bool selected);
    void aimPresentation(CHypothesisNode* node);
    void caption(const TObj::CUnicodeString& first, const TObj::CUnicodeString& second);
    void repaintElements();
    void repaintGraph();
    void selectInObjectsTree(MorvathStudio::IElement* element);

    IHypothesesGraphView* m_view = nullptr;
    std::vector<CHypothesesLevel> m_levels;
    CHypothesisNode* m_selected = nullptr;
    std::vector<CHypothesisNode*> m_currentRow;
    TObj::CPtr<CHypothesisPresentation> m_presentation;
    std::vector<std::unique_ptr<CHypothesesRow>> m_rows;
    const CHypothesesRow* m_selectedRow = nullptr;
};
