/*
 * Edits one script in a resizable dialog, which can check the text with the compiler of its code
 * section support. m_keptText is the accepted text and the editor control holds the working one;
 * IsModified is the difference between them, and reading the controls with UpdateData(true) makes
 * them equal. The editors of the process share an open count and a last position, from which new
 * windows are cascaded. CScriptEditorNotModal adds a page that hears of text changes and of the
 * window's end, and that can ask through QueryClose for the editor to go away.
 */
#include "Dialogs/Code/CScriptEditor.h"

#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Controls/ReplaceDialogControl.h"
#include "Dialogs/Code/SourceEditorIds.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/Types.h"
#include "Shared/WindowPositionCorrection.h"
#include "ostra/CDataExchange.h"
#include "ostra/CPopupWindow.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

BEGIN_MESSAGE_MAP(CScriptEditor, CDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND(IDC_SCRIPT_CHECK, &CScriptEditor::OnCheck)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CScriptEditorNotModal, CScriptEditor)
    ON_EN_CHANGE(IDC_SCRIPT_EDITOR, &CScriptEditorNotModal::OnEditorChange)
END_MESSAGE_MAP()

namespace {

// Shared by every script editor of the process.
int openCount = 0;
// Top left corner of the editor opened last, in screen coordinates; the next one is offset from
// it.
CPoint lastPosition(0, 0);
const CRect minimumSize(0, 0, 170, 50); // dialog units

// A null rectangle means that nothing was saved, and the dialog then keeps the place it was
// created at.
CSetup<CRect> editorRectSetup() { return CSetup<CRect>(u"Shell\\Dialogs\\ScriptEditor", u"EditorRect", CRect(0, 0, 0, 0)); }

// The child's rectangle in client coordinates of the parent, as MoveWindow expects it; empty when
// there is no such child.
CRect childRect(CWindow* parent, UINT id)
{
    CWindow* child = parent->GetDlgItem(id);
    if (child == nullptr) return {};
    CRect r = child->GetWindowRect();
    parent->ScreenToClient(&r);
    return r;
}

} // namespace

CScriptEditor::CScriptEditor(const ICodeSectionSupport* support) : m_support(support), m_editor(true, false)
{
    if (support == nullptr) TOBJ_INTERNAL_ERROR();
    m_editor.SetSupport(support);
    SetTemplate("IDD_SH_SCRIPT_EDITOR");
}

CScriptEditor::~CScriptEditor()
{
    // The derived part is already gone here, so OnDestroy reaches the base version of
    // OnEditorDestroyed and no page is notified.
    if (GetSafeHwnd()) DestroyWindow();
}

int CScriptEditor::GetOpenCount() { return openCount; }

bool CScriptEditor::Create(CWindow* parent) { return CDialog::Create("IDD_SH_SCRIPT_EDITOR", parent); }

void CScriptEditor::SetText(const CUnicodeString& text)
{
    // The new text also becomes the one IsModified compares with, so setting a text does not count
    // as a change. Before the window exists it is just kept, and the data exchange brings it to
    // the control later.
    m_keptText = text;
    if (m_editor.GetSafeHwnd()) m_editor.SetWindowText(text);
}

bool CScriptEditor::IsModified() const
{
    // Compares contents instead of keeping a flag: typing a character and deleting it again leaves
    // the text unmodified. Without a window the answer is false.
    return m_editor.GetSafeHwnd() && m_editor.CCodeEditCtrl::GetText() != m_keptText;
}

bool CScriptEditor::OnInitDialog()
{
    if (openCount < 0) TOBJ_INTERNAL_ERROR();
    openCount++;
    // Remembers that this window was counted, so OnDestroy takes back only what was added here.
    m_counted = true;
    // The editor takes the placeholder's place, first in the tab order.
    const CRect editorRect = childRect(this, IDC_SCRIPT_EDITOR);
    // Created under another identifier, because the placeholder still holds IDC_SCRIPT_EDITOR
    // until it is replaced.
    m_editor.Create(this, editorRect, 0xffff);
    ReplaceDialogControl(this, IDC_SCRIPT_EDITOR, &m_editor);
    SetIcon(IDB_SH_SCRIPT_EDITOR_BITMAP);
    // The layout has to be recorded before loadSizeAndPosition moves the window, because OnSize
    // places the controls relative to it.
    m_initialClient = GetClientRect();
    m_initialOk = childRect(this, IDOK);
    m_initialCancel = childRect(this, IDCANCEL);
    m_initialCheck = childRect(this, IDC_SCRIPT_CHECK);
    m_initialEditor = editorRect;
    const CSize frame(GetWindowRect().Width() - GetClientRect().Width(), GetWindowRect().Height() - GetClientRect().Height());
    const CSize minSize = MapDialogRect(minimumSize).Size();
    SetMinTrackSize(CSize(minSize.cx + frame.cx, minSize.cy + frame.cy));
    loadSizeAndPosition();
    // Comes after the replacement, so that the data exchange meets the real editor and not the
    // placeholder.
    CDialog::OnInitDialog();
    m_editor.SetFocus();
    // False tells the system that the focus has been set here and must not go to the first
    // control.
    return false;
}

void CScriptEditor::loadSizeAndPosition()
{
    CRect rect = editorRectSetup().Get();
    if (!rect.IsRectNull()) {
        const CSize minSize = MapDialogRect(minimumSize).Size();
        WindowPositionCorrection::CorrectWindowRect(rect, minSize, GetDesktopWorkArea());
        MoveWindow(rect);
    }
    CRect window = GetWindowRect();
    // This window is already counted, so more than 1 means that another editor is open. With the
    // last one at (100, 80) and a caption height of 23, this one goes to (123, 103).
    if (openCount > 1) {
        const CRect work = GetDesktopWorkArea();
        const int c = GetSystemMetrics(SM_CYCAPTION);
        // Cascading only from a last position on the work area, and never past its edges.
        if (work.PtInRect(lastPosition) && window.Width() + lastPosition.x + c < work.right &&
            window.Height() + lastPosition.y + c < work.bottom) {
            MoveWindow(lastPosition.x + c, lastPosition.y + c, window.Width(), window.Height());
            window = GetWindowRect();
        }
    }
    lastPosition = window.TopLeft();
}

void CScriptEditor::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SCRIPT_EDITOR, m_keptText);
}

// The editor is offered each command first, and the dialog's own handlers get what it declines.
bool CScriptEditor::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // The editor's commands work inside the dialog.
    if (m_editor.GetSafeHwnd() && m_editor.OnCmdMsg(id, code, extra, handlerInfo)) return true;
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

int CScriptEditor::askSaving()
{
    // The message box keeps dispatching messages, so QueryClose can be called while the question
    // is open; the flag lets it notice. The guard clears it on every way out, an exception
    // included.
    m_asking = true;
    struct CReset {
        bool& flag;
        ~CReset() { flag = false; }
    } reset{m_asking};
    return ShowMessage(CMessage("MSG_SH_SCRIPT_EDITOR_SAVING_REQUEST").UnicodeStr(), MB_YESNOCANCEL | MB_ICONQUESTION);
}

void CScriptEditor::OnOK()
{
    // Takes the working text into m_keptText before closing; if that fails, the dialog stays open.
    if (!UpdateData(true)) return;
    CloseDialog(IDOK);
}

void CScriptEditor::OnCancel() { CloseDialog(IDCANCEL); }

void CScriptEditor::OnClose()
{
    if (IsModified()) {
        switch (askSaving()) {
        case IDNO:
            m_keptText = m_editor.CCodeEditCtrl::GetText();
            break;
        case IDYES:
            break;
        default:
            return;
        }
    }
    CloseDialog(IDCANCEL);
}

void CScriptEditor::OnCheck()
{
    CArray<CPtr<ICompilationError>> errors;
    // Compiles the text as it stands in the control, accepted or not. Without errors there is no
    // message.
    m_support->Compile(m_editor.CCodeEditCtrl::GetText(), errors);
    if (errors.IsEmpty()) return;
    CUnicodeString message;
    int target = -1;
    for (int i = 0; i < errors.Size(); i++) {
        const ICompilationError* error = errors[i];
        message += GetErrorSeverityPrefix(error) + FormatCompilationError(error) + u"\n";
        // Picks the first entry that is not a warning: for a warning followed by two errors the
        // target is 1.
        if (target < 0 && error->GetSeverity() != ES_Warning) target = i;
    }
    ShowMessage(message, MB_OK);
    // The first error, or the first warning when all are warnings.
    const int position = errors[target < 0 ? 0 : target]->GetPosition();
    m_editor.SetFocus();
    // A negative position leaves the caret where it was.
    if (position >= 0) m_editor.SetSel(position, position, false);
}

void CScriptEditor::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Sizes that arrive before OnInitDialog has recorded the layout are ignored, as is minimising,
    // which would squeeze the controls.
    if (m_initialClient.IsRectEmpty() || type == SIZE_MINIMIZED) return;
    // Measured from the first layout, not from the previous size, so repeated resizing adds up no
    // drift. Growing from 300 by 200 to 360 by 230 moves OK and Cancel by (60, 30), the check
    // button by (0, 30), and the editor's lower right corner by (60, 30).
    const int dw = cx - m_initialClient.Width();
    const int dh = cy - m_initialClient.Height();
    auto place = [this](UINT id, CRect r) {
        if (CWindow* child = GetDlgItem(id)) {
            child->MoveWindow(r);
            child->UpdateWindow();
        }
    };
    auto moved = [](CRect r, int x, int y) {
        r.OffsetRect(x, y);
        return r;
    };
    place(IDOK, moved(m_initialOk, dw, dh));
    place(IDCANCEL, moved(m_initialCancel, dw, dh));
    place(IDC_SCRIPT_CHECK, moved(m_initialCheck, 0, dh));
    if (m_editor.GetSafeHwnd())
        m_editor.MoveWindow(CRect(m_initialEditor.left, m_initialEditor.top, m_initialEditor.right + dw, m_initialEditor.bottom + dh));
}

void CScriptEditor::OnDestroy()
{
    // Only a normal window's rectangle is saved; a maximised or minimised one would be a poor
    // start for the next editor.
    if (!IsIconic() && !IsZoomed()) editorRectSetup().Set(GetWindowRect());
    if (m_counted) {
        if (openCount <= 0) TOBJ_INTERNAL_ERROR();
        openCount--;
        m_counted = false;
    }
    CDialog::OnDestroy();
    // The hook runs last, when the count and the base class are done with the window.
    OnEditorDestroyed();
}

CScriptEditorNotModal::CScriptEditorNotModal(IScriptEditorSupport* page, const ICodeSectionSupport* support)
    : CScriptEditor(support), m_page(page)
{
    // The page is called without a check in OnEditorChange and OnEditorDestroyed, so null is
    // refused here.
    if (page == nullptr) TOBJ_INTERNAL_ERROR();
}

// True means that no editor window is left and the caller may go on; false means that it has to
// stop.
bool CScriptEditorNotModal::QueryClose()
{
    // Asked while the editor waits for an answer of its own (the user pressed Apply in the sheet
    // behind its question): the apply stops quietly and the editor stays.
    if (IsModal() || IsAsking()) return false;
    if (GetSafeHwnd() == nullptr) return true;
    if (IsModified()) {
        switch (askSaving()) {
        case IDNO:
            if (!UpdateData(true)) return false;
            break;
        case IDYES:
            break;
        default:
            return false;
        }
    }
    // Runs OnDestroy before it returns, so the page has received OnScriptEditorClosed by the time
    // the caller sees true.
    DestroyWindow();
    return true;
}

void CScriptEditorNotModal::OnEditorChange() { m_page->OnScriptEditorTextChanged(); }

void CScriptEditorNotModal::OnEditorDestroyed() { m_page->OnScriptEditorClosed(this); }
