#pragma once
// The hypothesis pane beside the image view: the matching result of the open page as a graph.
// A splitter holds the elements pane (one line per graph row) on the left and the graph window
// on the right. The batch hands it the open page's result whenever it sets the image view's
// mode, and null when the page closes; the pane keeps the result alive while it shows it.
#include "MorvathStudio/IHypothesis.h"
#include "Shell/IStudioPanes.h"
#include "Views/CElementsWnd.h"
#include "Views/CHypothesesWnd.h"
#include "ostra/CSplitterWindow.h"

class CHypothesisView : public Ostra::CSplitterWindow, public IStudioPane {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CHypothesisView() = default;
    ~CHypothesisView() override;

    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);

    // Shows the result of the open page, or nothing (null).
    void SetMatchingResult(MorvathStudio::IHypothesisSet* result);
    bool HasMatchingResult() const { return m_graph.HasMatchingResult(); }
    MorvathStudio::IHypothesisSet* GetMatchingResult() const { return m_result; }
    // The caption: the view's own, then " - " and each text that is not empty.
    void SetCaption(const TObj::CUnicodeString& first, const TObj::CUnicodeString& second);

    CHypothesesWnd& GetHypothesesWnd() { return m_graph; }
    CElementsWnd& GetElementsWnd() { return m_elements; }

    void OnClose();

    Ostra::CWindow* GetPaneWindow() override { return this; }

private:
    CHypothesesWnd m_graph;
    CElementsWnd m_elements;
    TObj::CPtr<MorvathStudio::IHypothesisSet> m_result;
};

// The caption of the hypothesis view for its two texts.
TObj::CUnicodeString GetHypothesisViewCaption(const TObj::CUnicodeString& first, const TObj::CUnicodeString& second);
