#pragma once
// The hypotheses of the open page's matching result.
#include "MorvathStudio/IHypothesis.h"
#include "Views/CPaneView.h"

class CHypothesisView : public CPaneView {
public:
    CHypothesisView() : CPaneView("MSG_SH_HYPOTHESES_VIEW_CAPTION", true) {}
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id) { return CreatePane(parent, rect, id); }

    // Shows the result of the open page, or nothing (null).
    void SetMatchingResult(MorvathStudio::IHypothesisSet* result) { m_result = result; }
    bool HasMatchingResult() const { return m_result != nullptr; }
    MorvathStudio::IHypothesisSet* GetMatchingResult() const { return m_result; }

private:
    TObj::CPtr<MorvathStudio::IHypothesisSet> m_result;
};
