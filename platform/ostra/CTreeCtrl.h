#pragma once
// The tree control: items with images (normal and selected, from an image list that may hold
// several rows of one icon set), bold and greyed items, item data, label editing, hit tests,
// walking the visible items, expanding, and drag hooks whose drop marks are shown as state
// images of the items.
#include "ostra/CWindow.h"
#include "ostra/ListDefs.h"

namespace Ostra {

class CEdit;
class CImageList;
struct OstraTreeItem;
using HTREEITEM = OstraTreeItem*;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));

struct TVITEM {
    unsigned mask = 0;
    HTREEITEM hItem = nullptr;
    unsigned state = 0;
    unsigned stateMask = 0;
    char16_t* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    int iSelectedImage = -1;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    unsigned action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    CPoint ptDrag;
};

// TVN_BEGINLABELEDIT and TVN_ENDLABELEDIT (pszText null: cancelled).
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

class CTreeCtrl : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    bool Create(DWORD style, const CRect& rect, CWindow* parent, UINT id);

    // TVSIL_NORMAL: item images; TVSIL_STATE: state images (drop marks, check marks). Not owned.
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;

    HTREEITEM InsertItem(const TObj::CUnicodeString& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
        HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const TObj::CUnicodeString& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST)
    {
        return InsertItem(text, -1, -1, parent, after);
    }
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    UINT GetCount() const;

    TObj::CUnicodeString GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const TObj::CUnicodeString& text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, DWORD_PTR data);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    // TVIS_BOLD, TVIS_CUT (greyed), TVIS_DROPHILITED, TVIS_SELECTED, TVIS_EXPANDED and the state
    // image in TVIS_STATEIMAGEMASK.
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    bool SetItemState(HTREEITEM item, UINT state, UINT mask);
    bool ItemHasChildren(HTREEITEM item) const;
    // Marks an item as having children before they are inserted (filled on expanding).
    void SetItemHasChildren(HTREEITEM item, bool has);

    // Walking.
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;

    bool SelectItem(HTREEITEM item);
    bool SelectDropTarget(HTREEITEM item);
    // TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE.
    bool Expand(HTREEITEM item, UINT code);
    bool EnsureVisible(HTREEITEM item);
    bool GetItemRect(HTREEITEM item, CRect* rect, bool textOnly) const;
    // The height of one row, items or not; 0 without a window.
    int GetItemHeight() const;
    // The item at a client point and TVHT_ flags.
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;

    // The insertion line of a drag: a line along the top of `item` (or its bottom with
    // `after`), over the control, without moving any row; a null item hides it.
    bool SetInsertMark(HTREEITEM item, bool after = false);
    HTREEITEM GetInsertMark() const;
    // The picture of a dragged item (its icon and label) with its top-left corner at a client
    // point, over the control; a null item hides it. The size of the picture in `size`.
    bool SetDragImage(HTREEITEM item, CPoint topLeft, CSize* size = nullptr);

    // Label editing; the edit exists while TVN_BEGINLABELEDIT is sent so that the parent can
    // limit its length.
    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl() const;
    void EndEditLabelNow(bool cancel);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    struct CState;
    std::unique_ptr<CState> m_tree;
};

} // namespace Ostra

// Tree styles, item states, hit tests and notifications.
enum : uint32_t {
    TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4, TVS_EDITLABELS = 0x8, TVS_DISABLEDRAGDROP = 0x10,
    TVS_SHOWSELALWAYS = 0x20, TVS_SINGLEEXPAND = 0x400, TVS_FULLROWSELECT = 0x1000,
};
enum : unsigned {
    TVIS_SELECTED = 0x2, TVIS_CUT = 0x4, TVIS_DROPHILITED = 0x8, TVIS_BOLD = 0x10, TVIS_EXPANDED = 0x20,
    TVIS_STATEIMAGEMASK = 0xF000,
};
enum : unsigned { TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10, TVIF_SELECTEDIMAGE = 0x20 };
enum : int { TVSIL_NORMAL = 0, TVSIL_STATE = 2 };
enum : unsigned { TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3 };
enum : unsigned { TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2 };
enum : unsigned {
    TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMINDENT = 0x8, TVHT_ONITEMBUTTON = 0x10,
    TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEMSTATEICON = 0x40, TVHT_ONITEM = 0x46, TVHT_ABOVE = 0x100, TVHT_BELOW = 0x200,
    TVHT_TORIGHT = 0x400, TVHT_TOLEFT = 0x800,
};
enum : unsigned {
    TVN_SELCHANGING = 0u - 450u, TVN_SELCHANGED = 0u - 451u, TVN_ITEMEXPANDING = 0u - 454u, TVN_ITEMEXPANDED = 0u - 455u,
    TVN_BEGINDRAG = 0u - 456u, TVN_BEGINRDRAG = 0u - 457u, TVN_DELETEITEM = 0u - 458u, TVN_BEGINLABELEDIT = 0u - 459u,
    TVN_ENDLABELEDIT = 0u - 460u, TVN_KEYDOWN = 0u - 412u,
};
