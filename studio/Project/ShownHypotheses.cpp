/*
 * Holds the one registered source in a plain pointer it does not own; setting the same source
 * again is accepted.
 */
#include "Project/ShownHypotheses.h"

#include "teppaobj/CException.h"

namespace {
IShownHypothesesSource* shownHypothesesSource = nullptr;
}

void SetShownHypothesesSource(IShownHypothesesSource* source)
{
    TOBJ_PRESUME(!source || !shownHypothesesSource || shownHypothesesSource == source);
    shownHypothesesSource = source;
}

IShownHypothesesSource* GetShownHypothesesSource() { return shownHypothesesSource; }
