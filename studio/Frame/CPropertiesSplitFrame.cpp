#include "Frame/CPropertiesSplitFrame.h"

#include "ostra/CEdit.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CPropertiesSplitFrame, CSplitterWindow)
END_MESSAGE_MAP()

bool CPropertiesSplitFrame::Create(CWindow* parent, UINT id)
{
    if (!CreateSplitter(parent, SPLIT_ONE_ABOVE_OTHER, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), id))
        return false;
    // The pane's tab shows this text.
    SetWindowText(TObj::CMessage("MSG_SH_PROPERTIES_PANE_CAPTION").UnicodeStr());
    SetSplitRatio(TObj::rational(2, 3));
    if (!m_propertiesPlace.Create(this)) return false;
    if (!m_hint.CreateEx(WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, CRect(), this, 0)) return false;
    m_hint.SetReadOnly(true);
    SetPanes(&m_propertiesPlace, &m_hint);
    return true;
}
