#pragma once
// The recent-files list: full paths of the projects opened last, newest first, kept in the
// settings and shown as numbered items of the File menu (commands 40170 to 40185) by
// CFileListMenu.
#include "CommandIds.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

class CFileList {
public:
    enum : unsigned { FirstCommandId = ID_FILE_MRU_FIRST, LastCommandId = ID_FILE_MRU_LAST };

    // Reads the list size, the display length and the paths from the settings.
    void Load();
    void Save() const;
    // Moves or inserts the path (made full) at the top; the oldest entry falls off a full list.
    void Add(const TObj::CUnicodeString& path);

    int GetCount() const { return m_paths.Size(); }
    const TObj::CUnicodeString& GetPath(int index) const;
    // Drops an entry (one that failed to open); the settings see it with the next save.
    void Remove(int index);
    // The entry shortened to the maximum display length.
    TObj::CUnicodeString GetDisplayName(int index) const;

    // Takes the list size (0 to 10: above 9 gives 10, negative 0) and the maximum display
    // length (-1, or 16 to 260), clamping them as stored values are; cuts the list to its size.
    void SetLimits(int listSize, int maxDisplayLength);
    int GetListSize() const { return m_listSize; }
    int GetMaxDisplayLength() const { return m_maxDisplayLength; }
    const TObj::CUnicodeString& GetPlaceholderText() const { return m_placeholder; }
    void SetPlaceholderText(const TObj::CUnicodeString& text) { m_placeholder = text; }

    // The menu text of entry number `number` (from 1): its mnemonic digit, then the display name
    // with every "&" doubled.
    static TObj::CUnicodeString FormatMenuText(int number, const TObj::CUnicodeString& displayName);
    // The stored form of the paths: each escaped (a backslash before every "," and backslash),
    // joined by ",". Parsing gives an empty list for a text ending in an unpaired backslash.
    static TObj::CUnicodeString JoinPaths(const TObj::CArray<TObj::CUnicodeString>& paths);
    static TObj::CArray<TObj::CUnicodeString> SplitPaths(const TObj::CUnicodeString& text);
    // Shortens a path to `maxLength` characters (-1: the file name only).
    static TObj::CUnicodeString ShortenPath(const TObj::CUnicodeString& path, int maxLength);

private:
    TObj::CArray<TObj::CUnicodeString> m_paths;
    TObj::CUnicodeString m_placeholder;
    int m_maxDisplayLength = 60;
    int m_listSize = 10;
};
