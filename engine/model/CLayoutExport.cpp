#include "CLayoutExport.h"

#include <unordered_map>

#include "CLayoutTextWriter.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"

using TObj::CUnicodeString;

namespace {

const TObj::CError ERR_EXPORT_RESOURCE_NAME_CLASH("ERR_EXPORT_RESOURCE_NAME_CLASH");

} // namespace

CLayoutExport::CLayoutExport(const CModelObject* root)
    : m_root(const_cast<CModelObject*>(root)), m_files(CLayoutTextWriter::CollectResourceFiles(*root))
{
}

void CLayoutExport::refuseNameClashes() const
{
    // Resource files are copied into one folder by their names: two files of one name from
    // different folders would land on each other and the export would read the wrong one.
    std::unordered_map<std::u16string, const CUnicodeString*> byName;
    for (const CUnicodeString& file : m_files) {
        const auto [at, added] = byName.emplace(TObj::FileSystem::GetNameExt(file).Str(), &file);
        if (!added)
            TObj::GenerateCheck(ERR_EXPORT_RESOURCE_NAME_CLASH, *at->second, file);
    }
}

void CLayoutExport::GetResourceFiles(TObj::CArray<MorvathStudio::CExportResource>& files) const
{
    refuseNameClashes();
    // A missing file is exported empty: the element then finds no text instead of failing.
    files.DeleteAll();
    for (const CUnicodeString& file : m_files) files.Add(MorvathStudio::CExportResource{file, false});
}

CUnicodeString CLayoutExport::GetBaseFolder() const
{
    // File names are kept as they were given: full paths, or relative to the working folder.
    return CUnicodeString();
}

CUnicodeString CLayoutExport::ResourceFolderName(const CUnicodeString& exportPath)
{
    return TObj::FileSystem::GetName(exportPath) + u"Res";
}

void CLayoutExport::SaveToPath(const CUnicodeString& path)
{
    refuseNameClashes();
    const CUnicodeString folder = ResourceFolderName(path);
    const CUnicodeString text = CLayoutTextWriter::WriteExport(*m_root, m_files, [&](const CUnicodeString& file) {
        return m_files.Find(file) >= 0 ? folder + u"/" + TObj::FileSystem::GetNameExt(file) : file;
    });
    TObj::CFile::WriteText(path, text);
}
