#include "ostra/CMessageLoop.h"

#include "ostra/internal/Native.h"

namespace Ostra {

bool CMessageLoop::PumpMessages()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && wxTheApp) {
        while (loop->Pending()) {
            if (!loop->Dispatch()) break;
        }
        wxTheApp->ProcessPendingEvents();
    }
    return !IsQuitRequested();
}

bool CMessageLoop::IsMessageWaiting()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return (loop && loop->Pending()) || (wxTheApp && wxTheApp->HasPendingEvents());
}

void CMessageLoop::WaitMessage()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr) return;
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    loop->Dispatch();
}

} // namespace Ostra
