/*
 * Shows a copied set of property rows as list cells and explains the focused row in a separate
 * hint pane. SetProperties and Clear replace m_rows and then run syncRows, which updates the cells
 * in place; m_resynchronising keeps ShowFocusedHint quiet until cells and rows agree again. List
 * indexes double as indexes into m_rows, so the hint and the copy command read the row data rather
 * than the cells. Size changes and changed names lead to fitColumns, which sets the name width
 * directly and posts the value width back to the list.
 */
#include "Dialogs/Controls/CPropertiesView.h"

#include "CommandIds.h"
#include "Shell/IStudioShell.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "ostra/DataTransfer.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

namespace {

const TObj::CMessage MSG_SH_VALUE("MSG_SH_VALUE");
const TObj::CMessage MSG_SH_PROPERTY("MSG_SH_PROPERTY");
const TObj::CMessage MSG_SH_CANT_COPY_TO_CLIPBOARD("MSG_SH_CANT_COPY_TO_CLIPBOARD");

const UINT ViewCommands[] = {ID_EDIT_COPY, 0};
// Sets the value column after the size change or divider drag that asked for it is over.
constexpr UINT WM_FIT_VALUE_COLUMN = WM_APP + 0x105;
// These are list column indexes, not display positions. The value must be column 0 because a list
// view edits only the item's own label in place; Create then reorders the columns so that names
// appear first.
enum : int { ValueColumn = 0, NameColumn = 1 };

// The clipboard is closed again on every path inside SetClipboard.
bool putOnClipboard(const TObj::CUnicodeString& text)
{
    COleDataSource data;
    data.CacheText(text);
    return data.SetClipboard();
}

// The list's cells as the refill sees them; notes whether a name came or changed.
class CListCells : public IPropertyListCells {
public:
    explicit CListCells(CListCtrl& list) : m_list(list) {}
    int GetItemCount() const override { return m_list.GetItemCount(); }
    TObj::CUnicodeString GetCellText(int item, int column) const override { return m_list.GetItemText(item, column); }
    void SetCellText(int item, int column, const TObj::CUnicodeString& text) override
    {
        // Only a write to the name column sets the flag, so a refill that merely changes values
        // does not measure and fit the columns again.
        m_list.SetItemText(item, column, text);
        if (column == NameColumn) NamesChanged = true;
    }
    void DeleteItem(int item) override { m_list.DeleteItem(item); }
    void InsertItem(int item, const TObj::CUnicodeString& value, const TObj::CUnicodeString& name) override
    {
        m_list.InsertItem(item, value);
        m_list.SetItemText(item, NameColumn, name);
        NamesChanged = true;
    }
    bool NamesChanged = false;

private:
    CListCtrl& m_list;
};

} // namespace

// ---- hint pane

BEGIN_MESSAGE_MAP(CHintRichEdit, CRichEditCtrl)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

bool CHintRichEdit::Create(CWindow* parent, UINT id)
{
    return CreateEx(WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, CRect(), parent, id);
}

void CHintRichEdit::ShowHint(const TObj::CUnicodeString& name, const TObj::CUnicodeString& hint,
    const TObj::CUnicodeString& value)
{
    const CHintText text = ComposeHintText(name, hint, value);
    // Refills bring the same row again and again; leaving here keeps the user's selection and
    // scroll position in the pane.
    if (text.Text == m_shown) return;
    m_shown = text.Text;
    SetWindowText(text.Text);
    // An empty text has nothing to format, and its BoldEnd could not pass the range check below.
    if (text.Text.IsEmpty()) return;
    if (text.BoldEnd <= 0 || text.BoldEnd > text.Text.Length()) TOBJ_INTERNAL_ERROR();
    if (text.ItalicStart < 0 || text.ItalicEnd < text.ItalicStart || text.ItalicEnd > text.Text.Length())
        TOBJ_INTERNAL_ERROR();
    applyFormat(0, text.BoldEnd, CFM_BOLD, true);
    // The rest is cleared explicitly so that no bold carries over. With BoldEnd 5 in a text of 20
    // characters, 0 to 5 turns bold and 5 to 20 turns plain.
    applyFormat(text.BoldEnd, text.Text.Length(), CFM_BOLD, false);
    if (text.ItalicEnd > text.ItalicStart) {
        applyFormat(text.ItalicStart, text.ItalicEnd, CFM_ITALIC, true);
        applyFormat(text.ItalicEnd, text.Text.Length(), CFM_ITALIC, false);
    }
}

// Formats through the selection, so the current selection is saved first and put back afterwards.
// The mask limits the change to one attribute: effects of 0 clear that attribute and leave the
// others, which lets the bold and italic passes overlap.
void CHintRichEdit::applyFormat(int start, int end, DWORD mask, bool on)
{
    // Empty ranges are normal, for example when the bold part ends exactly at the end of the text.
    if (end <= start) return;
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    SetSel(start, end, true);
    CHARFORMAT format;
    format.dwMask = mask;
    format.dwEffects = on ? mask : 0;
    SetSelectionCharFormat(format);
    SetSel(selStart, selEnd, true);
}

BOOL CHintRichEdit::OnMouseWheel(UINT flags, short delta, CPoint)
{
    // Reported as handled without scrolling, so the rich edit's own Ctrl+wheel zoom does not run.
    if (flags & (MK_SHIFT | MK_CONTROL)) return 1;
    // The setting is read once and kept for the rest of the run.
    static const UINT lines = GetWheelScrollLines();
    const int page = GetClientRect().Height();
    SetVerticalScrollPos(ScrollHintPane(GetVerticalScrollPos(), delta, lines, page, GetVerticalScrollLimit()));
    return 1;
}

// ---- the list

BEGIN_MESSAGE_MAP(CPropertiesView, CListCtrl)
    ON_COMMAND(ID_EDIT_COPY, &CPropertiesView::OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CPropertiesView::OnUpdateEditCopy)
    ON_NOTIFY_REFLECT(LVN_ITEMACTIVATE, &CPropertiesView::OnItemActivate)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, &CPropertiesView::OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &CPropertiesView::OnEndLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CPropertiesView::OnItemChanged)
    ON_NOTIFY(HDN_ITEMCHANGED, 0, &CPropertiesView::OnHeaderItemChanged)
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_FIT_VALUE_COLUMN, &CPropertiesView::OnFitValueColumn)
END_MESSAGE_MAP()

CPropertiesView::CPropertiesView() = default;
CPropertiesView::~CPropertiesView()
{
    // The command registration holds this view, so it goes before the window does. The window is
    // destroyed here, while the object is still a complete CPropertiesView for the messages that
    // destruction sends.
    m_commands.reset();
    if (GetSafeHwnd()) DestroyWindow();
}

bool CPropertiesView::Create(CWindow* parent, UINT id, CHintRichEdit* hintPane)
{
    // Single selection lets OnEditCopy work with one row, and LVS_EDITLABELS is what allows
    // EditLabel to open the value editor.
    const DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS;
    if (!CreateEx(WS_EX_STATICEDGE, style, CRect(), parent, id)) return false;
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    parent->SetWindowText(GetPropertiesViewCaption({}));
    // Both columns start with width 0; they get their real widths from fitColumns once the list
    // has a size.
    InsertColumn(ValueColumn, MSG_SH_VALUE.UnicodeStr(), LVCFMT_LEFT, 0);
    InsertColumn(NameColumn, MSG_SH_PROPERTY.UnicodeStr(), LVCFMT_LEFT, 0);
    const int order[] = {NameColumn, ValueColumn};
    SetColumnOrderArray(2, order);
    SetBkColor(GetSysColor(COLOR_WINDOW));
    m_hintPane = hintPane;
    if (GetStudioShell() != nullptr) m_commands = std::make_unique<CCommandReceiverRegistration>(this, ViewCommands);
    return true;
}

void CPropertiesView::SetProperties(const CPropertyRowList& rows)
{
    // Raised before m_rows changes: notifications sent during the refill would otherwise look up a
    // row that does not match its cell yet.
    m_resynchronising = true;
    m_rows = rows;
    syncRows();
}

void CPropertiesView::Clear()
{
    m_resynchronising = true;
    // Saved first because assigning an empty row list also replaces the title.
    const TObj::CUnicodeString title = m_rows.Title;
    m_rows = CPropertyRowList();
    m_rows.Title = title;
    syncRows();
}

void CPropertiesView::syncRows()
{
    try {
        if (!GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
        CListCells cells(*this);
        SyncPropertyCells(m_rows.GetRows(), cells);
        if (cells.NamesChanged) {
            // A list without an area is not fitted now; OnSize does it when the list gets one.
            const CRect client = GetClientRect();
            if (client.Width() > 0 && client.Height() > 0) fitColumns(client.Width(), client.Height());
        }
        if (CWindow* parent = GetParent()) {
            const TObj::CUnicodeString caption = GetPropertiesViewCaption(m_rows.Title);
            // Compared first so that repeated refills do not set, and redraw, an unchanged
            // caption.
            if (parent->GetWindowText() != caption) parent->SetWindowText(caption);
        }
    } catch (...) {
        // The hint pane must follow the rows again after a failed refill.
        m_resynchronising = false;
        throw;
    }
    // Must be lowered before ShowFocusedHint below, which returns at once while it is set.
    m_resynchronising = false;
    // With nothing selected, the first row gets the focus but not the selection: the hint pane has
    // a row to explain, and no row is chosen for copying.
    if (GetItemCount() > 0 && GetNextItem(-1, LVNI_SELECTED) < 0) SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    ShowFocusedHint();
}

void CPropertiesView::ShowFocusedHint()
{
    // The pane belongs to someone else and may have no window yet or any more.
    if (m_resynchronising || m_hintPane == nullptr || !m_hintPane->GetSafeHwnd()) return;
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0 && focused < m_rows.Size()) {
        const CPropertyRow& row = m_rows[focused];
        m_hintPane->ShowHint(row.Name, row.Hint, row.Value);
    } else {
        m_hintPane->ShowHint({}, {}, {});
    }
}

// One move of the focus can raise several of these notifications; ShowHint drops the ones that
// repeat the shown text.
void CPropertiesView::OnItemChanged(NMHDR*, LRESULT*) { ShowFocusedHint(); }

void CPropertiesView::OnItemActivate(NMHDR* header, LRESULT*)
{
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // An activation that hits no row carries the index -1.
    if (activate->iItem >= 0) EditLabel(activate->iItem);
}

void CPropertiesView::OnBeginLabelEdit(NMHDR*, LRESULT* result)
{
    // The editor only lets the user select and copy part of the value.
    if (CEdit* editor = GetEditControl()) editor->SetReadOnly(true);
    *result = 0;
}

// Zero makes the list discard the editor's text, so the cell keeps its value.
void CPropertiesView::OnEndLabelEdit(NMHDR*, LRESULT* result) { *result = 0; }

void CPropertiesView::OnEditCopy()
{
    // An open editor comes first, since the user may have marked just part of the value there.
    if (CEdit* editor = GetEditControl()) {
        editor->Copy();
        return;
    }
    if (GetSelectedCount() != 1) return;
    const int item = GetNextItem(-1, LVNI_SELECTED);
    if (item < 0 || item >= m_rows.Size()) return;
    const TObj::CUnicodeString value = GetPropertyDisplayValue(m_rows[item].Value);
    // A clipboard that cannot be opened or written is told, never passed over in silence.
    if (!(m_clipboardWriter ? m_clipboardWriter(value) : putOnClipboard(value)))
        TObj::Warning(MSG_SH_CANT_COPY_TO_CLIPBOARD.UnicodeStr());
}

// Matches the cases OnEditCopy acts on: an open editor or exactly one selected row.
void CPropertiesView::OnUpdateEditCopy(CCmdUI* ui) { ui->Enable(GetEditControl() != nullptr || GetSelectedCount() == 1); }

void CPropertiesView::OnSize(UINT type, int cx, int cy)
{
    CListCtrl::OnSize(type, cx, cy);
    // A collapsed pane has no width to share out, so the columns keep their widths.
    if (cx == 0 || cy == 0) return;
    fitColumns(cx, cy);
}

void CPropertiesView::fitColumns(int cx, int cy)
{
    CHeaderCtrl* header = GetHeaderCtrl();
    if (header == nullptr || header->GetItemCount() != 2) TOBJ_INTERNAL_ERROR();
    int rowHeight = 0;
    CRect row;
    if (GetItemCount() > 0 && GetItemRect(0, &row, LVIR_BOUNDS)) rowHeight = row.Height();
    // Header, one pixel and all rows: a header of 24 and 10 rows of 18 give 205. An empty list
    // counts no row height. The fit gets this together with the client height and the scroll bar
    // width.
    const int contentHeight = header->GetWindowRect().Height() + 1 + GetItemCount() * rowHeight;
    // The names are shown whole until the user sizes their column.
    const int namesWidth = m_nameSizedByUser ? 0 : GetFittingColumnWidth(NameColumn, true);
    const CPropertyColumnFit fit = FitPropertyColumns(cx, cy, contentHeight, false, GetSystemMetrics(SM_CXVSCROLL),
        GetColumnWidth(NameColumn), GetColumnWidth(ValueColumn), namesWidth);
    if (fit.NameWidth != GetColumnWidth(NameColumn)) SetColumnWidth(NameColumn, fit.NameWidth);
    // A negative width means that the value column stays as it is.
    if (fit.ValueWidth >= 0) PostMessage(WM_FIT_VALUE_COLUMN, static_cast<WPARAM>(fit.ValueWidth), 0);
    Invalidate();
}

void CPropertiesView::OnHeaderItemChanged(NMHDR* header, LRESULT*)
{
    const auto* change = reinterpret_cast<const NMHEADER*>(header);
    // The header also reports changes other than widths, and those do not concern the layout.
    if (change->pitem == nullptr || !(change->pitem->mask & HDI_WIDTH)) return;
    const int width = GetClientRect().Width();
    if (change->iItem == NameColumn) {
        m_nameSizedByUser = true;
        // The value column takes what the name column leaves: in a client width of 300, a name
        // width of 120 gives 180, and one of 350 gives 0 rather than a negative width.
        SetColumnWidth(ValueColumn, std::max(0, width - change->pitem->cxy));
    } else if (change->iItem == ValueColumn) {
        // Only the name column is the user's to size: the value column snaps back.
        PostMessage(WM_FIT_VALUE_COLUMN, static_cast<WPARAM>(std::max(0, width - GetColumnWidth(NameColumn))), 0);
    }
    Invalidate();
}

LRESULT CPropertiesView::OnFitValueColumn(WPARAM wParam, LPARAM)
{
    SetColumnWidth(ValueColumn, static_cast<int>(wParam));
    return 0;
}

void CPropertiesView::OnContextMenu(CWindow*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_PROPERTIES_MENU)) return;
    // TrackPopupMenu needs a popup, not the menu bar that was loaded. The popup belongs to `menu`,
    // which must therefore live until tracking ends.
    CMenu* popup = menu.GetSubMenu(0);
    if (popup != nullptr) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}
