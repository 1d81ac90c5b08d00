#pragma once
// The rules of the properties pane that need no window: the value's one-line form, the hint
// text with its bold and italic ranges, refilling the list in place, column widths and the hint
// pane's wheel. The pane only applies what these compute.
#include "Project/CPropertyRowList.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// The value as the list shows it: every CR LF pair and every tab becomes one blank.
TObj::CUnicodeString GetPropertyDisplayValue(const TObj::CUnicodeString& value);

// The hint pane's text for a row: the name (bold), the hint (italic) and the raw value, each on
// a line of its own; an empty name gives an empty text. Line breaks are single characters.
struct CHintText {
    TObj::CUnicodeString Text;
    int BoldEnd = 0;     // characters [0, BoldEnd) are bold
    int ItalicStart = 0; // characters [ItalicStart, ItalicEnd) are italic; empty when no hint
    int ItalicEnd = 0;
};
CHintText ComposeHintText(const TObj::CUnicodeString& name, const TObj::CUnicodeString& hint,
    const TObj::CUnicodeString& value);

// The cells of the list as the refill sees them: column 0 the value, column 1 the name.
class IPropertyListCells {
public:
    virtual ~IPropertyListCells() = default;
    virtual int GetItemCount() const = 0;
    virtual TObj::CUnicodeString GetCellText(int item, int column) const = 0;
    virtual void SetCellText(int item, int column, const TObj::CUnicodeString& text) = 0;
    virtual void DeleteItem(int item) = 0;
    virtual void InsertItem(int item, const TObj::CUnicodeString& value, const TObj::CUnicodeString& name) = 0;
};

// Brings the list to the rows in place: cells are set only where their text differs, surplus
// items go from the end, missing ones are appended; so selection, focus and scrolling survive a
// refill with the same rows.
void SyncPropertyCells(const TObj::CArray<CPropertyRow>& rows, IPropertyListCells& list);

// The pane's caption: the view's caption text, then " - " and the title when there is one.
TObj::CUnicodeString GetPropertiesViewCaption(const TObj::CUnicodeString& title);

// Column widths after a size change or a refill. Fresh columns give the name column 120; it
// widens to `namesWidth`, what the shown names need, as far as that leaves the value column a
// third of the list, and never narrows by itself (0: the names are not to be fitted, as once
// the user has sized the column). The value column fills what the name column leaves.
struct CPropertyColumnFit {
    int NameWidth = 0;   // the name column's width to set
    int ValueWidth = -1; // the value column's new width, -1 when it stays
};
CPropertyColumnFit FitPropertyColumns(int clientWidth, int clientHeight, int contentHeight, bool hasVerticalScrollBar,
    int scrollBarWidth, int nameWidth, int valueWidth, int namesWidth = 0);

// The wheel-scroll-lines setting that means "one screen at a time".
constexpr unsigned WHEEL_PAGESCROLL = 0xFFFFFFFFu;
// The hint pane's scroll position after a wheel turn of `delta` (positive scrolls up):
// lines × 4 pixels per notch, or a page of `pageHeight` per notch for the one-screen setting;
// kept within 0..maxPosition.
int ScrollHintPane(int position, int delta, unsigned wheelLines, int pageHeight, int maxPosition);
