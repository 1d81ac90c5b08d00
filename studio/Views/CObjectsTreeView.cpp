#include "Views/CObjectsTreeView.h"

bool CObjectsTreeView::Create(Ostra::CWindow* parent, Ostra::UINT id, const TObj::CUnicodeString& caption)
{
    if (!CreatePane(parent, Ostra::CRect(), id)) return false;
    // The tree names its tab after the project's root once it has one.
    if (!caption.IsEmpty()) SetWindowText(caption);
    return true;
}
