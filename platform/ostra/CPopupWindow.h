#pragma once
// A top-level window without frame, caption or task-bar entry (a splash picture, a floating
// note). Created with CreateEx and a null parent; it paints through its own WM_PAINT.
#include "ostra/CWindow.h"

namespace Ostra {

class CPopupWindow : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    ~CPopupWindow() override;

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;
};

// The primary screen's size, and the part of the desktop that windows may cover (without
// panels and docks).
CSize GetScreenSize();
CRect GetDesktopWorkArea();
// Opens a web address or a file with the desktop's opener, the text passed as one argument;
// false when the opener could not be started.
bool OpenWithDesktop(const TObj::CUnicodeString& target);

} // namespace Ostra
