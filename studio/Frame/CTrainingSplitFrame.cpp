#include "Frame/CTrainingSplitFrame.h"

#include "teppaobj/CMessage.h"

using namespace Ostra;

BEGIN_MESSAGE_MAP(CTrainingSplitFrame, CSplitterWindow)
END_MESSAGE_MAP()

bool CTrainingSplitFrame::Create(CWindow* parent, UINT id)
{
    if (!CreateSplitter(parent, SPLIT_ONE_ABOVE_OTHER, WS_CHILD | WS_CLIPCHILDREN, CRect(), id)) return false;
    SetWindowText(TObj::CMessage("MSG_SH_TRAINING_VIEW_CAPTION").UnicodeStr());
    // The generator below keeps its own height; the drafts take the rest.
    SetFlags(SPLIT_ONE_ABOVE_OTHER | SPLIT_FIXED_SECOND);
    SetSplitRatio(TObj::rational(2, 3));
    SetSecondSize(40);
    if (!m_trainingView.Create(this, 0) || !m_generateView.Create(this, 0)) return false;
    SetPanes(&m_trainingView, &m_generateView);
    return true;
}
