#pragma once
// Training: learns element parameters and relations from pages with reference markup,
// generates and predicts templates from drafts, and fits elements and rectangles to a page.
// All rectangles are in dots.
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {
class IRegion;
}
namespace MorvathStudio {
class IElement;
class IPage;
class IPageItem;
class IProgressCallback;
class ITemplateObject;
}

namespace TemplateGeneration {

using CPageItems = TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>;

class ITemplateAdjuster : public virtual TObj::IObject {
public:
    virtual void SetProgressCallback(MorvathStudio::IProgressCallback* callback) = 0;            // slot 0
    // How far trained parameters may go beyond what the pages show, 0..1.
    virtual double GetParamsAdjustmentFlex() const = 0;                                          // slot 1
    virtual void SetParamsAdjustmentFlex(double flex) = 0;                                       // slot 2
    // A copy of `element` (not part of the layout) with parameters learnt from the pages.
    virtual void TrainElementParameters(TObj::CPtr<MorvathStudio::IElement>& trained, MorvathStudio::IElement* element, const CPageItems& pages) = 0; // slot 3
    virtual void CreateElementRelations(MorvathStudio::IElement* element, const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& references, const CPageItems& pages, TObj::CArray<CRelation>& relations) = 0; // slot 4
    // Corrects the offsets of `relations` to what the pages show.
    virtual void CorrectElementRelations(MorvathStudio::IElement* element, const CPageItems& pages, TObj::CArray<CRelation>& relations) = 0; // slot 5
    // Generates alternative `alternative` (-1: a new one, appended) from the drafts.
    virtual void GenerateTemplate(const CPageItems& pages, int alternative) = 0;                 // slot 6
    virtual void PredictTemplate(const CPageItems& pages, const CPageItems& trainingPages, bool replaceBoxes) = 0; // slot 7
    virtual void AdjustElement(MorvathStudio::IElement* element, MorvathStudio::IPage* page, const Image::IRegion* region) = 0; // slot 8
    virtual void SuggestElementTypes(const TObj::CRect& rect, MorvathStudio::IPage* page, TObj::CArray<int>& elementTypes) = 0; // slot 9
    virtual void GetTextInRectangle(TObj::CUnicodeString& text, const TObj::CRect& rect, MorvathStudio::IPage* page) = 0; // slot 10
    virtual void SuggestFieldName(TObj::CUnicodeString& name, const TObj::CRect& rect, MorvathStudio::IPage* page) = 0; // slot 11
    // Where a draft of `draftKind` drawn at `rect` lies on `page`; empty when not found.
    virtual void CalculateElementLocation(TObj::CRect& location, int draftKind, MorvathStudio::IPage* page, const TObj::CRect& rect) = 0; // slot 12
    virtual void FitRectangle(TObj::CRect& fitted, MorvathStudio::IPage* page, const TObj::CRect& rect) = 0; // slot 13
    virtual int SuggestReferenceKind(MorvathStudio::IPage* page, const TObj::CRect& rect) = 0; // slot 14; TDraftKind
};

} // namespace TemplateGeneration
