#pragma once
// The header of a report list: one item per list column, in the list's column order. The list
// owns the native header; a CHeaderCtrl (or a subclass) may be attached to it to draw or watch
// it. Its notifications (HDN_) are offered to that object first (ON_NOTIFY_REFLECT: answering
// non-zero to HDN_BEGINTRACK keeps a divider where it is, to HDN_DIVIDERDBLCLICK keeps the
// list from fitting the column), then to the list.
#include "ostra/CWindow.h"
#include "ostra/ListDefs.h"

namespace Ostra {

class CImageList;
class CListCtrl;

class CHeaderCtrl : public CWindow {
public:
    int GetItemCount() const;
    // Client rectangle of the item of a list column.
    bool GetItemRect(int index, CRect* rect) const;
    // HDI_WIDTH, HDI_FORMAT (alignment, image, sort arrow), HDI_IMAGE, HDI_ORDER.
    bool GetItem(int index, HDITEM* item) const;
    bool SetItem(int index, const HDITEM* item);
    TObj::CUnicodeString GetItemText(int index) const;
    // Images of the items come from this list (not owned).
    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const;
    // The item under a header client point, -1 for none.
    int HitTest(CPoint point) const;
    // Index of the list column shown at a display position.
    int OrderToIndex(int order) const;

    // The list the header belongs to.
    CListCtrl* GetListCtrl() const;

    // Whether the list shows a caption cut short whole in a tip (on by default); a header with
    // tips of its own turns it off.
    void SetCaptionTips(bool on) { m_captionTips = on; }
    bool HasCaptionTips() const { return m_captionTips; }

private:
    bool m_captionTips = true;
};

} // namespace Ostra
