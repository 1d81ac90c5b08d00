#pragma once
// An exported layout ("*.bxr") or classifier ("*.jdr"): the text form with the list of the
// resource files it reads. Saved, the file names in it point into the resource folder beside
// the export ("<export name>Res"), where the studio copies the files.
#include "CModelObject.h"
#include "MorvathStudio/ITemplate.h"

class CLayoutExport : public MorvathStudio::IExportObject {
public:
    explicit CLayoutExport(const CModelObject* root);

    void GetResourceFiles(TObj::CArray<MorvathStudio::CExportResource>& files) const override;
    TObj::CUnicodeString GetBaseFolder() const override;
    void SaveToPath(const TObj::CUnicodeString& path) override;

    // The name of the resource folder of an export file, relative to the export's folder.
    static TObj::CUnicodeString ResourceFolderName(const TObj::CUnicodeString& exportPath);

private:
    TObj::CPtr<CModelObject> m_root;
    TObj::CArray<TObj::CUnicodeString> m_files;

    // Two resource files of one name raise ERR_EXPORT_RESOURCE_NAME_CLASH naming both.
    void refuseNameClashes() const;
};
