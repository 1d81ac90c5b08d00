#include "teppaobj/CRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/QuotedText.h"

namespace TObj {

namespace {

const char* const hiveNames[3] = {"installation", "user", "machine"};
const char* const hiveFolderName = "PraxelStudio";
// A settings file is a few kilobytes; anything far larger is not one of ours.
const off_t maxHiveFileSize = 64 * 1024 * 1024;
// Registry keys are at most 512 levels deep on Windows; a longer one is a broken key, not data.
const int maxKeyComponents = 512;

const CError ERR_SETTINGS_FILE_DAMAGED("ERR_SETTINGS_FILE_DAMAGED");
const CError ERR_SETTINGS_FILE_KEPT("ERR_SETTINGS_FILE_KEPT");
const CError ERR_SETTINGS_FILE_UNREADABLE("ERR_SETTINGS_FILE_UNREADABLE");

// The texts above when the resource module does not define them.
CUnicodeString errorText(const CError& error, const char16_t* fallback, const CUnicodeString& p1,
    const CUnicodeString& p2, const CUnicodeString& p3 = {})
{
    const CUnicodeString params[] = {p1, p2, p3};
    return SubstituteParams(error.IsDefined() ? error.UnicodeStr() : CUnicodeString(fallback), params, 3);
}

CUnicodeString systemText(int errorCode) { return CUnicodeString(std::strerror(errorCode)); }

// ---- The lock and the warnings found while it was held ----

// Function statics: a global setting may be read while other globals are still being built.
std::recursive_mutex& settingsLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<CUnicodeString>& pendingWarnings() // guarded by the lock
{
    static std::vector<CUnicodeString> warnings;
    return warnings;
}

thread_local int t_lockDepth = 0;

void addWarning(const CUnicodeString& text) { pendingWarnings().push_back(text); }

// ---- Keys ----

bool isControl(char16_t ch) { return ch < 0x20 || ch == 0x7f; }

// Splits a key at its backslashes, dropping empty components. Checks nothing: a file's keys are
// judged by the parser, the program's own by appendKeyComponents.
void splitKey(const CUnicodeString& key, std::vector<CUnicodeString>& components)
{
    int start = 0;
    const int length = key.Length();
    for (int i = 0; i <= length; i++) {
        if (i < length && key[i] != u'\\') continue;
        if (i > start) components.push_back(key.Mid(start, i - start));
        start = i + 1;
    }
}

// A key the program names: a control character or a key too deep is a fault of the program.
void appendKeyComponents(const CUnicodeString& key, std::vector<CUnicodeString>& components)
{
    for (int i = 0; i < key.Length(); i++)
        if (isControl(key[i])) TOBJ_INTERNAL_ERROR();
    splitKey(key, components);
    if (static_cast<int>(components.size()) > maxKeyComponents) TOBJ_INTERNAL_ERROR();
}

CUnicodeString joinKey(const std::vector<CUnicodeString>& components)
{
    CUnicodeString key;
    for (size_t i = 0; i < components.size(); i++) {
        if (i > 0) key += u'\\';
        key += components[i];
    }
    return key;
}

CUnicodeString normalizeKey(const CUnicodeString& key)
{
    std::vector<CUnicodeString> components;
    appendKeyComponents(key, components);
    return joinKey(components);
}

CUnicodeString& rootKey()
{
    static CUnicodeString root;
    return root;
}

// The lookup form of keys and names: Windows compares them without regard to case.
CUnicodeString fold(const CUnicodeString& text) { return text.Lower(); }

// ---- The file format ----

struct CValue {
    CUnicodeString name;
    CUnicodeString value;
};

struct CSection {
    CUnicodeString key;
    std::map<CUnicodeString, CValue> values; // by folded name
};

using CHiveData = std::map<CUnicodeString, CSection>; // by folded key


// A quoted string; control characters and unpaired surrogates are escaped so that every UTF-16
// text comes back unchanged.
void appendQuoted(std::string& out, const CUnicodeString& text) { out += QuoteText(text).ToUtf8(); }

std::string serialize(const CHiveData& data, const char* hiveName)
{
    std::string out;
    out += "# Praxel Studio settings: the ";
    out += hiveName;
    out += " hive. UTF-8 text, one [registry key] per section and one \"name\" = \"value\" a line;\n"
           "# quoted texts take the escapes \\\\ \\\" \\n \\r \\t \\uXXXX. Written by the program.\n";
    for (const auto& [folded, section] : data) {
        if (section.values.empty()) continue;
        out += "\n[";
        out += section.key.ToUtf8();
        out += "]\n";
        for (const auto& [foldedName, value] : section.values) {
            appendQuoted(out, value.name);
            out += " = ";
            appendQuoted(out, value.value);
            out += '\n';
        }
    }
    return out;
}

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF, no NUL.
bool isValidUtf8(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c == 0) return false;
        if (c < 0x80) { i++; continue; }
        int extra;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        if (i + static_cast<size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; k++) {
            if ((p[i + static_cast<size_t>(k)] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

class CParser {
public:
    // Fills `data`; on failure `error` tells what and where.
    bool Parse(const std::string& bytes, CHiveData& data, CUnicodeString& error)
    {
        if (!isValidUtf8(bytes)) {
            error = u"not UTF-8 text";
            return false;
        }
        CUnicodeString text = CUnicodeString::FromUtf8(bytes);
        if (!text.IsEmpty() && text[0] == 0xFEFF) text.Delete(0);
        const std::u16string& s = text.Str();
        CSection* section = nullptr;
        int lineNumber = 0;
        for (size_t start = 0; start <= s.size();) {
            size_t end = s.find(u'\n', start);
            if (end == std::u16string::npos) end = s.size();
            lineNumber++;
            m_line = CUnicodeString(std::u16string_view(s).substr(start, end - start));
            m_pos = 0;
            if (!parseLine(data, section)) {
                error = CUnicodeString(u"line ") + CUnicodeString::FromInt(lineNumber) + u": " + m_error;
                return false;
            }
            start = end + 1;
        }
        return true;
    }

private:
    CUnicodeString m_line;
    int m_pos = 0;
    CUnicodeString m_error;

    bool fail(const char16_t* what)
    {
        m_error = what;
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_line.Length() && (m_line[m_pos] == u' ' || m_line[m_pos] == u'\t' || m_line[m_pos] == u'\r'))
            m_pos++;
    }

    bool parseLine(CHiveData& data, CSection*& section)
    {
        skipSpace();
        if (m_pos == m_line.Length() || m_line[m_pos] == u'#' || m_line[m_pos] == u';') return true;
        if (m_line[m_pos] == u'[') {
            CUnicodeString rest = m_line.Mid(m_pos + 1);
            rest.TrimRight();
            if (rest.IsEmpty() || rest.Last() != u']') return fail(u"a section header must end with \"]\"");
            rest.Delete(rest.Length() - 1);
            for (int i = 0; i < rest.Length(); i++)
                if (isControl(rest[i])) return fail(u"control character in a key");
            std::vector<CUnicodeString> components;
            splitKey(rest, components);
            if (components.empty()) return fail(u"empty key");
            if (static_cast<int>(components.size()) > maxKeyComponents) return fail(u"key too deep");
            const CUnicodeString key = joinKey(components);
            CSection& s = data[fold(key)];
            if (s.key.IsEmpty()) s.key = key;
            section = &s;
            return true;
        }
        if (m_line[m_pos] != u'"') return fail(u"expected a section header or a quoted name");
        if (!section) return fail(u"value before the first section header");
        CValue value;
        if (!parseQuoted(value.name)) return false;
        skipSpace();
        if (m_pos == m_line.Length() || m_line[m_pos] != u'=') return fail(u"expected \"=\" after the name");
        m_pos++;
        skipSpace();
        if (m_pos == m_line.Length() || m_line[m_pos] != u'"') return fail(u"expected a quoted value");
        if (!parseQuoted(value.value)) return false;
        skipSpace();
        if (m_pos != m_line.Length()) return fail(u"unexpected text after the value");
        section->values[fold(value.name)] = std::move(value);
        return true;
    }

    bool parseQuoted(CUnicodeString& out)
    {
        size_t pos = static_cast<size_t>(m_pos);
        const TQuotedTextError error = ReadQuotedText(m_line.Str(), pos, out, false);
        m_pos = static_cast<int>(pos);
        switch (error) {
        case QTE_None: return true;
        case QTE_Unterminated: return fail(u"unterminated quoted text");
        case QTE_ControlCharacter: return fail(u"control character in quoted text");
        case QTE_BadUnicodeEscape: return fail(u"bad \\u escape");
        case QTE_UnknownEscape: return fail(u"unknown escape");
        }
        return fail(u"unknown escape");
    }
};

// ---- Files ----

struct CFileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeSec = 0;
    long mtimeNsec = 0;

    static CFileIdentity Of(const struct stat& st)
    {
        CFileIdentity id;
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        id.mtimeSec = st.st_mtim.tv_sec;
        id.mtimeNsec = st.st_mtim.tv_nsec;
        return id;
    }
    friend bool operator==(const CFileIdentity&, const CFileIdentity&) = default;
};

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates the folder and its missing parents; errno is kept on failure.
bool makeDirectories(const std::string& dir, mode_t mode)
{
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    if (errno != ENOENT) return false;
    const std::string parent = directoryOf(dir);
    if (parent != dir && !makeDirectories(parent, mode)) return false;
    return mkdir(dir.c_str(), mode) == 0 || errno == EEXIST;
}

// Reads the whole file through an open descriptor; false with errno on failure.
bool readAll(int fd, off_t size, std::string& out)
{
    out.clear();
    out.reserve(static_cast<size_t>(size));
    char buffer[65536];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, static_cast<size_t>(n));
        if (static_cast<off_t>(out.size()) > maxHiveFileSize) {
            errno = EFBIG;
            return false;
        }
    }
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// "<file>.damaged-<UTC time>", with a number added when that name is taken.
std::string damagedName(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = path + ".damaged-" + stamp;
    struct stat st;
    for (int n = 2; lstat(name.c_str(), &st) == 0; n++) name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

// Temporary files are "<file>.tmp-<pid>-<n>"; those of processes that are gone were left by an
// interrupted write and hold nothing the saved file lacks.
void removeStaleTemporaries(const std::string& path)
{
    const std::string prefix = fileNameOf(path) + ".tmp-";
    const std::string dir = directoryOf(path);
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = readdir(d)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            unlink((dir + "/" + name).c_str());
    }
    closedir(d);
}

std::string executableDirectory()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    return directoryOf(std::string(buffer, static_cast<size_t>(n)));
}

std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    struct passwd pwd;
    struct passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &pwd, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir) return result->pw_dir;
    return "/tmp";
}

bool fileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::unique_ptr<CRegistry>& processRegistry()
{
    static std::unique_ptr<CRegistry> registry;
    return registry;
}

} // namespace

// ---- The hives ----

struct CRegistry::CHive {
    std::string path;
    const char* name = "";
    bool isPrivate = false; // the user's: readable by its owner only

    bool checked = false;
    bool cleaned = false;
    CFileIdentity identity;
    CHiveData data;
    // Set while the file exists but cannot be used; writing then would destroy it.
    int blockedError = 0;

    // Reads the file again when it changed since it was last read or written (another process
    // or another registry object may have written it).
    void Refresh()
    {
        struct stat st;
        CFileIdentity current;
        if (stat(path.c_str(), &st) == 0) {
            current = CFileIdentity::Of(st);
        } else if (errno != ENOENT) {
            // Not reachable (a folder without access): report it once, not on every read.
            if (checked && blockedError == errno) return;
            Load();
            return;
        }
        if (checked && current == identity) return;
        Load();
    }

    void Load()
    {
        checked = true;
        blockedError = 0;
        data.clear();
        identity = CFileIdentity();
        if (!cleaned) {
            cleaned = true;
            removeStaleTemporaries(path);
        }
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return;
            const int openError = errno;
            // Remember what was there, so that the problem is reported once and not on every read.
            if (struct stat st; stat(path.c_str(), &st) == 0) identity = CFileIdentity::Of(st);
            block(openError);
            return;
        }
        struct stat st;
        std::string bytes;
        const bool statOk = fstat(fd, &st) == 0;
        bool ok = statOk;
        if (ok && !S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            ok = false;
        }
        if (ok && st.st_size > maxHiveFileSize) {
            errno = EFBIG;
            ok = false;
        }
        ok = ok && readAll(fd, st.st_size, bytes);
        const int readError = errno;
        close(fd);
        if (statOk) identity = CFileIdentity::Of(st);
        if (!ok) {
            block(readError);
            return;
        }

        CHiveData parsed;
        CUnicodeString problem;
        bool parsedWell = false;
        try {
            parsedWell = CParser().Parse(bytes, parsed, problem);
        } catch (const CException&) {
            // Whatever the file holds, it must not stop the program from starting.
            problem = u"unreadable content";
        }
        if (parsedWell) {
            data = std::move(parsed);
            return;
        }
        // Damaged: keep it for the user under another name and go on with the defaults.
        const std::string aside = damagedName(path);
        if (rename(path.c_str(), aside.c_str()) == 0) {
            addWarning(errorText(ERR_SETTINGS_FILE_DAMAGED,
                u"The settings file \"%1\" is damaged (%2). It was set aside as \"%3\"; the default settings are used.",
                CUnicodeString(path), problem, CUnicodeString(aside)));
            identity = CFileIdentity();
            return;
        }
        const int renameError = errno;
        addWarning(errorText(ERR_SETTINGS_FILE_KEPT,
            u"The settings file \"%1\" is damaged (%2) and cannot be set aside: %3. The default settings are used; "
            u"the file is left as it is and settings are not saved into it.",
            CUnicodeString(path), problem, systemText(renameError)));
        blockedError = renameError;
    }

    void block(int errorCode)
    {
        blockedError = errorCode ? errorCode : EIO;
        addWarning(errorText(ERR_SETTINGS_FILE_UNREADABLE,
            u"The settings file \"%1\" cannot be read: %2. The default settings are used; "
            u"the file is left as it is and settings are not saved into it.",
            CUnicodeString(path), systemText(blockedError)));
    }

    // Writes the data to a temporary file, flushes it to the disk and renames it over the
    // hive file, so that the file always holds either the old or the new settings.
    void Write(const CHiveData& newData)
    {
        static unsigned counter = 0;
        const std::string text = serialize(newData, name);
        const std::string dir = directoryOf(path);
        if (!makeDirectories(dir, isPrivate ? 0700 : 0755)) ThrowFileException(CUnicodeString(path), errno);
        const std::string temporary =
            path + ".tmp-" + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(++counter);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, isPrivate ? 0600 : 0644);
        if (fd < 0) ThrowFileException(CUnicodeString(path), errno);
        struct stat st;
        bool ok = writeAll(fd, text) && fsync(fd) == 0 && fstat(fd, &st) == 0;
        int error = errno;
        if (close(fd) != 0 && ok) {
            ok = false;
            error = errno;
        }
        if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) {
            unlink(temporary.c_str());
            ThrowFileException(CUnicodeString(path), error);
        }
        // The rename itself reaches the disk with the folder.
        if (const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
            fsync(dirFd);
            close(dirFd);
        }
        identity = CFileIdentity::Of(st);
        checked = true;
    }
};

namespace {

// Held while a hive file is read, changed and written back: each write replaces the whole file,
// so a write of another process that falls between our read and our rename would be lost.
// The lock is an advisory lock on "<file>.lock" beside the hive file; it goes with the process.
class CHiveFileLock {
public:
    CHiveFileLock(const std::string& path, bool isPrivate)
    {
        if (!makeDirectories(directoryOf(path), isPrivate ? 0700 : 0755)) ThrowFileException(CUnicodeString(path), errno);
        const std::string lockPath = path + ".lock";
        m_fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, isPrivate ? 0600 : 0644);
        // Failures name the hive file: that is the file the user knows.
        if (m_fd < 0) ThrowFileException(CUnicodeString(path), errno);
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            close(m_fd);
            ThrowFileException(CUnicodeString(path), error);
        }
    }
    ~CHiveFileLock() { close(m_fd); }
    CHiveFileLock(const CHiveFileLock&) = delete;
    CHiveFileLock& operator=(const CHiveFileLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

CRegistry::CRegistry(const CHiveFiles& files)
{
    for (int i = 0; i < 3; i++) {
        m_hives[i] = std::make_unique<CHive>();
        m_hives[i]->path = files[static_cast<size_t>(i)];
        m_hives[i]->name = hiveNames[i];
        m_hives[i]->isPrivate = i == ST_User;
        TOBJ_PRESUME(!m_hives[i]->path.empty());
    }
}

CRegistry::~CRegistry() = default;

CRegistry::CHiveFiles CRegistry::HiveFilesFromEnvironment()
{
    CHiveFiles files;
    if (const char* dir = std::getenv("PRAXEL_SETTINGS_DIR"); dir && *dir) {
        for (size_t i = 0; i < 3; i++) files[i] = std::string(dir) + "/" + hiveNames[i] + "/" + hiveNames[i] + ".settings";
        return files;
    }
    // XDG asks to ignore a relative configuration folder.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string userDir =
        (config && config[0] == '/') ? std::string(config) : homeDirectory() + "/.config";
    files[ST_User] = userDir + "/" + hiveFolderName + "/user.settings";
    const std::string programDir = executableDirectory();
    for (const TSetupType type : {ST_Installation, ST_Machine}) {
        const std::string fileName = std::string(hiveNames[type]) + ".settings";
        const std::string besideProgram = programDir + "/" + fileName;
        const std::string system = std::string("/etc/") + hiveFolderName + "/" + fileName;
        files[type] = (!fileExists(besideProgram) && fileExists(system)) ? system : besideProgram;
    }
    return files;
}

CRegistry::CHive& CRegistry::hive(TSetupType type) const
{
    TOBJ_PRESUME(type >= ST_Installation && type <= ST_Machine);
    return *m_hives[type];
}

const std::string& CRegistry::HiveFile(TSetupType type) const { return hive(type).path; }

bool CRegistry::GetValue(TSetupType type, const CUnicodeString& key, const CUnicodeString& name, CUnicodeString& value)
{
    CSettingsCacheLock lock;
    CHive& h = hive(type);
    h.Refresh();
    const auto section = h.data.find(fold(normalizeKey(key)));
    if (section == h.data.end()) return false;
    const auto found = section->second.values.find(fold(name));
    if (found == section->second.values.end()) return false;
    value = found->second.value;
    return true;
}

void CRegistry::SetValue(TSetupType type, const CUnicodeString& key, const CUnicodeString& name, const CUnicodeString& value)
{
    CSettingsCacheLock lock;
    CHive& h = hive(type);
    h.Refresh();
    if (h.blockedError) ThrowFileException(CUnicodeString(h.path), h.blockedError);
    const CUnicodeString normalKey = normalizeKey(key);
    TOBJ_PRESUME(!normalKey.IsEmpty());
    const CUnicodeString foldedKey = fold(normalKey);
    const CUnicodeString foldedName = fold(name);
    if (const auto section = h.data.find(foldedKey); section != h.data.end()) {
        const auto found = section->second.values.find(foldedName);
        if (found != section->second.values.end() && found->second.value == value) return;
    }
    // Under the file lock, the file is read again when another process changed it meanwhile.
    const CHiveFileLock fileLock(h.path, h.isPrivate);
    h.Refresh();
    if (h.blockedError) ThrowFileException(CUnicodeString(h.path), h.blockedError);
    CHiveData newData = h.data;
    CSection& section = newData[foldedKey];
    if (section.key.IsEmpty()) section.key = normalKey;
    CValue& stored = section.values[foldedName];
    if (stored.name.IsEmpty()) stored.name = name;
    stored.value = value;
    h.Write(newData);
    h.data = std::move(newData);
}

// ---- The process registry and the root ----

CRegistry& GetSettingsRegistry()
{
    CSettingsCacheLock lock;
    auto& registry = processRegistry();
    if (!registry) registry = std::make_unique<CRegistry>(CRegistry::HiveFilesFromEnvironment());
    return *registry;
}

void ResetSettingsRegistry()
{
    CSettingsCacheLock lock;
    processRegistry().reset();
}

void SetRegistryRoot(const CUnicodeString& root)
{
    const CUnicodeString key = normalizeKey(root);
    TOBJ_PRESUME(!key.IsEmpty());
    CSettingsCacheLock lock;
    rootKey() = key;
}

CUnicodeString GetRegistryRoot()
{
    CSettingsCacheLock lock;
    return rootKey();
}

CUnicodeString MakeRegistryKey(TSetupType type, const CUnicodeString& section)
{
    std::vector<CUnicodeString> components;
    if (type != ST_Machine) {
        const CUnicodeString root = GetRegistryRoot();
        // Settings below the root are read on demand; reading one before the root is known is a bug.
        TOBJ_PRESUME(!root.IsEmpty());
        appendKeyComponents(root, components);
    }
    appendKeyComponents(section, components);
    TOBJ_PRESUME(!components.empty());
    return joinKey(components);
}

// ---- The lock ----

CSettingsCacheLock::CSettingsCacheLock()
{
    settingsLock().lock();
    t_lockDepth++;
}

CSettingsCacheLock::~CSettingsCacheLock()
{
    std::vector<CUnicodeString> warnings;
    if (t_lockDepth == 1) warnings.swap(pendingWarnings());
    t_lockDepth--;
    settingsLock().unlock();
    for (const CUnicodeString& text : warnings) {
        try {
            Warning(text);
        } catch (...) {
            // A handler that fails must not turn a settings read into a crash in a destructor.
        }
    }
}

} // namespace TObj
