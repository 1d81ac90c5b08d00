/*
 * Collects the objects whose dotted full name ends with the searched text. SearchTemplateObjects
 * picks the walk by the kind of tree: a single layout is walked from its root, a classifier class
 * by class through the layouts. Both walks test objects with MatchesSearchText and append to one
 * result list, so results come in visiting order, a parent before its items.
 */
#include "Project/ElementBrowserSearch.h"

#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "Project/CObjectTreePres.h"
#include "Project/ElementReferences.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

bool MatchesSearchText(const CObjectTreePres& tree, const CUnicodeString& text, bool caseSensitive, const ITemplateObject* object)
{
    if (object == nullptr || !CanBrowseObject(tree, object)) return false;
    CUnicodeString name;
    object->GetFullName(name);
    // The text is a whole tail of the dotted name: "Amount" and "Header.Amount" find
    // "Header.Amount", "mount" and "Header" do not.
    const int start = name.Length() - text.Length();
    if (start < 0) return false;
    const CUnicodeString tail = name.Mid(start);
    if (!(caseSensitive ? tail == text : tail.EqualsNoCase(text))) return false;
    // For "Amount" in "Header.Amount" start is 13 - 6 = 7 and name[6] is the dot, so it matches;
    // for "mount" start is 8 and name[7] is 'A', so it does not.
    return start == 0 || name[start - 1] == u'.';
}

namespace {

// Keeps references to the tree and the text, so a walk must not outlive the arguments it was built
// from.
class CSearchWalk {
public:
    CSearchWalk(const CObjectTreePres& tree, const CUnicodeString& text, bool caseSensitive)
        : m_tree(tree), m_text(text), m_caseSensitive(caseSensitive)
    {
    }

    void Objects(ITemplateObject* object)
    {
        if (MatchesSearchText(m_tree, m_text, m_caseSensitive, object)) Results.Add(object);
        ITemplateObjects* items = object->GetItems();
        for (int i = 0; items != nullptr && i < items->GetCount(); i++)
            if (ITemplateObject* item = items->GetItem(i)) Objects(item);
    }

    // A class's layout, then its sub-classes. The layout is itself one of the class's items (its
    // first): it is walked once, as the layout, and every other item is a class.
    void Nodes(IClassificationNode* node)
    {
        ITemplateObject* layout = node->GetTemplate();
        if (layout != nullptr) Objects(layout);
        ITemplateObjects* items = EngineObjectAs<ITemplateObject>(node)->GetItems();
        for (int i = 0; items != nullptr && i < items->GetCount(); i++)
            if (ITemplateObject* item = items->GetItem(i); item != layout) Nodes(EngineObjectAs<IClassificationNode>(item));
    }

    CArray<CPtr<ITemplateObject>> Results;

private:
    const CObjectTreePres& m_tree;
    const CUnicodeString& m_text;
    bool m_caseSensitive;
};

} // namespace

CArray<CPtr<ITemplateObject>> SearchTemplateObjects(const CObjectTreePres& tree, const CUnicodeString& text, bool caseSensitive)
{
    CSearchWalk walk(tree, text, caseSensitive);
    if (const auto* classifier = dynamic_cast<const CClassificationTreePres*>(&tree)) {
        if (IClassificationNode* root = classifier->GetClassificationTree()->GetRootNode()) walk.Nodes(root);
    } else {
        walk.Objects(tree.GetRoot());
    }
    // Results is a member of a local object, which the return would copy without the explicit
    // move.
    return std::move(walk.Results);
}

void CSearchHistory::Add(const CUnicodeString& text)
{
    // Removing the old entry first keeps the list free of duplicates: adding A to B, A gives A, B.
    if (const int at = m_texts.Find(text); at >= 0) m_texts.DeleteAt(at);
    m_texts.InsertAt(0, text);
}
