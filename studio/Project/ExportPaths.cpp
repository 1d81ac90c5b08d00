/*
 * Turns free text into single path components and picks names for exported files. Names lose their
 * separators and control characters first and are then cut to a byte budget between characters.
 * The class adds numbering on top and remembers its answers by key, so the number a name gets
 * depends on the order in which keys are first asked for.
 */
#include "Project/ExportPaths.h"

#include "teppaobj/FileSystem.h"

using namespace TObj;

namespace {

constexpr size_t MaxComponentBytes = 255;

// Cuts at a character boundary so that the UTF-8 form fits.
CUnicodeString cutToBytes(const CUnicodeString& text, size_t limit)
{
    CUnicodeString cut = text;
    while (!cut.IsEmpty() && cut.ToUtf8().size() > limit) {
        int length = cut.Length() - 1;
        // Never leave half of a surrogate pair.
        if (length > 0 && cut[length] >= 0xDC00 && cut[length] <= 0xDFFF) length--;
        cut = cut.Left(length);
    }
    return cut;
}

} // namespace

CUnicodeString MakeSafePathComponent(const CUnicodeString& name)
{
    CUnicodeString safe;
    for (int i = 0; i < name.Length(); i++) {
        const char16_t c = name[i];
        safe += (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) ? u'_' : c;
    }
    // Runs before the cut: ".." becomes "_.." and an empty name "_", so neither can step out of
    // the folder or vanish from the path.
    if (safe.IsEmpty() || safe == u"." || safe == u"..") safe = u"_" + safe;
    return cutToBytes(safe, MaxComponentBytes);
}

CUnicodeString CUniquePathComponents::Get(const CUnicodeString& key, const CUnicodeString& name)
{
    auto known = m_byName.find(key);
    if (known != m_byName.end()) return known->second;
    const CUnicodeString base = MakeSafePathComponent(name);
    CUnicodeString component = base;
    for (int n = 2; m_used.count(component); n++) {
        // The suffix's bytes come off the budget first: " (2)" takes 4, so the base keeps at most
        // 251. Each round cuts `base` afresh, so suffixes never pile up.
        const CUnicodeString suffix = u" (" + CUnicodeString::FromInt(n) + u")";
        component = cutToBytes(base, MaxComponentBytes - suffix.ToUtf8().size()) + suffix;
    }
    m_used[component] = true;
    m_byName[key] = component;
    return component;
}

CUnicodeString GetFolderNameOfPath(const CUnicodeString& path)
{
    CUnicodeString folder = FileSystem::GetDrivePath(path);
    while (folder.Length() > 1 && folder[folder.Length() - 1] == u'/') folder = folder.Left(folder.Length() - 1);
    return FileSystem::GetNameExt(folder);
}

CUnicodeString FindExportFileName(const CUnicodeString& folder, const CUnicodeString& base, const CUnicodeString& ext,
    bool rewrite)
{
    CUnicodeString path = FileSystem::Merge(folder, base, ext);
    if (rewrite) return path;
    for (int64_t n = 1; FileSystem::AccessFile(path) || FileSystem::AccessDir(path); n++)
        path = FileSystem::Merge(folder, base + u" (" + CUnicodeString(std::to_string(n)) + u")", ext);
    return path;
}
