#pragma once
// The tree of the project's template or classification objects. Empty until its own work lands; the pane tree already holds it.
#include "Views/CPaneView.h"

class CObjectsTreeView : public CPaneView {
public:
    // With `registerCommands` the view takes its commands from the main frame while it exists.
    explicit CObjectsTreeView(bool registerCommands) : CPaneView("MSG_SH_OBJECTS_TREE_CAPTION"), m_registerCommands(registerCommands) {}
    bool Create(Ostra::CWindow* parent, Ostra::UINT id, const TObj::CUnicodeString& caption);
    bool RegistersCommands() const { return m_registerCommands; }

private:
    bool m_registerCommands;
};
