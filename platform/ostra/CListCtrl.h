#pragma once
// The report list: a header over a body that draws only the rows in view, from a CListModel.
// Rows are drawn by DrawItem for owner-drawn lists (LVS_OWNERDRAWFIXED) and by the list itself
// otherwise. It notifies its parent with WM_NOTIFY (LVN_, NM_ codes); a subclass may answer its
// own notifications first with ON_NOTIFY_REFLECT.
#include <memory>

#include "ostra/CListModel.h"
#include "ostra/CWindow.h"
#include "ostra/ListDefs.h"

namespace Ostra {

class CEdit;
class CHeaderCtrl;
class CImageList;
struct CListCtrlState;

// LVFINDINFO flags.
enum : unsigned { LVFI_PARAM = 0x1, LVFI_STRING = 0x2 };
struct LVFINDINFO {
    unsigned flags = 0;
    TObj::CUnicodeString psz;
    LPARAM lParam = 0;
};

// The id a list gives its own notifications when it offers them to itself first.
constexpr UINT_PTR OSTRA_REFLECT_ID = 0xFFFFFFFE;

class CListCtrl : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CListCtrl();
    ~CListCtrl() override;

    bool Create(DWORD style, const CRect& rect, CWindow* parent, UINT id);
    bool CreateEx(DWORD exStyle, DWORD style, const CRect& rect, CWindow* parent, UINT id);

    // The LVS_ styles in force: those of the creation or the template, and those added since.
    DWORD GetListStyle() const;
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    // The text colour of rows not shown selected (CLR_INVALID: the window text colour).
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;
    CHeaderCtrl* GetHeaderCtrl() const;

    // Columns.
    int InsertColumn(int column, const TObj::CUnicodeString& heading, int format = LVCFMT_LEFT, int width = -1,
        int subItem = -1);
    // A column with the members the mask names; LVCF_IMAGE shows an image in its header,
    // LVCF_ORDER puts it at a display position.
    int InsertColumn(int column, const LVCOLUMN& info);
    bool GetColumn(int column, LVCOLUMN* info) const;
    bool SetColumn(int column, const LVCOLUMN& info);
    bool DeleteColumn(int column);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    // The width the header needs to show a column's caption whole beside its image and, when
    // `withSortArrow`, the sort arrow; 0 for no such column.
    int GetColumnCaptionWidth(int column, bool withSortArrow) const;
    // The width a column needs to show every row's text whole, as LVSCW_AUTOSIZE (or, with
    // `withCaption`, LVSCW_AUTOSIZE_USEHEADER) would set it; 0 before the list has a window.
    int GetFittingColumnWidth(int column, bool withCaption) const;
    bool GetColumnOrderArray(int* order, int count = -1) const;
    bool SetColumnOrderArray(int count, const int* order);
    // The sort arrow in the header: ascending or descending on one column, -1 for none.
    void SetSortIndicator(int column, bool ascending);

    // Rows.
    int InsertItem(int item, const TObj::CUnicodeString& text, int image = -1);
    int InsertItem(UINT mask, int item, const TObj::CUnicodeString& text, UINT state, UINT stateMask, int image,
        LPARAM data);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetItemCount() const;
    bool SetItemText(int item, int subItem, const TObj::CUnicodeString& text);
    // A cell whose text the parent supplies through LVN_GETDISPINFO.
    bool SetItemTextCallback(int item, int subItem);
    // Every cell asks the parent for its text (LVN_GETDISPINFO); set before rows are inserted.
    void SetTextsOnDemand(bool onDemand);
    // The cell's text, asking the parent for callback cells.
    TObj::CUnicodeString GetItemText(int item, int subItem) const;
    bool SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;
    bool SetItemImage(int item, int image);
    int GetItemImage(int item) const;
    int FindItem(const LVFINDINFO* find, int start = -1) const;

    // States and selection.
    bool SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    int GetNextItem(int item, UINT flags) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int item);
    bool GetCheck(int item) const;
    bool SetCheck(int item, bool check = true);

    // Sorting by item data.
    bool SortItems(PFNLVCOMPARE compare, LPARAM sortParam);
    // Puts the rows in the order a caller sorted them in: row i becomes the row at order[i].
    bool ReorderItems(const std::vector<int>& order);

    // Geometry and scrolling.
    int HitTest(CPoint point, UINT* flags = nullptr, int* subItem = nullptr) const;
    bool EnsureVisible(int item, bool partialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    bool GetItemRect(int item, CRect* rect, UINT code) const;
    bool GetSubItemRect(int item, int subItem, int code, CRect& rect) const;
    // Scrolls by pixels (vertically rounded to whole rows).
    bool Scroll(CSize size);
    bool RedrawItems(int first, int last);
    bool Update(int item);

    // Label editing of the first column: the edit exists while LVN_BEGINLABELEDIT is sent, so
    // that the parent can limit it. Null when the parent refused.
    CEdit* EditLabel(int item);
    CEdit* GetEditControl() const;
    void CancelEditLabel();

    // The insertion line of a row drag, drawn over the rows (-1: none).
    void SetInsertMark(int item, bool after);
    int GetInsertMark(bool* after = nullptr) const;

    // Owner drawing of a row (LVS_OWNERDRAWFIXED).
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

    const CListModel& GetModel() const;

    // A list control of a dialog template: the rows and columns live with the control, and
    // this object takes them over.
    bool SubclassWindow(HWND hwnd);
    bool SubclassDlgItem(UINT id, CWindow* parent);
    HWND UnsubclassWindow() override;

    // Framework internals.
    CListCtrlState& ListState() const { return *m_list; }
    void ListDetached();
    void AttachTemplateBody(HWND hwnd);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    std::unique_ptr<CListCtrlState> m_pending; // the state while no window holds it
    CListCtrlState* m_list;
};

} // namespace Ostra

// A list's own notification, before its parent sees it: void OnXxx(NMHDR*, LRESULT*).
#define ON_NOTIFY_REFLECT(code, memberFxn) ON_NOTIFY(code, ::Ostra::OSTRA_REFLECT_ID, memberFxn)
