#pragma once
// The project file: one SQLite database. Opening reads the project's fields and its page rows;
// page data is read on demand. Saving writes what changed in one transaction, so a process
// killed during a save leaves the last saved project as it was (the database's journal rolls the
// unfinished save back at the next open).
#include <array>
#include <cstdint>

#include "CProjectContent.h"
#include "CSqliteDatabase.h"

namespace MorvathStudio {

class CProjectFile {
public:
    // The version of the file format this program writes; older files are read and upgraded
    // by the next save, newer ones refused.
    static constexpr int FormatVersion = 1;
    // Marks our databases among all SQLite files.
    static constexpr int ApplicationId = 0x50524A31;

    // Creates a new project file (never over an existing file) holding `content`, and keeps it open.
    void Create(const TObj::CUnicodeString& path, CProjectContent& content);
    // Opens an existing project file and loads it into `content`. A foreign, damaged or newer
    // file raises a check error saying so.
    void Open(const TObj::CUnicodeString& path, CProjectContent& content);
    void Close();
    bool IsOpen() const { return m_database.IsOpen(); }
    const TObj::CUnicodeString& GetPath() const { return m_database.GetPath(); }
    // The format version the open file had when it was opened.
    int GetOpenedVersion() const { return m_openedVersion; }

    // Writes the changes of `content` in one transaction and clears its change marks. A file
    // that another connection saved since this one opened or saved it is left as it is
    // (ERR_PRJ_CHANGED_ELSEWHERE): writing our pages over it would drop pages we never loaded.
    void Save(CProjectContent& content);
    // Writes all of `content` into a new file at `path`, whole or not at all: the copy is
    // written beside it ("<path>.saving") and renamed into place once complete and on the disk
    // (a link there keeps leading to the copy). With `imagesFrom`, the pages' images are copied
    // from that folder into a new image folder that takes the place of the one there together
    // with the file. The page data not in memory is read from this file, which the copy never
    // replaces (ERR_PRJ_SAME_FILE); a project another instance has open, or a copy another
    // instance is saving there, is never replaced (ERR_PRJ_COPY_TARGET_OPEN).
    void SaveCopy(const TObj::CUnicodeString& path, const CProjectContent& content, const TObj::CUnicodeString& imageFolder,
        const TObj::CUnicodeString& imagesFrom = {});
    // Removes what copies killed while being saved into `folder` left there, and puts the
    // projects they were saved over right; a copy another instance is writing stays.
    static void ClearKilledCopies(const TObj::CUnicodeString& folder);
    // Puts right what a copy killed while being saved over the project at `path` left: the
    // project as it was when its file was not yet in place, else the copy's image folder in
    // place. For a caller that holds the project open, before it reads the project.
    static void FinishKilledCopy(const TObj::CUnicodeString& path);

    // Raises ERR_PRJ_SAME_FILE when `path` leads to this open file.
    void RequireOtherFile(const TObj::CUnicodeString& path) const;
    // Raises ERR_PRJ_CHANGED_ELSEWHERE when the project's path no longer leads to the file this
    // connection has open: another program replaced or removed it, and the image folder beside
    // it may hold another project's images now.
    void RequireInPlace() const;

    // Whether the file holds `page` as a save would write it: its row, and the data of every
    // kind it changed or removed since. False when another writer changed the file since this
    // connection read or wrote it.
    bool HoldsPage(const CPageRecord& page);
    // The stored page data of one kind of a page; empty when it has none.
    std::vector<uint8_t> ReadPageData(int64_t pageId, unsigned kind);

    // The format version of a project file, read without loading it (check errors as Open).
    static int ReadFormatVersion(const TObj::CUnicodeString& path);
    // The image folder that belongs to a project file path: beside the file's real place, so a
    // link to the file and the file itself share one folder.
    static TObj::CUnicodeString GetDefaultImageFolder(const TObj::CUnicodeString& projectPath);
    // The full path of the file itself, links resolved; for a path that does not exist yet, its
    // folder's real place with the name as given.
    static TObj::CUnicodeString RealPath(const TObj::CUnicodeString& path);
    // Whether two paths name one file or folder (the same device and inode), whatever way each
    // leads there; false when either does not exist.
    static bool IsSameFile(const TObj::CUnicodeString& a, const TObj::CUnicodeString& b);
    // A page image's name is a plain file name inside the image folder (or empty for none):
    // nothing that could lead out of the folder.
    static bool IsPlainFileName(const TObj::CUnicodeString& name);

private:
    // What tells the file's content apart without reading it: another program that writes the
    // file in place changes it.
    struct CFingerprint {
        int64_t Size = -1;
        int64_t Modified = 0;
        std::array<uint8_t, 100> Header = {};
        bool operator==(const CFingerprint&) const = default;
    };

    CSqliteDatabase m_database;
    int m_openedVersion = 0;
    // The database's count of commits by other connections, when we last read or wrote it.
    int64_t m_dataVersion = 0;
    // The file as this connection last read or wrote it.
    CFingerprint m_seen;

    static void createSchema(CSqliteDatabase& database);
    static int checkFile(CSqliteDatabase& database);
    int64_t dataVersion();
    CFingerprint fingerprint() const;
    void load(CProjectContent& content);
    // Writes the content; `all` writes every row whatever its change marks say.
    void write(CSqliteDatabase& database, const CProjectContent& content, bool all, CProjectFile* dataSource,
        const TObj::CUnicodeString& imageFolder);
    static void writeInfo(CSqliteDatabase& database, const CProjectContent& content, const TObj::CUnicodeString& imageFolder);
};

} // namespace MorvathStudio
