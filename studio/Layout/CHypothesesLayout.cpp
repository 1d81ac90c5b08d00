/*
 * Turns matching hypotheses into boxes on a page layer and controls how those boxes are shown,
 * activated and described. BuildForPage hands the page's number to AddHypotheses, which puts in
 * the search area first and then walks each hypothesis down to its leaves; addBox picks the box
 * class from the interface the engine box implements. A box keeps its hypothesis, and both the
 * property rows and ActivateHypothesisBoxes work from that link. The free helpers find a page's
 * box, probe table cells and join stacked rectangles, the last also for the pre-recognition areas
 * of the image objects layer.
 */
#include "Layout/CHypothesesLayout.h"

#include "Layout/CPageLayers.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"

using MorvathStudio::IBox;
using MorvathStudio::IHypothesis;
using MorvathStudio::ITemplateObject;
using TObj::CArray;
using TObj::CMessage;
using TObj::CPtr;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {
CUnicodeString FullNameOf(const ITemplateObject* object)
{
    TOBJ_PRESUME(object);
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

const char* BoxTypeKey(const IBox* box)
{
    return box->IsNotPresent() ? "MSG_SH_PROPERTY_NULLHYPOTHESISBOX_TYPE" : "MSG_SH_PROPERTY_HYPOTHESISBOX_TYPE";
}

// A compound hypothesis stands for its leaves; one without any sub-hypothesis is a leaf itself.
MorvathStudio::IHypothesisSet* NonEmptySubHypotheses(const IHypothesis* hypothesis)
{
    MorvathStudio::IHypothesisSet* subs = hypothesis->GetSubHypotheses();
    // A missing set and an empty one both come back as null, so the caller needs a single test to
    // tell a compound hypothesis from a leaf.
    return subs && subs->GetCount() > 0 ? subs : nullptr;
}
} // namespace

MorvathStudio::IBox* FindPageBox(int firstPage, int lastPage, const CArray<MorvathStudio::CPageBox>* boxes, int pageNumber)
{
    // Both ends of the range count: with pages 2 to 4, page 4 is still looked up, while page 5
    // gives null without touching the list.
    if (pageNumber < firstPage || pageNumber > lastPage || !boxes) return nullptr;
    // The first entry for the page wins if the list names the page twice.
    for (const MorvathStudio::CPageBox& entry : *boxes)
        if (entry.PageNumber == pageNumber) return entry.Box;
    return nullptr;
}

void CollectColumnCells(const MorvathStudio::ITableBodyBox& body, const MorvathStudio::CTableBoxColumn& column,
    const CArray<int>& separators, int bottom, CArray<CPtr<IBox>>& cells)
{
    cells.DeleteAll();
    // Works on a copy, because the bottom edge is added as one more separator and the caller
    // reuses the same list for the next column. Two separators thus give three cells.
    CArray<int> probes = separators;
    probes.Add(bottom);
    for (int y : probes) {
        // One step right of the column's left edge and one above the separator lies inside the
        // cell that ends there: left 100 and separator 250 probe (101, 249).
        IBox* cell = body.GetCellBox(TObj::CPoint(column.Left + 1, y - 1));
        TOBJ_PRESUME(cell);
        cells.Add(CPtr<IBox>(cell));
    }
}

void MergeTouchingRects(CArray<CRect>& rects)
{
    // Each join starts the scan over, since a grown rectangle may now touch one already passed.
    // With equal sides and spans 0-10, 20-30, 10-20, the first pass joins the third to the first
    // (0-20), the next adds the second (0-30), and a last pass finds nothing and ends the loop.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < rects.Size() && !merged; i++)
            for (int j = i + 1; j < rects.Size(); j++) {
                const CRect& later = rects[j];
                if (later.left == rects[i].left && later.right == rects[i].right && later.top == rects[i].bottom) {
                    // `later` refers into the array, so its bottom must be copied before DeleteAt
                    // removes that element.
                    rects[i].bottom = later.bottom;
                    rects.DeleteAt(j);
                    merged = true;
                    break;
                }
            }
    }
}

// ---- Boxes ----

CHypothesisBox::CHypothesisBox(IBox* box, IHypothesis* hypothesis, TObj::COLORREF color, CLayoutPresentation* layer)
    : CBoxPresentation(box, layer), m_hypothesis(hypothesis)
{
    // A box that is not present takes the colour from the settings, whatever colour the layer
    // passes in.
    SetColor(box->IsNotPresent() ? GetShellSettings().NotFoundHypothesisColor : color);
}

void CHypothesisBox::addHypothesisRows(CPropertyRowList& rows) const
{
    // A box without a hypothesis keeps just the rows added before this call.
    if (!m_hypothesis) return;
    const IHypothesis& h = *m_hypothesis;
    // The hint's key is the row's key with "_HINT" appended, so a new row built this way needs
    // both messages.
    const auto hinted = [](const char* key) { return CMessage((std::string(key) + "_HINT").c_str()); };
    rows.AddBoolProperty(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND"), !h.IsNullHypothesis(), hinted("MSG_SH_PROPERTY_HYPOTHESIS_IS_FOUND"));
    rows.AddBoolProperty(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_IS_FROM_BEST_PATH"), h.IsFromBestPath(),
        hinted("MSG_SH_PROPERTY_HYPOTHESIS_IS_FROM_BEST_PATH"));
    // The rows appear in the order of this array.
    const struct {
        const char* key;
        double value;
    } qualities[] = {{"MSG_SH_PROPERTY_HYPOTHESIS_PARAMETERS_QUALITY", h.GetParametersQuality()},
        {"MSG_SH_PROPERTY_HYPOTHESIS_RELATIONS_QUALITY", h.GetRelationsQuality()},
        {"MSG_SH_PROPERTY_HYPOTHESIS_CHAIN_QUALITY", h.GetChainQuality()}};
    for (const auto& q : qualities) rows.AddDoubleProperty(CMessage(q.key), q.value, hinted(q.key));
    // The pre-search print belongs to the search area and the post-search print to the hypothesis
    // itself; an empty print gets no row.
    if (const MorvathStudio::IHypothesisSearchArea* area = h.GetSearchArea())
        if (const CUnicodeString print = area->GetPreSearchPrint(); !print.IsEmpty())
            rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_PRESEARCH_PRINT"), print,
                hinted("MSG_SH_PROPERTY_HYPOTHESIS_PRESEARCH_PRINT"));
    if (const CUnicodeString print = h.GetPostSearchPrint(); !print.IsEmpty())
        rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_POSTSEARCH_PRINT"), print,
            hinted("MSG_SH_PROPERTY_HYPOTHESIS_POSTSEARCH_PRINT"));
}

void CHypothesisBox::FillPropertyList(CPropertyRowList& rows)
{
    // Emptied before the title is set, because the assignment replaces the whole list, title
    // included.
    rows = CPropertyRowList();
    rows.Title = CMessage(BoxTypeKey(GetEngineBox())).UnicodeStr();
    rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME"), FullNameOf(GetEngineBox()->GetTemplateObject()),
        CMessage("MSG_SH_PROPERTY_HYPOTHESIS_ELEMENT_NAME_HINT"));
    CBoxPresentation::FillPropertyList(rows);
    addHypothesisRows(rows);
}

// Shared by the table parts because they find their table in different ways: the body through its
// own engine box, header parts and cells through the element of their hypothesis.
void CHypothesisBox::fillTablePartRows(CPropertyRowList& rows, const ITemplateObject* table)
{
    rows.Title = CMessage(BoxTypeKey(GetEngineBox())).UnicodeStr();
    rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_PARENT_TABLE_NAME"), FullNameOf(table), CMessage("MSG_SH_PROPERTY_PARENT_TABLE_NAME_HINT"));
    CBoxPresentation::FillPropertyList(rows);
    addHypothesisRows(rows);
}

void CHypothesisTableBodyBox::FillPropertyList(CPropertyRowList& rows) { fillTablePartRows(rows, GetEngineBox()->GetTemplateObject()); }

CRect CHypothesisTableBodyBox::GetBoundingRect() const { return GetCaptionedBoundingRect(*this); }

void CHypothesisTableBodyBox::GetColumnCaptions(CArray<CCaption>& captions) const
{
    // Cleared before the cast, so a box that is no table body leaves an empty list rather than old
    // captions.
    captions.DeleteAll();
    auto* body = dynamic_cast<MorvathStudio::ITableBodyBox*>(GetEngineBox());
    if (!body) return;
    CArray<MorvathStudio::CTableBoxColumn> columns;
    body->GetColumns(columns);
    // Every caption hangs on the same edge, the top of the body's bounding rectangle; only left
    // and right differ by column.
    const int top = GetImageRegion().GetBoundingRect().top;
    for (const MorvathStudio::CTableBoxColumn& column : columns)
        captions.Add(MakeColumnCaption(GetPage()->Coordinates(), column.Column, column.Left, column.Right, top));
}

CHypothesisTableChildBox::CHypothesisTableChildBox(IBox* box, IHypothesis* hypothesis, TObj::COLORREF color, CLayoutPresentation* layer)
    : CHypothesisBox(box, hypothesis, color, layer)
{
}

// Needs a hypothesis, unlike the plain box: the parent table is reached through it, as the engine
// box may have no template object of its own.
void CHypothesisTableChildBox::FillPropertyList(CPropertyRowList& rows)
{
    TOBJ_PRESUME(GetHypothesis());
    fillTablePartRows(rows, GetHypothesis()->GetElement() ? dynamic_cast<ITemplateObject*>(GetHypothesis()->GetElement()) : nullptr);
}

CHypothesisAreaBox::CHypothesisAreaBox(IBox* box, CLayoutPresentation* layer) : CBoxPresentation(box, layer)
{
    SetColor(GetShellSettings().HypothesisAreaColor);
    // The first conversion has to happen here. While the base constructor runs, virtual calls do
    // not reach this class, and m_area is still null.
    convertArea();
}

// Built again from the engine's region each time: converting the converted area again would drift.
void CHypothesisAreaBox::convertArea()
{
    // A clone, so that SetRects below changes this box's copy and leaves the engine's region in
    // image pixels.
    m_area = GetEngineBox()->GetRegion()->Clone();
    CArray<CRect> rects;
    m_area->GetRects(rects);
    GetPage()->Coordinates().ImageRectsToLayout(rects);
    GetPage()->Coordinates().LayoutRectsToView(rects);
    m_area->SetRects(rects);
}

void CHypothesisAreaBox::RecalcViewRegion()
{
    CBoxPresentation::RecalcViewRegion();
    // The base constructor recalculates before this box's engine region is converted.
    if (m_area) convertArea();
}

void CHypothesisAreaBox::GetViewRects(CArray<CRect>& rects) const
{
    rects.DeleteAll();
    // The list stays empty as long as no area has been converted.
    if (m_area) m_area->GetRects(rects);
}

void CHypothesisAreaBox::FillPropertyList(CPropertyRowList& rows)
{
    rows.Title = CMessage("MSG_SH_PROPERTY_SEARCHAREA_TYPE").UnicodeStr();
    CBoxPresentation::FillPropertyList(rows);
    CArray<CRect> rects;
    // Read from the engine's region and not from m_area, which is already in view pixels, while
    // lengths are formatted from layout dots.
    GetEngineBox()->GetRegion()->GetRects(rects);
    // An area without rectangles shows the base rows alone.
    if (rects.IsEmpty()) return;
    MergeTouchingRects(rects);
    GetPage()->Coordinates().ImageRectsToLayout(rects);
    rows.AddKeyRow(CMessage("MSG_SH_PROPERTY_ALL_RECTS"), GetShellSettings().FormatUserUnitsRectList(rects, true));
}

// ---- Layer ----

void CHypothesesLayout::ShowAll(bool show)
{
    // The base call sets every box, search areas included, so the setting must be applied after
    // it. With the setting on, the areas are visible even after ShowAll(false).
    CLayoutPresentation::ShowAll(show);
    ShowSearchAreas(GetShellSettings().ShouldShowSearchArea);
}

// Takes the caller's value as it is; the setting is read in ShowAll.
void CHypothesesLayout::ShowSearchAreas(bool show)
{
    for (int i = 0; i < GetCount(); i++)
        if (GetAt(i)->GetKind() == BK_HypothesisArea) GetAt(i)->SetVisible(show);
}

void CHypothesesLayout::ActivateAllBoxes()
{
    // Search areas are skipped, not deactivated: their state stays as it was.
    for (int i = 0; i < GetCount(); i++)
        if (GetAt(i)->GetKind() != BK_HypothesisArea) GetAt(i)->SetActive(true);
}

void CHypothesesLayout::ActivateHypothesisBoxes(const IHypothesis* hypothesis)
{
    TOBJ_PRESUME(hypothesis);
    // Boxes are matched by the identity of the hypothesis. The search area is no CHypothesisBox,
    // so the cast passes over it. Boxes of other hypotheses are not deactivated here.
    for (int i = 0; i < GetCount(); i++)
        if (auto* box = dynamic_cast<CHypothesisBox*>(GetAt(i)); box && box->GetHypothesis() == hypothesis) box->SetActive(true);
    // Boxes are made for leaves, so a compound hypothesis usually matches none itself and gets its
    // boxes through this recursion.
    if (MorvathStudio::IHypothesisSet* subs = hypothesis->GetSubHypotheses())
        for (int i = 0; i < subs->GetCount(); i++)
            if (const IHypothesis* sub = subs->GetHypothesis(i)) ActivateHypothesisBoxes(sub);
}

void CHypothesesLayout::BuildForPage(const CArray<CPtr<IHypothesis>>& hypotheses) { AddHypotheses(hypotheses, GetPage()->GetPageNumber()); }

void CHypothesesLayout::AddHypotheses(const CArray<CPtr<IHypothesis>>& hypotheses, int pageNumber)
{
    if (hypotheses.IsEmpty()) return;
    // The area always comes from the view's shown hypothesis, whatever the list holds.
    const IPageView* view = GetPage()->GetView();
    // Without a view, a shown hypothesis, a search area or a box on this page, the area is left
    // out and the hypotheses are still added.
    if (const IHypothesis* shown = view ? view->GetShownHypothesis() : nullptr)
        if (const MorvathStudio::IHypothesisSearchArea* area = shown->GetSearchArea())
            if (IBox* box = FindPageBox(area->GetFirstPage(), area->GetLastPage(), area->GetPageBoxes(), pageNumber)) {
                auto* areaBox = new CHypothesisAreaBox(box, this);
                AddBox(areaBox);
                // Starts visible without asking the setting, which takes effect with the next
                // ShowAll.
                areaBox->SetVisible(true);
            }
    for (const CPtr<IHypothesis>& hypothesis : hypotheses) addHypothesisBoxes(hypothesis, pageNumber);
}

void CHypothesesLayout::addHypothesisBoxes(IHypothesis* hypothesis, int pageNumber)
{
    TOBJ_PRESUME(hypothesis);
    // A compound hypothesis ends here: its own page box is not added, even if it has one. Nesting
    // of any depth is resolved by the recursion.
    if (MorvathStudio::IHypothesisSet* subs = NonEmptySubHypotheses(hypothesis)) {
        for (int i = 0; i < subs->GetCount(); i++) addHypothesisBoxes(subs->GetHypothesis(i), pageNumber);
        return;
    }
    // Null when the leaf does not reach this page; it then adds nothing.
    IBox* own = FindPageBox(hypothesis->GetFirstPage(), hypothesis->GetLastPage(), hypothesis->GetPageBoxes(), pageNumber);
    const MorvathStudio::IElement* element = hypothesis->GetElement();
    if (own && element && element->GetElementType() == MorvathStudio::ET_Table) {
        if (auto* header = dynamic_cast<MorvathStudio::ITableHeaderBox*>(own)) {
            if (MorvathStudio::IBoxes* parts = header->GetPartBoxes())
                for (int i = 0; i < parts->GetSize(); i++) addBox(parts->GetAt(i), hypothesis);
        } else if (auto* body = dynamic_cast<MorvathStudio::ITableBodyBox*>(own)) {
            CArray<MorvathStudio::CTableBoxColumn> columns;
            CArray<int> separators;
            body->GetColumns(columns);
            body->GetRowSeparators(separators);
            // The lower edge of the last row, which has no separator under it; CollectColumnCells
            // uses it as the final probe.
            const int bottom = own->GetRegion()->GetBoundingRect().bottom;
            // Cells go in column by column, each column from top to bottom. Three columns and two
            // separators give nine cells, and the body added below makes ten boxes.
            for (const MorvathStudio::CTableBoxColumn& column : columns) {
                CArray<CPtr<IBox>> cells;
                CollectColumnCells(*body, column, separators, bottom, cells);
                for (IBox* cell : cells) addBox(cell, hypothesis);
            }
        }
    }
    // The header or body itself follows its parts, so it has a higher index in the layer than they
    // do.
    if (own) addBox(own, hypothesis);
}

void CHypothesesLayout::addBox(IBox* box, IHypothesis* hypothesis)
{
    TOBJ_PRESUME(box);
    const TObj::COLORREF color = GetColor();
    CHypothesisBox* made = nullptr;
    bool visible = true;
    // The tests run from body to header to cell and the first match decides; the template object
    // is asked for only when the box is none of these. Bodies and plain element boxes start
    // visible, the other kinds hidden.
    if (dynamic_cast<MorvathStudio::ITableBodyBox*>(box)) {
        made = new CHypothesisTableBodyBox(box, hypothesis, color, this);
    } else if (dynamic_cast<MorvathStudio::ITableHeaderBox*>(box)) {
        made = new CHypothesisTableChildBox(box, hypothesis, color, this);
        visible = false;
    } else if (dynamic_cast<MorvathStudio::ICellBox*>(box)) {
        made = new CHypothesisTableBodyCellBox(box, hypothesis, color, this);
        visible = false;
    } else if (box->GetTemplateObject()) {
        made = new CHypothesisBox(box, hypothesis, color, this);
    } else {
        made = new CHypothesisTableChildBox(box, hypothesis, color, this);
        visible = false;
    }
    AddBox(made);
    made->SetVisible(visible);
}
