/*
 * Holds the one shell pointer that the free functions and the command registrations share. It is
 * read afresh on each call, so a change made through SetStudioShell takes effect at once.
 */
#include "Shell/IStudioShell.h"

#include "teppaobj/CException.h"

namespace {

IStudioShell* theShell = nullptr;

} // namespace

IStudioShell* GetStudioShell() { return theShell; }

void SetStudioShell(IStudioShell* shell) { theShell = shell; }

Ostra::CWindow* GetShellWindow() { return theShell ? theShell->GetMainWindow() : nullptr; }

bool IsShellInTrainingMode() { return theShell && theShell->IsTrainingMode(); }

IImagePane* GetShellImagePane() { return theShell ? theShell->GetImagePane() : nullptr; }

IBatchPane* GetShellBatchPane() { return theShell ? theShell->GetBatchPane() : nullptr; }

CCommandReceiverRegistration::CCommandReceiverRegistration(Ostra::CWindow* window, const Ostra::UINT* ids) : m_window(window)
{
    if (window == nullptr || theShell == nullptr) TOBJ_INTERNAL_ERROR();
    theShell->RegisterCommandReceiver(window, ids);
}

CCommandReceiverRegistration::~CCommandReceiverRegistration()
{
    // Looks the shell up again, so a registration that outlives it skips the call once
    // SetStudioShell has been given null.
    if (theShell) theShell->UnregisterCommandReceiver(m_window);
}
