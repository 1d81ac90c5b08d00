/*
 * Works on paths as plain strings and wraps the POSIX file calls. The string functions rest on two
 * helpers that find the start of the name and the dot of the extension, so they agree on where a
 * path splits. The disk functions turn a path into UTF-8 just before the system call, and the ones
 * that change something report errno as a file exception naming a path. Relative paths depend on
 * the working directory of the process, which MakeFullPath reads at the moment of the call.
 */
#include "teppaobj/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/WinDefs.h"

namespace TObj {
namespace FileSystem {

namespace {

std::string native(const CUnicodeString& path) { return path.ToUtf8(); }

// Index of the name part: after the last separator.
int nameStart(const CUnicodeString& path) { return path.FindLast(u'/') + 1; }

// Index of the extension's dot within the whole path, or -1.
int extStart(const CUnicodeString& path)
{
    // The dot must lie behind the first character of the name. In "/a.b/c" the name starts at 5
    // and the last dot is at 2, so the folder's dot does not count; in "/a/.profile" both are 3,
    // so the leading dot starts no extension.
    const int start = nameStart(path);
    const int dot = path.FindLast(u'.');
    return dot > start ? dot : -1;
}

CUnicodeString withDot(const CUnicodeString& ext)
{
    // An empty extension stays empty, so Merge and ReplaceExt add no lone dot when the caller
    // wants none.
    if (ext.IsEmpty() || ext[0] == u'.') return ext;
    return u"." + ext;
}

} // namespace

CUnicodeString GetEXEPath()
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) GenerateCheckLastError();
    // readlink reports the length and writes no terminating zero, so the buffer is cut to the
    // returned count.
    buffer.resize(static_cast<size_t>(n));
    return CUnicodeString::FromUtf8(buffer);
}

CUnicodeString GetEXEDir() { return GetDrivePath(GetEXEPath()); }

CUnicodeString GetRoot(const CUnicodeString& path)
{
    return path.StartsWith(u"/") ? CUnicodeString(u"/") : CUnicodeString();
}

// Without a separator nameStart is 0 and the folder part is empty; otherwise the separator itself
// stays in the result.
CUnicodeString GetDrivePath(const CUnicodeString& path) { return path.Left(nameStart(path)); }

CUnicodeString GetPath(const CUnicodeString& path) { return GetDrivePath(path); }

CUnicodeString GetNameExt(const CUnicodeString& path) { return path.Mid(nameStart(path)); }

CUnicodeString GetName(const CUnicodeString& path)
{
    const int start = nameStart(path);
    const int dot = extStart(path);
    // For "/a/b.c.txt" the name starts at 3 and the dot is at 6, so three characters, "b.c", are
    // taken.
    return dot < 0 ? path.Mid(start) : path.Mid(start, dot - start);
}

CUnicodeString GetExt(const CUnicodeString& path)
{
    const int dot = extStart(path);
    return dot < 0 ? CUnicodeString() : path.Mid(dot);
}

void Split(const CUnicodeString& path, CUnicodeString& drive, CUnicodeString& dir, CUnicodeString& name,
    CUnicodeString& ext)
{
    // The outputs are written while `path` is still being read, so `path` must be a different
    // object from `drive`, `dir` and `name`.
    drive.Empty();
    dir = GetDrivePath(path);
    name = GetName(path);
    ext = GetExt(path);
}

CUnicodeString MergePath(const CUnicodeString& folder, const CUnicodeString& name)
{
    if (folder.IsEmpty() || name.StartsWith(u"/")) return name;
    if (name.IsEmpty()) return folder;
    if (folder.Last() == u'/') return folder + name;
    return folder + u'/' + name;
}

CUnicodeString Merge(const CUnicodeString& folder, const CUnicodeString& name, const CUnicodeString& ext)
{
    return MergePath(folder, name + withDot(ext));
}

CUnicodeString ReplaceExt(const CUnicodeString& path, const CUnicodeString& ext)
{
    const int dot = extStart(path);
    // An empty `ext` removes the extension: "/a/b.txt" becomes "/a/b".
    return (dot < 0 ? path : path.Left(dot)) + withDot(ext);
}

CUnicodeString MakeFullPath(const CUnicodeString& path)
{
    const CUnicodeString absolute = path.StartsWith(u"/") ? path : MergePath(GetCurrentDir(), path);
    std::vector<CUnicodeString> parts;
    int from = 0;
    // The bound includes Length() so that the last part, which has no separator after it, is
    // handled too; `from` then becomes Length() + 1 and ends the loop. "/a/./b//../c" leaves the
    // parts "a" and "c" and gives "/a/c".
    while (from <= absolute.Length()) {
        int slash = absolute.Find(u'/', from);
        if (slash < 0) slash = absolute.Length();
        const CUnicodeString part = absolute.Mid(from, slash - from);
        if (part == u"..") {
            // A ".." at the root is dropped. The removal is purely textual, so after a link to a
            // folder the result can differ from where the kernel would go.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.IsEmpty() && part != u".") {
            parts.push_back(part);
        }
        from = slash + 1;
    }
    CUnicodeString result;
    for (const CUnicodeString& part : parts) result += u"/" + part;
    return result.IsEmpty() ? CUnicodeString(u"/") : result;
}

bool AccessFile(const CUnicodeString& path, int mode)
{
    if (path.IsEmpty()) return false;
    struct stat info;
    const std::string p = native(path);
    if (::stat(p.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    // Masking leaves just the read and write bits; AM_Exists becomes 0, which is F_OK and tests
    // existence alone. The earlier stat follows links, so a dangling link counts as missing.
    return ::access(p.c_str(), mode & (R_OK | W_OK)) == 0;
}

bool AccessDir(const CUnicodeString& path)
{
    if (path.IsEmpty()) return false;
    struct stat info;
    return ::stat(native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

unsigned GetAttributes(const CUnicodeString& path)
{
    struct stat info;
    const std::string p = native(path);
    if (p.empty() || ::stat(p.c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
    unsigned attributes = 0;
    if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (::access(p.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
    // The path is made full first because "." would otherwise look hidden and "/a/.git/" would
    // have an empty name part.
    if (GetNameExt(MakeFullPath(path)).StartsWith(u".")) attributes |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL stands alone: it is returned when no other bit applies.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

CUnicodeString GetCurrentDir()
{
    // With a null buffer and size 0 glibc allocates as much as the path needs; the smart pointer
    // frees it even if the conversion throws.
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd) GenerateCheckLastError();
    return CUnicodeString::FromUtf8(cwd.get());
}

void ChangeDir(const CUnicodeString& path)
{
    // The working directory belongs to the whole process, so this also changes what relative paths
    // mean in other threads.
    if (::chdir(native(path).c_str()) != 0) ThrowFileException(path, errno);
}

namespace {

// A mask knows only "*" and "?"; brackets and backslashes are plain characters of a name, so
// they are escaped before the mask becomes a pattern of fnmatch.
std::string wildcardPattern(const CUnicodeString& mask)
{
    std::string pattern;
    for (const char ch : native(mask)) {
        // For example "a[1]*" becomes "a\[1\]*", which matches "a[1].txt" but not "a1.txt".
        if (ch == '[' || ch == ']' || ch == '\\') pattern += '\\';
        pattern += ch;
    }
    return pattern;
}

} // namespace

bool MatchesMask(const CUnicodeString& name, const CUnicodeString& masks)
{
    const std::string n = native(name);
    int from = 0;
    while (from <= masks.Length()) {
        int end = masks.Find(u';', from);
        if (end < 0) end = masks.Length();
        CUnicodeString mask = masks.Mid(from, end - from);
        mask.Trim();
        // fnmatch would demand a real dot for "*.*" and miss names such as "Makefile".
        if (mask == u"*.*") mask = u"*";
        // Empty masks are skipped, so an empty list matches nothing. With flags 0 a "*" also
        // matches a leading dot, so hidden names are found.
        if (!mask.IsEmpty() && ::fnmatch(wildcardPattern(mask).c_str(), n.c_str(), 0) == 0) return true;
        from = end + 1;
    }
    return false;
}

namespace {

// Returns false when the callback stopped the listing.
bool listFolder(const CUnicodeString& folder, const CUnicodeString& masks, unsigned flags,
    const TListCallback& callback, CArray<CUnicodeString>& result, bool top)
{
    // The callback is asked before the folder is opened, so it also hears of folders that turn out
    // to be unreadable.
    if (callback && !callback(folder)) return false;
    DIR* dir = ::opendir(native(folder).c_str());
    if (!dir) {
        if (top) ThrowFileException(folder, errno);
        return true;
    }
    // All names are collected and the folder is closed before any recursion, so a deep tree does
    // not hold one open handle per level.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const CUnicodeString nameText = CUnicodeString::FromUtf8(name);
        const CUnicodeString path = MergePath(folder, nameText);
        struct stat info;
        if (::stat(native(path).c_str(), &info) != 0) continue; // vanished or a dangling link
        const bool isDir = S_ISDIR(info.st_mode);
        // The masks decide what is listed, not what is entered: with "*.txt" the sub-folder "src"
        // is not listed, but its files are still searched.
        if ((isDir ? (flags & LF_Dirs) : (flags & LF_Files)) && MatchesMask(nameText, masks)) result.Add(path);
        if (isDir && (flags & LF_Recursive)) {
            struct stat linkInfo;
            // stat above followed the link, so lstat is needed to recognise one. Not entering
            // linked folders keeps a link to a parent from recursing endlessly.
            if (::lstat(native(path).c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) continue;
            if (!listFolder(path, masks, flags, callback, result, false)) return false;
        }
    }
    return true;
}

} // namespace

CArray<CUnicodeString> GetFilesInDirEx(const CUnicodeString& folder, const CUnicodeString& masks, unsigned flags,
    const TListCallback& callback)
{
    CArray<CUnicodeString> result;
    // Starting from a full path makes every result a full path. When the callback stops the
    // listing, the entries found so far are returned.
    listFolder(MakeFullPath(folder), masks, flags, callback, result, true);
    return result;
}

CUnicodeString GetSpecialFolder(int folder, bool create)
{
    CUnicodeString path;
    auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value ? CUnicodeString::FromUtf8(value) : CUnicodeString();
    };
    switch (folder) {
    case SF_SharedDocuments: {
        CUnicodeString dirs = environment("XDG_DATA_DIRS");
        // "/opt/share:/usr/share" gives "/opt/share"; an empty first entry falls back to the
        // default below.
        const int colon = dirs.Find(u':');
        path = colon >= 0 ? dirs.Left(colon) : dirs;
        if (path.IsEmpty()) path = u"/usr/local/share";
        break;
    }
    case SF_UserDocuments:
        path = environment("XDG_DOCUMENTS_DIR");
        if (path.IsEmpty()) {
            const CUnicodeString home = environment("HOME");
            if (home.IsEmpty()) GenerateCheck(ERR_SYSTEM, u"HOME is not set");
            path = MergePath(home, u"Documents");
        }
        break;
    default:
        TOBJ_INTERNAL_ERROR();
    }
    if (create) CreateDirs(path);
    return path;
}

void CreateDir(const CUnicodeString& path)
{
    if (::mkdir(native(path).c_str(), 0777) != 0) {
        // errno is saved first because the stat inside AccessDir may overwrite it.
        const int error = errno;
        // mkdir also reports EEXIST for a plain file, so the path must prove to be a folder. This
        // also accepts a folder that another process made in the meantime.
        if (error == EEXIST && AccessDir(path)) return;
        ThrowFileException(path, error);
    }
}

void CreateDirs(const CUnicodeString& path)
{
    const CUnicodeString full = MakeFullPath(path);
    // Starting at 1 skips the root separator that MakeFullPath guarantees. "/a/b" is handled as
    // "/a", then "/a/b", so each parent exists before its child is made.
    int from = 1;
    while (from <= full.Length()) {
        int slash = full.Find(u'/', from);
        if (slash < 0) slash = full.Length();
        const CUnicodeString part = full.Left(slash);
        if (!AccessDir(part)) CreateDir(part);
        from = slash + 1;
    }
}

void CopyFile(const CUnicodeString& from, const CUnicodeString& to, bool failIfExists)
{
    // The source is opened before the target is touched, so a missing source leaves an existing
    // target as it was.
    CFile source(from, CFile::OF_Read);
    struct stat info, targetInfo;
    if (::stat(native(from).c_str(), &info) != 0) ThrowFileException(from, errno);
    // Copying a file onto itself would empty it before reading it.
    if (::stat(native(to).c_str(), &targetInfo) == 0 && targetInfo.st_dev == info.st_dev &&
        targetInfo.st_ino == info.st_ino)
        ThrowFileException(to, failIfExists ? EEXIST : EINVAL);
    CFile target(to, CFile::OF_CreateNew | (failIfExists ? CFile::OF_Exclusive : 0u));
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type. They are
    // applied by chmod at the end, which the umask does not reduce.
    const mode_t mode = info.st_mode & 07777;
    char buffer[65536];
    for (;;) {
        const int n = source.Read(buffer, sizeof buffer);
        if (n == 0) break;
        target.Write(buffer, n);
    }
    target.Close();
    ::chmod(native(to).c_str(), mode);
}

void DeleteFile(const CUnicodeString& path)
{
    // The check gives folders one definite error, EISDIR. AccessDir follows links, so a link to a
    // folder is refused as well.
    if (AccessDir(path)) ThrowFileException(path, EISDIR);
    if (::unlink(native(path).c_str()) != 0) ThrowFileException(path, errno);
}

void RemoveDir(const CUnicodeString& path)
{
    if (::rmdir(native(path).c_str()) != 0) ThrowFileException(path, errno);
}

void Rename(const CUnicodeString& from, const CUnicodeString& to)
{
    // The exception names the source even when the target is the cause; a move to another file
    // system fails with EXDEV.
    if (::rename(native(from).c_str(), native(to).c_str()) != 0) ThrowFileException(from, errno);
}

} // namespace FileSystem
} // namespace TObj
