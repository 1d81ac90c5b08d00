/*
 * Finds or creates the module profile at start-up and turns it into object factory registrations.
 * RegisterModules drives the work: it runs the profiler under CProfilingLock if the profile cannot
 * be read, loads the file through ReadProfile and hands it to RegisterProfileModules.
 * PlanRegistration decides what to register and load without touching the factory, and
 * RegisterProfileModules then carries the plan out. The Serialize methods serve both reading and
 * writing, so the order of their statements is the file format.
 */
#include "Shared/DelayLoad.h"

#include <fcntl.h>
#include <spawn.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

extern char** environ;

using namespace TObj;

namespace DelayLoad {

namespace {

// Four characters without a terminating zero, so comparisons and writes must give the length 4
// explicitly.
const char Magic[4] = {'D', 'L', 'P', 'F'};
const int ProfileVersion = 1;
const int ModuleVersion = 0;

const CError ERR_SH_MODULE_PROFILE_MISSING("ERR_SH_MODULE_PROFILE_MISSING");

void serializeInt(CArchive& ar, int32_t& value)
{
    if (ar.IsLoading()) ar >> value;
    else ar << value;
}

void serializeStrings(CArchive& ar, CArray<CUnicodeString>& strings)
{
    int32_t count = strings.Size();
    serializeInt(ar, count);
    if (ar.IsLoading()) {
        // The count comes from the file, so it is checked before SetBufferSize reserves room for
        // it.
        if (count < 0) ar.ThrowBadArchive();
        // Every string takes at least its length byte.
        ar.CheckCount(count, 1);
        strings.DeleteAll();
        strings.SetBufferSize(count);
        for (int i = 0; i < count; i++) strings.Add(ar.ReadString());
    } else {
        for (const CUnicodeString& s : strings) ar.WriteString(s);
    }
}

// Callers rely on this not returning: after it they would go on with an unusable descriptor or
// process id.
void raiseErrno(int code)
{
    if (code == ENOMEM) ThrowMemoryException();
    GenerateCheckLastError(code);
}

// The lock that one copy of the program holds while it runs the profiler, so that a second
// copy started meanwhile waits and then finds the profile made. It is per user, as the
// profiler run is; the file is never followed through a link.
class CProfilingLock {
public:
    CProfilingLock()
    {
        const std::string path = GetProfilingLockPath().ToUtf8();
        FileSystem::CreateDirs(FileSystem::GetDrivePath(CUnicodeString(path)));
        // O_CLOEXEC keeps the descriptor out of the spawned profiler. An inherited copy would
        // share the flock and could hold it beyond this process's life.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) raiseErrno(errno);
        // Blocks until the other copy lets go; a signal that interrupts the wait only starts it
        // again.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            // errno is saved because close may overwrite it. The close is done by hand, as the
            // destructor does not run when a constructor throws.
            const int code = errno;
            ::close(m_fd);
            raiseErrno(code);
        }
    }
    // The lock file stays on disk. Deleting it would let a waiting copy lock the removed file
    // while a third creates and locks a new one.
    ~CProfilingLock()
    {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    // A copy would unlock and close the same descriptor twice.
    CProfilingLock(const CProfilingLock&) = delete;
    CProfilingLock& operator=(const CProfilingLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

void CModuleInfo::Serialize(CArchive& ar)
{
    ar.SerializeVersion(ModuleVersion);
    ar.Serialize(FileName);
    // The flags pass through a uint32_t so that their width in the file is fixed.
    uint32_t flags = Flags;
    ar.Serialize(flags);
    Flags = flags;
    serializeStrings(ar, ObjectNames);
    serializeStrings(ar, SecondNames);
}

void CProfile::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        char magic[4];
        ar.Read(magic, 4);
        if (std::string(magic, 4) != std::string(Magic, 4)) ar.ThrowBadArchive();
    } else {
        ar.Write(Magic, 4);
    }
    const int version = ar.SerializeVersion(ProfileVersion);
    int32_t reserved = Reserved;
    // Version 0 files have no reserved field; reading one there would consume the module count
    // instead.
    if (version >= 1) serializeInt(ar, reserved);
    else reserved = 0;
    Reserved = reserved;

    int32_t count = Modules.Size();
    serializeInt(ar, count);
    if (ar.IsLoading()) {
        if (count < 0) ar.ThrowBadArchive();
        // A module record takes at least its version mark, name length, flags and two counts.
        ar.CheckCount(count, 14);
        Modules.DeleteAll();
        Modules.SetBufferSize(count);
        // Empty records are created first, so that the loop below can serve loading and saving
        // alike.
        for (int i = 0; i < count; i++) Modules.Add(CPtr<CModuleInfo>(new CModuleInfo));
    }
    for (const CPtr<CModuleInfo>& module : Modules) module->Serialize(ar);
}

CUnicodeString GetProfilePath() { return FileSystem::ReplaceExt(FileSystem::GetEXEPath(), u".dlp"); }

CUnicodeString GetProfilingLockPath()
{
    const char* const name = "Orvane.DelayLoadProfilingActive.lock";
    // Only an absolute path is accepted; an empty or relative value falls through to the cache
    // folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return CUnicodeString(std::string(runtime) + "/" + name);
    // Not a shared folder such as /tmp, where another user could take the name first and
    // keep every start of the program waiting or failing.
    std::string cache;
    if (const char* folder = std::getenv("XDG_CACHE_HOME"); folder && folder[0] == '/') {
        cache = folder;
    } else {
        const char* home = std::getenv("HOME");
        struct passwd entry;
        struct passwd* found = nullptr;
        // found->pw_dir points into this buffer, so the buffer must live until cache has been
        // built from home.
        char buffer[4096];
        if ((!home || home[0] != '/') && ::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
            home = found->pw_dir;
        cache = std::string(home ? home : "") + "/.cache";
    }
    return CUnicodeString(cache + "/PraxelStudio/" + name);
}

CUnicodeString GetProfilerPath(const CUnicodeString& programPath)
{
    return FileSystem::MergePath(FileSystem::GetDrivePath(programPath), u"ZorivAvudIzorarez");
}

void RunProfiler(const CUnicodeString& programPath, const CUnicodeString& profilePath)
{
    const CUnicodeString profiler = GetProfilerPath(programPath);
    // A missing profiler is not reported here; ReadProfile then raises the error for the missing
    // profile.
    if (!FileSystem::AccessFile(profiler, FileSystem::AM_Exists)) return;
    // The arguments go to the profiler as they are: no shell sees them.
    std::vector<std::string> args = {profiler.ToUtf8(), "/NoLogo", profilePath.ToUtf8(),
        "/Create:" + programPath.ToUtf8(), "/IfRoot"};
    // argv points into the strings of args, so args must not change or go away before the spawn.
    // The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error code directly rather than through errno.
    const int code = ::posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ);
    if (code != 0) raiseErrno(code);
    int status = 0;
    // Waiting until the child ends keeps ReadProfile from seeing a half-written file. The exit
    // status is not examined.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

CPtr<CProfile> ReadProfile(const CUnicodeString& profilePath)
{
    CFile file;
    // Only the opening is covered: errors while reading the contents reach the caller as they are.
    try {
        file.Open(profilePath, CFile::OF_Read);
    } catch (const CFileException&) {
        // Without its profile the studio cannot reach the engine; say how to make one.
        GenerateCheck(ERR_SH_MODULE_PROFILE_MISSING, profilePath, FileSystem::GetEXEPath());
    }
    CPtr<CProfile> profile(new CProfile);
    CArchive ar(file, CArchive::Load, 4096);
    profile->Serialize(ar);
    ar.Close();
    file.Close();
    return profile;
}

CRegistrationPlan PlanRegistration(const CProfile& profile, const CUnicodeString& moduleFolder, bool loadAll)
{
    CRegistrationPlan plan;
    for (const CPtr<CModuleInfo>& module : profile.Modules) {
        const CUnicodeString path = FileSystem::MergePath(moduleFolder, module->FileName);
        // Skip is tested first, so not even loadAll brings such a module in. Flags 3 (optional and
        // load now) with the file absent add nothing; with the file present they add both the
        // names and the load.
        if (module->Flags & MF_Skip) continue;
        if ((module->Flags & MF_Optional) && !FileSystem::AccessFile(path, FileSystem::AM_Exists)) continue;
        for (const CUnicodeString& name : module->ObjectNames) plan.Names.Add({name, path});
        if (loadAll || (module->Flags & MF_LoadNow)) plan.ModulesToLoad.Add(path);
    }
    return plan;
}

void RegisterProfileModules(const CProfile& profile, const CUnicodeString& baseFolder, bool loadAll)
{
    CUnicodeString folder = FileSystem::GetDrivePath(FileSystem::GetEXEPath());
    if (!baseFolder.IsEmpty()) folder = FileSystem::MergePath(folder, baseFolder);
    const CRegistrationPlan plan = PlanRegistration(profile, folder, loadAll);
    // All names are registered before the first module loads, so a module that asks for another's
    // objects while loading finds them known.
    for (const CRegistrationPlan::CName& name : plan.Names) RegisterDelayLoadedObjectModule(name.ObjectName, name.ModulePath);
    for (const CUnicodeString& path : plan.ModulesToLoad) LoadModule(path);
}

void RegisterModules(bool loadAll)
{
    const CUnicodeString profilePath = GetProfilePath();
    if (!FileSystem::AccessFile(profilePath, FileSystem::AM_Read)) {
        // The second test under the lock matters when two copies start together: the one that
        // waited finds the finished profile and does not run the profiler again. The lock ends
        // with this block, before the profile is read.
        CProfilingLock lock;
        if (!FileSystem::AccessFile(profilePath, FileSystem::AM_Read)) RunProfiler(FileSystem::GetEXEPath(), profilePath);
    }
    CPtr<CProfile> profile = ReadProfile(profilePath);
    RegisterProfileModules(*profile, CUnicodeString(), loadAll);
}

} // namespace DelayLoad
