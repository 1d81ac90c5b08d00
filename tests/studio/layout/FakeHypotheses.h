/*
 * Builds hypothesis trees, tables divided into cells, and a page that acts as its own view, all
 * from values set by a test. A hypothesis keeps its element, sub-hypotheses and search area
 * through CPtr and answers from its fields, while the page hands its current hypothesis to the
 * layers through the view interface. Tables work out their cells once, on construction, and later
 * answer column and point queries from the same geometry. Boxes that carry instance numbers extend
 * the plain box, and table bodies and cells build on them in turn.
 */
#pragma once
// Hypotheses, search areas, table boxes and instantiated boxes that hand over what a test gave them.
#include <vector>

#include "FakeEngineBoxes.h"
#include "Layout/CPageLayers.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IHypothesis.h"

class CFakeHypothesisSet : public MorvathStudio::IHypothesisSet {
public:
    std::vector<TObj::CPtr<MorvathStudio::IHypothesis>> Items;
    int GetCount() const override { return static_cast<int>(Items.size()); }
    // The index is not checked: it must lie from 0 to GetCount() - 1.
    MorvathStudio::IHypothesis* GetHypothesis(int index) const override { return Items[static_cast<size_t>(index)]; }
    MorvathStudio::IElement* GetElement() const override { return nullptr; }
    IHypothesisSet* GetInnerSet() const override { return nullptr; }
};

class CFakeSearchArea : public MorvathStudio::IHypothesisSearchArea {
public:
    // -1 stands for no page yet. These are set apart from Boxes, so a test that fills Boxes must
    // set the range as well.
    int First = -1, Last = -1;
    TObj::CArray<MorvathStudio::CPageBox> Boxes;
    TObj::CUnicodeString Print;
    int GetFirstPage() const override { return First; }
    int GetLastPage() const override { return Last; }
    const TObj::CArray<MorvathStudio::CPageBox>* GetPageBoxes() const override { return &Boxes; }
    TObj::CUnicodeString GetPreSearchPrint() const override { return Print; }
};

class CFakeHypothesis : public MorvathStudio::IHypothesis {
public:
    // `freed` lets a test see when the last owner lets go: the destructor sets it to true. The
    // flag must outlive the hypothesis, and the test must start it as false.
    explicit CFakeHypothesis(bool* freed = nullptr) : m_freed(freed) {}
    ~CFakeHypothesis() override
    {
        if (m_freed) *m_freed = true;
    }
    TObj::CPtr<MorvathStudio::IElement> Element;
    TObj::CPtr<CFakeHypothesisSet> Subs;
    TObj::CPtr<CFakeSearchArea> Area;
    int First = -1, Last = -1;
    TObj::CArray<MorvathStudio::CPageBox> Boxes;
    TObj::CUnicodeString PostPrint;

    // The box on one page, which also becomes the whole range.
    void PlaceOn(int page, MorvathStudio::IBox* box)
    {
        // Boxes keep the order of the calls, and a second call for the same page adds a second
        // entry. The entry shares ownership of the box.
        Boxes.Add({page, TObj::CPtr<MorvathStudio::IBox>(box)});
        // The first call needs the test for -1, since the minimum of -1 and a page would stay -1;
        // the maximum below needs none. Pages 3 and then 1 give First 3, then 1, while Last stays
        // 3.
        First = First < 0 ? page : std::min(First, page);
        Last = std::max(Last, page);
    }
    MorvathStudio::IElement* GetElement() const override { return Element; }
    MorvathStudio::IHypothesisSet* GetSubHypotheses() const override { return Subs; }
    MorvathStudio::IHypothesisSearchArea* GetSearchArea() const override { return Area; }
    bool IsNullHypothesis() const override { return false; }
    // The three qualities differ, so code that mixes them up shows a wrong number.
    double GetParametersQuality() const override { return 0.75; }
    double GetRelationsQuality() const override { return 1; }
    double GetChainQuality() const override { return 0.5; }
    bool IsFromBestPath() const override { return true; }
    TObj::CUnicodeString GetPostSearchPrint() const override { return PostPrint; }
    int GetFirstPage() const override { return First; }
    int GetLastPage() const override { return Last; }
    const TObj::CArray<MorvathStudio::CPageBox>* GetPageBoxes() const override { return &Boxes; }
    MorvathStudio::IHypothesisSet* GetNextSet() const override { return nullptr; }

private:
    bool* m_freed;
};

// A box with instance numbers, as the page layouts' boxes are.
class CFakeInstanceBox : public CFakeBox, public MorvathStudio::IInstantiatedBox {
public:
    // Without `instances` the box still has the instance interface and reports an empty list,
    // unlike a plain CFakeBox, which the difference layer refuses.
    CFakeInstanceBox(std::initializer_list<TObj::CRect> rects, MorvathStudio::ITemplateObject* object, TObj::CArray<int> instances = {})
        : CFakeBox(rects, object), Instances(std::move(instances)) {}
    TObj::CArray<int> Instances;
    void GetInstanceNumbers(TObj::CArray<int>& numbers) const override { numbers = Instances; }
    const TObj::CArray<int>& InstanceNumbers() const override { return Instances; }
};

class CFakeCell : public CFakeInstanceBox, public MorvathStudio::ICellBox {
public:
    using CFakeInstanceBox::CFakeInstanceBox;
};

// A table body of equal columns and the row separators given; a cell box at every probe point.
class CFakeTableBody : public CFakeInstanceBox, public MorvathStudio::ITableBodyBox {
public:
    // There must be at least one column, as the width is divided by their number. Separators must
    // ascend between the top and bottom of `rect`, since they become row edges unsorted. The
    // arguments are moved into the members, so the body reads the members.
    CFakeTableBody(const TObj::CRect& rect, MorvathStudio::ITemplateObject* table, TObj::CArray<TObj::CPtr<TObj::IObject>> columns, TObj::CArray<int> separators)
        : CFakeInstanceBox({rect}, table), m_rect(rect), m_columns(std::move(columns)), m_separators(std::move(separators))
    {
        // Whole pixels: three columns over a width of 200 get 66 each, and the last 2 pixels on
        // the right belong to no cell.
        const int width = rect.Width() / m_columns.Size();
        for (int c = 0; c < m_columns.Size(); c++) {
            // The edges are the top, the separators and the bottom: 0, 50 and 100 make the rows 0
            // to 50 and 50 to 100. Without separators the table has one row.
            TObj::CArray<int> edges = {rect.top};
            edges.Add(m_separators);
            edges.Add(rect.bottom);
            // Cells are stored column by column, so row r of column c has the index c * rows + r.
            // With two columns and two rows, cells 0 and 1 belong to the first column. They have
            // no template object of their own.
            for (int r = 0; r + 1 < edges.Size(); r++)
                m_cells.Add(TObj::CPtr<CFakeCell>(new CFakeCell({{rect.left + c * width, edges[r], rect.left + (c + 1) * width, edges[r + 1]}}, nullptr)));
        }
    }
    void GetColumns(TObj::CArray<MorvathStudio::CTableBoxColumn>& columns) const override
    {
        columns.DeleteAll();
        // Must match the width used in the constructor, or a point inside a reported column could
        // find a cell of another one.
        const int width = m_rect.Width() / m_columns.Size();
        for (int c = 0; c < m_columns.Size(); c++) columns.Add({m_columns[c], m_rect.left + c * width, m_rect.left + (c + 1) * width});
    }
    void GetRowSeparators(TObj::CArray<int>& separators) const override { separators = m_separators; }
    MorvathStudio::IBox* GetCellBox(const TObj::CPoint& point) const override
    {
        // Null for a point outside the table or in the remainder right of the last column. The
        // table keeps ownership of the cell it returns.
        for (const TObj::CPtr<CFakeCell>& cell : m_cells)
            if (cell->GetRegion()->GetBoundingRect().PtInRect(point)) return cell;
        return nullptr;
    }
    const TObj::CArray<TObj::CPtr<CFakeCell>>& Cells() const { return m_cells; }

private:
    TObj::CRect m_rect;
    TObj::CArray<TObj::CPtr<TObj::IObject>> m_columns;
    TObj::CArray<int> m_separators;
    TObj::CArray<TObj::CPtr<CFakeCell>> m_cells;
};

class CFakeTableHeader : public CFakeBox, public MorvathStudio::ITableHeaderBox {
public:
    CFakeTableHeader(const TObj::CRect& rect, MorvathStudio::ITemplateObject* table) : CFakeBox({rect}, table) {}
    // Never null at the start: a header without parts has an empty list.
    TObj::CPtr<CFakeBoxes> Parts{new CFakeBoxes};
    MorvathStudio::IBoxes* GetPartBoxes() const override { return Parts; }
};

// A page of a given number in a view that shows a hypothesis.
class CFakeHypothesisPage : public CPageLayers, public IPageView {
public:
    // Both bases are built by the time the body runs, so the page can attach itself as its view,
    // and m_number is already set if the view is asked for its page number.
    CFakeHypothesisPage(int dpi, int number) : CPageLayers(dpi), m_number(number) { AttachView(this); }
    // Null until a test sets it, which means that no hypothesis is shown.
    TObj::CPtr<MorvathStudio::IHypothesis> Shown;
    int GetPageNumber() const override { return m_number; }
    void InvalidateDocumentRect(const TObj::CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation*) override {}
    MorvathStudio::IHypothesis* GetShownHypothesis() const override { return Shown; }

private:
    int m_number;
};
