#pragma once
// Paths and folders. Paths are native Linux paths: "/" separates, letter case is kept and
// matters. Folder parts returned here end with "/"; extensions are returned with their dot.
#include <functional>

#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

namespace TObj {
namespace FileSystem {

// Access modes of AccessFile (the values of access(2)).
enum TAccessMode { AM_Exists = 0, AM_Write = 2, AM_Read = 4, AM_ReadWrite = 6 };

// Listing flags of GetFilesInDirEx.
enum TListFlags : unsigned {
    LF_Recursive = 0x1, // sub-folders included
    LF_Files = 0x4,     // list files
    LF_Dirs = 0x8,      // list folders
};

// Special folders of GetSpecialFolder.
enum TSpecialFolder {
    SF_SharedDocuments = 6, // shared data of all users: the first of $XDG_DATA_DIRS, else /usr/local/share
    SF_UserDocuments = 29,  // the user's documents: $XDG_DOCUMENTS_DIR, else $HOME/Documents
};

// The running program's file and its folder.
CUnicodeString GetEXEPath();
CUnicodeString GetEXEDir();

// "/" for an absolute path, else empty.
CUnicodeString GetRoot(const CUnicodeString& path);
// The folder part, root included: "/a/b/c.txt" gives "/a/b/", "c.txt" gives "".
CUnicodeString GetDrivePath(const CUnicodeString& path);
CUnicodeString GetPath(const CUnicodeString& path);
// "/a/b.c.txt" gives "b.c.txt", "b.c" and ".txt". A leading dot of a name ("/a/.profile")
// starts no extension.
CUnicodeString GetNameExt(const CUnicodeString& path);
CUnicodeString GetName(const CUnicodeString& path);
CUnicodeString GetExt(const CUnicodeString& path);
// The four parts; the drive is always empty here.
void Split(const CUnicodeString& path, CUnicodeString& drive, CUnicodeString& dir, CUnicodeString& name,
    CUnicodeString& ext);
// Joins a folder and a name with one "/"; an empty folder gives the name, an absolute name
// stands for itself.
CUnicodeString MergePath(const CUnicodeString& folder, const CUnicodeString& name);
// Folder, name and extension (with or without its dot; empty for none).
CUnicodeString Merge(const CUnicodeString& folder, const CUnicodeString& name, const CUnicodeString& ext);
// Replaces the extension of the name part (or adds one); `ext` with or without its dot.
CUnicodeString ReplaceExt(const CUnicodeString& path, const CUnicodeString& ext);
// An absolute path without "." and ".." parts and repeated separators; symbolic links are
// not resolved.
CUnicodeString MakeFullPath(const CUnicodeString& path);

// True when `path` is a file (not a folder) that can be used in `mode`.
bool AccessFile(const CUnicodeString& path, int mode = AM_Exists);
bool AccessDir(const CUnicodeString& path);
// Attribute bits in the Windows vocabulary (FILE_ATTRIBUTE_...), INVALID_FILE_ATTRIBUTES when
// the path does not exist.
unsigned GetAttributes(const CUnicodeString& path);

CUnicodeString GetCurrentDir();
void ChangeDir(const CUnicodeString& path);

// Called with each folder before it is listed; answering false stops the listing.
using TListCallback = std::function<bool(const CUnicodeString& folder)>;
// The full paths of the entries of `folder` that match one of the ";"-separated masks ("*"
// and "?" wildcards, case-sensitive; "*.*" matches every name). Names are listed in code
// order; with LF_Recursive a sub-folder's entries follow its own place in the listing.
// Links to folders are not followed into. A folder that cannot be read raises the file error;
// with LF_Recursive an unreadable sub-folder is skipped.
CArray<CUnicodeString> GetFilesInDirEx(const CUnicodeString& folder, const CUnicodeString& masks, unsigned flags,
    const TListCallback& callback = {});
// True when `name` matches one of the ";"-separated masks.
bool MatchesMask(const CUnicodeString& name, const CUnicodeString& masks);

// A special folder (TSpecialFolder); with `create` it is made when missing. An unknown
// number is an internal error.
CUnicodeString GetSpecialFolder(int folder, bool create);

// These raise the file error with the path that failed.
// Makes one folder; an existing folder is no error.
void CreateDir(const CUnicodeString& path);
// Makes the folder and every missing parent.
void CreateDirs(const CUnicodeString& path);
// Copies a file's content and permissions; with `failIfExists` an existing target is an error.
void CopyFile(const CUnicodeString& from, const CUnicodeString& to, bool failIfExists = false);
void DeleteFile(const CUnicodeString& path);
// Removes an empty folder.
void RemoveDir(const CUnicodeString& path);
// Renames or moves within one file system; an existing target file is replaced.
void Rename(const CUnicodeString& from, const CUnicodeString& to);

} // namespace FileSystem
} // namespace TObj
