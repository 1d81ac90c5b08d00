#pragma once
// Texts of the logo database (resources/texts/logo.txt holds them).
#include "teppaobj/CMessage.h"

namespace MorvathStudio::Logos {

extern const TObj::CError ERR_LOGO_DB_DAMAGED;        // %1 file, %2 what is wrong
extern const TObj::CError MSG_LOGO_DB_NOT_A_DATABASE;
extern const TObj::CError MSG_LOGO_DB_NEWER;          // %1 version
extern const TObj::CError MSG_LOGO_DB_ENDS_EARLY;
extern const TObj::CError MSG_LOGO_DB_BAD_COUNT;      // %1 what is counted, %2 the count
extern const TObj::CError MSG_LOGO_DB_BAD_SIZE;       // %1 width, %2 height, %3 resolution
extern const TObj::CError MSG_LOGO_DB_SAMPLE_TOO_LARGE; // %1 width, %2 height, %3 bytes that remain
extern const TObj::CError MSG_LOGO_DB_BAD_NAME;       // %1 name
extern const TObj::CError MSG_LOGO_SAMPLE_EMPTY;
extern const TObj::CError MSG_LOGO_SAMPLE_TOO_SMALL;  // %1 width, %2 height
extern const TObj::CError MSG_LOGO_SAMPLE_TOO_LARGE;  // %1 width, %2 height
extern const TObj::CError MSG_LOGO_SAMPLE_NO_IMAGE;

} // namespace MorvathStudio::Logos
