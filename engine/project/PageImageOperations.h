#pragma once
// Pixel work on page images: the image operations of the batch by code, and the clean-up done
// while files are added.
#include <functional>

#include "Image/CBitmap.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

// Image operations by code.
enum TImageOperation {
    IO_RotateClockwise = 0,
    IO_RotateCounterClockwise = 1,
    IO_Rotate180 = 2,
    IO_MirrorHorizontally = 3,   // left and right change places
    IO_MirrorVertically = 4,     // top and bottom change places
    IO_Invert = 5,
    IO_ConvertToBlackWhite = 6,
    IO_ConvertToGray = 7,
    IO_Count = 8
};

// Whether the operation turns the page by 90 degrees (its width, height and resolutions swap).
bool SwapsSides(int operation);
// Applies a geometric or inverting operation (codes 0 to 5) to 1, 8 or 24-bit pixels.
TObj::CPtr<Image::CBitmap> TransformBitmap(const Image::CBitmap& source, int operation);
// Removes ink pixels with no ink among their eight neighbours (1-bit images only; other
// images come back unchanged). Returns how many pixels were removed. `everyBand` (may be empty)
// is called after each band of rows, so that it may stop the work by raising.
int RemoveIsolatedPixels(Image::CBitmap& bitmap, const std::function<void()>& everyBand = {});
// Whether a page holds (almost) nothing: less ink than one pixel in `inkRatioDivisor`, counting
// 1-bit ink, or grey and colour pixels darker than the middle. `everyBand` as above.
bool IsBlankPage(const Image::CBitmap& bitmap, int inkRatioDivisor = 2000, const std::function<void()>& everyBand = {});

} // namespace MorvathStudio
