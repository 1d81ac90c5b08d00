/*
 * Reads a search area from the texts a user enters and formats it back into such texts. An area
 * combines a page set, a page list used only for the range set, and rectangles, where no
 * rectangles stand for the whole page. Reading stops at the first problem and names its kind, with
 * the pages examined before the region.
 */
#include "Project/SearchAreaTexts.h"

#include <algorithm>
#include <set>

#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using TObj::CArray;
using TObj::CUnicodeString;

namespace {

bool readPage(const CUnicodeString& text, int& page)
{
    int value = 0;
    if (!text.ToInt(value) || value < 1 || value > MaxSearchAreaPage) return false;
    page = value;
    return true;
}

} // namespace

// Pages keep the order of their first mention: "3,1-2,2," gives 3, 1, 2. On false the list may
// already hold pages from earlier items, so it is not to be used.
bool ParsePageNumbers(const CUnicodeString& text, CArray<int>& pages)
{
    pages.DeleteAll();
    CUnicodeString body = text.Trimmed();
    if (body.IsEmpty()) return false;
    // A comma that ends the text ends the list; an empty item anywhere else is refused.
    if (body.EndsWith(u",")) body = body.Left(body.Length() - 1);
    std::set<int> seen;
    auto add = [&](int page) {
        if (seen.insert(page).second) pages.Add(page);
    };
    for (int start = 0;;) {
        int comma = body.Find(u',', start);
        const bool last = comma < 0;
        if (last) comma = body.Length();
        const CUnicodeString item = body.Mid(start, comma - start);
        if (item.Trimmed().IsEmpty()) return false;
        // A minus sign counts as the range dash, so "-3" is a range without a first page and is
        // refused.
        const int dash = item.Find(u'-');
        if (dash < 0) {
            int page = 0;
            if (!readPage(item, page)) return false;
            add(page);
        } else {
            int first = 0, second = 0;
            if (!readPage(item.Left(dash), first) || !readPage(item.Mid(dash + 1), second) || first > second) return false;
            // Both ends are bounded, so a range adds at most MaxSearchAreaPage pages.
            for (int page = first; page <= second; page++) add(page);
        }
        if (last) return true;
        start = comma + 1;
    }
}

// Sorts a copy and joins runs: 7, 2, 1, 2, 3 becomes "1-3, 7". The caller's list keeps its order.
CUnicodeString FormatPageNumbers(const CArray<int>& pages)
{
    std::vector<int> sorted(pages.begin(), pages.end());
    std::sort(sorted.begin(), sorted.end());
    CUnicodeString text;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        // A run goes on over repeated and consecutive numbers.
        while (j + 1 < sorted.size() && static_cast<long long>(sorted[j + 1]) - sorted[j] <= 1) j++;
        if (!text.IsEmpty()) text += u", ";
        text += CUnicodeString::FromInt(sorted[i]);
        // Compares values, not positions, so a page that is merely repeated, such as 5, 5, is
        // written as "5".
        if (sorted[j] != sorted[i]) text += u"-" + CUnicodeString::FromInt(sorted[j]);
        i = j + 1;
    }
    return text;
}

TAreaTextError ReadAreaFromTexts(int pageSet, const CUnicodeString& pagesText, const CUnicodeString& regionText,
    const CUnicodeString& wholePage, CAbsoluteSearchArea& area, TObj::CRect& badRect)
{
    area = CAbsoluteSearchArea();
    area.PageSet = pageSet;
    if (pageSet == PS_Range && !ParsePageNumbers(pagesText.Trimmed(), area.Pages)) return ATE_Pages;
    const CUnicodeString region = regionText.Trimmed();
    // The counterpart of FormatAreaRegion, which writes the whole-page text for an empty rectangle
    // list.
    if (region.IsEmpty() || region == wholePage) return ATE_None;
    if (!GetShellSettings().ParseUserUnitsRectList(region, area.Rects)) return ATE_Region;
    for (const TObj::CRect& rect : area.Rects) {
        if (rect.Width() <= 0 || rect.Height() <= 0) {
            // Only the first rectangle without a positive width and height is reported; `badRect`
            // is left alone for every other result.
            badRect = rect;
            return ATE_EmptyRect;
        }
    }
    return ATE_None;
}

CUnicodeString GetPageSetText(int pageSet)
{
    // In the order of the page set values from PS_All to PS_Range, which index it directly.
    static const char* const keys[] = {"MSG_SH_ALL", "MSG_SH_EVEN", "MSG_SH_ODD", "MSG_SH_LAST", "MSG_SH_RANGE"};
    if (pageSet < PS_All || pageSet > PS_Range) TOBJ_INTERNAL_ERROR();
    return TObj::CMessage(keys[pageSet]).UnicodeStr();
}

CUnicodeString FormatAreaPages(const CAbsoluteSearchArea& area)
{
    return area.PageSet == PS_Range ? FormatPageNumbers(area.Pages) : GetPageSetText(area.PageSet);
}

CUnicodeString FormatAreaRegion(const CAbsoluteSearchArea& area, const CUnicodeString& wholePage)
{
    return area.Rects.IsEmpty() ? wholePage : GetShellSettings().FormatUserUnitsRectList(area.Rects, true);
}
