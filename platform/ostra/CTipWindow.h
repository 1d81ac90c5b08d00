#pragma once
// A tip its owner places itself: lines of text in the desktop's tip colours in a borderless
// popup. Clicks pass through it to whatever lies beneath, so that a tip never takes a click meant
// for the window it explains. (The toolkit's own tips go where the toolkit likes and catch the
// clicks that land on them.)
#include <memory>

#include "ostra/CWindow.h"

namespace Ostra {

class CTipWindow {
public:
    CTipWindow();
    ~CTipWindow();
    CTipWindow(const CTipWindow&) = delete;
    CTipWindow& operator=(const CTipWindow&) = delete;

    // The size, in screen pixels, of the tip that shows `text` over `owner`.
    CSize Measure(CWindow* owner, const TObj::CUnicodeString& text);
    // Shows `text` with the tip's top-left corner at a screen point, above the owner's frame.
    void Show(CWindow* owner, const TObj::CUnicodeString& text, CPoint screenTopLeft);
    void Hide();
    bool IsShown() const;
    // Where the tip is on the screen (empty while hidden).
    CRect GetScreenRect() const;

private:
    struct CNative;
    std::unique_ptr<CNative> m_native;
};

} // namespace Ostra
