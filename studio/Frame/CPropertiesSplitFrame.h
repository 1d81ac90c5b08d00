#pragma once
// The properties pane of the left pane: the list of the current object's properties above a
// read-only hint that explains the selected row.
#include "Dialogs/Controls/CPropertiesView.h"
#include "ostra/CSplitterWindow.h"

class CPropertiesSplitFrame : public Ostra::CSplitterWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    CHintRichEdit& GetHint() { return m_hint; }
    CPropertiesView& GetPropertiesView() { return m_properties; }

private:
    CPropertiesView m_properties;
    CHintRichEdit m_hint;
};
