#include "Frame/CPropertiesSplitFrame.h"

#include "ostra/CDC.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CPropertiesSplitFrame, CSplitterWindow)
END_MESSAGE_MAP()

bool CPropertiesSplitFrame::Create(CWindow* parent, UINT id)
{
    if (!CreateSplitter(parent, SPLIT_ONE_ABOVE_OTHER, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), id))
        return false;
    // The pane's tab shows this text until the view puts its own caption there.
    SetWindowText(TObj::CMessage("MSG_SH_PROPERTIES_PANE_CAPTION").UnicodeStr());
    SetSplitRatio(TObj::rational(2, 3));
    if (!m_hint.Create(this, 0)) return false;
    if (!m_properties.Create(this, 0, &m_hint)) return false;
    SetPanes(&m_properties, &m_hint);
    // However the sash is dragged, the list keeps its header and two rows, and the hint two
    // lines.
    const int line = CClientDC(&m_hint).GetTextExtent(u"Ag").cy;
    SetLeastPaneLengths(3 * (line + 6), 2 * line + 8);
    return true;
}
