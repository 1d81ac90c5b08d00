#pragma once
// The studio reaches the engine only through objects created by name (MorvathStudio/ObjectNames.h)
// and the interfaces they implement. A null object or a failed cast between engine interfaces is
// an internal error.
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

// Creates an engine object by name as the wanted interface.
template <class T>
TObj::CPtr<T> CreateEngineObject(const char* name)
{
    TObj::CPtr<TObj::IObject> object = TObj::DoCreateObject(name);
    if (!object) TOBJ_INTERNAL_ERROR();
    return TObj::CheckedCast<T>(object);
}

// Narrows an engine object to another of its interfaces; null stays null.
template <class To, class From>
TObj::CPtr<To> EngineCast(const TObj::CPtr<From>& from)
{
    return TObj::CheckedCast<To>(from);
}

// Narrows a plain engine pointer that must be there: a null one or a failed cast is an
// internal error.
template <class To, class From>
To* EngineObjectAs(From* from)
{
    To* to = dynamic_cast<To*>(from);
    if (to == nullptr) TOBJ_INTERNAL_ERROR();
    return to;
}
