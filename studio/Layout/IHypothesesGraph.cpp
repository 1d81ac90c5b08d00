/*
 * Keeps one shared graph pointer, null until set and never deleted here.
 */
#include "Layout/IHypothesesGraph.h"

namespace {
IHypothesesGraph* hypothesesGraph = nullptr;
}

void SetHypothesesGraph(IHypothesesGraph* graph) { hypothesesGraph = graph; }
IHypothesesGraph* GetHypothesesGraph() { return hypothesesGraph; }
