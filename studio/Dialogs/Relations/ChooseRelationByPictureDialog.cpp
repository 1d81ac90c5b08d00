/*
 * Lets the user pick a relation type and part by clicking a picture in a sheet with one tab per
 * relation type. The sheet holds the single current relation. A row selected in a page's grid
 * raises a list notification, the page passes it to SetRelation, and the sheet then clears the
 * grids of the other tabs. Pages read the relation back through GetRelation when they become
 * active, on idle, and when a grid has lost its selection. Showing or hiding the legend goes
 * through a shell setting, from which the sheet resizes itself and its pages.
 */
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"

#include <algorithm>

#include "Dialogs/Controls/DialogControls.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationPictureList.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/RelationFormats.h"
#include "Project/RelationPictures.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDC.h"
#include "ostra/Controls.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

CUnicodeString text(const char* key) { return CMessage(key).UnicodeStr(); }

// The legend pictures and their controls, in the order of the template.
const struct {
    // The position in this table is also the index into the page's m_legend bitmaps, and the loop
    // in OnInitDialog runs over exactly five entries, so the table, that loop and m_legend have to
    // change together.
    UINT Control;
    UINT Bitmap;
} LegendPictures[] = {{1711, 421}, {1585, 418}, {1586, 422}, {1587, 419}, {1588, 420}};
// Every control of the legend: the frame, the pictures and their captions.
const UINT LegendControls[] = {1710, 1711, 1713, 1585, 1714, 1586, 1715, 1587, 1712, 1588, 1716};

// Picture columns: negative, zero, positive offset.
const int ColumnOffsets[] = {0, -1, 0, 1};

} // namespace

// ---- CHeaderWithFixedColumnsAndToolTip ----

BEGIN_MESSAGE_MAP(CHeaderWithFixedColumnsAndToolTip, CHeaderCtrl)
    ON_WM_MOUSEMOVE()
    ON_NOTIFY_REFLECT(HDN_BEGINTRACK, &CHeaderWithFixedColumnsAndToolTip::OnBeginTrack)
    ON_NOTIFY_REFLECT(HDN_DIVIDERDBLCLICK, &CHeaderWithFixedColumnsAndToolTip::OnDividerDoubleClick)
END_MESSAGE_MAP()

void CHeaderWithFixedColumnsAndToolTip::Subclass(CListCtrl& list)
{
    // The list owns the header window and this object merely attaches to it, so the list must
    // already have a window with a header.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    if (header == nullptr || !SubclassWindow(header->GetSafeHwnd())) TOBJ_INTERNAL_ERROR();
    SetCaptionTips(false);
    m_tip = CUnicodeString();
    m_toolTip.Create(this);
    // The tool starts with the same empty text as m_tip, so the comparison in OnMouseMove is right
    // from the first move.
    m_toolTip.AddTool(this, m_tip);
}

// The tool is registered for this window, so it is removed before the base class detaches the
// handle.
HWND CHeaderWithFixedColumnsAndToolTip::UnsubclassWindow()
{
    // The tip goes with the header.
    m_toolTip.DelTool(this);
    m_toolTip = CToolTipCtrl();
    return CHeaderCtrl::UnsubclassWindow();
}

void CHeaderWithFixedColumnsAndToolTip::OnMouseMove(UINT, CPoint point)
{
    // The header's own mouse handling runs first; the tip is extra work on top of it.
    Default();
    const int column = HitTest(point);
    // Outside the columns HitTest gives a negative index, which leads to an empty tip.
    CUnicodeString tip = column >= 0 ? GetItemText(column) : CUnicodeString();
    // The caption as a header item gives it: at most 256 characters.
    if (tip.Length() > 256) tip = tip.Left(256);
    // Moves within one caption end here, so the tip is not reset with every mouse message.
    if (tip == m_tip) return;
    m_tip = tip;
    m_toolTip.UpdateTipText(m_tip, this);
}

void CHeaderWithFixedColumnsAndToolTip::OnBeginTrack(NMHDR*, LRESULT* result)
{
    // The pictures fill their columns exactly: no divider moves.
    *result = 1;
}

// Answering the double click here keeps the list from fitting the column to its contents, so the
// widths set in Initialize stay.
void CHeaderWithFixedColumnsAndToolTip::OnDividerDoubleClick(NMHDR*, LRESULT* result) { *result = 1; }

// ---- CRelationImagesListView ----

CRelationImagesListView::~CRelationImagesListView()
{
    // A header that outlives the grid's object keeps no pointer to it.
    if (m_header.GetSafeHwnd()) m_header.UnsubclassWindow();
}

// Call once, after the grid is attached to its window: a second call would insert the columns and
// rows again.
void CRelationImagesListView::Initialize()
{
    if (!GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    m_header.Subclass(*this);
    // The picture list is shared between grids, so LVS_SHAREIMAGELISTS keeps a list window from
    // destroying it when it closes.
    ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | LVS_OWNERDRAWFIXED);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // Rows as high as a third of the view, less a little: the three picture rows fill it.
    const int rowHeight = std::max(GetClientRect().Height() / 3 - 8, 1);
    // A list view takes its row height from its image lists, so this one-pixel-wide list serves
    // for its height alone. With a client height of 300 a row gets 300 / 3 - 8 = 92 pixels, and
    // three rows leave 24 for the header. The lower bound of 1 keeps the image size valid in a
    // very small view.
    if (!m_rowHeight.IsValid() && !m_rowHeight.Create(1, rowHeight, ILC_COLOR32, 0, 1)) TOBJ_INTERNAL_ERROR();
    SetImageList(&m_rowHeight, LVSIL_STATE);
    SetImageList(&GetRelationPicturesImageList(), LVSIL_SMALL);
    const int width = GetClientRect().Width();
    static const char* const captions[] = {"MSG_SH_RELATION_LIST_VIEW_BOUNARY_COL", "MSG_SH_RELATION_LIST_VIEW_NEGATIVE_COL",
        "MSG_SH_RELATION_LIST_VIEW_ZERO_COL", "MSG_SH_RELATION_LIST_VIEW_POSITIVE_COL"};
    for (int i = 0; i < 4; i++) {
        LVCOLUMN column;
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        // The shares 7 + 3 * 6 add up to 25, the whole width. A width of 500 gives 140 and three
        // times 120; rounding down can leave a few pixels free but cannot exceed the view.
        column.cx = width * (i == 0 ? 7 : 6) / 25;
        column.text = text(captions[i]);
        column.iSubItem = i;
        InsertColumn(i, column);
    }
    // The row constant is stored as item data, and GetPictureRow reads it from there, so the other
    // methods do not depend on the item index being equal to it.
    for (int row = RPR_SameSide; row <= RPR_Center; row++)
        InsertItem(LVIF_TEXT | LVIF_PARAM, row, GetRowCaption(row), 0, 0, -1, static_cast<LPARAM>(row));
}

// The caption depends on the page's relation type as well as the row, since the same-side and
// opposite-side parts differ by type. DrawItem asks for it at each paint.
CUnicodeString CRelationImagesListView::GetRowCaption(int row) const
{
    switch (row) {
    case RPR_SameSide:
        return CMessage("MSG_SH_ELEMENT_RELATION_LIST_VIEW_WHOLE_ELEMENT").SubstParam(GetRelationPartText(GetSameSidePart(m_type)));
    case RPR_OppositeSide: return GetRelationPartText(GetOppositeSidePart(m_type));
    case RPR_Center: return text("MSG_SH_ELEMENT_RELATION_LIST_VIEW_CENTER_BOUNDARY");
    }
    TOBJ_INTERNAL_ERROR();
}

// Column 0 holds the caption and has no picture. Columns 1, 2 and 3 stand for offsets -1, 0 and 1;
// the row gives the part, and part, type and offset together give the picture, whose id is then
// turned into an image list index.
int CRelationImagesListView::GetPictureIndex(int row, int column) const
{
    if (column < 1 || column > 3) TOBJ_INTERNAL_ERROR();
    return GetRelationPictureIndex(GetRelationPictureId(GetPartOfPictureRow(m_type, row), m_type, ColumnOffsets[column]));
}

int CRelationImagesListView::GetPictureRow(int item) const
{
    if (item < 0 || item >= GetItemCount()) TOBJ_INTERNAL_ERROR();
    return static_cast<int>(GetItemData(item));
}

void CRelationImagesListView::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    // Without items GetPictureRow would reject the index as an internal error.
    if (GetItemCount() == 0) return;
    CDC* dc = drawItem->pDC;
    const int item = static_cast<int>(drawItem->itemID);
    const int row = GetPictureRow(item);
    const bool selected = (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const CRect rect = drawItem->rcItem;
    // The background is filled first because the text and the pictures are then drawn
    // transparently over it.
    dc->FillSolidRect(rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    // Cells are laid out from the item's own left edge by adding up the column widths, so they
    // follow the columns when the view is scrolled sideways.
    int left = rect.left;
    for (int column = 0; column < GetColumnCount(); column++) {
        const int width = GetColumnWidth(column);
        CRect cell(left + 2, rect.top, left + width - 2, rect.bottom);
        if (column == 0) {
            dc->DrawText(GetRowCaption(row), &cell, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        } else {
            const CImageList& pictures = GetRelationPicturesImageList();
            // Centres the picture vertically: a picture 60 high in a row of 92 starts 16 below the
            // row's top.
            const int top = cell.top + (cell.Height() - pictures.GetImageSize().cy) / 2;
            pictures.Draw(dc, GetPictureIndex(row, column), CPoint(cell.left, top), ILD_TRANSPARENT);
        }
        left += width;
    }
}

// ---- CChooseRelationByPicturePP ----

BEGIN_MESSAGE_MAP(CChooseRelationByPicturePP, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_RELATION_PICTURES, &CChooseRelationByPicturePP::OnItemChanged)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_RELATION_PICTURES, &CChooseRelationByPicturePP::OnItemActivate)
    ON_REGISTERED_MESSAGE("CCR_CHECK_LIST_SELECTION", &CChooseRelationByPicturePP::OnCheckListSelection)
    ON_BN_CLICKED(IDC_RELATION_PICTURE_LEGEND_CHECK, &CChooseRelationByPicturePP::OnLegendCheck)
END_MESSAGE_MAP()

CChooseRelationByPicturePP::CChooseRelationByPicturePP(CChooseRelationByPictureDialog* sheet, int type)
    : CPropertyPage("IPP_SH_CHOOSE_RELATION_BY_PICTURE"), m_sheet(sheet), m_type(type), m_pictures(type)
{
    // The sheet owns its pages and so outlives them, which is why a plain pointer back to it is
    // enough.
    if (sheet == nullptr || !IsRelationTypeValid(type)) TOBJ_INTERNAL_ERROR();
    SetTitle(GetRelationTypeText(type));
}

bool CChooseRelationByPicturePP::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!m_pictures.SubclassDlgItem(IDC_RELATION_PICTURES, this)) TOBJ_INTERNAL_ERROR();
    // Has to follow the subclassing, as Initialize raises an internal error for a grid without a
    // window.
    m_pictures.Initialize();
    for (int i = 0; i < 5; i++) {
        if (!m_legend[i].LoadAlphaBitmap(LegendPictures[i].Bitmap)) TOBJ_INTERNAL_ERROR();
        CStatic picture;
        // The wrapper is attached just long enough to set the picture and is released before it
        // goes out of scope. The bitmap itself stays in m_legend as long as the page exists. A
        // control absent from the template is skipped, whereas a bitmap that does not load is an
        // error.
        if (picture.SubclassDlgItem(LegendPictures[i].Control, this)) {
            picture.SetBitmap(&m_legend[i]);
            picture.UnsubclassWindow();
        }
    }
    // Stands until the first idle pass, when OnIdleUpdate puts the current relation's definition
    // in its place.
    SetDlgItemText(IDC_RELATION_PICTURE_DEFINITION, u"Search area locates right of the right boundary of the reference element");
    ApplyLegend();
    return true;
}

bool CChooseRelationByPicturePP::OnSetActive()
{
    // The choice follows the tab the user turns to, in the same picture row: the page shows
    // its picture selected and the definition line states it, and OK takes what is shown.
    int type = 0, part = 0;
    m_sheet->GetRelation(type, part);
    // Selecting the row raises OnItemChanged, which hands this page's type to the sheet, so the
    // sheet is not called here. If the sheet already has this type, as when it opens, nothing is
    // selected and the sheet's part is left alone.
    if (type != m_type && m_pictures.GetSafeHwnd()) SelectPart(GetPartOfPictureRow(m_type, GetPictureRowOfPart(type, part)));
    return CPropertyPage::OnSetActive();
}

void CChooseRelationByPicturePP::OnIdleUpdate()
{
    CPropertyPage::OnIdleUpdate();
    int type = 0, part = 0;
    m_sheet->GetRelation(type, part);
    const CUnicodeString definition =
        CMessage("MSG_SH_RELATION_DEFENITION_INCORRECT_OFFSET").SubstParam(GetRelationDefinitionText(type), GetRelationPartDefinitionText(part));
    // The relation is polled, so SetRelation need not notify the pages. Comparing first avoids
    // repainting the line on every idle pass.
    if (GetDlgItemText(IDC_RELATION_PICTURE_DEFINITION) != definition) SetDlgItemText(IDC_RELATION_PICTURE_DEFINITION, definition);
}

// Changes the sheet's relation indirectly, through the notification of the list. A row that is
// already selected raises none, and the relation then stays as it was.
void CChooseRelationByPicturePP::SelectPart(int part)
{
    if (!IsRelationPartAllowed(m_type, part) || !m_pictures.GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    const int wanted = GetPictureRowOfPart(m_type, part);
    for (int item = 0; item < m_pictures.GetItemCount(); item++) {
        if (m_pictures.GetPictureRow(item) != wanted) continue;
        m_pictures.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_pictures.SetSelectionMark(item);
        return;
    }
    TOBJ_INTERNAL_ERROR();
}

void CChooseRelationByPicturePP::ClearSelection()
{
    // A page whose tab has not been opened yet has no grid and therefore nothing to clear.
    if (!m_pictures.GetSafeHwnd()) return;
    // Each deselection posts a check message to this page. By the time it arrives the sheet holds
    // another type, so OnCheckListSelection leaves the grid empty.
    for (int item = 0; item < m_pictures.GetItemCount(); item++) m_pictures.SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_pictures.SetSelectionMark(-1);
}

void CChooseRelationByPicturePP::OnItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // A negative index means the change does not concern one particular row.
    if (!(change->uChanged & LVIF_STATE) || change->iItem < 0) return;
    const bool now = (change->uNewState & LVIS_SELECTED) != 0;
    const bool before = (change->uOldState & LVIS_SELECTED) != 0;
    if (now && !before) m_sheet->SetRelation(m_type, m_pictures.GetPictureRow(change->iItem));
    // When the user moves to another row, the old one loses its selection before the new one gains
    // it. Posting the check delays it until the move is complete, so that only a grid left with no
    // selection is corrected.
    if (before && !now) PostMessage(RegisterWindowMessage("CCR_CHECK_LIST_SELECTION"), IDC_RELATION_PICTURES, static_cast<LPARAM>(change->iItem));
}

LRESULT CChooseRelationByPicturePP::OnCheckListSelection(WPARAM list, LPARAM item)
{
    if (list != IDC_RELATION_PICTURES) TOBJ_INTERNAL_ERROR();
    int type = 0, part = 0;
    m_sheet->GetRelation(type, part);
    // A click on empty space never leaves the current relation without its picture.
    if (type == m_type && m_pictures.GetSafeHwnd() && m_pictures.GetSelectedCount() == 0) {
        const int row = static_cast<int>(item);
        // With nothing selected in its place, the row that lost the selection must still be that
        // of the current relation; anything else means grid and sheet have drifted apart.
        if (m_pictures.GetPictureRow(row) != GetPictureRowOfPart(type, part)) TOBJ_INTERNAL_ERROR();
        // This raises OnItemChanged again, which sets the same relation once more and does no harm
        // to it.
        m_pictures.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return 0;
}

void CChooseRelationByPicturePP::OnItemActivate(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int item = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    // An activation on empty space carries no row and must not close the dialog.
    if (item < 0) return;
    m_sheet->SetRelation(m_type, m_pictures.GetPictureRow(item));
    m_sheet->EndDialog(IDOK);
}

void CChooseRelationByPicturePP::OnLegendCheck()
{
    // The choice goes straight into the shell settings, so it takes effect at once and does not
    // wait for OK.
    GetShellSettings().ShouldShowChooseRelationByPictureLegend = IsDlgButtonChecked(IDC_RELATION_PICTURE_LEGEND_CHECK) != 0;
    m_sheet->UpdateLegendLayout();
}

// The change of width is signed. With the list's right edge at 400 and the frame's at 560, showing
// the legend gives 160 and hiding it -160. A hidden frame keeps its rectangle, so the measure
// works in both states.
int CChooseRelationByPicturePP::GetLegendWidthDelta(bool show) const
{
    CWindow* frame = GetDlgItem(IDC_RELATION_PICTURE_LEGEND_FRAME);
    if (frame == nullptr || !m_pictures.GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    const int width = frame->GetRectInParent().right - m_pictures.GetRectInParent().right;
    return show ? width : -width;
}

void CChooseRelationByPicturePP::ApplyLegend()
{
    // A page without a window is skipped here and catches up when its OnInitDialog calls this
    // method.
    if (!GetSafeHwnd()) return;
    const bool show = GetShellSettings().ShouldShowChooseRelationByPictureLegend;
    CheckDlgButton(IDC_RELATION_PICTURE_LEGEND_CHECK, show ? 1 : 0);
    // The needed width is adjusted by a difference, so applying the same state twice would add it
    // twice. The check box is set before this test, to agree with the setting in either case.
    if (show == m_legendShown) return;
    m_legendShown = show;
    // The sheet is held no narrower than the page needs without its legend, and with it.
    CSize need = GetNeededSize();
    need.cx += GetLegendWidthDelta(show);
    SetNeededSize(need);
    for (UINT id : LegendControls)
        if (CWindow* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The check box sits under the legend while it shows, and under the pictures' right edge
    // while it is hidden.
    CWindow* check = GetDlgItem(IDC_RELATION_PICTURE_LEGEND_CHECK);
    CWindow* frame = GetDlgItem(IDC_RELATION_PICTURE_LEGEND_FRAME);
    if (check == nullptr || frame == nullptr) return;
    const CRect checkRect = check->GetRectInParent(), frameRect = frame->GetRectInParent(), listRect = m_pictures.GetRectInParent();
    // With the legend hidden, a list ending at 400 and a check box 120 wide put the box at 280, so
    // the right edges line up.
    const int left = show ? frameRect.left : listRect.right - checkRect.Width();
    check->MoveWindow(left, checkRect.top, checkRect.Width(), checkRect.Height());
}

// ---- CChooseRelationByPictureDialog ----

CChooseRelationByPictureDialog::CChooseRelationByPictureDialog(int type, int part, CWindow* parent)
    : CPropertySheet(text("MSG_SH_CHOOSE_RELATION_BY_PICTURE_CAPTION"), parent), m_type(type), m_part(part)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The pages are created in the order of the type constants, which is also the order of the
    // tabs.
    for (int t = RT_LeftOf; t <= RT_Below; t++) m_pages.push_back(std::make_unique<CChooseRelationByPicturePP>(this, t));
    for (auto& page : m_pages) AddPage(page.get());
    if (IsRelationTypeValid(type)) m_psh.nStartPage = static_cast<UINT>(GetPageIndex(FindPage(type)));
}

CChooseRelationByPictureDialog* CChooseRelationByPictureDialog::s_open = nullptr;

CChooseRelationByPictureDialog::~CChooseRelationByPictureDialog()
{
    // A sheet opened later may have taken over s_open, so the pointer is cleared only by the sheet
    // it names.
    if (s_open == this) s_open = nullptr;
    // The windows are destroyed while m_pages still holds the page objects behind them.
    if (GetSafeHwnd()) DestroyWindow();
}

void CChooseRelationByPictureDialog::OnInitialized()
{
    CPropertySheet::OnInitialized();
    s_open = this;
    CChooseRelationByPicturePP* page = FindPage(m_type);
    // Activating the page comes before SelectPart, which needs the page's grid to have its window.
    SetActivePage(page);
    // The part's row is selected through the list, so a whole-element relation takes the same
    // side's part at once.
    page->SelectPart(m_part);
    UpdateLegendLayout();
}

// The result is never null: a type without a page is an internal error. The sheet keeps ownership
// of the page.
CChooseRelationByPicturePP* CChooseRelationByPictureDialog::FindPage(int type) const
{
    for (const auto& page : m_pages)
        if (page->GetType() == type) return page.get();
    TOBJ_INTERNAL_ERROR();
}

void CChooseRelationByPictureDialog::GetRelation(int& type, int& part) const
{
    if (!IsRelationPartAllowed(m_type, m_part)) TOBJ_INTERNAL_ERROR();
    type = m_type;
    part = m_part;
}

void CChooseRelationByPictureDialog::SetRelation(int type, int row)
{
    // The same row can mean a different part under another type, so the part is worked out from
    // both. It is checked before either member changes, and a refused pair leaves the old relation
    // whole.
    const int part = GetPartOfPictureRow(type, row);
    if (!IsRelationPartAllowed(type, part)) TOBJ_INTERNAL_ERROR();
    m_type = type;
    m_part = part;
    // Keeps one picture selected across all tabs. Deselecting does not lead back into SetRelation,
    // because OnItemChanged calls it only for a row that gains the selection.
    for (const auto& page : m_pages)
        if (page->GetType() != type) page->ClearSelection();
}

void CChooseRelationByPictureDialog::UpdateLegendLayout()
{
    const bool show = GetShellSettings().ShouldShowChooseRelationByPictureLegend;
    if (show == m_legendShown || !GetSafeHwnd()) return;
    auto* active = dynamic_cast<CChooseRelationByPicturePP*>(GetActivePage());
    if (active == nullptr) TOBJ_INTERNAL_ERROR();
    // Measured on the active page, whose controls certainly exist, and before anything is moved.
    const int delta = active->GetLegendWidthDelta(show);
    // The sheet's layout gives the tabs and the buttons their new places; every page made so
    // far changes its width by the same (a page in a hidden tab would keep its old one).
    std::vector<std::pair<CChooseRelationByPicturePP*, CRect>> pages;
    for (const auto& page : m_pages) {
        if (!page->GetSafeHwnd()) continue;
        // The rectangles are taken before the sheet moves, because its layout may resize pages
        // itself. A page 400 wide then ends at 400 + 160 = 560 whether or not the layout has
        // already widened it.
        pages.emplace_back(page.get(), page->GetRectInParent());
    }
    // The pages tell their new need of room before the sheet takes its new width, so that the
    // toolkit asks the manager for that width under the least width that goes with it.
    const CRect sheet = GetWindowRect();
    // A page that applied the setting in its OnInitDialog returns early here, so its needed width
    // is not raised again.
    for (auto& entry : pages) entry.first->ApplyLegend();
    MoveWindow(sheet.left, sheet.top, sheet.Width() + delta, sheet.Height());
    for (auto& [page, rect] : pages) page->MoveWindow(rect.left, rect.top, rect.Width() + delta, rect.Height());
    m_legendShown = show;
}
