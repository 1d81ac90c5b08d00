#pragma once
// Error texts of projects and batches (resources/texts/project.txt holds their texts).
#include "teppaobj/CMessage.h"

namespace MorvathStudio {

extern const TObj::CError ERR_PRJ_FILE_EXISTS;     // %1 path
extern const TObj::CError ERR_PRJ_NOT_A_PROJECT;   // %1 path
extern const TObj::CError ERR_PRJ_DAMAGED;         // %1 path, %2 what is wrong
extern const TObj::CError ERR_PRJ_NEWER_FORMAT;    // %1 path, %2 the file's format version
extern const TObj::CError ERR_PRJ_DATABASE;        // %1 path, %2 the database's text
extern const TObj::CError ERR_PRJ_DISK_FULL;       // %1 path
extern const TObj::CError ERR_PRJ_NOT_OPEN;
extern const TObj::CError ERR_PRJ_WRONG_KIND;      // %1 path
extern const TObj::CError ERR_PRJ_MISSING_IMAGE;   // %1 page number, %2 path of the image
extern const TObj::CError ERR_PRJ_NO_PAGES_ADDED;  // %1 path
extern const TObj::CError ERR_PRJ_BAD_PAGE_NUMBER; // %1 page number
extern const TObj::CError ERR_PRJ_SAME_FILE;       // %1 path
extern const TObj::CError ERR_PRJ_CANT_STORE_ROOT;  // %1 path
extern const TObj::CError ERR_PRJ_NO_TEMPLATE;      // %1 path
extern const TObj::CError ERR_PRJ_NO_IMAGE_FOLDER;  // %1 folder
extern const TObj::CError ERR_PRJ_BORROWED_IMAGES;  // %1 folder
extern const TObj::CError ERR_PRJ_OPEN_ELSEWHERE;   // %1 path
extern const TObj::CError ERR_PRJ_READ_ONLY;        // %1 path
extern const TObj::CError ERR_PRJ_FILE_NOT_WRITABLE;   // %1 path, %2 the system's reason
extern const TObj::CError ERR_PRJ_FOLDER_NOT_WRITABLE; // %1 path, %2 folder, %3 the system's reason
extern const TObj::CError ERR_PRJ_CHANGED_ELSEWHERE; // %1 path
extern const TObj::CError ERR_PRJ_COPY_TARGET_OPEN; // %1 path
extern const TObj::CError ERR_PRJ_IS_FOLDER;        // %1 path
extern const TObj::CError ERR_PRJ_DRAFT_IN_USE;     // %1 draft, %2 the element generated from it
extern const TObj::CError ERR_PRJ_NO_DRAFT_MARKUP;
extern const TObj::CError ERR_PRJ_NO_PAGE_IDS;
extern const TObj::CError ERR_PRJ_NO_DRAFT_IDS;
extern const TObj::CError ERR_PRJ_NOTHING_GENERATED;
extern const TObj::CError ERR_PRJ_NO_ALTERNATIVE;   // %1 index
extern const TObj::CError MSG_PRJ_DETAILS_LAYOUT;   // %1 number of pages
extern const TObj::CError MSG_PRJ_DETAILS_CLASSIFIER; // %1 number of pages

} // namespace MorvathStudio
