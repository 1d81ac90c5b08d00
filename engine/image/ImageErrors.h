#pragma once
// Error texts of the image services (resources/texts/image.txt holds their texts).
#include "teppaobj/CMessage.h"

namespace Image {

extern const TObj::CError ERR_IMG_UNKNOWN_FORMAT;  // %1 path
extern const TObj::CError ERR_IMG_BAD_FILE;        // %1 path, %2 format name
extern const TObj::CError ERR_IMG_TOO_LARGE;       // %1 path
extern const TObj::CError ERR_IMG_TOO_MUCH_MEMORY; // %1 path, %2 width x height, %3 megabytes its pixels take
extern const TObj::CError ERR_IMG_NEED_PASSWORD;   // %1 path
extern const TObj::CError ERR_IMG_WRONG_PASSWORD;  // %1 path
extern const TObj::CError ERR_IMG_RENDER_FAILED;   // %1 path, %2 page number
extern const TObj::CError ERR_IMG_WRITE_FAILED;    // %1 path, %2 format name
extern const TObj::CError ERR_IMG_DISK_FULL;       // %1 path
extern const TObj::CError ERR_IMG_TOO_MANY_PAGES;  // %1 path, %2 the most pages the format holds
extern const TObj::CError ERR_IMG_REGION_TOO_COMPLEX; // %1 the most rectangles a region holds

} // namespace Image
