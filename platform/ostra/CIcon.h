#pragma once
// An icon: a picture with transparency, owned by this object. Loaded from an icon resource at a
// size, or taken out of an image list; a static control shows it.
#include <memory>

#include "ostra/DrawingDefs.h"

namespace Ostra {

struct CIconState;

class CIcon {
public:
    CIcon();
    ~CIcon();
    CIcon(CIcon&&) noexcept;
    CIcon& operator=(CIcon&&) noexcept;
    CIcon(const CIcon&) = delete;
    CIcon& operator=(const CIcon&) = delete;

    // The icon resource scaled to `cx` by `cy`; false when the module has no such icon.
    bool LoadIcon(UINT resourceId, int cx, int cy);
    bool IsValid() const;
    CSize GetSize() const;
    // The alpha of a pixel (0 transparent, 255 opaque); an invalid icon or a point outside is an
    // internal error.
    int GetAlpha(int x, int y) const;
    void DestroyIcon();

    CIconState& State() const { return *m_state; }

private:
    std::unique_ptr<CIconState> m_state;
};

} // namespace Ostra
