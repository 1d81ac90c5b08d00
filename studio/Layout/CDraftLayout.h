#pragma once
// The training drafts marked on one page: a box per draft that the page shows, or a box that
// records that the page does not show it. Every change goes into the engine's page draft layout
// at once; the training pane hears of it to redraw its lists.
#include "Layout/CLayoutPresentation.h"
#include "TemplateGeneration/IDraft.h"

// Who hears of draft boxes added or deleted (the training pane): `deleted` when one went, so
// that the tool for the selected draft can be chosen again.
class IDraftLayerListener {
public:
    virtual void OnDraftBoxesChanged(bool deleted) = 0;

protected:
    ~IDraftLayerListener() = default;
};
void SetDraftLayerListener(IDraftLayerListener* listener);

// Colours of draft boxes: fields and references.
inline constexpr TObj::COLORREF DRAFT_FIELD_COLOR = 0x22AB00;
inline constexpr TObj::COLORREF DRAFT_REFERENCE_COLOR = 0xD07132;

class CDraftLayout : public CLayoutPresentation {
public:
    // Boxes for the page's marks of the project's drafts (marks of drafts no longer in the
    // project get none). Null arguments are internal errors.
    CDraftLayout(TemplateGeneration::IPageDraftLayout* drafts, CPageLayers* page, TemplateGeneration::IDraftSet* set);

    class CDraftBox* FindDraftBox(const TemplateGeneration::IDraftElement* draft) const;
    // Only the draft's box active.
    void ActivateDraftBoxOf(const TemplateGeneration::IDraftElement* draft);
    void DeleteDraftBoxOf(const TemplateGeneration::IDraftElement* draft);
    // A box over the rectangle in dots, or a mark that the page does not show the draft. A draft
    // that has a box already asks first; No changes nothing. False when nothing was added.
    bool AddDraftBox(const TObj::CRect& rect, TemplateGeneration::IDraftElement* draft, bool notPresent);
    void RemoveDraftBox(CBoxPresentation* box);

private:
    TObj::CPtr<TemplateGeneration::IPageDraftLayout> m_drafts;
    TObj::CPtr<TemplateGeneration::IDraftSet> m_set;

    void append(TemplateGeneration::IBox* box, bool field);
    friend class CDraftBox;
    void changed(bool deleted);
};

class CDraftBox : public CBoxPresentation {
public:
    CDraftBox(TemplateGeneration::IBox* box, CDraftLayout* layer, TObj::COLORREF color);

    TemplateGeneration::IBox* GetDraftBox() const { return m_draftBox; }
    TemplateGeneration::IDraftElement* GetDraftElement() const { return m_draftBox->GetDraftElement(); }
    bool IsNotPresent() const { return m_draftBox->IsNotPresent(); }

    int GetKind() const override { return BK_Draft; }
    bool IsReadOnly() const override { return false; }
    void FillPropertyList(CPropertyRowList& rows) override;
    void SetRegion(const TObj::CArray<TObj::CRect>& rects) override;
    void SetImageRegion(const TObj::CArray<TObj::CRect>& rects) override;
    void Move(TObj::CSize imageOffset) override;
    bool InsertVertex(TObj::CPoint, TObj::CSize) override { return false; }
    void Delete() override;

private:
    TObj::CPtr<TemplateGeneration::IBox> m_draftBox;
};
