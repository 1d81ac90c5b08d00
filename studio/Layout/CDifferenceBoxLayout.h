#pragma once
// Where the matched layout differs from the reference layout on a page. Boxes of one template
// object are paired side against side by their instance numbers; every box shows its outline
// and, filled, the part its counterpart does not cover: on a matched box what the matcher added,
// on a reference box what it missed. Tables are compared cell by cell, column by column.
#include <memory>

#include "Layout/CTemplateObjectsLayout.h"
#include "MorvathStudio/IBox.h"

class CDifferenceBox : public CBoxPresentation {
public:
    // The counterpart (the other side's box of the same object and instances) may be null.
    CDifferenceBox(MorvathStudio::IBox* box, MorvathStudio::IBox* counterpart, bool etalonSide, CLayoutPresentation* layer, TObj::COLORREF color);

    int GetKind() const override { return BK_Difference; }
    void FillPropertyList(CPropertyRowList& rows) override;
    bool IsEtalonSide() const { return m_etalonSide; }
    // Image pixels.
    const TObj::CArray<TObj::CRect>& GetDifferenceRects() const { return m_difference; }
    // "RemoveAreaColor" on the reference side (missed), "AddAreaColor" on the matched side (added).
    TObj::COLORREF GetFillColor() const;

protected:
    void addSideRows(CPropertyRowList& rows) const;

private:
    bool m_etalonSide;
    TObj::CArray<TObj::CRect> m_difference;
};

class CDifferenceTableCellBox : public CDifferenceBox {
public:
    CDifferenceTableCellBox(MorvathStudio::IBox* cell, MorvathStudio::IBox* counterpart, bool etalonSide, CLayoutPresentation* layer,
        TObj::COLORREF color, MorvathStudio::IBox* tableBody);

    int GetKind() const override { return BK_DifferenceTableCell; }
    void FillPropertyList(CPropertyRowList& rows) override;
    MorvathStudio::IBox* GetTableBody() const { return m_body; }

private:
    TObj::CPtr<MorvathStudio::IBox> m_body;
};

class CDifferenceBoxLayout : public CTemplateObjectsLayout {
public:
    using CTemplateObjectsLayout::CTemplateObjectsLayout;

    // Filled only from both layouts at once.
    void Build(MorvathStudio::IBoxes* boxes, bool withSearchAreas = true) override;
    // Pairs the boxes of the two collections and makes the difference boxes, matched side first
    // in every pair. Replaces an earlier grouping.
    void Build(MorvathStudio::IBoxes* matched, MorvathStudio::IBoxes* etalon);
    // A cell stands for the table it belongs to.
    MorvathStudio::ITemplateObject* GetTemplateObject(const CBoxPresentation* box) const override;

    struct CPair {
        TObj::CPtr<MorvathStudio::IBox> Matched;
        TObj::CPtr<MorvathStudio::IBox> Etalon;
        TObj::CArray<int> Instances;
    };
    using CGroup = TObj::CArray<CPair>;
    // One group per template object, in the order first met.
    const TObj::CArray<CGroup>* GetGrouping() const { return m_grouping.get(); }

private:
    std::unique_ptr<TObj::CArray<CGroup>> m_grouping;

    void compareTables(MorvathStudio::ITableBodyBox* a, MorvathStudio::ITableBodyBox* b, bool etalonSide);
};
