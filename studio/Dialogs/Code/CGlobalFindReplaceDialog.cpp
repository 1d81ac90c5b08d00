/*
 * Runs a text search, or a replacement, over the code sections below a root object and lists each
 * hit as a row that leads back to its code. RunSearch takes the texts and options from the
 * controls, stores them as settings and hands them to RunGlobalSearch, whose callback addRow
 * appends one hit at a time. m_results, m_numbers and the list control run in parallel, so a row
 * index means the same hit in the three of them. The list holds no texts of its own: OnGetDispInfo
 * composes them when asked. ActivateResult resolves a hit against the current tree first, because
 * objects may have changed since the search.
 */
#include "Dialogs/Code/CGlobalFindReplaceDialog.h"

#include <algorithm>

#include "Dialogs/Code/CodeSectionNavigation.h"
#include "Dialogs/Controls/DialogControls.h"
#include "Project/CObjectTreePres.h"
#include "Shell/IStudioShell.h"
#include "ostra/CDataExchange.h"
#include "ostra/CPopupWindow.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "Shared/WindowPositionCorrection.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CMessage;
using TObj::CSetup;
using TObj::CUnicodeString;

namespace {

enum : UINT {
    // DoDataExchange computes the check box identifiers as IDC_GFR_FIRST_FLAG + i, so 1395 to 1400
    // must stay free for the six boxes and in the order of the flag bits.
    IDC_GFR_FIND_TEXT = 1391,
    IDC_GFR_REPLACE_TEXT = 1392,
    IDC_GFR_MATCH_CASE = 1393,
    IDC_GFR_SECTIONS = 1394,
    IDC_GFR_FIRST_FLAG = 1395, // six check boxes, one per bit of the search flags
    IDC_GFR_FIND = 1401,
    IDC_GFR_REPLACE_ALL = 1402,
    IDC_GFR_RESULTS = 1403,
};
const int FlagCount = 6;

// The settings share this section. The constructor reads the search settings, RunSearch writes
// them, and the window rectangle is written in OnDestroy.
const char16_t* const Section = u"Shell\\Dialogs\\GlobalFindDialog";
CSetup<CUnicodeString> findSetup() { return {Section, u"PrevFindContent", CUnicodeString()}; }
CSetup<CUnicodeString> replaceSetup() { return {Section, u"PrevReplaceContent", CUnicodeString()}; }
CSetup<bool> matchCaseSetup() { return {Section, u"MatchCase", false}; }
CSetup<unsigned> flagsSetup() { return {Section, u"SearchFlags", unsigned(SF_All)}; }
// The empty default doubles as the sign that no position was ever saved; OnInitDialog tests for
// it.
CSetup<CRect> rectSetup() { return {Section, u"PrevWindowRect", CRect(0, 0, 0, 0)}; }

// The smallest size, in dialog units.
const CRect MinimumSize(0, 0, 200, 200);

CUnicodeString fullNameOf(const ITemplateObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

} // namespace

BEGIN_MESSAGE_MAP(CGlobalFindReplaceDialog, CDialog)
    ON_BN_CLICKED(IDC_GFR_FIND, &CGlobalFindReplaceDialog::OnFind)
    ON_BN_CLICKED(IDC_GFR_REPLACE_ALL, &CGlobalFindReplaceDialog::OnReplaceAll)
    ON_EN_CHANGE(IDC_GFR_FIND_TEXT, &CGlobalFindReplaceDialog::OnFindTextChanged)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_GFR_RESULTS, &CGlobalFindReplaceDialog::OnGetDispInfo)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_GFR_RESULTS, &CGlobalFindReplaceDialog::OnItemActivate)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CGlobalFindReplaceDialog::CGlobalFindReplaceDialog(CObjectTreePres* tree)
    : m_tree(tree), m_findText(findSetup().Get()), m_replaceText(replaceSetup().Get()), m_matchCase(matchCaseSetup().Get()),
      m_searchFlags(flagsSetup().Get() & SF_All)
{
    // The initialisers above do not touch the tree, so this check still comes before its first use
    // in the next line.
    if (tree == nullptr) TOBJ_INTERNAL_ERROR();
    m_searchRoot = tree->GetRoot();
}

bool CGlobalFindReplaceDialog::Create(CWindow* parent)
{
    // OnInitDialog runs inside CDialog::Create, so the caption is set once the window exists. A
    // root chosen earlier by SetSearchRoot is picked up here.
    if (!CDialog::Create("IDD_SH_GLOBAL_FIND_REPLACE", parent)) return false;
    updateCaption();
    return true;
}

void CGlobalFindReplaceDialog::SetSearchRoot(ITemplateObject* root)
{
    if (root == nullptr) TOBJ_INTERNAL_ERROR();
    m_searchRoot = root;
    updateCaption();
}

void CGlobalFindReplaceDialog::updateCaption()
{
    // Does nothing without a window or a root, which lets SetSearchRoot be called before Create.
    if (GetSafeHwnd() && m_searchRoot) SetWindowText(CMessage("MSG_SH_FIND_IN_CODE_CAPTION").SubstParam(m_searchRoot->GetName()));
}

bool CGlobalFindReplaceDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The template's client size has to be recorded before the window is resized below, since
    // OnSize moves the controls by the change from it.
    m_resizing.Initialise(GetClientRect().Size());
    SetIcon(101);
    if (!m_list.SubclassDlgItem(IDC_GFR_RESULTS, this)) TOBJ_INTERNAL_ERROR();
    // The rows are inserted with empty texts, and the list asks for them through LVN_GETDISPINFO.
    m_list.SetTextsOnDemand(true);
    // The single column leaves room for a vertical scroll bar, so that no horizontal one is needed
    // when it appears: a client width of 300 with a bar of 17 gives 283. The floor of 10 keeps the
    // width positive in a tiny window.
    m_list.InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, std::max(m_list.GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL), 10));
    const CSize frame(GetWindowRect().Width() - GetClientRect().Width(), GetWindowRect().Height() - GetClientRect().Height());
    // The minimum is a client size in dialog units, while the tracking limit applies to the whole
    // window. If 200 by 200 units map to 350 by 325 pixels and the frame takes 16 by 39, the limit
    // is 366 by 364.
    const CSize minSize = MapDialogRect(MinimumSize).Size();
    SetMinTrackSize(CSize(minSize.cx + frame.cx, minSize.cy + frame.cy));
    const CSize smallest(minSize.cx + frame.cx, minSize.cy + frame.cy);
    CRect rect = rectSetup().Get();
    // Never placed by the user: at its smallest size over the middle of its owner, where the
    // user is looking, rather than in the corner of the screen.
    if (rect.IsRectEmpty()) {
        SetWindowPos(nullptr, 0, 0, smallest.cx, smallest.cy, SWP_NOMOVE | SWP_NOZORDER);
        CenterWindow();
    } else {
        // The saved rectangle may come from another screen layout, so it is corrected against the
        // present work area before it is used.
        WindowPositionCorrection::CorrectWindowRect(rect, smallest, GetDesktopWorkArea());
        MoveWindow(rect);
    }
    updateButtons();
    return true;
}

void CGlobalFindReplaceDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_GFR_FIND_TEXT, m_findText);
    DDX_Text(dx, IDC_GFR_REPLACE_TEXT, m_replaceText);
    DDX_Check(dx, IDC_GFR_MATCH_CASE, m_matchCase);
    // Box i stands for bit i. When the controls are filled, `on` goes out unchanged and the flags
    // stay as they were; when they are read, the bit is set or cleared from the box. With flags 5,
    // boxes 0 and 2 are ticked, and unticking box 2 leaves 1.
    for (int i = 0; i < FlagCount; i++) {
        const unsigned bit = 1u << i;
        bool on = (m_searchFlags & bit) != 0;
        DDX_Check(dx, IDC_GFR_FIRST_FLAG + static_cast<UINT>(i), on);
        m_searchFlags = on ? (m_searchFlags | bit) : (m_searchFlags & ~bit);
    }
}

void CGlobalFindReplaceDialog::updateButtons()
{
    // The text is read from the control because m_findText is only refreshed by UpdateData and
    // lags behind the typing.
    const bool any = !GetDlgItemText(IDC_GFR_FIND_TEXT).IsEmpty();
    for (UINT id : {UINT(IDC_GFR_FIND), UINT(IDC_GFR_REPLACE_ALL)})
        if (CWindow* button = GetDlgItem(id)) button->EnableWindow(any);
}

void CGlobalFindReplaceDialog::OnFindTextChanged() { updateButtons(); }

void CGlobalFindReplaceDialog::RunSearch(bool replace)
{
    IStudioShell* shell = GetStudioShell();
    // An open property sheet stops the run before anything is cleared, so the previous results
    // stay usable.
    if (shell != nullptr && shell->GetOpenPropertySheetCount() > 0) {
        TObj::ShowMessage(CMessage("MSG_SH_CLOSE_ALL_PROPERTIES_DIALOGS").UnicodeStr(), MB_OK);
        return;
    }
    // The results go before the rows. A text request that arrives in between finds no result for
    // its row and is turned away by the range check in OnGetDispInfo.
    m_results.DeleteAll();
    m_numbers.DeleteAll();
    m_list.DeleteAllItems();
    if (!UpdateData(true)) return;
    findSetup().Set(m_findText);
    replaceSetup().Set(m_replaceText);
    matchCaseSetup().Set(m_matchCase);
    flagsSetup().Set(m_searchFlags);
    // An empty text would match everywhere; the buttons are off for it, and so is the search.
    if (m_findText.IsEmpty()) return;
    // The root may have been deleted or converted since it was chosen.
    ITemplateObject* root = EffectiveSearchRoot(*m_tree, m_searchRoot);
    if (root != m_searchRoot.Ptr()) SetSearchRoot(root);
    // The pointer tells the two modes apart: null only finds, while an empty replacement still
    // passes a pointer and so replaces with nothing. The rows appear while the search is still
    // running.
    RunGlobalSearch(*m_tree, root, m_searchFlags, m_findText, m_matchCase, replace ? &m_replaceText : nullptr,
        [this](const CSearchOccurrence& occurrence) { addRow(occurrence); });
    if (replace)
        if (CTemplateObjectPres* node = m_tree->GetRootPresentation()) node->Update();
    if (m_results.IsEmpty()) TObj::ShowMessage(CMessage("MSG_SH_TEXT_NOT_FOUND").UnicodeStr(), MB_OK | MB_ICONINFORMATION);
}

void CGlobalFindReplaceDialog::addRow(const CSearchOccurrence& occurrence)
{
    // The row about to be inserted must get the index of the result about to be added, so both
    // counts have to agree here.
    if (m_results.Size() != m_list.GetItemCount()) TOBJ_INTERNAL_ERROR();
    // The result and its number are stored before the item is inserted, because the list may ask
    // for the row's text as soon as it is there.
    m_results.Add(occurrence);
    // Numbers start at 0 with each search. If rows 0, 1, 2, 3 lose row 1, the remaining ones keep
    // 0, 2, 3.
    m_numbers.Add(m_numbers.IsEmpty() ? 0 : m_numbers.Last() + 1);
    const int row = m_list.InsertItem(m_list.GetItemCount(), CUnicodeString());
    m_list.EnsureVisible(row, false);
    // Paints at once, since the search loop leaves no chance for ordinary repainting.
    m_list.UpdateWindow();
}

void CGlobalFindReplaceDialog::dropRow(int row)
{
    // The three deletions belong together; leaving one out would pair later rows with the wrong
    // hits.
    m_results.DeleteAt(row);
    m_numbers.DeleteAt(row);
    m_list.DeleteItem(row);
}

void CGlobalFindReplaceDialog::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if (info->item.mask != LVIF_TEXT) TOBJ_INTERNAL_ERROR();
    const int row = info->item.iItem;
    if (row < 0 || row >= m_results.Size() || info->item.pszText == nullptr) return;
    const CSearchOccurrence& occurrence = m_results[row];
    const CUnicodeString text = FormatSearchResultRow(m_numbers[row], fullNameOf(occurrence.Owner),
        GetSearchSectionName(occurrence.Kind, occurrence.Index), occurrence.Position, info->item.cchTextMax);
    // The buffer size counts the closing zero: with cchTextMax 260 at most 259 characters are
    // copied. With a size of 0 nothing is written, not even the zero.
    const int n = std::min(text.Length(), std::max(info->item.cchTextMax - 1, 0));
    for (int i = 0; i < n; i++) info->item.pszText[i] = text[i];
    if (info->item.cchTextMax > 0) info->item.pszText[n] = 0;
}

void CGlobalFindReplaceDialog::OnItemActivate(NMHDR* header, LRESULT* result)
{
    *result = 0;
    ActivateResult(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
}

void CGlobalFindReplaceDialog::ActivateResult(int row)
{
    if (row < 0 || row >= m_results.Size()) return;
    // The target carries a freshly resolved node and text range, which are used below in place of
    // the position stored with the hit.
    const std::optional<CResultTarget> target = ResolveSearchResult(*m_tree, m_results[row]);
    if (!target) {
        TObj::ShowMessage(CMessage("MSG_SH_FIND_RESULT_GONE").UnicodeStr(), MB_OK | MB_ICONINFORMATION);
        dropRow(row);
        return;
    }
    IStudioShell* shell = GetStudioShell();
    CPropertySheet* sheet = shell != nullptr ? shell->ShowPropertiesDialog(target->Node) : nullptr;
    if (sheet == nullptr) TOBJ_INTERNAL_ERROR();
    const CSearchOccurrence& occurrence = m_results[row];
    ShowCodeSectionSelection(sheet, target->Node, occurrence.Kind, occurrence.Index, target->Start, target->End);
}

void CGlobalFindReplaceDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    const std::optional<CSize> delta = m_resizing.OnSize(CSize(cx, cy), type == SIZE_MINIMIZED);
    if (!delta || (delta->cx == 0 && delta->cy == 0)) return;
    // dx and dy shift the control, dw and dh let it grow. When the window becomes 30 wider and 20
    // taller, the buttons move right by 30, the text fields widen by 30 and the result list grows
    // both ways.
    auto change = [this](UINT id, int dx, int dy, int dw, int dh) {
        CWindow* control = GetDlgItem(id);
        if (control == nullptr) return;
        const CRect rect = control->GetRectInParent();
        control->MoveWindow(CRect(rect.left + dx, rect.top + dy, rect.right + dx + dw, rect.bottom + dy + dh));
    };
    change(IDC_GFR_FIND_TEXT, 0, 0, delta->cx, 0);
    change(IDC_GFR_REPLACE_TEXT, 0, 0, delta->cx, 0);
    change(IDC_GFR_FIND, delta->cx, 0, 0, 0);
    change(IDC_GFR_REPLACE_ALL, delta->cx, 0, 0, 0);
    change(IDC_GFR_SECTIONS, 0, 0, delta->cx, 0);
    change(IDC_GFR_RESULTS, 0, 0, delta->cx, delta->cy);
    if (m_list.GetSafeHwnd())
        m_list.SetColumnWidth(0, std::max(m_list.GetClientRect().Width() - GetSystemMetrics(SM_CXVSCROLL), 10));
}

void CGlobalFindReplaceDialog::OnDestroy()
{
    // A minimised window does not report its normal rectangle, so the last saved one is kept.
    if (!IsIconic()) rectSetup().Set(GetWindowRect());
    CDialog::OnDestroy();
}

void CGlobalFindReplaceDialog::PostNcDestroy()
{
    // The shell is told while the object still exists. The deletion must stay last, and it
    // requires that the dialog was created with new.
    if (IStudioShell* shell = GetStudioShell()) shell->OnGlobalFindReplaceDestroyed();
    delete this;
}
