#pragma once
// The pages the image view shows, which of them is current and which are selected, by index into
// the list; pages are known to the rest of the studio by their page numbers, unique in the batch.
#include "teppaobj/CArray.h"

// Key state of a click, as bits.
enum TClickKeys { CK_Shift = 1, CK_Ctrl = 2, CK_Alt = 4 };

class CPageSelection {
public:
    // Shows a non-empty list; the page with `show` (or the first page when it is not in the list)
    // becomes current and the only selected page.
    void SetPages(const TObj::CArray<int>& pageNumbers, int show);
    void Clear();

    int GetCount() const { return m_pages.Size(); }
    int GetPageNumber(int index) const { return m_pages[index]; }
    // Index of the page with that number; an unknown number is an internal error.
    int IndexOf(int pageNumber) const;
    bool Holds(int pageNumber) const { return m_pages.Has(pageNumber); }

    // -1 when no page is current.
    int GetCurrent() const { return m_current; }
    const TObj::CArray<int>& GetSelected() const { return m_selected; }
    bool IsSelected(int index) const { return m_selected.Has(index); }
    // Page numbers of the selected pages, ascending.
    TObj::CArray<int> GetSelectedPageNumbers() const;

    // A click on a page: Shift selects the range from the current page, Ctrl toggles, a plain
    // click selects the page alone. False when nothing changed.
    bool SelectPage(int index, int keys);
    void SelectAll();
    // Removes a page. When it was current, the page that takes its place (or the one before it,
    // at the end) becomes current, so that a fit to the current page always has one.
    void RemovePage(int pageNumber);

private:
    TObj::CArray<int> m_pages;
    TObj::CArray<int> m_selected;
    int m_current = -1;
};
