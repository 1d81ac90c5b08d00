#pragma once
// What the objects tree lets the user do with its nodes, kept apart from the window: which
// nodes may be dragged, renamed and dropped where, what a drop does to the engine's description
// and to the node tree, and which context menu belongs to a node.
#include "Project/CTemplateObjectPres.h"

// What a drop needs of the pane it happens in.
class IObjectsTreeDropHost {
public:
    virtual ~IObjectsTreeDropHost() = default;
    // Empties the pane's cut-and-paste slot (a cut node loses its mark).
    virtual void ClearClipboard() = 0;
    // The matching alternative shows bold and the blocks recompute their icons.
    virtual void RefreshAlternativeMarks() = 0;
    virtual void SelectNode(CTemplateObjectPres* node) = 0;
    // Repaints the whole pane.
    virtual void InvalidateAll() = 0;
};

namespace ObjectsTreeRules {

// Blocks, elements, classes and layout names.
bool CanDrag(const CTemplateObjectPres* node);
bool CanHaveChildren(const CTemplateObjectPres* node);
// Not the blocks container, the classification tree or the layout-name list, and not while a
// property sheet edits the node. A null node is an internal error.
bool CanEditLabel(const CTemplateObjectPres* node);
// The context menu resource of a node (null: of the pane without a selection).
int GetContextMenuId(const CTemplateObjectPres* node);
// Whether `dragged` may land at `position` (TTreeDropPosition) of `target`, moved or copied.
bool CanDrop(const CTemplateObjectPres* dragged, const CTemplateObjectPres* target, int position, bool copy);
// Carries a drop out in the engine and in the node tree, asking where the user might lose
// something; a question answered No changes nothing.
void Drop(CTemplateObjectPres* dragged, CTemplateObjectPres* target, int position, bool copy, IObjectsTreeDropHost& host);
// Renames the node's object; a refusal shows the engine's reason and answers false.
bool Rename(CTemplateObjectPres* node, const TObj::CUnicodeString& name);

} // namespace ObjectsTreeRules

// The layout alternative (top-level element) that holds `element`.
MorvathStudio::ITemplateObject* GetTopLevelElement(MorvathStudio::ITemplateObject* element);
// An element whose parent is the template.
bool IsTopLevelElement(const MorvathStudio::ITemplateObject* object);
