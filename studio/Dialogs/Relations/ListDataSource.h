#pragma once
// What the relations and excludes lists share for copying, pasting and dragging their rows: the
// data they offer (their private clipboard format beside Unicode and plain text, each rendered
// when asked for), a drop target that refuses a drop onto the dragged row itself, and their
// context menu.
#include <functional>
#include <string>

#include "ostra/DataTransfer.h"

namespace Ostra {
class CListCtrl;
}

class CListDataSource : public Ostra::COleDataSource {
public:
    CListDataSource(Ostra::UINT format, std::string archive, const TObj::CUnicodeString& text);

protected:
    bool OnRenderData(Ostra::UINT format, std::string& bytes) override;

private:
    Ostra::UINT m_format;
    std::string m_archive;
    TObj::CUnicodeString m_text;
};

class CListDropTarget : public Ostra::COleDropTarget {
public:
    // `isDraggedRow` tells whether a row holds what a running drag started on; `add` takes the
    // dropped data and answers the effect (none when nothing was taken).
    CListDropTarget(Ostra::CListCtrl* list, std::function<bool(int row)> isDraggedRow,
        std::function<uint32_t(Ostra::COleDataObject*, uint32_t)> add);
    uint32_t OnDragEnter(Ostra::CWindow* window, Ostra::COleDataObject* data, Ostra::DWORD keyState, Ostra::CPoint point) override;
    uint32_t OnDragOver(Ostra::CWindow* window, Ostra::COleDataObject* data, Ostra::DWORD keyState, Ostra::CPoint point) override;
    bool OnDrop(Ostra::CWindow* window, Ostra::COleDataObject* data, uint32_t dropEffect, Ostra::CPoint point) override;

private:
    Ostra::CListCtrl* m_list;
    std::function<bool(int)> m_isDraggedRow;
    std::function<uint32_t(Ostra::COleDataObject*, uint32_t)> m_add;
};

// The list's context menu: at the mouse, or below the focused row when opened from the keyboard
// (nothing without a focused row).
void ShowListContextMenu(Ostra::CListCtrl& list, Ostra::CPoint point, Ostra::UINT menuId);
// Whether the clipboard holds data of the format now.
bool IsClipboardFormatAvailable(Ostra::UINT format);
