// Bitmaps, icons and cursors of the resource module, and the standard cursors.
#include <map>
#include <memory>

#include "ostra/CWindow.h"
#include "ostra/ResourceModule.h"
#include "ostra/internal/Native.h"

namespace Ostra {

// Turns image resources into pixels and hands out cursor handles. LoadResourceImage accepts two
// encodings, pixel runs and PNG, and LoadCursor builds on it, while LoadStandardCursor picks a
// stock cursor. Both loaders keep their cursors in one cache, and a handle is simply a pointer to
// the cached wxCursor. SetCursor casts that pointer back, so it must get null or a handle from
// these loaders.
bool LoadResourceImage(const char* kind, UINT id, wxImage& image)
{
    const CImageTemplate* t = FindImage(kind, id);
    if (t == nullptr || t->data.empty()) return false;
    if (IsPixelRuns(t->data)) {
        int width = 0, height = 0, channels = 0;
        if (!ReadPixelRunsHeader(t->data, width, height, channels) || !image.Create(width, height, false)) return false;
        // Allocates the alpha plane before decoding; without this GetAlpha gives null, as it does
        // for images without four channels.
        if (channels == 4) image.SetAlpha();
        if (!DecodePixelRuns(t->data, image.GetData(), image.GetAlpha())) {
            image.Destroy();
            return false;
        }
        return true;
    }
    wxMemoryInputStream in(t->data.data(), t->data.size());
    return image.LoadFile(in, wxBITMAP_TYPE_PNG) && image.IsOk();
}

namespace {

// Cursors live as long as the program: handles are pointers into this cache.
std::map<std::pair<bool, UINT>, std::unique_ptr<wxCursor>>& cursorCache()
{
    // The bool tells standard cursors from resource cursors, so equal numbers of the two kinds
    // don't collide.
    static std::map<std::pair<bool, UINT>, std::unique_ptr<wxCursor>> cache;
    return cache;
}

const std::pair<UINT, wxStockCursor> standardCursors[] = {
    {IDC_ARROW, wxCURSOR_ARROW}, {IDC_IBEAM, wxCURSOR_IBEAM}, {IDC_WAIT, wxCURSOR_WAIT}, {IDC_CROSS, wxCURSOR_CROSS},
    {IDC_UPARROW, wxCURSOR_POINT_LEFT}, {IDC_SIZENWSE, wxCURSOR_SIZENWSE}, {IDC_SIZENESW, wxCURSOR_SIZENESW},
    {IDC_SIZEWE, wxCURSOR_SIZEWE}, {IDC_SIZENS, wxCURSOR_SIZENS}, {IDC_SIZEALL, wxCURSOR_SIZING},
    {IDC_NO, wxCURSOR_NO_ENTRY}, {IDC_HAND, wxCURSOR_HAND}, {IDC_APPSTARTING, wxCURSOR_ARROWWAIT},
};

} // namespace

HCURSOR LoadStandardCursor(UINT id)
{
    // An unknown id leaves an empty slot behind, so a later call simply searches again.
    auto& slot = cursorCache()[{true, id}];
    if (!slot) {
        wxStockCursor stock = wxCURSOR_NONE;
        for (const auto& [i, c] : standardCursors)
            if (i == id) stock = c;
        if (stock == wxCURSOR_NONE) return nullptr;
        slot = std::make_unique<wxCursor>(stock);
    }
    return reinterpret_cast<HCURSOR>(slot.get());
}

HCURSOR LoadCursor(UINT resourceId)
{
    auto& slot = cursorCache()[{false, resourceId}];
    if (!slot) {
        wxImage image;
        if (!LoadResourceImage("Cursor", resourceId, image)) return nullptr;
        // Can't be null here, since the load above succeeded through the same lookup. The hotspot
        // must be set before the wxCursor is built from the image.
        const CImageTemplate* t = FindImage("Cursor", resourceId);
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, t->hotspot.x);
        image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, t->hotspot.y);
        slot = std::make_unique<wxCursor>(image);
    }
    return reinterpret_cast<HCURSOR>(slot.get());
}

HCURSOR SetCursor(HCURSOR cursor)
{
    // The first call returns null, as no cursor was set through here before.
    static HCURSOR current = nullptr;
    const HCURSOR old = current;
    current = cursor;
    wxSetCursor(cursor ? *reinterpret_cast<wxCursor*>(cursor) : wxNullCursor);
    return old;
}

CPoint GetCursorPosition()
{
    const wxPoint p = wxGetMousePosition();
    return CPoint(p.x, p.y);
}

void MessageBeep(UINT) { wxBell(); }

} // namespace Ostra
