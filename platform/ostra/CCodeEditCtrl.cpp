/*
 * Wraps a wxStyledTextCtrl behind an interface that counts in UTF-16 units, while the control
 * stores UTF-8 and counts in bytes; byteOf and offsetOf translate between the two. Create makes
 * the native control and then binds its events, which pass on to the parent window or to the On...
 * hooks. Text entering the control goes through the insert check in bindEvents, where breaks are
 * normalized and the limit is applied unless m_programEdit is set. m_charPending, m_typingRun and
 * m_runCaret carry the state from one key event to the next that decides where an undo step ends.
 * Methods that need the control look it up on each call and fall back to a neutral result without
 * one.
 */
#include "ostra/CCodeEditCtrl.h"

#include <wx/stc/stc.h>

#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {

class OstraCodeEdit : public wxStyledTextCtrl {
public:
    OstraCodeEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
        : wxStyledTextCtrl(parent, id, pos, size, style) {}
    // Runs before the base destructor, so the call still receives a complete wxStyledTextCtrl.
    ~OstraCodeEdit() override { NativeWindowDestroyed(this); }
};

// Null when there is no native control or it is of another kind, hence the test in the callers.
wxStyledTextCtrl* stc(const CWindow* w) { return dynamic_cast<wxStyledTextCtrl*>(Native(w)); }

// UTF-16 units of the UTF-8 character starting with `lead`; continuation bytes count none.
int unitsOfByte(unsigned char lead)
{
    // Continuation bytes have the form 10xxxxxx; their character was already counted at its lead
    // byte.
    if ((lead & 0xC0) == 0x80) return 0;
    // A lead byte from 0xF0 up starts a four-byte character, which lies above U+FFFF and needs a
    // surrogate pair: F0 9F 98 80 counts 2 + 0 + 0 + 0 = 2, while E2 82 AC (the euro sign) counts
    // 1.
    return lead >= 0xF0 ? 2 : 1;
}

// Any line break ("\r\n", "\n\r", "\n" or "\r") becomes "\r\n"; where two breaks could start at
// one place the two-character one wins.
wxString normalizeBreaks(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    std::u16string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size(); i++) {
        const char16_t c = s[i];
        if (c == u'\r' || c == u'\n') {
            const char16_t other = c == u'\r' ? u'\n' : u'\r';
            // Skips the second half of a two-character break. "\n\r\n" thus gives two breaks, the
            // pair "\n\r" and then a lone "\n", and "\n\n" gives two because the second character
            // is not the opposite one.
            if (i + 1 < s.size() && s[i + 1] == other) i++;
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    return ToWx(TObj::CUnicodeString(out));
}

wxColour colour(COLORREF c) { return ToWxColour(c); }

} // namespace

BEGIN_MESSAGE_MAP(CCodeEditCtrl, CWindow)
END_MESSAGE_MAP()

CCodeEditCtrl::CCodeEditCtrl() = default;
CCodeEditCtrl::~CCodeEditCtrl() = default;

HWND CCodeEditCtrl::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    // A plain line around the text: the desktop's theme draws no frame around this control.
    const long border = (cs.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) || (cs.style & WS_BORDER) ? wxBORDER_SIMPLE : wxBORDER_NONE;
    auto* t = new OstraCodeEdit(parent, WxId(cs.id), wxPoint(cs.x, cs.y), wxSize(cs.cx, cs.cy), border | wxWANTS_CHARS);
    // New lines the control makes itself must also be "\r\n", or the offsets given to callers
    // would stop counting two characters per break.
    t->SetEOLMode(wxSTC_EOL_CRLF);
    t->SetPasteConvertEndings(true);
    // With the container lexer the control does no lexing of its own but raises
    // wxEVT_STC_STYLENEEDED, which bindEvents turns into OnStyleNeeded.
    t->SetLexer(wxSTC_LEX_CONTAINER);
    t->UsePopUp(wxSTC_POPUP_NEVER);
    for (int margin = 0; margin < 5; margin++) t->SetMarginWidth(margin, 0);
    t->SetMarginLeft(2);
    // Starts at the smallest width and lets tracking widen it to the longest line displayed, so
    // short text gets no needless horizontal scroll range.
    t->SetScrollWidth(1);
    t->SetScrollWidthTracking(true);
    t->SetUseTabs(true);
    t->SetTabIndents(true);
    t->SetBackSpaceUnIndents(false);
    t->SetTabWidth(4);
    t->SetIndent(4);
    t->SetCaretWidth(2);
    t->SetMultiPaste(0);
    // The two separators must match the list ShowCompletion builds. The toolkit's defaults, a
    // space and '?', would split rows that contain those characters.
    t->AutoCompSetSeparator('\n');
    t->AutoCompSetTypeSeparator('\x1f');
    t->AutoCompSetIgnoreCase(true);
    t->AutoCompSetCaseInsensitiveBehaviour(wxSTC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    // The control sorts the rows itself, so ShowCompletion may pass them in whatever order it gets
    // them.
    t->AutoCompSetOrder(wxSTC_ORDER_PERFORMSORT);
    // A list with a single row is still shown instead of being inserted without asking.
    t->AutoCompSetChooseSingle(false);
    t->AutoCompSetDropRestOfWord(false);
    t->AutoCompSetCancelAtStart(true);
    return ToHandle(t);
}

bool CCodeEditCtrl::Create(DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    if (!CreateEx(WS_EX_CLIENTEDGE, "CODEEDIT", TObj::CUnicodeString(), style | WS_CHILD, rect, parent, id)) return false;
    // Must follow CreateEx, because bindEvents finds the native control through stc and does
    // nothing without one.
    bindEvents();
    return true;
}

void CCodeEditCtrl::bindEvents()
{
    wxStyledTextCtrl* t = stc(this);
    // Binding twice would run each handler twice and send the parent every notification double.
    if (t == nullptr || m_eventsBound) return;
    m_eventsBound = true;
    auto notifyParent = [this, t](UINT code) {
        wxWindow* parent = t->GetParent();
        // Only a parent that has a window object here can take the message; for another one the
        // notification is dropped.
        if (parent == nullptr || LookupWindow(parent) == nullptr) return;
        // Packed as Win32 does for WM_COMMAND: control id in the low word, notification code in
        // the high word, the control's handle as LPARAM.
        DispatchNative(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlId(), code), reinterpret_cast<LPARAM>(ToHandle(t)));
    };
    // A run of typed characters is one step of history, as the control coalesces it; any other
    // edit by the user (a new line, a paste, a deletion, an indent) and any move of the caret
    // between two characters ends the run, so each is a step of its own.
    t->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // Key down comes before the character event. A key that yields no character, such as
        // Delete or an arrow, leaves the flag false, so an edit it makes is not taken for typing.
        m_charPending = false;
        e.Skip();
    });
    t->Bind(wxEVT_CHAR, [this, t](wxKeyEvent& e) {
        // Runs before the character enters the text. After typing "ab" at the start m_runCaret is
        // 2; if the caret is then moved to 0, the next character finds 0 != 2 and starts a new
        // step. A selection also breaks the run, since typing will replace it.
        if (!m_typingRun || t->GetCurrentPos() != m_runCaret || !t->GetSelectionEmpty()) BreakUndoRun();
        // Has to be set before Skip hands the event on: the control then inserts the character and
        // the modification handler below reads the flag.
        m_charPending = true;
        e.Skip();
    });
    t->Bind(wxEVT_STC_MODIFIED, [this, t](wxStyledTextEvent& e) {
        e.Skip();
        const int type = e.GetModificationType();
        if ((type & (wxSTC_MOD_BEFOREINSERT | wxSTC_MOD_BEFOREDELETE)) && !m_charPending) {
            // Undo and redo raise these notifications too, but without the user flag; they end the
            // run below without putting a step of their own into the history.
            if ((type & wxSTC_PERFORMED_USER) && m_typingRun) BreakUndoRun();
            m_typingRun = false;
        }
        // The insert check is the one notification in which the control allows the incoming text
        // to be exchanged, through ChangeInsertion.
        if (!(type & wxSTC_MOD_INSERTCHECK)) return;
        // Whatever comes in keeps "\r\n" breaks and stays within the limit, unless the program
        // itself replaces text.
        const TObj::CUnicodeString incoming = FromWx(e.GetText());
        wxString text = normalizeBreaks(incoming);
        if (m_limit > 0 && !m_programEdit) {
            // Measured after normalizing and in UTF-16 units, so a lone "\n" takes two. With a
            // limit of 10 and 8 units present, room is 2. The max covers text that is already over
            // the limit, which SetText may bring in.
            const int room = std::max(0, m_limit - GetTextLength());
            TObj::CUnicodeString units = FromWx(text);
            if (units.Length() > room) {
                int cut = room;
                // Never half a surrogate pair, nor half a line break.
                if (cut > 0 && cut < units.Length() && units.Str()[cut] >= 0xDC00 && units.Str()[cut] <= 0xDFFF) cut--;
                // After normalizeBreaks each '\r' has its '\n' behind it, so a '\r' in last place
                // means a split break. "a\r\nb" with room 2 is cut to "a", not "a\r".
                if (cut > 0 && units.Str()[cut - 1] == u'\r') cut--;
                text = ToWx(units.Left(cut));
            }
        }
        // Text that needs no change is left to go in as it came.
        if (text != e.GetText()) {
            // ChangeInsertion takes the length in UTF-8 bytes, not in characters.
            const wxCharBuffer bytes = text.utf8_str();
            t->ChangeInsertion(static_cast<int>(bytes.length()), text);
        }
    });
    t->Bind(wxEVT_STC_CHANGE, [notifyParent](wxStyledTextEvent&) { notifyParent(EN_CHANGE); });
    t->Bind(wxEVT_SET_FOCUS, [notifyParent](wxFocusEvent& e) {
        // Skip lets the control do its own focus handling as well, such as showing the caret.
        e.Skip();
        notifyParent(EN_SETFOCUS);
    });
    t->Bind(wxEVT_KILL_FOCUS, [notifyParent](wxFocusEvent& e) {
        e.Skip();
        notifyParent(EN_KILLFOCUS);
    });
    t->Bind(wxEVT_STC_STYLENEEDED, [this, t](wxStyledTextEvent&) {
        const int before = t->GetEndStyled();
        OnStyleNeeded();
        // An owner that gives no styles gets the plain style, or the control would ask forever.
        if (LookupWindow(t) == this && t->GetEndStyled() == before) {
            t->StartStyling(before);
            t->SetStyling(t->GetLength() - before, 0);
        }
    });
    t->Bind(wxEVT_STC_CHARADDED, [this, t](wxStyledTextEvent& e) {
        e.Skip();
        // Only a character that was typed: a new line reports its characters too.
        m_typingRun = m_charPending;
        // One key press vouches for one character; the next needs its own character event.
        m_charPending = false;
        // Kept as a byte position, since the character handler compares it with GetCurrentPos
        // directly.
        m_runCaret = t->GetCurrentPos();
        const int key = e.GetKey();
        // Characters above U+FFFF do not fit one char16_t and are not reported. The lookup makes
        // sure this object is still the one that belongs to the control before a virtual hook is
        // called.
        if (key > 0 && key < 0x10000 && LookupWindow(t) == this) OnCharAdded(static_cast<char16_t>(key));
    });
    t->Bind(wxEVT_STC_AUTOCOMP_COMPLETED, [this, t](wxStyledTextEvent& e) {
        e.Skip();
        if (LookupWindow(t) == this) OnCompletionDone();
    });
}

// Walks the text from its start, so the cost grows with the offset. In "a€b" (bytes 61 E2 82 AC
// 62) offset 2 passes 'a' and the three bytes of '€' and gives byte 4. Offsets of 0 or less give
// 0, those past the end give the text's length in bytes.
int CCodeEditCtrl::byteOf(int offset) const
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr || offset <= 0) return 0;
    // Points into the control's own buffer, so it must not be kept across an edit.
    const char* bytes = t->GetCharacterPointer();
    const int length = t->GetLength();
    int units = 0, pos = 0;
    while (pos < length && units < offset) {
        const int step = unitsOfByte(static_cast<unsigned char>(bytes[pos]));
        // An offset inside a surrogate pair stays before the character.
        if (units + step > offset) break;
        units += step;
        pos++;
        while (pos < length && unitsOfByte(static_cast<unsigned char>(bytes[pos])) == 0) pos++;
    }
    return pos;
}

// The inverse of byteOf: adds up the units of the bytes before the position. Byte 4 of "a€b" gives
// 1 + 1 + 0 + 0 = 2. A position past the end counts as the end.
int CCodeEditCtrl::offsetOf(int bytePosition) const
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return 0;
    const char* bytes = t->GetCharacterPointer();
    const int end = std::min(bytePosition, t->GetLength());
    int units = 0;
    for (int pos = 0; pos < end; pos++) units += unitsOfByte(static_cast<unsigned char>(bytes[pos]));
    return units;
}

TObj::CUnicodeString CCodeEditCtrl::GetText() const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? FromWx(t->GetText()) : TObj::CUnicodeString();
}

int CCodeEditCtrl::GetTextLength() const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? offsetOf(t->GetLength()) : 0;
}

void CCodeEditCtrl::SetText(const TObj::CUnicodeString& text)
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    // An open list belongs to a prefix in the old text, which is about to vanish.
    if (t->AutoCompActive()) t->AutoCompCancel();
    // Setting the text raises the insert check too; the flag keeps the limit from cutting it.
    m_programEdit = true;
    t->SetText(normalizeBreaks(text));
    m_programEdit = false;
    m_typingRun = false;
    // Comes after the replacement, which the control would otherwise offer to undo.
    t->EmptyUndoBuffer();
    t->SetEmptySelection(0);
    t->ScrollToStart();
    t->ScrollToColumn(0);
}

int CCodeEditCtrl::GetAnchor() const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? offsetOf(t->GetAnchor()) : 0;
}

int CCodeEditCtrl::GetCaret() const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? offsetOf(t->GetCurrentPos()) : 0;
}

void CCodeEditCtrl::SetSelection(int anchor, int caret, bool scroll)
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    const int a = byteOf(anchor), c = byteOf(caret);
    // Never inside a line break.
    auto outsideBreak = [t](int pos) {
        // In "a\r\nb" offset 2 lies between '\r' and '\n' and is moved back to 1, in front of the
        // break.
        return pos > 0 && pos < t->GetLength() && t->GetCharAt(pos - 1) == '\r' && t->GetCharAt(pos) == '\n' ? pos - 1 : pos;
    };
    // Anchor and caret each on its own: the toolkit's SetSelection(from, to) takes from as the
    // start and collapses a selection whose caret lies before its anchor.
    t->SetAnchor(outsideBreak(a));
    t->SetCurrentPos(outsideBreak(c));
    // Setting the position directly does not renew the column that Up and Down try to keep, so the
    // new one is taken here.
    t->ChooseCaretX();
    if (scroll) t->EnsureCaretVisible();
}

TObj::CUnicodeString CCodeEditCtrl::GetSelectedText() const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? FromWx(t->GetSelectedText()) : TObj::CUnicodeString();
}

void CCodeEditCtrl::ScrollCaretIntoView()
{
    if (wxStyledTextCtrl* t = stc(this)) t->EnsureCaretVisible();
}

int CCodeEditCtrl::GetLineCount() const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? t->GetLineCount() : 1;
}

int CCodeEditCtrl::LineFromOffset(int offset) const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? t->LineFromPosition(byteOf(offset)) : 0;
}

int CCodeEditCtrl::LineStartOffset(int line) const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? offsetOf(t->PositionFromLine(line)) : 0;
}

CPoint CCodeEditCtrl::GetCaretScreenPoint() const
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return {};
    const wxPoint p = t->ClientToScreen(t->PointFromPosition(t->GetCurrentPos()));
    return CPoint(p.x, p.y);
}

int CCodeEditCtrl::GetLineHeight() const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? t->TextHeight(0) : 0;
}

void CCodeEditCtrl::ReplaceRange(int start, int end, const TObj::CUnicodeString& text, bool limited)
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    TOBJ_PRESUME(start <= end);
    // Both ends are converted before the edit, while the offsets still describe the text in the
    // control.
    const int s = byteOf(start), e = byteOf(end);
    // Read by the insert check during ReplaceTarget, so it is set before the edit and cleared
    // right after it; left on, it would let typing pass the limit.
    m_programEdit = !limited;
    t->BeginUndoAction();
    t->SetTargetRange(s, e);
    const int inserted = t->ReplaceTarget(normalizeBreaks(text));
    t->EndUndoAction();
    m_programEdit = false;
    t->SetEmptySelection(s + inserted);
    t->ChooseCaretX();
}

// A negative limit becomes 0, meaning none. Text already present is not cut; the limit acts on
// later insertions.
void CCodeEditCtrl::SetTextLimit(int limit) { m_limit = std::max(0, limit); }

bool CCodeEditCtrl::CanUndo() const
{
    wxStyledTextCtrl* t = stc(this);
    return t && t->CanUndo();
}

bool CCodeEditCtrl::CanRedo() const
{
    wxStyledTextCtrl* t = stc(this);
    return t && t->CanRedo();
}

void CCodeEditCtrl::Undo()
{
    if (wxStyledTextCtrl* t = stc(this)) t->Undo();
}

void CCodeEditCtrl::Redo()
{
    if (wxStyledTextCtrl* t = stc(this)) t->Redo();
}

void CCodeEditCtrl::EmptyUndoBuffer()
{
    if (wxStyledTextCtrl* t = stc(this)) t->EmptyUndoBuffer();
}

void CCodeEditCtrl::BreakUndoRun()
{
    // An empty step between two typed characters keeps them apart.
    if (wxStyledTextCtrl* t = stc(this)) {
        t->BeginUndoAction();
        t->EndUndoAction();
    }
}

// Groups nest, so a ReplaceRange made in between joins this step. Each call needs its EndUndoStep,
// or later edits keep falling into the same step.
void CCodeEditCtrl::BeginUndoStep()
{
    if (wxStyledTextCtrl* t = stc(this)) t->BeginUndoAction();
}

void CCodeEditCtrl::EndUndoStep()
{
    if (wxStyledTextCtrl* t = stc(this)) t->EndUndoAction();
}

bool CCodeEditCtrl::CanPaste() const
{
    wxStyledTextCtrl* t = stc(this);
    return t && t->CanPaste();
}

void CCodeEditCtrl::Cut()
{
    if (wxStyledTextCtrl* t = stc(this)) t->Cut();
}

void CCodeEditCtrl::Copy()
{
    if (wxStyledTextCtrl* t = stc(this)) t->Copy();
}

void CCodeEditCtrl::Paste()
{
    if (wxStyledTextCtrl* t = stc(this)) t->Paste();
}

void CCodeEditCtrl::SelectAll()
{
    if (wxStyledTextCtrl* t = stc(this)) t->SelectAll();
}

void CCodeEditCtrl::DeleteForward(bool word)
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    // A selection takes precedence over the word: Clear removes the selection if there is one,
    // else the character after the caret.
    if (word && t->GetSelectionEmpty()) t->DelWordRight();
    else t->Clear();
}

void CCodeEditCtrl::NewLine()
{
    if (wxStyledTextCtrl* t = stc(this)) t->NewLine();
}

void CCodeEditCtrl::Indent()
{
    if (wxStyledTextCtrl* t = stc(this)) t->Tab();
}

void CCodeEditCtrl::Outdent()
{
    if (wxStyledTextCtrl* t = stc(this)) t->BackTab();
}

bool CCodeEditCtrl::GetOverwrite() const
{
    wxStyledTextCtrl* t = stc(this);
    return t && t->GetOvertype();
}

void CCodeEditCtrl::SetOverwrite(bool overwrite)
{
    if (wxStyledTextCtrl* t = stc(this)) t->SetOvertype(overwrite);
}

void CCodeEditCtrl::SetCodeFont(int points)
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    const wxFont font(wxFontInfo(points).Family(wxFONTFAMILY_TELETYPE));
    t->StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    // Copies the default style over the others, which also resets their text colours, so
    // SetStyleColor has to be called after this. A background from SetColors survives, because it
    // is stored in the default style as well.
    t->StyleClearAll();
}

void CCodeEditCtrl::SetStyleColor(int style, COLORREF text)
{
    if (wxStyledTextCtrl* t = stc(this)) t->StyleSetForeground(style, colour(text));
}

void CCodeEditCtrl::SetColors(COLORREF background, COLORREF selectionBackground, COLORREF selectionText)
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    // Covers styles 0 to 31, each of which holds its own background; the default style set next
    // also colours the area beyond the text.
    for (int style = 0; style < wxSTC_STYLE_DEFAULT; style++) t->StyleSetBackground(style, colour(background));
    t->StyleSetBackground(wxSTC_STYLE_DEFAULT, colour(background));
    t->SetSelBackground(true, colour(selectionBackground));
    t->SetSelForeground(true, colour(selectionText));
}

void CCodeEditCtrl::SetTabWidth(int columns)
{
    if (wxStyledTextCtrl* t = stc(this)) {
        t->SetTabWidth(columns);
        // Kept equal to the tab width, so that one indent step is one tab stop.
        t->SetIndent(columns);
    }
}

void CCodeEditCtrl::SetWordCharacters(const char* characters)
{
    if (wxStyledTextCtrl* t = stc(this)) t->SetWordChars(wxString::FromUTF8(characters));
}

void CCodeEditCtrl::SetStyles(const std::vector<unsigned char>& styles)
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    const char* bytes = t->GetCharacterPointer();
    const int length = t->GetLength();
    // Restyles from the start each time, whatever part the control asked for, since `styles`
    // describes the whole text.
    t->StartStyling(0);
    int pos = 0;
    size_t unit = 0;
    while (pos < length) {
        // One run per style: the bytes of the characters whose first unit has that style.
        const unsigned char style = unit < styles.size() ? styles[unit] : 0;
        int runStart = pos;
        while (pos < length) {
            const unsigned char here = unit < styles.size() ? styles[unit] : 0;
            if (here != style) break;
            // A character made of a surrogate pair moves `unit` on by two, so the style given for
            // its second half is not used.
            unit += unitsOfByte(static_cast<unsigned char>(bytes[pos]));
            pos++;
            while (pos < length && unitsOfByte(static_cast<unsigned char>(bytes[pos])) == 0) pos++;
        }
        // Each call continues where the last one ended, so the runs together must cover the text's
        // bytes without a gap.
        t->SetStyling(pos - runStart, style);
    }
}

void CCodeEditCtrl::RestyleAll()
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr) return;
    // Styles cleared, the control asks for new ones when it next paints.
    t->ClearDocumentStyle();
    t->Refresh(false);
}

int CCodeEditCtrl::GetStyleAt(int offset) const
{
    wxStyledTextCtrl* t = stc(this);
    return t ? t->GetStyleAt(byteOf(offset)) : 0;
}

void CCodeEditCtrl::StyleNow()
{
    // With the container lexer this raises the style request up to the end of the text (-1), and
    // so reaches OnStyleNeeded through the bound handler.
    if (wxStyledTextCtrl* t = stc(this)) t->Colourise(0, -1);
}

void CCodeEditCtrl::ShowCompletion(int prefixLength, const std::vector<CCompletionRow>& rows, int visibleRows,
    const char* acceptCharacters)
{
    wxStyledTextCtrl* t = stc(this);
    // Without rows nothing is touched: a list that is already open stays open.
    if (t == nullptr || rows.empty()) return;
    wxString list;
    for (const CCompletionRow& row : rows) {
        if (!list.empty()) list += '\n';
        list += ToWx(row.text);
        // A row "foo" with image 3 becomes "foo\x1f3"; a negative image adds no suffix and the row
        // has no picture.
        if (row.image >= 0) list += wxString::Format("\x1f%d", row.image);
    }
    t->AutoCompSetMaxHeight(visibleRows);
    t->AutoCompSetFillUps(wxString::FromUTF8(acceptCharacters));
    // The prefix in bytes: the characters before the caret.
    const int caret = t->GetCurrentPos();
    // The control wants the prefix length in bytes. With "dé" before the caret and prefixLength 2,
    // the caret is at byte 3 and offset 2, the prefix starts at byte 0, and the result is 3. The
    // max stops a prefix longer than the text before the caret at the start.
    const int prefixBytes = caret - byteOf(std::max(0, offsetOf(caret) - prefixLength));
    t->AutoCompShow(prefixBytes, list);
}

bool CCodeEditCtrl::IsCompletionShown() const
{
    wxStyledTextCtrl* t = stc(this);
    return t && const_cast<wxStyledTextCtrl*>(t)->AutoCompActive();
}

void CCodeEditCtrl::CancelCompletion()
{
    if (wxStyledTextCtrl* t = stc(this)) t->AutoCompCancel();
}

TObj::CUnicodeString CCodeEditCtrl::GetCompletionChoice() const
{
    wxStyledTextCtrl* t = stc(this);
    if (t == nullptr || !t->AutoCompActive()) return {};
    return FromWx(t->AutoCompGetCurrentText());
}

bool CCodeEditCtrl::RegisterCompletionImage(int image, UINT bitmapId, int index)
{
    wxStyledTextCtrl* t = stc(this);
    wxImage strip;
    if (t == nullptr || !LoadResourceImage("Bitmap", bitmapId, strip)) return false;
    // The strip holds its pieces side by side, so index 2 needs a width of at least 48 pixels.
    if (strip.GetWidth() < (index + 1) * 16 || strip.GetHeight() < 16) return false;
    wxImage piece = strip.GetSubImage(wxRect(index * 16, 0, 16, 16));
    // GetAlpha below needs an alpha channel; InitAlpha makes one from the image's mask, or an
    // opaque one when there is no mask.
    if (!piece.HasAlpha()) piece.InitAlpha();
    std::vector<unsigned char> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            unsigned char* p = &rgba[(y * 16 + x) * 4];
            p[0] = piece.GetRed(x, y);
            p[1] = piece.GetGreen(x, y);
            p[2] = piece.GetBlue(x, y);
            p[3] = piece.GetAlpha(x, y);
        }
    // Width and height are settings the control applies to the next image registered, so they come
    // first.
    t->RGBAImageSetWidth(16);
    t->RGBAImageSetHeight(16);
    t->RegisterRGBAImage(image, rgba.data());
    return true;
}

} // namespace Ostra
