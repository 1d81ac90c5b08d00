/*
 * Lets the user edit a set of logos held by m_edit, with a list box for the logos and
 * m_clustersView for the clusters of the selected one. Each row carries its ILogo pointer as item
 * data, so the list has to follow each addition, deletion and load. The work is handed over in the
 * Save pass of DoDataExchange(), which Accept() starts; closing without it skips the hand-over.
 * Collecting samples goes on between messages and reports back through callbacks set in the
 * constructor. The window is modeless and the object deletes itself in PostNcDestroy().
 */
#include "Dialogs/Editors/CLogoDatabaseEditor.h"

#include "Dialogs/Controls/DialogControls.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioPanes.h"
#include "Shell/IStudioShell.h"
#include "ostra/CDataExchange.h"
#include "ostra/CFileDialog.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CWaitCursor.h"
#include "ostra/Controls.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CMessage;
using TObj::CUnicodeString;

BEGIN_MESSAGE_MAP(CLogoDatabaseEditor, CDialog)
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(IDC_LOGO_LIST, &CLogoDatabaseEditor::OnLogoSelected)
    ON_BN_CLICKED(IDC_ADD_LOGO, &CLogoDatabaseEditor::OnAddLogo)
    ON_BN_CLICKED(IDC_RENAME_LOGO, &CLogoDatabaseEditor::OnRenameLogo)
    ON_BN_CLICKED(IDC_DELETE_LOGO, &CLogoDatabaseEditor::OnDeleteLogo)
    ON_BN_CLICKED(IDC_DELETE_CLUSTER, &CLogoDatabaseEditor::OnDeleteCluster)
    ON_BN_CLICKED(IDC_COLLECT_SAMPLES, &CLogoDatabaseEditor::OnCollectSamples)
    ON_BN_CLICKED(IDC_LOAD_LOGOS, &CLogoDatabaseEditor::OnLoad)
    ON_BN_CLICKED(IDC_SAVE_LOGOS, &CLogoDatabaseEditor::OnSave)
END_MESSAGE_MAP()

namespace {

CFileDialogContext& logoFileContext()
{
    // Built at the first call and shared by loading and saving, so the format is added just once;
    // the folder is set anew on each call.
    static CFileDialogContext context = [] {
        CFileDialogContext made;
        made.AddFormat({0, CMessage("MSG_SH_KVT_LOGO_DATABASE_FILES").UnicodeStr(), u"*.kmv", u"kmv"});
        return made;
    }();
    // Each dialog starts where projects are opened from.
    const CUnicodeString folder = GetShellSettings().OpenProjectPath;
    context.SetFolder(folder.IsEmpty() ? TObj::FileSystem::GetEXEDir() : folder);
    return context;
}

// The image view as the source of samples, while its window exists.
IImagePane* imageView()
{
    IImagePane* view = GetShellImagePane();
    return view && view->GetPaneWindow()->GetSafeHwnd() ? view : nullptr;
}

// Null when the main window is not a CFrameWindow.
CFrameWindow* shellFrame() { return dynamic_cast<CFrameWindow*>(GetShellWindow()); }

} // namespace

CLogoDatabaseEditor::CLogoDatabaseEditor(ITemplate* layout) : m_edit(layout)
{
    m_edit.OnSampleAdded = [this] {
        // Collecting stops when another logo is selected, so the selected logo is the one to
        // refresh. ShowLogo() rebuilds the view and puts its selection back on the first cluster.
        if (ILogo* logo = GetSelectedLogo()) m_clustersView.ShowLogo(logo);
    };
    m_edit.OnSampleRefused = [this](const CUnicodeString& error) { TObj::ShowMessage(error, MB_OK | MB_ICONEXCLAMATION); };
    m_edit.OnCollectingEnded = [this] { releaseCollectButton(); };
}

bool CLogoDatabaseEditor::Create(CWindow* parent)
{
    TOBJ_PRESUME(parent);
    if (!CDialog::Create("IDD_SH_LOGO_DB_EDITOR", parent)) return false;
    ShowWindow(SW_SHOW);
    return true;
}

CListBox& CLogoDatabaseEditor::list() const
{
    auto* box = static_cast<CListBox*>(GetDlgItem(IDC_LOGO_LIST));
    TOBJ_PRESUME(box);
    return *box;
}

ILogo* CLogoDatabaseEditor::GetSelectedLogo() const
{
    // Tested first, because list() treats a missing control as an internal error.
    if (!GetSafeHwnd()) return nullptr;
    const int index = list().GetCurSel();
    return index >= 0 ? reinterpret_cast<ILogo*>(list().GetItemData(index)) : nullptr;
}

bool CLogoDatabaseEditor::OnInitDialog()
{
    // The view must exist before the base class call if that call fills the dialog, since
    // fillList() ends by showing a logo in it.
    if (!m_clustersView.Create(this, TakePlaceholder(this, IDC_LOGO_CLUSTERS), IDC_LOGO_CLUSTERS)) TOBJ_INTERNAL_ERROR();
    return CDialog::OnInitDialog();
}

void CLogoDatabaseEditor::DoDataExchange(CDataExchange* dx)
{
    if (dx->IsFilling()) fillList();
    else if (dx->GetStatus() == CDataExchange::Save) m_edit.HandOver();
}

void CLogoDatabaseEditor::fillList()
{
    CListBox& box = list();
    box.ResetContent();
    ILogoDatabase* database = m_edit.GetDatabase();
    for (int i = 0; i < database->GetLogoCount(); i++) {
        ILogo* logo = database->GetLogo(i);
        // Uses the row that AddString() returns, so the pointer stays with its name wherever the
        // list box puts it.
        box.SetItemData(box.AddString(logo->GetName()), reinterpret_cast<DWORD_PTR>(logo));
    }
    if (box.GetCount() > 0) box.SetCurSel(0);
    // Selecting a row by SetCurSel() sends no LBN_SELCHANGE, so OnLogoSelected() does not run and
    // the view is updated here.
    showSelectedLogo();
}

void CLogoDatabaseEditor::showSelectedLogo()
{
    if (ILogo* logo = GetSelectedLogo()) m_clustersView.ShowLogo(logo);
    else m_clustersView.Clear();
}

void CLogoDatabaseEditor::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    // The handlers for renaming and deleting presume a selected logo; disabling their buttons is
    // what keeps that true for clicks.
    const bool selected = GetSelectedLogo() != nullptr;
    EnableDlgItem(this, IDC_RENAME_LOGO, selected);
    EnableDlgItem(this, IDC_DELETE_LOGO, selected);
    EnableDlgItem(this, IDC_DELETE_CLUSTER, selected && m_clustersView.GetSelected() >= 0);
    // A request going on stays stoppable even when the page view has gone meanwhile.
    EnableDlgItem(this, IDC_COLLECT_SAMPLES, m_edit.IsCollecting() || (selected && imageView() != nullptr));
}

void CLogoDatabaseEditor::Accept()
{
    // When the exchange fails the window stays open and nothing is destroyed.
    if (!UpdateData(true)) return;
    DestroyWindow();
}

void CLogoDatabaseEditor::OnCancel()
{
    if (IsModified()) {
        // Yes closes by way of Accept() and so hands the changes over, No closes without that, and
        // the remaining answer leaves the window open.
        switch (TObj::ShowMessage(TObj::CMessage("MSG_SH_LOGO_DB_CANCEL_QUESTION").UnicodeStr(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES: Accept(); return;
        case IDNO: break;
        default: return;
        }
    }
    DestroyWindow();
}

void CLogoDatabaseEditor::OnDestroy()
{
    // Stopped while the window still exists, as the end of a request may reach
    // releaseCollectButton().
    m_edit.StopCollecting();
    CDialog::OnDestroy();
}

// The last call for the window. The object must have been made with new, and no member may be
// touched after the delete; the shell is told first, while the pointer it gets is still valid.
void CLogoDatabaseEditor::PostNcDestroy()
{
    if (IStudioShell* shell = GetStudioShell()) shell->OnLogoDatabaseEditorDestroyed(this);
    delete this;
}

void CLogoDatabaseEditor::OnLogoSelected()
{
    // A request belongs to the logo given to StartCollecting(), so it cannot go on once another
    // one is selected.
    m_edit.StopCollecting();
    showSelectedLogo();
}

void CLogoDatabaseEditor::OnAddLogo()
{
    CLogoNameRequestDialog dialog(this, CUnicodeString(), m_edit.GetDatabase());
    if (dialog.DoModal() != IDOK) return;
    ILogo* logo = m_edit.AddLogo(dialog.GetName());
    list().SetItemData(list().AddString(logo->GetName()), reinterpret_cast<DWORD_PTR>(logo));
    // The first logo is shown at once; otherwise the selection stays.
    if (list().GetCount() == 1) {
        list().SetCurSel(0);
        showSelectedLogo();
    }
}

void CLogoDatabaseEditor::OnRenameLogo()
{
    ILogo* logo = GetSelectedLogo();
    TOBJ_PRESUME(logo);
    CLogoNameRequestDialog dialog(this, logo->GetName(), m_edit.GetDatabase(), "MSG_SH_RENAME_LOGO_TITLE");
    if (dialog.DoModal() != IDOK) return;
    m_edit.RenameLogo(logo, dialog.GetName());
    const int index = list().GetCurSel();
    // A list box cannot change the text of a row, so the row is replaced at the same index. The
    // new row starts without item data and the deletion drops the selection, hence the two calls
    // after the insertion.
    list().DeleteString(index);
    list().InsertString(index, logo->GetName());
    list().SetItemData(index, reinterpret_cast<DWORD_PTR>(logo));
    list().SetCurSel(index);
}

void CLogoDatabaseEditor::OnDeleteLogo()
{
    ILogo* logo = GetSelectedLogo();
    TOBJ_PRESUME(logo);
    const int index = list().GetCurSel();
    // The view and the list let go of the logo before the database does.
    m_clustersView.Clear();
    list().DeleteString(index);
    m_edit.DeleteLogo(logo);
    const int count = list().GetCount();
    // Selects the row that moved into the gap, or the new last one: deleting index 2 of three rows
    // leaves two and selects index 1. With no rows left, showSelectedLogo() clears the view.
    if (count > 0) list().SetCurSel(std::min(index, count - 1));
    showSelectedLogo();
}

void CLogoDatabaseEditor::OnDeleteCluster()
{
    ILogo* logo = GetSelectedLogo();
    const int cluster = m_clustersView.GetSelected();
    // Equal counts show that the view still mirrors the logo, so its index can be used for the
    // database.
    TOBJ_PRESUME(logo && cluster >= 0 && m_clustersView.GetClusterCount() == logo->GetClusterCount());
    m_edit.DeleteCluster(logo, cluster);
    m_clustersView.ShowLogo(logo);
}

void CLogoDatabaseEditor::OnCollectSamples()
{
    // The button works as a switch: a click during a request ends it, and any other click starts
    // one for the selected logo.
    if (m_edit.IsCollecting()) {
        m_edit.StopCollecting();
    } else {
        IImagePane* view = imageView();
        ILogo* logo = GetSelectedLogo();
        TOBJ_PRESUME(view && logo);
        m_edit.StartCollecting(view->GetLogoSampleSource(), logo);
    }
    // The button shows whether a request goes on, whichever way the click went.
    if (auto* button = static_cast<CButton*>(GetDlgItem(IDC_COLLECT_SAMPLES))) button->SetCheck(m_edit.IsCollecting() ? 1 : 0);
}

void CLogoDatabaseEditor::releaseCollectButton()
{
    // The end of a request may be reported when the window is already gone.
    if (!GetSafeHwnd()) return;
    if (auto* button = static_cast<CButton*>(GetDlgItem(IDC_COLLECT_SAMPLES))) button->SetCheck(0);
}

void CLogoDatabaseEditor::OnLoad()
{
    // Loading replaces the logos, so a request must not go on for one of the old ones.
    m_edit.StopCollecting();
    CFileDialog dialog(true, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, &logoFileContext(), this);
    if (dialog.DoModal() != IDOK) return;
    LoadFile(dialog.GetPathName());
}

void CLogoDatabaseEditor::LoadFile(const CUnicodeString& path)
{
    CWaitCursor wait(CMessage("MSG_SH_LOADING_LOGO_DATABASE").UnicodeStr(), shellFrame());
    // The list and the view show the old logos until the new ones are in.
    m_clustersView.Clear();
    try {
        m_edit.Load(path);
    } catch (...) {
        showSelectedLogo();
        throw;
    }
    fillList();
}

void CLogoDatabaseEditor::OnSave()
{
    CFileDialog dialog(false, OFN_EXPLORER | OFN_HIDEREADONLY, &logoFileContext(), this);
    if (dialog.DoModal() != IDOK) return;
    SaveFile(dialog.GetPathName());
}

bool CLogoDatabaseEditor::SaveFile(const CUnicodeString& path)
{
    // The file dialog is opened without OFN_OVERWRITEPROMPT, so the question about an existing
    // file is asked here. Any answer but Yes returns false with nothing written.
    if (TObj::FileSystem::AccessFile(path) &&
        TObj::ShowMessage(CMessage("MSG_SH_REPLACE_EXISTING_FILE").SubstParam(path), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CWaitCursor wait(CMessage("MSG_SH_SAVING_LOGO_DATABASE").UnicodeStr(), shellFrame());
    m_edit.Save(path);
    return true;
}

// ---- The name dialog ----

CLogoNameRequestDialog::CLogoNameRequestDialog(
    CWindow* parent, const CUnicodeString& name, const ILogoDatabase* database, const char* captionKey)
    : m_name(name), m_initial(name), m_database(database), m_captionKey(captionKey)
{
    TOBJ_PRESUME(parent && database);
    SetTemplate("IDD_SH_LOGO_NAME", parent);
}

bool CLogoNameRequestDialog::OnInitDialog()
{
    // Without a key the title from the dialog template stays, as when a logo is added.
    if (m_captionKey) SetWindowText(CMessage(m_captionKey).UnicodeStr());
    return CDialog::OnInitDialog();
}

void CLogoNameRequestDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_LOGO_NAME_EDIT, m_name, 1, -1, TM_Both);
    if (dx->GetStatus() != CDataExchange::Validate) return;
    // A logo may keep its own name.
    const CUnicodeString typed = dx->GetControl(IDC_LOGO_NAME_EDIT)->GetWindowText().Trimmed();
    if (typed != m_initial && m_database->IsNameUsed(typed))
        dx->Fail(CMessage("MSG_SH_LOGO_NAME_ALREADY_EXISTS").UnicodeStr(), IDC_LOGO_NAME_EDIT);
}
