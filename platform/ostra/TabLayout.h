#pragma once
// A frame tree built from a stored arrangement (CTabFrameInfo) and written back into one. The
// windows are named by their dialog control ids; the caller maps ids to windows and back.
#include <functional>

#include "ostra/CTabFrameNode.h"
#include "teppaobj/CTabFrameInfo.h"

namespace Ostra::TabLayout {

// Builds `node` (a leaf) after the record: each leaf's windows appended in order, each split
// made at its ratio. An id without a window (`windowOf` answers null) ends the building with the
// silent user exception, the part built so far staying; a kind other than 0 to 2 is an internal
// error.
void Build(CTabFrameNode& node, const TObj::CTabFrameInfo& record, const std::function<CWindow*(int id)>& windowOf);

// Takes each window out of wherever it lies below `node` and adds it again (AddChild), in
// order: how windows find a place when the stored arrangement did not fit them.
void Attach(CTabFrameNode& node, const TObj::CArray<CWindow*>& windows);

// Rewrites the record from the node: kind, ratio and children of a split, the ids of a leaf's
// windows in tab order.
void Store(const CTabFrameNode& node, TObj::CTabFrameInfo& record, const std::function<int(CWindow*)>& idOf);

} // namespace Ostra::TabLayout
