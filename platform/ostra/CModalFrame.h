#pragma once
// Base of the dialog-like windows (dialogs and property sheets): their result, whether they run
// modal, and their modal loop. The loop works with the native window until it returns, so
// destroying the window while the loop runs only ends the loop; the window goes afterwards.
#include "ostra/CFrameWindow.h"

namespace Ostra {

struct CModalLoopState;

class CModalFrame : public CFrameWindow {
public:
    virtual void EndDialog(int result) = 0;
    bool IsModal() const { return m_modal; }
    int GetResult() const { return m_result; }
    // While the modal loop runs, destroying the window (or its owner) ends the loop with -1
    // (unless it had an answer) and the window goes once the loop has returned.
    bool DestroyWindow() override;
    HWND UnsubclassWindow() override;

protected:
    // Runs the loop of the built window unless it was ended while being built, then destroys
    // the window and returns the result given to EndDialog.
    int RunModal();

    bool m_modal = false;
    int m_result = 0;

private:
    CModalLoopState* m_loop = nullptr; // while RunModal runs
};

} // namespace Ostra
