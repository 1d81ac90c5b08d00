#pragma once
// The small controls: buttons (push, push-like check, bitmap), check boxes with three states,
// radio buttons, static texts and pictures, list boxes and check list boxes, progress bars,
// spin buttons with a buddy, sliders, date pickers, rich text with bold and italic ranges, and
// tooltips. Each wraps a control made by Create or by a dialog template (subclassed by id).
#include <map>
#include <memory>

#include "ostra/CEdit.h"
#include "ostra/CWindow.h"


// Button styles.
enum : uint32_t {
    BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4,
    BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_TYPEMASK = 0xF,
    BS_BITMAP = 0x80, BS_PUSHLIKE = 0x1000,
};
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };
// Spin button styles and slider notification codes.
enum : uint32_t { UDS_SETBUDDYINT = 0x2, UDS_ALIGNRIGHT = 0x4, UDS_ARROWKEYS = 0x20, UDS_HORZ = 0x40 };
enum : unsigned { TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8 };
// Notifications of date pickers and spin buttons.
enum : unsigned { DTN_DATETIMECHANGE = 0u - 759u, UDN_DELTAPOS = 0u - 722u };
// Rich text character formats.
enum : uint32_t { CFM_BOLD = 0x1, CFM_ITALIC = 0x2, CFM_UNDERLINE = 0x4, CFE_BOLD = 0x1, CFE_ITALIC = 0x2, CFE_UNDERLINE = 0x4 };

namespace Ostra {

class CBitmap;
class CIcon;

class CButton : public CWindow {
public:
    // A push button, check box, radio button or group box by the BS_ type; BS_PUSHLIKE makes a
    // check box look like a push button that stays pressed.
    bool Create(const TObj::CUnicodeString& text, DWORD style, const CRect& rect, CWindow* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    // Makes a check box a two-state or a three-state one by the BS_ type; the check it shows
    // stays (an indeterminate one becomes unchecked in two states). Other buttons keep theirs.
    void SetButtonStyle(UINT style);
    // A picture instead of (or beside) the text.
    bool SetBitmap(const CBitmap* bitmap);
    // An icon beside the text (transparent where the icon is; an empty text leaves the icon
    // alone); null takes it off again.
    bool SetIcon(const CIcon* icon);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;
};

class CStatic : public CWindow {
public:
    bool Create(const TObj::CUnicodeString& text, DWORD style, const CRect& rect, CWindow* parent, UINT id = 0xffff);
    bool SetBitmap(const CBitmap* bitmap);
    // Shows the icon (transparent where it is) in the control's place, sized to the icon.
    bool SetIcon(const CIcon* icon);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;
};

class CListBox : public CWindow {
public:
    int AddString(const TObj::CUnicodeString& text);
    int InsertString(int index, const TObj::CUnicodeString& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    TObj::CUnicodeString GetText(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // Single selection lists.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Multiple selection lists.
    int GetSel(int index) const;
    int SetSel(int index, bool select = true);
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    int FindStringExact(int start, const TObj::CUnicodeString& text) const;
};

// Toggling an item's box sends CLBN_CHKCHANGE to the parent. A disabled item keeps its check
// against the user's clicks (the program may still set it).
enum : unsigned { CLBN_CHKCHANGE = 40 };
class CCheckListBox : public CListBox {
public:
    int GetCheck(int index) const;
    void SetCheck(int index, int check);
    void EnableItem(int index, bool enable);
    bool IsItemEnabled(int index) const;
};

class CProgressCtrl : public CWindow {
public:
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    // Each returns the position before.
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();

private:
    int m_lower = 0, m_upper = 100, m_pos = 0, m_step = 10;
};

class CSpinButtonCtrl : public CWindow {
public:
    // The range may run downwards (lower > upper), as natively.
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    // Kept within the range; the buddy shows the position when it is an edit.
    int SetPos(int pos);
    int GetPos() const;
    CWindow* SetBuddy(CWindow* buddy);
    CWindow* GetBuddy() const;
    // Framework internals: the arrows moved the position by `delta`.
    void Spin(int delta);

private:
    int m_lower = 0, m_upper = 100, m_pos = 0;
    HWND m_buddy = nullptr;
};

class CSliderCtrl : public CWindow {
public:
    void SetRange(int minimum, int maximum, bool redraw = false);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetTicFreq(int frequency);
    int SetPageSize(int size);
    int SetLineSize(int size);
};

// A calendar date of a date picker.
struct CDate {
    int year = 0, month = 0, day = 0;
    friend bool operator==(const CDate&, const CDate&) = default;
};

class CDateTimeCtrl : public CWindow {
public:
    bool GetDate(CDate& date) const;
    bool SetDate(const CDate& date);
};

struct CHARFORMAT {
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
};

class CRichEditCtrl : public CEdit {
public:
    bool CreateEx(DWORD exStyle, DWORD style, const CRect& rect, CWindow* parent, UINT id);
    // Bold, italic and underline of the selected range (dwMask tells which to change).
    bool SetSelectionCharFormat(const CHARFORMAT& format);
    // The format at the start of the selection.
    DWORD GetSelectionCharFormat(CHARFORMAT& format) const;
    void SetBackgroundColor(COLORREF color);
    // The vertical scroll position in pixels, from 0 (the top) to GetVerticalScrollLimit.
    int GetVerticalScrollPos() const;
    int GetVerticalScrollLimit() const;
    void SetVerticalScrollPos(int position);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;
};

// The number of lines a wheel notch scrolls (the system's wheel-scroll-lines setting); a
// setting of "one screen at a time" answers 0xFFFFFFFF.
UINT GetWheelScrollLines();

// Tips for windows: each tool is a window with its text; an empty text shows no tip.
class CToolTipCtrl {
public:
    bool Create(CWindow* parent);
    bool AddTool(CWindow* window, const TObj::CUnicodeString& text);
    void UpdateTipText(const TObj::CUnicodeString& text, CWindow* window);
    void DelTool(CWindow* window);
    TObj::CUnicodeString GetText(CWindow* window) const;
    // Shows or hides every tip of this control.
    void Activate(bool active);

private:
    void apply(HWND window);
    CWindow* m_parent = nullptr;
    std::map<HWND, TObj::CUnicodeString> m_tools;
    bool m_active = true;
};

} // namespace Ostra
