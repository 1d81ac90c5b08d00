/*
 * Implements a report list as two cooperating objects: the CListCtrl a program holds, and a native
 * OstraListWindow that paints and takes input. Both work on one CListCtrlState, whose model keeps
 * rows, columns, selection and scroll position. That state starts in the CListCtrl, moves into the
 * window at creation and stays there when the object lets go. Input changes the model first and
 * then notifies the list and its parent; a handler may destroy the list, so several paths look at
 * the handle again before going on. Column changes rebuild the header from the model and then lay
 * out the body.
 */
#include "ostra/CListCtrl.h"

#include <algorithm>

#include "ostra/CDC.h"
#include "ostra/CEdit.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CImageList.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDC.h"
#include "ostra/internal/NativeDraw.h"
#include "ostra/internal/ControlKinds.h"
#include "ostra/internal/OstraWxMore.h"
#include "teppaobj/CException.h"
#include "ostra/ControlNotifications.h"

namespace Ostra {

// Beside its notifications, a list tells its parent of a check box the user toggled with
// WM_COMMAND OCN_CHANGED. With LVS_EX_INFOTIP the row under the pointer shows the tip that
// LVN_GETINFOTIP asks the list and its parent for (by default the row's text when it is cut).

namespace {
// The side of a check box drawn without state images, and the least image height a row allows for.
constexpr int kIconSize = 16;
// Text gets half of this on its left and all of it on its right, so a cell gives up 4 * 3 / 2 = 6
// pixels. The width measurements use the same sum.
constexpr int kCellMargin = 4;
// The pointer must move further than this on either axis before a press becomes a drag: 4 pixels
// are still a click, 5 are a drag.
constexpr int kDragThreshold = 4;
} // namespace

class OstraListWindow;
struct CListCtrlState;
void ListStateEndEdit(CListCtrlState& s, bool accept);
int FittingColumnWidth(CListCtrlState& s, int column, bool withCaption);

struct CListCtrlState {
    CListModel model;
    // The list object that answers for this state; null after it has let go of a window that lives
    // on.
    CListCtrl* owner = nullptr;
    // Null until the window exists. Measuring text needs it, while the model can be filled without
    // it.
    OstraListWindow* body = nullptr;
    // Null when the list was made with LVS_NOCOLUMNHEADER.
    wxHeaderCtrlSimple* header = nullptr;
    DWORD exStyle = 0;
    // CLR_INVALID, here and in `textColor`, stands for the system colour, which is looked up at
    // each paint.
    COLORREF bkColor = CLR_INVALID;
    COLORREF textColor = CLR_INVALID; // of rows not shown selected
    // The three image lists are borrowed: the state neither copies nor deletes them, so they must
    // stay alive while they are set.
    CImageList* smallImages = nullptr;
    CImageList* stateImages = nullptr;
    CImageList* headerImages = nullptr;
    // The column's index in the model, not its place on screen; -1 shows no arrow. Inserting and
    // deleting columns shift it.
    int sortColumn = -1;
    bool sortAscending = true;
    // Label editing.
    std::unique_ptr<CEdit> edit;
    // The row under the edit field, whose first cell is left without text meanwhile; -1 when no
    // label is edited.
    int editRow = -1;
    // Set while LVN_ENDLABELEDIT is being answered, so that a handler calling CancelEditLabel does
    // not end the same edit twice.
    bool editEnding = false;
    // Mouse.
    bool pressed = false;
    // Set once a press has become a drag: one press sends one begin notification, and its release
    // is then no click.
    bool dragSent = false;
    CPoint pressPoint;
    // -1 for a press outside the rows, which cannot start a drag.
    int pressRow = -1;
    bool deferredSelect = false;
    // The column the header tip was last decided for. Comparing it on each motion means the tip is
    // set only when the pointer enters another column.
    int tipColumn = -1;
    int tipRow = -1;              // the row whose info tip is set; -1 none

    DWORD listStyle = 0;          // LVS_ bits given at creation or by the template
    // A bit from either source counts. A body made from a template has no owner until its wrapper
    // attaches, so the stored bits answer alone then.
    DWORD style() const { return listStyle | (owner ? owner->GetStyle() : 0); }
    // The model follows the single-selection style, which callers may change at any time.
    void syncStyle() { model.SetSingleSelection((style() & LVS_SINGLESEL) != 0); }
    // The width the check box takes in the first column. The measurements also read 0 as a sign to
    // leave out the gap beside it.
    int stateIconWidth() const
    {
        if (!(exStyle & LVS_EX_CHECKBOXES)) return 0;
        return stateImages ? stateImages->GetImageSize().cx : kIconSize;
    }
    int iconWidth() const { return smallImages ? smallImages->GetImageSize().cx : 0; }
};

// Sends a notification to the list itself (reflected) and, unless it answered, to its parent.
LRESULT ListNotify(CListCtrlState& s, UINT code, NMHDR& hdr)
{
    CListCtrl* list = s.owner;
    hdr.hwndFrom = list->GetSafeHwnd();
    hdr.code = code;
    // This id marks the first offer as the list's own; the control's id replaces it before the
    // parent sees the same structure.
    hdr.idFrom = OSTRA_REFLECT_ID;
    LRESULT result = 0;
    // Once OnNotify returns true the matter ends here, even with a result of 0, and the parent
    // hears nothing.
    if (list->OnNotify(list->GetDlgCtrlId(), reinterpret_cast<LPARAM>(&hdr), &result)) return result;
    hdr.idFrom = list->GetDlgCtrlId();
    CWindow* parent = list->GetParent();
    // Without a parent the answer is 0: default actions go ahead, but an edited label is not kept.
    if (parent == nullptr) return 0;
    return parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

namespace {

void notifyChanges(CListCtrlState& s, const std::vector<CListStateChange>& changes)
{
    // The model already holds all the new states, so a handler that asks for the selection sees
    // the final one, even at the first of several notifications.
    for (const CListStateChange& c : changes) {
        NMLISTVIEW nm;
        nm.iItem = c.row;
        nm.uOldState = c.oldState;
        nm.uNewState = c.newState;
        nm.uChanged = LVIF_STATE;
        nm.lParam = static_cast<LPARAM>(s.model.GetItemData(c.row));
        ListNotify(s, LVN_ITEMCHANGED, nm.hdr);
        // A handler may have destroyed the window; the remaining changes are then dropped.
        if (s.owner->GetSafeHwnd() == nullptr) return;
    }
}

LRESULT notifyItem(CListCtrlState& s, UINT code, int row, int column, CPoint point)
{
    // A row of -1 is passed on as it is, so a click on the empty part of the list reaches the
    // program too.
    NMITEMACTIVATE nm;
    nm.iItem = row;
    nm.iSubItem = column;
    nm.ptAction = point;
    nm.lParam = static_cast<LPARAM>(s.model.GetItemData(row));
    return ListNotify(s, code, nm.hdr);
}

// The rows moved under the pointer: the next motion asks for the tip again.
void forgetInfoTip(CListCtrlState& s);

wxBitmap headerBitmap(const CImageList* images, int index)
{
    // An image number outside the list gives an empty bitmap instead of reaching the native list.
    if (images == nullptr || !images->IsValid() || index < 0 || index >= images->GetImageCount()) return wxBitmap();
    return images->State().list->GetBitmap(index);
}

} // namespace

// The native body: draws the rows in view and turns input into selection, notifications and
// scrolling. Events first reach the list's message map; what it leaves comes here.
class OstraListWindow : public wxWindow {
public:
    // Takes the state over for the window's whole life. m_own is not replaced afterwards, so the
    // list object and the header's handlers can keep pointers and references to it.
    OstraListWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
        std::unique_ptr<CListCtrlState> state)
        : wxWindow(parent, id, pos, size, style), m_own(std::move(state)), m_s(*m_own)
    {
        m_s.body = this;
        // The buffered paint DC in OnPaint requires this style: the toolkit does not erase the
        // background, and OnPaint fills it.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    ~OstraListWindow() override
    {
        // The window may go in the middle of a press, and the toolkit expects a captured mouse to
        // be released first.
        if (HasCapture()) ReleaseMouse();
        // The list object lets go of this state (the rows and columns are still there for its
        // WM_DESTROY) and gets one of its own again.
        NativeWindowDestroyed(this);
        // Cleared after the call above, so that handlers run during it still find the body.
        m_s.body = nullptr;
        m_s.header = nullptr;
    }
    CListCtrlState& ListState() { return m_s; }
    bool AcceptsFocus() const override { return IsEnabled() && IsShown(); }

    void LayoutList();
    void UpdateScrollbars();
    void OnPaint(wxPaintEvent&);
    void OnSize(wxSizeEvent&) { LayoutList(); Refresh(); }
    void OnMouse(wxMouseEvent& e);
    void OnKey(wxKeyEvent& e);
    void OnScroll(wxScrollWinEvent& e);
    // The selection's colours and the focus frame depend on the focus, so gaining and losing it
    // both repaint.
    void OnFocus(wxFocusEvent& e) { Refresh(); e.Skip(); }
    void ScrollTo(int top, int x);
    // The info tip follows the row under the pointer (-1: none).
    void UpdateInfoTip(int row);

private:
    void drawRow(wxDC& dc, CDC& cdc, int row);
    void moveFocus(int row, bool shift, bool ctrl);
    // Must stay declared before m_s, which is bound to *m_own: members are initialised in the
    // order of declaration.
    std::unique_ptr<CListCtrlState> m_own;
    CListCtrlState& m_s;
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(OstraListWindow, wxWindow)
    EVT_PAINT(OstraListWindow::OnPaint)
    EVT_SIZE(OstraListWindow::OnSize)
    EVT_MOUSE_EVENTS(OstraListWindow::OnMouse)
    EVT_KEY_DOWN(OstraListWindow::OnKey)
    EVT_SCROLLWIN(OstraListWindow::OnScroll)
    EVT_SET_FOCUS(OstraListWindow::OnFocus)
    EVT_KILL_FOCUS(OstraListWindow::OnFocus)
wxEND_EVENT_TABLE()

void OstraListWindow::LayoutList()
{
    // Hands the header height, row height and client size to the model, then sets the scroll bars
    // from them. A change of images, size or columns has to come through here before the next
    // paint.
    const wxSize client = GetClientSize();
    int headerHeight = 0;
    if (m_s.header) {
        headerHeight = m_s.header->GetBestSize().y;
        // The header is as wide as the view, not as its columns together; ScrollTo moves its
        // content sideways.
        m_s.header->SetSize(0, 0, client.x, headerHeight);
    }
    m_s.model.SetHeaderHeight(headerHeight);
    // Rows are as high as the tallest images they show (a picture grid has large ones).
    int imageHeight = kIconSize;
    // The header's images are left out, since they do not show in rows.
    for (const CImageList* images : {m_s.smallImages, m_s.stateImages})
        if (images && images->IsValid()) imageHeight = std::max(imageHeight, static_cast<int>(images->GetImageSize().cy));
    // With a font 15 high and images 32 high this is max(19, 34) = 34. Without images a row is
    // never lower than 16 + 2 = 18.
    m_s.model.SetRowHeight(std::max(GetCharHeight() + 4, imageHeight + 2));
    m_s.model.SetClientSize(CSize(client.x, client.y));
    UpdateScrollbars();
}

void OstraListWindow::UpdateScrollbars()
{
    const CListModel& m = m_s.model;
    // The vertical bar counts rows and the horizontal one counts pixels. A page of no whole row is
    // raised to 1, so that the thumb keeps a size.
    SetScrollbar(wxVERTICAL, m.GetTopIndex(), std::max(1, m.GetCountPerPage()), m.GetItemCount());
    SetScrollbar(wxHORIZONTAL, m.GetScrollX(), m.GetClientSize().cx, m.GetTotalWidth());
}

void OstraListWindow::ScrollTo(int top, int x)
{
    // The old values are kept because the model decides what it accepts: everything below compares
    // them with what it holds afterwards, and no movement means no repaint.
    const int oldX = m_s.model.GetScrollX();
    const int oldTop = m_s.model.GetTopIndex();
    m_s.model.SetTopIndex(top);
    m_s.model.SetScrollX(x);
    // The header moves by the pixels really scrolled: going from 30 to 50 gives -20, so its
    // content shifts left.
    if (m_s.header && oldX != m_s.model.GetScrollX()) m_s.header->ScrollWindow(oldX - m_s.model.GetScrollX(), 0);
    if (oldX != m_s.model.GetScrollX() || oldTop != m_s.model.GetTopIndex()) {
        // The edit field was placed for the old scroll position and would be left over another
        // row.
        if (m_s.edit) m_s.owner->CancelEditLabel();
        UpdateScrollbars();
        Refresh();
    }
}

void OstraListWindow::drawRow(wxDC& dc, CDC& cdc, int row)
{
    CListModel& m = m_s.model;
    const CRect rect = m.GetRowRect(row);
    const unsigned state = m.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
    if (m_s.style() & LVS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT dis;
        dis.CtlID = m_s.owner->GetDlgCtrlId();
        dis.itemID = static_cast<unsigned>(row);
        // A row keeps its focus mark when the window loses the focus, so ODS_FOCUS also needs the
        // window to have it.
        dis.itemState = ((state & LVIS_SELECTED) ? ODS_SELECTED : 0u) | ((state & LVIS_FOCUSED) && HasFocus() ? ODS_FOCUS : 0u);
        dis.hwndItem = m_s.owner->GetSafeHwnd();
        dis.pDC = &cdc;
        dis.rcItem = rect;
        dis.itemData = m.GetItemData(row);
        m_s.owner->DrawItem(&dis);
        // DrawItem may leave a clip region of its own in the DC.
        cdc.SelectClipRgn(nullptr);
        return;
    }
    const bool focused = HasFocus();
    // Without the focus a selected row shows only with LVS_SHOWSELALWAYS, and then in the button
    // face colour with normal text. A drop target shows in the full highlight either way.
    const bool selected = (state & (LVIS_SELECTED | LVIS_DROPHILITED)) && (focused || (m_s.style() & LVS_SHOWSELALWAYS) || (state & LVIS_DROPHILITED));
    const COLORREF plain = m_s.textColor == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : m_s.textColor;
    COLORREF text = plain;
    if (selected) {
        const COLORREF back = focused || (state & LVIS_DROPHILITED) ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
        if (focused || (state & LVIS_DROPHILITED)) text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        CRect band = rect;
        // Without full row selection the band covers just the first column's cell.
        if (!(m_s.exStyle & LVS_EX_FULLROWSELECT)) band = m.GetCellRect(row, 0);
        cdc.FillSolidRect(band, back);
    }
    // The columns come in screen order, but `column` is the model's index. The check box and the
    // icon therefore follow column 0 wherever it has been moved.
    for (int column : m.GetColumnOrder()) {
        CRect cell = m.GetCellRect(row, column);
        // Cells outside the view are skipped, which also spares asking the parent for on-demand
        // texts that would not show.
        if (cell.right < 0 || cell.left > m.GetClientSize().cx) continue;
        CRect inner = cell;
        inner.left += 2;
        if (column == 0) {
            if (m_s.exStyle & LVS_EX_CHECKBOXES) {
                // The state image number sits above bit 12: 0x2000 >> 12 = 2 is checked, 1 is
                // unchecked and 0 draws nothing. It counts from one, so number 2 draws image 1 of
                // the state images.
                const int image = static_cast<int>(m.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12);
                const int w = m_s.stateIconWidth();
                const CPoint at(inner.left, inner.top + (inner.Height() - kIconSize) / 2);
                if (m_s.stateImages && image > 0) {
                    m_s.stateImages->Draw(&cdc, image - 1, at, ILD_TRANSPARENT);
                } else if (image > 0) {
                    wxRendererNative::Get().DrawCheckBox(this, dc, wxRect(at.x, at.y, kIconSize, kIconSize),
                        image == 2 ? static_cast<int>(wxCONTROL_CHECKED) : 0);
                }
                inner.left += w + 2;
            }
            if (m_s.smallImages) {
                const int image = m.GetItemImage(row);
                if (image >= 0)
                    m_s.smallImages->Draw(&cdc, image,
                        CPoint(inner.left, inner.top + (inner.Height() - m_s.smallImages->GetImageSize().cy) / 2), ILD_TRANSPARENT);
                // The room is taken even for a row without an image (-1), which keeps the labels
                // in line.
                inner.left += m_s.iconWidth() + 2;
            }
            if (!(m_s.exStyle & LVS_EX_FULLROWSELECT) && selected) {
                // Only the label shows the selection when rows are not selected whole.
            }
        }
        if (column == 0 && row == m_s.editRow) continue;
        inner.right -= kCellMargin;
        inner.left += kCellMargin / 2;
        const int format = m.GetColumn(column).format & LVCFMT_JUSTIFYMASK;
        // Beyond the first column the highlight's text colour is used only when the band reaches
        // there; otherwise it would stand on the plain background.
        cdc.SetTextColor(column == 0 || (m_s.exStyle & LVS_EX_FULLROWSELECT) ? text : plain);
        cdc.SetBkMode(TRANSPARENT);
        // DT_NOPREFIX lets an ampersand in a row's text show as itself.
        cdc.DrawText(m_s.owner->GetItemText(row, column), &inner,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                (format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT));
    }
    if ((m_s.exStyle & LVS_EX_GRIDLINES)) {
        // Drawn after the selection band, which would cover them: the row's lowest pixel line and
        // the last pixel column of each cell.
        cdc.FillSolidRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), GetSysColor(COLOR_3DLIGHT));
        for (int column : m.GetColumnOrder()) {
            const CRect cell = m.GetCellRect(row, column);
            cdc.FillSolidRect(CRect(cell.right - 1, cell.top, cell.right, cell.bottom), GetSysColor(COLOR_3DLIGHT));
        }
    }
    // The frame goes round the whole row, also when the band covers only its first cell.
    if ((state & LVIS_FOCUSED) && focused) cdc.DrawFocusRect(rect);
}

void OstraListWindow::OnPaint(wxPaintEvent&)
{
    // A scroll bar that comes or goes changes the client size, but the display server's answer
    // that settles it may bring no size event (scroll bars drawn over the rows leave the size as
    // it was before the toolkit's guess). The window is drawn again then: the list follows its
    // client size as after a size event, its owner hearing WM_SIZE, so that nothing stays laid
    // out for a width the list no longer has.
    const wxSize client = GetClientSize();
    if (client.x > 0 && client.y > 0 && CSize(client.x, client.y) != m_s.model.GetClientSize()) {
        // The event is handled after this paint has finished. OnSize then gives the model the new
        // client size, so the next paint finds both equal and queues nothing.
        auto* size = new wxSizeEvent(GetSize(), GetId());
        size->SetEventObject(this);
        // QueueEvent takes ownership of the event, so it is not deleted here.
        QueueEvent(size);
    }
    wxAutoBufferedPaintDC dc(this);
    CDC cdc;
    AttachDC(cdc, &dc);
    dc.SetFont(GetFont());
    CListModel& m = m_s.model;
    const COLORREF back = m_s.bkColor == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : m_s.bkColor;
    cdc.FillSolidRect(CRect(0, 0, client.x, client.y), back);
    // One row beyond a page is drawn, for the part of a row at the bottom edge: top 10 with 5 per
    // page gives rows 10 to 15. In an empty list this is -1 and the loop does not run.
    const int last = std::min(m.GetItemCount() - 1, m.GetTopIndex() + m.GetCountPerPage());
    cdc.IntersectClipRect(CRect(0, m.GetHeaderHeight(), client.x, client.y));
    for (int row = m.GetTopIndex(); row <= last; row++) {
        // Each row gets a CDC of its own and the clip is set again, because an owner-drawn row
        // ends by removing it and the next one could paint over the header.
        CDC rowDC;
        AttachDC(rowDC, &dc);
        rowDC.IntersectClipRect(CRect(0, m.GetHeaderHeight(), client.x, client.y));
        drawRow(dc, rowDC, row);
    }
    // The insertion line of a row drag is drawn over the rows as state.
    bool after = false;
    const int mark = m.GetInsertMark(&after);
    if (m.IsValidRow(mark)) {
        const CRect r = m.GetRowRect(mark);
        // The line lies across the border of two rows: a bottom of 60 gives y = 59, which covers
        // the last pixel line of this row and the first of the next.
        const int y = (after ? r.bottom : r.top) - 1;
        cdc.FillSolidRect(CRect(0, y, std::min(client.x, r.right), y + 2), GetSysColor(COLOR_WINDOWTEXT));
    }
}

void OstraListWindow::moveFocus(int row, bool shift, bool ctrl)
{
    // Shift extends from the selection mark, which stays where it is. A plain move selects the one
    // row and makes it the mark, and Ctrl alone moves only the focus. In a single-selection list
    // Shift counts as a plain move.
    CListModel& m = m_s.model;
    if (!m.IsValidRow(row)) return;
    std::vector<CListStateChange> changes;
    if (shift && !m.IsSingleSelection() && m.IsValidRow(m.GetSelectionMark())) {
        changes = m.SelectRange(m.GetSelectionMark(), row);
    } else if (!ctrl) {
        // Row -1 addresses all rows: everything is deselected, then the target is selected, and
        // both sets of changes are reported together.
        changes = m.SetItemState(-1, 0, LVIS_SELECTED);
        auto more = m.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        changes.insert(changes.end(), more.begin(), more.end());
        m.SetSelectionMark(row);
    }
    auto focus = m.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    changes.insert(changes.end(), focus.begin(), focus.end());
    m.EnsureVisible(row);
    UpdateScrollbars();
    Refresh();
    // Comes last, so that handlers see the finished state and nothing more runs here if one of
    // them destroys the window.
    notifyChanges(m_s, changes);
}

void OstraListWindow::OnMouse(wxMouseEvent& e)
{
    // A press goes through the hit test, the check box and the selection, and is then remembered
    // in the state, so that a later motion can turn it into a drag or the release into a click.
    m_s.syncStyle();
    CListModel& m = m_s.model;
    const CPoint point(e.GetX(), e.GetY());
    if (e.GetEventType() == wxEVT_MOUSEWHEEL) {
        // A rotation of 240 with a delta of 120 and 3 lines per action gives 6 rows. Positive
        // rotation means towards the top, hence the subtraction below.
        const int lines = e.GetWheelRotation() / std::max(1, e.GetWheelDelta()) * std::max(1, e.GetLinesPerAction());
        ScrollTo(m.GetTopIndex() - lines, m.GetScrollX());
        return;
    }
    unsigned flags = 0;
    int column = -1;
    // The widths of the check box and the icon are passed in so that the model can tell them from
    // the label.
    const int row = m.HitTest(point, &flags, &column, m_s.stateIconWidth(), m_s.iconWidth());
    // Moving() is true only while no button is held, so the tip does not change during a drag.
    if (e.Leaving()) UpdateInfoTip(-1);
    else if (e.Moving()) UpdateInfoTip((flags & LVHT_ONITEM) ? row : -1);
    if (e.LeftDown() || e.RightDown()) {
        SetFocus();
        // Ends the edit at once without keeping its text. The ending queued when the field loses
        // the focus then finds no edit and returns.
        if (m_s.edit) m_s.owner->CancelEditLabel();
        if (e.LeftDown() && (flags & LVHT_ONITEMSTATEICON) && (m_s.exStyle & LVS_EX_CHECKBOXES)) {
            // A press on the box changes the check alone: selection and focus stay, and since no
            // press is remembered, the release sends no click.
            notifyChanges(m_s, m.SetCheck(row, !m.GetCheck(row)));
            if (m_s.owner->GetSafeHwnd()) NotifyControlChanged(this);
            Refresh();
            return;
        }
        const bool ctrl = e.ControlDown(), shift = e.ShiftDown();
        m_s.deferredSelect = false;
        // A press outside the rows clears the selection unless Ctrl is held.
        if (row < 0) {
            if (!ctrl) {
                auto changes = m.SetItemState(-1, 0, LVIS_SELECTED);
                Refresh();
                notifyChanges(m_s, changes);
            }
        } else if (ctrl && e.LeftDown()) {
            // The XOR flips the one bit: a selected row gives 0 and is deselected, any other gives
            // LVIS_SELECTED.
            auto changes = m.SetItemState(row, m.GetItemState(row, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
            auto focus = m.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
            changes.insert(changes.end(), focus.begin(), focus.end());
            m.SetSelectionMark(row);
            Refresh();
            notifyChanges(m_s, changes);
        } else if (m.GetItemState(row, LVIS_SELECTED) && !shift) {
            // A press on a selected row may start dragging the whole selection: narrow the
            // selection only when the button comes up without a drag.
            m_s.deferredSelect = e.LeftDown() && m.GetSelectedCount() > 1;
            // Only the focus moves here; the selection is left as it is for a possible drag or a
            // context menu.
            notifyChanges(m_s, m.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED));
            m.SetSelectionMark(row);
            Refresh();
        } else {
            // Reached by a press on an unselected row and by a Shift press. A right press on an
            // unselected row thus selects it before its context menu opens.
            moveFocus(row, shift, false);
            if (!shift) m.SetSelectionMark(row);
        }
        m_s.pressed = true;
        m_s.dragSent = false;
        m_s.pressPoint = point;
        m_s.pressRow = row;
        // With the mouse captured the release arrives even when the pointer has left the window.
        if (e.LeftDown() && !HasCapture()) CaptureMouse();
        // A right press let through brings the list's context menu from the toolkit.
        if (e.RightDown()) e.Skip();
        return;
    }
    if (e.Dragging() && m_s.pressed && !m_s.dragSent && m_s.pressRow >= 0 &&
        (std::abs(point.x - m_s.pressPoint.x) > kDragThreshold || std::abs(point.y - m_s.pressPoint.y) > kDragThreshold)) {
        m_s.dragSent = true;
        m_s.deferredSelect = false;
        // The mouse is given back before the notification, so that a handler starting a drag can
        // take it.
        if (HasCapture()) ReleaseMouse();
        NMLISTVIEW nm;
        // The row and the point are those of the press, not the ones under the pointer now, which
        // may already be over another row.
        nm.iItem = m_s.pressRow;
        nm.ptAction = m_s.pressPoint;
        nm.lParam = static_cast<LPARAM>(m.GetItemData(m_s.pressRow));
        ListNotify(m_s, e.LeftIsDown() ? LVN_BEGINDRAG : LVN_BEGINRDRAG, nm.hdr);
        return;
    }
    if (e.LeftUp() || e.RightUp()) {
        if (HasCapture()) ReleaseMouse();
        const bool wasPressed = m_s.pressed;
        m_s.pressed = false;
        // Released over another row, the whole selection stays.
        if (m_s.deferredSelect && row == m_s.pressRow) moveFocus(row, false, false);
        m_s.deferredSelect = false;
        // A release after a drag, or one whose press was not remembered here, is no click.
        if (wasPressed && !m_s.dragSent) notifyItem(m_s, e.LeftUp() ? NM_CLICK : NM_RCLICK, row, column, point);
        return;
    }
    if (e.LeftDClick()) {
        // A nonzero answer to NM_DBLCLK suppresses the activation; so do a double click outside
        // the rows and a handler that destroyed the list.
        if (notifyItem(m_s, NM_DBLCLK, row, column, point) == 0 && row >= 0 && m_s.owner->GetSafeHwnd())
            notifyItem(m_s, LVN_ITEMACTIVATE, row, column, point);
        return;
    }
    if (e.RightDClick()) {
        notifyItem(m_s, NM_RDBLCLK, row, column, point);
        return;
    }
    e.Skip();
}

void OstraListWindow::UpdateInfoTip(int row)
{
    // Rows that get no tip become -1, so the comparison below also covers having no tip before and
    // none now.
    if (!(m_s.exStyle & LVS_EX_INFOTIP) || !m_s.model.IsValidRow(row)) row = -1;
    if (row == m_s.tipRow) return;
    // Recorded before the question, so a row is asked once while the pointer stays on it, even
    // when no tip comes of it.
    m_s.tipRow = row;
    std::u16string tip;
    if (row >= 0) {
        // The row's text goes in when its label is cut, as the parent's starting point.
        const std::u16string text = m_s.owner->GetItemText(row, 0).Str();
        CRect label;
        m_s.owner->GetSubItemRect(row, 0, LVIR_LABEL, label);
        // Cut by its column, or running past the right edge of the list.
        const int textWidth = GetTextExtent(ToWx(TObj::CUnicodeString(text))).x;
        // A label 80 wide leaves 80 - 6 = 74 pixels for its text, so a text of 75 is cut.
        const bool cut = m_s.model.GetColumnCount() > 0 && (textWidth > label.Width() - kCellMargin * 3 / 2 ||
            label.left + kCellMargin / 2 + textWidth > m_s.model.GetClientSize().cx);
        std::u16string buffer(INFOTIPSIZE, u'\0');
        NMLVGETINFOTIP info;
        // At most the buffer's size less one is copied, so a null still ends the text. A label in
        // full view leaves the buffer empty and says so with LVGIT_UNFOLDED.
        if (cut) std::copy_n(text.begin(), std::min(text.size(), buffer.size() - 1), buffer.begin());
        else info.dwFlags = LVGIT_UNFOLDED;
        info.pszText = buffer.data();
        info.cchTextMax = static_cast<int>(buffer.size());
        info.iItem = row;
        info.lParam = static_cast<LPARAM>(m_s.model.GetItemData(row));
        try {
            ListNotify(m_s, LVN_GETINFOTIP, info.hdr);
        } catch (const TObj::CException& e) {
            // A tip that cannot be made is shown as the error it is, once, and no tip shows.
            TObj::Warning(e);
            buffer.assign(1, u'\0');
        }
        // The handler may have destroyed the window or detached the list, and then there is
        // nothing left to set a tip on.
        if (m_s.owner == nullptr || m_s.owner->GetSafeHwnd() == nullptr) return;
        // The parent writes into the buffer; it ends at the first null or at its end.
        tip.assign(buffer.c_str());
    }
    if (tip.empty()) UnsetToolTip();
    else SetToolTip(ToWx(TObj::CUnicodeString(tip)));
}

namespace {
void forgetInfoTip(CListCtrlState& s)
{
    // Returning early spares the toolkit call for each row when a list without a tip is filled.
    if (s.tipRow == -1) return;
    s.tipRow = -1;
    if (s.body) s.body->UnsetToolTip();
}
} // namespace

void OstraListWindow::OnKey(wxKeyEvent& e)
{
    m_s.syncStyle();
    CListModel& m = m_s.model;
    NMLVKEYDOWN kd;
    kd.wVKey = static_cast<WORD>(VirtualKeyFromWx(e.GetKeyCode()));
    // The answer is not looked at: the list handles the key itself whatever the program returns.
    ListNotify(m_s, LVN_KEYDOWN, kd.hdr);
    if (m_s.owner->GetSafeHwnd() == nullptr) return;
    const int focused = m.GetFocusedItem();
    const int count = m.GetItemCount();
    const int page = std::max(1, m.GetCountPerPage());
    // Stays -1 unless a key names a row to go to. Keys with an action of their own return from
    // inside the switch.
    int target = -1;
    switch (e.GetKeyCode()) {
    case WXK_UP: target = focused < 0 ? 0 : std::max(0, focused - 1); break;
    case WXK_DOWN: target = focused < 0 ? 0 : std::min(count - 1, focused + 1); break;
    // A page key moves one row less than a page, so a row of the old page stays in view: from row
    // 20 with a page of 10 it goes to 11, and downwards to 29.
    case WXK_PAGEUP: target = std::max(0, (focused < 0 ? 0 : focused) - page + 1); break;
    case WXK_PAGEDOWN: target = std::min(count - 1, (focused < 0 ? 0 : focused) + page - 1); break;
    case WXK_HOME: target = 0; break;
    case WXK_END: target = count - 1; break;
    case WXK_SPACE:
        // Plain Space toggles the check box of the focused row. With Ctrl, or without check boxes,
        // it works on the selection: Ctrl flips it, plain Space only sets it.
        if (focused >= 0 && (m_s.exStyle & LVS_EX_CHECKBOXES) && !e.ControlDown()) {
            notifyChanges(m_s, m.SetCheck(focused, !m.GetCheck(focused)));
            if (m_s.owner->GetSafeHwnd()) NotifyControlChanged(this);
        } else if (focused >= 0) {
            notifyChanges(m_s, m.SetItemState(focused, e.ControlDown() ? m.GetItemState(focused, LVIS_SELECTED) ^ LVIS_SELECTED
                : static_cast<unsigned>(LVIS_SELECTED), LVIS_SELECTED));
        }
        Refresh();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
        NMHDR hdr;
        // A nonzero answer means the program has dealt with Enter, and neither the dialog's button
        // nor the row is activated.
        if (ListNotify(m_s, NM_RETURN, hdr) != 0) return;
        // In a modal dialog Enter presses the dialog's default button, as in its other fields:
        // the list keeps the key to itself, and the dialog would never see it.
        auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(this));
        auto* button = dialog && dialog->IsModal() ? dynamic_cast<wxButton*>(dialog->GetDefaultItem()) : nullptr;
        // With a modifier held, or when the default button is disabled, Enter activates the
        // focused row as it does outside a modal dialog.
        if (button != nullptr && button->IsEnabled() && !e.HasAnyModifiers()) {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            return;
        }
        if (focused >= 0 && m_s.owner->GetSafeHwnd()) notifyItem(m_s, LVN_ITEMACTIVATE, focused, 0, CPoint());
        return;
    }
    case WXK_F2:
        // The style is tested here and not in EditLabel, so a program can still start an edit on a
        // list without LVS_EDITLABELS.
        if ((m_s.style() & LVS_EDITLABELS) && focused >= 0) m_s.owner->EditLabel(focused);
        return;
    default:
        // Keys the list has no use for go on to the toolkit.
        e.Skip();
        return;
    }
    // In an empty list Home gives 0 and End gives -1; the count keeps either from moving the
    // focus.
    if (count > 0 && target >= 0) moveFocus(target, e.ShiftDown(), e.ControlDown());
}

void OstraListWindow::OnScroll(wxScrollWinEvent& e)
{
    CListModel& m = m_s.model;
    const bool vertical = e.GetOrientation() == wxVERTICAL;
    // Vertical steps are counted in rows and horizontal ones in pixels.
    const int page = vertical ? std::max(1, m.GetCountPerPage()) : m.GetClientSize().cx;
    const int line = vertical ? 1 : 16;
    // The position is not limited here, even when a step goes past an end: ScrollTo hands it to
    // the model and works with what the model keeps.
    int pos = vertical ? m.GetTopIndex() : m.GetScrollX();
    const wxEventType t = e.GetEventType();
    if (t == wxEVT_SCROLLWIN_LINEUP) pos -= line;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN) pos += line;
    else if (t == wxEVT_SCROLLWIN_PAGEUP) pos -= page;
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN) pos += page;
    else if (t == wxEVT_SCROLLWIN_TOP) pos = 0;
    else if (t == wxEVT_SCROLLWIN_BOTTOM) pos = vertical ? m.GetItemCount() : m.GetTotalWidth();
    else pos = e.GetPosition();
    if (vertical) ScrollTo(pos, m.GetScrollX());
    else ScrollTo(m.GetTopIndex(), pos);
}

void bindHeader(CListCtrlState& s);

// The header's object: the program's own when it attached one, otherwise a wrapper that lives as
// long as the header (made at once, so that no plain window wrapper takes its place). Null when
// the program attached an object of another kind.
static CHeaderCtrl* headerObject(wxWindow* header)
{
    if (CWindow* known = LookupWindow(header)) return dynamic_cast<CHeaderCtrl*>(known);
    // No pointer to the wrapper is kept here; later calls look it up by the header's window.
    auto* wrapper = new CHeaderCtrl;
    wrapper->AttachHandle(ToHandle(header), false);
    return wrapper;
}

// Builds the window around a prepared state: the style bits decide whether there is a header, so
// they must be in `state` before the call. The window belongs to its parent, as toolkit children
// do.
wxWindow* CreateListBody(wxWindow* parent, wxWindowID id, const wxRect& rect, long style, std::unique_ptr<CListCtrlState> state)
{
    auto* body = new OstraListWindow(parent, id, rect.GetPosition(), rect.GetSize(), style, std::move(state));
    CListCtrlState& s = body->ListState();
    s.syncStyle();
    if (!(s.listStyle & LVS_NOCOLUMNHEADER)) {
        s.header = new wxHeaderCtrlSimple(body, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHD_ALLOW_REORDER | wxHD_ALLOW_HIDE);
        bindHeader(s);
        headerObject(s.header);
    }
    // Comes last, when the header exists and its height can be counted.
    body->LayoutList();
    return body;
}

namespace {
// Report lists named by dialog templates ("listctrl"); a list object subclassing the control
// takes its state over, until then a wrapper answers for it.
const bool g_listKind = [] {
    // Registered while the constant is initialised, so the program need not make a call before a
    // template names this kind. The bool exists only to run the function.
    RegisterControlKind("listctrl", [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        static const std::pair<const char*, DWORD> flags[] = {
            {"singlesel", LVS_SINGLESEL}, {"showselalways", LVS_SHOWSELALWAYS}, {"nocolumnheader", LVS_NOCOLUMNHEADER},
            {"editlabels", LVS_EDITLABELS}, {"ownerdraw", LVS_OWNERDRAWFIXED}, {"nosortheader", LVS_NOSORTHEADER},
        };
        auto state = std::make_unique<CListCtrlState>();
        state->listStyle = LVS_REPORT;
        for (const auto& [flag, bit] : flags)
            if (c.HasFlag(flag)) state->listStyle |= bit;
        const long style = wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxFULL_REPAINT_ON_RESIZE | wxALWAYS_SHOW_SB |
            (c.HasFlag("noborder") ? wxBORDER_NONE : wxBORDER_THEME);
        wxWindow* body = CreateListBody(parent, WxId(c.id), r, style, std::move(state));
        auto* wrapper = new CListCtrl;
        wrapper->AttachTemplateBody(ToHandle(body));
        return body;
    });
    return true;
}();
} // namespace

void CListCtrl::AttachTemplateBody(HWND hwnd)
{
    // The cast is unchecked: `hwnd` must be a window made by CreateListBody.
    auto* body = static_cast<OstraListWindow*>(ToWx(hwnd));
    AttachHandle(hwnd, false);
    m_list = &body->ListState();
    m_list->owner = this;
}

BEGIN_MESSAGE_MAP(CListCtrl, CWindow)
END_MESSAGE_MAP()

CListCtrl::CListCtrl() : m_pending(std::make_unique<CListCtrlState>()), m_list(m_pending.get()) { m_list->owner = this; }

CListCtrl::~CListCtrl()
{
    // The edit field is a child of the list's window, so it goes first, while that window still
    // exists.
    m_list->edit.reset();
    // The window is destroyed only if this object still answers for it. When another list object
    // has subclassed it, `owner` names that one and the window stays.
    if (GetSafeHwnd() && m_list->owner == this) DestroyWindow();
    if (m_list->owner == this) m_list->owner = nullptr;
}

void CListCtrl::ListDetached()
{
    // m_list must not be left null, because the members use it untested, with or without a window.
    // The new state has no rows, columns or settings.
    m_pending = std::make_unique<CListCtrlState>();
    m_list = m_pending.get();
    m_list->owner = this;
}

bool CListCtrl::SubclassWindow(HWND hwnd)
{
    auto* body = dynamic_cast<OstraListWindow*>(ToWx(hwnd));
    // The kind is tested first, so a window that is no list is refused before the base class has
    // subclassed it.
    if (body == nullptr || !CWindow::SubclassWindow(hwnd)) return false;
    // The list's rows and columns live with its window; this object takes them over.
    m_list = &body->ListState();
    // From here on notifications go to this object; the object that answered before is no longer
    // the owner.
    m_list->owner = this;
    return true;
}

bool CListCtrl::SubclassDlgItem(UINT id, CWindow* parent)
{
    wxWindow* w = Native(parent) ? Native(parent)->FindWindow(WxId(id)) : nullptr;
    return w != nullptr && SubclassWindow(ToHandle(w));
}

HWND CListCtrl::UnsubclassWindow()
{
    // The rows and columns stay with the window; the object starts afresh. The image lists
    // are the object's: a window still painting or hit by the mouse for a moment (a dialog's
    // window goes at the next idle turn) must not reach them once the object let go.
    if (m_list != m_pending.get()) {
        m_list->owner = nullptr;
        m_list->smallImages = m_list->stateImages = m_list->headerImages = nullptr;
        ListDetached();
    }
    return CWindow::UnsubclassWindow();
}

namespace {

// The header's renderer keeps this much on either side of a caption, and this much beside it
// for the sort arrow.
constexpr int kHeaderMargin = 5;
constexpr int kSortArrowRoom = 12;

// The width a column's header needs to show its caption whole beside its image and, when asked,
// the sort arrow.
int captionWidth(CListCtrlState& s, int column, bool withSortArrow)
{
    const CListColumn& c = s.model.GetColumn(column);
    // Captions are measured in the header's font, or in the body's when there is no header. With
    // neither window nothing can be measured and the width is 0.
    wxWindow* font = s.header ? static_cast<wxWindow*>(s.header) : s.body;
    if (font == nullptr) return 0;
    wxClientDC dc(font);
    dc.SetFont(font->GetFont());
    // A caption 40 wide with an image and the arrow needs 40 + 10 + 18 + 12 = 80 pixels.
    return dc.GetTextExtent(ToWx(c.caption)).x + 2 * kHeaderMargin + (c.image >= 0 ? kIconSize + 2 : 0) +
        (withSortArrow ? kSortArrowRoom : 0);
}

// Whether a column's caption shows whole beside its image and sort arrow.
bool captionFits(CListCtrlState& s, int column)
{
    // Only the sorted column has to leave room for the arrow, so a caption can stop fitting when
    // its column becomes the sorted one.
    return captionWidth(s, column, column == s.sortColumn) <= s.model.GetColumn(column).width;
}

// A column of pictures too narrow for its caption shows its picture alone, with the caption in
// the tip, rather than the caption's first letter.
wxString headerTitle(CListCtrlState& s, int column)
{
    const CListColumn& c = s.model.GetColumn(column);
    return c.image >= 0 && !captionFits(s, column) ? wxString() : ToWx(c.caption);
}

// Rebuilds the header's columns from the model, which is the source of captions, widths, images
// and order. It has to follow a change to any of these, and does nothing for a list without a
// header.
void syncHeader(CListCtrlState& s)
{
    wxHeaderCtrlSimple* h = s.header;
    if (h == nullptr) return;
    const CListModel& m = s.model;
    h->DeleteAllColumns();
    for (int i = 0; i < m.GetColumnCount(); i++) {
        const CListColumn& c = m.GetColumn(i);
        const int align = c.format & LVCFMT_JUSTIFYMASK;
        wxHeaderColumnSimple column(headerTitle(s, i), c.width,
            align == LVCFMT_RIGHT ? wxALIGN_RIGHT : align == LVCFMT_CENTER ? wxALIGN_CENTER : wxALIGN_LEFT,
            wxCOL_RESIZABLE | ((s.exStyle & LVS_EX_HEADERDRAGDROP) ? wxCOL_REORDERABLE : 0) |
                ((s.style() & LVS_NOSORTHEADER) ? 0 : wxCOL_SORTABLE));
        // Without header images of its own, the header takes its pictures from the rows' small
        // images.
        if (c.image >= 0) column.SetBitmap(headerBitmap(s.headerImages ? s.headerImages : s.smallImages, c.image));
        if (i == s.sortColumn) column.SetSortOrder(s.sortAscending);
        else column.UnsetAsSortKey();
        h->AppendColumn(column);
    }
    // Set after all columns have been appended, since the order names each of them by index.
    wxArrayInt order;
    for (int o : m.GetColumnOrder()) order.push_back(o);
    if (!order.empty()) h->SetColumnsOrder(order);
}

// Follows changes that can alter the row height, the total width or the colours. Before the window
// exists it does nothing, because CreateListBody lays the list out then.
void relayout(CListCtrlState& s)
{
    if (s.body) {
        s.body->LayoutList();
        s.body->Refresh();
    }
}

// Offered to the header's own object first (reflected), then to the list.
LRESULT headerNotify(CListCtrlState& s, UINT code, int item, HDITEM* hd)
{
    NMHEADER nm;
    nm.hdr.hwndFrom = ToHandle(s.header);
    nm.hdr.code = code;
    nm.iItem = item;
    nm.pitem = hd;
    LRESULT result = 0;
    // Null when the program attached an object of another kind; the list alone is asked then.
    if (CHeaderCtrl* own = headerObject(s.header)) {
        nm.hdr.idFrom = OSTRA_REFLECT_ID;
        // An object that handled the notification keeps it from the list, whatever its result.
        if (own->OnNotify(0, reinterpret_cast<LPARAM>(&nm), &result)) return result;
    }
    nm.hdr.idFrom = 0;
    // Whether the list handled it is not looked at: an untouched result is 0, which the callers
    // take as consent.
    s.owner->OnNotify(0, reinterpret_cast<LPARAM>(&nm), &result);
    return result;
}

} // namespace

// What a column needs to show every row's text uncut, as the rows are drawn: the margins, and in
// the first column the check box and the image. With the caption, the header's text and image
// count too, and the last column fills what is left of the list's width.
int FittingColumnWidth(CListCtrlState& s, int column, bool withCaption)
{
    // Needs the body for its font; both callers test for it first.
    wxClientDC dc(s.body);
    dc.SetFont(s.body->GetFont());
    int widest = 0;
    // The text of every row is fetched, on-demand ones from the parent as well, so the cost grows
    // with the number of rows.
    for (int row = 0; row < s.model.GetItemCount(); row++)
        widest = std::max(widest, dc.GetTextExtent(ToWx(s.owner->GetItemText(row, column))).x);
    // Follows drawRow: 2 pixels before the content, then 2 to the left and 4 to the right of the
    // text. A widest text of 50 gives 58.
    int width = widest + 2 + kCellMargin * 3 / 2;
    if (column == 0) {
        // With check boxes and images 16 wide, those 58 become 58 + 18 + 18 = 94.
        if (s.stateIconWidth()) width += s.stateIconWidth() + 2;
        if (s.smallImages) width += s.iconWidth() + 2;
    }
    if (!withCaption) return width;
    width = std::max(width, captionWidth(s, column, column == s.sortColumn));
    const std::vector<int>& order = s.model.GetColumnOrder();
    // In a list 400 wide, a last column starting at 300 becomes at least 100 wide. Last means last
    // on screen, not the highest index.
    if (!order.empty() && order.back() == column)
        width = std::max(width, s.model.GetClientSize().cx - s.model.GetColumnLeft(column));
    return width;
}

void bindHeader(CListCtrlState& s)
{
    // The handlers hold `s` by reference. The state keeps its address while the window lives, and
    // `s.owner` is read at each event, so they also serve an object that subclasses the list
    // later.
    wxHeaderCtrlSimple* h = s.header;
    h->Bind(wxEVT_HEADER_CLICK, [&s](wxHeaderCtrlEvent& e) {
        const int column = e.GetColumn();
        // A nonzero answer keeps the click from becoming an LVN_COLUMNCLICK.
        if (headerNotify(s, HDN_ITEMCLICK, column, nullptr) != 0) return;
        NMLISTVIEW nm;
        nm.iItem = -1;
        nm.iSubItem = column;
        // Nothing is sorted here: that is left to whoever answers, through SortItems and
        // SetSortIndicator.
        ListNotify(s, LVN_COLUMNCLICK, nm.hdr);
    });
    h->Bind(wxEVT_HEADER_BEGIN_RESIZE, [&s](wxHeaderCtrlEvent& e) {
        HDITEM hd;
        hd.mask = HDI_WIDTH;
        hd.cxy = e.GetWidth();
        // Any nonzero answer keeps the column at its width.
        if (headerNotify(s, HDN_BEGINTRACK, e.GetColumn(), &hd) != 0) e.Veto();
    });
    auto resized = [&s](wxHeaderCtrlEvent& e) {
        // The header keeps the width of its own column too (else its divider springs back).
        e.Skip();
        const int column = e.GetColumn();
        if (column < 0 || column >= s.model.GetColumnCount()) return;
        // The model follows while the divider is still being dragged, so the rows move along with
        // the header.
        s.model.Column(column).width = e.GetWidth();
        HDITEM hd;
        hd.mask = HDI_WIDTH;
        hd.cxy = e.GetWidth();
        headerNotify(s, HDN_ITEMCHANGED, column, &hd);
        if (s.body) {
            s.body->UpdateScrollbars();
            s.body->Refresh();
        }
    };
    h->Bind(wxEVT_HEADER_RESIZING, resized);
    h->Bind(wxEVT_HEADER_END_RESIZE, resized);
    // A picture column widened until its caption fits shows it again (and loses it narrowed).
    h->Bind(wxEVT_HEADER_END_RESIZE, [&s](wxHeaderCtrlEvent& e) {
        // The handler bound last runs first, so without Skip the width handler above would not
        // hear of the end of the resize.
        e.Skip();
        const int column = e.GetColumn();
        if (column < 0 || column >= s.model.GetColumnCount() || s.model.GetColumn(column).image < 0) return;
        // Put off until the event is over, because syncHeader deletes and rebuilds the columns the
        // header is still working on.
        s.header->CallAfter([&s] { syncHeader(s); });
    });
    h->Bind(wxEVT_HEADER_END_REORDER, [&s](wxHeaderCtrlEvent& e) {
        const int column = e.GetColumn();
        const int position = static_cast<int>(e.GetNewOrder());
        HDITEM hd;
        hd.mask = HDI_ORDER;
        hd.iOrder = position;
        if (headerNotify(s, HDN_ENDDRAG, column, &hd) != 0) {
            e.Veto();
            return;
        }
        // The column is taken out and put back at its new place: moving column 0 to position 2 in
        // 0, 1, 2, 3 gives 1, 2, 0, 3. The clamp uses the shortened order, so the highest position
        // means the end.
        std::vector<int> order = s.model.GetColumnOrder();
        order.erase(std::find(order.begin(), order.end(), column));
        order.insert(order.begin() + std::clamp(position, 0, static_cast<int>(order.size())), column);
        s.model.SetColumnOrder(order);
        if (s.body) s.body->Refresh();
        e.Skip();
    });
    h->Bind(wxEVT_HEADER_SEPARATOR_DCLICK, [&s](wxHeaderCtrlEvent& e) {
        const int column = e.GetColumn();
        if (headerNotify(s, HDN_DIVIDERDBLCLICK, column, nullptr) != 0) return;
        // Fits the row texts alone; the caption is not counted and may end up cut.
        s.owner->SetColumnWidth(column, LVSCW_AUTOSIZE);
    });
    // Captions cut short show whole in a tip.
    h->Bind(wxEVT_MOTION, [&s](wxMouseEvent& e) {
        e.Skip();
        const CHeaderCtrl* own = headerObject(s.header);
        if (own && !own->HasCaptionTips()) return;
        // The pointer's x starts at the visible edge, so the scrolled part is added: 20 in a list
        // scrolled by 100 asks for the column at 120.
        const int column = s.model.ColumnAt(e.GetX() + s.model.GetScrollX());
        if (column == s.tipColumn) return;
        s.tipColumn = column;
        wxString tip;
        if (column >= 0) {
            if (!captionFits(s, column)) tip = ToWx(s.model.GetColumn(column).caption);
        }
        if (tip.empty()) s.header->UnsetToolTip();
        else s.header->SetToolTip(tip);
    });
}

HWND CListCtrl::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    long style = wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxFULL_REPAINT_ON_RESIZE | wxALWAYS_SHOW_SB;
    style |= (cs.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) || (cs.style & WS_BORDER) ? wxBORDER_THEME : wxBORDER_NONE;
    // Stored before the body is made, because CreateListBody reads it to decide on the header.
    m_list->listStyle = cs.style;
    // m_pending is empty from here on, while m_list still points to the same state, which now
    // belongs to the window.
    return ToHandle(CreateListBody(parent, WxId(cs.id), wxRect(cs.x, cs.y, cs.cx, cs.cy), style, std::move(m_pending)));
}

bool CListCtrl::Create(DWORD style, const CRect& rect, CWindow* parent, UINT id) { return CreateEx(0, style, rect, parent, id); }

bool CListCtrl::CreateEx(DWORD exStyle, DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    // The state can be handed over once. An empty m_pending means a window has it; ListDetached
    // makes a new one, after which the list can be created again.
    TOBJ_PRESUME(m_pending != nullptr);
    if (!CWindow::CreateEx(exStyle, "SysListView32", TObj::CUnicodeString(), style | WS_CHILD, rect, parent, id)) return false;
    m_list->syncStyle();
    return true;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    const DWORD old = m_list->exStyle;
    m_list->exStyle = exStyle;
    if ((exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        // Only rows without a state image get an unchecked box, so states set before the check
        // boxes were turned on survive.
        for (int row = 0; row < GetItemCount(); row++)
            if (m_list->model.GetItemState(row, LVIS_STATEIMAGEMASK) == 0) m_list->model.SetCheck(row, false);
    }
    // The header is rebuilt too, since LVS_EX_HEADERDRAGDROP decides whether its columns can be
    // reordered.
    syncHeader(*m_list);
    relayout(*m_list);
    return old;
}

DWORD CListCtrl::GetListStyle() const { return m_list->style(); }

DWORD CListCtrl::GetExtendedStyle() const { return m_list->exStyle; }

COLORREF CListCtrl::SetBkColor(COLORREF color)
{
    // This is the stored value, CLR_INVALID if none was set, so passing it back later restores the
    // system colour.
    const COLORREF old = m_list->bkColor;
    m_list->bkColor = color;
    relayout(*m_list);
    return old;
}

COLORREF CListCtrl::GetBkColor() const { return m_list->bkColor == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : m_list->bkColor; }

COLORREF CListCtrl::SetTextColor(COLORREF color)
{
    // This is the colour in use, so a list without a text colour of its own returns the system
    // colour here.
    const COLORREF old = GetTextColor();
    if (m_list->textColor == color) return old;
    m_list->textColor = color;
    relayout(*m_list);
    return old;
}

COLORREF CListCtrl::GetTextColor() const { return m_list->textColor == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : m_list->textColor; }

CImageList* CListCtrl::SetImageList(CImageList* images, int kind)
{
    // A kind other than state or header means the small images. The list stays the caller's and
    // must be replaced here before it is deleted.
    CImageList** slot = kind == LVSIL_STATE ? &m_list->stateImages : kind == LVSIL_HEADER ? &m_list->headerImages : &m_list->smallImages;
    CImageList* old = *slot;
    *slot = images;
    // Done for each kind, since the small images can serve the header as well.
    syncHeader(*m_list);
    relayout(*m_list);
    return old;
}

CImageList* CListCtrl::GetImageList(int kind) const
{
    return kind == LVSIL_STATE ? m_list->stateImages : kind == LVSIL_HEADER ? m_list->headerImages : m_list->smallImages;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    return m_list->header ? headerObject(m_list->header) : nullptr;
}

int CListCtrl::InsertColumn(int column, const TObj::CUnicodeString& heading, int format, int width, int subItem)
{
    CListColumn c;
    c.caption = heading;
    c.format = format;
    // A negative width means none was given and becomes 100 pixels; a negative sub item likewise
    // takes the requested index.
    c.width = width < 0 ? 100 : width;
    c.subItem = subItem < 0 ? column : subItem;
    const int index = m_list->model.InsertColumn(column, c);
    // A column put at or before the sorted one pushes it on: sorted column 2 becomes 3 after an
    // insertion at 1.
    if (m_list->sortColumn >= index) m_list->sortColumn++;
    syncHeader(*m_list);
    relayout(*m_list);
    return index;
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN& info)
{
    const int index = InsertColumn(column, (info.mask & LVCF_TEXT) ? info.text : TObj::CUnicodeString(),
        (info.mask & LVCF_FMT) ? info.fmt : LVCFMT_LEFT, (info.mask & LVCF_WIDTH) ? info.cx : -1,
        (info.mask & LVCF_SUBITEM) ? info.iSubItem : -1);
    LVCOLUMN rest = info;
    // The image and the order can be set only on an existing column, so they follow through
    // SetColumn; the other fields went in above.
    rest.mask &= LVCF_IMAGE | LVCF_ORDER;
    if (rest.mask) SetColumn(index, rest);
    return index;
}

bool CListCtrl::GetColumn(int column, LVCOLUMN* info) const
{
    if (info == nullptr || column < 0 || column >= GetColumnCount()) return false;
    // All fields are filled, whatever `info->mask` asks for.
    const CListColumn& c = m_list->model.GetColumn(column);
    info->fmt = c.format | (c.image >= 0 ? LVCFMT_IMAGE : 0);
    info->cx = c.width;
    info->text = c.caption;
    info->iSubItem = c.subItem;
    info->iImage = c.image;
    const auto& order = m_list->model.GetColumnOrder();
    // The place on screen, found by searching the order: with 2, 0, 1 column 0 is at position 1.
    info->iOrder = static_cast<int>(std::find(order.begin(), order.end(), column) - order.begin());
    return true;
}

bool CListCtrl::SetColumn(int column, const LVCOLUMN& info)
{
    if (column < 0 || column >= GetColumnCount()) return false;
    CListColumn& c = m_list->model.Column(column);
    if (info.mask & LVCF_TEXT) c.caption = info.text;
    if (info.mask & LVCF_FMT) c.format = info.fmt & LVCFMT_JUSTIFYMASK;
    if (info.mask & LVCF_WIDTH) c.width = std::max(0, info.cx);
    if (info.mask & LVCF_SUBITEM) c.subItem = info.iSubItem;
    if (info.mask & LVCF_IMAGE) c.image = info.iImage;
    // The order holds each column once, so the column is removed before it is inserted again. A
    // position past the end makes it the last.
    if (info.mask & LVCF_ORDER) {
        std::vector<int> order = m_list->model.GetColumnOrder();
        order.erase(std::find(order.begin(), order.end(), column));
        order.insert(order.begin() + std::clamp(info.iOrder, 0, static_cast<int>(order.size())), column);
        m_list->model.SetColumnOrder(order);
    }
    syncHeader(*m_list);
    relayout(*m_list);
    return true;
}

bool CListCtrl::DeleteColumn(int column)
{
    if (!m_list->model.DeleteColumn(column)) return false;
    // Deleting the sorted column removes the arrow; deleting one before it moves the index down,
    // so 3 becomes 2.
    if (m_list->sortColumn == column) m_list->sortColumn = -1;
    else if (m_list->sortColumn > column) m_list->sortColumn--;
    syncHeader(*m_list);
    relayout(*m_list);
    return true;
}

int CListCtrl::GetColumnCount() const { return m_list->model.GetColumnCount(); }

int CListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_list->model.GetColumn(column).width : 0;
}

int CListCtrl::GetColumnCaptionWidth(int column, bool withSortArrow) const
{
    return column >= 0 && column < GetColumnCount() ? captionWidth(*m_list, column, withSortArrow) : 0;
}

int CListCtrl::GetFittingColumnWidth(int column, bool withCaption) const
{
    if (column < 0 || column >= GetColumnCount() || m_list->body == nullptr) return 0;
    return FittingColumnWidth(*m_list, column, withCaption);
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount()) return false;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // Texts are measured in the list's font: without a window the width stays.
        if (m_list->body == nullptr) return false;
        width = FittingColumnWidth(*m_list, column, width == LVSCW_AUTOSIZE_USEHEADER);
    }
    // Any other negative width becomes 0.
    m_list->model.Column(column).width = std::max(0, width);
    syncHeader(*m_list);
    relayout(*m_list);
    return true;
}

bool CListCtrl::GetColumnOrderArray(int* order, int count) const
{
    const std::vector<int>& o = m_list->model.GetColumnOrder();
    if (order == nullptr) return false;
    // A negative count means the caller vouches for enough room, and the whole order is copied.
    if (count < 0) count = static_cast<int>(o.size());
    // A count that differs from the number of columns is refused before anything is written.
    if (count != static_cast<int>(o.size())) return false;
    std::copy(o.begin(), o.end(), order);
    return true;
}

bool CListCtrl::SetColumnOrderArray(int count, const int* order)
{
    if (order == nullptr || count < 0) return false;
    if (!m_list->model.SetColumnOrder(std::vector<int>(order, order + count))) return false;
    syncHeader(*m_list);
    relayout(*m_list);
    return true;
}

void CListCtrl::SetSortIndicator(int column, bool ascending)
{
    // An index outside the columns removes the arrow.
    m_list->sortColumn = column >= 0 && column < GetColumnCount() ? column : -1;
    m_list->sortAscending = ascending;
    syncHeader(*m_list);
    if (m_list->header) m_list->header->Refresh();
}

int CListCtrl::InsertItem(int item, const TObj::CUnicodeString& text, int image)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int item, const TObj::CUnicodeString& text, UINT state, UINT stateMask, int image,
    LPARAM data)
{
    forgetInfoTip(*m_list);
    CListModel& m = m_list->model;
    // A missing mask bit gives image -1 or data 0. The text is taken whatever the mask says.
    const int row = m.InsertItem(item, text, (mask & LVIF_IMAGE) ? image : -1, (mask & LVIF_PARAM) ? static_cast<DWORD_PTR>(data) : 0);
    // Comes before the caller's state, so that LVIF_STATE can insert a row already checked.
    if (m_list->exStyle & LVS_EX_CHECKBOXES) m.SetCheck(row, false);
    // These changes are not reported one by one; LVN_INSERTITEM below is the only notification.
    if (mask & LVIF_STATE) m.SetItemState(row, state, stateMask);
    if (m_list->body) {
        m_list->body->UpdateScrollbars();
        m_list->body->Refresh();
    }
    NMLISTVIEW nm;
    nm.iItem = row;
    ListNotify(*m_list, LVN_INSERTITEM, nm.hdr);
    return row;
}

bool CListCtrl::DeleteItem(int item)
{
    forgetInfoTip(*m_list);
    if (!m_list->model.IsValidRow(item)) return false;
    // Cancelled while the row still exists, because the LVN_ENDLABELEDIT this sends names it.
    if (m_list->editRow == item) CancelEditLabel();
    NMLISTVIEW nm;
    nm.iItem = item;
    nm.lParam = static_cast<LPARAM>(m_list->model.GetItemData(item));
    // Sent before the row goes, so a handler can still read it and free what its item data refers
    // to.
    ListNotify(*m_list, LVN_DELETEITEM, nm.hdr);
    m_list->model.DeleteItem(item);
    // An edited row further down has moved up by one.
    if (m_list->editRow > item) m_list->editRow--;
    if (m_list->body) {
        m_list->body->UpdateScrollbars();
        m_list->body->Refresh();
    }
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    forgetInfoTip(*m_list);
    CancelEditLabel();
    NMLISTVIEW nm;
    // A parent that answers nonzero needs no LVN_DELETEITEM for every row.
    if (ListNotify(*m_list, LVN_DELETEALLITEMS, nm.hdr) == 0) {
        for (int row = 0; row < GetItemCount(); row++) {
            NMLISTVIEW d;
            d.iItem = row;
            d.lParam = static_cast<LPARAM>(m_list->model.GetItemData(row));
            ListNotify(*m_list, LVN_DELETEITEM, d.hdr);
        }
    }
    // The rows go only now, so the handlers above could still read each of them under its old
    // number.
    m_list->model.DeleteAllItems();
    if (m_list->body) {
        m_list->body->UpdateScrollbars();
        m_list->body->Refresh();
    }
    return true;
}

int CListCtrl::GetItemCount() const { return m_list->model.GetItemCount(); }

bool CListCtrl::SetItemText(int item, int subItem, const TObj::CUnicodeString& text)
{
    if (!m_list->model.SetItemText(item, subItem, text)) return false;
    Update(item);
    return true;
}

void CListCtrl::SetTextsOnDemand(bool onDemand) { m_list->model.SetTextsOnDemand(onDemand); }

bool CListCtrl::SetItemTextCallback(int item, int subItem)
{
    if (!m_list->model.SetItemTextCallback(item, subItem)) return false;
    Update(item);
    return true;
}

TObj::CUnicodeString CListCtrl::GetItemText(int item, int subItem) const
{
    const CListModel& m = m_list->model;
    // Stored text is returned directly. A text on demand is asked for at each call and is not
    // remembered, so painting and measuring ask again.
    if (!m.IsTextCallback(item, subItem)) return m.GetItemText(item, subItem);
    // Filled with nulls, so a request nobody answers reads as an empty text.
    std::u16string buffer(260, u'\0');
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = static_cast<int>(buffer.size());
    info.item.lParam = static_cast<LPARAM>(m.GetItemData(item));
    ListNotify(*m_list, LVN_GETDISPINFO, info.hdr);
    if (info.item.pszText == nullptr) return {};
    // The parent may point the text elsewhere; it ends at the first null either way.
    const char16_t* p = info.item.pszText;
    size_t length = 0;
    // In the list's own buffer the text may fill all 260 units without a null. For a pointer set
    // by the handler the size is unknown, and the search stops after 0x100000 units.
    const size_t limit = p == buffer.data() ? buffer.size() : 0x100000;
    while (length < limit && p[length] != 0) length++;
    return TObj::CUnicodeString(std::u16string(p, length));
}

bool CListCtrl::SetItemData(int item, DWORD_PTR data) { return m_list->model.SetItemData(item, data); }
DWORD_PTR CListCtrl::GetItemData(int item) const { return m_list->model.GetItemData(item); }

bool CListCtrl::SetItemImage(int item, int image)
{
    if (!m_list->model.SetItemImage(item, image)) return false;
    Update(item);
    return true;
}

int CListCtrl::GetItemImage(int item) const { return m_list->model.GetItemImage(item); }

int CListCtrl::FindItem(const LVFINDINFO* find, int start) const
{
    if (find == nullptr) return -1;
    // `start` is the row before the first one looked at: -1 begins at row 0 and 4 at row 5. The
    // search does not wrap round.
    for (int row = std::max(-1, start) + 1; row < GetItemCount(); row++) {
        // With both flags set, a row that matches either one is found.
        if ((find->flags & LVFI_PARAM) && m_list->model.GetItemData(row) == static_cast<DWORD_PTR>(find->lParam)) return row;
        if ((find->flags & LVFI_STRING) && GetItemText(row, 0).EqualsNoCase(find->psz)) return row;
    }
    return -1;
}

bool CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    if (item != -1 && !m_list->model.IsValidRow(item)) return false;
    m_list->syncStyle();
    const auto changes = m_list->model.SetItemState(item, state, mask);
    if (m_list->body && !changes.empty()) m_list->body->Refresh();
    if (item == -1 && !changes.empty()) {
        // One notification stands for all rows.
        NMLISTVIEW nm;
        // `uOldState` and `lParam` are left as they are, since they can differ from row to row.
        nm.iItem = -1;
        nm.uNewState = state & mask;
        nm.uChanged = LVIF_STATE;
        ListNotify(*m_list, LVN_ITEMCHANGED, nm.hdr);
    } else {
        notifyChanges(*m_list, changes);
    }
    return true;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const { return m_list->model.GetItemState(item, mask); }
int CListCtrl::GetNextItem(int item, UINT flags) const { return m_list->model.GetNextItem(item, flags); }
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(m_list->model.GetSelectedCount()); }
int CListCtrl::GetSelectionMark() const { return m_list->model.GetSelectionMark(); }
int CListCtrl::SetSelectionMark(int item) { return m_list->model.SetSelectionMark(item); }
bool CListCtrl::GetCheck(int item) const { return m_list->model.GetCheck(item); }

bool CListCtrl::SetCheck(int item, bool check)
{
    // State image 1 is the empty box and 2 the checked one. Going through SetItemState sends
    // LVN_ITEMCHANGED, but not the OCN_CHANGED that a user's toggle brings.
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

bool CListCtrl::SortItems(PFNLVCOMPARE compare, LPARAM sortParam)
{
    if (compare == nullptr) return false;
    // The edit is tied to a row number, which stands for another row once the rows are sorted.
    CancelEditLabel();
    // The callback is given the item data of two rows, not their numbers or texts, so the data
    // must be enough to compare them.
    m_list->model.SortItems([compare, sortParam](DWORD_PTR a, DWORD_PTR b) {
        return compare(static_cast<LPARAM>(a), static_cast<LPARAM>(b), sortParam);
    });
    if (m_list->body) m_list->body->Refresh();
    return true;
}

bool CListCtrl::ReorderItems(const std::vector<int>& order)
{
    // The edit ends even when the model then refuses the order.
    CancelEditLabel();
    if (!m_list->model.Reorder(order)) return false;
    if (m_list->body) m_list->body->Refresh();
    return true;
}

int CListCtrl::HitTest(CPoint point, UINT* flags, int* subItem) const
{
    unsigned f = 0;
    // The same widths as in the mouse handler, so a program gets the row and flags a click there
    // would.
    const int row = m_list->model.HitTest(point, &f, subItem, m_list->stateIconWidth(), m_list->iconWidth());
    if (flags) *flags = f;
    return row;
}

bool CListCtrl::EnsureVisible(int item, bool partialOK)
{
    CListModel& m = m_list->model;
    if (!m.IsValidRow(item)) return false;
    // The row just after the last whole one counts as partly visible: with top 0 and 5 per page,
    // row 5 needs no scrolling.
    if (partialOK && item >= m.GetTopIndex() && item <= m.GetTopIndex() + m.GetCountPerPage()) return true;
    const int oldTop = m.GetTopIndex();
    m.EnsureVisible(item);
    const int top = m.GetTopIndex();
    // The model is used only to work out the target and is then put back. ScrollTo acts on a
    // difference between old and new top; without this it would see none, and the scroll bar, the
    // edit field and the picture would not follow.
    m.SetTopIndex(oldTop);
    if (m_list->body) m_list->body->ScrollTo(top, m.GetScrollX());
    else m.SetTopIndex(top);
    return true;
}

int CListCtrl::GetTopIndex() const { return m_list->model.GetTopIndex(); }
int CListCtrl::GetCountPerPage() const { return m_list->model.GetCountPerPage(); }

bool CListCtrl::GetItemRect(int item, CRect* rect, UINT code) const
{
    const CListModel& m = m_list->model;
    if (!m.IsValidRow(item) || rect == nullptr) return false;
    if (code == LVIR_BOUNDS || code == LVIR_SELECTBOUNDS) {
        *rect = m.GetRowRect(item);
        return true;
    }
    return GetSubItemRect(item, 0, static_cast<int>(code), *rect);
}

bool CListCtrl::GetSubItemRect(int item, int subItem, int code, CRect& rect) const
{
    const CListModel& m = m_list->model;
    // A list without columns still answers for sub item 0, and then with the whole row.
    if (!m.IsValidRow(item) || subItem < 0 || subItem >= std::max(1, GetColumnCount())) return false;
    rect = GetColumnCount() > 0 ? m.GetCellRect(item, subItem) : m.GetRowRect(item);
    if (subItem == 0 && code != LVIR_BOUNDS) {
        // The offsets are those of drawRow and must change with them. In a cell starting at 0,
        // with check boxes and images 16 wide, the icon runs from 2 + 18 = 20 to 36 and the label
        // starts at 38.
        const int iconLeft = rect.left + 2 + (m_list->stateIconWidth() ? m_list->stateIconWidth() + 2 : 0);
        if (code == LVIR_ICON) {
            rect.left = iconLeft;
            rect.right = iconLeft + m_list->iconWidth();
        } else if (code == LVIR_LABEL) {
            rect.left = iconLeft + (m_list->iconWidth() ? m_list->iconWidth() + 2 : 0);
        }
    }
    return true;
}

bool CListCtrl::Scroll(CSize size)
{
    CListModel& m = m_list->model;
    // The vertical distance is in pixels but only whole rows are scrolled: 50 pixels at a row
    // height of 20 move 2 rows. The horizontal part is used pixel by pixel.
    const int rows = size.cy / std::max(1, m.GetRowHeight());
    if (m_list->body) m_list->body->ScrollTo(m.GetTopIndex() + rows, m.GetScrollX() + size.cx);
    else {
        m.SetTopIndex(m.GetTopIndex() + rows);
        m.SetScrollX(m.GetScrollX() + size.cx);
    }
    return true;
}

bool CListCtrl::RedrawItems(int first, int last)
{
    if (m_list->body == nullptr) return false;
    // The row numbers are not checked here, and `first` must not come after `last`; Update checks
    // its row before it calls.
    const CRect a = m_list->model.GetRowRect(first), b = m_list->model.GetRowRect(last);
    m_list->body->RefreshRect(wxRect(0, a.top, m_list->model.GetClientSize().cx, b.bottom - a.top));
    return true;
}

bool CListCtrl::Update(int item)
{
    return m_list->model.IsValidRow(item) && RedrawItems(item, item);
}

CEdit* CListCtrl::EditLabel(int item)
{
    CListCtrlState& s = *m_list;
    CancelEditLabel();
    if (!s.model.IsValidRow(item) || s.body == nullptr) return nullptr;
    // The row is scrolled into view before its rectangle is taken, since the rectangle depends on
    // the scroll position.
    EnsureVisible(item, false);
    CRect rect;
    GetSubItemRect(item, 0, LVIR_LABEL, rect);
    rect.top -= 1;
    rect.bottom += 2;
    s.edit = std::make_unique<CEdit>();
    // Created without WS_VISIBLE: the field is shown only after LVN_BEGINLABELEDIT has allowed the
    // edit.
    if (!s.edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", GetItemText(item, 0), static_cast<DWORD>(WS_CHILD) | static_cast<DWORD>(ES_AUTOHSCROLL), rect, this, 1)) {
        s.edit.reset();
        return nullptr;
    }
    auto* native = static_cast<wxTextCtrl*>(ToWx(s.edit->GetSafeHwnd()));
    // Set before the notification, so that a handler which cancels the edit at once ends it for
    // the right row.
    s.editRow = item;
    NMLVDISPINFO info;
    const std::u16string text = GetItemText(item, 0).Str();
    // A copy for the handler to read. It is not read back, so a different starting text has to be
    // put into the edit control itself.
    std::u16string buffer = text + u'\0';
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.pszText = buffer.data();
    info.item.lParam = static_cast<LPARAM>(s.model.GetItemData(item));
    // A nonzero answer refuses the edit; a missing field means the handler has already ended it.
    if (ListNotify(s, LVN_BEGINLABELEDIT, info.hdr) != 0 || !s.edit) {
        s.editRow = -1;
        s.edit.reset();
        return nullptr;
    }
    native->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // The ending waits until the key event is over, because ListStateEndEdit deletes the very
        // field that is handling it.
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) ListState().body->CallAfter([this] { ListStateEndEdit(*m_list, true); });
        else if (e.GetKeyCode() == WXK_ESCAPE) ListState().body->CallAfter([this] { ListStateEndEdit(*m_list, false); });
        else e.Skip();
    });
    // Losing the focus keeps the text just as Enter does, and is put off for the same reason.
    native->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        if (m_list->body) m_list->body->CallAfter([this] { ListStateEndEdit(*m_list, true); });
    });
    native->Show();
    native->SetFocus();
    native->SelectAll();
    // Repaints the row without its label, which drawRow now leaves out under the field.
    Update(item);
    // The list keeps ownership; the pointer is good only until the edit ends.
    return s.edit.get();
}

CEdit* CListCtrl::GetEditControl() const { return m_list->edit.get(); }

void CListCtrl::CancelEditLabel() { ListStateEndEdit(*m_list, false); }

void CListCtrl::SetInsertMark(int item, bool after)
{
    // A number that is no row removes the mark.
    m_list->model.SetInsertMark(m_list->model.IsValidRow(item) ? item : -1, after);
    if (m_list->body) m_list->body->Refresh();
}

int CListCtrl::GetInsertMark(bool* after) const { return m_list->model.GetInsertMark(after); }

// With LVS_OWNERDRAWFIXED drawRow leaves each row to this call, which itself puts nothing on the
// background.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

const CListModel& CListCtrl::GetModel() const { return m_list->model; }

void ListStateEndEdit(CListCtrlState& s, bool accept)
{
    // Callers need not know whether an edit is running; an ending that was queued more than once
    // has an effect only the first time.
    if (!s.edit || s.editEnding) return;
    s.editEnding = true;
    const int row = s.editRow;
    std::u16string buffer = s.edit->GetWindowText().Str() + u'\0';
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    // A null text tells the handler that the edit was cancelled.
    info.item.pszText = accept ? buffer.data() : nullptr;
    info.item.cchTextMax = static_cast<int>(buffer.size());
    info.item.lParam = static_cast<LPARAM>(s.model.GetItemData(row));
    const LRESULT keep = ListNotify(s, LVN_ENDLABELEDIT, info.hdr);
    // The new text is kept only if the edit was accepted, the answer was nonzero and the row
    // outlived the handler. It is read from the buffer again, so a change the handler made there
    // counts.
    if (accept && keep != 0 && s.model.IsValidRow(row)) s.model.SetItemText(row, 0, TObj::CUnicodeString(std::u16string(buffer.c_str())));
    // Noted before the field is destroyed. The list takes the focus back only from its own field,
    // so a user who has clicked elsewhere is not pulled back.
    const bool hadFocus = s.edit && s.edit->GetSafeHwnd() && wxWindow::FindFocus() == ToWx(s.edit->GetSafeHwnd());
    s.edit.reset();
    s.editRow = -1;
    s.editEnding = false;
    if (s.body) {
        if (hadFocus) s.body->SetFocus();
        s.body->Refresh();
    }
}

} // namespace Ostra
