/*
 * Keeps the shown pages with a current index and a list of selected indexes into them. Clicks
 * change the two together, and removing a page renumbers both. m_selected holds no index twice and
 * stays in the order of selection, which decides the next current page when one is toggled off.
 */
#include "Layout/PageSelection.h"

using TObj::CArray;

void CPageSelection::SetPages(const CArray<int>& pageNumbers, int show)
{
    TOBJ_PRESUME(!pageNumbers.IsEmpty());
    m_pages = pageNumbers;
    const int index = m_pages.Find(show);
    m_current = index >= 0 ? index : 0;
    m_selected = {m_current};
}

void CPageSelection::Clear()
{
    m_pages.DeleteAll();
    m_selected.DeleteAll();
    m_current = -1;
}

int CPageSelection::IndexOf(int pageNumber) const
{
    const int index = m_pages.Find(pageNumber);
    TOBJ_PRESUME(index >= 0);
    return index;
}

CArray<int> CPageSelection::GetSelectedPageNumbers() const
{
    CArray<int> numbers;
    for (int index : m_selected) numbers.Add(m_pages[index]);
    // Selection order follows the clicks, so the numbers need sorting.
    numbers.QuickSort([](int a, int b) { return a < b; });
    return numbers;
}

bool CPageSelection::SelectPage(int index, int keys)
{
    TOBJ_PRESUME(index >= 0 && index < GetCount());
    if (index == m_current && m_selected.Size() == 1) {
        TOBJ_PRESUME(m_selected[0] == m_current);
        return false;
    }
    if ((keys & CK_Shift) && m_current >= 0) {
        m_selected.DeleteAll();
        // m_current stays put as the anchor, so a further Shift click spans from the same page.
        // With 4 current, a click on 2 selects 2, 3 and 4.
        for (int i = std::min(m_current, index); i <= std::max(m_current, index); i++) m_selected.Add(i);
    } else if ((keys & CK_Ctrl) && m_current >= 0) {
        const int at = m_selected.Find(index);
        if (at < 0) {
            m_current = index;
            m_selected.Add(index);
        } else if (m_selected.Size() >= 2) {
            m_selected.DeleteAt(at);
            // The last entry left in the list takes over as current.
            m_current = m_selected.Last();
        } else {
            // Ctrl does not take away the last selected page.
            return false;
        }
    } else {
        m_current = index;
        m_selected = {index};
    }
    return true;
}

void CPageSelection::SelectAll()
{
    m_selected.DeleteAll();
    for (int i = 0; i < GetCount(); i++) m_selected.Add(i);
    if (m_current < 0 && GetCount() > 0) m_current = 0;
}

void CPageSelection::RemovePage(int pageNumber)
{
    const int index = IndexOf(pageNumber);
    const int at = m_selected.Find(index);
    if (at >= 0) {
        TOBJ_PRESUME(m_selected.Find(index, at + 1) < 0);
        m_selected.DeleteAt(at);
    }
    // Indexes behind the gap move down: removing 1 from a selection of 1 and 3 leaves 2, the same
    // page as before.
    for (int& i : m_selected)
        if (i > index) i--;
    m_pages.DeleteAt(index);
    if (m_pages.IsEmpty()) {
        Clear();
        return;
    }
    if (m_current == index) {
        // The same index now names the following page; removing index 2 of three pages falls back
        // to 1.
        m_current = std::min(index, GetCount() - 1);
        if (!m_selected.Has(m_current)) m_selected.Add(m_current);
    } else if (m_current > index) {
        m_current--;
    }
}
