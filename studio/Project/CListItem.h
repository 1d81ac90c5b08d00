#pragma once
// A row of a list view: the list asks the row for its icons and texts whenever it draws or
// sorts, so the object behind the row stays the one source of what the row shows. Column ids
// are those of the view's column layout; only the row gives them meaning.
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class CListItem : public virtual TObj::IObject {
public:
    // Index of the row's main icon in the view's row images.
    virtual int GetImage() const = 0;
    // Index of the column's icon, -1 for none.
    virtual int GetColumnImage(int column) const = 0;
    // The row's label.
    virtual TObj::CUnicodeString GetName() const = 0;
    virtual TObj::CUnicodeString GetColumnText(int column) const = 0;
};
