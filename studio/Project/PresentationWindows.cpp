/*
 * Holds the one installed window interface as a plain pointer it does not own, and ties a wait
 * cursor to a scope.
 */
#include "Project/PresentationWindows.h"

#include "Project/CBatchProcess.h"
#include "teppaobj/CMessage.h"

namespace {
IPresentationWindows* g_windows = nullptr;
}

void SetPresentationWindows(IPresentationWindows* windows) { g_windows = windows; }
IPresentationWindows* GetPresentationWindows() { return g_windows; }

struct CWaitScope::CState {
    std::unique_ptr<IWaitIndicator> Cursor;
};

CWaitScope::CWaitScope(const char* textKey) : m_state(std::make_unique<CState>())
{
    // A null key gives a cursor with an empty text.
    if (IBatchProcessWindows* windows = GetBatchProcessWindows())
        m_state->Cursor = windows->CreateWaitCursor(textKey ? TObj::CMessage(textKey).UnicodeStr() : TObj::CUnicodeString());
}

// Defined here because destroying m_state needs the complete CState.
CWaitScope::~CWaitScope() = default;
