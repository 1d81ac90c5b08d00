#pragma once
// The wait cursor for as long as the object lives, with a text in the frame's message line
// (the given frame, else the main window, when it has a status bar).
#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CFrameWindow;

class CWaitCursor {
public:
    // showAtOnce repaints the message line before returning, for work that blocks the loop.
    explicit CWaitCursor(const TObj::CUnicodeString& text = {}, CFrameWindow* frame = nullptr, bool showAtOnce = true);
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the cursor again that the live wait cursors call for (after a dialog changed it).
    static void RestoreWaitCursor();
    static int GetActiveCount();

private:
    HWND m_frame = nullptr;
    bool m_hasText = false;
    TObj::CUnicodeString m_previousText;
};

} // namespace Ostra
