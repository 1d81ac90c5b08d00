#pragma once
// A font to draw text with: the desktop's default font for windows, or a copy of a font in
// another weight. A CDC draws its text in the font selected into it.
#include <memory>

#include "ostra/DrawingDefs.h"
#include "teppaobj/CUnicodeString.h"

enum : int { FW_NORMAL = 400, FW_BOLD = 700 };

namespace Ostra {

struct CFontState;

class CFont {
public:
    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // The font the desktop gives windows and dialogs (the stock default GUI font).
    bool CreateDefaultGuiFont();
    // `font` in the weight (FW_NORMAL, FW_BOLD, ...); false when `font` is not valid.
    bool CreateWeightCopy(const CFont& font, int weight);
    // A font of the face (empty: the default GUI font's face) at a size in points, in a weight,
    // upright or italic. False for a size of 0 or less.
    bool CreatePointFont(const TObj::CUnicodeString& face, int points, int weight, bool italic = false);
    bool IsValid() const;
    int GetWeight() const;
    // The size in points (0 for a font that is not valid).
    int GetPointSize() const;
    void DeleteObject();

    CFontState& State() const { return *m_state; }

private:
    std::unique_ptr<CFontState> m_state;
};

} // namespace Ostra
