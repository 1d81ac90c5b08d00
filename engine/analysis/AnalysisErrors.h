#pragma once
// Error and warning texts of page analysis (resources/texts/analysis.txt holds their texts).
#include "teppaobj/CMessage.h"

namespace FormLayout {

extern const TObj::CError ERR_PA_EMPTY_PAGE;          // the page image has no pixels
extern const TObj::CError ERR_PA_NO_RESOLUTION;       // %1 horizontal, %2 vertical dots per inch
extern const TObj::CError ERR_PA_PAGE_TOO_LARGE;      // %1 width, %2 height in pixels, %3 the largest side allowed
extern const TObj::CError ERR_PA_BAD_BITMAP;          // %1 bits per pixel
extern const TObj::CError ERR_PA_NO_RECOGNIZER;       // %1 languages asked for
extern const TObj::CError MSG_PA_LANGUAGE_MISSING;    // %1 language, %2 file of its data
extern const TObj::CError MSG_PA_LANGUAGE_UNKNOWN;    // %1 language identifier

} // namespace FormLayout
