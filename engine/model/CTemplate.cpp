/*
 * Implements the root of a layout, whose item 0 is the blocks container and whose items from 1 on
 * are the alternatives, so alternative i is item i + 1 throughout. A build checks objects and
 * compiles code sections, and leaves a single flag that decides whether an export object can be
 * had. Text is first read into a separate template, whose contents are then taken over or imported
 * into this one. Cloning and importing end by remapping references, because copied parts must not
 * go on pointing at objects outside their new template.
 */
#include "CTemplate.h"

#include "CBlock.h"
#include "CConstants.h"
#include "CElement.h"
#include "CLayoutExport.h"
#include "CLayoutTextReader.h"
#include "CLayoutTextWriter.h"
#include "CModelError.h"
#include "CPreRecognitionParams.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

#include <functional>

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// The elements below `object` (inclusive), depth first.
void forEachElement(CModelObject* object, const std::function<void(CElement*)>& visit)
{
    // An object that is no element is passed over, but its items are still walked, so elements
    // below it are found.
    if (auto* element = dynamic_cast<CElement*>(object)) visit(element);
    for (int i = 0; i < object->ItemList().Size(); i++) forEachElement(object->ItemList().At(i), visit);
}

void forEachObject(CModelObject* object, const std::function<void(CModelObject*)>& visit)
{
    visit(object);
    for (int i = 0; i < object->ItemList().Size(); i++) forEachObject(object->ItemList().At(i), visit);
}

// Every code section of an object, by the interfaces that hand them out.
void forEachSection(const CModelObject* object, const std::function<void(const ICodeSectionSupport*)>& visit)
{
    // Two separate tests, not alternatives: an object that offers both interfaces has six sections
    // visited, three for the single instance and three for all instances.
    if (auto* element = dynamic_cast<const IElement*>(object)) {
        visit(element->GetPreSearchCode());
        visit(element->GetPostSearchCode());
        visit(element->GetExternalVariablesCode());
    }
    if (auto* group = dynamic_cast<const IRepeatableElement*>(object)) {
        visit(group->GetPreSearchCodeForAllInstances());
        visit(group->GetPostSearchCodeForAllInstances());
        visit(group->GetExternalVariablesCodeForAllInstances());
    }
}

} // namespace

CTemplate::CTemplate(bool empty)
    : CModelObject(TOT_Template),
      m_preRecognition(new CPreRecognitionParams),
      m_constants(new CTemplateConstants(this))
{
    SetName(GetDefaultName());
    // The container must go in before any alternative, since BlocksContainer() looks for it at
    // position 0. The modified flag is cleared at the end so that these setup steps do not make a
    // new template count as modified.
    InsertItem(0, TObj::CPtr<CBlocks>(new CBlocks));
    if (!empty) CreateSubElement(ET_And, false, u"Layout", -1);
    SetModifiedFlag(false);
}

CTemplate::~CTemplate()
{
    // References are released while the items still exist. The constants were created with a
    // pointer to this template and may still be held elsewhere, so they are detached before it
    // goes.
    ReleaseAllReferences(this);
    m_constants->Detach();
}

CBlocks* CTemplate::BlocksContainer() const
{
    return dynamic_cast<CBlocks*>(ItemList().At(0));
}

ITemplateObject* CTemplate::GetBlocks() const
{
    return BlocksContainer();
}

void CTemplate::SetVersion(int version)
{
    TOBJ_PRESUME(version >= 0);
    SetValue(m_version, version);
}

ITemplateConstants* CTemplate::GetConstants() const
{
    return m_constants;
}

IPreRecognitionParams* CTemplate::GetPreRecognitionParams() const
{
    return m_preRecognition;
}

void CTemplate::SetPreRecognitionParams(const IPreRecognitionParams* params)
{
    const auto* source = dynamic_cast<const CPreRecognitionParams*>(params);
    TOBJ_PRESUME(source != nullptr);
    // Equal parameters raise no change. Otherwise the values are copied into the existing object,
    // so a pointer handed out by GetPreRecognitionParams() stays good.
    if (source == m_preRecognition.Ptr() || m_preRecognition->SameAs(*source)) return;
    m_preRecognition->CopyFrom(*source);
    Changed();
}

ITemplateObject* CTemplate::FindElement(const CUnicodeString& fullName) const
{
    CElement* found = nullptr;
    // Starts at 1, so blocks are not searched. Once a match is found no further alternative is
    // walked, but the walk of the current one runs to its end; the test of `found` inside keeps
    // the first match in depth-first order.
    for (int i = 1; i < ItemList().Size() && !found; i++)
        forEachElement(ItemList().At(i), [&](CElement* element) {
            CUnicodeString name;
            element->GetFullName(name);
            if (!found && name == fullName) found = element;
        });
    return found;
}

void CTemplate::SetMinPages(int pages)
{
    TOBJ_PRESUME(pages >= 1);
    SetValue(m_minPages, pages);
}

void CTemplate::SetMaxPages(int pages)
{
    TOBJ_PRESUME(pages >= 1);
    SetValue(m_maxPages, pages);
}

ITemplateObject* CTemplate::GetAlternative(int index) const
{
    // An index out of range gives null instead of failing. With two alternatives, index 1 is item
    // 2 and index 2 gives null.
    return index >= 0 && index < GetAlternativeCount() ? ItemList().At(index + 1) : nullptr;
}

int CTemplate::GetAlternativeCount() const
{
    return ItemList().Size() - 1;
}

void CTemplate::SelectAlternative(int index)
{
    TOBJ_PRESUME(index >= -1 && index < GetAlternativeCount());
    // Drops the build result, so GetExportObject() returns null until the next successful Build().
    m_built = false;
}

bool CTemplate::checkBuild(int alternative) const
{
    // Every object free of errors, every code section compiled.
    bool valid = true;
    auto check = [&](const CModelObject* object) {
        // Leaves out this object only; the walk goes on to the objects below it, which answer for
        // themselves.
        if (object->IsDisabled()) return;
        if (!object->IsValid()) valid = false;
        forEachSection(object, [&](const ICodeSectionSupport* section) {
            TObj::CArray<TObj::CPtr<ICompilationError>> errors;
            // Only success or failure counts here; the error list is local and thrown away. The
            // check does not stop at the first failure.
            if (!section->Compile(section->GetText(), errors)) valid = false;
        });
    };
    // The blocks are checked whichever alternative is asked for, since the alternatives share
    // them. Below, -1 takes in every alternative and 1 just the second one.
    forEachObject(BlocksContainer(), check);
    for (int i = 0; i < GetAlternativeCount(); i++)
        if (alternative < 0 || alternative == i) forEachObject(ItemList().At(i + 1), check);
    return valid;
}

void CTemplate::Build(int alternative)
{
    TOBJ_PRESUME(alternative >= -1 && alternative < GetAlternativeCount());
    m_built = checkBuild(alternative);
}

bool CTemplate::IsBuilt(int alternative) const
{
    TOBJ_PRESUME(alternative >= -1 && alternative < GetAlternativeCount());
    return m_built;
}

bool CTemplate::PrepareBuild()
{
    // Nothing is derived from the layout before a build: the build checks it as it stands.
    return false;
}

void CTemplate::SetModified(int alternative)
{
    TOBJ_PRESUME(alternative >= -1 && alternative < GetAlternativeCount());
    SetModifiedFlag(true);
    m_built = false;
}

IExportObject* CTemplate::GetExportObject() const
{
    // Without a successful build there is nothing to export. Otherwise each call makes a new
    // object and returns it as a plain pointer, which the caller has to take over.
    if (!m_built) return nullptr;
    return new CLayoutExport(this);
}

bool CTemplate::GetExportWarnings(CUnicodeString& warnings) const
{
    // Switched-off alternatives are not exported.
    warnings.Empty();
    for (int i = 0; i < GetAlternativeCount(); i++)
        if (ItemList().At(i + 1)->IsDisabled()) {
            if (!warnings.IsEmpty()) warnings += u"\r\n";
            warnings += TObj::CMessage("MSG_KVT_WARNING_DISABLED_ALTERNATIVE").SubstParam(ItemList().At(i + 1)->GetName());
        }
    // Resource files go into one folder by their names: files of the same name from
    // different folders would overwrite each other there.
    const TObj::CArray<CUnicodeString> files = CLayoutTextWriter::CollectResourceFiles(*this);
    // Each file is compared with the earlier ones only, and the search stops at the first match,
    // so a file is reported at most once. Three files of one name give two warnings: the first
    // with the second, and the first with the third.
    for (int i = 0; i < files.Size(); i++)
        for (int j = 0; j < i; j++)
            if (TObj::FileSystem::GetNameExt(files[i]) == TObj::FileSystem::GetNameExt(files[j])) {
                if (!warnings.IsEmpty()) warnings += u"\r\n";
                warnings += TObj::CMessage("MSG_KVT_WARNING_RESOURCE_NAME_CLASH").SubstParam(files[j], files[i]);
                break;
            }
    return !warnings.IsEmpty();
}

CUnicodeString CTemplate::GetTextForm() const
{
    return CLayoutTextWriter::WriteTemplate(*this, true);
}

CUnicodeString CTemplate::WriteTextForm() const
{
    return CLayoutTextWriter::WriteTemplate(*this);
}

void CTemplate::LoadFromText(const CUnicodeString& text, bool replace, TObj::CArray<TObj::CPtr<IError>>& errors)
{
    // Read into a new template first: a damaged text changes nothing here.
    TObj::CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(text, errors);
    if (!read) return;
    // Opened after the read has succeeded, so a text that cannot be read causes no change; the
    // steps that follow are bracketed as one change.
    CChangeScope scope(this);
    if (replace) {
        TakeContentsOf(*read);
        return;
    }
    CUnicodeString message;
    if (read->GetAlternativeCount() > 0) ImportTemplate(read, -1, message);
    // Blocks whose names are taken here were left out; the caller hears of each.
    for (int start = 0; start < message.Length();) {
        // Splits the message back into its lines. For "A\r\nB", of length 4, the first pass finds
        // the break at 1, reports "A" and goes on at 3; the second finds none, takes 4 as the end
        // and reports "B".
        int end = message.Find(u"\r\n", start);
        if (end < 0) end = message.Length();
        errors.Add(TObj::CPtr<IError>(new CModelError(message.Mid(start, end - start), ES_Warning)));
        start = end + 2;
    }
}

void CTemplate::LoadFromExportFile(const CUnicodeString& path, TObj::CArray<TObj::CPtr<IError>>& errors)
{
    TObj::CArray<CUnicodeString> resources;
    TObj::CPtr<CModelObject> read = CLayoutTextReader::ReadExport(TObj::CFile::ReadText(path), resources, errors);
    if (!read) return;
    auto* layout = dynamic_cast<CTemplate*>(read.Ptr());
    // An export file can describe something other than a layout. That is reported as an error, and
    // this template stays as it was.
    if (!layout) {
        errors.Add(TObj::CPtr<IError>(new CLayoutTextError(CTextFailure{1, ERR_TEXT_NOT_DESCRIPTION, CLayoutTextWriter::LayoutMark})));
        return;
    }
    // The resource files lie beside the export file.
    CLayoutTextReader::ResolveFileNames(*layout, TObj::FileSystem::GetDrivePath(TObj::FileSystem::MakeFullPath(path)));
    CChangeScope scope(this);
    TakeContentsOf(*layout);
}

bool CTemplate::ReadTextForm(const CUnicodeString& text, TObj::CArray<TObj::CPtr<IError>>& errors)
{
    TObj::CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(text, errors);
    // Contents are replaced only after a successful read; on failure the errors are filled and
    // false is returned.
    if (read) TakeContentsOf(*read);
    return read != nullptr;
}

bool CTemplate::ImportTemplate(const ITemplate* source, int alternative, CUnicodeString& message)
{
    const auto* from = dynamic_cast<const CTemplate*>(source);
    TOBJ_PRESUME(from != nullptr && from != this && alternative >= -1 && alternative < GetAlternativeCount());
    // A source without alternatives is refused before anything is touched, the message included.
    // Code below relies on this when it takes item 1 of the copy.
    if (from->GetAlternativeCount() == 0) return false;
    CChangeScope scope(this);
    message.Empty();
    // A whole copy of the source, whose parts refer to each other, gives its parts over.
    TObj::CPtr<CTemplate> copy = TObj::CheckedCast<CTemplate>(from->Clone());
    // The copy's parts come over at the levels they had there: refused whole or taken whole.
    CheckRoomBelow(copy->Height() - 1);
    // Blocks: those whose names are free here come over; the others are named in the message.
    CBlocks* copiedBlocks = copy->BlocksContainer();
    // The blocks are gathered first because InsertItem() moves them out of the copy's container,
    // which would shift the indexes of a loop running over it. The counted pointers also keep each
    // block alive while it moves.
    TObj::CArray<TObj::CPtr<CModelObject>> offered;
    for (int i = 0; i < copiedBlocks->ItemList().Size(); i++) offered.Add(TObj::CPtr<CModelObject>(copiedBlocks->ItemList().At(i)));
    for (const TObj::CPtr<CModelObject>& block : offered) {
        // The block goes in before its name is checked, because the name has to be free among the
        // blocks of its new container. If it is taken, the block is moved back to the copy.
        BlocksContainer()->InsertItem(-1, block);
        CUnicodeString error;
        if (block->CheckName(block->GetName(), error)) continue;
        copiedBlocks->InsertItem(-1, block); // stays behind
        if (!message.IsEmpty()) message += u"\r\n";
        message += TObj::CMessage("MSG_KVT_IMPORT_BLOCK_EXISTS").SubstParam(block->GetName());
    }
    CModelObject* copiedFirst = copy->ItemList().At(1);
    CModelObject* target = alternative < 0 ? nullptr : ItemList().At(alternative + 1);
    if (!target) {
        // Inserting a part here takes it out of the copy, so item 1 is always the next one and the
        // loop ends. With two alternatives the copy shrinks from 3 items to 1, its blocks
        // container.
        while (copy->ItemList().Size() > 1) {
            TObj::CPtr<CModelObject> part(copy->ItemList().At(1));
            InsertItem(-1, part);
            // Renamed only after the insertion, since a name is unique or not with regard to the
            // alternatives now beside it.
            part->SetName(part->GetUniqueName(part->GetName()));
        }
    } else {
        // The alternative takes the contents of the source's first alternative.
        while (target->ItemList().Size() > 0) target->ItemList().At(0)->Delete();
        while (copiedFirst->ItemList().Size() > 0) target->InsertItem(-1, copiedFirst->ItemList().At(0));
    }
    // What stayed behind is not part of this layout: what refers to it refers to nothing now.
    const CModelObject::TObjectMap map = [&](CModelObject* object) -> CModelObject* {
        // This test must come first. The source's first alternative stays in the copy when only
        // its contents were moved, so the ownership test below would turn references to it into
        // null instead of leading them to the target.
        if (object == copiedFirst && target) return target;
        return object->OwningTemplate() == this ? object : nullptr;
    };
    // Runs over the whole template, old parts included; objects that belong to it map to
    // themselves, so references between them are kept.
    forEachObject(this, [&](CModelObject* object) { object->RemapHeld(map); });
    return true;
}

void CTemplate::Save(TObj::CArchive& archive) const
{
    CModelRoot::Save(archive);
    // Layouts without logos are stored as before the database was kept with them.
    const bool logos = m_logoDatabase && m_logoDatabase->GetLogoCount() > 0;
    if (!logos)
        return;
    // A leading 1 marks the logo part, and Load() rejects any other value there.
    archive.WriteSmallValue(1);
    m_logoDatabase->Save(archive);
}

void CTemplate::Load(TObj::CArchive& archive, TObj::CArray<TObj::CPtr<IError>>& errors)
{
    CModelRoot::Load(archive, errors);
    // Whether logos follow is told only by bytes being left, so the logo part must stay the last
    // thing in the archive.
    if (archive.GetRemaining() == 0)
        return;
    if (archive.ReadSmallValue() != 1)
        archive.ThrowBadArchive();
    // Loaded into a new object and assigned only afterwards, so a failure while reading it leaves
    // the present database in place.
    TObj::CPtr<ILogoDatabase> database = TObj::CreateObject<ILogoDatabase>(ON_LogoDatabase);
    database->Load(archive);
    m_logoDatabase = database;
}

// A const call may create the database through the mutable field. That raises no change and does
// not alter what Save() writes, as a database without logos is not stored.
ILogoDatabase* CTemplate::GetLogoDatabase() const
{
    // The database lives in its own module; an empty one is made when first asked for.
    if (!m_logoDatabase) m_logoDatabase = TObj::CreateObject<ILogoDatabase>(ON_LogoDatabase);
    return m_logoDatabase;
}

void CTemplate::SetLogoDatabase(const ILogoDatabase* database)
{
    TOBJ_PRESUME(database != nullptr);
    // The given object itself is held, not a copy, so later changes to it show here as well.
    m_logoDatabase = const_cast<ILogoDatabase*>(database);
    Changed();
}

int CTemplate::GetMatchingAlternative() const
{
    if (!m_matchingRoot) return -1;
    // Deleted or moved out of the template, the alternative is no longer chosen.
    const int index = ItemList().Find(m_matchingRoot);
    // Position 0 is the blocks container, so only positions from 1 on count: item 2 gives
    // alternative 1, and a root that is not found gives -1.
    return index >= 1 ? index - 1 : -1;
}

void CTemplate::SetMatchingAlternative(int index)
{
    TOBJ_PRESUME(index >= -1 && index < GetAlternativeCount());
    // Compared with the index worked out from the present items, so choosing the same alternative
    // again raises no change even after it has moved.
    if (index == GetMatchingAlternative()) return;
    m_matchingRoot = index < 0 ? nullptr : ItemList().At(index + 1);
    Changed();
}

void CTemplate::SetMinSubElementsCount(int count)
{
    // A layout always needs one of its alternatives.
    TOBJ_PRESUME(count == 1);
}

IElement* CTemplate::CreateSubElement(int elementType, bool labeled, const CUnicodeString& name, int index)
{
    // The top level takes only unlabeled ET_And elements; moving and copying below ask for the
    // same type.
    TOBJ_PRESUME(elementType == ET_And && !labeled);
    // The 1 stands for the blocks container ahead of the alternatives, so `index` counts
    // alternatives. The constructor passes -1 to append.
    return CreateSubElementOf(this, 1, elementType, labeled, name.IsEmpty() ? CUnicodeString(u"Layout") : name, index);
}

void CTemplate::MoveSubElement(IElement* element, int index)
{
    TOBJ_PRESUME(element != nullptr && element->GetElementType() == ET_And);
    MoveSubElementTo(this, 1, element, index);
}

IElement* CTemplate::CopySubElement(IElement* element, int index)
{
    TOBJ_PRESUME(element != nullptr && element->GetElementType() == ET_And);
    return CopySubElementTo(this, 1, element, index);
}

void CTemplate::TakeContentsOf(CTemplate& other)
{
    CChangeScope scope(this);
    TakeBaseOf(other);
    m_comment = other.m_comment;
    m_version = other.m_version;
    m_minPages = other.m_minPages;
    m_maxPages = other.m_maxPages;
    // The alternatives themselves move over from `other`, so its pointer is right here as it is.
    // Clone() makes new objects and has to translate it.
    m_matchingRoot = other.m_matchingRoot;
    // Copied into the objects this template already has, not swapped for those of `other`, whose
    // constants were created for `other`.
    m_preRecognition->CopyFrom(*other.m_preRecognition);
    m_constants->SetConstants(&other.m_constants->List());
    Changed();
}

TObj::CPtr<CModelObject> CTemplate::Clone() const
{
    TObj::CPtr<CTemplate> copy(new CTemplate(true));
    // Even an empty template has a blocks container. It goes before CloneBaseInto() brings the
    // copied one, which would otherwise not be item 0.
    copy->RemoveItem(copy->BlocksContainer());
    copy->m_comment = m_comment;
    copy->m_version = m_version;
    copy->m_minPages = m_minPages;
    copy->m_maxPages = m_maxPages;
    copy->m_preRecognition->CopyFrom(*m_preRecognition);
    copy->m_constants->SetConstants(&m_constants->List());
    CloneBaseInto(*copy);
    // Needs the copied items, so it follows CloneBaseInto(). The position is the same in both
    // templates: alternative 0 is item 1 of the copy.
    if (const int matching = GetMatchingAlternative(); matching >= 0) copy->m_matchingRoot = copy->ItemList().At(matching + 1);
    // Until this call, copied references can still lead to objects of the original. The modified
    // flag is cleared last, after every step that could set it.
    RemapCopiedReferences(this, copy);
    copy->SetModifiedFlag(false);
    return copy;
}
