/*
 * Creates layout names in a classifier project and ties them to the source folders they stand for.
 * A name is made through the objects tree's list node and its comment records the source. The
 * engine may alter a requested name, so the folder loop compares the name it got with the folder
 * names. On a clash it gives the new name to the folder it matches and tries again for the current
 * one.
 */
#include "Project/LayoutNames.h"

#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CProject.h"
#include "Project/CPropertyRowList.h"
#include "Project/EngineAccess.h"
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
    CObjectTreePres* objects = project.GetObjectTree();
    if (tree == nullptr || objects == nullptr) TOBJ_INTERNAL_ERROR();
    // Made through the list's node, so that the objects tree shows the new name at once.
    auto* list = EngineObjectAs<CPraxelNamesPres>(objects->FindPresentation(EngineObjectAs<ITemplateObject>(tree->GetPraxelNames())));
    const CPresentationHolder made(list->CreatePraxelName(nullptr), true);
    CPtr<IClassificationPraxelName> created = EngineObjectAs<IClassificationPraxelName>(
        EngineObjectAs<CTemplateObjectPres>(made.GetPresentation())->GetObject());
    CheckedCast<ITemplateObject>(created)->SetName(name);
    if (!source.IsEmpty()) created->SetComment(CMessage("MSG_SH_PRAXEL_NAME_SOURCE").UnicodeStr() + source);
    objects->SetModified();
    return created;
}

void CreatePraxelNamesForFolders(CProject& project, const CArray<CUnicodeString>& folders, CPraxelNamesByFolder& names)
{
    std::map<CUnicodeString, CUnicodeString> byFolderName;
    // Lower-cased keys make the match ignore case; `emplace` keeps the first folder when several
    // share a name.
    for (int i = 0; i < folders.Size(); i++) byFolderName.emplace(lower(GetFolderNameOfPath(folders[i])), folders[i]);
    // `i` moves on only once its folder has a name. Take p/Bill, q/Bill and q/Bill1: if the engine
    // answers "Bill1" for q/Bill, that name goes to q/Bill1 and q/Bill is asked for again; q/Bill1
    // is skipped when its turn comes.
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
