#pragma once
// A list of template objects in order, handed out as ITemplateObjects. The list owns counted
// references to its objects; a caller holding the list keeps the objects alive, not their owner.
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CArray.h"

class CModelObject;

class CObjectList : public MorvathStudio::ITemplateObjects {
public:
    int GetCount() const override { return m_items.Size(); }
    MorvathStudio::ITemplateObject* GetItem(int index) const override;

    int Size() const { return m_items.Size(); }
    CModelObject* At(int index) const { return m_items[index].Ptr(); }
    int Find(const CModelObject* object) const;
    void Insert(int index, CModelObject* object);
    void RemoveAt(int index) { m_items.DeleteAt(index); }
    void Add(CModelObject* object) { Insert(Size(), object); }
    void Clear() { m_items.DeleteAll(); }

private:
    TObj::CArray<TObj::CPtr<CModelObject>> m_items;
};
