#pragma once
// Drafts of template generation: field drafts (the fields to find) and reference drafts
// (static texts, separators, barcodes that anchor them), marked on pages by draft boxes.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {
class IRegion;
}
namespace MorvathStudio {
class IBoxes;
}

namespace TemplateGeneration {

// Kind of a draft.
enum TDraftKind {
    DK_Field = 0,
    DK_StaticTextReference = 1,
    DK_SeparatorReference = 2,
    DK_BarcodeReference = 3
};

class IDraftElement : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetName() const = 0;                                // slot 0
    virtual void Rename(const TObj::CUnicodeString& name) = 0;                       // slot 1
    virtual bool CheckName(const TObj::CUnicodeString& name) const = 0;              // slot 2
    // Names a draft just created; an empty name keeps the default.
    virtual void SetInitialName(const TObj::CUnicodeString& name) = 0;               // slot 3
    virtual void Delete() = 0;                                                       // slot 4
    // A draft in use by a generated element cannot be deleted.
    virtual bool IsInUse() const = 0;                                                // slot 5
    virtual int GetKind() const = 0;                                                 // TDraftKind
    virtual bool IsDeleted() const = 0;
};

class IDraftElements : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;
    virtual IDraftElement* GetItem(int index) const = 0;
};

class IDraftSet : public virtual TObj::IObject {
public:
    virtual IDraftElements* GetFieldDrafts() const = 0;                              // slot 0
    virtual IDraftElements* GetReferenceDrafts() const = 0;                          // slot 1
    virtual bool IsModified() const = 0;                                             // slot 2
    virtual IDraftElement* CreateFieldDraft() = 0;                                   // slot 3
    virtual void MoveFieldDraft(IDraftElement* draft, int position) = 0;             // slot 4
    // Told after draft boxes were added or removed on a page.
    virtual void OnDraftsChanged() = 0;                                              // slot 5
    virtual IDraftElement* CreateReferenceDraft(int kind) = 0;                       // slot 6
    virtual void MoveReferenceDraft(IDraftElement* draft, int position) = 0;         // slot 7
};

// A draft box on a page (also a MorvathStudio::IBox, region in dots).
class IBox : public virtual TObj::IObject {
public:
    virtual IDraftElement* GetDraftElement() const = 0;                              // slot 0
    virtual void Remove() = 0;                                                       // slot 1
    virtual bool IsNotPresent() const = 0;
};

// The draft boxes of one page.
class IPageDraftLayout : public virtual TObj::IObject {
public:
    virtual MorvathStudio::IBoxes* GetFieldBoxes() const = 0;
    virtual MorvathStudio::IBoxes* GetReferenceBoxes() const = 0;
    virtual IBox* AddBox(const Image::IRegion* region, IDraftElement* draft) = 0;
    // Marks the draft as not present on the page.
    virtual IBox* AddNotPresentBox(IDraftElement* draft) = 0;
};

} // namespace TemplateGeneration
