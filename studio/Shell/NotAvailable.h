#pragma once
// Commands whose windows the studio does not have yet answer with a message rather than being
// greyed, so that a user learns why nothing happens.
#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {
class CMenu;
}

// The command's menu text as a name for messages: without its mnemonic "&", its shortcut and
// a trailing "..."; the id in figures when the menu does not hold it.
TObj::CUnicodeString GetCommandName(const Ostra::CMenu* menu, Ostra::UINT id);
// Shows that `what` ("MSG_SH_NOT_AVAILABLE_YET" with the name) is not available yet.
void ReportNotAvailable(const TObj::CUnicodeString& commandName);
// Shows a message about something not available yet, worded by the caller.
void ShowNotAvailable(const TObj::CUnicodeString& text);
