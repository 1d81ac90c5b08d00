// Regions from arbitrary rectangles (16 bytes each) and operations on them: the result is a
// region in its unique band form, or the "too complex" error, never a crash.
#include <cstring>

#include "CRegion.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TObj::CArray<TObj::CRect> rects;
    for (size_t at = 0; at + 16 <= size; at += 16) {
        int32_t v[4];
        std::memcpy(v, data + at, 16);
        rects.Add(TObj::CRect(v[0], v[1], v[2], v[3]));
    }
    try {
        TObj::CPtr<Image::CRegion> a(new Image::CRegion), b(new Image::CRegion);
        a->SetRects(rects);
        const int half = rects.Size() / 2;
        for (int i = 0; i < half; i++)
            b->AddRect(rects[i]);
        a->Subtract(b);
        a->Unite(b);
        a->Offset(rects.Size() ? rects[0].left : 0, rects.Size() ? rects[0].top : 0);
        const Image::CRegion::CBands& bands = a->Bands();
        for (size_t i = 0; i < bands.size(); i++) {
            const auto& band = bands[i];
            if (band.top >= band.bottom || band.xs.empty() || band.xs.size() % 2 != 0)
                std::abort();
            if (i > 0 && (bands[i - 1].bottom > band.top || (bands[i - 1].bottom == band.top && bands[i - 1].xs == band.xs)))
                std::abort();
            for (size_t k = 1; k < band.xs.size(); k++)
                if (band.xs[k - 1] >= band.xs[k])
                    std::abort();
        }
    } catch (const TObj::CCheckException&) {
    }
    return 0;
}
