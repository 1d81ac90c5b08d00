#pragma once
// The hypothesis selected in the hypotheses graph as the project's current presentation: the
// properties pane shows its element, its boxes on the pages, its qualities and what its code
// printed, and the image view draws it. The graph keeps one such object and re-aims it at each
// new selection. Neither the hypothesis nor the element is counted: the matching result the
// graph shows keeps them alive.
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IHypothesis.h"
#include "Project/CPropertyPresentation.h"

class CHypothesisPresentation : public CPropertyPresentation {
public:
    // A null hypothesis stands for a group that found nothing at this point of the graph,
    // although hypotheses exist further inside it; a null element is an internal error.
    CHypothesisPresentation(MorvathStudio::IHypothesis* hypothesis, MorvathStudio::IElement* element);

    void Retarget(MorvathStudio::IHypothesis* hypothesis, MorvathStudio::IElement* element);
    MorvathStudio::IHypothesis* GetHypothesis() const { return m_hypothesis; }
    MorvathStudio::IElement* GetElement() const { return m_element; }

    // A hypothesis has no property sheet: asking for one is an internal error.
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) override;
    // The rows of the hypothesis, its boxes measured at the resolutions the open project's batch
    // records for their pages.
    void FillPropertyList(CPropertyRowList& rows) override;

    // The rows of `hypothesis` (null: a placeholder) of `element`. Page boxes are in image
    // pixels; each is converted to layout dots at the resolution `batch` records for its page,
    // so that pages not shown in the image view need nothing opened. A box on a page the batch no
    // longer holds (or without a batch) shows its page and values but no measures.
    static void FillRows(CPropertyRowList& rows, MorvathStudio::IHypothesis* hypothesis,
        MorvathStudio::IElement* element, const MorvathStudio::IBatch* batch);

private:
    MorvathStudio::IHypothesis* m_hypothesis;
    MorvathStudio::IElement* m_element;
};
