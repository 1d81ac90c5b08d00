/*
 * Wraps a native text control and adds a length limit, a digits-only filter and a one-step undo.
 * Typed characters pass through OnChar, and pasted text goes through ReplaceSel while a limit is
 * set; both read m_limit, which texts set by the program do not. The undo state is a copy of the
 * whole text with its selection, taken by ReplaceSel and exchanged by Undo.
 */
#include "ostra/CEdit.h"

#include "ostra/internal/Native.h"
#include "ostra/internal/OstraWxMore.h"

namespace Ostra {

namespace {
// Null when there is no native control or it is of another kind; the callers test for it.
wxTextCtrl* text(const CWindow* w) { return dynamic_cast<wxTextCtrl*>(Native(w)); }

class OstraEdit : public wxTextCtrl {
public:
    using wxTextCtrl::wxTextCtrl;
    ~OstraEdit() override { NativeWindowDestroyed(this); }
};
} // namespace

BEGIN_MESSAGE_MAP(CEdit, CWindow)
    ON_WM_CHAR()
END_MESSAGE_MAP()

HWND CEdit::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& initial)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    long style = 0;
    if (cs.style & ES_MULTILINE) style |= wxTE_MULTILINE;
    if (cs.style & ES_READONLY) style |= wxTE_READONLY;
    if (cs.style & ES_PASSWORD) style |= wxTE_PASSWORD;
    // When both alignment styles are given, ES_RIGHT wins.
    if (cs.style & ES_RIGHT) style |= wxTE_RIGHT;
    else if (cs.style & ES_CENTER) style |= wxTE_CENTER;
    // A single-line edit handles Return itself; a multiline one does so only with ES_WANTRETURN.
    if (!(cs.style & ES_MULTILINE) || (cs.style & ES_WANTRETURN)) style |= wxTE_PROCESS_ENTER;
    style |= (cs.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) || (cs.style & WS_BORDER) ? wxBORDER_THEME : wxBORDER_NONE;
    return ToHandle(new OstraEdit(parent, WxId(cs.id), ToWx(initial), wxPoint(cs.x, cs.y), wxSize(cs.cx, cs.cy), style));
}

bool CEdit::Create(DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    return CreateEx(0, "EDIT", TObj::CUnicodeString(), style | WS_CHILD, rect, parent, id);
}

void CEdit::SetLimitText(int maxChars)
{
    // The limit applies to what the user types or pastes, not to texts the program sets, so it
    // is kept here rather than in the native control.
    m_limit = maxChars > 0 ? maxChars : 0;
    wxTextCtrl* t = text(this);
    // The handler is bound once. It reads m_limit at each paste, so later changes of the limit
    // need no new binding.
    if (t == nullptr || m_pasteBound) return;
    m_pasteBound = true;
    t->Bind(wxEVT_TEXT_PASTE, [this, t](wxClipboardTextEvent& e) {
        if (m_limit == 0 || LookupWindow(t) != this) {
            e.Skip();
            return;
        }
        wxString pasted;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) pasted = data.GetText();
            wxTheClipboard->Close();
        }
        // The event is not skipped on this path, or the native paste would insert the text a
        // second time.
        ReplaceSel(FromWx(pasted));
    });
}

int CEdit::GetLimitText() const { return m_limit; }

bool CEdit::SetReadOnly(bool readOnly)
{
    wxTextCtrl* t = text(this);
    if (t == nullptr) return false;
    t->SetEditable(!readOnly);
    return true;
}

bool CEdit::IsReadOnly() const
{
    wxTextCtrl* t = text(this);
    return t && !t->IsEditable();
}

void CEdit::SetSel(int start, int end, bool)
{
    wxTextCtrl* t = text(this);
    if (t == nullptr) return;
    // A start of -1 removes the selection and puts the caret at the end.
    if (start == -1) {
        t->SetInsertionPointEnd();
        t->SelectNone();
        return;
    }
    t->SetSelection(start, end < 0 ? -1 : end);
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (wxTextCtrl* t = text(this)) {
        long s = 0, e = 0;
        t->GetSelection(&s, &e);
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
}

void CEdit::ReplaceSel(const TObj::CUnicodeString& replacement, bool canUndo)
{
    wxTextCtrl* t = text(this);
    if (t == nullptr) return;
    int start = 0, end = 0;
    GetSel(start, end);
    const wxString before = t->GetValue();
    wxString inserted = ToWx(replacement);
    const int limit = m_limit;
    if (limit > 0) {
        // The selected characters are about to go, so they count as room: limit 10, length 8 and 3
        // selected leave 5. A text set by the program may exceed the limit and make this negative;
        // then nothing is inserted, but the selection is still removed.
        const long room = limit - static_cast<long>(before.length()) + (end - start);
        if (room <= 0) inserted.clear();
        else if (static_cast<long>(inserted.length()) > room) inserted = inserted.Left(room);
    }
    if (canUndo) {
        m_undoText = FromWx(before);
        m_undoStart = start;
        m_undoEnd = end;
        m_canUndo = true;
    }
    t->Replace(start, end, inserted);
    // Leaves the caret behind the inserted text, as typing would.
    t->SetInsertionPoint(start + static_cast<long>(inserted.length()));
}

bool CEdit::CanUndo() const { return m_canUndo; }

bool CEdit::Undo()
{
    wxTextCtrl* t = text(this);
    if (t == nullptr || !m_canUndo) return false;
    // Undo of an undo brings the replacement back, as natively.
    const TObj::CUnicodeString now = FromWx(t->GetValue());
    int start = 0, end = 0;
    GetSel(start, end);
    // ChangeValue, unlike SetValue, sends no text-changed event.
    t->ChangeValue(ToWx(m_undoText));
    t->SetSelection(m_undoStart, m_undoEnd);
    m_undoText = now;
    m_undoStart = start;
    m_undoEnd = end;
    return true;
}

void CEdit::EmptyUndoBuffer() { m_canUndo = false; }

int CEdit::GetLineCount() const
{
    wxTextCtrl* t = text(this);
    // An empty control still counts as one line; 0 means there is no control.
    return t ? std::max(1, t->GetNumberOfLines()) : 0;
}

int CEdit::GetWindowTextLength() const
{
    wxTextCtrl* t = text(this);
    return t ? static_cast<int>(t->GetValue().length()) : 0;
}

void CEdit::Clear()
{
    if (wxTextCtrl* t = text(this)) {
        long s = 0, e = 0;
        t->GetSelection(&s, &e);
        // Removes the selected characters only, not the whole text.
        if (e > s) t->Remove(s, e);
    }
}

void CEdit::Copy()
{
    if (wxTextCtrl* t = text(this)) t->Copy();
}

void CEdit::Cut()
{
    if (wxTextCtrl* t = text(this)) t->Cut();
}

void CEdit::Paste()
{
    if (wxTextCtrl* t = text(this)) t->Paste();
}

void CEdit::OnChar(UINT ch, UINT, UINT)
{
    // Control characters (backspace, tab, return) are never filtered.
    if (ch >= 0x20 && ch != 0x7f) {
        int start = 0, end = 0;
        GetSel(start, end);
        // A selection will be replaced by the typed character, so it is subtracted: with limit 5,
        // length 5 and 2 selected, 3 is below 5 and the key is accepted.
        const bool full = m_limit > 0 && GetWindowTextLength() - (end - start) >= m_limit;
        if (full || ((GetStyle() & ES_NUMBER) && (ch < '0' || ch > '9'))) {
            wxBell();
            // Leaving before Default drops the character.
            return;
        }
    }
    Default();
}

bool SetCueBanner(CWindow* edit, const TObj::CUnicodeString& hint)
{
    wxTextCtrl* t = text(edit);
    // False also when the native control cannot show a hint.
    return t != nullptr && t->SetHint(ToWx(hint));
}

TObj::CUnicodeString GetCueBanner(const CWindow* edit)
{
    const wxTextCtrl* t = text(edit);
    return t ? FromWx(t->GetHint()) : TObj::CUnicodeString();
}

} // namespace Ostra
