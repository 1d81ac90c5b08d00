#pragma once
// The studio reaches the engine only through objects created by name and the interfaces they
// implement. A null object or a failed cast between engine interfaces is an internal error.
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace EngineObjects {
// The names the studio creates engine objects by.
inline constexpr const char* Project = "Project";
inline constexpr const char* AutoClassificationParamsProfilesServices = "Ellisar.AutoClassificationParamsProfilesServices";
inline constexpr const char* PageAnalysisParams = "Ellisar.PageAnalysisParams";
inline constexpr const char* ImagePreprocessingParams = "Ellisar.ImagePreprocessingParams";
inline constexpr const char* LogoDatabase = "LogoDatabase";
inline constexpr const char* ImageServices = "Image.ImageServices";
inline constexpr const char* ImageTransformationServices = "Image.ImageTransformationServices";
inline constexpr const char* ExtensionsManager = "Image.ExtensionsManager";
} // namespace EngineObjects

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
