#pragma once
// Error texts of projects and batches (resources/texts/project.txt holds their texts).
#include "teppaobj/CMessage.h"

namespace MorvathStudio {

extern const TObj::CError ERR_PRJ_FILE_EXISTS;     // %1 path
extern const TObj::CError ERR_PRJ_NOT_A_PROJECT;   // %1 path
extern const TObj::CError ERR_PRJ_DAMAGED;         // %1 path, %2 what is wrong
extern const TObj::CError ERR_PRJ_NEWER_FORMAT;    // %1 path, %2 the file's format version
extern const TObj::CError ERR_PRJ_DATABASE;        // %1 path, %2 the database's text
extern const TObj::CError ERR_PRJ_NOT_OPEN;
extern const TObj::CError ERR_PRJ_WRONG_KIND;      // %1 path
extern const TObj::CError ERR_PRJ_MISSING_IMAGE;   // %1 page number, %2 path of the image
extern const TObj::CError ERR_PRJ_NO_PAGES_ADDED;  // %1 path
extern const TObj::CError ERR_PRJ_BAD_PAGE_NUMBER; // %1 page number
extern const TObj::CError ERR_PRJ_SAME_FILE;       // %1 path

} // namespace MorvathStudio
