#include "Shared/ImageTabRatios.h"

#include <algorithm>

using TObj::rational;

CBrowserSplit ComputeBrowserSplit(const CImageTabRatios& ratios)
{
    const rational one(1);
    // The image view keeps at least a fifth of the height.
    const rational image = std::min(one, std::max(ratios.Image + ratios.Browser - one, rational(1, 5)));
    const rational above = one - ratios.Image, below = one - ratios.Browser;
    // Both stored ratios at 1 leave no room to share: halve it.
    const rational middle = above + below == rational(0) ? rational(1, 2) : above / (above + below);
    return {image, middle};
}

void SaveImageTabRatios(const CImageTabState& state, CImageTabRatios& ratios)
{
    const rational one(1);
    if (!state.ImageShown || (!state.HypothesesShown && !state.LogShown)) {
        if (state.BrowserShown) ratios.Browser = state.Outer;
        return;
    }
    if (state.HypothesesShown && state.LogShown) ratios.Hypotheses = state.SideBySide;
    if (state.BrowserShown) {
        ratios.Image = one - (one - state.Outer) * state.Inner;
        ratios.Browser = one - (one - state.Outer) * (one - state.Inner);
    } else {
        ratios.Image = state.Outer;
    }
}
