#pragma once
// The element browser's search: which blocks and elements of the open layout (or of every class's
// layout in a classifier) a name text finds, and the history of texts searched.
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

class CObjectTreePres;

// Whether the full name of a browsable object (a block or element with a node in the objects tree)
// ends with `text` as whole dot-separated parts, exactly with `caseSensitive`, else ignoring case.
// Null is no match.
bool MatchesSearchText(const CObjectTreePres& tree, const TObj::CUnicodeString& text, bool caseSensitive,
    const MorvathStudio::ITemplateObject* object);

// The matches below the tree's root, depth first in the engine's order.
TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> SearchTemplateObjects(
    const CObjectTreePres& tree, const TObj::CUnicodeString& text, bool caseSensitive);

// The texts searched, newest first, each once (compared exactly). Not stored.
class CSearchHistory {
public:
    // Moves `text` to the top, or puts it there.
    void Add(const TObj::CUnicodeString& text);
    const TObj::CArray<TObj::CUnicodeString>& GetTexts() const { return m_texts; }

private:
    TObj::CArray<TObj::CUnicodeString> m_texts;
};
