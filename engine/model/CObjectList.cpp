/*
 * Looks objects up in a counted list: GetItem answers null outside the range, Find compares
 * pointers and answers -1 when absent, and Insert takes a counted reference.
 */
#include "CObjectList.h"

#include "CModelObject.h"

MorvathStudio::ITemplateObject* CObjectList::GetItem(int index) const
{
    return index >= 0 && index < m_items.Size() ? m_items[index].Ptr() : nullptr;
}

int CObjectList::Find(const CModelObject* object) const
{
    for (int i = 0; i < m_items.Size(); i++)
        if (m_items[i].Ptr() == object) return i;
    return -1;
}

void CObjectList::Insert(int index, CModelObject* object)
{
    m_items.InsertAt(index, TObj::CPtr<CModelObject>(object));
}
