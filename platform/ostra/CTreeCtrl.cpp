/*
 * Puts a Win32-style tree control on top of wxTreeCtrl. CreateNativeWindow builds the native tree
 * and binds its events, and each handler turns a wx event into a TVN_ or NM_ notification whose
 * result may veto what the tree was about to do. An HTREEITEM is the wx item id recast, so no
 * lookup table exists, and the one wx root stays hidden so that callers see several top-level
 * items. Item values that wx has no place for live in CItemData, while CState holds the label
 * edit, the drop marks and the drag picture. The methods fetch the native tree anew on each call
 * and return null, false or zero without one.
 */
#include "ostra/CTreeCtrl.h"

#include "ostra/CEdit.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDraw.h"
#include "ostra/internal/OstraWxMore.h"
#include <wx/popupwin.h>
#include <wx/statbmp.h>

namespace Ostra {

namespace {

// Derives from wxTreeCtrl to read m_lineHeight, which the generic wx tree keeps protected, and to
// report its own destruction, since wx may delete the window apart from the CTreeCtrl.
class OstraTree : public wxTreeCtrl {
public:
    using wxTreeCtrl::wxTreeCtrl;
    ~OstraTree() override { NativeWindowDestroyed(this); }
    int LineHeight() const { return m_lineHeight; }
};

// Hangs on a tree item as its wxTreeItemData, so wx owns it and deletes it together with the item.
struct CItemData : wxTreeItemData {
    // The caller's value, stored and handed back without being interpreted.
    DWORD_PTR data = 0;
    unsigned state = 0; // TVIS_CUT and the state image are kept here
};

// Both directions are plain casts, so an HTREEITEM must never be dereferenced and is good only
// while its item exists. The TVI_ sentinels are not recognised here and have to be dealt with
// before the call.
wxTreeItemId idOf(HTREEITEM item) { return wxTreeItemId(static_cast<void*>(item)); }
HTREEITEM handleOf(const wxTreeItemId& id) { return id.IsOk() ? static_cast<HTREEITEM>(id.GetID()) : nullptr; }

} // namespace

struct CTreeCtrl::CState {
    // Neither image list is owned: SetImageList stores the caller's pointer and GetImageList gives
    // it back.
    CImageList* images = nullptr;
    CImageList* stateImages = nullptr;
    // Wraps the text control that wx creates for a label edit. It is set together with editItem
    // and both are cleared when the edit ends, so a null here means that no edit is under way.
    std::unique_ptr<CEdit> edit;
    wxTreeItemId editItem;
    wxTreeItemId dropItem;
    wxTreeItemId insertItem;
    // The insertion line: a thin popup over the control, so that no row moves.
    wxPopupWindow* insertLine = nullptr;
    // The dragged item's picture and the item it shows.
    wxPopupWindow* dragImage = nullptr;
    // A cache that belongs to dragItem: SetDragImage redraws it when the item changes or after the
    // drag has been cleared.
    wxBitmap dragPicture;
    wxStaticBitmap* dragBitmap = nullptr;
    wxTreeItemId dragItem;
    bool vetoNextEdit = false;
};

BEGIN_MESSAGE_MAP(CTreeCtrl, CWindow)
END_MESSAGE_MAP()

CTreeCtrl::CTreeCtrl() : m_tree(std::make_unique<CState>()) {}

// The popups are children of the top-level window, not of the tree, so destroying the tree would
// leave them behind. Their pointers are nulled because DestroyWindow may still run handlers that
// reach SetInsertMark or SetDragImage. The edit wrapper lets go of its text control before it is
// freed, and the window goes last, while m_tree still exists for those handlers.
CTreeCtrl::~CTreeCtrl()
{
    if (m_tree->insertLine) m_tree->insertLine->Destroy();
    m_tree->insertLine = nullptr;
    if (m_tree->dragImage) m_tree->dragImage->Destroy();
    m_tree->dragImage = nullptr;
    if (m_tree->edit) m_tree->edit->UnsubclassWindow();
    m_tree->edit.reset();
    if (GetSafeHwnd()) DestroyWindow();
}

namespace {
// The cast gives null for a window that is not an OstraTree, and the methods treat that like
// having no window.
OstraTree* tree(const CWindow* w) { return dynamic_cast<OstraTree*>(Native(w)); }

// Creates the data when an item has none, so it serves the writers. Readers call GetItemData
// directly and take missing data as zero, which spares an allocation for a mere query. SetItemData
// passes ownership to the tree.
CItemData* dataOf(wxTreeCtrl* t, const wxTreeItemId& id)
{
    if (!id.IsOk()) return nullptr;
    auto* d = static_cast<CItemData*>(t->GetItemData(id));
    if (d == nullptr) {
        d = new CItemData;
        t->SetItemData(id, d);
    }
    return d;
}

// Fills in only the handle and the caller's value, as the mask says; text, state and images stay
// at their defaults. An invalid id, such as the old item of a first selection, gives a null hItem
// and lParam 0.
TVITEM itemOf(wxTreeCtrl* t, const wxTreeItemId& id)
{
    TVITEM item;
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.hItem = handleOf(id);
    if (id.IsOk()) {
        auto* d = static_cast<CItemData*>(t->GetItemData(id));
        item.lParam = d ? static_cast<LPARAM>(d->data) : 0;
    }
    return item;
}
} // namespace

HWND CTreeCtrl::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    // wx allows a single root, while this interface has any number of top-level items. They become
    // children of a root that is never shown.
    long style = wxTR_HIDE_ROOT | wxTR_SINGLE;
    if (cs.style & TVS_HASBUTTONS) style |= wxTR_HAS_BUTTONS;
    else style |= wxTR_NO_BUTTONS;
    // The sense is reversed here: wx draws lines unless told otherwise, so a missing TVS_HASLINES
    // has to be passed on as a style.
    if (!(cs.style & TVS_HASLINES)) style |= wxTR_NO_LINES;
    if (cs.style & TVS_LINESATROOT) style |= wxTR_LINES_AT_ROOT;
    if (cs.style & TVS_EDITLABELS) style |= wxTR_EDIT_LABELS;
    if (cs.style & TVS_FULLROWSELECT) style |= wxTR_FULL_ROW_HIGHLIGHT;
    // The conditional binds more loosely than ||, so either an edge style or WS_BORDER selects the
    // themed border.
    style |= (cs.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) || (cs.style & WS_BORDER) ? wxBORDER_THEME : wxBORDER_NONE;
    auto* t = new OstraTree(parent, WxId(cs.id), wxPoint(cs.x, cs.y), wxSize(cs.cx, cs.cy), style);
    // The root must exist before the first InsertItem, which uses it as the parent for TVI_ROOT
    // and null. It carries no CItemData.
    t->AddRoot(wxString());
    // A notification goes to the tree itself first (reflected, as a subclass that decides its
    // own dragging and label editing wants it) and, unless the tree handles it, to the parent.
    auto notify = [this](UINT code, NMHDR& hdr) -> LRESULT {
        // hdr is the first member of the notification structures, so a receiver can cast the
        // pointer back to the full structure that its code implies.
        hdr.hwndFrom = GetSafeHwnd();
        hdr.code = code;
        // This id marks the reflected pass, so that a handler can tell the tree's own notification
        // from one sent by a child. The real control id replaces it before the parent is asked.
        hdr.idFrom = OSTRA_REFLECT_ID;
        LRESULT result = 0;
        if (OnNotify(GetDlgCtrlId(), reinterpret_cast<LPARAM>(&hdr), &result)) return result;
        hdr.idFrom = GetDlgCtrlId();
        CWindow* p = GetParent();
        // Without a parent the answer is 0. That permits a selection or an expansion, but for
        // TVN_ENDLABELEDIT it means that the new text is dropped.
        return p ? p->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
    };
    // A nonzero answer blocks the change. The TVN_SELCHANGED handler below ignores its answer,
    // because the selection has already moved.
    t->Bind(wxEVT_TREE_SEL_CHANGING, [this, t, notify](wxTreeEvent& e) {
        NMTREEVIEW nm;
        nm.action = TVC_UNKNOWN;
        nm.itemOld = itemOf(t, e.GetOldItem());
        nm.itemNew = itemOf(t, e.GetItem());
        if (notify(TVN_SELCHANGING, nm.hdr) != 0) e.Veto();
    });
    t->Bind(wxEVT_TREE_SEL_CHANGED, [t, notify](wxTreeEvent& e) {
        NMTREEVIEW nm;
        nm.action = TVC_UNKNOWN;
        nm.itemOld = itemOf(t, e.GetOldItem());
        nm.itemNew = itemOf(t, e.GetItem());
        notify(TVN_SELCHANGED, nm.hdr);
    });
    // Serves four events: the code tells before from after, the action tells expanding from
    // collapsing. The veto matters only for the two events sent beforehand, as wx has finished the
    // work when the other two arrive.
    auto expanding = [t, notify](wxTreeEvent& e, UINT code, UINT action) {
        NMTREEVIEW nm;
        nm.action = action;
        nm.itemNew = itemOf(t, e.GetItem());
        if (notify(code, nm.hdr) != 0 && e.IsAllowed()) e.Veto();
    };
    t->Bind(wxEVT_TREE_ITEM_EXPANDING, [expanding](wxTreeEvent& e) { expanding(e, TVN_ITEMEXPANDING, TVE_EXPAND); });
    t->Bind(wxEVT_TREE_ITEM_COLLAPSING, [expanding](wxTreeEvent& e) { expanding(e, TVN_ITEMEXPANDING, TVE_COLLAPSE); });
    t->Bind(wxEVT_TREE_ITEM_EXPANDED, [expanding](wxTreeEvent& e) { expanding(e, TVN_ITEMEXPANDED, TVE_EXPAND); });
    t->Bind(wxEVT_TREE_ITEM_COLLAPSED, [expanding](wxTreeEvent& e) { expanding(e, TVN_ITEMEXPANDED, TVE_COLLAPSE); });
    // wx starts a drag of its own only if the handler calls Allow on the event. That is not done
    // here, so the receiver of the notification runs the whole drag, for instance with
    // SetDragImage and SetInsertMark. ptDrag is in client coordinates.
    auto drag = [t, notify](wxTreeEvent& e, UINT code) {
        NMTREEVIEW nm;
        nm.itemNew = itemOf(t, e.GetItem());
        nm.ptDrag = CPoint(e.GetPoint().x, e.GetPoint().y);
        notify(code, nm.hdr);
    };
    // With TVS_DISABLEDRAGDROP the handlers are never bound, so no drag notification is sent at
    // all.
    if (!(cs.style & TVS_DISABLEDRAGDROP)) {
        t->Bind(wxEVT_TREE_BEGIN_DRAG, [drag](wxTreeEvent& e) { drag(e, TVN_BEGINDRAG); });
        t->Bind(wxEVT_TREE_BEGIN_RDRAG, [drag](wxTreeEvent& e) { drag(e, TVN_BEGINRDRAG); });
    }
    t->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [this, t, notify](wxTreeEvent& e) {
        // A click on the selected row starts the edit a moment later, when the tree may have
        // been hidden meanwhile (its tab left, its pane closed): an edit there would take the
        // keyboard into a field nobody sees, and the window's keys, menus' included, into it.
        if (!t->IsShownOnScreen()) {
            e.Veto();
            return;
        }
        // The edit control exists only after this event: the parent is asked once it does.
        const wxTreeItemId id = e.GetItem();
        // The item id is copied because the event object is gone when the posted call runs.
        t->CallAfter([this, t, id, notify] {
            wxTextCtrl* native = t->GetEditControl();
            // The edit may have ended, or never started, before the posted call got its turn.
            if (native == nullptr) return;
            // The wrapper is in place before the notification goes out, so a parent that calls
            // GetEditControl while handling it gets the live edit.
            m_tree->edit = std::make_unique<CEdit>();
            m_tree->edit->SubclassWindow(ToHandle(native));
            m_tree->editItem = id;
            NMTVDISPINFO info;
            info.item = itemOf(t, id);
            // The added terminator makes the buffer a C string. It lives only for the length of
            // the notification, and changes a receiver makes in it are not read back.
            std::u16string text = FromWx(t->GetItemText(id)).Str() + u'\0';
            info.item.pszText = text.data();
            // A nonzero answer refuses the edit. It ends as cancelled, and the end handler below
            // then clears edit and editItem.
            if (notify(TVN_BEGINLABELEDIT, info.hdr) != 0) t->EndEditLabel(id, true);
        });
    });
    t->Bind(wxEVT_TREE_END_LABEL_EDIT, [this, t, notify](wxTreeEvent& e) {
        NMTVDISPINFO info;
        info.item = itemOf(t, e.GetItem());
        std::u16string text = FromWx(e.GetLabel()).Str() + u'\0';
        // A null text is how the receiver learns of a cancelled edit; an edit confirmed with an
        // empty label still gives a valid pointer.
        info.item.pszText = e.IsEditCancelled() ? nullptr : text.data();
        const LRESULT keep = notify(TVN_ENDLABELEDIT, info.hdr);
        // The answer works the other way round from the other notifications: nonzero accepts. If
        // the user types "New" and the receiver returns 1, wx stores it; a 0 vetoes the event and
        // the old label stays.
        if (!e.IsEditCancelled() && keep == 0) e.Veto();
        // Released only after the notification, so the receiver can still use the edit. The
        // wrapper is detached first because the text control itself belongs to the tree.
        if (m_tree->edit) m_tree->edit->UnsubclassWindow();
        m_tree->edit.reset();
        m_tree->editItem = wxTreeItemId();
    });
    t->Bind(wxEVT_TREE_KEY_DOWN, [notify](wxTreeEvent& e) {
        NMLVKEYDOWN kd;
        kd.wVKey = static_cast<WORD>(VirtualKeyFromWx(e.GetKeyCode()));
        notify(TVN_KEYDOWN, kd.hdr);
        // The answer is ignored and the event passed on, so that the tree's own keyboard
        // navigation goes on working.
        e.Skip();
    });
    // wx reports activation for a double click and from the keyboard alike, so NM_DBLCLK can
    // follow a key too. On a 0 answer the event is skipped and the tree does its default, toggling
    // an item that has children; nonzero suppresses that.
    t->Bind(wxEVT_TREE_ITEM_ACTIVATED, [notify](wxTreeEvent& e) {
        NMHDR hdr;
        if (notify(NM_DBLCLK, hdr) == 0) e.Skip();
    });
    t->Bind(wxEVT_TREE_ITEM_MENU, [t](wxTreeEvent& e) {
        // The toolkit's tree takes the menu key itself and reports an item menu instead of the
        // context menu the key asks for elsewhere; one that follows a right press is the mouse's.
        if (wxGetMouseState().RightIsDown()) {
            e.Skip();
            return;
        }
        // The default position says that the menu was not asked for at a mouse point, so the
        // handler has to choose the place.
        t->WXSendContextMenuEvent(wxDefaultPosition);
    });
    t->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [notify](wxTreeEvent& e) {
        NMHDR hdr;
        notify(NM_RCLICK, hdr);
        e.Skip();
    });
    t->Bind(wxEVT_TREE_DELETE_ITEM, [this, t, notify](wxTreeEvent& e) {
        // The toolkit's tree deletes its items as it goes, after this object may have gone.
        if (LookupWindow(t) != this) return;
        // A stored id would point at a freed item afterwards, and SelectDropTarget, for one, would
        // use it to remove the old highlight. The two calls below also hide the popup that belongs
        // to the item.
        if (e.GetItem() == m_tree->dropItem) m_tree->dropItem = wxTreeItemId();
        if (e.GetItem() == m_tree->insertItem) SetInsertMark(nullptr);
        if (e.GetItem() == m_tree->dragItem) SetDragImage(nullptr, CPoint());
        NMTREEVIEW nm;
        // The doomed item is reported as itemOld. Its data is still attached at this point, so
        // lParam lets the receiver release whatever the value refers to.
        nm.itemOld = itemOf(t, e.GetItem());
        notify(TVN_DELETEITEM, nm.hdr);
    });
    return ToHandle(t);
}

bool CTreeCtrl::Create(DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    return CreateEx(0, "SysTreeView32", TObj::CUnicodeString(), style | WS_CHILD, rect, parent, id);
}

// Returns the list set before, or null. The native list stays the property of `images`, so that
// object must outlive its use by the tree. For an invalid list the tree shows no images, although
// GetImageList still returns the pointer.
CImageList* CTreeCtrl::SetImageList(CImageList* images, int kind)
{
    CImageList*& slot = kind == TVSIL_STATE ? m_tree->stateImages : m_tree->images;
    CImageList* old = slot;
    slot = images;
    if (OstraTree* t = tree(this)) {
        wxImageList* native = images && images->IsValid() ? images->State().list.get() : nullptr;
        if (kind == TVSIL_STATE) t->SetStateImageList(native);
        else t->SetImageList(native);
    }
    return old;
}

CImageList* CTreeCtrl::GetImageList(int kind) const { return kind == TVSIL_STATE ? m_tree->stateImages : m_tree->images; }

// A null parent counts as TVI_ROOT and a null `after` as TVI_LAST. Any other `after` must be a
// child of the given parent. Each new item gets its CItemData at once.
HTREEITEM CTreeCtrl::InsertItem(const TObj::CUnicodeString& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    OstraTree* t = tree(this);
    if (t == nullptr) return nullptr;
    const wxTreeItemId p = parent == TVI_ROOT || parent == nullptr ? t->GetRootItem() : idOf(parent);
    wxTreeItemId id;
    if (after == TVI_FIRST) id = t->PrependItem(p, ToWx(text), image, selectedImage, new CItemData);
    else if (after == TVI_LAST || after == nullptr) id = t->AppendItem(p, ToWx(text), image, selectedImage, new CItemData);
    else id = t->InsertItem(p, idOf(after), ToWx(text), image, selectedImage, new CItemData);
    return handleOf(id);
}

// Descendants go with the item, and the delete handler runs for them as well, so TVN_DELETEITEM is
// sent for the whole branch.
bool CTreeCtrl::DeleteItem(HTREEITEM item)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    if (item == TVI_ROOT) return DeleteAllItems();
    t->Delete(idOf(item));
    return true;
}

bool CTreeCtrl::DeleteAllItems()
{
    OstraTree* t = tree(this);
    if (t == nullptr) return false;
    // Only the children are deleted: the hidden root has to survive for later insertions.
    t->DeleteChildren(t->GetRootItem());
    return true;
}

UINT CTreeCtrl::GetCount() const
{
    OstraTree* t = tree(this);
    return t ? static_cast<UINT>(t->GetCount()) : 0;
}

TObj::CUnicodeString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    return t && item ? FromWx(t->GetItemText(idOf(item))) : TObj::CUnicodeString();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const TObj::CUnicodeString& text)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    t->SetItemText(idOf(item), ToWx(text));
    return true;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return 0;
    auto* d = static_cast<CItemData*>(t->GetItemData(idOf(item)));
    return d ? d->data : 0;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    dataOf(t, idOf(item))->data = data;
    return true;
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    image = t->GetItemImage(idOf(item), wxTreeItemIcon_Normal);
    selectedImage = t->GetItemImage(idOf(item), wxTreeItemIcon_Selected);
    return true;
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    t->SetItemImage(idOf(item), image, wxTreeItemIcon_Normal);
    t->SetItemImage(idOf(item), selectedImage, wxTreeItemIcon_Selected);
    return true;
}

// Puts the state together from three sources: the cut bit and state image from CItemData, bold,
// selected and expanded live from wx, and the drop highlight from CState. The mask is applied at
// the end.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return 0;
    const wxTreeItemId id = idOf(item);
    auto* d = static_cast<CItemData*>(t->GetItemData(id));
    UINT state = d ? d->state & (TVIS_CUT | TVIS_STATEIMAGEMASK) : 0;
    if (t->IsBold(id)) state |= TVIS_BOLD;
    if (t->IsSelected(id)) state |= TVIS_SELECTED;
    if (t->IsExpanded(id)) state |= TVIS_EXPANDED;
    if (GetDropHilightItem() == item) state |= TVIS_DROPHILITED;
    return state & mask;
}

// Changes only what `mask` names and leaves the other states alone. Selecting and expanding send
// notifications, so they come last and a handler already sees the new bold, cut and image states.
bool CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    const wxTreeItemId id = idOf(item);
    CItemData* d = dataOf(t, id);
    if (mask & TVIS_BOLD) t->SetItemBold(id, (state & TVIS_BOLD) != 0);
    if (mask & TVIS_CUT) {
        // Greyed items: the text in the disabled colour.
        d->state = (d->state & ~static_cast<unsigned>(TVIS_CUT)) | (state & TVIS_CUT);
        // The null colour gives the item back its default text colour.
        t->SetItemTextColour(id, (state & TVIS_CUT) ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT) : wxNullColour);
    }
    if (mask & TVIS_STATEIMAGEMASK) {
        d->state = (d->state & ~static_cast<unsigned>(TVIS_STATEIMAGEMASK)) | (state & TVIS_STATEIMAGEMASK);
        // The image number sits in bits 12 to 15 and counts from one, with 0 for none, while wx
        // counts from zero. A state of 0x2000 gives 2 and so wx image 1; a state of 0 gives
        // wxTREE_ITEMSTATE_NONE.
        const int image = static_cast<int>((state & TVIS_STATEIMAGEMASK) >> 12);
        t->SetItemState(id, image > 0 ? image - 1 : wxTREE_ITEMSTATE_NONE);
    }
    if (mask & TVIS_DROPHILITED) SelectDropTarget((state & TVIS_DROPHILITED) ? item : nullptr);
    if (mask & TVIS_SELECTED) {
        if (state & TVIS_SELECTED) t->SelectItem(id);
        else t->Unselect();
    }
    if (mask & TVIS_EXPANDED) Expand(item, (state & TVIS_EXPANDED) ? TVE_EXPAND : TVE_COLLAPSE);
    return true;
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    return t && item && t->ItemHasChildren(idOf(item));
}

void CTreeCtrl::SetItemHasChildren(HTREEITEM item, bool has)
{
    if (OstraTree* t = tree(this); t && item) t->SetItemHasChildren(idOf(item), has);
}

// Returns the first top-level item, or null for an empty tree, and not the hidden wx root. The
// cookie is needed by the wx call only and is thrown away.
HTREEITEM CTreeCtrl::GetRootItem() const
{
    OstraTree* t = tree(this);
    if (t == nullptr) return nullptr;
    wxTreeItemIdValue cookie;
    return handleOf(t->GetFirstChild(t->GetRootItem(), cookie));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    if (t == nullptr) return nullptr;
    wxTreeItemIdValue cookie;
    return handleOf(t->GetFirstChild(item == TVI_ROOT || item == nullptr ? t->GetRootItem() : idOf(item), cookie));
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    return t && item ? handleOf(t->GetNextSibling(idOf(item))) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    return t && item ? handleOf(t->GetPrevSibling(idOf(item))) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return nullptr;
    const wxTreeItemId parent = t->GetItemParent(idOf(item));
    // The hidden root is turned into null, so a top-level item appears to have no parent.
    return parent == t->GetRootItem() ? nullptr : handleOf(parent);
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    OstraTree* t = tree(this);
    return t ? handleOf(t->GetFirstVisibleItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return nullptr;
    // The next item a user sees when scrolling: children of expanded items, then siblings and
    // the siblings of ancestors.
    wxTreeItemId id = idOf(item);
    // An item may be flagged as having children before they are inserted, so the first child is
    // checked before it is returned.
    if (t->IsExpanded(id) && t->ItemHasChildren(id)) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId child = t->GetFirstChild(id, cookie);
        if (child.IsOk()) return handleOf(child);
    }
    // Climbs until some ancestor has a next sibling. With A expanded over its only child A1 and
    // followed by B, A leads to A1; A1 has no sibling, so the climb reaches A and returns B. From
    // B it arrives at the hidden root and the result is null.
    while (id.IsOk() && id != t->GetRootItem()) {
        const wxTreeItemId next = t->GetNextSibling(id);
        if (next.IsOk()) return handleOf(next);
        id = t->GetItemParent(id);
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return nullptr;
    // A first child is preceded by its parent, and the first top-level item by nothing, which
    // GetParentItem returns as null. Otherwise the search goes down: before B, with A expanded
    // over A1 and A2, comes A2 and not A.
    wxTreeItemId prev = t->GetPrevSibling(idOf(item));
    if (!prev.IsOk()) return GetParentItem(item);
    // The last visible descendant of the previous sibling.
    while (t->IsExpanded(prev) && t->GetChildrenCount(prev, false) > 0) prev = t->GetLastChild(prev);
    return handleOf(prev);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    OstraTree* t = tree(this);
    return t ? handleOf(t->GetSelection()) : nullptr;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const { return handleOf(m_tree->dropItem); }

bool CTreeCtrl::SetInsertMark(HTREEITEM item, bool after)
{
    OstraTree* t = tree(this);
    wxRect row;
    // wx gives no rectangle for an item that is not currently visible. The mark is then hidden as
    // it is for a null item, but the result is false, so a caller can tell the two apart.
    if (t == nullptr || item == nullptr || !t->GetBoundingRect(idOf(item), row, true)) {
        if (m_tree->insertLine) m_tree->insertLine->Hide();
        m_tree->insertItem = wxTreeItemId();
        return item == nullptr;
    }
    if (m_tree->insertLine == nullptr) {
        m_tree->insertLine = new wxPopupWindow(wxGetTopLevelParent(t), wxBORDER_NONE);
        m_tree->insertLine->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    }
    // From the icon's left edge to a little past the label, on the row's edge.
    const int left = std::max(row.GetLeft() - 20, 0);
    // The line is two pixels high and straddles the edge of the row. For a row from 40 to 59 it
    // starts at 39, or at 59 with `after`; the next row starts at 60, so the mark before it falls
    // on the same place.
    const int y = (after ? row.GetBottom() + 1 : row.GetTop()) - 1;
    const wxPoint origin = t->ClientToScreen(wxPoint(left, y));
    m_tree->insertLine->SetSize(origin.x, origin.y, row.GetRight() + 24 - left, 2);
    m_tree->insertLine->Show();
    m_tree->insertLine->Raise();
    m_tree->insertItem = idOf(item);
    return true;
}

HTREEITEM CTreeCtrl::GetInsertMark() const { return handleOf(m_tree->insertItem); }

// Meant to be called again for each mouse move: the picture is drawn for a new item only, and
// later calls just move the popup. `topLeft` is in client coordinates and is converted to the
// screen.
bool CTreeCtrl::SetDragImage(HTREEITEM item, CPoint topLeft, CSize* size)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) {
        if (m_tree->dragImage) m_tree->dragImage->Hide();
        // Forgetting the item makes the next drag draw its picture afresh, even for the same item,
        // whose text or icon may have changed.
        m_tree->dragItem = wxTreeItemId();
        return item == nullptr;
    }
    const wxTreeItemId id = idOf(item);
    if (id != m_tree->dragItem || !m_tree->dragPicture.IsOk()) {
        // The item's icon and label, drawn once per drag.
        const wxString text = t->GetItemText(id);
        wxClientDC measure(t);
        measure.SetFont(t->GetFont());
        const wxSize extent = measure.GetTextExtent(text);
        // Leaves room for a 16-pixel icon even beside a small font. Text 13 high and 60 wide gives
        // a picture of 84 by 18, with the icon at y 1 and the text at y 2.
        const int height = std::max(extent.y, 16) + 2;
        wxBitmap picture(20 + extent.x + 4, height);
        {
            // The inner block ends the DC's life before the picture is used, because a bitmap must
            // not stay selected into a memory DC while others use it.
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
            dc.Clear();
            const int image = t->GetItemImage(id);
            // An item without an image has index -1, and an index beyond the list is skipped too;
            // the label keeps its place either way.
            if (wxImageList* images = t->GetImageList(); images && image >= 0 && image < images->GetImageCount())
                images->Draw(image, dc, 1, (height - 16) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
            dc.SetFont(t->GetFont());
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            dc.DrawText(text, 20, (height - extent.y) / 2);
        }
        m_tree->dragPicture = picture;
        if (m_tree->dragImage == nullptr) {
            m_tree->dragImage = new wxPopupWindow(wxGetTopLevelParent(t), wxBORDER_SIMPLE);
            m_tree->dragImage->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
            m_tree->dragBitmap = new wxStaticBitmap(m_tree->dragImage, wxID_ANY, picture);
        } else {
            m_tree->dragBitmap->SetBitmap(picture);
        }
        m_tree->dragBitmap->SetSize(picture.GetWidth(), picture.GetHeight());
        m_tree->dragImage->SetClientSize(picture.GetWidth(), picture.GetHeight());
        m_tree->dragItem = id;
    }
    // Taken from the popup and not from the picture, so the border is included. The popup exists
    // here, since dragItem is set only after it has been created.
    if (size) *size = CSize(m_tree->dragImage->GetSize().x, m_tree->dragImage->GetSize().y);
    m_tree->dragImage->Move(t->ClientToScreen(wxPoint(topLeft.x, topLeft.y)));
    m_tree->dragImage->Show();
    m_tree->dragImage->Raise();
    return true;
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    OstraTree* t = tree(this);
    if (t == nullptr) return false;
    if (item == nullptr) t->Unselect();
    else t->SelectItem(idOf(item));
    return true;
}

bool CTreeCtrl::SelectDropTarget(HTREEITEM item)
{
    OstraTree* t = tree(this);
    if (t == nullptr) return false;
    // Only one item is highlighted at a time, so the old one is cleared first. A null item just
    // removes the highlight.
    if (m_tree->dropItem.IsOk()) t->SetItemDropHighlight(m_tree->dropItem, false);
    m_tree->dropItem = item ? idOf(item) : wxTreeItemId();
    if (item) t->SetItemDropHighlight(m_tree->dropItem, true);
    return true;
}

// The codes are compared as whole values, and an unknown one returns false. True means that the
// request was passed on, not that the item changed: a TVN_ITEMEXPANDING handler may have refused
// it.
bool CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    const wxTreeItemId id = idOf(item);
    if (code == TVE_EXPAND) t->Expand(id);
    else if (code == TVE_COLLAPSE) t->Collapse(id);
    else if (code == TVE_TOGGLE) t->Toggle(id);
    else return false;
    return true;
}

bool CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return false;
    t->EnsureVisible(idOf(item));
    return true;
}

bool CTreeCtrl::GetItemRect(HTREEITEM item, CRect* rect, bool textOnly) const
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr || rect == nullptr) return false;
    wxRect r;
    // On failure, as for an item that is not visible, `rect` is left untouched.
    if (!t->GetBoundingRect(idOf(item), r, textOnly)) return false;
    *rect = FromWx(r);
    return true;
}

int CTreeCtrl::GetItemHeight() const
{
    OstraTree* t = tree(this);
    return t ? t->LineHeight() : 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    OstraTree* t = tree(this);
    if (t == nullptr) return nullptr;
    int wxFlags = 0;
    const wxTreeItemId id = t->HitTest(wxPoint(point.x, point.y), wxFlags);
    static const std::pair<int, UINT> table[] = {
        {wxTREE_HITTEST_ABOVE, TVHT_ABOVE}, {wxTREE_HITTEST_BELOW, TVHT_BELOW}, {wxTREE_HITTEST_NOWHERE, TVHT_NOWHERE},
        {wxTREE_HITTEST_ONITEMBUTTON, TVHT_ONITEMBUTTON}, {wxTREE_HITTEST_ONITEMICON, TVHT_ONITEMICON},
        {wxTREE_HITTEST_ONITEMINDENT, TVHT_ONITEMINDENT}, {wxTREE_HITTEST_ONITEMLABEL, TVHT_ONITEMLABEL},
        {wxTREE_HITTEST_ONITEMRIGHT, TVHT_ONITEMRIGHT}, {wxTREE_HITTEST_ONITEMSTATEICON, TVHT_ONITEMSTATEICON},
        {wxTREE_HITTEST_TOLEFT, TVHT_TOLEFT}, {wxTREE_HITTEST_TORIGHT, TVHT_TORIGHT},
    };
    UINT f = 0;
    // Several wx bits may be set at once and each is translated on its own; a bit without an entry
    // in the table is dropped. The flags are written even if the point hits no item.
    for (const auto& [w, v] : table)
        if (wxFlags & w) f |= v;
    if (flags) *flags = f;
    return handleOf(id);
}

// The begin event only posts the step that wraps the edit, so the pending events are run here to
// have it ready on return. Other pending events of the application run then as well, so their
// handlers may change the tree during this call. The result is null if the tree is not shown or
// the receiver refused the edit.
CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    OstraTree* t = tree(this);
    if (t == nullptr || item == nullptr) return nullptr;
    t->SetFocus();
    t->EditLabel(idOf(item));
    // The parent is asked once the edit exists (posted by the toolkit's begin event).
    wxTheApp->ProcessPendingEvents();
    return m_tree->edit.get();
}

CEdit* CTreeCtrl::GetEditControl() const { return m_tree->edit.get(); }

// Does nothing unless an edit is under way. The end handler still runs, so the receiver gets
// TVN_ENDLABELEDIT and may reject the text even with `cancel` false.
void CTreeCtrl::EndEditLabelNow(bool cancel)
{
    OstraTree* t = tree(this);
    if (t && m_tree->editItem.IsOk()) t->EndEditLabel(m_tree->editItem, cancel);
}

} // namespace Ostra
