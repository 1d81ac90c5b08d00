#include "ostra/testing/WidgetTestSupport.h"

#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDataTransfer.h"
#include "ostra/internal/OstraWxMore.h"

namespace OstraTest {

using namespace Ostra;

bool ClickHeaderColumn(CWindow* header, int column)
{
    auto* h = dynamic_cast<wxHeaderCtrl*>(Native(header));
    if (h == nullptr) return false;
    wxHeaderCtrlEvent e(wxEVT_HEADER_CLICK, h->GetId());
    e.SetEventObject(h);
    e.SetColumn(column);
    return h->GetEventHandler()->ProcessEvent(e);
}

bool DropData(CWindow* target, COleDataSource& source, CPoint point, uint32_t effect)
{
    return SimulateDrop(target, source, point, effect);
}

} // namespace OstraTest
