/*
 * Converts between the text of a page set and the page set and page list of a search area. Reading
 * tries the named sets first and then takes the text as a comma-separated list of numbers and
 * ranges, while writing gives a name back or lists the pages one by one. Both directions share one
 * table of names, so a set added there is read and written alike.
 */
#include "PageSetText.h"

#include "CodeLexer.h"

#include <set>

namespace {

const struct {
    const char16_t* Name;
    int Set;
} Names[] = {{u"all", PS_All}, {u"even", PS_Even}, {u"odd", PS_Odd}, {u"last", PS_Last}};

const int MaxListedPages = 100000;

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

bool number(std::u16string_view text, int& value)
{
    text = trimmed(text);
    // Nine digits at most keep the value within an int, since 999999999 still fits.
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char16_t ch : text) {
        if (ch < u'0' || ch > u'9') return false;
        value = value * 10 + (ch - u'0');
    }
    return value >= 1;
}

} // namespace

bool ParsePageSetText(std::u16string_view text, CAbsoluteSearchArea* area)
{
    text = trimmed(text);
    for (const auto& name : Names)
        if (SameCodeName(text, name.Name)) {
            if (area) {
                area->PageSet = name.Set;
                area->Pages.DeleteAll();
            }
            return true;
        }
    CAbsoluteSearchArea read;
    read.PageSet = PS_Range;
    if (text.empty()) return false;
    std::set<int> seen;
    int listed = 0;
    while (true) {
        // A trailing comma leaves an empty last item, which number() refuses, so "1," is no page
        // set.
        const size_t comma = text.find(u',');
        const std::u16string_view item = text.substr(0, comma);
        const size_t dash = item.find(u'-');
        int first = 0, last = 0;
        if (dash == std::u16string_view::npos) {
            if (!number(item, first)) return false;
            last = first;
        } else if (!number(item.substr(0, dash), first) || !number(item.substr(dash + 1), last) || first > last) {
            return false;
        }
        // No document has that many pages; a set that names them is a slip, not a page set.
        listed += last - first + 1;
        // Tested before the loop below, so "1-999999999" fails at once. Repeated pages count
        // towards the limit too.
        if (listed > MaxListedPages) return false;
        // Pages keep the order written and repeats are dropped: "3, 1-4" gives 3, 1, 2, 4.
        for (int page = first; page <= last; page++)
            if (seen.insert(page).second) read.Pages.Add(page);
        if (comma == std::u16string_view::npos) break;
        text = text.substr(comma + 1);
    }
    // Written only once the whole text has been read, so a refused text leaves the area as it was.
    if (area) *area = read;
    return true;
}

std::u16string FormatPageSetText(const CAbsoluteSearchArea& area)
{
    for (const auto& name : Names)
        if (area.PageSet == name.Set) return name.Name;
    std::u16string text;
    // Ranges are not rebuilt: "1-3" comes back as "1, 2, 3".
    for (int page : area.Pages) {
        if (!text.empty()) text += u", ";
        text += TObj::CUnicodeString::FromInt(page).Str();
    }
    return text;
}
