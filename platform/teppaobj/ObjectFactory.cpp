/*
 * Creates objects by name from registered creator functions. A name can instead be tied to a
 * module path; the first request for it loads the module and then looks again for a creator, which
 * the module is expected to have registered while loading. Creators, delayed names and loaded
 * modules share one lock.
 */
#include "teppaobj/ObjectFactory.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/Trace.h"

namespace TObj {

namespace {

struct CFactory {
    // Recursive because dlopen runs a module's static initialisers on this thread while the lock
    // is held, and these may call RegisterObjectCreator.
    std::recursive_mutex lock;
    std::unordered_map<std::string, TObjectCreator> creators;
    std::unordered_map<std::string, std::string> delayLoaded; // object name -> module path
    std::unordered_map<std::string, void*> modules;          // module path -> handle
};

CFactory& factory()
{
    // Built on first use, so registrations from static initialisers find it ready whatever their
    // order.
    static CFactory instance;
    return instance;
}

bool loadModuleLocked(CFactory& f, const std::string& givenPath)
{
    // dlopen looks a name without a "/" up in the system's library folders, which could load a
    // different library of the same name: a module path is always taken from the file system.
    const std::string path = givenPath.find('/') == std::string::npos
        ? FileSystem::MakeFullPath(CUnicodeString::FromUtf8(givenPath)).ToUtf8()
        : givenPath;
    if (f.modules.count(path)) return f.modules[path] != nullptr;
    // RTLD_GLOBAL so that engine modules can share each other's symbols.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* reason = dlerror();
        Trace(CUnicodeString("LoadModule: ") + CUnicodeString(reason ? reason : path.c_str()));
        return false;
    }
    // Just successful loads are recorded, so a failed one is tried again at the next request. The
    // handle stays open because creators may point into the module's code.
    f.modules[path] = handle;
    return true;
}

} // namespace

void RegisterObjectCreator(const char* name, TObjectCreator creator)
{
    if (!name || !creator) TOBJ_INTERNAL_ERROR();
    auto& f = factory();
    std::lock_guard guard(f.lock);
    // A later registration under the same name replaces the earlier one.
    f.creators[name] = creator;
}

bool IsObjectRegistered(const char* name)
{
    if (!name) return false;
    auto& f = factory();
    std::lock_guard guard(f.lock);
    // A delayed name counts before its module is loaded, whereas GetRegisteredObjectNames lists
    // creators alone.
    return f.creators.count(name) != 0 || f.delayLoaded.count(name) != 0;
}

std::vector<std::string> GetRegisteredObjectNames()
{
    auto& f = factory();
    std::lock_guard guard(f.lock);
    std::vector<std::string> names;
    names.reserve(f.creators.size());
    for (const auto& [name, creator] : f.creators) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

CPtr<IObject> DoCreateObject(const char* name)
{
    if (!name) TOBJ_INTERNAL_ERROR();
    auto& f = factory();
    TObjectCreator creator = nullptr;
    {
        std::lock_guard guard(f.lock);
        auto it = f.creators.find(name);
        if (it == f.creators.end()) {
            // The search is repeated after loading, since new registrations may have changed the
            // map and made the old iterator invalid.
            auto module = f.delayLoaded.find(name);
            if (module != f.delayLoaded.end() && loadModuleLocked(f, module->second))
                it = f.creators.find(name);
        }
        if (it != f.creators.end()) creator = it->second;
    }
    if (!creator) GenerateCheck(ERR_UNKNOWN_OBJECT, CUnicodeString(name));
    // The creator runs after the lock is released, so a slow constructor does not block other
    // threads' use of the factory.
    CPtr<IObject> object(creator());
    if (!object) GenerateCheck(ERR_UNKNOWN_OBJECT, CUnicodeString(name));
    return object;
}

CPtr<IObject> DoCreateObject(const CUnicodeString& name) { return DoCreateObject(name.ToUtf8().c_str()); }

void RegisterDelayLoadedObjectModule(const CUnicodeString& objectName, const CUnicodeString& modulePath)
{
    auto& f = factory();
    std::lock_guard guard(f.lock);
    // The path is kept as given; a bare file name is resolved at load time against the working
    // directory of that moment.
    f.delayLoaded[objectName.ToUtf8()] = modulePath.ToUtf8();
}

bool LoadModule(const CUnicodeString& modulePath)
{
    auto& f = factory();
    std::lock_guard guard(f.lock);
    return loadModuleLocked(f, modulePath.ToUtf8());
}

void CopyObject(IObject* target, const IObject* source)
{
    TOBJ_PRESUME(target != nullptr && source != nullptr);
    auto* copyable = dynamic_cast<ICopyableObject*>(target);
    // The dynamic types must be identical, not merely related, so CopyFrom receives an object of
    // the target's own class.
    TOBJ_PRESUME(copyable != nullptr && typeid(*target) == typeid(*source));
    copyable->CopyFrom(*source);
}

} // namespace TObj
