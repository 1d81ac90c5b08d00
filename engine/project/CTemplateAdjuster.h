#pragma once
// The project's template adjuster: the trainer over the engine's own page analysis and matcher.
// It fits rectangles and elements to what pages show, suggests element types and names, learns
// element parameters and relations from the boxes of the pages' reference layouts, and
// generates and predicts layout alternatives from the draft boxes of pages. Pages are taken in
// page order, so that the same pages always give the same result.
#include <vector>

#include "TemplateGeneration/ITemplateAdjuster.h"
#include "TrainingPages.h"

namespace MorvathStudio {

class CEngineProject;

class CTemplateAdjuster : public TemplateGeneration::ITemplateAdjuster {
public:
    explicit CTemplateAdjuster(CEngineProject* project) : m_project(project) {}

    void SetProgressCallback(IProgressCallback* callback) override { m_progress = callback; }
    double GetParamsAdjustmentFlex() const override { return m_flex; }
    // Kept within 0..1.
    void SetParamsAdjustmentFlex(double flex) override;
    void TrainElementParameters(TObj::CPtr<IElement>& trained, IElement* element, const TemplateGeneration::CPageItems& pages) override;
    void CreateElementRelations(IElement* element, const TObj::CArray<TObj::CPtr<ITemplateObject>>& references,
        const TemplateGeneration::CPageItems& pages, TObj::CArray<CRelation>& relations) override;
    void CorrectElementRelations(IElement* element, const TemplateGeneration::CPageItems& pages, TObj::CArray<CRelation>& relations) override;
    void GenerateTemplate(const TemplateGeneration::CPageItems& pages, int alternative) override;
    void PredictTemplate(const TemplateGeneration::CPageItems& pages, const TemplateGeneration::CPageItems& trainingPages, bool replaceBoxes) override;
    void AdjustElement(IElement* element, IPage* page, const Image::IRegion* region) override;
    void SuggestElementTypes(const TObj::CRect& rect, IPage* page, TObj::CArray<int>& elementTypes) override;
    void GetTextInRectangle(TObj::CUnicodeString& text, const TObj::CRect& rect, IPage* page) override;
    void SuggestFieldName(TObj::CUnicodeString& name, const TObj::CRect& rect, IPage* page) override;
    void CalculateElementLocation(TObj::CRect& location, int draftKind, IPage* page, const TObj::CRect& rect) override;
    void FitRectangle(TObj::CRect& fitted, IPage* page, const TObj::CRect& rect) override;
    int SuggestReferenceKind(IPage* page, const TObj::CRect& rect) override;

    // The project closed: the adjuster no longer reaches it.
    void Detach() { m_project = nullptr; }

private:
    CEngineProject* m_project;
    IProgressCallback* m_progress = nullptr;
    double m_flex = 0.2;

    // The pages in page order, without deleted ones.
    static std::vector<TObj::CPtr<IPageItem>> inOrder(const TemplateGeneration::CPageItems& pages);
    // Reports progress; a stop asked there raises the silent user exception.
    void step(int done, int total) const;
};

// Where the reference layout of the page marks `object`, in dots; empty when it does not or marks
// it not present.
TObj::CRect MarkedBox(IPageItem* item, const ITemplateObject* object);

} // namespace MorvathStudio
