#pragma once
// The chooser of a relation's type and part by picture: a small sheet with one page per relation
// type, each showing a grid of pictures (rows: same side, opposite side, centre; columns:
// negative, zero and positive offset), a sentence stating the chosen relation and a legend.
#include <memory>
#include <vector>

#include "ostra/CBitmap.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/Controls.h"

// The header of the picture grid: its columns keep the widths the grid gives them, and its tip
// names the column under the mouse (the pictures' columns have short captions).
class CHeaderWithFixedColumnsAndToolTip : public Ostra::CHeaderCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Takes a list's header over and gives it its tip.
    void Subclass(Ostra::CListCtrl& list);
    // The tip's text now: the caption of the column last under the mouse, empty outside them.
    TObj::CUnicodeString GetToolTipText() const { return m_tip; }
    Ostra::HWND UnsubclassWindow() override;

    void OnMouseMove(Ostra::UINT flags, Ostra::CPoint point);
    void OnBeginTrack(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnDividerDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    Ostra::CToolTipCtrl m_toolTip;
    TObj::CUnicodeString m_tip;
};

// The picture grid of one relation type; every row's item data is its picture row.
class CRelationImagesListView : public Ostra::CListCtrl {
public:
    explicit CRelationImagesListView(int type) : m_type(type) {}
    ~CRelationImagesListView() override;
    // After the control was attached: columns, pictures and one row per picture row.
    void Initialize();
    CHeaderWithFixedColumnsAndToolTip& GetHeader() { return m_header; }
    int GetType() const { return m_type; }
    // The caption of a picture row, and the picture index of a cell (columns 1 to 3).
    TObj::CUnicodeString GetRowCaption(int row) const;
    int GetPictureIndex(int row, int column) const;
    // The picture row shown by a list row.
    int GetPictureRow(int item) const;
    void DrawItem(Ostra::LPDRAWITEMSTRUCT drawItem) override;

private:
    CHeaderWithFixedColumnsAndToolTip m_header;
    // Sets the row height, so that the three rows fill the view.
    Ostra::CImageList m_rowHeight;
    int m_type;
};

class CChooseRelationByPictureDialog;

class CChooseRelationByPicturePP : public Ostra::CPropertyPage {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CChooseRelationByPicturePP(CChooseRelationByPictureDialog* sheet, int type);
    int GetType() const { return m_type; }
    CRelationImagesListView& GetPictures() { return m_pictures; }
    // Selects the row of the part (allowed for the page's type).
    void SelectPart(int part);
    void ClearSelection();
    // Shows or hides the legend as the setting says.
    void ApplyLegend();
    // What showing (plus) or hiding (minus) the legend adds to the page's width.
    int GetLegendWidthDelta(bool show) const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void OnIdleUpdate() override;
    void OnItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemActivate(Ostra::NMHDR* header, Ostra::LRESULT* result);
    Ostra::LRESULT OnCheckListSelection(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnLegendCheck();

private:
    CChooseRelationByPictureDialog* m_sheet;
    int m_type;
    CRelationImagesListView m_pictures;
    Ostra::CBitmap m_legend[5];
    bool m_legendShown = true;
};

class CChooseRelationByPictureDialog : public Ostra::CPropertySheet {
public:
    // The current choice; the pair is checked only when it is read back. DoModal opens the page
    // of the type with the part's row selected.
    CChooseRelationByPictureDialog(int type, int part, Ostra::CWindow* parent);
    ~CChooseRelationByPictureDialog() override;
    // The chosen pair (an internal error when the type does not take the part).
    void GetRelation(int& type, int& part) const;
    // Type and the part of a picture row; the other pages lose their selection.
    void SetRelation(int type, int row);
    CChooseRelationByPicturePP* FindPage(int type) const;
    // Lays the sheet and every page out with or without the legend, as the setting says: the
    // sheet changes its width by the legend's.
    void UpdateLegendLayout();
    bool IsLegendShown() const { return m_legendShown; }
    // The chooser whose window is open now; null when none is.
    static CChooseRelationByPictureDialog* GetOpenChooser() { return s_open; }

protected:
    void OnInitialized() override;

private:
    int m_type;
    int m_part;
    // Whether the sheet is laid out with the legend (the page templates are).
    bool m_legendShown = true;
    std::vector<std::unique_ptr<CChooseRelationByPicturePP>> m_pages;
    static CChooseRelationByPictureDialog* s_open;
};
