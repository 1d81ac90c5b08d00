// The module profiler: loads each engine module, notes the object names it registers, and
// writes the module profile the program reads at start-up.
//
//   ZorivAvudIzorarez [/NoLogo] "<profile>" /Create:"<program>" [/IfRoot] [/Module:<file>]...
//
// Without /Module the modules are those built with the program. Module files are looked for
// in the program's folder.
#include "CModuleProfile.h"
#include "ProfiledModules.h"

#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct COptions {
    std::string ProfilePath;
    std::string ProgramPath;
    std::vector<std::string> Modules;
    bool Logo = true;
};

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool parseArguments(int argc, char** argv, COptions& options)
{
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        if (argument == "/NoLogo") options.Logo = false;
        else if (argument == "/IfRoot") continue; // the program is always the root component here
        else if (startsWith(argument, "/Create:")) options.ProgramPath = argument.substr(8);
        else if (startsWith(argument, "/Module:")) options.Modules.push_back(argument.substr(8));
        // Paths start with "/" too: anything not an option is the profile path.
        else if (!argument.empty() && options.ProfilePath.empty()) options.ProfilePath = argument;
        else return false;
    }
    return !options.ProfilePath.empty() && !options.ProgramPath.empty();
}

// The names a module registers when it loads.
bool profileModule(const TObj::CUnicodeString& folder, const std::string& fileName, CModuleInfo& module)
{
    module.FileName = TObj::CUnicodeString(fileName);
    const std::vector<std::string> before = TObj::GetRegisteredObjectNames();
    if (!TObj::LoadModule(TObj::FileSystem::MergePath(folder, module.FileName))) return false;
    for (const std::string& name : TObj::GetRegisteredObjectNames())
        if (!std::binary_search(before.begin(), before.end(), name)) module.ObjectNames.Add(TObj::CUnicodeString(name));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [/NoLogo] <profile> /Create:<program> [/IfRoot] [/Module:<file>]...\n", argv[0]);
        return 2;
    }
    if (options.Logo) std::printf("Module profiler\n");
    if (options.Modules.empty())
        for (const char* module : ProfiledModules) options.Modules.push_back(module);
    const TObj::CUnicodeString folder = TObj::FileSystem::GetDrivePath(TObj::CUnicodeString(options.ProgramPath));
    int failures = 0;
    try {
        CModuleProfile profile;
        for (const std::string& fileName : options.Modules) {
            TObj::CPtr<CModuleInfo> module(new CModuleInfo);
            if (!profileModule(folder, fileName, *module)) {
                // Kept in the profile as optional, so that a program without it still starts.
                std::fprintf(stderr, "%s: cannot load %s\n", argv[0], fileName.c_str());
                module->Flags = MF_Optional;
                failures++;
            }
            profile.Modules.Add(module);
        }
        profile.Save(TObj::CUnicodeString(options.ProfilePath));
    } catch (const TObj::CException& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
