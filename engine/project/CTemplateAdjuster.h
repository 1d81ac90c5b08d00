#pragma once
// The project's template adjuster. It keeps the adjustment settings now; learning from pages
// (parameters, relations, generation, prediction, fitting) is the training module's work and
// is refused with a clear error until that module serves it.
#include "TemplateGeneration/ITemplateAdjuster.h"

namespace MorvathStudio {

class CTemplateAdjuster : public TemplateGeneration::ITemplateAdjuster {
public:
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

private:
    IProgressCallback* m_progress = nullptr;
    double m_flex = 0.2;
};

} // namespace MorvathStudio
