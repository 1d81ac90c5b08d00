#pragma once
// Where the image view asks, in the element-test mode, which hypotheses the pages draw: the
// hypotheses graph's current row. The graph registers itself while it exists; without it the
// pages draw only the hypothesis the view shows.
#include "MorvathStudio/IHypothesis.h"
#include "teppaobj/CArray.h"

class IShownHypothesesSource {
public:
    // The hypotheses of the graph's current row, in row order; empty when none is current.
    virtual void GetShownHypotheses(TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>>& hypotheses) const = 0;
    // A hypothesis box was selected on a page: the graph makes its node current (null: nothing).
    virtual void SelectHypothesis(MorvathStudio::IHypothesis* hypothesis) = 0;

protected:
    ~IShownHypothesesSource() = default;
};

// A box on a page that stands for a hypothesis; selecting one in the element test makes the
// hypothesis's node current in the graph.
class IHypothesisBox {
public:
    virtual MorvathStudio::IHypothesis* GetHypothesis() const = 0;

protected:
    ~IHypothesisBox() = default;
};

// The graph in service, or null. Setting a second one while one is set is an internal error;
// the graph sets null when it goes.
void SetShownHypothesesSource(IShownHypothesesSource* source);
IShownHypothesesSource* GetShownHypothesesSource();
