/*
 * Keeps the boxes of a page's drafts in two lists, fields and all other kinds, with one box per
 * draft. Edits made through a box or through the layout end in Changed, which tells the draft set
 * and hands the page's whole saved form to the store callback. Load rebuilds both lists from that
 * form without calling back. Boxes point back to the layout with a plain pointer, which Detach
 * clears when a box is replaced, removed or outlives the layout.
 */
#include "CPageDraftLayout.h"

#include <unordered_set>

#include "MorvathStudio/ObjectNames.h"
#include "RectArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// Null gives an empty region, which is what a not-present box holds and what Load starts from.
TObj::CPtr<Image::IRegion> copyOf(const Image::IRegion* region)
{
    TObj::CPtr<Image::IRegion> copy = TObj::CreateObject<Image::IRegion>(ON_Region);
    if (region)
        copy->Assign(region);
    return copy;
}

} // namespace

//////////////////////////////////////////////////////////////////////////////////////////////
// CDraftBox

CDraftBox::CDraftBox(CPageDraftLayout* layout, CDraftElement* draft, TObj::CPtr<Image::IRegion> region, bool notPresent)
    : m_layout(layout), m_draft(draft), m_region(std::move(region)), m_notPresent(notPresent)
{
}

// The box must still belong to a layout. Giving a region to a not-present box makes it present.
void CDraftBox::SetRegion(const Image::IRegion* region)
{
    TOBJ_PRESUME(m_layout != nullptr && region != nullptr);
    m_region = copyOf(region);
    m_notPresent = false;
    m_layout->Changed();
}

// A detached box has nothing to leave, so a second Remove does nothing.
void CDraftBox::Remove()
{
    if (m_layout)
        m_layout->RemoveBox(this);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// CPageDraftLayout

CPageDraftLayout::CPageDraftLayout(CDraftSet* drafts, std::function<void(std::vector<uint8_t>)> store)
    : m_drafts(drafts), m_store(std::move(store)), m_fields(new CDraftBoxList), m_references(new CDraftBoxList)
{
    TOBJ_PRESUME(drafts != nullptr);
}

// Callers may still hold boxes; without this their pointer to the layout would dangle.
CPageDraftLayout::~CPageDraftLayout()
{
    for (auto* list : {m_fields.Ptr(), m_references.Ptr()})
        for (auto& box : list->Boxes())
            box->Detach();
}

CDraftBoxList& CPageDraftLayout::listOf(const CDraftElement* draft) const
{
    return draft->GetKind() == TemplateGeneration::DK_Field ? *m_fields : *m_references;
}

CDraftBox* CPageDraftLayout::BoxOf(const TemplateGeneration::IDraftElement* draft) const
{
    for (auto* list : {m_fields.Ptr(), m_references.Ptr()})
        for (const auto& box : list->Boxes())
            if (box->Draft() == draft)
                return box;
    return nullptr;
}

// The draft must be a live element of this very set: one from another set with the same id fails
// the pointer comparison. An existing box of the draft is replaced, and the new one goes to the
// end of its list.
TemplateGeneration::IBox* CPageDraftLayout::add(TObj::CPtr<Image::IRegion> region, TemplateGeneration::IDraftElement* draft, bool notPresent)
{
    auto* element = dynamic_cast<CDraftElement*>(draft);
    TOBJ_PRESUME(element != nullptr && !element->IsDeleted() && m_drafts->FindById(element->Id()) == element);
    if (CDraftBox* old = BoxOf(element)) {
        auto& boxes = listOf(element).Boxes();
        // Detached before the deletion, since the list may hold the last reference to it.
        old->Detach();
        boxes.DeleteAt(boxes.Find(old));
    }
    TObj::CPtr<CDraftBox> box(new CDraftBox(this, element, std::move(region), notPresent));
    listOf(element).Boxes().Add(box);
    Changed();
    return box;
}

TemplateGeneration::IBox* CPageDraftLayout::AddBox(const Image::IRegion* region, TemplateGeneration::IDraftElement* draft)
{
    TOBJ_PRESUME(region != nullptr);
    return add(copyOf(region), draft, false);
}

TemplateGeneration::IBox* CPageDraftLayout::AddNotPresentBox(TemplateGeneration::IDraftElement* draft)
{
    return add(copyOf(nullptr), draft, true);
}

void CPageDraftLayout::RemoveBox(CDraftBox* box)
{
    auto& boxes = listOf(box->Draft()).Boxes();
    const int at = boxes.Find(box);
    TOBJ_PRESUME(at >= 0);
    // Keeps the box alive past DeleteAt: the list's reference may be the last, and the call may
    // come from the box's own Remove.
    TObj::CPtr<CDraftBox> keep = box;
    boxes.DeleteAt(at);
    box->Detach();
    Changed();
}

void CPageDraftLayout::Changed()
{
    m_drafts->OnDraftsChanged();
    if (m_store)
        m_store(IsEmpty() ? std::vector<uint8_t>() : Save());
}

std::vector<uint8_t> CPageDraftLayout::Save() const
{
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        archive.SerializeVersion(1);
        // One count covers both lists, so two fields and one reference write 3. Which list a box
        // is in is not stored, because Load works it out from the draft's kind.
        archive.WriteSmallValue(m_fields->GetSize() + m_references->GetSize());
        for (auto* list : {m_fields.Ptr(), m_references.Ptr()})
            for (const auto& box : list->Boxes()) {
                archive.WriteSmallValue(box->Draft()->Id());
                archive.WriteSmallValue(box->IsNotPresent() ? 1 : 0);
                TObj::CArray<TObj::CRect> rects;
                box->GetRegion()->GetRects(rects);
                WriteRects(archive, rects);
            }
        archive.Close();
    }
    return memory.Data();
}

void CPageDraftLayout::Load(const std::vector<uint8_t>& data)
{
    TObj::CMemoryFile memory(data.data(), static_cast<int64_t>(data.size()), u"page drafts");
    TObj::CArchive archive(memory, TObj::CArchive::Load);
    archive.SerializeVersion(1);
    const int count = archive.ReadSmallValue();
    archive.CheckCount(count, 3);
    // Filled aside and put in place only at the end, so damaged data that throws midway leaves the
    // present boxes as they were.
    TObj::CPtr<CDraftBoxList> lists[2] = {new CDraftBoxList, new CDraftBoxList};
    // A page holds one box per draft: a second one is not data this program wrote.
    std::unordered_set<int> ids;
    for (int i = 0; i < count; i++) {
        const int id = archive.ReadSmallValue();
        const int notPresent = archive.ReadSmallValue();
        // Checked before the draft is looked up, so a repeated id is rejected even when its draft
        // is gone.
        if ((notPresent != 0 && notPresent != 1) || !ids.insert(id).second)
            archive.ThrowBadArchive();
        TObj::CPtr<Image::IRegion> region = copyOf(nullptr);
        region->SetRects(ReadRects(archive));
        // Boxes of drafts no longer in the set are left out.
        CDraftElement* draft = m_drafts->FindById(id);
        if (draft)
            lists[draft->GetKind() == TemplateGeneration::DK_Field ? 0 : 1]->Boxes().Add(
                TObj::CPtr<CDraftBox>(new CDraftBox(this, draft, region, notPresent == 1)));
    }
    m_fields = lists[0];
    m_references = lists[1];
}

} // namespace MorvathStudio
