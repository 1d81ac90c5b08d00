#include "ostra/CMessageLoop.h"

#include "ostra/internal/Native.h"

namespace Ostra {

bool CMessageLoop::PumpMessages()
{
    // Before the application's loop runs (a long operation of the start-up) a loop of its own
    // takes the messages.
    wxEventLoopGuarantor ensureLoop;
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
    // Without a loop there would be nothing to wait in: a caller waiting for a click before the
    // application's loop runs would spin at once, and for ever.
    wxEventLoopGuarantor ensureLoop;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr) return;
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    loop->Dispatch();
}

} // namespace Ostra
