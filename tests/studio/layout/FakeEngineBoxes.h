#pragma once
// Engine regions and boxes that hand over exactly what a test gave them.
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"

class CListRegion : public Image::IRegion {
public:
    TObj::CArray<TObj::CRect> Rects;
    void SetRect(const TObj::CRect& rect) override { Rects = {rect}; }
    void SetRects(const TObj::CArray<TObj::CRect>& rects) override { Rects = rects; }
    void Assign(const IRegion*) override { TOBJ_INTERNAL_ERROR(); }
    void AddRect(const TObj::CRect& rect) override { Rects.Add(rect); }
    TObj::CPtr<IRegion> Clone() const override { TOBJ_INTERNAL_ERROR(); }
    void GetRects(TObj::CArray<TObj::CRect>& rects) const override { rects = Rects; }
    TObj::CRect GetBoundingRect() const override
    {
        TObj::CRect r;
        for (const TObj::CRect& b : Rects) r |= b;
        return r;
    }
    bool IsEmpty() const override { return Rects.IsEmpty(); }
    void Offset(int, int) override { TOBJ_INTERNAL_ERROR(); }
    void Scale(int, int, int, int) override { TOBJ_INTERNAL_ERROR(); }
    void Unite(const IRegion*) override { TOBJ_INTERNAL_ERROR(); }
    void Subtract(const IRegion*) override { TOBJ_INTERNAL_ERROR(); }
};

class CFakeBox : public MorvathStudio::IBox {
public:
    explicit CFakeBox(std::initializer_list<TObj::CRect> rects) : m_region(new CListRegion) { m_region->Rects = rects; }
    Image::IRegion* GetRegion() const override { return m_region; }
    void SetRegion(const Image::IRegion*) override { TOBJ_INTERNAL_ERROR(); }
    MorvathStudio::ITemplateObject* GetTemplateObject() const override { return nullptr; }
    bool IsNotPresent() const override { return false; }
    const TObj::CArray<MorvathStudio::CBoxProperty>* GetExtraProperties() const override { return nullptr; }

private:
    TObj::CPtr<CListRegion> m_region;
};
