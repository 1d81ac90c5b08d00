#pragma once
// The insertion menu of regular-expression edits (menu 317): a button beside the edit shows it,
// and each command inserts its element at the edit's caret. The window that owns the menu routes
// the commands with ON_REGEX_ELEMENT_COMMANDS to a handler that calls InsertRegexElement.
#include "Project/RegexElements.h"
#include "ostra/MessageMap.h"
#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {
class CWindow;
}

// Message-map entries sending the twelve commands to `memberFxn` (void (UINT command)).
#define ON_REGEX_ELEMENT_COMMANDS(memberFxn) \
    ON_COMMAND_RANGE(ID_REGEX_FIRST_RUN_BEGIN, ID_REGEX_FIRST_RUN_END, memberFxn) \
    ON_COMMAND_RANGE(ID_REGEX_SECOND_RUN_BEGIN, ID_REGEX_SECOND_RUN_END, memberFxn)

// Shows the menu at the top-right corner of the owner's button `buttonId`; the chosen command
// goes to `owner` as WM_COMMAND.
void TrackRegexElementMenu(Ostra::CWindow* owner, Ostra::UINT buttonId);
// Inserts the element of a menu command into `edit`; the repeats element first asks for its
// counts and, when that is cancelled, only moves the caret. A command outside the menu is an
// internal error.
void InsertRegexElement(Ostra::CWindow* edit, Ostra::UINT command);
// Puts `text` in place of the edit's selection (at its caret when nothing is selected), the
// caret `caretOffset` characters from the end of the text, and focuses the edit.
void InsertTextAtCaret(Ostra::CWindow* edit, const TObj::CUnicodeString& text, int caretOffset);
// Asks for the repeats over the main frame: their text after OK, empty after Cancel.
TObj::CUnicodeString FormatRepeatsText();
