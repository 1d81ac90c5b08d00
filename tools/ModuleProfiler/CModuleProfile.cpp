/*
 * Reads and writes module profiles in one binary layout: magic, version mark, integers, then a
 * record per module. The same Serialize code runs in both directions and the archive's mode
 * decides whether fields are filled or written, so the order of the calls is the file format. Load
 * runs it over the file itself, Save over a temporary file that then takes the final name.
 */
#include "CModuleProfile.h"

#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Four characters without a closing zero, so it is written and compared with an explicit length.
const char Magic[4] = {'D', 'L', 'P', 'F'};
const int ProfileVersion = 1;
const int ModuleVersion = 0;

// Counts and integers are raw 4-byte little-endian values.
void serializeInt(TObj::CArchive& archive, int& value)
{
    // Goes through a 32-bit variable so that the file holds four bytes whatever the size of int.
    int32_t raw = value;
    if (archive.IsLoading()) archive >> raw;
    else archive << raw;
    value = raw;
}

void serializeStrings(TObj::CArchive& archive, TObj::CArray<TObj::CUnicodeString>& strings)
{
    int count = strings.Size();
    serializeInt(archive, count);
    if (archive.IsLoading()) {
        // Each string takes at least its one-byte length.
        archive.CheckCount(count, 1);
        // Reached only after the count has been checked, so a damaged count cannot reserve a huge
        // buffer.
        strings.DeleteAll();
        strings.SetBufferSize(count);
        for (int i = 0; i < count; i++) strings.Add(archive.ReadString());
    } else {
        for (const TObj::CUnicodeString& text : strings) archive.WriteString(text);
    }
}

} // namespace

void CModuleInfo::Serialize(TObj::CArchive& archive)
{
    archive.SerializeVersion(ModuleVersion);
    archive.Serialize(FileName);
    serializeInt(archive, Flags);
    serializeStrings(archive, ObjectNames);
    serializeStrings(archive, OtherNames);
}

void CModuleProfile::Serialize(TObj::CArchive& archive)
{
    if (archive.IsLoading()) {
        char magic[4];
        archive.Read(magic, 4);
        if (std::memcmp(magic, Magic, 4) != 0) archive.ThrowBadArchive();
    } else {
        archive.Write(Magic, 4);
    }
    // When loading, this is the version found in the file, so version 0 profiles skip the reserved
    // value.
    const int version = archive.SerializeVersion(ProfileVersion);
    if (version >= 1) serializeInt(archive, Reserved);
    else Reserved = 0;
    int count = Modules.Size();
    serializeInt(archive, count);
    if (archive.IsLoading()) {
        // A module record takes at least its version mark, name length, flags and two counts.
        archive.CheckCount(count, 14);
        // The 14 bytes are 1 + 1 + 4 + 4 + 4. Empty records are made here, and the loop below
        // fills them.
        Modules.DeleteAll();
        for (int i = 0; i < count; i++) Modules.Add(TObj::CPtr<CModuleInfo>(new CModuleInfo));
    }
    for (auto& module : Modules) module->Serialize(archive);
}

void CModuleProfile::Load(const TObj::CUnicodeString& path)
{
    TObj::CFile file(path, TObj::CFile::OF_Read);
    TObj::CArchive archive(file, TObj::CArchive::Load);
    Serialize(archive);
}

void CModuleProfile::Save(const TObj::CUnicodeString& path)
{
    // A reader never sees half a profile: the file is written aside and then renamed.
    const TObj::CUnicodeString temporary = path + u".tmp";
    {
        TObj::CFile file(temporary, TObj::CFile::OF_CreateNew);
        TObj::CArchive archive(file, TObj::CArchive::Store);
        Serialize(archive);
        // The archive is closed before the file it writes to.
        archive.Close();
        file.Close();
    }
    if (std::rename(temporary.ToUtf8().c_str(), path.ToUtf8().c_str()) != 0) {
        // The reason is taken before the remove below, which may change errno.
        const TObj::CUnicodeString reason(std::strerror(errno));
        std::remove(temporary.ToUtf8().c_str());
        TObj::GenerateCheck(TObj::ERR_FILE, path, reason);
    }
}
