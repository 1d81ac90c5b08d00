#pragma once
// Where a tip goes so that it hides nothing a user may click next.
#include <vector>

#include "teppaobj/CRect.h"

// The rectangle of a tip of `size` for the pointer at `pointer`: beside the pointer, inside
// `bounds`, and clear of every rectangle of `keepClear` (the things under and around the pointer
// that take clicks). Right of the pointer is tried first, then left, below and above, each pushed
// outwards past whatever it would cover; where none fits, the first place, moved into the bounds.
TObj::CRect PlaceTipClearOf(TObj::CSize size, TObj::CPoint pointer, const std::vector<TObj::CRect>& keepClear,
    const TObj::CRect& bounds);
