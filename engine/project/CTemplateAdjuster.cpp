#include "CTemplateAdjuster.h"

#include <algorithm>

#include "MorvathStudio/IElement.h"
#include "ProjectErrors.h"
#include "TemplateGeneration/IDraft.h"
#include "TrainingPages.h"
#include "ElementTypeSuggestion.h"
#include "teppaobj/CException.h"

namespace MorvathStudio {

namespace {

TObj::CRect normalized(TObj::CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

[[noreturn]] void unavailable(const char* operation)
{
    TObj::GenerateCheck(ERR_PRJ_UNAVAILABLE, TObj::CUnicodeString(operation));
}

} // namespace

void CTemplateAdjuster::SetParamsAdjustmentFlex(double flex)
{
    m_flex = std::clamp(flex, 0.0, 1.0);
}

void CTemplateAdjuster::TrainElementParameters(TObj::CPtr<IElement>&, IElement*, const TemplateGeneration::CPageItems&)
{
    unavailable("Training element parameters");
}

void CTemplateAdjuster::CreateElementRelations(IElement*, const TObj::CArray<TObj::CPtr<ITemplateObject>>&,
    const TemplateGeneration::CPageItems&, TObj::CArray<CRelation>&)
{
    unavailable("Learning relations");
}

void CTemplateAdjuster::CorrectElementRelations(IElement*, const TemplateGeneration::CPageItems&, TObj::CArray<CRelation>&)
{
    unavailable("Correcting relations");
}

void CTemplateAdjuster::GenerateTemplate(const TemplateGeneration::CPageItems&, int)
{
    unavailable("Generating a layout");
}

void CTemplateAdjuster::PredictTemplate(const TemplateGeneration::CPageItems&, const TemplateGeneration::CPageItems&, bool)
{
    unavailable("Predicting a layout");
}

void CTemplateAdjuster::AdjustElement(IElement*, IPage*, const Image::IRegion*)
{
    unavailable("Adjusting an element");
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Reading a rectangle of a page

void CTemplateAdjuster::CalculateElementLocation(TObj::CRect& location, int draftKind, IPage* page, const TObj::CRect& rect)
{
    TOBJ_PRESUME(draftKind >= TemplateGeneration::DK_Field && draftKind <= TemplateGeneration::DK_BarcodeReference);
    location = AnalysedPageOf(page, m_progress).Content->Snap(draftKind, normalized(rect));
}

void CTemplateAdjuster::FitRectangle(TObj::CRect& fitted, IPage* page, const TObj::CRect& rect)
{
    fitted = AnalysedPageOf(page, m_progress).Content->Fit(normalized(rect));
}

int CTemplateAdjuster::SuggestReferenceKind(IPage* page, const TObj::CRect& rect)
{
    return AnalysedPageOf(page, m_progress).Content->ReferenceKindAt(normalized(rect));
}

void CTemplateAdjuster::GetTextInRectangle(TObj::CUnicodeString& text, const TObj::CRect& rect, IPage* page)
{
    text = AnalysedPageOf(page, m_progress).Content->TextIn(normalized(rect));
}

void CTemplateAdjuster::SuggestElementTypes(const TObj::CRect& rect, IPage* page, TObj::CArray<int>& elementTypes)
{
    elementTypes.DeleteAll();
    for (int type : FoundElementTypes(AnalysedPageOf(page, m_progress), normalized(rect), m_progress))
        elementTypes.Add(type);
}

void CTemplateAdjuster::SuggestFieldName(TObj::CUnicodeString& name, const TObj::CRect& rect, IPage* page)
{
    const CAnalysedPage analysed = AnalysedPageOf(page, m_progress);
    name = Training::NameFromLabel(analysed.Content->LabelOf(normalized(rect)));
    if (name.IsEmpty())
        name = NameOfValueKind(FoundElementTypes(analysed, normalized(rect), m_progress));
}

} // namespace MorvathStudio
