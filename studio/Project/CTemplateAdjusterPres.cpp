/*
 * Each operation here follows the same path: the engine's adjuster reads or fits something on a
 * page inside a progress scope, and the answer goes to the user, the objects tree or the caller.
 * For a new element or block the page is read first, the shell asks for the type, the tree's node
 * makes the object, and its name is set last from the text read at the start. The training
 * operations narrow the caller's page list in place before the engine runs, with one message for
 * each reason that leaves the list empty. The installed shell is shared by all presentations; the
 * tree has to be set before anything is created.
 */
#include "Project/CTemplateAdjusterPres.h"

#include <algorithm>

#include "Image/IRegion.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CObjectTreePres.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/ObjectFactory.h"

using MorvathStudio::ITemplateObject;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {
// Not owned: whoever installs the shell keeps it alive for as long as questions may be asked, and
// can take it back by installing null.
ITemplateAdjusterShell* g_shell = nullptr;

// Every type an element made from a rectangle can have, in the order of the type names.
const int ElementTypes[] = {3, 4, 5, 6, 7, 8, 9, 11, 13, 14};
// A block's name taken from its text stays readable.
constexpr int MAX_BLOCK_NAME = 256;

// How far trained parameters may go beyond what the pages show: a text that does not read gives
// the default, and the value stays within 0..1.
TObj::CSetup<double> FlexSetting() { return TObj::CSetup<double>(u"", u"ParamsAdjustmentFlex", 0.2); }

// The alternative that holds the object (the first alternative of its layout without one).
ITemplateObject* TargetAlternative(ITemplateObject* selection, ITemplateObject* root)
{
    // Climbs from the selection until it meets an element whose parent is the template, so an
    // element nested three levels deep still leads to the alternative around it. An alternative
    // that is itself selected is found on the first step.
    for (ITemplateObject* object = selection; object; object = object->GetParent()) {
        ITemplateObject* parent = object->GetParent();
        if (parent && parent->GetType() == MorvathStudio::TOT_Template && object->GetType() == MorvathStudio::TOT_Element) return object;
    }
    // Reached when the selection lies outside the alternatives, for example on a block, or when
    // nothing is selected. An object that is not a layout makes the cast null, and the caller
    // turns that null into an error.
    ITemplateObject* layoutObject = selection ? selection->GetTemplate() : root;
    auto* layout = dynamic_cast<MorvathStudio::ITemplate*>(layoutObject);
    return layout ? layout->GetAlternative(0) : nullptr;
}
} // namespace

void SetTemplateAdjusterShell(ITemplateAdjusterShell* shell) { g_shell = shell; }
ITemplateAdjusterShell* GetTemplateAdjusterShell() { return g_shell; }

CTemplateAdjusterPres::CTemplateAdjusterPres(TemplateGeneration::ITemplateAdjuster* adjuster) : m_adjuster(adjuster)
{
    TOBJ_PRESUME(adjuster);
    // The listener is a member of this object, so the engine holds an address that ends with it.
    // The destructor has to clear the callback for that reason.
    m_adjuster->SetProgressCallback(&m_trainingProgress);
}

// The engine's adjuster lives as long as its project, which may outlive this presentation.
CTemplateAdjusterPres::~CTemplateAdjusterPres() { m_adjuster->SetProgressCallback(nullptr); }

// The shell is checked when a question comes up and not at construction, so a presentation can be
// made before the shell is installed.
ITemplateAdjusterShell& CTemplateAdjusterPres::shell() const
{
    TOBJ_PRESUME(g_shell);
    return *g_shell;
}

// The suggestions keep their order and lose their duplicates, then the missing types of the table
// follow. Suggesting 8, 3, 8 gives 8, 3, 4, 5, 6, 7, 9, 11, 13, 14. A suggested type that the
// table lacks is still offered.
CArray<int> CTemplateAdjusterPres::OfferedElementTypes(const CArray<int>& suggested)
{
    CArray<int> offered;
    for (int type : suggested)
        if (offered.Find(type) < 0) offered.Add(type);
    for (int type : ElementTypes)
        if (offered.Find(type) < 0) offered.Add(type);
    return offered;
}

void CTemplateAdjusterPres::SuggestElementType(MorvathStudio::IPage* page, const CRect& rect, ITemplateObject* selection)
{
    TOBJ_PRESUME(m_tree && page && !rect.IsRectEmpty());
    CArray<int> suggested;
    TObj::CUnicodeString text;
    {
        // The braces end this scope before the dialog opens. They also let the second scope
        // further down start: a request made while another one runs is dropped.
        CRequestScope scope("MSG_SH_SUGGEST_ELEMENT_TYPE_CAPTION", TBatchProcessKind::Pages);
        m_adjuster->SuggestElementTypes(rect, page, suggested);
        m_adjuster->GetTextInRectangle(text, rect, page);
    }

    const TObj::CSetup<double> flexSetting = FlexSetting();
    // The stored number may lie outside the range the chooser works with: 1.7 becomes 1.0 and -0.3
    // becomes 0.0.
    double quality = std::clamp(flexSetting.Get(), 0.0, 1.0);
    // These are the values that apply where the shell leaves its out parameters untouched: type 3,
    // horizontal.
    int type = 3, orientation = 0;
    // A cancel returns before the setting, the engine or the layout has been changed.
    if (!shell().ChooseElementType(OfferedElementTypes(suggested), quality, type, orientation)) return;
    flexSetting.Set(quality);
    m_adjuster->SetParamsAdjustmentFlex(quality);

    // The tree's root stands in for a missing selection, so the element then goes to the first
    // alternative.
    ITemplateObject* alternative = TargetAlternative(selection, m_tree->GetRoot());
    CTemplateObjectPres* node = alternative ? m_tree->FindPresentation(alternative) : nullptr;
    // Raised before the engine is asked for an element, so the layout gains nothing when there is
    // no node to hang it on.
    if (!node) TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_CREATE_ELEMENT"));
    // Without a node to follow, the element goes to the end of the alternative. The reference held
    // here keeps the node alive while the element is named and fitted.
    const CPtr<CTemplateObjectPres> created(node->CreateChildElement(type, {}, nullptr));
    ITemplateObject* element = created->GetObject();
    // The two sides number directions the opposite way round: the chooser's 0 (horizontal) becomes
    // 1 for the engine, and its 1 (vertical) becomes 0.
    if (type == MorvathStudio::ET_WhiteGap) EngineObjectAs<MorvathStudio::IWhiteGapElement>(element)->SetDirection(orientation == 0 ? 1 : 0);
    // Code 0 stands for a key-value element in the chooser.
    if (type == MorvathStudio::ET_StaticText || type == 0) {
        element->SetNameFromText(text);
        // The node's row was made under the default name.
        created->Update();
    }

    // The engine takes a region and not a rectangle, so the drawn rectangle becomes a region with
    // a single part.
    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    region->AddRect(rect);
    {
        CRequestScope scope("MSG_SH_ADJUST_ELEMENT_CAPTION", TBatchProcessKind::Elements);
        m_adjuster->AdjustElement(EngineObjectAs<MorvathStudio::IElement>(element), page, region);
    }
    // Selection and property sheet come after the scope has ended, so the sheet opens on the
    // fitted element with no request running.
    m_tree->SelectObject(element);
    shell().ShowProperties(element);
}

ITemplateObject* CTemplateAdjusterPres::CreateBlockFromRectangle(MorvathStudio::IPage* page, const CRect& rect)
{
    TOBJ_PRESUME(m_tree && page && !rect.IsRectEmpty());
    TObj::CUnicodeString text;
    {
        CRequestScope scope("MSG_SH_RECOGNIZING_PAGE_CAPTION", TBatchProcessKind::Pages);
        m_adjuster->GetTextInRectangle(text, rect, page);
    }
    int type = 3;
    // Text, table, barcode, checkmark, picture, unrecognizable.
    if (!shell().ChooseBlockType(CArray<int>{3, 8, 4, 5, 7, 10}, type)) return nullptr;
    // A tree whose root is not a template has no blocks container; the cast then gives null and
    // the error below is raised before a block exists.
    auto* layout = dynamic_cast<MorvathStudio::ITemplate*>(m_tree->GetRoot());
    CTemplateObjectPres* blocks = layout ? m_tree->FindPresentation(layout->GetBlocks()) : nullptr;
    if (!blocks) TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_CREATE_ELEMENT"));
    const CPtr<CTemplateObjectPres> created(blocks->CreateBlock(type, false, nullptr));
    ITemplateObject* block = created->GetObject();
    block->SetNameFromText(text);
    // The limit is checked on the name the block ended up with, not on the raw text. A name of 256
    // characters stays; one of 257 is replaced by the name the engine gives for no text.
    if (block->GetName().Length() > MAX_BLOCK_NAME) block->SetNameFromText({});
    // The node's row was made under the default name.
    created->Update();
    return block;
}

// ---- Training an element from pages with reference markup ----

namespace {

// A refusal without qualifying pages: a plain box, no icon.
bool refuse(const char* key)
{
    // The false result lets a caller show the message and give up in one return statement.
    TObj::MessageBoxW(TObj::CMessage(key).UnicodeStr(), 0);
    return false;
}

// Keeps the pages found in `marked`, in their order.
void keepPagesIn(const MorvathStudio::CPageItems& marked, MorvathStudio::CPageItems& pages)
{
    // The index moves on only when a page stays, because a deletion brings the next page into the
    // same place. With pages A, B, C and marks on A and C, B goes at index 1 and C is then looked
    // at there.
    for (int i = 0; i < pages.Size();) {
        if (marked.Find(pages[i]) >= 0) i++;
        else pages.DeleteAt(i);
    }
}

} // namespace

void CTemplateAdjusterPres::KeepPagesMarkedWithElement(const ITemplateObject* object, MorvathStudio::CPageItems& pages) const
{
    // The cast only serves the list's element type; the object is looked up, not changed.
    KeepPagesMarkedWithAnyOf(CArray<CPtr<ITemplateObject>>{CPtr<ITemplateObject>(const_cast<ITemplateObject*>(object))}, pages);
}

void CTemplateAdjusterPres::KeepPagesMarkedWithAnyOf(const CArray<CPtr<ITemplateObject>>& objects, MorvathStudio::CPageItems& pages) const
{
    // This has to come first, since the batch is taken from the first page.
    if (pages.IsEmpty()) return;
    // One batch answers for the whole list, so the pages must belong to the same batch.
    MorvathStudio::IBatch* batch = pages[0]->GetBatch();
    TOBJ_PRESUME(batch != nullptr);
    // The engine's batch answers from the reference layouts it keeps, without opening pages.
    MorvathStudio::CPageItems marked, some;
    for (const CPtr<ITemplateObject>& object : objects) {
        batch->GetPagesMarkedWithElement(object, some);
        // The lists are joined, so a page qualifies by marking one of the objects. A page found
        // for two objects may stand here twice, which does no harm because the list is only
        // searched. With no objects it stays empty and every page is dropped.
        marked.Add(some);
    }
    keepPagesIn(marked, pages);
}

bool CTemplateAdjusterPres::TrainElementParameters(MorvathStudio::IElement* element, MorvathStudio::CPageItems& pages,
    CPtr<MorvathStudio::IElement>& trained)
{
    TOBJ_PRESUME(element != nullptr);
    // The list is tested before and after the filter so that the user learns which it was: no
    // pages checked, or none of them marked with the element. The caller's list keeps the filtered
    // pages afterwards.
    if (pages.IsEmpty()) return refuse("MSG_SH_TRAIN_ELEMENT_PARAMS_NO_PAGES_CHECKED");
    KeepPagesMarkedWithElement(EngineObjectAs<ITemplateObject>(element), pages);
    if (pages.IsEmpty()) return refuse("MSG_SH_TRAIN_ELEMENT_PARAMS_NO_PAGES_MARKED");
    // The guard comes before the progress, as in CRequestScope, so the progress ends first and the
    // guard last.
    CBatchOperationGuard guard;
    CBatchProcess process(TObj::CMessage("MSG_SH_TRAINING_ELEMENT_CAPTION").UnicodeStr(), TBatchProcessKind::Elements);
    m_adjuster->TrainElementParameters(trained, element, pages);
    // An engine that delivers no copy gives false without a message from here.
    return trained != nullptr;
}

bool CTemplateAdjusterPres::CreateElementRelations(MorvathStudio::IElement* element, const CArray<CPtr<ITemplateObject>>& references,
    MorvathStudio::CPageItems& pages, CArray<CRelation>& relations)
{
    TOBJ_PRESUME(element != nullptr && !references.IsEmpty());
    if (pages.IsEmpty()) return refuse("MSG_SH_CREATE_ELEMENT_RELATIONS_NO_PAGES_CHECKED");
    KeepPagesMarkedWithElement(EngineObjectAs<ITemplateObject>(element), pages);
    if (pages.IsEmpty()) return refuse("MSG_SH_CREATE_ELEMENT_RELATIONS_NO_PAGES_MARKED");
    // The second filter works on what the first one left, so a page needs the element and at least
    // one reference. With the element on pages 1, 2, 3 and references on 2, 3, 4, pages 2 and 3
    // remain.
    KeepPagesMarkedWithAnyOf(references, pages);
    if (pages.IsEmpty()) return refuse("MSG_SH_CREATE_ELEMENT_RELATIONS_NO_PAGES_WITH_REFERENCES_MARKED");
    {
        // The scope closes before the result is tested, so the message about missing relations
        // appears after the progress has ended.
        CBatchOperationGuard guard;
        CBatchProcess process(TObj::CMessage("MSG_SH_CREATE_ELEMENT_RELATIONS_CAPTION").UnicodeStr(), TBatchProcessKind::Elements);
        m_adjuster->CreateElementRelations(element, references, pages, relations);
    }
    if (relations.IsEmpty()) return refuse("MSG_SH_CREATE_ELEMENT_RELATIONS_NO_RELATIONS_CREATED");
    return true;
}

bool CTemplateAdjusterPres::CorrectElementRelations(MorvathStudio::IElement* element, MorvathStudio::CPageItems& pages,
    CArray<CRelation>& relations)
{
    TOBJ_PRESUME(element != nullptr && !relations.IsEmpty());
    if (pages.IsEmpty()) return refuse("MSG_SH_CORRECT_ELEMENT_RELATIONS_NO_PAGES_CHECKED");
    KeepPagesMarkedWithElement(EngineObjectAs<ITemplateObject>(element), pages);
    if (pages.IsEmpty()) return refuse("MSG_SH_CORRECT_ELEMENT_RELATIONS_NO_PAGES_MARKED");
    CArray<CPtr<ITemplateObject>> references;
    // The references come from the relations themselves, one entry per element; relations with an
    // empty reference add none. If no relation names an element, the filter below leaves no page
    // and the user is told so.
    for (const CRelation& relation : relations)
        if (!relation.Reference.IsEmpty() && references.Find(relation.Reference.Element) < 0) references.Add(relation.Reference.Element);
    KeepPagesMarkedWithAnyOf(references, pages);
    if (pages.IsEmpty()) return refuse("MSG_SH_CORRECT_ELEMENT_RELATIONS_NO_PAGES_WITH_REFERENCES_MARKED");
    CBatchOperationGuard guard;
    CBatchProcess process(TObj::CMessage("MSG_SH_CORRECT_ELEMENT_RELATIONS_CAPTION").UnicodeStr(), TBatchProcessKind::Elements);
    m_adjuster->CorrectElementRelations(element, pages, relations);
    return true;
}

void CTemplateAdjusterPres::AdjustRectangle(CRect& adjusted, MorvathStudio::IPage* page, const CRect& rect)
{
    TOBJ_PRESUME(page);
    // The page may be analysed first, which takes a while.
    CRequestScope scope("MSG_SH_RECOGNIZING_PAGE_CAPTION", TBatchProcessKind::Pages);
    // Emptied first, so a request that finds nothing does not leave the caller's old rectangle
    // behind. `adjusted` and `rect` must therefore be different objects, or the input would be
    // gone before the engine reads it.
    adjusted.SetRectEmpty();
    m_adjuster->FitRectangle(adjusted, page, rect);
}
