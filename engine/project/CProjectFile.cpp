#include "CProjectFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <unordered_set>

#include "CProjectOpenLock.h"
#include "ProjectErrors.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"

namespace MorvathStudio {

namespace {

// Separates the names of a page's result objects in their column.
const char16_t NameSeparator = u'\x1f';

TObj::CUnicodeString joinNames(const TObj::CArray<TObj::CUnicodeString>& names)
{
    TObj::CUnicodeString joined;
    for (int i = 0; i < names.Size(); i++) {
        if (i > 0)
            joined += NameSeparator;
        joined += names[i];
    }
    return joined;
}

TObj::CArray<TObj::CUnicodeString> splitNames(const TObj::CUnicodeString& joined)
{
    TObj::CArray<TObj::CUnicodeString> names;
    if (joined.IsEmpty())
        return names;
    int from = 0;
    for (;;) {
        const int at = joined.Find(NameSeparator, from);
        if (at < 0) {
            names.Add(joined.Mid(from));
            return names;
        }
        names.Add(joined.Mid(from, at - from));
        from = at + 1;
    }
}

const char* const SchemaSql =
    "CREATE TABLE project_info(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
    "CREATE TABLE objects(name TEXT PRIMARY KEY, content BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE pages("
    " id INTEGER PRIMARY KEY, number INTEGER NOT NULL, image_file TEXT NOT NULL,"
    " source_path TEXT NOT NULL, source_page INTEGER NOT NULL,"
    " width INTEGER NOT NULL, height INTEGER NOT NULL, x_resolution INTEGER NOT NULL, y_resolution INTEGER NOT NULL,"
    " source_document INTEGER NOT NULL, reference_document INTEGER NOT NULL, flags INTEGER NOT NULL,"
    " data_kinds INTEGER NOT NULL, comment TEXT NOT NULL, error_text TEXT NOT NULL,"
    " reference_object TEXT NOT NULL, result_objects TEXT NOT NULL);"
    "CREATE INDEX pages_by_number ON pages(number);"
    "CREATE TABLE page_data(page_id INTEGER NOT NULL, kind INTEGER NOT NULL, content BLOB NOT NULL,"
    " PRIMARY KEY(page_id, kind)) WITHOUT ROWID;";

const char* const PageColumns =
    "id, number, image_file, source_path, source_page, width, height, x_resolution, y_resolution,"
    " source_document, reference_document, flags, data_kinds, comment, error_text, reference_object, result_objects";

void configure(CSqliteDatabase& database)
{
    // A rollback journal synced to disk: a save is whole or absent after a crash.
    database.ExecuteFixed("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
}

} // namespace

TObj::CUnicodeString CProjectFile::GetDefaultImageFolder(const TObj::CUnicodeString& projectPath)
{
    const TObj::CUnicodeString real = RealPath(projectPath);
    return TObj::FileSystem::MergePath(TObj::FileSystem::GetDrivePath(real), TObj::FileSystem::GetName(real) + u"_Images");
}

TObj::CUnicodeString CProjectFile::RealPath(const TObj::CUnicodeString& path)
{
    const TObj::CUnicodeString full = TObj::FileSystem::MakeFullPath(path);
    auto resolved = [](const TObj::CUnicodeString& name, TObj::CUnicodeString& real) {
        std::unique_ptr<char, decltype(&std::free)> result(::realpath(name.ToUtf8().c_str(), nullptr), &std::free);
        if (result)
            real = TObj::CUnicodeString::FromUtf8(result.get());
        return result != nullptr;
    };
    TObj::CUnicodeString real;
    if (resolved(full, real))
        return real;
    const TObj::CUnicodeString folder = TObj::FileSystem::GetDrivePath(full);
    if (folder.Length() > 1 && resolved(folder.Left(folder.Length() - 1), real))
        return TObj::FileSystem::MergePath(real, TObj::FileSystem::GetNameExt(full));
    return full;
}

bool CProjectFile::IsSameFile(const TObj::CUnicodeString& a, const TObj::CUnicodeString& b)
{
    struct stat first = {}, second = {};
    return ::stat(a.ToUtf8().c_str(), &first) == 0 && ::stat(b.ToUtf8().c_str(), &second) == 0 &&
        first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool CProjectFile::IsPlainFileName(const TObj::CUnicodeString& name)
{
    if (name == u"." || name == u"..")
        return false;
    for (int i = 0; i < name.Length(); i++)
        if (name[i] == u'/' || name[i] < 0x20 || name[i] == 0x7f)
            return false;
    return true;
}

namespace {

// A borrowed image folder is stored as a full path of its own form; anything else could lead
// somewhere the project was never given.
bool isSoundImageFolder(const TObj::CUnicodeString& folder)
{
    if (folder.IsEmpty())
        return true;
    for (int i = 0; i < folder.Length(); i++)
        if (folder[i] < 0x20 || folder[i] == 0x7f)
            return false;
    return !TObj::FileSystem::GetRoot(folder).IsEmpty() && TObj::FileSystem::MakeFullPath(folder) == folder;
}

// A counter the next page or document takes its id from: a whole number from 1 up.
bool readCounter(const CSqliteStatement& query, int column, int64_t maximum, int64_t& value)
{
    if (!query.IsInteger(column))
        return false;
    value = query.GetInt64(column);
    return value >= 1 && value <= maximum;
}

// A page's source or reference document: -1 for none, else a number the batch could have
// handed out. Beyond them the next number would overflow, or the page would be shown in
// another document than the one saved.
int readDocument(const CSqliteStatement& query, int column, const TObj::CUnicodeString& path)
{
    const int64_t document = query.GetInt64(column);
    if (document != -1 && (document < 1 || document > CBatchPages::LastDocumentId))
        TObj::GenerateCheck(ERR_PRJ_DAMAGED, path, u"page document");
    return static_cast<int>(document);
}

// The page row the query stands on, its columns those of PageColumns.
void readPageRow(const CSqliteStatement& query, CPageRecord& page, const TObj::CUnicodeString& path)
{
    page.Id = query.GetInt64(0);
    page.Number = query.GetInt(1);
    page.ImageFile = query.GetString(2);
    page.SourcePath = query.GetString(3);
    page.SourcePage = query.GetInt(4);
    page.Width = query.GetInt(5);
    page.Height = query.GetInt(6);
    page.XResolution = query.GetInt(7);
    page.YResolution = query.GetInt(8);
    page.SourceDocument = readDocument(query, 9, path);
    page.ReferenceDocument = readDocument(query, 10, path);
    page.Flags = static_cast<unsigned>(query.GetInt(11));
    page.DataKinds = static_cast<unsigned>(query.GetInt(12)) & PageDataKindsAll;
    page.Comment = query.GetString(13);
    page.ErrorText = query.GetString(14);
    page.ReferenceObject = query.GetString(15);
    page.ResultObjects = splitNames(query.GetString(16));
}

// Whether two records give the same page row.
bool sameRow(const CPageRecord& a, const CPageRecord& b)
{
    return a.Id == b.Id && a.Number == b.Number && a.ImageFile == b.ImageFile && a.SourcePath == b.SourcePath &&
        a.SourcePage == b.SourcePage && a.Width == b.Width && a.Height == b.Height && a.XResolution == b.XResolution &&
        a.YResolution == b.YResolution && a.SourceDocument == b.SourceDocument && a.ReferenceDocument == b.ReferenceDocument &&
        a.Flags == b.Flags && a.DataKinds == b.DataKinds && a.Comment == b.Comment && a.ErrorText == b.ErrorText &&
        a.ReferenceObject == b.ReferenceObject && joinNames(a.ResultObjects) == joinNames(b.ResultObjects);
}

} // namespace

void CProjectFile::createSchema(CSqliteDatabase& database)
{
    database.ExecuteFixed(SchemaSql);
    // PRAGMA values cannot be bound; both are constants of the program.
    database.ExecuteFixed("PRAGMA application_id=1347570225; PRAGMA user_version=1;");
    static_assert(ApplicationId == 1347570225 && FormatVersion == 1, "keep the PRAGMA text in step");
}

int CProjectFile::checkFile(CSqliteDatabase& database)
{
    int applicationId = 0;
    int version = 0;
    {
        CSqliteStatement query(database, "PRAGMA application_id");
        if (query.Step())
            applicationId = query.GetInt(0);
    }
    if (applicationId != ApplicationId)
        TObj::GenerateCheck(ERR_PRJ_NOT_A_PROJECT, database.GetPath());
    {
        CSqliteStatement query(database, "PRAGMA user_version");
        if (query.Step())
            version = query.GetInt(0);
    }
    if (version > FormatVersion)
        TObj::GenerateCheck(ERR_PRJ_NEWER_FORMAT, database.GetPath(), TObj::CUnicodeString(std::to_string(version)));
    if (version < 1)
        TObj::GenerateCheck(ERR_PRJ_DAMAGED, database.GetPath(), u"format version");
    // Every table must be there with its columns: preparing the reads proves it.
    try {
        CSqliteStatement info(database, "SELECT key, value FROM project_info LIMIT 0");
        CSqliteStatement objects(database, "SELECT name, content FROM objects LIMIT 0");
        CSqliteStatement pages(database, (std::string("SELECT ") + PageColumns + " FROM pages LIMIT 0").c_str());
        CSqliteStatement data(database, "SELECT page_id, kind, content FROM page_data LIMIT 0");
    } catch (const TObj::CCheckException& e) {
        if (e.Error().Key() == ERR_PRJ_DATABASE.Key())
            TObj::GenerateCheck(ERR_PRJ_DAMAGED, database.GetPath(), e.Param(1));
        throw;
    }
    return version;
}

int CProjectFile::ReadFormatVersion(const TObj::CUnicodeString& path)
{
    // Opened as Open opens it: a journal left by an interrupted save is rolled back first, which
    // a read-only connection cannot do. A file we may not write holds no journal of our saves.
    CSqliteDatabase database;
    const bool writable = TObj::FileSystem::AccessFile(path, TObj::FileSystem::AM_ReadWrite);
    database.Open(path, writable ? CSqliteDatabase::OM_ReadWrite : CSqliteDatabase::OM_ReadOnly);
    return checkFile(database);
}

void CProjectFile::Create(const TObj::CUnicodeString& path, CProjectContent& content)
{
    Close();
    try {
        m_database.Open(path, CSqliteDatabase::OM_CreateNew);
        configure(m_database);
        CSqliteTransaction transaction(m_database);
        createSchema(m_database);
        write(m_database, content, true, nullptr, content.ImageFolder);
        transaction.Commit();
        m_dataVersion = dataVersion();
        m_seen = fingerprint();
    } catch (const TObj::CCheckException& e) {
        // Remove what was made of the new file, but never a file that was there before.
        const bool created = m_database.IsOpen();
        m_database.Close();
        if (created && e.Error().Key() != ERR_PRJ_FILE_EXISTS.Key()) {
            try {
                TObj::FileSystem::DeleteFile(path);
            } catch (const TObj::CException&) {
            }
        }
        throw;
    }
    m_openedVersion = FormatVersion;
    content.InfoDirty = false;
    for (auto& [name, slot] : content.Objects)
        slot.Dirty = false;
}

void CProjectFile::Open(const TObj::CUnicodeString& path, CProjectContent& content)
{
    Close();
    try {
        m_database.Open(path, CSqliteDatabase::OM_ReadWrite);
        configure(m_database);
        m_openedVersion = checkFile(m_database);
        load(content);
        m_dataVersion = dataVersion();
        m_seen = fingerprint();
    } catch (...) {
        m_database.Close();
        throw;
    }
}

int64_t CProjectFile::dataVersion()
{
    CSqliteStatement query(m_database, "PRAGMA data_version");
    return query.Step() ? query.GetInt64(0) : 0;
}

void CProjectFile::Close()
{
    m_database.Close();
    m_openedVersion = 0;
}

void CProjectFile::load(CProjectContent& content)
{
    const TObj::CUnicodeString& path = m_database.GetPath();
    content.Texts.clear();
    content.Objects.clear();
    content.Pages.Clear();
    content.ImageFolder.Empty();
    bool typeRead = false;
    {
        CSqliteStatement query(m_database, "SELECT key, value FROM project_info");
        while (query.Step()) {
            const std::string key = query.GetString(0).ToUtf8();
            if (key == "type") {
                content.Type = query.GetInt(1);
                typeRead = true;
            } else if (key == "image_folder") {
                content.ImageFolder = query.GetString(1);
                if (!isSoundImageFolder(content.ImageFolder))
                    TObj::GenerateCheck(ERR_PRJ_DAMAGED, path, u"image folder");
            } else if (key == "next_page_id") {
                // A page id of 0 or below would be saved and then refused at every later open;
                // one past the range of ids would wrap round to the id of a page already there.
                // One past the last id is a batch that takes no more pages.
                if (!readCounter(query, 1, CBatchPages::LastPageId + 1, content.Pages.NextPageId))
                    TObj::GenerateCheck(ERR_PRJ_DAMAGED, path, u"next page id");
            } else if (key == "next_document_id") {
                int64_t next = 0;
                if (!readCounter(query, 1, int64_t(CBatchPages::LastDocumentId) + 1, next))
                    TObj::GenerateCheck(ERR_PRJ_DAMAGED, path, u"next document id");
                content.Pages.NextDocumentId = static_cast<int>(next);
            }
            else if (key.rfind("text.", 0) == 0)
                content.Texts[key.substr(5)] = query.GetString(1);
        }
    }
    if (!typeRead || (content.Type != PT_Layout && content.Type != PT_Classifier))
        TObj::GenerateCheck(ERR_PRJ_DAMAGED, path, u"project type");
    {
        CSqliteStatement query(m_database, "SELECT name, content FROM objects");
        while (query.Step()) {
            CProjectContent::CObjectSlot& slot = content.Objects[query.GetString(0).ToUtf8()];
            slot.Content = query.GetBlob(1);
            slot.Dirty = false;
        }
    }
    {
        // Read in the table's own order and sorted here: cheaper than walking the number index.
        std::vector<TObj::CPtr<CPageRecord>> loaded;
        std::unordered_set<int64_t> ids;
        CSqliteStatement query(m_database, (std::string("SELECT ") + PageColumns + " FROM pages").c_str());
        while (query.Step()) {
            TObj::CPtr<CPageRecord> page(content.MakePage());
            readPageRow(query, *page, path);
            if (page->Id <= 0 || page->Id > CBatchPages::LastPageId || !ids.insert(page->Id).second)
                TObj::GenerateCheck(ERR_PRJ_DAMAGED, path, u"page id");
            if (!IsPlainFileName(page->ImageFile))
                TObj::GenerateCheck(ERR_PRJ_DAMAGED, path, u"page image name");
            page->Dirty = false;
            loaded.push_back(std::move(page));
        }
        std::sort(loaded.begin(), loaded.end(), [](const TObj::CPtr<CPageRecord>& a, const TObj::CPtr<CPageRecord>& b) {
            return a->Number != b->Number ? a->Number < b->Number : a->Id < b->Id;
        });
        for (auto& page : loaded)
            content.Pages.Append(page);
    }
    // Numbers were made consecutive by the loading order; a file with gaps is written whole next time.
    content.Pages.OrderChanged = false;
    for (int i = 0; i < content.Pages.GetCount(); i++)
        if (content.Pages.GetAt(i)->Dirty)
            content.Pages.OrderChanged = true;
    content.InfoDirty = m_openedVersion < FormatVersion;
}

void CProjectFile::writeInfo(CSqliteDatabase& database, const CProjectContent& content,
    const TObj::CUnicodeString& imageFolder)
{
    database.ExecuteFixed("DELETE FROM project_info");
    CSqliteStatement insert(database, "INSERT INTO project_info(key, value) VALUES(?, ?)");
    insert.Bind(1, "type").Bind(2, content.Type).Execute();
    insert.Bind(1, "image_folder").Bind(2, imageFolder).Execute();
    insert.Bind(1, "next_page_id").Bind(2, content.Pages.NextPageId).Execute();
    insert.Bind(1, "next_document_id").Bind(2, content.Pages.NextDocumentId).Execute();
    for (const auto& [key, text] : content.Texts)
        insert.Bind(1, ("text." + key).c_str()).Bind(2, text).Execute();
}

void CProjectFile::write(CSqliteDatabase& database, const CProjectContent& content, bool all, CProjectFile* dataSource,
    const TObj::CUnicodeString& imageFolder)
{
    // A few rows: always written, so that the counters follow every page added.
    writeInfo(database, content, imageFolder);
    {
        CSqliteStatement upsert(database,
            "INSERT INTO objects(name, content) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET content = excluded.content");
        for (const auto& [name, slot] : content.Objects)
            if (all || slot.Dirty)
                upsert.Bind(1, name.c_str()).BindBlob(2, slot.Content).Execute();
    }
    const CBatchPages& pages = content.Pages;
    if (!all) {
        CSqliteStatement deletePage(database, "DELETE FROM pages WHERE id = ?");
        CSqliteStatement deleteData(database, "DELETE FROM page_data WHERE page_id = ?");
        for (const auto& page : pages.Deleted) {
            deletePage.Bind(1, page->Id).Execute();
            deleteData.Bind(1, page->Id).Execute();
        }
    }
    CSqliteStatement upsertPage(database,
        (std::string("INSERT OR REPLACE INTO pages(") + PageColumns + ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").c_str());
    CSqliteStatement upsertData(database,
        "INSERT INTO page_data(page_id, kind, content) VALUES(?, ?, ?)"
        " ON CONFLICT(page_id, kind) DO UPDATE SET content = excluded.content");
    CSqliteStatement deleteKind(database, "DELETE FROM page_data WHERE page_id = ? AND kind = ?");
    for (int i = 0; i < pages.GetCount(); i++) {
        const CPageRecord* page = pages.GetAt(i);
        if (all || page->Dirty || pages.OrderChanged) {
            upsertPage.Bind(1, page->Id).Bind(2, page->Number).Bind(3, page->ImageFile).Bind(4, page->SourcePath)
                .Bind(5, page->SourcePage).Bind(6, page->Width).Bind(7, page->Height).Bind(8, page->XResolution)
                .Bind(9, page->YResolution).Bind(10, page->SourceDocument).Bind(11, page->ReferenceDocument)
                .Bind(12, static_cast<int64_t>(page->Flags)).Bind(13, static_cast<int64_t>(page->DataKinds))
                .Bind(14, page->Comment).Bind(15, page->ErrorText).Bind(16, page->ReferenceObject)
                .Bind(17, joinNames(page->ResultObjects));
            upsertPage.Execute();
        }
        for (unsigned kind = 1; kind <= PageDataKindLast; kind <<= 1) {
            if (!all && (page->RemovedKinds & kind) && !(page->DataKinds & kind))
                deleteKind.Bind(1, page->Id).Bind(2, static_cast<int64_t>(kind)).Execute();
            if (!(page->DataKinds & kind))
                continue;
            const auto slot = page->Data.find(kind);
            if (slot != page->Data.end()) {
                if (all || slot->second.Dirty)
                    upsertData.Bind(1, page->Id).Bind(2, static_cast<int64_t>(kind)).BindBlob(3, slot->second.Content).Execute();
            } else if (all) {
                TOBJ_PRESUME(dataSource != nullptr);
                upsertData.Bind(1, page->Id).Bind(2, static_cast<int64_t>(kind))
                    .BindBlob(3, dataSource->ReadPageData(page->Id, kind)).Execute();
            }
        }
    }
}

void CProjectFile::Save(CProjectContent& content)
{
    RequireInPlace();
    CSqliteTransaction transaction(m_database);
    // Under the write lock: no other save can come between this check and our commit.
    if (dataVersion() != m_dataVersion)
        TObj::GenerateCheck(ERR_PRJ_CHANGED_ELSEWHERE, m_database.GetPath());
    // A program that wrote the file without the database (a copy over it, say) leaves the count
    // as it was, and the pages this connection has cached no longer fit the file.
    if (fingerprint() != m_seen)
        TObj::GenerateCheck(ERR_PRJ_CHANGED_ELSEWHERE, m_database.GetPath());
    write(m_database, content, false, this, content.ImageFolder);
    if (m_openedVersion < FormatVersion)
        m_database.ExecuteFixed("PRAGMA user_version=1;");
    transaction.Commit();
    m_openedVersion = FormatVersion;
    m_dataVersion = dataVersion();
    m_seen = fingerprint();

    content.InfoDirty = false;
    for (auto& [name, slot] : content.Objects)
        slot.Dirty = false;
    CBatchPages& pages = content.Pages;
    pages.OrderChanged = false;
    pages.Deleted.DeleteAll();
    for (int i = 0; i < pages.GetCount(); i++) {
        CPageRecord* page = pages.GetAt(i);
        page->Dirty = false;
        page->RemovedKinds = 0;
        for (auto& [kind, slot] : page->Data)
            slot.Dirty = false;
    }
}

namespace {

const char16_t CopySuffix[] = u".saving";
const char16_t JournalSuffix[] = u"-journal";
// Beside "<project>.saving": the copy's image folder while it is written, and the image folder
// it replaces while the two change places.
const char16_t NewImagesSuffix[] = u"-images";
const char16_t OldImagesSuffix[] = u"-old-images";

void deleteIfThere(const TObj::CUnicodeString& path)
{
    if (::unlink(path.ToUtf8().c_str()) != 0 && errno != ENOENT)
        TObj::ThrowFileException(path, errno);
}

bool isThere(const TObj::CUnicodeString& path)
{
    struct stat status = {};
    return ::lstat(path.ToUtf8().c_str(), &status) == 0;
}

bool isFolder(const TObj::CUnicodeString& path)
{
    struct stat status = {};
    return ::stat(path.ToUtf8().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Asks the disk to keep what was written into the file or folder at `path`, renames included.
void syncToDisk(const TObj::CUnicodeString& path)
{
    const int fd = ::open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        TObj::ThrowFileException(path, errno);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced)
        TObj::ThrowFileException(path, error);
}

void renameOrThrow(const TObj::CUnicodeString& from, const TObj::CUnicodeString& to)
{
    if (::rename(from.ToUtf8().c_str(), to.ToUtf8().c_str()) != 0)
        TObj::ThrowFileException(from, errno);
}

// Removes a folder of ours with what is in it; a link in it goes, never what it leads to.
void removeFolder(const TObj::CUnicodeString& folder)
{
    std::error_code error;
    std::filesystem::remove_all(folder.ToUtf8(), error);
    if (error)
        TObj::ThrowFileException(folder, error.value());
}

// Copies one page image into a new file and has it on the disk before the copy goes on.
void copyImage(const TObj::CUnicodeString& from, const TObj::CUnicodeString& to)
{
    const int in = ::open(from.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        TObj::ThrowFileException(from, errno);
    const int out = ::open(to.ToUtf8().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        TObj::ThrowFileException(to, error);
    }
    int error = 0;
    const TObj::CUnicodeString* failed = &to;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            failed = &from;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR)
                error = errno;
            else if (put > 0)
                done += put;
        }
        if (error != 0)
            break;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0)
        TObj::ThrowFileException(*failed, error);
}

// The names a copy saved over a project uses beside it.
struct CCopyNames {
    TObj::CUnicodeString Target;    // the project file's real path
    TObj::CUnicodeString Folder;    // the folder of all the names below
    TObj::CUnicodeString Temporary; // the copy's database until it is in place
    TObj::CUnicodeString Journal;   // its journal
    TObj::CUnicodeString Images;    // the target's image folder
    TObj::CUnicodeString NewImages; // the copy's image folder until it is in place
    TObj::CUnicodeString OldImages; // the image folder the copy replaces, while they change places

    explicit CCopyNames(const TObj::CUnicodeString& realPath)
        : Target(realPath), Temporary(realPath + CopySuffix), Journal(Temporary + JournalSuffix),
          Images(CProjectFile::GetDefaultImageFolder(realPath)), NewImages(Temporary + NewImagesSuffix),
          OldImages(Temporary + OldImagesSuffix)
    {
        Folder = TObj::FileSystem::GetDrivePath(realPath);
        if (Folder.Length() > 1)
            Folder = Folder.Left(Folder.Length() - 1);
    }
    bool AnyLeft() const { return isThere(Temporary) || isThere(Journal) || isThere(NewImages) || isThere(OldImages); }
};

// A copy killed before its file was in place: the target's image folder goes back where it was,
// and what the copy wrote goes. The copy's file goes last, so that a clean-up killed meanwhile
// is taken up again by the next.
void putBackKilledCopy(const CCopyNames& names)
{
    removeFolder(names.NewImages);
    if (isThere(names.OldImages) && !isThere(names.Images)) {
        renameOrThrow(names.OldImages, names.Images);
        syncToDisk(names.Folder);
    }
    deleteIfThere(names.Journal);
    deleteIfThere(names.Temporary);
}

// A copy killed once its file was in place: its image folder, complete since before then, takes
// the place of the one it replaces.
void finishKilledCopy(const CCopyNames& names)
{
    if (isThere(names.NewImages)) {
        if (isThere(names.Images))
            removeFolder(names.NewImages); // not of a copy of ours: no copy leaves both
        else
            renameOrThrow(names.NewImages, names.Images);
        syncToDisk(names.Folder);
    }
    removeFolder(names.OldImages);
}

// Puts right what a copy killed while it was saved over `names.Target` left, holding its file
// ("<project>.saving") meanwhile; false while another instance writes a copy there. With
// `mayFinish` the caller holds the target so that no copy is putting it in place now; without
// it, only what was left before the copy's file was in place is put right.
bool clearKilledCopy(const CCopyNames& names, bool mayFinish)
{
    CProjectOpenLock lock;
    for (int attempt = 0; attempt < 10; attempt++) {
        // Made now: no copy is writing there, and none can start meanwhile.
        if (lock.CreateAlone(names.Temporary)) {
            if (mayFinish)
                finishKilledCopy(names);
            deleteIfThere(names.Journal);
            deleteIfThere(names.Temporary);
            return true;
        }
        // Left there, unheld: the copy never put itself in place.
        if (lock.HoldAlone(names.Temporary) && lock.IsHeld()) {
            putBackKilledCopy(names);
            return true;
        }
        // Held by another instance; or gone meanwhile, and then taken again.
        if (TObj::FileSystem::AccessFile(names.Temporary))
            return false;
    }
    return false;
}

// Holds the target alone (or nothing, when no file is there) and the copy's file made new at
// "<target>.saving"; false while another instance has the target open or saves a copy there.
bool holdForCopy(const CCopyNames& names, CProjectOpenLock& target, CProjectOpenLock& writing)
{
    for (int attempt = 0; attempt < 10; attempt++) {
        // A file this user may only read is there, and not held (it is replaced, not written).
        const bool wasThere = isThere(names.Target);
        if (!target.HoldAlone(names.Target))
            return false;
        if (!writing.CreateAlone(names.Temporary)) {
            if (!clearKilledCopy(names, false))
                return false;
            continue;
        }
        // Another copy may have put its file at the name since the target was taken: its
        // instance may have it open now.
        if (target.IsHeld() ? target.IsAt(names.Target) : wasThere || !isThere(names.Target))
            return true;
        deleteIfThere(names.Temporary);
        writing.Release();
    }
    return false;
}

} // namespace

void CProjectFile::ClearKilledCopies(const TObj::CUnicodeString& folder)
{
    TObj::CArray<TObj::CUnicodeString> names;
    try {
        for (const TObj::CUnicodeString& path : TObj::FileSystem::GetFilesInDirEx(folder,
                 u"*.saving;*.saving-journal;*.saving-images;*.saving-old-images",
                 TObj::FileSystem::LF_Files | TObj::FileSystem::LF_Dirs))
            names.Add(TObj::FileSystem::GetNameExt(path));
    } catch (const TObj::CException&) {
        return; // a folder that cannot be read keeps its files
    }
    std::unordered_set<std::u16string> done;
    for (TObj::CUnicodeString name : names) {
        for (const char16_t* suffix : {JournalSuffix, NewImagesSuffix, OldImagesSuffix}) {
            const TObj::CUnicodeString tail(suffix);
            if (name.EndsWith(tail))
                name = name.Left(name.Length() - tail.Length());
        }
        if (!name.EndsWith(CopySuffix))
            continue;
        // Only copies of projects: a file of another program's making of that name stays.
        const TObj::CUnicodeString project = name.Left(name.Length() - int(std::size(CopySuffix)) + 1);
        const TObj::CUnicodeString extension = project.Right(4);
        if (project.Length() <= 4 || !(extension.EqualsNoCase(u".zqm") || extension.EqualsNoCase(u".wvk")))
            continue;
        if (!done.insert(project.Str()).second)
            continue;
        try {
            const CCopyNames copy(TObj::FileSystem::MergePath(folder, project));
            // A project open here or elsewhere was put right by the instance that opened it.
            CProjectOpenLock target;
            const bool mayFinish = target.HoldAlone(copy.Target) && (target.IsHeld() || !isThere(copy.Target));
            clearKilledCopy(copy, mayFinish);
        } catch (const TObj::CException&) {
            // Left for the next open; the projects are complete without it.
        }
    }
}

void CProjectFile::FinishKilledCopy(const TObj::CUnicodeString& path)
{
    const CCopyNames names(RealPath(path));
    if (!names.AnyLeft())
        return;
    try {
        clearKilledCopy(names, true);
    } catch (const TObj::CException&) {
        // A folder this user may not write keeps what is there; the open goes on with it.
    }
}

void CProjectFile::SaveCopy(const TObj::CUnicodeString& path, const CProjectContent& content,
    const TObj::CUnicodeString& imageFolder, const TObj::CUnicodeString& imagesFrom)
{
    RequireOtherFile(path);
    // The copy is built beside its real place and moved there whole: written at the name of a
    // link, it would replace the link and leave the file it led to as it was.
    const CCopyNames names(RealPath(path));
    if (isFolder(names.Target))
        TObj::GenerateCheck(ERR_PRJ_IS_FOLDER, path);
    // Held until the copy is in place: no instance opens the target meanwhile, and no other
    // copy writes there.
    CProjectOpenLock target, writing;
    if (!holdForCopy(names, target, writing))
        TObj::GenerateCheck(ERR_PRJ_COPY_TARGET_OPEN, path);
    try {
        finishKilledCopy(names);
    } catch (...) {
        // Not left as a killed copy's file: what is beside the target belongs to the copy in place.
        try {
            deleteIfThere(names.Temporary);
        } catch (const TObj::CException&) {
        }
        throw;
    }
    // The copy's file and image folder are written whole beside the target and put in place
    // only then; up to the file's rename the target is as it was, from it on the copy is, and
    // an open in between puts the image folder that belongs to the file in its place.
    const bool ownImages = !imagesFrom.IsEmpty();
    bool madeImages = false, movedImages = false;
    try {
        if (ownImages) {
            if (::mkdir(names.NewImages.ToUtf8().c_str(), 0777) != 0)
                TObj::ThrowFileException(names.NewImages, errno);
            madeImages = true;
            std::unordered_set<std::u16string> copied;
            for (int i = 0; i < content.Pages.GetCount(); i++) {
                const CPageRecord* page = content.Pages.GetAt(i);
                if (!page->ImageFile.IsEmpty() && copied.insert(page->ImageFile.Str()).second)
                    copyImage(TObj::FileSystem::MergePath(imagesFrom, page->ImageFile),
                        TObj::FileSystem::MergePath(names.NewImages, page->ImageFile));
            }
            syncToDisk(names.NewImages);
        }
        {
            CSqliteDatabase database;
            // The empty file made above, which SQLite takes for a new database.
            database.Open(names.Temporary, CSqliteDatabase::OM_ReadWrite);
            configure(database);
            CSqliteTransaction transaction(database);
            createSchema(database);
            write(database, content, true, this, imageFolder);
            transaction.Commit();
        }
        syncToDisk(names.Temporary);
        syncToDisk(names.Folder);
        if (ownImages && isThere(names.Images)) {
            renameOrThrow(names.Images, names.OldImages);
            movedImages = true;
            syncToDisk(names.Folder);
        }
        renameOrThrow(names.Temporary, names.Target);
    } catch (...) {
        try {
            if (madeImages)
                removeFolder(names.NewImages);
            if (movedImages)
                renameOrThrow(names.OldImages, names.Images);
            deleteIfThere(names.Journal);
            deleteIfThere(names.Temporary);
        } catch (const TObj::CException&) {
        }
        throw;
    }
    syncToDisk(names.Folder);
    if (ownImages) {
        renameOrThrow(names.NewImages, names.Images);
        syncToDisk(names.Folder);
        try {
            removeFolder(names.OldImages);
        } catch (const TObj::CException&) {
            // The copy is complete; the old images go with the next open or copy here.
        }
    }
}

void CProjectFile::RequireInPlace() const
{
    if (!m_database.IsOpen())
        TObj::GenerateCheck(ERR_PRJ_NOT_OPEN);
    int moved = 0;
    if (sqlite3_file_control(m_database.Handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        TObj::GenerateCheck(ERR_PRJ_CHANGED_ELSEWHERE, m_database.GetPath());
    // Written over in place by another program: the same file, another content.
    if (fingerprint() != m_seen)
        TObj::GenerateCheck(ERR_PRJ_CHANGED_ELSEWHERE, m_database.GetPath());
}

CProjectFile::CFingerprint CProjectFile::fingerprint() const
{
    CFingerprint print;
    const std::string path = m_database.GetPath().ToUtf8();
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return print;
    print.Size = status.st_size;
    print.Modified = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    // The database's header, with its count of changes and of pages: a file written within the
    // clock's tick of our last save still shows.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const ssize_t got = ::pread(fd, print.Header.data(), print.Header.size(), 0);
        if (got < 0)
            print.Header.fill(0xff);
        ::close(fd);
    }
    return print;
}

void CProjectFile::RequireOtherFile(const TObj::CUnicodeString& path) const
{
    if (!m_database.IsOpen())
        TObj::GenerateCheck(ERR_PRJ_NOT_OPEN);
    // By identity, not by name: a linked folder, a link or a second name of the file all lead
    // to the file this connection reads.
    if (IsSameFile(path, m_database.GetPath()))
        TObj::GenerateCheck(ERR_PRJ_SAME_FILE, path);
}

bool CProjectFile::HoldsPage(const CPageRecord& page)
{
    // A file another writer changed since is no measure of what our save would write.
    if (!m_database.IsOpen() || dataVersion() != m_dataVersion || fingerprint() != m_seen)
        return false;
    CSqliteStatement row(m_database, (std::string("SELECT ") + PageColumns + " FROM pages WHERE id = ?").c_str());
    row.Bind(1, page.Id);
    if (!row.Step())
        return false;
    CPageRecord stored;
    readPageRow(row, stored, m_database.GetPath());
    if (!sameRow(stored, page))
        return false;
    CSqliteStatement data(m_database, "SELECT content FROM page_data WHERE page_id = ? AND kind = ?");
    for (unsigned kind = 1; kind <= PageDataKindLast; kind <<= 1) {
        const auto slot = page.Data.find(kind);
        const bool held = page.DataKinds & kind;
        // Data in memory and unchanged is what the file holds; so is data never read.
        if (held && (slot == page.Data.end() || (!slot->second.Dirty && !(page.RemovedKinds & kind))))
            continue;
        // A kind the page lacks and never lost since the save is in the file's row neither.
        if (!held && !(page.RemovedKinds & kind))
            continue;
        data.Reset();
        data.Bind(1, page.Id).Bind(2, static_cast<int64_t>(kind));
        const bool stored = data.Step();
        if (stored != held || (held && data.GetBlob(0) != slot->second.Content))
            return false;
    }
    return true;
}

std::vector<uint8_t> CProjectFile::ReadPageData(int64_t pageId, unsigned kind)
{
    if (!m_database.IsOpen())
        TObj::GenerateCheck(ERR_PRJ_NOT_OPEN);
    CSqliteStatement query(m_database, "SELECT content FROM page_data WHERE page_id = ? AND kind = ?");
    query.Bind(1, pageId).Bind(2, static_cast<int64_t>(kind));
    if (query.Step())
        return query.GetBlob(0);
    return {};
}

} // namespace MorvathStudio
