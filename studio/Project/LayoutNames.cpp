#include "Project/LayoutNames.h"

#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CProject.h"
#include "Project/ExportPaths.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

CUnicodeString nameOf(IClassificationPraxelName* name) { return CheckedCast<ITemplateObject>(CPtr<IClassificationPraxelName>(name))->GetName(); }

CUnicodeString lower(CUnicodeString text)
{
    text.MakeLower();
    return text;
}

} // namespace

CPtr<IClassificationPraxelName> CreateSourcePraxelName(CProject& project, const CUnicodeString& name, const CUnicodeString& source)
{
    IClassificationTree* tree = project.GetEngineProject()->GetClassificationTree();
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    CPtr<IClassificationPraxelNames> list = CheckedCast<IClassificationPraxelNames>(CPtr<ITemplateObject>(tree->GetPraxelNames()));
    CPtr<IClassificationPraxelName> created(list->CreateName(-1));
    if (!created) TOBJ_INTERNAL_ERROR();
    CheckedCast<ITemplateObject>(created)->SetName(name);
    if (!source.IsEmpty()) created->SetComment(CMessage("MSG_SH_PRAXEL_NAME_SOURCE").UnicodeStr() + source);
    tree->SetModified();
    return created;
}

void CreatePraxelNamesForFolders(CProject& project, const CArray<CUnicodeString>& folders, CPraxelNamesByFolder& names)
{
    std::map<CUnicodeString, CUnicodeString> byFolderName;
    for (int i = 0; i < folders.Size(); i++) byFolderName.emplace(lower(GetFolderNameOfPath(folders[i])), folders[i]);
    for (int i = 0; i < folders.Size();) {
        if (names.count(folders[i])) {
            i++;
            continue;
        }
        const CUnicodeString folderName = GetFolderNameOfPath(folders[i]);
        CPtr<IClassificationPraxelName> created = CreateSourcePraxelName(project, folderName, folders[i]);
        const CUnicodeString actual = nameOf(created);
        auto other = byFolderName.find(lower(actual));
        if (actual == folderName || other == byFolderName.end() || other->second == folders[i]) {
            names[folders[i]] = created;
            i++;
            continue;
        }
        // The engine gave the new name the name of another source folder: it serves that one.
        if (names.count(other->second)) TOBJ_INTERNAL_ERROR();
        created->SetComment(CMessage("MSG_SH_PRAXEL_NAME_SOURCE").UnicodeStr() + other->second);
        names[other->second] = created;
    }
}
