/*
 * Builds the page list text and wraps it in a singular or plural message. The overloads taking
 * page items first reduce them to numbers through pageNumbers, then join the path of the number
 * overloads. Captions and labels share formatPages and differ only in the pair of messages they
 * hand it.
 */
#include "Project/PageListTexts.h"

#include <algorithm>

#include "teppaobj/CException.h"

namespace {

const TObj::CMessage MSG_SH_PAGE_CAPTION("MSG_SH_PAGE_CAPTION");
const TObj::CMessage MSG_SH_PAGES_CAPTION("MSG_SH_PAGES_CAPTION");
const TObj::CMessage MSG_SH_PAGE_LABEL("MSG_SH_PAGE_LABEL");
const TObj::CMessage MSG_SH_PAGES_LABEL("MSG_SH_PAGES_LABEL");

std::vector<int> pageNumbers(const CPageItemArray& pages)
{
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(pages.Size()));
    for (const auto& page : pages) numbers.push_back(page->GetPageNumber());
    return numbers;
}

TObj::CUnicodeString formatPages(const std::vector<int>& numbers, int maxLength, const TObj::CMessage& one,
    const TObj::CMessage& several)
{
    // No page gives an empty text without a message, and a single page skips the list, so
    // maxLength has no effect on it.
    if (numbers.empty()) return {};
    if (numbers.size() == 1) return one.SubstParam(TObj::CUnicodeString::FromInt(numbers[0]));
    const TObj::CUnicodeString list = FormatPageNumberList(numbers, maxLength);
    // The list starts with its first number whatever the limit, so an empty one here means a
    // broken formatter.
    if (list.IsEmpty()) TOBJ_INTERNAL_ERROR();
    return several.SubstParam(list);
}

} // namespace

TObj::CUnicodeString FormatPageNumberList(std::vector<int> numbers, int maxLength)
{
    if (numbers.empty()) return {};
    // Runs are found by comparing neighbours, which needs ascending order; the vector is a copy,
    // so the caller's order is untouched.
    std::sort(numbers.begin(), numbers.end());
    const size_t n = numbers.size();
    TObj::CUnicodeString text = TObj::CUnicodeString::FromInt(numbers[0]);
    size_t last = 0;
    for (size_t i = 1; i < n; i++) {
        // Checked before a number is added, so the text can pass the limit: 1, 3, 5 with limit 3
        // grows to "1, 3" and ends as "1, 3, ...".
        if (maxLength != -1 && text.Length() >= maxLength) {
            text += u", ...";
            break;
        }
        // Only the ends of a run are written; the numbers inside it are skipped.
        const bool ends = i == n - 1 || numbers[i + 1] - numbers[i] > 1 || numbers[i] - numbers[i - 1] > 1;
        if (!ends) continue;
        // last is the index of the number written before; a gap of 2 or more means numbers were
        // skipped. For 1, 2, 3, 5 the 2 is skipped, 3 follows a dash and 5 a comma; 1, 2, 5 has
        // nothing to skip and keeps its commas.
        text += i - last >= 2 ? u"-" : u", ";
        text += TObj::CUnicodeString::FromInt(numbers[i]);
        last = i;
    }
    return text;
}

TObj::CUnicodeString FormatPageNumberList(const CPageItemArray& pages, int maxLength)
{
    return FormatPageNumberList(pageNumbers(pages), maxLength);
}

TObj::CUnicodeString FormatPagesCaption(const std::vector<int>& numbers, int maxLength)
{
    return formatPages(numbers, maxLength, MSG_SH_PAGE_CAPTION, MSG_SH_PAGES_CAPTION);
}

TObj::CUnicodeString FormatPagesCaption(const CPageItemArray& pages, int maxLength)
{
    return FormatPagesCaption(pageNumbers(pages), maxLength);
}

TObj::CUnicodeString FormatPagesLabel(const std::vector<int>& numbers, int maxLength)
{
    return formatPages(numbers, maxLength, MSG_SH_PAGE_LABEL, MSG_SH_PAGES_LABEL);
}

TObj::CUnicodeString FormatPagesLabel(const CPageItemArray& pages, int maxLength)
{
    return FormatPagesLabel(pageNumbers(pages), maxLength);
}
