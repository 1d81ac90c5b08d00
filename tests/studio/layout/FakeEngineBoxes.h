/*
 * Does rectangle arithmetic on plain lists and keeps boxes, box lists and template objects in
 * memory, so that layout code can run on known input. A box holds its region and search area as
 * CListRegion objects, and a box list holds its boxes through CPtr. Tests fill the public fields
 * directly, and code that works through the interfaces reads and changes the same state. Calls
 * that have no answer here end in TOBJ_INTERNAL_ERROR instead of returning a made-up value.
 */
#pragma once
// Engine regions and boxes that hand over exactly what a test gave them.
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ITemplateObject.h"

// Rectangles stay in the order given and are not merged, so overlapping or repeated ones remain
// separate entries. Two regions covering the same area can therefore hold different lists.
class CListRegion : public Image::IRegion {
public:
    TObj::CArray<TObj::CRect> Rects;
    void SetRect(const TObj::CRect& rect) override { Rects = {rect}; }
    void SetRects(const TObj::CArray<TObj::CRect>& rects) override { Rects = rects; }
    void Assign(const IRegion* source) override
    {
        // Emptied before the null check, so a null source leaves an empty region, not the old
        // rectangles.
        Rects.DeleteAll();
        if (source) source->GetRects(Rects);
    }
    void AddRect(const TObj::CRect& rect) override { Rects.Add(rect); }
    TObj::CPtr<IRegion> Clone() const override
    {
        TObj::CPtr<CListRegion> copy(new CListRegion);
        copy->Rects = Rects;
        return TObj::CPtr<IRegion>(copy.Ptr());
    }
    void GetRects(TObj::CArray<TObj::CRect>& rects) const override { rects = Rects; }
    TObj::CRect GetBoundingRect() const override
    {
        // An empty list returns this default rectangle. {0, 0, 10, 10} and {20, 5, 30, 40}
        // together give {0, 0, 30, 40}.
        TObj::CRect r;
        for (const TObj::CRect& b : Rects) r |= b;
        return r;
    }
    bool IsEmpty() const override { return Rects.IsEmpty(); }
    void Offset(int dx, int dy) override
    {
        for (TObj::CRect& r : Rects) r.OffsetRect(dx, dy);
    }
    void Scale(int, int, int, int) override { TOBJ_INTERNAL_ERROR(); }
    void Unite(const IRegion*) override { TOBJ_INTERNAL_ERROR(); }
    // Each rectangle loses what the other's rectangles cover, split into at most four pieces.
    void Subtract(const IRegion* other) override
    {
        // `other` must not be null. The cuts are a copy, so replacing Rects inside the loop does
        // not disturb them even when a region is subtracted from itself.
        TObj::CArray<TObj::CRect> cuts;
        other->GetRects(cuts);
        for (const TObj::CRect& cut : cuts) {
            // Each cut works on what the earlier cuts left, so the pieces of one round are the
            // input of the next.
            TObj::CArray<TObj::CRect> rest;
            for (const TObj::CRect& r : Rects) {
                TObj::CRect common;
                if (!common.IntersectRect(r, cut)) {
                    rest.Add(r);
                    continue;
                }
                // The top and bottom strips take the full width of `r`, the side pieces just the
                // height of the overlap, so no two pieces overlap. {0, 0, 100, 100} less {20, 30,
                // 60, 70} gives {0, 0, 100, 30}, {0, 30, 20, 70}, {60, 30, 100, 70} and {0, 70,
                // 100, 100}.
                const TObj::CRect pieces[] = {{r.left, r.top, r.right, common.top}, {r.left, common.top, common.left, common.bottom},
                    {common.right, common.top, r.right, common.bottom}, {r.left, common.bottom, r.right, r.bottom}};
                // A cut that reaches an edge of `r` makes the piece on that side empty. {0, 100,
                // 200, 150} less {0, 100, 100, 150} keeps just {100, 100, 200, 150}, and a
                // rectangle covered whole leaves nothing.
                for (const TObj::CRect& piece : pieces)
                    if (!piece.IsRectEmpty()) rest.Add(piece);
            }
            Rects = rest;
        }
    }
};

// A template object with only a type, a parent and a deleted flag.
class CFakeObject : public MorvathStudio::ITemplateObject {
public:
    CFakeObject(int type, CFakeObject* parent) : Type(type), Parent(parent) {}
    int Type;
    // A plain pointer that does not keep the parent alive: whoever builds the tree must hold the
    // parent as long as its children are used.
    CFakeObject* Parent;
    bool Deleted = false;

    int GetType() const override { return Type; }
    ITemplateObject* GetParent() const override { return Parent; }
    bool IsDeleted() const override { return Deleted; }
    ITemplateObject* GetRoot() const override { TOBJ_INTERNAL_ERROR(); }
    ITemplateObject* GetTemplate() const override { TOBJ_INTERNAL_ERROR(); }
    bool CanReference(const CElementReference&, TObj::CUnicodeString*) const override { TOBJ_INTERNAL_ERROR(); }
    MorvathStudio::ITemplateObjects* GetReferencedObjects() const override { TOBJ_INTERNAL_ERROR(); }
    ITemplateObject* GetOwner() const override { TOBJ_INTERNAL_ERROR(); }
    MorvathStudio::ITemplateObjects* GetItems() const override { TOBJ_INTERNAL_ERROR(); }
    MorvathStudio::ITemplateObjects* GetChildren() const override { TOBJ_INTERNAL_ERROR(); }
    // The same for all objects, so tests have to tell them apart by pointer, not by name.
    TObj::CUnicodeString GetName() const override { return u"object"; }
    void SetName(const TObj::CUnicodeString&) override { TOBJ_INTERNAL_ERROR(); }
    bool CheckName(const TObj::CUnicodeString&, TObj::CUnicodeString&) const override { TOBJ_INTERNAL_ERROR(); }
    TObj::CUnicodeString GetUniqueName(const TObj::CUnicodeString&) const override { TOBJ_INTERNAL_ERROR(); }
    void GetFullName(TObj::CUnicodeString&) const override { TOBJ_INTERNAL_ERROR(); }
    bool IsValid() const override { return true; }
    MorvathStudio::IErrors* GetErrors() const override { return nullptr; }
    bool IsReadOnly() const override { return false; }
    bool IsDisabled() const override { return false; }
    void SetDisabled(bool) override { TOBJ_INTERNAL_ERROR(); }
    void Delete() override { TOBJ_INTERNAL_ERROR(); }
    void SetNameFromText(const TObj::CUnicodeString&) override { TOBJ_INTERNAL_ERROR(); }
};

class CFakeBox : public MorvathStudio::IBox, public MorvathStudio::IBoxWithSearchArea {
public:
    // Several rectangles make one box with a region of several parts. The object may be null;
    // otherwise the box shares ownership of it through m_object.
    explicit CFakeBox(std::initializer_list<TObj::CRect> rects, MorvathStudio::ITemplateObject* object = nullptr)
        : m_region(new CListRegion), m_object(object) { m_region->Rects = rects; }
    // Null until a test or SetSearchArea sets it, and GetSearchArea then returns null too.
    TObj::CPtr<CListRegion> SearchArea;
    bool NotPresent = false;
    int Direction = 0;
    // Counts calls of SetRegion, even those that write the same rectangles again. Changes made
    // straight through the pointer from GetRegion are not counted.
    int RegionWrites = 0;
    Image::IRegion* GetSearchArea() const override { return SearchArea; }
    void SetSearchArea(const Image::IRegion* area) override
    {
        // A new region for each call, so a pointer taken earlier from GetSearchArea does not
        // follow the change. A null `area` gives an empty region, not a null one.
        SearchArea = new CListRegion;
        SearchArea->Assign(area);
    }
    int GetDirection() const override { return Direction; }
    void SetDirection(int direction) override { Direction = direction; }
    Image::IRegion* GetRegion() const override { return m_region; }
    void SetRegion(const Image::IRegion* region) override
    {
        // Copied into the existing region, so pointers from GetRegion stay valid and show the new
        // rectangles.
        m_region->Assign(region);
        RegionWrites++;
    }
    MorvathStudio::ITemplateObject* GetTemplateObject() const override { return m_object; }
    bool IsNotPresent() const override { return NotPresent; }
    const TObj::CArray<MorvathStudio::CBoxProperty>* GetExtraProperties() const override { return nullptr; }

private:
    TObj::CPtr<CListRegion> m_region;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_object;
};

class CFakeBoxes : public MorvathStudio::IBoxes, public MorvathStudio::ITemplateObjectBoxes {
public:
    TObj::CArray<TObj::CPtr<CFakeBox>> Boxes;
    int GetSize() const override { return Boxes.Size(); }
    MorvathStudio::IBox* GetAt(int index) const override { return Boxes[index]; }
    MorvathStudio::IBox* AddBox(MorvathStudio::ITemplateObject*, const Image::IRegion*, const TObj::CArray<int>&, int) override
    {
        TOBJ_INTERNAL_ERROR();
    }
    // The boxes after it move down by one, so a loop that removes while counting upwards would
    // skip a box.
    void RemoveBox(int index) override { Boxes.DeleteAt(index); }
    bool ContainsObject(const MorvathStudio::ITemplateObject*) const override { TOBJ_INTERNAL_ERROR(); }
};
