#pragma once
#include <map>
#include <set>
#include <string>

#include "ostra/DataTransfer.h"
#include "ostra/internal/OstraWxMore.h"

namespace Ostra {

struct COleDataObjectState {
    std::map<UINT, std::string> data;   // fetched bytes
    std::set<UINT> offered;             // formats known to be offered (drag over: bytes not fetched)
};

class OstraDropTarget;

struct COleDropTargetState {
    CWindow* window = nullptr;
    OstraDropTarget* native = nullptr;  // owned by the native window once set
};

wxDataFormat ToWxFormat(UINT format);
// The data object offering everything `source` holds.
wxDataObject* MakeNativeDataObject(COleDataSource& source);
// Reads one format of a native data object into `data`.
void ReadNativeData(const wxDataObject& object, const wxDataFormat& format, UINT id, COleDataObjectState& data);
// Formats known by number: text, files, and every registered one.
std::vector<UINT> KnownFormats();

// A drop on a window, through the same steps the toolkit takes, with `source` as the data being
// dragged (tests).
bool SimulateDrop(CWindow* window, COleDataSource& source, CPoint point, uint32_t effect);

} // namespace Ostra
