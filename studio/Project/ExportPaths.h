#pragma once
// Names that exports turn into files and folders. A class name, a folder name or the export
// prefix comes from the user or a project: each becomes exactly one path component that stays
// inside the chosen folder.
#include <map>

#include "teppaobj/CUnicodeString.h"

// One component: no separators or control characters, never "", "." or "..", at most 255 bytes
// in UTF-8 (the longest name the file systems here take).
TObj::CUnicodeString MakeSafePathComponent(const TObj::CUnicodeString& name);

// Hands out safe components for names, numbering a name whose component another name already
// has ("a_b", then "a_b (2)") so that two names never share a folder.
class CUniquePathComponents {
public:
    // The component of the item `key`, made from `name` the first time.
    TObj::CUnicodeString Get(const TObj::CUnicodeString& key, const TObj::CUnicodeString& name);

private:
    std::map<TObj::CUnicodeString, TObj::CUnicodeString> m_byName;
    std::map<TObj::CUnicodeString, bool> m_used;
};

// The last component of the path's folder part: "/scans/Invoices/p1.tif" gives "Invoices".
TObj::CUnicodeString GetFolderNameOfPath(const TObj::CUnicodeString& path);

// folder/base.ext, or, when that exists and `rewrite` is off, the first free
// folder/base (N).ext for N = 1, 2, ...
TObj::CUnicodeString FindExportFileName(const TObj::CUnicodeString& folder, const TObj::CUnicodeString& base,
    const TObj::CUnicodeString& ext, bool rewrite);
