#pragma once
// What the pages and the project ask of the hypotheses graph of the hypothesis pane, without
// knowing its window. In the element-test mode the pages draw the hypotheses of the graph's
// current row, and a hypothesis box made current on a page selects its node in the graph. The
// graph window registers itself while it exists; without one there is nothing to draw or select.
#include "MorvathStudio/IHypothesis.h"
#include "teppaobj/CArray.h"

class IHypothesesGraph {
public:
    virtual ~IHypothesesGraph() = default;
    // Empties `hypotheses`, then appends the hypothesis of every node of the current row that has
    // one, in row order (none while no row is current).
    virtual void GetShownHypotheses(TObj::CArray<MorvathStudio::IHypothesis*>& hypotheses) const = 0;
    // Selects the node of `hypothesis` (null is an internal error) without making it the current
    // presentation: the caller has just made another one current. A hypothesis the graph does not
    // show clears the selection.
    virtual void SelectHypothesis(MorvathStudio::IHypothesis* hypothesis) = 0;
};

void SetHypothesesGraph(IHypothesesGraph* graph);
// The graph of the hypothesis pane, or null while the pane does not exist.
IHypothesesGraph* GetHypothesesGraph();
