#pragma once
// Which page the image view builds or unloads at its next idle step. Only pages within one client
// height of the visible area are kept built; at most LOADED_PAGE_LIMIT stay loaded beyond the
// visible ones. One step builds or drops one page, so input is never held up for long.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

constexpr int LOADED_PAGE_LIMIT = 50;

// What the decisions need to know of one page of the strip.
struct CPageLoadState {
    TObj::CRect Rect;          // page rectangle, document pixels
    int PageNumber = 0;
    bool HasPresentation = false;
    bool Loaded = false;       // from its first layer build until it is unloaded
    bool LayersBuilt = false;
    bool Busy = false;         // has active boxes
    bool Current = false;
};

// The pages of a shown hypothesis, which stay loaded; none when First > Last.
struct CPageRange {
    int First = 1;
    int Last = 0;
    bool Holds(int page) const { return page >= First && page <= Last; }
};

namespace PageLoading {

int CountLoaded(const TObj::CArray<CPageLoadState>& pages);
// Index of the page to build next, or -1. A page without a presentation that is chosen needs one
// made before it is built.
int NextPageToLoad(const TObj::CArray<CPageLoadState>& pages, const TObj::CRect& visible);
int PageToUnload(const TObj::CArray<CPageLoadState>& pages, const TObj::CRect& visible, const CPageRange& kept);

enum TStepKind { SK_None, SK_Load, SK_Unload };
struct CStep {
    TStepKind Kind = SK_None;
    int Index = -1;
};
// Below the limit loading wins, at or above it unloading wins; the other is the fallback.
CStep ChooseIdleStep(int loadedCount, int toLoad, int toUnload);

} // namespace PageLoading
