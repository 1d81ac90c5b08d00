/*
 * Turns a hypothesis and its template element into labelled rows for the properties pane.
 * FillPropertyList looks up the open project's batch and passes it with the stored pair to the
 * static FillRows, which can equally be called without an instance. FillRows writes the title and
 * element name, then the rows of each page box, then the flags and qualities, and last the printed
 * texts. A null hypothesis ends the list after the name.
 */
#include "Project/CHypothesisPresentation.h"

#include "Image/IRegion.h"
#include "Shared/PageCoordinates.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CProject.h"
#include "Project/CPropertyRowList.h"
#include "Project/EngineAccess.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"

using MorvathStudio::CPageBox;
using MorvathStudio::IBatch;
using MorvathStudio::IElement;
using MorvathStudio::IHypothesis;
using MorvathStudio::ITemplateObject;
using TObj::CMessage;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {

CMessage M(const char* key) { return CMessage(key); }

// The resolution of a page as the batch records it; 0 when the page is gone or has none.
int recordedResolution(const IBatch* batch, int pageNumber)
{
    // The resolution is asked for only when the batch still holds the page; a result of 0 makes
    // the caller leave out the measures.
    if (batch == nullptr || batch->GetPageItem(pageNumber) == nullptr) return 0;
    return batch->GetPageResolution(pageNumber);
}

void addPageBoxRows(CPropertyRowList& rows, const CPageBox& pageBox, const IBatch* batch)
{
    if (!pageBox.Box) TOBJ_INTERNAL_ERROR();
    const Image::IRegion* region = pageBox.Box->GetRegion();
    // A box without a region is an error even on a page with no resolution, because this check
    // comes before the resolution is looked up.
    if (region == nullptr) TOBJ_INTERNAL_ERROR();
    rows.AddIntProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_PAGE"), pageBox.PageNumber, M("MSG_SH_PROPERTY_HYPOTHESIS_PAGE_HINT"));
    const int dpi = recordedResolution(batch, pageBox.PageNumber);
    // At 0 the pixels cannot be converted, so the rectangle, width and height rows are skipped.
    // The page number and the extra properties appear either way: a box with two extra properties
    // then gives three rows instead of six.
    if (dpi > 0) {
        const CRect rect = CPageCoordinates(dpi).ImageRectToLayout(region->GetBoundingRect());
        const CShellSettings& settings = GetShellSettings();
        rows.AddStringProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT"), settings.FormatUserUnitsRect(rect, true),
            M("MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT_HINT"));
        rows.AddStringProperty(M("MSG_SH_PROPERTY_WIDTH"), settings.FormatUserUnits(rect.Width(), true), M("MSG_SH_PROPERTY_WIDTH_HINT"));
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_HEIGHT"), settings.FormatUserUnits(rect.Height(), true), M("MSG_SH_PROPERTY_HEIGHT_HINT"));
    }
    if (const auto* properties = pageBox.Box->GetExtraProperties())
        for (const MorvathStudio::CBoxProperty& property : *properties) rows.AddTextRow(property.Name, property.Value, {});
}

} // namespace

CHypothesisPresentation::CHypothesisPresentation(IHypothesis* hypothesis, IElement* element)
    : m_hypothesis(nullptr), m_element(nullptr)
{
    // Going through Retarget gives construction and re-aiming the same null check.
    Retarget(hypothesis, element);
}

void CHypothesisPresentation::Retarget(IHypothesis* hypothesis, IElement* element)
{
    // Checked before either pointer is stored. The hypothesis has no such check, since null is a
    // valid value for it.
    if (element == nullptr) TOBJ_INTERNAL_ERROR();
    m_hypothesis = hypothesis;
    m_element = element;
}

void CHypothesisPresentation::CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>&) { TOBJ_INTERNAL_ERROR(); }

void CHypothesisPresentation::FillPropertyList(CPropertyRowList& rows)
{
    CProject* project = GetCurrentProject();
    // With no project or no batch, null travels down to recordedResolution and the boxes are
    // listed without measures.
    const CBatch* batch = project ? project->GetBatch() : nullptr;
    FillRows(rows, m_hypothesis, m_element, batch ? batch->GetEngineBatch() : nullptr);
}

void CHypothesisPresentation::FillRows(
    CPropertyRowList& rows, IHypothesis* hypothesis, IElement* element, const IBatch* batch)
{
    CUnicodeString fullName;
    EngineObjectAs<ITemplateObject>(element)->GetFullName(fullName);
    if (hypothesis == nullptr) {
        rows.Title = M("MSG_SH_PROPERTY_INCOMPLETE_GROUP").UnicodeStr();
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME"), fullName, M("MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME_HINT"));
        return;
    }
    rows.Title = M("MSG_SH_PROPERTY_HYPOTHESIS_OBJECT_TYPE").UnicodeStr();
    rows.AddStringProperty(
        M("MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME"), fullName, M("MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME_HINT"));
    const TObj::CArray<CPageBox>* boxes = hypothesis->GetPageBoxes();
    // Null and an empty array are treated alike: one rectangle row with a fixed text stands in for
    // the boxes. With several boxes the page and measure rows repeat, one set for each box.
    if (boxes != nullptr && !boxes->IsEmpty()) {
        for (const CPageBox& pageBox : *boxes) addPageBoxRows(rows, pageBox, batch);
    } else {
        rows.AddStringProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT"), M("MSG_SH_PROPERTY_HYPOTHESIS_EMPTY_RECT").UnicodeStr(),
            M("MSG_SH_PROPERTY_HYPOTHESIS_SURROUND_RECT_HINT"));
    }
    // The row says found while the engine says null hypothesis, hence the negation.
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND"), !hypothesis->IsNullHypothesis(),
        M("MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND_HINT"));
    rows.AddBoolProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_IS_FROM_BEST_PATH"), hypothesis->IsFromBestPath(),
        M("MSG_SH_PROPERTY_HYPOTHESIS_IS_FROM_BEST_PATH_HINT"));
    rows.AddQualityProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_PARAMETERS_QUALITY"), hypothesis->GetParametersQuality(),
        M("MSG_SH_PROPERTY_HYPOTHESIS_PARAMETERS_QUALITY_HINT"));
    rows.AddQualityProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_RELATIONS_QUALITY"), hypothesis->GetRelationsQuality(),
        M("MSG_SH_PROPERTY_HYPOTHESIS_RELATIONS_QUALITY_HINT"));
    rows.AddQualityProperty(M("MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY"), hypothesis->GetChainQuality(),
        M("MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY_HINT"));
    if (const MorvathStudio::IHypothesisSearchArea* area = hypothesis->GetSearchArea()) {
        // The search area may be missing, and an empty print gets no row.
        const CUnicodeString print = area->GetPreSearchPrint();
        if (!print.IsEmpty())
            rows.AddStringProperty(
                M("MSG_SH_PROPERTY_HYPOTHESIS_PRESEARCH_PRINT"), print, M("MSG_SH_PROPERTY_HYPOTHESIS_PRESEARCH_PRINT_HINT"));
    }
    const CUnicodeString post = hypothesis->GetPostSearchPrint();
    if (!post.IsEmpty())
        rows.AddStringProperty(
            M("MSG_SH_PROPERTY_HYPOTHESIS_POSTSEARCH_PRINT"), post, M("MSG_SH_PROPERTY_HYPOTHESIS_POSTSEARCH_PRINT_HINT"));
}
