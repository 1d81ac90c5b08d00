#pragma once
// Pictures on push buttons, taken from a strip of pictures of one size in a bitmap resource
// (by default the arrows of list-editing buttons, 16 by 16 in bitmap 255) and laid over the
// button face. The owner keeps the
// object while the buttons show them and calls Release when its window goes.
#include <memory>
#include <utility>
#include <vector>

#include "ostra/CBitmap.h"
#include "ostra/Controls.h"

// The pictures of bitmap 255.
enum TListButtonImage { LBI_Up = 0, LBI_Down = 1, LBI_AllBack = 2, LBI_OneBack = 3, LBI_AllAcross = 4, LBI_OneAcross = 5 };

class CListButtonImages {
public:
    // Gives each button (control id, picture) of `parent` its picture; a missing resource or
    // control is an internal error. The buttons stay subclassed by this object until Release.
    void Set(Ostra::CWindow* parent, const std::vector<std::pair<Ostra::UINT, int>>& buttons, Ostra::UINT bitmap = 255,
        TObj::CSize imageSize = TObj::CSize(16, 16));
    // Takes the pictures off the buttons and lets them go.
    void Release();

private:
    std::vector<std::unique_ptr<Ostra::CButton>> m_buttons;
    std::vector<std::unique_ptr<Ostra::CBitmap>> m_bitmaps;
};
