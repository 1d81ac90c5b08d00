#include "CTemplateAdjuster.h"

#include <algorithm>

#include "MorvathStudio/IElement.h"
#include "ProjectErrors.h"
#include "teppaobj/CException.h"

namespace MorvathStudio {

namespace {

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

void CTemplateAdjuster::SuggestElementTypes(const TObj::CRect&, IPage*, TObj::CArray<int>&)
{
    unavailable("Suggesting element types");
}

void CTemplateAdjuster::GetTextInRectangle(TObj::CUnicodeString&, const TObj::CRect&, IPage*)
{
    unavailable("Reading the text of a rectangle");
}

void CTemplateAdjuster::SuggestFieldName(TObj::CUnicodeString&, const TObj::CRect&, IPage*)
{
    unavailable("Suggesting a field name");
}

void CTemplateAdjuster::CalculateElementLocation(TObj::CRect&, int, IPage*, const TObj::CRect&)
{
    unavailable("Locating a draft");
}

void CTemplateAdjuster::FitRectangle(TObj::CRect&, IPage*, const TObj::CRect&)
{
    unavailable("Fitting a rectangle");
}

int CTemplateAdjuster::SuggestReferenceKind(IPage*, const TObj::CRect&)
{
    unavailable("Suggesting a reference kind");
}

} // namespace MorvathStudio
