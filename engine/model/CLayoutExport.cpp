#include "CLayoutExport.h"

#include "CLayoutTextWriter.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"

using TObj::CUnicodeString;

CLayoutExport::CLayoutExport(const CModelObject* root)
    : m_root(const_cast<CModelObject*>(root)), m_files(CLayoutTextWriter::CollectResourceFiles(*root))
{
}

void CLayoutExport::GetResourceFiles(TObj::CArray<MorvathStudio::CExportResource>& files) const
{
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
    const CUnicodeString folder = ResourceFolderName(path);
    const CUnicodeString text = CLayoutTextWriter::WriteExport(*m_root, m_files, [&](const CUnicodeString& file) {
        return m_files.Find(file) >= 0 ? folder + u"/" + TObj::FileSystem::GetNameExt(file) : file;
    });
    TObj::CFile::WriteText(path, text);
}
