#pragma once
// Object factory: objects are created by name. Creators register themselves with a name;
// a module listed as serving a name is loaded (dlopen) the first time that name is created.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

#include <string>
#include <vector>

namespace TObj {

using TObjectCreator = IObject* (*)();

// Registers a creator; a second registration of the same name replaces the first.
void RegisterObjectCreator(const char* name, TObjectCreator creator);
bool IsObjectRegistered(const char* name);
// Names of every creator registered so far (not the delay-loaded ones), sorted; the profiler
// lists what a module registered by comparing this before and after loading it.
std::vector<std::string> GetRegisteredObjectNames();
// Creates an object by name; an unknown name, a module that cannot load or a creator that
// returns null raises ERR_UNKNOWN_OBJECT with the name.
CPtr<IObject> DoCreateObject(const char* name);
CPtr<IObject> DoCreateObject(const CUnicodeString& name);

// Creates the object and casts it to the wanted interface; a failed cast is an internal error.
template <class T>
CPtr<T> CreateObject(const char* name)
{
    return CheckedNonNullCast<T>(DoCreateObject(name));
}

// Tells the factory that `modulePath` serves `objectName`; the module is loaded on first use.
void RegisterDelayLoadedObjectModule(const CUnicodeString& objectName, const CUnicodeString& modulePath);
// Loads a module now; its static registrations run. Returns false when it cannot be loaded
// (the reason goes to Trace).
bool LoadModule(const CUnicodeString& modulePath);

// Objects that can be copied into another of the same kind implement this.
class ICopyableObject : public virtual IObject {
public:
    virtual void CopyFrom(const IObject& source) = 0;
};
// Copies `source` into `target`; both must be of the same kind.
void CopyObject(IObject* target, const IObject* source);

// Registers a creator at load time of the module that contains it.
struct CObjectRegistrar {
    CObjectRegistrar(const char* name, TObjectCreator creator) { RegisterObjectCreator(name, creator); }
};

} // namespace TObj

// Put in one .cpp of a module: registers `Class` under `name` when the module loads.
#define TOBJ_REGISTER_OBJECT(name, Class)                                                                 \
    static ::TObj::CObjectRegistrar TOBJ_CONCAT_(tobjRegistrar_, __LINE__)(                                \
        name, []() -> ::TObj::IObject* { return new Class(); })
#define TOBJ_CONCAT_(a, b) TOBJ_CONCAT2_(a, b)
#define TOBJ_CONCAT2_(a, b) a##b
