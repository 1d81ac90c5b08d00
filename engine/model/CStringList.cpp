/*
 * Hands out a text by value; the index must be in range.
 */
#include "CStringList.h"

TObj::CUnicodeString CStringList::GetString(int index) const
{
    TOBJ_PRESUME(index >= 0 && index < m_strings.Size());
    return m_strings[index];
}
