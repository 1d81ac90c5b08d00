#include "Dialogs/Code/CSourceEditor.h"

#include "Dialogs/Code/CMemebersInfoList.h"
#include "Dialogs/Code/CSourceEditorFindDialog.h"
#include "Dialogs/Code/SourceEditorIds.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "Shared/CShellSettings.h"
#include "Shared/SourceCodeRules.h"
#include "ostra/CAccelTable.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

BEGIN_MESSAGE_MAP(CSourceEditor, CCodeEditCtrl)
    ON_MESSAGE(WM_SETTEXT, &CSourceEditor::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CSourceEditor::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CSourceEditor::OnGetTextLength)
    ON_MESSAGE(EM_SETSEL, &CSourceEditor::OnSetSel)
    ON_MESSAGE(EM_SCROLLCARET, &CSourceEditor::OnScrollCaret)
    ON_MESSAGE(WM_GETDLGCODE, &CSourceEditor::OnGetDlgCode)
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CSourceEditor::OnSysColorChange)
    ON_MESSAGE(WM_SHOW_MEMBER_LIST, &CSourceEditor::OnShowMemberList)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_SOURCE_EDIT_CLEAR, &CSourceEditor::OnEditClear)
    ON_COMMAND(ID_SOURCE_EDIT_COPY, &CSourceEditor::OnEditCopy)
    ON_COMMAND(ID_SOURCE_EDIT_CUT, &CSourceEditor::OnEditCut)
    ON_COMMAND(ID_SOURCE_EDIT_FIND, &CSourceEditor::OnEditFind)
    ON_COMMAND(ID_SOURCE_EDIT_PASTE, &CSourceEditor::OnEditPaste)
    ON_COMMAND(ID_SOURCE_EDIT_SELECT_ALL, &CSourceEditor::OnEditSelectAll)
    ON_COMMAND(ID_SOURCE_EDIT_UNDO, &CSourceEditor::OnEditUndo)
    ON_COMMAND(ID_SOURCE_EDIT_REDO, &CSourceEditor::OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_CLEAR, &CSourceEditor::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_COPY, &CSourceEditor::OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_CUT, &CSourceEditor::OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_FIND, &CSourceEditor::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_PASTE, &CSourceEditor::OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_SELECT_ALL, &CSourceEditor::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_UNDO, &CSourceEditor::OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_SOURCE_EDIT_REDO, &CSourceEditor::OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace {

// The commands of the editor's keys that the editor keeps to itself, before any accelerator
// of the windows around it sees them.
struct CEditorKey {
    UINT key;
    bool ctrl, shift;
    UINT command;
};
const CEditorKey editorKeys[] = {
    {'A', true, false, ID_SOURCE_EDIT_SELECT_ALL}, {'C', true, false, ID_SOURCE_EDIT_COPY},
    {'X', true, false, ID_SOURCE_EDIT_CUT}, {'V', true, false, ID_SOURCE_EDIT_PASTE},
    {'Z', true, false, ID_SOURCE_EDIT_UNDO}, {'Y', true, false, ID_SOURCE_EDIT_REDO},
    {'Z', true, true, ID_SOURCE_EDIT_REDO}, {'F', true, false, ID_SOURCE_EDIT_FIND},
    {VK_INSERT, true, false, ID_SOURCE_EDIT_COPY}, {VK_INSERT, false, true, ID_SOURCE_EDIT_PASTE},
    {VK_DELETE, false, true, ID_SOURCE_EDIT_CUT}, {VK_DELETE, false, false, ID_SOURCE_EDIT_CLEAR},
    {VK_DELETE, true, false, ID_SOURCE_EDIT_CLEAR},
};

} // namespace

CSourceEditor::CSourceEditor(bool ownWindowMode, bool enterConfirms)
    : m_ownWindowMode(ownWindowMode), m_enterConfirms(enterConfirms),
      m_memberList(std::make_unique<CMemebersInfoList>(this)),
      m_findDialog(std::make_unique<CSourceEditorFindDialog>(this))
{
    SetTextLimit(SourceCodeRules::ClampTextLimit(GetShellSettings().MaxAdvancedRaltionsSymbols));
}

CSourceEditor::~CSourceEditor()
{
    // The find dialog goes before the editor it searches.
    if (m_findDialog->GetSafeHwnd()) m_findDialog->DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

void CSourceEditor::SetSupport(const ICodeSectionSupport* support)
{
    if (support == nullptr) TOBJ_INTERNAL_ERROR();
    m_support = support;
    Reparse();
}

bool CSourceEditor::Create(CWindow* parent, const CRect& rect, UINT id)
{
    if (m_support == nullptr || parent == nullptr) TOBJ_INTERNAL_ERROR();
    if (!CCodeEditCtrl::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id)) return false;
    SetCodeFont(10);
    SetWordCharacters(SourceCodeRules::WordCharacters);
    SetTabWidth(4);
    RegisterCompletionImage(0, IDB_SH_SOURCE_EDITOR_TIP, 0);
    RegisterCompletionImage(1, IDB_SH_SOURCE_EDITOR_TIP, 1);
    m_enabledLook = IsWindowEnabled();
    LoadColors();
    CCodeEditCtrl::SetText({});
    return true;
}

void CSourceEditor::Reparse()
{
    m_parseValid = false;
    if (GetSafeHwnd()) RestyleAll();
}

void CSourceEditor::LoadColors()
{
    if (GetSafeHwnd() == nullptr) return;
    const CShellSettings& s = GetShellSettings();
    const COLORREF text = m_enabledLook ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF tokens[SourceCodeRules::TokenKindCount] = {text, s.ColorString, s.ColorLiteral, s.ColorKeywords,
        s.ColorMethod, s.ColorSymbols, s.ColorVariable, s.ColorComment, text, s.ColorError};
    // A disabled editor shows everything in grey on the button face, without the selection.
    const COLORREF background = m_enabledLook ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
    SetColors(background, m_enabledLook ? GetSysColor(COLOR_HIGHLIGHT) : background,
        m_enabledLook ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    for (int kind = 0; kind < SourceCodeRules::TokenKindCount; kind++) SetStyleColor(kind, m_enabledLook ? tokens[kind] : text);
    RestyleAll();
}

void CSourceEditor::OnIdleUpdate()
{
    if (IsWindowEnabled() != m_enabledLook) {
        m_enabledLook = !m_enabledLook;
        LoadColors();
    }
}

void CSourceEditor::parse()
{
    if (m_support == nullptr) TOBJ_INTERNAL_ERROR();
    const CUnicodeString text = CCodeEditCtrl::GetText();
    if (m_parseValid && m_parse && text == m_parsedText) return;
    m_parse = m_support->Parse(text);
    m_parsedText = text;
    m_parseValid = true;
}

void CSourceEditor::OnStyleNeeded()
{
    if (m_support == nullptr) return;
    m_parseValid = false;
    parse();
    CArray<CPtr<ICodeToken>> tokens;
    if (m_parse) m_parse->GetTokens(tokens);
    SetStyles(SourceCodeRules::TokenStyles(m_parsedText, tokens));
}

void CSourceEditor::OnCharAdded(char16_t ch)
{
    // The list opens once the control has finished with the '.', which would otherwise accept
    // the list at once.
    if (ch == u'.') PostMessage(WM_SHOW_MEMBER_LIST);
}

LRESULT CSourceEditor::OnShowMemberList(WPARAM, LPARAM)
{
    // A '.' that the limit refused, or that went since, is not there to complete.
    const int caret = GetCaret();
    if (caret > 0 && CCodeEditCtrl::GetText()[caret - 1] == u'.') ShowMemberList();
    return 0;
}

void CSourceEditor::ShowMemberList()
{
    if (m_support == nullptr) return;
    parse();
    const int caret = GetCaret();
    if (caret <= 0 || !m_parse) return;
    CArray<CPtr<ICodeMember>> members;
    m_parse->GetMembers(caret - 1, members);
    if (!members.IsEmpty()) m_memberList->Show(members);
}

void CSourceEditor::ReplaceBeforeCaret(const CUnicodeString& text, int count)
{
    const int caret = GetCaret();
    const int column = caret - LineStartOffset(LineFromOffset(caret));
    if (count < 0 || count > column) TOBJ_INTERNAL_ERROR();
    // One step of its own: the typed prefix stays in the history as it was typed.
    BreakUndoRun();
    ReplaceRange(caret - count, caret, text, true);
    BreakUndoRun();
}

void CSourceEditor::SetSel(int start, int end, bool keepScroll)
{
    const int length = GetTextLength();
    if (start == -1) {
        SetSelection(GetCaret(), GetCaret(), !keepScroll);
        return;
    }
    if (start == 0 && end == -1) {
        SetSelection(0, length, !keepScroll);
        return;
    }
    SetSelection(std::clamp(start, 0, length), std::clamp(end < 0 ? length : end, 0, length), !keepScroll);
}

bool CSourceEditor::FindNext(const CUnicodeString& text, bool matchCase, bool searchDown)
{
    const SourceCodeRules::CMatch match =
        SourceCodeRules::FindInText(CCodeEditCtrl::GetText(), text, GetCaret(), matchCase, searchDown);
    if (!match.Found()) return false;
    if (searchDown) SetSelection(match.start, match.end, true);
    else SetSelection(match.end, match.start, true);
    return true;
}

bool CSourceEditor::Replace(const CUnicodeString& text, const CUnicodeString& replacement, bool matchCase, bool searchDown)
{
    const CUnicodeString selected = GetSelectedText();
    const bool same = matchCase ? selected == text : selected.Lower() == text.Lower();
    if (!selected.IsEmpty() && same) {
        const int start = std::min(GetAnchor(), GetCaret());
        const int end = std::max(GetAnchor(), GetCaret());
        ReplaceRange(start, end, replacement, false);
        // Searching up goes on before the replaced text.
        if (!searchDown) SetSelection(start, start, true);
    }
    return FindNext(text, matchCase, searchDown);
}

bool CSourceEditor::ReplaceAll(const CUnicodeString& text, const CUnicodeString& replacement, bool matchCase)
{
    SetSelection(0, 0, true);
    bool any = false;
    // A replacement that contains the text is never searched again: each search starts behind
    // the last replacement.
    while (Replace(text, replacement, matchCase, true)) any = true;
    return any;
}

int CSourceEditor::GetText(char16_t* buffer, int size) const
{
    if (buffer == nullptr || size <= 0) return 0;
    const CUnicodeString text = CCodeEditCtrl::GetText();
    const int count = std::min(text.Length(), size - 1);
    std::copy_n(text.Ptr(), count, buffer);
    buffer[count] = 0;
    return count;
}

LRESULT CSourceEditor::OnSetText(WPARAM, LPARAM lParam)
{
    if (m_support == nullptr) TOBJ_INTERNAL_ERROR();
    CCodeEditCtrl::SetText(lParam ? *reinterpret_cast<const CUnicodeString*>(lParam) : CUnicodeString());
    m_parseValid = false;
    return 1;
}

LRESULT CSourceEditor::OnGetText(WPARAM wParam, LPARAM lParam)
{
    return GetText(reinterpret_cast<char16_t*>(lParam), static_cast<int>(wParam));
}

LRESULT CSourceEditor::OnGetTextLength(WPARAM, LPARAM) { return GetTextLength(); }

LRESULT CSourceEditor::OnSetSel(WPARAM wParam, LPARAM lParam)
{
    SetSel(static_cast<int>(wParam), static_cast<int>(lParam), true);
    return 0;
}

LRESULT CSourceEditor::OnScrollCaret(WPARAM, LPARAM)
{
    ScrollCaretIntoView();
    return 0;
}

LRESULT CSourceEditor::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTALLKEYS | DLGC_HASSETSEL; }

LRESULT CSourceEditor::OnSysColorChange(WPARAM, LPARAM)
{
    LoadColors();
    return 0;
}

bool CSourceEditor::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd != GetSafeHwnd() || msg->message != WM_KEYDOWN) return CCodeEditCtrl::PreTranslateMessage(msg);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const UINT key = static_cast<UINT>(msg->wParam);
    if (IsCompletionShown()) {
        // The list takes Esc; Enter, Tab and the arrows go to it through the control.
        if (key == VK_ESCAPE) {
            CancelCompletion();
            return true;
        }
        return false;
    }
    if (key == VK_ESCAPE || (key == VK_CANCEL && ctrl)) {
        exitRequest();
        return true;
    }
    if (key == VK_RETURN && (ctrl || m_enterConfirms)) {
        if (CWindow* top = topLevelWindow()) top->SendMessage(WM_COMMAND, IDOK, 0);
        return true;
    }
    for (const CEditorKey& k : editorKeys)
        if (k.key == key && k.ctrl == ctrl && k.shift == shift) {
            if (key == VK_DELETE) {
                // The Delete key with the Ctrl state read now.
                DeleteForward(ctrl);
                return true;
            }
            SendMessage(WM_COMMAND, k.command, 0);
            return true;
        }
    return false;
}

CWindow* CSourceEditor::topLevelWindow() const
{
    CWindow* window = const_cast<CSourceEditor*>(this);
    while (window && (window->GetStyle() & WS_CHILD)) window = window->GetParent();
    if (window == nullptr) TOBJ_INTERNAL_ERROR();
    return window;
}

void CSourceEditor::exitRequest()
{
    CWindow* top = topLevelWindow();
    if (m_ownWindowMode) {
        top->SendMessage(WM_CLOSE);
        return;
    }
    if ((CanUndo() || CanRedo()) &&
        ShowMessage(CMessage("MSG_SH_SOURCE_EDITOR_EXIT_REQUEST").UnicodeStr(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    top->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

bool CSourceEditor::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    const bool handled = CCodeEditCtrl::OnCmdMsg(id, code, extra, handlerInfo);
    // After an editing command the focus is back in the editor (a menu or a button had it).
    if (handled && code == CN_COMMAND && handlerInfo == nullptr && id >= ID_SOURCE_EDIT_CLEAR && id <= ID_SOURCE_EDIT_REDO &&
        GetSafeHwnd() && id != ID_SOURCE_EDIT_FIND)
        SetFocus();
    return handled;
}

void CSourceEditor::OnContextMenu(CWindow*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_SOURCE_EDITOR_MENU)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    if (point.x == -1 && point.y == -1) {
        point = GetCaretScreenPoint();
        point.y += GetLineHeight();
    }
    if (!m_ownWindowMode) popup->RemoveItem(ID_SOURCE_EDIT_FIND, true);
    const std::pair<UINT, bool> enabling[] = {
        {ID_SOURCE_EDIT_UNDO, CanUndo()}, {ID_SOURCE_EDIT_REDO, CanRedo()}, {ID_SOURCE_EDIT_CUT, hasSelection()},
        {ID_SOURCE_EDIT_COPY, hasSelection()}, {ID_SOURCE_EDIT_PASTE, CanPaste()},
    };
    for (const auto& [id, enable] : enabling)
        if (popup->ContainsItem(id)) popup->EnableItem(id, enable);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CSourceEditor::OnEditClear() { DeleteForward(GetKeyState(VK_CONTROL) < 0); }

void CSourceEditor::OnEditCopy()
{
    if (hasSelection()) Copy();
}

void CSourceEditor::OnEditCut()
{
    if (hasSelection()) Cut();
}

void CSourceEditor::OnEditFind()
{
    if (!m_ownWindowMode) return;
    // The selection is the text to find when it lies within one line.
    CUnicodeString find = GetSelectedText();
    if (find.Find(u'\r') >= 0 || find.Find(u'\n') >= 0) find.Empty();
    if (m_findDialog->GetSafeHwnd() == nullptr) m_findDialog->Create();
    m_findDialog->SetFindText(find);
    m_findDialog->SetFocus();
}

void CSourceEditor::OnEditPaste() { Paste(); }
void CSourceEditor::OnEditSelectAll() { SelectAll(); }
void CSourceEditor::OnEditUndo() { Undo(); }
void CSourceEditor::OnEditRedo() { Redo(); }

void CSourceEditor::OnUpdateNeedSelection(CCmdUI* ui) { ui->Enable(hasSelection()); }
void CSourceEditor::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(CanPaste()); }
void CSourceEditor::OnUpdateEditUndo(CCmdUI* ui) { ui->Enable(CanUndo()); }
void CSourceEditor::OnUpdateEditRedo(CCmdUI* ui) { ui->Enable(CanRedo()); }
void CSourceEditor::OnUpdateAlways(CCmdUI* ui) { ui->Enable(true); }
