#pragma once
// The picture shown in the middle of the screen while the studio starts.
#include "ostra/CBitmap.h"
#include "ostra/CPopupWindow.h"

class CSplashWnd : public Ostra::CPopupWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    ~CSplashWnd() override;
    // Loads the picture (bitmap 262) and shows the window at its size, centred on the primary
    // screen, painted before this returns. Without the picture the window stays unpainted.
    void Show();
    // Destroys the window and deletes the picture.
    void Destroy();
    const Ostra::CBitmap& GetPicture() const { return m_picture; }

    void OnPaint();

protected:
    void DrawContents(Ostra::CDC& dc) override;

private:
    Ostra::CBitmap m_picture;
};
