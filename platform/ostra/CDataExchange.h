#pragma once
// Data exchange between a dialog's members and its controls, in three passes: fill the controls,
// validate what the user typed, save it into the members. A failed check shows its text, puts
// the focus on the control and stops the exchange (the dialog stays open).
#include "ostra/OstraDefs.h"
#include "teppaobj/CMessage.h"

namespace Ostra {

class CWindow;

extern const TObj::CMessage MSG_OSTRA_NEED_NOT_EMPTY_TEXT;
extern const TObj::CMessage MSG_OSTRA_INVALID_VALUE;
extern const TObj::CMessage MSG_OSTRA_TEXT_TOO_LONG;  // %1 the longest length
extern const TObj::CMessage MSG_OSTRA_TEXT_TOO_SHORT; // %1 the shortest length
// Range checks of numeric exchanges: %1 the lower and %2 the upper bound; an open range names
// only its one bound as %1.
extern const TObj::CMessage MSG_OSTRA_VALUE_OUT_OF_RANGE;
extern const TObj::CMessage MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN;
extern const TObj::CMessage MSG_OSTRA_VALUE_OUT_OF_RANGE_MAX;

class CDataExchange {
public:
    enum TStatus { Fill = 0, Validate = 1, Save = 2 };

    CDataExchange(CWindow* window, TStatus status) : m_window(window), m_status(status) {}

    TStatus GetStatus() const { return m_status; }
    bool IsFilling() const { return m_status == Fill; }
    CWindow* GetWindow() const { return m_window; }
    // The control with the id; an id the window does not have is an internal error.
    CWindow* GetControl(UINT id) const;

    // Shows the text (nothing for an empty text), focuses the control (none for id 0) and stops
    // the exchange.
    [[noreturn]] void Fail(const TObj::CUnicodeString& text, UINT controlId);
    // The same for a value that a general rule refuses ("Please enter a value from 1 to 10."):
    // the text is led by the label that names the control, as a window holds many such values.
    [[noreturn]] void FailValue(const TObj::CUnicodeString& text, UINT controlId);

private:
    CWindow* m_window;
    TStatus m_status;
};

// Trim modes of text exchange.
enum TTrimMode { TM_None = 0, TM_Left = 1, TM_Right = 2, TM_Both = 3 };

// Text of an edit (or any control with a text). When validating and saving, the text is trimmed
// by the mode first; validation fails below minLength or above maxLength (-1: no limit); filling
// also limits what an edit accepts to maxLength.
void DDX_Text(CDataExchange* dx, UINT id, TObj::CUnicodeString& value, int minLength = 0, int maxLength = -1,
    int trimMode = TM_None);
// A decimal int: an empty text fails with MSG_OSTRA_NEED_NOT_EMPTY_TEXT, any other text that is
// not a number with MSG_OSTRA_INVALID_VALUE.
void DDX_Int(CDataExchange* dx, UINT id, int& value);
// Check boxes: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, UINT id, int& value);
void DDX_Check(CDataExchange* dx, UINT id, bool& value);
// A group of radio buttons starting at firstId: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* dx, UINT firstId, int& index);
// Combo boxes and lists: the selected index (-1 none), or the selected item's data (filling
// selects the item with that data; saving without a selection leaves the value).
void DDX_CBIndex(CDataExchange* dx, UINT id, int& index);
void DDX_CBItemData(CDataExchange* dx, UINT id, DWORD_PTR& data);
void DDX_CBItemData(CDataExchange* dx, UINT id, int& data);

} // namespace Ostra
