/*
 * Serves the clipboard and drag and drop of list controls: the source promises three formats and
 * produces the bytes on request, and the target leaves the meaning of rows and data to two
 * callbacks. OnDrop repeats the OnDragOver test before it calls the add callback.
 */
#include "Dialogs/Relations/ListDataSource.h"

#include "ostra/CListCtrl.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"

using namespace Ostra;

CListDataSource::CListDataSource(UINT format, std::string archive, const TObj::CUnicodeString& text)
    : m_format(format), m_archive(std::move(archive)), m_text(text)
{
    // Registers promises only; OnRenderData must answer each format named here.
    DelayRenderData(CF_TEXT);
    DelayRenderData(CF_UNICODETEXT);
    DelayRenderData(format);
}

bool CListDataSource::OnRenderData(UINT format, std::string& bytes)
{
    if (format == CF_TEXT) {
        // The plain text in the system's code page, which is UTF-8 here, zero-terminated.
        bytes = m_text.ToUtf8();
        bytes.push_back('\0');
        return true;
    }
    if (format == CF_UNICODETEXT) {
        bytes = UnicodeTextBytes(m_text);
        return true;
    }
    if (format == m_format) {
        bytes = m_archive;
        return true;
    }
    return false;
}

CListDropTarget::CListDropTarget(CListCtrl* list, std::function<bool(int row)> isDraggedRow,
    std::function<uint32_t(COleDataObject*, uint32_t)> add)
    : m_list(list), m_isDraggedRow(std::move(isDraggedRow)), m_add(std::move(add))
{
    // All three are needed later without further checks, so a missing one stops construction.
    if (list == nullptr || !m_isDraggedRow || !m_add) TOBJ_INTERNAL_ERROR();
}

uint32_t CListDropTarget::OnDragEnter(CWindow*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

uint32_t CListDropTarget::OnDragOver(CWindow*, COleDataObject*, DWORD, CPoint point)
{
    // Dropping what is dragged onto its own row would only copy it in place.
    const int row = m_list->HitTest(point);
    // A point on no row gives a negative result and still accepts the drop.
    return row >= 0 && m_isDraggedRow(row) ? DROPEFFECT_NONE : DROPEFFECT_COPY;
}

bool CListDropTarget::OnDrop(CWindow* window, COleDataObject* data, uint32_t effect, CPoint point)
{
    if (OnDragOver(window, data, 0, point) == DROPEFFECT_NONE) return false;
    // Success means that the callback took something, not merely that it was called.
    return m_add(data, effect) != DROPEFFECT_NONE;
}

void ShowListContextMenu(CListCtrl& list, CPoint point, UINT menuId)
{
    // Windows reports a context menu opened from the keyboard as the point (-1, -1).
    if (point.x == -1 && point.y == -1) {
        const int focused = list.GetNextItem(-1, LVNI_FOCUSED);
        if (focused < 0) return;
        CRect rect;
        list.GetItemRect(focused, &rect, 0);
        point = CPoint(rect.left, rect.bottom);
        list.ClientToScreen(&point);
    }
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, &list);
}

bool IsClipboardFormatAvailable(UINT format)
{
    // Attaches afresh at each call, so the answer follows the current clipboard.
    COleDataObject data;
    return data.AttachClipboard() && data.IsDataAvailable(format);
}
