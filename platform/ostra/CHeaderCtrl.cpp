/*
 * Answers header queries and changes from the list control that owns the native header, holding no
 * column data itself. Each public method finds the list anew through the native parent window and
 * returns a neutral result (false, 0, -1, null or empty text) when there is none. Reads come from
 * the list's model, while changes go through the list's setters or into the model followed by a
 * rebuild. Item indexes are list column indexes, which differ from display positions once columns
 * are reordered.
 */
#include "ostra/CHeaderCtrl.h"

#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/OstraWxMore.h"

namespace Ostra {

struct CListCtrlState;

namespace {
wxHeaderCtrlSimple* header(const CWindow* w) { return dynamic_cast<wxHeaderCtrlSimple*>(Native(w)); }
} // namespace

CListCtrl* CHeaderCtrl::GetListCtrl() const
{
    wxHeaderCtrlSimple* h = header(this);
    return h ? dynamic_cast<CListCtrl*>(LookupWindow(h->GetParent())) : nullptr;
}

int CHeaderCtrl::GetItemCount() const
{
    CListCtrl* list = GetListCtrl();
    return list ? list->GetColumnCount() : 0;
}

bool CHeaderCtrl::GetItemRect(int index, CRect* rect) const
{
    CListCtrl* list = GetListCtrl();
    if (list == nullptr || rect == nullptr || index < 0 || index >= list->GetColumnCount()) return false;
    const CListModel& m = list->GetModel();
    // Model positions ignore scrolling, client ones do not: a column at 120, 80 wide, scrolled by
    // 50, spans 70 to 150.
    const int left = m.GetColumnLeft(index) - m.GetScrollX();
    *rect = CRect(left, 0, left + m.GetColumn(index).width, m.GetHeaderHeight());
    return true;
}

bool CHeaderCtrl::GetItem(int index, HDITEM* item) const
{
    CListCtrl* list = GetListCtrl();
    if (list == nullptr || item == nullptr || index < 0 || index >= list->GetColumnCount()) return false;
    const CListColumn& c = list->GetModel().GetColumn(index);
    item->cxy = c.width;
    item->fmt = c.format;
    item->iImage = c.image;
    const auto& order = list->GetModel().GetColumnOrder();
    // The display position is found by searching the order for the column index, the reverse of
    // OrderToIndex.
    item->iOrder = static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
    return true;
}

// Applies just the parts named in the mask, unlike GetItem, which fills its four fields whatever
// the mask says.
bool CHeaderCtrl::SetItem(int index, const HDITEM* item)
{
    CListCtrl* list = GetListCtrl();
    if (list == nullptr || item == nullptr || index < 0 || index >= list->GetColumnCount()) return false;
    if (item->mask & HDI_WIDTH) list->SetColumnWidth(index, item->cxy);
    if (item->mask & (HDI_IMAGE | HDI_FORMAT)) {
        CListModel& m = const_cast<CListModel&>(list->GetModel());
        if (item->mask & HDI_IMAGE) m.Column(index).image = item->iImage;
        if (item->mask & HDI_FORMAT) {
            // The sort arrow is not part of the stored format; it goes to the list through
            // SetSortIndicator.
            m.Column(index).format = item->fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
            // A format without the image bit removes the column's image, unless this same call
            // supplies one through HDI_IMAGE.
            if (!(item->fmt & LVCFMT_IMAGE) && !(item->mask & HDI_IMAGE)) m.Column(index).image = -1;
            if (item->fmt & (HDF_SORTUP | HDF_SORTDOWN)) list->SetSortIndicator(index, (item->fmt & HDF_SORTUP) != 0);
        }
        // Rebuilds the native items from the model.
        list->SetExtendedStyle(list->GetExtendedStyle());
    }
    if (item->mask & HDI_ORDER) {
        std::vector<int> order = list->GetModel().GetColumnOrder();
        // The column must already be in the order, as the search result is erased unchecked.
        // Moving column 0 to position 2 in 0, 1, 2, 3 first leaves 1, 2, 3, then gives 1, 2, 0, 3;
        // clamping after the removal lets a too large position mean the end.
        order.erase(std::find(order.begin(), order.end(), index));
        order.insert(order.begin() + std::clamp(item->iOrder, 0, static_cast<int>(order.size())), index);
        list->SetColumnOrderArray(static_cast<int>(order.size()), order.data());
    }
    return true;
}

TObj::CUnicodeString CHeaderCtrl::GetItemText(int index) const
{
    CListCtrl* list = GetListCtrl();
    if (list == nullptr || index < 0 || index >= list->GetColumnCount()) return {};
    return list->GetModel().GetColumn(index).caption;
}

CImageList* CHeaderCtrl::SetImageList(CImageList* images)
{
    CListCtrl* list = GetListCtrl();
    return list ? list->SetImageList(images, LVSIL_HEADER) : nullptr;
}

CImageList* CHeaderCtrl::GetImageList() const
{
    CListCtrl* list = GetListCtrl();
    return list ? list->GetImageList(LVSIL_HEADER) : nullptr;
}

int CHeaderCtrl::HitTest(CPoint point) const
{
    CListCtrl* list = GetListCtrl();
    if (list == nullptr || point.y < 0 || point.y >= list->GetModel().GetHeaderHeight()) return -1;
    // Adds the scroll offset that GetItemRect subtracts: with a scroll of 50, client x 75 is
    // looked up at 125.
    return list->GetModel().ColumnAt(point.x + list->GetModel().GetScrollX());
}

int CHeaderCtrl::OrderToIndex(int order) const
{
    CListCtrl* list = GetListCtrl();
    if (list == nullptr) return -1;
    const auto& o = list->GetModel().GetColumnOrder();
    return order >= 0 && order < static_cast<int>(o.size()) ? o[order] : -1;
}

} // namespace Ostra
