#pragma once
// The split ratios of the image pane, worked out without windows. The image pane stacks the image
// view above the hypothesis view and the classification log (side by side), with the element
// browser at the bottom; three stored ratios keep the user's sizes from one arrangement to the
// next.
#include "teppaobj/Rational.h"

struct CImageTabRatios {
    TObj::rational Image{2, 3};      // the image view's share of the height above the browser
    TObj::rational Hypotheses{1, 2}; // the log's share of the width beside the hypothesis view
    TObj::rational Browser{4, 5};    // 1 - the element browser's share of the height
};

// Where the splits go when the element browser joins the image view and the views below it:
// the image view takes `Image` of the height, the rest is split at `Middle` between those views
// and the browser.
struct CBrowserSplit {
    TObj::rational Image;
    TObj::rational Middle;
};
CBrowserSplit ComputeBrowserSplit(const CImageTabRatios& ratios);

// What the pane shows and how its splits stand, to store back into the ratios.
struct CImageTabState {
    bool ImageShown = false;
    bool HypothesesShown = false;
    bool LogShown = false;
    bool BrowserShown = false;
    TObj::rational Outer;    // the pane's own split (the image view's or the top view's share)
    TObj::rational Inner;    // the lower part's split when the browser lies below other views
    TObj::rational SideBySide; // the split of the log and the hypothesis view when both show
};
void SaveImageTabRatios(const CImageTabState& state, CImageTabRatios& ratios);
