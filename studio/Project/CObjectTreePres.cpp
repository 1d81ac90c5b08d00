/*
 * Keeps a tree of presentation nodes over a template or a classification tree, shows it in an
 * objects view, and builds and exports the engine object behind it. The base class holds the root
 * node, the view and the shared steps; the two derived classes supply the engine calls for
 * building, state, caption and version. The nodes stay when the view is detached, so it can be
 * attached again. Exporting demands a built object, so a build through BuildAndCheck or
 * BuildOrFail has to succeed first. ExportWithResources then copies the resource files and saves
 * the main file last.
 */
#include "Project/CObjectTreePres.h"

#include <unordered_map>

#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/Types.h"
#include "Project/IObjectsTreeView.h"
#include "Project/PresentationWindows.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace MorvathStudio;
using namespace TObj;

namespace {

// Win32 message box values: 48 is the exclamation icon with a single OK button.
const unsigned MB_YESNO_FLAGS = 4;
const unsigned MB_EXCLAMATION_OK = 48;
// Only a Yes replaces a file: any other way out of the question keeps it.
const int ANSWER_YES = 6;


// Copies `source` (or writes an empty file when `source` is empty) onto `target` through a
// temporary file beside it: a copy that fails halfway leaves the old target as it was.
void replaceFile(const CUnicodeString& source, const CUnicodeString& target)
{
    // Sharing the target's folder lets the last step be a plain rename: logo.png is first written
    // as logo.png.part.
    const CUnicodeString temporary = target + u".part";
    try {
        if (source.IsEmpty()) CFile::WriteBytes(temporary, nullptr, 0);
        else FileSystem::CopyFile(source, temporary);
        FileSystem::Rename(temporary, target);
    } catch (const CException&) {
        // The leftover temporary file is removed where possible. A failure to delete it is
        // swallowed so that the caller gets the first exception, the one that tells why the
        // replacement failed.
        if (FileSystem::AccessFile(temporary)) {
            try {
                FileSystem::DeleteFile(temporary);
            } catch (const CException&) {
            }
        }
        throw;
    }
}

} // namespace

// ---- CObjectTreePres ----

CObjectTreePres::CObjectTreePres(ITemplateObject* root) : m_root(root)
{
    if (root == nullptr) TOBJ_INTERNAL_ERROR();
    m_rootNode = CreateTemplateObjectPres(root);
    if (!m_rootNode) TOBJ_INTERNAL_ERROR();
}

CObjectTreePres::~CObjectTreePres() = default;

void CObjectTreePres::AttachView(IObjectsTreeView* view)
{
    if (view == nullptr) TOBJ_INTERNAL_ERROR();
    m_view = view;
    // The root node is given its tree on the first attach only, which is how the two cases are
    // told apart.
    if (m_rootNode->GetTree() == nullptr) {
        m_rootNode->SetObjectTree(this);
        m_rootNode->Attach(nullptr, -1);
    } else {
        // Shown again after a detach: the nodes are there, only their rows are new.
        m_rootNode->InsertIntoView(view, -1);
    }
    view->ExpandItem(m_rootNode);
    view->SetTreePresentation(this);
    view->SetCaption(GetCaptionWithState());
}

void CObjectTreePres::DetachView()
{
    if (m_view != nullptr) m_view->Clear();
    m_view = nullptr;
}

CUnicodeString CObjectTreePres::GetCaptionWithState() const
{
    CUnicodeString caption = GetCaption();
    if (IsModified()) caption += u" - [*]";
    return caption;
}

bool CObjectTreePres::BuildAndCheck()
{
    // The result of PrepareBuild is not used here or in BuildOrFail: IsBuilt after Build decides.
    PrepareBuild();
    Build();
    return IsBuilt();
}

void CObjectTreePres::BuildOrFail()
{
    PrepareBuild();
    Build();
    if (IsBuilt()) return;
    if (m_view != nullptr) {
        // The user sees where the error is; a failure that flags no object still says so.
        if (ITemplateObject* error = FindFirstError(m_root)) {
            SelectObject(error);
            m_view->ActivateTab();
        }
    }
    // Raised with or without a view, so a caller that gets past this function has a built object.
    if (!IsBuilt()) GenerateCheck(CError("ERR_SH_CANT_BUILD_TEMPLATE"));
}

CTemplateObjectPres* CObjectTreePres::FindPresentation(const ITemplateObject* object) const
{
    if (!m_rootNode) TOBJ_INTERNAL_ERROR();
    return m_rootNode->Find(object);
}

void CObjectTreePres::SelectObject(const ITemplateObject* object)
{
    if (object == nullptr) return;
    if (m_view == nullptr) TOBJ_INTERNAL_ERROR();
    CTemplateObjectPres* node = FindPresentation(object);
    // An object may have no node of its own; its direct parent is then selected. Only one level is
    // climbed, and if the parent has no node either, the selection stays as it was.
    if (node == nullptr && object->GetParent() != nullptr) node = FindPresentation(object->GetParent());
    if (node != nullptr) m_view->SelectItem(node);
}

ITemplateObject* CObjectTreePres::FindFirstError(ITemplateObject* object)
{
    // Searches depth first. Templates and classification trees continue in this loop with their
    // blocks or root node, while other children are searched by recursion. A null object ends the
    // loop and gives null, so callers may pass a missing template or alternative.
    while (object != nullptr) {
        // An invalid but disabled object is not reported, yet the search still goes into it.
        if (!object->IsValid() && !object->IsDisabled()) return object;
        switch (object->GetType()) {
        case TOT_Template: {
            auto* layout = EngineObjectAs<ITemplate>(object);
            // Alternatives come before the blocks, so when both have an error the one in the
            // alternative is reported.
            for (int i = 0; i < layout->GetAlternativeCount(); i++)
                if (ITemplateObject* found = FindFirstError(layout->GetAlternative(i))) return found;
            object = layout->GetBlocks();
            continue;
        }
        case TOT_ClassificationTree:
            object = EngineObjectAs<ITemplateObject>(EngineObjectAs<IClassificationTree>(object)->GetRootNode());
            continue;
        case TOT_ClassificationNode:
            if (ITemplateObject* found = FindFirstError(EngineObjectAs<IClassificationNode>(object)->GetTemplate())) return found;
            break;
        default: break;
        }
        const ITemplateObjects* items = object->GetItems();
        for (int i = 0; items != nullptr && i < items->GetCount(); i++) {
            ITemplateObject* item = items->GetItem(i);
            // A class's layout was searched above.
            if (object->GetType() == TOT_ClassificationNode && item->GetType() == TOT_Template) continue;
            if (ITemplateObject* found = FindFirstError(item)) return found;
        }
        return nullptr;
    }
    return nullptr;
}

void CObjectTreePres::ExportWithResources(IExportObject* exported, const CUnicodeString& path, bool askBeforeReplace)
{
    if (exported == nullptr) TOBJ_INTERNAL_ERROR();
    CUnicodeString drive, folder, name, ext;
    FileSystem::Split(path, drive, folder, name, ext);
    // The extension is dropped: D:\Out\Form.x puts its resources in D:\Out\FormRes.
    const CUnicodeString resourceFolder = drive + folder + name + u"Res";
    CArray<CExportResource> files;
    exported->GetResourceFiles(files);
    // Resource files land in one folder by their names: two of one name would overwrite each
    // other there, so the export is refused before anything is written.
    std::unordered_map<std::u16string, int> byName;
    for (int i = 0; i < files.Size(); i++) {
        // The first entry of a name is kept, so with a\logo.png at 0 and b\logo.png at 1 the
        // second finds index 0 and the error names both paths.
        const auto [at, added] = byName.emplace(FileSystem::GetNameExt(files[i].Path).Str(), i);
        if (!added) GenerateCheck(CError("ERR_SH_EXPORT_RESOURCE_NAME_CLASH"), files[at->second].Path, files[i].Path);
    }
    const CUnicodeString base = exported->GetBaseFolder();
    for (int i = 0; i < files.Size(); i++) {
        // The folder is made at the first file only, so an export without resources creates none.
        // If it cannot be made, the user is warned, no resources are copied and the main file is
        // still saved.
        if (i == 0 && !FileSystem::AccessDir(resourceFolder)) {
            try {
                FileSystem::CreateDirs(resourceFolder);
            } catch (const CException& e) {
                Warning(e);
                break;
            }
        }
        try {
            const CUnicodeString target = FileSystem::MergePath(resourceFolder, FileSystem::GetNameExt(files[i].Path));
            const CUnicodeString source = FileSystem::MergePath(base, files[i].Path);
            if (askBeforeReplace && FileSystem::AccessFile(target) &&
                MessageBoxW(CMessage("MSG_SH_REPLACE_EXISTING_FILE").SubstParam(target), MB_YESNO_FLAGS) != ANSWER_YES)
                continue;
            // A missing source that is not required becomes an empty file, because replaceFile
            // gets an empty path. A required one keeps its path, so its absence surfaces in the
            // copy and becomes a warning for that file alone.
            replaceFile(files[i].MustExist || FileSystem::AccessFile(source) ? source : CUnicodeString(), target);
        } catch (const CException& e) {
            Warning(e);
        }
    }
    // Outside the try blocks: a failure to save the main file reaches the caller, unlike a failed
    // resource.
    exported->SaveToPath(path);
}

// ---- CTemplateTreePres ----

CTemplateTreePres::CTemplateTreePres(ITemplate* layout)
    : CObjectTreePres(CheckedCast<ITemplateObject>(layout)), m_template(layout)
{
}

// False may mean only that nothing was modified, not that preparing failed.
bool CTemplateTreePres::PrepareBuild() { return IsModified() ? m_template->PrepareBuild() : false; }
bool CTemplateTreePres::IsBuilt() const { return m_template->IsBuilt(-1); }
bool CTemplateTreePres::IsModified() const { return m_template->IsModified(); }
void CTemplateTreePres::SetModified() { m_template->SetModified(-1); }
bool CTemplateTreePres::IncrementVersion() { return IncrementRootVersion(m_template); }

void CTemplateTreePres::Build()
{
    CWaitScope wait("MSG_SH_BUILDING_TEMPLATE_OPERATION");
    m_template->Build(-1);
}

CUnicodeString CTemplateTreePres::GetCaption() const { return CMessage("MSG_SH_TEMPLATE_VIEW_CAPTION").UnicodeStr(); }

void CTemplateTreePres::ExportTemplateText(const CUnicodeString& path)
{
    if (!IsBuilt()) TOBJ_INTERNAL_ERROR();
    CFile::WriteText(path, m_template->GetTextForm());
}

void CTemplateTreePres::Export(const CUnicodeString& path, bool askBeforeReplace)
{
    if (!IsBuilt()) TOBJ_INTERNAL_ERROR();
    CPtr<IExportObject> exported(m_template->GetExportObject());
    if (!exported) TOBJ_INTERNAL_ERROR();
    ExportWithResources(exported, path, askBeforeReplace);
}

bool CTemplateTreePres::ImportTemplate(const ITemplate* source, int alternative, CUnicodeString& message)
{
    CWaitScope wait("MSG_SH_IMPORTING_TEMPLATE");
    const int oldCount = m_template->GetAlternativeCount();
    const bool imported = m_template->ImportTemplate(source, alternative, message);
    // Marked modified and refreshed even when the import reports failure; the caller gets that
    // result at the end.
    m_template->SetModified(-1);
    // Recreates the children from the engine object instead of comparing them. An object without a
    // node is left alone.
    auto rebuild = [this](ITemplateObject* object) {
        if (CTemplateObjectPres* node = object ? FindPresentation(object) : nullptr) {
            node->DeleteChildren();
            node->CreateChildren();
        }
    };
    rebuild(m_template->GetBlocks());
    if (alternative == -1) {
        // With 2 alternatives before and 4 after, nodes are made for indexes 2 and 3 and attached
        // under the root. The existing alternatives keep their nodes.
        for (int i = oldCount; i < m_template->GetAlternativeCount(); i++) {
            CPtr<CTemplateObjectPres> node = CreateTemplateObjectPres(m_template->GetAlternative(i));
            if (node) node->Attach(GetRootPresentation(), -1);
        }
    } else {
        rebuild(m_template->GetAlternative(alternative));
    }
    return imported;
}

// ---- CClassificationTreePres ----

CClassificationTreePres::CClassificationTreePres(IClassificationTree* tree)
    : CObjectTreePres(CheckedCast<ITemplateObject>(tree)), m_tree(tree)
{
}

bool CClassificationTreePres::PrepareBuild() { return IsModified() ? m_tree->PrepareBuild() : false; }
bool CClassificationTreePres::IsBuilt() const { return m_tree->IsBuilt(); }
bool CClassificationTreePres::IsModified() const { return m_tree->IsModified(); }
void CClassificationTreePres::SetModified() { m_tree->SetModified(); }
bool CClassificationTreePres::IncrementVersion() { return IncrementRootVersion(m_tree); }

void CClassificationTreePres::Build()
{
    CWaitScope wait("MSG_SH_BUILDING_CLASSIFICATION_OPERATION");
    m_tree->Build();
}

CUnicodeString CClassificationTreePres::GetCaption() const
{
    return CMessage("MSG_SH_CLASSIFICATOR_VIEW_CAPTION").UnicodeStr();
}

bool CClassificationTreePres::Export(const CUnicodeString& path, bool askBeforeReplace)
{
    if (!IsBuilt()) TOBJ_INTERNAL_ERROR();
    // The check has already told the user the reason, so false means nothing was written.
    if (!CheckCanUseClassifier(CMessage("MSG_SH_CANT_EXPORT_CLASSIFIER").UnicodeStr())) return false;
    CPtr<IExportObject> exported(m_tree->GetExportObject());
    if (!exported) TOBJ_INTERNAL_ERROR();
    ExportWithResources(exported, path, askBeforeReplace);
    return true;
}

bool CClassificationTreePres::CheckCanUseClassifier(const CUnicodeString& prefix) const
{
    const CUnicodeString head = prefix + u" ";
    // Shows the prefix and the reason in one box and returns false, so that a failed check can end
    // the function in a single statement.
    auto refuse = [&head](const char* key) {
        MessageBoxW(head + CMessage(key).UnicodeStr(), MB_EXCLAMATION_OK);
        return false;
    };
    const int mode = m_tree->GetClassificationMode();
    // CM_AutoAndTree has to pass both mode checks. The first shortfall is reported and later ones
    // are not looked at.
    if (mode == CM_Auto || mode == CM_AutoAndTree) {
        const IAutoClassifier* classifier = m_tree->GetAutoClassifier();
        if (classifier == nullptr || !classifier->IsTrained()) return refuse("MSG_SH_CANT_USE_CLASSIFIER_WITHOUT_AUTOCLASSIFIER");
    }
    if (mode == CM_Tree || mode == CM_AutoAndTree) {
        const ITemplateObjects* classes = EngineObjectAs<ITemplateObject>(m_tree->GetRootNode())->GetItems();
        if (classes == nullptr || classes->GetCount() == 0) return refuse("MSG_SH_CANT_USE_CLASSIFIER_WITHOUT_CLASSES");
    }
    // Required whatever the mode.
    const ITemplateObjects* names = m_tree->GetPraxelNames()->GetItems();
    if (names == nullptr || names->GetCount() == 0) return refuse("MSG_SH_CANT_USE_CLASSIFIER_WITHOUT_PXNAMES");
    return true;
}

int CClassificationTreePres::CountClassificationNodes() const
{
    struct CCounter {
        static int Below(const ITemplateObject* node)
        {
            int count = 0;
            const ITemplateObjects* items = node->GetItems();
            // Only classes are counted and entered, and the root itself is left out: a root with
            // two classes, one of them holding three more, gives 5.
            for (int i = 0; items != nullptr && i < items->GetCount(); i++)
                if (items->GetItem(i)->GetType() == TOT_ClassificationNode) count += 1 + Below(items->GetItem(i));
            return count;
        }
    };
    return CCounter::Below(EngineObjectAs<ITemplateObject>(m_tree->GetRootNode()));
}
