#pragma once
// The objects tree pane as the object-tree presentation and its nodes drive it.
#include "Project/TreeItem.h"

class CObjectTreePres;

class IObjectsTreeView : public virtual ITreeItemView {
public:
    // Binds the tree it shows; a second tree or a null one is an internal error.
    virtual void SetTreePresentation(CObjectTreePres* tree) = 0;
    // Removes every row and forgets the tree.
    virtual void Clear() = 0;
    // The pane's window text (its tab's title).
    virtual void SetCaption(const TObj::CUnicodeString& caption) = 0;
    // Brings the pane forward as the active tab of its tabbed frame; nothing while it is no tab
    // (in training mode the training pane stands in its place).
    virtual void ActivateTab() = 0;
};
