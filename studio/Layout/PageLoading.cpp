/*
 * Picks the next page to build or to drop from a snapshot of page states. NextPageToLoad and
 * PageToUnload each propose an index or -1, and ChooseIdleStep settles which goes first. Nothing
 * is changed here, so the caller has to carry out the step and refresh the states before asking
 * again.
 */
#include "Layout/PageLoading.h"

using TObj::CArray;
using TObj::CRect;

namespace PageLoading {

namespace {
struct CDistance {
    bool FarAbove, FarBelow, Visible;
};

// Distances count in client heights: a page is far when a whole client height lies between it
// and the visible area.
CDistance Measure(const CRect& page, const CRect& visible)
{
    const int h = visible.Height();
    CRect common;
    // With 1000..1800 visible, a page ending at 200 or above is far above, and one starting at
    // 2600 or below is far below.
    return {page.bottom <= visible.top - h, page.top >= visible.bottom + h, common.IntersectRect(page, visible)};
}
} // namespace

int CountLoaded(const CArray<CPageLoadState>& pages)
{
    int count = 0;
    for (const CPageLoadState& p : pages) count += p.Loaded ? 1 : 0;
    return count;
}

int NextPageToLoad(const CArray<CPageLoadState>& pages, const CRect& visible)
{
    if (visible.IsRectEmpty()) return -1;
    const int loaded = CountLoaded(pages);
    // List order decides, not distance: a near page earlier in the list goes before a visible one.
    for (int i = 0; i < pages.Size(); i++) {
        const CPageLoadState& p = pages[i];
        const CDistance d = Measure(p.Rect, visible);
        if (d.FarAbove || d.FarBelow) continue;
        if (p.Loaded) {
            // A loaded page whose layers need building is already counted, so it may be rebuilt at
            // exactly the limit, unlike a new one.
            if ((loaded > LOADED_PAGE_LIMIT && !d.Visible) || p.LayersBuilt) continue;
        } else if (loaded >= LOADED_PAGE_LIMIT && !d.Visible) {
            continue;
        }
        return i;
    }
    return -1;
}

int PageToUnload(const CArray<CPageLoadState>& pages, const CRect& visible, const CPageRange& kept)
{
    if (visible.IsRectEmpty()) return -1;
    const int loaded = CountLoaded(pages);
    for (int i = 0; i < pages.Size(); i++) {
        const CPageLoadState& p = pages[i];
        if (!p.Loaded || p.Current || p.Busy || kept.Holds(p.PageNumber)) continue;
        const CDistance d = Measure(p.Rect, visible);
        // Hidden near pages go only above 50, while new ones load only below 50; at 50 neither
        // happens, so the two do not undo each other.
        if (d.FarAbove || d.FarBelow || (!d.Visible && loaded > LOADED_PAGE_LIMIT)) return i;
    }
    return -1;
}

CStep ChooseIdleStep(int loadedCount, int toLoad, int toUnload)
{
    const CStep load{SK_Load, toLoad}, unload{SK_Unload, toUnload};
    if (loadedCount < LOADED_PAGE_LIMIT) return toLoad >= 0 ? load : toUnload >= 0 ? unload : CStep{};
    return toUnload >= 0 ? unload : toLoad >= 0 ? load : CStep{};
}

} // namespace PageLoading
