#pragma once
// The boxes of the matching hypotheses a page shows: the hypothesis the image view shows (matched
// mode), or the hypotheses of the graph's current row (element-test mode). Compound hypotheses
// give the boxes of their leaves; tables are taken apart into header parts, body cells and body;
// the shown hypothesis's search area on the page lies shaded behind them. Every box is read-only.
#include "Image/IRegion.h"
#include "Layout/CLayoutPresentation.h"
#include "Layout/CTemplateObjectTableBoxes.h"
#include "MorvathStudio/IHypothesis.h"
#include "Project/ShownHypotheses.h"

// The box of one hypothesis. It holds a counted reference to its hypothesis: a matching result
// replaced while the box is shown (or kept by the properties pane) must not free it under the box.
class CHypothesisBox : public CBoxPresentation, public IHypothesisBox {
public:
    CHypothesisBox(MorvathStudio::IBox* box, MorvathStudio::IHypothesis* hypothesis, TObj::COLORREF color, CLayoutPresentation* layer);

    int GetKind() const override { return BK_Hypothesis; }
    void FillPropertyList(CPropertyRowList& rows) override;
    MorvathStudio::IHypothesis* GetHypothesis() const override { return m_hypothesis; }

protected:
    // The rows of the hypothesis's qualities and prints, when the box has one.
    void addHypothesisRows(CPropertyRowList& rows) const;
    // Object type, the parent table's name, the base rows and the hypothesis rows.
    void fillTablePartRows(CPropertyRowList& rows, const MorvathStudio::ITemplateObject* table);

private:
    TObj::CPtr<MorvathStudio::IHypothesis> m_hypothesis;
};

// A table's body: its outline and the short names of its columns just above its top edge.
class CHypothesisTableBodyBox : public CHypothesisBox {
public:
    using CHypothesisBox::CHypothesisBox;

    int GetKind() const override { return BK_HypothesisTableBody; }
    void FillPropertyList(CPropertyRowList& rows) override;
    // Grown to take in the captions over the top edge, so that a repaint leaves none of them behind.
    TObj::CRect GetBoundingRect() const override;

    using CCaption = CTableCaption;
    // The column captions as they are drawn.
    void GetColumnCaptions(TObj::CArray<CCaption>& captions) const;
};

// A part of a table's header, or a table box of no template object; hidden until shown.
class CHypothesisTableChildBox : public CHypothesisBox {
public:
    CHypothesisTableChildBox(MorvathStudio::IBox* box, MorvathStudio::IHypothesis* hypothesis, TObj::COLORREF color, CLayoutPresentation* layer);

    int GetKind() const override { return BK_HypothesisTableChild; }
    void FillPropertyList(CPropertyRowList& rows) override;
};

// A cell of a table's body, drawn filled (lighter while inactive).
class CHypothesisTableBodyCellBox : public CHypothesisTableChildBox {
public:
    using CHypothesisTableChildBox::CHypothesisTableChildBox;

    int GetKind() const override { return BK_HypothesisTableBodyCell; }
    TObj::COLORREF GetFillColor() const { return LightenColor(GetColor(), IsActive() ? 2 : 8); }
};

// The search area of the shown hypothesis on the page, kept in view pixels as drawn.
class CHypothesisAreaBox : public CBoxPresentation {
public:
    CHypothesisAreaBox(MorvathStudio::IBox* box, CLayoutPresentation* layer);

    int GetKind() const override { return BK_HypothesisArea; }
    void RecalcViewRegion() override;
    void FillPropertyList(CPropertyRowList& rows) override;
    // The area's rectangles in view pixels.
    void GetViewRects(TObj::CArray<TObj::CRect>& rects) const;

private:
    TObj::CPtr<Image::IRegion> m_area;

    void convertArea();
};

class CHypothesesLayout : public CLayoutPresentation {
public:
    using CLayoutPresentation::CLayoutPresentation;

    // After any ShowAll the search areas follow the setting "ShouldShowSearchArea".
    void ShowAll(bool show) override;
    // The boxes of the hypotheses on this page.
    void BuildForPage(const TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>>& hypotheses);
    // The search area of the view's shown hypothesis first (only when the list is not empty), then
    // the boxes of every hypothesis of the list on the page of that number.
    void AddHypotheses(const TObj::CArray<TObj::CPtr<MorvathStudio::IHypothesis>>& hypotheses, int pageNumber);
    void ShowSearchAreas(bool show);
    // Every box but the search areas.
    void ActivateAllBoxes();
    // The boxes of the hypothesis and of all its sub-hypotheses.
    void ActivateHypothesisBoxes(const MorvathStudio::IHypothesis* hypothesis);

private:
    void addHypothesisBoxes(MorvathStudio::IHypothesis* hypothesis, int pageNumber);
    void addBox(MorvathStudio::IBox* box, MorvathStudio::IHypothesis* hypothesis);
};

// The box of a hypothesis (or of a search area) on the page of that number; null when its page
// range leaves the page out or it has no box there.
MorvathStudio::IBox* FindPageBox(int firstPage, int lastPage, const TObj::CArray<MorvathStudio::CPageBox>* boxes, int pageNumber);

// The cells of one column of a table body, top to bottom: the cell above each row separator,
// then the one above the body's bottom edge. A probe that finds no box is an internal error.
void CollectColumnCells(const MorvathStudio::ITableBodyBox& body, const MorvathStudio::CTableBoxColumn& column,
    const TObj::CArray<int>& separators, int bottom, TObj::CArray<TObj::CPtr<MorvathStudio::IBox>>& cells);

// Rectangles of one left and right edge that touch top to bottom joined into one, repeatedly.
void MergeTouchingRects(TObj::CArray<TObj::CRect>& rects);
