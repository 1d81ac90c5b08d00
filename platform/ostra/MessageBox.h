#pragma once
// Message boxes with the Windows button and icon flags (MB_ of WinDefs.h) and their answers
// (IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY, IDIGNORE).
#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CWindow;

// Shows a modal box over `owner` (the active window when null); an empty caption is the
// application's title, or the program's name while it has none. Long lines are wrapped.
int MessageBox(CWindow* owner, const TObj::CUnicodeString& text, const TObj::CUnicodeString& caption = {},
    UINT flags = MB_OK);
int MessageBox(const TObj::CUnicodeString& text, UINT flags = MB_OK);
// The same box under its wide-character name.
inline int MessageBoxW(CWindow* owner, const TObj::CUnicodeString& text, const TObj::CUnicodeString& caption = {},
    UINT flags = MB_OK)
{
    return MessageBox(owner, text, caption, flags);
}

} // namespace Ostra
