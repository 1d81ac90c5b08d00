#pragma once
// Leptonica images owned by a handle, and the conversions between them and bitmaps.
#include <leptonica/allheaders.h>

#include <utility>

#include "Image/CBitmap.h"
#include "teppaobj/CRect.h"

namespace FormLayout {

// Sole owner of a PIX (or a BOXA, PIXA): destroyed with the handle.
template <typename T, void (*Destroy)(T**)>
class CLeptHandle {
public:
    CLeptHandle() = default;
    explicit CLeptHandle(T* p) : m_p(p) {}
    ~CLeptHandle() { reset(); }
    CLeptHandle(CLeptHandle&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    CLeptHandle& operator=(CLeptHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    CLeptHandle(const CLeptHandle&) = delete;
    CLeptHandle& operator=(const CLeptHandle&) = delete;

    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset(T* p = nullptr)
    {
        if (m_p)
            Destroy(&m_p);
        m_p = p;
    }

private:
    T* m_p = nullptr;
};

using CPix = CLeptHandle<PIX, pixDestroy>;
using CBoxa = CLeptHandle<BOXA, boxaDestroy>;
using CPixa = CLeptHandle<PIXA, pixaDestroy>;

// An 8-bit grey PIX of any bitmap (1-bit ink is black).
CPix GreyPixOf(const Image::CBitmap& bitmap);
// A 32-bit PIX of a 24 or 32-bit bitmap; a stop asked for is heard between rows.
CPix ColourPixOf(const Image::CBitmap& bitmap);
// A 1-bit PIX of a 1-bit bitmap.
CPix BinaryPixOf(const Image::CBitmap& bitmap);
// A bitmap of a 1, 8 or 32-bit PIX (colour: 24 bits); a stop asked for is heard between rows.
TObj::CPtr<Image::CBitmap> BitmapOf(PIX* pix);
// The part `r` of `pix` (clipped to it) as an image of its own; null when they do not meet.
CPix ClipOf(PIX* pix, const TObj::CRect& r);
// Raises an out-of-memory error when Leptonica gave nothing back.
PIX* Checked(PIX* pix);

} // namespace FormLayout
