#pragma once
// The draft boxes of one page: where the page shows each draft of the project's draft set, or
// that it does not show it. Regions are in dots. Every change is written into the page's
// training data at once, so the boxes are saved with the project; boxes of drafts deleted from
// the set are dropped when the page's boxes are read.
#include <functional>

#include "CDraftSet.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "TemplateGeneration/IDraft.h"

namespace MorvathStudio {

class CPageDraftLayout;

class CDraftBox : public MorvathStudio::IBox, public TemplateGeneration::IBox {
public:
    CDraftBox(CPageDraftLayout* layout, CDraftElement* draft, TObj::CPtr<Image::IRegion> region, bool notPresent);

    // MorvathStudio::IBox
    Image::IRegion* GetRegion() const override { return m_region; }
    // Takes a copy of the region and writes the page's drafts.
    void SetRegion(const Image::IRegion* region) override;
    ITemplateObject* GetTemplateObject() const override { return nullptr; }
    bool IsNotPresent() const override { return m_notPresent; }
    const TObj::CArray<CBoxProperty>* GetExtraProperties() const override { return nullptr; }
    // TemplateGeneration::IBox
    TemplateGeneration::IDraftElement* GetDraftElement() const override { return m_draft; }
    void Remove() override;

    CDraftElement* Draft() const { return m_draft; }
    void Detach() { m_layout = nullptr; }

private:
    CPageDraftLayout* m_layout;
    TObj::CPtr<CDraftElement> m_draft;
    TObj::CPtr<Image::IRegion> m_region;
    bool m_notPresent;
};

class CDraftBoxList : public IBoxes {
public:
    int GetSize() const override { return m_boxes.Size(); }
    MorvathStudio::IBox* GetAt(int index) const override
    {
        return index >= 0 && index < m_boxes.Size() ? m_boxes[index].Ptr() : nullptr;
    }
    TObj::CArray<TObj::CPtr<CDraftBox>>& Boxes() { return m_boxes; }

private:
    TObj::CArray<TObj::CPtr<CDraftBox>> m_boxes;
};

class CPageDraftLayout : public TemplateGeneration::IPageDraftLayout {
public:
    // `store` receives the page's boxes in their saved form after every change, nothing when
    // no box is left.
    CPageDraftLayout(CDraftSet* drafts, std::function<void(std::vector<uint8_t>)> store);
    ~CPageDraftLayout() override;

    IBoxes* GetFieldBoxes() const override { return m_fields; }
    IBoxes* GetReferenceBoxes() const override { return m_references; }
    // One box per draft and page: a draft's old box goes.
    TemplateGeneration::IBox* AddBox(const Image::IRegion* region, TemplateGeneration::IDraftElement* draft) override;
    TemplateGeneration::IBox* AddNotPresentBox(TemplateGeneration::IDraftElement* draft) override;

    // The draft's box on the page; null when the page does not mark it.
    CDraftBox* BoxOf(const TemplateGeneration::IDraftElement* draft) const;
    // Reads the saved form (the bad-archive error for damaged data).
    void Load(const std::vector<uint8_t>& data);
    std::vector<uint8_t> Save() const;
    bool IsEmpty() const { return m_fields->GetSize() == 0 && m_references->GetSize() == 0; }

    // Engine side, for the boxes.
    void RemoveBox(CDraftBox* box);
    void Changed();

private:
    TObj::CPtr<CDraftSet> m_drafts;
    std::function<void(std::vector<uint8_t>)> m_store;
    TObj::CPtr<CDraftBoxList> m_fields;
    TObj::CPtr<CDraftBoxList> m_references;

    TemplateGeneration::IBox* add(TObj::CPtr<Image::IRegion> region, TemplateGeneration::IDraftElement* draft, bool notPresent);
    CDraftBoxList& listOf(const CDraftElement* draft) const;
};

} // namespace MorvathStudio
