#pragma once
// Engine-internal: the matcher as the batch calls it. The batch analyses the pages of one
// document as the matcher asks (and keeps the analyses), hands them over with the layout and
// what to match, and gets back, per page, the boxes of the matched layout and the hypotheses
// as page data. Boxes are in image pixels of their page.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "FormLayout/PageAnalysis.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/TableBoxLayout.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/IObject.h"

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
    FormLayout::CPageAnalysis Analysis;  // made for the request AnalysisRequest gives
};

struct CMatchedLayoutBox {
    TObj::CPtr<ITemplateObject> Object;
    TObj::CRect Box;                     // image pixels
    TObj::CArray<CBoxProperty> Properties;
    TObj::CArray<TObj::CRect> SearchArea; // image pixels; empty when none is kept
    bool Block = false;
    std::shared_ptr<const CTableBoxLayout> Table; // a table element's parts, image pixels
};

struct CMatchedPage {
    int PageNumber = 0;
    std::vector<CMatchedLayoutBox> Boxes;
    std::vector<uint8_t> Hypotheses;     // the document's hypotheses, for LoadHypotheses
    TObj::CPtr<ITemplateObject> Alternative; // the alternative matched; null for one element
    // The document the page was found in: its index among the documents found in the pages
    // given (-1 when one element was matched), whether the page is its first, and whether the
    // best path found the layout's header or footer element on the page.
    int Document = -1;
    bool FirstOfDocument = false;
    bool HeaderFound = false;
    bool FooterFound = false;
};

class ILayoutMatcher : public virtual TObj::IObject {
public:
    // What the pages must be analysed for to match `layout`: words recognised in its languages,
    // and no turning or straightening, so that every box stays in the frame of the stored image.
    virtual FormLayout::CPageAnalysisRequest AnalysisRequest(ITemplate* layout) const = 0;
    // Matches alternative `alternative` (-1: the best of those switched on), or `element` alone
    // when it is given, on pages handed over together (one source document). A whole layout cuts
    // them into documents by its header and footer elements within its page limits, and matches
    // the pages of each document together. Messages and progress go to `progress`;
    // a cancel there raises the silent user exception.
    virtual void Match(const std::vector<CMatchPage>& pages, ITemplate* layout, int alternative, IElement* element,
        const FormLayout::IPageAnalysisParams* params, IProgressCallback* progress, std::vector<CMatchedPage>& results) = 0;
    // The folder relative names in the layout (text files of static texts) are read from: the
    // project's folder, where the property pages look for them too.
    virtual void SetBaseFolder(const TObj::CUnicodeString& folder) = 0;
    // The hypotheses stored by Match, read against `layout`; null for empty data and for
    // hypotheses that no longer fit the layout, changed since they were found. The stored data
    // knows its pages by id: `pageNumberOf` gives an id's page number now (-1 for a page that
    // is gone), so that the hypotheses lie on the pages where they were found however these
    // moved since, and leave out pages deleted.
    virtual TObj::CPtr<IHypothesisSet> LoadHypotheses(const std::vector<uint8_t>& data, ITemplate* layout,
        const std::function<int(int pageId)>& pageNumberOf) = 0;
};

} // namespace MorvathStudio
