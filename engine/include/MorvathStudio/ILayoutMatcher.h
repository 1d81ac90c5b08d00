#pragma once
// Engine-internal: the matcher as the batch calls it. The batch hands over the pages of one
// document with their images (and the page analysis it keeps, when it has one with words),
// the layout and what to match; it gets back, per page, the boxes of the matched layout and the
// hypotheses as page data. Boxes are in image pixels of their page.
#include <cstdint>
#include <vector>

#include "MorvathStudio/IBox.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/IObject.h"

namespace Image {
class IImage;
}
namespace FormLayout {
class IPageAnalysisParams;
}

namespace MorvathStudio {

class IElement;
class IHypothesisSet;
class IPageItem;
class IProgressCallback;
class ITemplate;
class ITemplateObject;

inline constexpr const char* ON_LayoutMatcher = "Ellisar.LayoutMatcher";                    // ILayoutMatcher

struct CMatchPage {
    TObj::CPtr<IPageItem> Item;
    int PageNumber = 0;
    TObj::CPtr<Image::IImage> Image;
    std::vector<uint8_t> Analysis;       // a stored page analysis, empty when none
};

struct CMatchedLayoutBox {
    TObj::CPtr<ITemplateObject> Object;
    TObj::CRect Box;                     // image pixels
    TObj::CArray<CBoxProperty> Properties;
    TObj::CArray<TObj::CRect> SearchArea; // image pixels; empty when none is kept
    bool Block = false;
};

struct CMatchedPage {
    int PageNumber = 0;
    std::vector<CMatchedLayoutBox> Boxes;
    std::vector<uint8_t> Hypotheses;     // the document's hypotheses, for LoadHypotheses
    std::vector<uint8_t> Analysis;       // the page analysis made for this match (to keep as
                                         // page data of kind 1); empty when the stored one served
    TObj::CPtr<ITemplateObject> Alternative; // the alternative matched; null for one element
};

class ILayoutMatcher : public virtual TObj::IObject {
public:
    // Matches alternative `alternative` (-1: the best of those switched on), or `element` alone
    // when it is given, on the pages of one document. Messages and progress go to `progress`;
    // a cancel there raises the silent user exception.
    virtual void Match(const std::vector<CMatchPage>& pages, ITemplate* layout, int alternative, IElement* element,
        const FormLayout::IPageAnalysisParams* params, IProgressCallback* progress, std::vector<CMatchedPage>& results) = 0;
    // The hypotheses stored by Match, read against `layout`; null for empty data.
    virtual TObj::CPtr<IHypothesisSet> LoadHypotheses(const std::vector<uint8_t>& data, ITemplate* layout) = 0;
};

} // namespace MorvathStudio
