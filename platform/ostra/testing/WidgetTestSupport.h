#pragma once
// Header clicks and drops for gui tests of controls, delivered as the toolkit delivers them.
#include <functional>
#include <string>
#include <vector>

#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {
class COleDataSource;
class CWindow;
} // namespace Ostra

namespace OstraTest {

// The title a list header shows on a column (empty: its picture alone).
TObj::CUnicodeString GetHeaderColumnTitle(Ostra::CWindow* header, int column);
// The columns of a list's header that show their caption cut (narrower than the caption with the
// renderer's margins, picture and sort arrow), each as "column <n> \"<caption>\": <width> < <needed>".
std::vector<std::string> FindCutHeaderCaptions(Ostra::CWindow* header);
// A click on a column of a list's header.
bool ClickHeaderColumn(Ostra::CWindow* header, int column);
// Drags `source` onto a window with a drop target and drops it at a client point, through the
// target's enter, over and drop steps; true when the target took the drop.
bool DropData(Ostra::CWindow* target, Ostra::COleDataSource& source, Ostra::CPoint point, uint32_t effect);

// A typed character as the toolkit delivers it to a window before the control inserts it;
// true when a handler refused it (the control then never inserts it).
bool TypeCharRefused(Ostra::CWindow* target, char16_t ch);
// The tip the toolkit shows over `window` (empty: none).
TObj::CUnicodeString GetToolTipText(Ostra::CWindow* window);
// The labels, check boxes, radio buttons and buttons among the children of `window` that are
// narrower than their text or reach past its edge, each as "<id> \"<text>\": <width> < <needed>".
std::vector<std::string> FindCutTexts(Ostra::CWindow* window);
// The one-line edits among the children of `window` narrower than the text they hold with the
// toolkit's margins, each as "<id> \"<text>\": <width> < <needed>".
std::vector<std::string> FindCutEditTexts(Ostra::CWindow* window);
// The shown children of `window` that do not lie wholly inside what the screen shows of it: its
// client area cut by the client areas of every window it lies in, up to its top-level window,
// as a window manager gave them. Each as "<id> \"<text>\": <rect> outside <visible rect>".
// Check boxes and radio buttons lower than their text are reported too.
std::vector<std::string> FindControlsOutsideVisibleArea(Ostra::CWindow* window);
// The tabs of a property sheet that the sheet does not show whole at a glance (hidden behind the
// row's scroll arrows, or cut by its edge), each as "<index> \"<title>\"".
std::vector<std::string> FindTabsOutOfSight(Ostra::CWindow* sheet);
// Where the screen shows the title of a property sheet's tab `index` (empty: nowhere).
Ostra::CRect GetTabTitleOnScreen(Ostra::CWindow* sheet, int index);
// The width the toolkit would give `control` to show all it holds (a combo box its longest item).
int GetBestWidth(Ostra::CWindow* control);
// The pairs of controls of a window made from the template `templateKey` that overlap where
// the template's controls did not, group boxes and lines aside; each as
// "<id> \"<text>\" and <id> \"<text>\"".
std::vector<std::string> FindOverlapsMadeByLayout(Ostra::CWindow* window, const std::string& templateKey);
// Types a text into `target` character by character as the toolkit delivers typing: a key
// press, then the character (no line breaks: press Enter for those).
void TypeText(Ostra::CWindow* target, const TObj::CUnicodeString& text);
// Types virtual keys through the display server now, one after the other (inside a popup's loop:
// a menu's keys, each handled before the next is typed).
void TypeKeys(const std::vector<Ostra::UINT>& keys);
// Types virtual keys through the display server soon, as a person at the keyboard would
// (for popups and other windows that grab the keyboard while the test waits on them).
void TypeKeysSoon(std::vector<Ostra::UINT> keys);
// Runs `action` from a timer once a popup menu is on screen (keys typed then reach the menu, not
// the window under it, however slowly the menu comes); fails the test when none comes within
// `timeoutMs`.
void WhenPopupMenuShown(std::function<void()> action, unsigned timeoutMs = 20000);
// The height the toolkit needs to show every line of a label's text at the label's width; 0 for
// another window.
int GetLabelHeightForWidth(Ostra::CWindow* label);
// The texts of a status bar's panes that the bar, painting them now, shortens with dots to fit.
std::vector<std::string> FindShortenedStatusTexts(Ostra::CWindow* statusBar);
// Runs `action` from a timer after `milliseconds`; unlike RunSoon it also runs while a popup
// menu or another loop that lets no idle time come is up.
void RunOnTimer(unsigned milliseconds, std::function<void()> action);

} // namespace OstraTest
