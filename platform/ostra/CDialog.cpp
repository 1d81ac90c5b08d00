/*
 * Builds dialogs from templates and takes them from creation to their end. DoModal, Create and
 * CreateChild all go through build, which creates the native window by way of CreateNativeWindow
 * and then calls OnInitDialog. Escape and the close box are both turned into an IDCANCEL command,
 * so they end in the same handler as the Cancel button. m_modal decides whether ending a dialog
 * leaves its modal loop or just hides it. The modal loop functions keep a window alive while its
 * loop is still on the stack.
 */
#include "ostra/CDialog.h"

#include "ostra/CHtmlHelp.h"
#include "ostra/ResourceModule.h"
#include "ostra/internal/ControlKinds.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/TemplateFit.h"
#include "teppaobj/CException.h"
#include "teppaobj/Trace.h"

namespace Ostra {

namespace {

class OstraDialog : public wxDialog {
public:
    OstraDialog(wxWindow* parent, const wxString& title, long style)
        : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style) {}
    // Reported from the derived destructor, while the wxDialog part still exists.
    ~OstraDialog() override { NativeWindowDestroyed(this); }
};

// The frameless counterpart for WS_CHILD templates; wxTAB_TRAVERSAL lets Tab move between its
// controls.
class OstraChildDialog : public wxPanel {
public:
    explicit OstraChildDialog(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL) {}
    ~OstraChildDialog() override { NativeWindowDestroyed(this); }
};

} // namespace

void BindEscapeToCancel(wxTopLevelWindow* w)
{
    // Whichever control has the focus.
    w->Bind(wxEVT_CHAR_HOOK, [w](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers()) {
            DispatchNative(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            // Returning without Skip consumes the key, so the focused control does not see Escape
            // as well.
            return;
        }
        e.Skip();
    });
}

void RunModalLoop(CWindow* window, CModalLoopState& loop)
{
    auto* dialog = dynamic_cast<wxDialog*>(Native(window));
    if (dialog == nullptr) return;
    // The flag brackets ShowModal, which blocks until the dialog ends, so code called from inside
    // the loop can tell that it is running.
    loop.running = true;
    dialog->ShowModal();
    loop.running = false;
}

void LeaveOwnerInModalLoop(CWindow* window, CModalLoopState& loop)
{
    wxWindow* w = Native(window);
    if (!loop.running || w == nullptr) return;
    // A wx parent destroys its children. Detached, this window outlives its owner until ShowModal
    // has returned, and the handle is kept for FinishModalLoop.
    w->Reparent(nullptr);
    loop.orphan = ToHandle(w);
}

// Belongs after RunModalLoop has returned, as it destroys the window that was left behind.
// Clearing the handle makes a second call do nothing.
void FinishModalLoop(CModalLoopState& loop)
{
    if (loop.orphan) ToWx(loop.orphan)->Destroy();
    loop.orphan = nullptr;
}

BEGIN_MESSAGE_MAP(CDialog, CFrameWindow)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDialog::CDialog(const char* templateKey, CWindow* parent) { SetTemplate(templateKey, parent); }

CDialog::~CDialog()
{
    if (GetSafeHwnd()) DestroyWindow();
}

void CDialog::SetTemplate(const char* templateKey, CWindow* parent)
{
    // A null key is stored as an empty string, since a std::string cannot be assigned from a null
    // pointer.
    m_templateKey = templateKey ? templateKey : "";
    m_parent = parent;
}

HWND CDialog::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    const CDialogTemplate* t = FindDialogTemplate(m_templateKey);
    if (t == nullptr) {
        TObj::Trace(TObj::CUnicodeString::FromUtf8("no dialog template " + m_templateKey));
        return nullptr;
    }
    wxWindow* parent = ToWx(cs.hwndParent);
    if (cs.style & WS_CHILD) {
        if (parent == nullptr) return nullptr;
        auto* panel = new OstraChildDialog(parent);
        panel->Hide();
        // The font is set before the controls are created, because wx children take theirs from
        // the parent.
        panel->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        panel->SetSize(CreateFittedControls(panel, *t, m_templateKey));
        return ToHandle(panel);
    }
    if (parent) parent = wxGetTopLevelParent(parent);
    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    if (t->HasFlag("resizable")) style |= wxRESIZE_BORDER;
    auto* dialog = new OstraDialog(parent, ToWx(t->caption.Resolve()), style);
    dialog->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize fitted = CreateFittedControls(dialog, *t, m_templateKey);
    // The fitted size is that of the client area; the frame and caption are added around it.
    dialog->SetClientSize(fitted);
    // A dialog the user may resize keeps the room its controls need: smaller, they would be cut
    // off (its list, its OK and Cancel).
    if (t->HasFlag("resizable")) dialog->SetMinClientSize(fitted);
    BindTopLevelEvents(dialog);
    BindEscapeToCancel(dialog);
    // Centring depends on the final size, so it follows the sizing.
    CentreOnOwner(dialog);
    return ToHandle(dialog);
}

bool CDialog::build(bool modal, DWORD style)
{
    // Set before the window exists, because OnInitDialog may already call EndDialog, which reads
    // it.
    m_modal = modal;
    m_result = 0;
    const CDialogTemplate* t = FindDialogTemplate(m_templateKey);
    if (t == nullptr || !CreateEx(0, "OstraDialog", t->caption.Resolve(), style, CRect(), m_parent, 0)) {
        m_modal = false;
        return false;
    }
    try {
        // False from OnInitDialog means the focus is left alone. The handle is tested afterwards
        // because the handler may have destroyed the window.
        if (OnInitDialog() && GetSafeHwnd()) Native(this)->SetFocus();
    } catch (...) {
        // A half-initialised window must not stay behind when initialisation throws; the exception
        // itself goes on to the caller.
        if (GetSafeHwnd()) DestroyWindow();
        m_modal = false;
        throw;
    }
    return true;
}

int CDialog::DoModal()
{
    m_result = -1;
    if (!build(true)) return -1;
    // A dialog ended during its initialisation is not shown.
    return RunModal();
}

bool CDialog::Create(const char* templateKey, CWindow* parent)
{
    SetTemplate(templateKey, parent);
    if (!build(false)) return false;
    // build can succeed although OnInitDialog destroyed the window, so the handle is tested again
    // here and in the result.
    if (GetSafeHwnd()) {
        ShowWindow(SW_SHOW);
        // Opened from a menu or a key, it takes the keyboard at once (Escape, Return).
        Native(this)->Raise();
    }
    return GetSafeHwnd() != nullptr;
}

bool CDialog::CreateChild(const char* templateKey, CWindow* parent)
{
    if (parent == nullptr) return false;
    SetTemplate(templateKey, parent);
    return build(false, WS_CHILD) && GetSafeHwnd() != nullptr;
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A failed exchange returns false and leaves the dialog open with the user's input.
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    m_result = result;
    auto* dialog = dynamic_cast<wxDialog*>(Native(this));
    if (m_modal) {
        m_modal = false;
        // During OnInitDialog the loop has not started and IsModal is false; then only the result
        // and the cleared m_modal record the end.
        if (dialog && dialog->IsModal()) dialog->EndModal(result);
    } else if (dialog) {
        // A modeless dialog is only hidden here, its native window stays; CloseDialog destroys it.
        dialog->Hide();
    }
}

void CDialog::CloseDialog(int result)
{
    if (m_modal) EndDialog(result);
    else DestroyWindow();
}

void CDialog::SetDefID(UINT id)
{
    if (auto* button = dynamic_cast<wxButton*>(Native(GetDlgItem(id)))) button->SetDefault();
}

UINT CDialog::GetDefID() const
{
    auto* dialog = dynamic_cast<wxTopLevelWindow*>(Native(this));
    wxWindow* item = dialog ? dialog->GetDefaultItem() : nullptr;
    // Ids that wx assigns by itself are negative and are reported as 0, like a missing default
    // button.
    return item && item->GetId() >= 0 ? static_cast<UINT>(item->GetId()) : 0;
}

void CDialog::GotoDlgCtrl(CWindow* control)
{
    if (control == nullptr) return;
    control->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Native(control))) edit->SelectAll();
}

void CDialog::NextDlgCtrl()
{
    if (wxWindow* focus = wxWindow::FindFocus()) focus->Navigate(wxNavigationKeyEvent::IsForward);
}

void CDialog::PrevDlgCtrl()
{
    if (wxWindow* focus = wxWindow::FindFocus()) focus->Navigate(wxNavigationKeyEvent::IsBackward);
}

bool CDialog::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    // Goes straight to CWindow's routing, past any override in the frame classes between.
    return CWindow::OnCmdMsg(id, code, extra, handlerInfo);
}

bool CDialog::PreTranslateMessage(MSG* msg)
{
    // The help key is taken before the base class sees it, so no accelerator can claim it first.
    if (CHtmlHelp::IsHelpKey(msg)) {
        CHtmlHelp::ShowDialogHelp(this, GetHelpTopic());
        return true;
    }
    return CModalFrame::PreTranslateMessage(msg);
}

void CDialog::OnClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

} // namespace Ostra
