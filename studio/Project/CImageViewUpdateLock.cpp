/*
 * Counts live locks in one global and calls a registered wake-up when the count returns to zero.
 */
#include "Project/CImageViewUpdateLock.h"

namespace {
int g_lockCount = 0;
CImageViewUpdateLock::TWakeUp g_wakeUp = nullptr;
void* g_wakeUpContext = nullptr;
} // namespace

CImageViewUpdateLock::CImageViewUpdateLock() { g_lockCount++; }

CImageViewUpdateLock::~CImageViewUpdateLock()
{
    // With two locks alive, ending one calls nothing.
    if (--g_lockCount == 0 && g_wakeUp) g_wakeUp(g_wakeUpContext);
}

int CImageViewUpdateLock::GetLockCount() { return g_lockCount; }

void CImageViewUpdateLock::SetWakeUp(TWakeUp wakeUp, void* context)
{
    g_wakeUp = wakeUp;
    g_wakeUpContext = context;
}
