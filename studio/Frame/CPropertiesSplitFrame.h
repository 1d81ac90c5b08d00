#pragma once
// The properties pane of the left pane: the list of the current object's properties above a
// read-only hint that explains the selected row.
#include "Views/CEmptyClientView.h"
#include "Views/CPropertiesView.h"
#include "ostra/CSplitterWindow.h"
#include "ostra/Controls.h"

class CPropertiesSplitFrame : public Ostra::CSplitterWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    CHintRichEdit& GetHint() { return m_hint; }
    // The window in the upper pane, where the properties view goes.
    Ostra::CWindow* GetPropertiesPlace() { return &m_propertiesPlace; }

private:
    // The properties view (CPropertiesView, created with id 0 and the hint to fill) takes this
    // place in the upper pane once it exists; until then an empty view holds it.
    CEmptyClientView m_propertiesPlace;
    CHintRichEdit m_hint;
};
