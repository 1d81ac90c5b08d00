#pragma once
// The read-only list of the classification statistics dialog: pages of the batch whose classes
// differ from their reference, one row per reference and result classes with the page count,
// for one layout name or for all of them.
#include "Dialogs/Controls/CListItemView.h"
#include "Project/CClassificationResultPres.h"
#include "Project/CTemplateObjectPres.h"

// Its columns, never stored: reference class, result classes, pages.
class CClassificationResultsLayout : public CColumnsLayout {
public:
    CClassificationResultsLayout() { SetDefaultColumns(); }
    void SetDefaultColumns() override;
    void Load() override { SetDefaultColumns(); }
    void Save() const override {}
};

class CClassificationResultsView : public CListItemView {
public:
    // `singleName`: the presentation is a layout name, else the layout-name list. A presentation
    // without an engine object is an internal error.
    CClassificationResultsView(CTemplateObjectPres* presentation, bool singleName);
    ~CClassificationResultsView() override;
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);
    const CClassificationResultRows& GetRows() const { return m_rows; }

    void Fill() override;
    void OnActivateItem(CListItem*) override {}
    void DeleteItems(const CListItems&) override {}
    int GetAlphaBitmapId() override { return 206; }
    int GetContextMenuId() override { return 0; }

    static int CompareItems(Ostra::LPARAM item1, Ostra::LPARAM item2, Ostra::LPARAM layout);

private:
    CClassificationResultsLayout m_layout;
    TObj::CPtr<CTemplateObjectPres> m_presentation;
    bool m_singleName;
    CClassificationResultRows m_rows;
};
