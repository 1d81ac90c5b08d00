/*
 * Computes what the properties pane shows from plain values, with the list reached only through
 * IPropertyListCells. The same raw value takes two forms: flattened to one line for the list
 * cells, and with its line breaks kept for the hint text. Nothing is stored between calls, so the
 * caller passes in the current widths and scroll position and applies the result.
 */
#include "Project/PropertiesViewRules.h"

#include <algorithm>
#include <cstdint>

#include "teppaobj/CException.h"

namespace {

const TObj::CMessage MSG_SH_PROPERIES_VIEW_CAPTION("MSG_SH_PROPERIES_VIEW_CAPTION");

} // namespace

TObj::CUnicodeString GetPropertyDisplayValue(const TObj::CUnicodeString& value)
{
    TObj::CUnicodeString text = value;
    // Only the pair is replaced; a lone CR or LF stays in the text.
    text.Replace(u"\r\n", u" ");
    text.Replace(u'\t', u' ');
    return text;
}

CHintText ComposeHintText(const TObj::CUnicodeString& name, const TObj::CUnicodeString& hint,
    const TObj::CUnicodeString& value)
{
    CHintText result;
    if (name.IsEmpty()) return result;
    result.Text = name;
    result.BoldEnd = name.Length();
    if (!hint.IsEmpty()) {
        result.Text += u'\n';
        // One past the name, to skip the line break: a name of 4 and a hint of 3 characters give
        // bold 0 to 4 and italic 5 to 8.
        result.ItalicStart = name.Length() + 1;
        result.Text += hint;
        result.ItalicEnd = result.ItalicStart + hint.Length();
    }
    if (!value.IsEmpty()) {
        TObj::CUnicodeString lines = value;
        lines.Replace(u"\r\n", u"\n");
        result.Text += u'\n';
        result.Text += lines;
    }
    return result;
}

void SyncPropertyCells(const TObj::CArray<CPropertyRow>& rows, IPropertyListCells& list)
{
    const int common = std::min(rows.Size(), list.GetItemCount());
    for (int i = 0; i < common; i++) {
        const TObj::CUnicodeString value = GetPropertyDisplayValue(rows[i].Value);
        // Compared in display form, the form that is written; comparing the raw value would
        // rewrite cells with line breaks or tabs on each refill.
        if (list.GetCellText(i, 0) != value) list.SetCellText(i, 0, value);
        if (list.GetCellText(i, 1) != rows[i].Name) list.SetCellText(i, 1, rows[i].Name);
    }
    while (list.GetItemCount() > rows.Size()) list.DeleteItem(list.GetItemCount() - 1);
    for (int i = list.GetItemCount(); i < rows.Size(); i++)
        list.InsertItem(i, GetPropertyDisplayValue(rows[i].Value), rows[i].Name);
}

TObj::CUnicodeString GetPropertiesViewCaption(const TObj::CUnicodeString& title)
{
    TObj::CUnicodeString caption = MSG_SH_PROPERIES_VIEW_CAPTION.UnicodeStr();
    if (!title.IsEmpty()) caption += u" - " + title;
    return caption;
}

CPropertyColumnFit FitPropertyColumns(int clientWidth, int clientHeight, int contentHeight, bool hasVerticalScrollBar,
    int scrollBarWidth, int nameWidth, int valueWidth, int namesWidth)
{
    CPropertyColumnFit fit;
    // Content that fills the height without a scroll bar yet gets room reserved for one.
    const int allowance = contentHeight < clientHeight || hasVerticalScrollBar ? 0 : scrollBarWidth;
    fit.NameWidth = nameWidth == 0 && valueWidth == 0 ? 120 : nameWidth;
    // Two thirds of the usable width: fresh columns in a width of 300 with names needing 250 start
    // at 120, widen to 200 and leave 98 for the value.
    const int room = std::max(0, clientWidth - allowance) * 2 / 3;
    if (namesWidth > fit.NameWidth) fit.NameWidth = std::max(fit.NameWidth, std::min(namesWidth, room));
    const int wanted = clientWidth - allowance - fit.NameWidth;
    // The value column is kept 2 short of the remaining width; when it already has that size,
    // ValueWidth stays -1.
    if (wanted != valueWidth + 2) fit.ValueWidth = std::max(0, wanted - 2);
    return fit;
}

int ScrollHintPane(int position, int delta, unsigned wheelLines, int pageHeight, int maxPosition)
{
    // A notch is 120; the one-screen setting would overflow lines × 4, so it scrolls a page.
    const int64_t perNotch = wheelLines == WHEEL_PAGESCROLL ? std::max(pageHeight, 1)
                                                            : static_cast<int64_t>(std::min(wheelLines, 10000u)) * 4;
    // Multiplied before dividing so that part notches count: with 3 lines, a delta of 120 moves 12
    // pixels and 60 moves 6. The 64-bit type keeps the product from overflowing.
    const int64_t pixels = static_cast<int64_t>(delta) * perNotch / 120;
    const int64_t target = static_cast<int64_t>(position) - pixels;
    // A negative maxPosition counts as 0, since clamp needs its upper bound not below the lower.
    return static_cast<int>(std::clamp<int64_t>(target, 0, std::max(maxPosition, 0)));
}
