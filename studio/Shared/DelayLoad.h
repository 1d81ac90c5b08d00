#pragma once
// The engine's modules and the object names each serves come from the module profile beside
// the program ("<program>.dlp"), which the profiler tool writes on the first start. At start-up
// every name is registered with the object factory, so a module is loaded only when one of its
// objects is first created.
#include "teppaobj/CArchive.h"
#include "teppaobj/CArray.h"
#include "teppaobj/IObject.h"

namespace DelayLoad {

// Module flags of the profile.
enum : unsigned {
    MF_Optional = 1, // skip the module when its file does not exist
    MF_LoadNow = 2,  // load the module at start-up
    MF_Skip = 4,     // skip the module altogether
};

class CModuleInfo : public TObj::IObject {
public:
    TObj::CUnicodeString FileName; // relative to the program's folder
    unsigned Flags = 0;
    TObj::CArray<TObj::CUnicodeString> ObjectNames;
    // Carried in the file; the studio does not use it.
    TObj::CArray<TObj::CUnicodeString> SecondNames;

    void Serialize(TObj::CArchive& ar);
};

class CProfile : public TObj::IObject {
public:
    int Reserved = 0;
    TObj::CArray<TObj::CPtr<CModuleInfo>> Modules;

    // Both directions; bad data (a wrong magic, a negative count) raises the bad-archive error.
    void Serialize(TObj::CArchive& ar);
};

// What registering a profile does: every name with its module path, then the modules to load.
struct CRegistrationPlan {
    struct CName {
        TObj::CUnicodeString ObjectName;
        TObj::CUnicodeString ModulePath;
    };
    TObj::CArray<CName> Names;
    TObj::CArray<TObj::CUnicodeString> ModulesToLoad;
};

// Makes sure the profile exists (running the profiler under a lock shared by every copy of the
// program), reads it, registers every module and loads those due now.
void RegisterModules(bool loadAll);
// "<program path>.dlp".
TObj::CUnicodeString GetProfilePath();
// The per-user lock file held while the profiler runs: in $XDG_RUNTIME_DIR, else in the
// user's cache folder ($XDG_CACHE_HOME or ~/.cache) under "PraxelStudio".
TObj::CUnicodeString GetProfilingLockPath();
// The profiler beside the program: "ZorivAvudIzorarez".
TObj::CUnicodeString GetProfilerPath(const TObj::CUnicodeString& programPath);
// Starts the profiler, when it exists, and waits for it.
void RunProfiler(const TObj::CUnicodeString& programPath, const TObj::CUnicodeString& profilePath);
// Reads a profile file; a missing or unreadable one raises the check error that tells what to do.
TObj::CPtr<CProfile> ReadProfile(const TObj::CUnicodeString& profilePath);
// The registration of a profile whose modules lie in `moduleFolder`.
CRegistrationPlan PlanRegistration(const CProfile& profile, const TObj::CUnicodeString& moduleFolder, bool loadAll);
// Registers the profile's modules from the program's folder, merged with `baseFolder` when given.
void RegisterProfileModules(const CProfile& profile, const TObj::CUnicodeString& baseFolder, bool loadAll);

} // namespace DelayLoad
