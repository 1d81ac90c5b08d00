#pragma once
// The module profile: which engine module serves which object names. The profiler writes it
// beside the program ("<program>.dlp"); one Serialize routine reads and writes it.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace TObj {
class CArchive;
}

// Module flags.
enum TModuleFlags {
    MF_Optional = 1,   // skipped when its file is missing
    MF_LoadAtStart = 2,
    MF_Skip = 4
};

class CModuleInfo : public TObj::IObject {
public:
    TObj::CUnicodeString FileName;                  // relative to the program's folder
    int Flags = 0;
    TObj::CArray<TObj::CUnicodeString> ObjectNames;
    TObj::CArray<TObj::CUnicodeString> OtherNames;  // carried along, not used

    void Serialize(TObj::CArchive& archive);
};

class CModuleProfile : public TObj::IObject {
public:
    int Reserved = 0;
    TObj::CArray<TObj::CPtr<CModuleInfo>> Modules;

    void Serialize(TObj::CArchive& archive);
    // Reads the profile file; bad data raises the bad-archive error.
    void Load(const TObj::CUnicodeString& path);
    // Writes the profile file whole or not at all.
    void Save(const TObj::CUnicodeString& path);
};
