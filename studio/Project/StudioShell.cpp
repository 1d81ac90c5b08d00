/*
 * Keeps the installed shell in one unowned pointer; a later call replaces it.
 */
#include "Project/StudioShell.h"

namespace {
IStudioShell* g_shell = nullptr;
}

void SetStudioShell(IStudioShell* shell) { g_shell = shell; }
IStudioShell* GetStudioShell() { return g_shell; }
