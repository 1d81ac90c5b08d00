/*
 * Shows the classification log as a scrolling list of text lines with icons, and leads from a line
 * to its class in the object tree and its page in the images. The log object holds the lines and
 * calls back into the view through its display pointer, while a timer redraws what has been
 * written so far. Painting, hit testing and scrolling all rest on one fixed line height measured
 * in Create. The selection is the range between a caret and an anchor index, both -1 when nothing
 * is selected, and the mouse, the keys, copying and the match command all work from that pair.
 */
#include "Views/CClassificationLogView.h"

#include <algorithm>

#include "CommandIds.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "Shell/IStudioShell.h"
#include "Views/CBatchView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CAccelTable.h"
#include "ostra/CBitmap.h"
#include "ostra/CCmdUI.h"
#include "ostra/CDC.h"
#include "ostra/CFileDialog.h"
#include "ostra/CMenu.h"
#include "ostra/DataTransfer.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CTime.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT LogIconsBitmap = 406;
constexpr UINT LogContextMenu = 345;
constexpr int IconWidth = 16;
constexpr int IconHeight = 14;
// In milliseconds, as SetTimer takes it.
constexpr UINT RefreshPeriod = 2000;
// Lines between two progress reports of the export.
constexpr int ExportStep = 50;

// The export dialog remembers nothing between exports but lives as long as the program.
CFileDialogContext& exportContext()
{
    static CFileDialogContext context = [] {
        CFileDialogContext made;
        made.AddFormat({0, CMessage("MSG_SH_TXT_FILES_FILTER").UnicodeStr(), u"*.txt", u".txt"});
        return made;
    }();
    return context;
}
// The first alternative of the class's layout, or null.
const ITemplateObject* nodeLayoutRoot(const IClassificationNode* node)
{
    // A node without a template gives null here too, since dynamic_cast passes null through; the
    // node itself must not be null.
    const auto* layout = dynamic_cast<const ITemplate*>(node->GetTemplate());
    return layout && layout->GetAlternativeCount() > 0 ? layout->GetAlternative(0) : nullptr;
}
} // namespace

// The three commands are each paired with an update handler that enables or disables them.
// OnMatchNodeOnPage relies on this and treats a call while its condition fails as an internal
// error.
BEGIN_MESSAGE_MAP(CClassificationLogView, CPaneView)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_EDIT_COPY, &CClassificationLogView::OnCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CClassificationLogView::OnUpdateCopy)
    ON_COMMAND(ID_EXPORT_CLASSIFICATION_LOG, &CClassificationLogView::OnExportLog)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_CLASSIFICATION_LOG, &CClassificationLogView::OnUpdateExportLog)
    ON_COMMAND(ID_MATCH_CLASS_ON_PAGE, &CClassificationLogView::OnMatchNodeOnPage)
    ON_UPDATE_COMMAND_UI(ID_MATCH_CLASS_ON_PAGE, &CClassificationLogView::OnUpdateMatchNodeOnPage)
END_MESSAGE_MAP()

CClassificationLogView::CClassificationLogView() : CPaneView("MSG_SH_CLASSIFICATION_LOG_TITLE", true)
{
    m_log.SetDisplay(this);
}

// The log must not keep a display pointer to a view that is going away.
CClassificationLogView::~CClassificationLogView() { m_log.SetDisplay(nullptr); }

bool CClassificationLogView::Create(CWindow* parent, const CRect& rect, UINT id)
{
    // Registered once and kept for later views. CS_DBLCLKS is needed for the window to receive
    // double clicks at all, and with them OnLButtonDblClk.
    static const char* windowClass =
        RegisterWindowClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadStandardCursor(IDC_ARROW), COLOR_WINDOW);
    if (!CreateEx(WS_EX_CLIENTEDGE, windowClass, CMessage("MSG_SH_CLASSIFICATION_LOG_TITLE").UnicodeStr(),
            WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, rect, parent, id))
        return false;
    if (!m_font.CreatePointFont({}, 10, 500)) m_font.CreateDefaultGuiFont();
    {
        // The metrics depend on the font, so it is selected before measuring. Both values stay
        // above zero because later code divides by the line height and scrolls in these units; a
        // line is also never lower than its icon.
        CClientDC dc(this);
        dc.SelectObject(&m_font);
        const CSize blank = dc.GetTextExtent(u" ");
        m_blankWidth = std::max(1, static_cast<int>(blank.cx));
        m_lineHeight = std::max(static_cast<int>(blank.cy), IconHeight);
    }
    m_icons.Create(IconWidth, IconHeight, ILC_COLOR32, 0, 1);
    CBitmap bitmap;
    if (bitmap.LoadAlphaBitmap(LogIconsBitmap)) m_icons.AddAlpha(&bitmap);
    SetScrollSizes(CSize(0, 0), CSize(), CSize(m_blankWidth, m_lineHeight));
    m_accelerators.Add(CAccelEntry{VK_RETURN, true, false, false, ID_MATCH_CLASS_ON_PAGE});
    m_accelerators.Add("IDR_STANDART_EDIT_ACCELERATORS");
    return true;
}

bool CClassificationLogView::PreTranslateMessage(MSG* msg)
{
    // Accelerators are tried only for keys sent to this window itself, and before OnKeyDown, so a
    // key that matches one never reaches the plain handling.
    if (msg->message >= WM_KEYDOWN && msg->message <= WM_KEYLAST && msg->hwnd == GetSafeHwnd() &&
        m_accelerators.TranslateAccelerator(this, msg))
        return true;
    return CPaneView::PreTranslateMessage(msg);
}

// The x position of a line's text in unscrolled coordinates. With blanks 4 pixels wide, depth 2
// starts at (2 * 8 + 1) * 4 = 68; an icon takes that place and moves the text on by 16 + 2 to 86.
// RefreshLog and OnPaint both use it, so the scroll width matches what is drawn.
int CClassificationLogView::textStart(const CClassificationLogEntry& line) const
{
    const int indent = (line.Depth * 8 + 1) * m_blankWidth;
    return line.Icon >= 0 ? indent + IconWidth + 2 : indent;
}

// Measures only the lines added since the last call: m_measured is the index of the last one
// measured, and m_widest only grows until the log is cleared. Then it resizes the scroll area and
// scrolls to the newest line. Without a window it leaves both values alone, so the skipped lines
// are measured by a later call.
void CClassificationLogView::RefreshLog()
{
    if (GetSafeHwnd() == nullptr) return;
    const int count = m_log.GetLineCount();
    if (count > 0) {
        CClientDC dc(this);
        dc.SelectObject(&m_font);
        for (int i = m_measured + 1; i < count; i++) {
            const CClassificationLogEntry& line = m_log.GetLine(i);
            m_widest = std::max(m_widest, textStart(line) + static_cast<int>(dc.GetTextExtent(line.Text).cx));
        }
        m_measured = count - 1;
    }
    SetScrollSizes(CSize(m_widest, count * m_lineHeight), CSize(), CSize(m_blankWidth, m_lineHeight));
    if (count > 0) EnsureLineVisible(count - 1);
    Invalidate(false);
    UpdateWindow();
}

// The selection and the measuring state are reset even when there is no window, because old
// indices would point past the end of the emptied log and new lines would count as already
// measured.
void CClassificationLogView::OnLogCleared()
{
    m_caret = m_anchor = -1;
    m_measured = -1;
    m_widest = 0;
    if (GetSafeHwnd() == nullptr) return;
    SetScrollSizes(CSize(0, 0), CSize(), CSize(m_blankWidth, m_lineHeight));
    ScrollToPosition(CPoint(0, 0));
    Invalidate(false);
    UpdateWindow();
}

void CClassificationLogView::SetRefreshTimer(bool run)
{
    if (GetSafeHwnd() == nullptr) return;
    if (run) SetTimer(CClassificationLog::FlushTimerId, RefreshPeriod);
    else KillTimer(CClassificationLog::FlushTimerId);
}

void CClassificationLogView::OnTimer(UINT_PTR id)
{
    // Only what is already written is shown; the running page's lines wait for their header.
    if (id == CClassificationLog::FlushTimerId) RefreshLog();
}

void CClassificationLogView::OnSize(UINT type, int cx, int cy)
{
    CPaneView::OnSize(type, cx, cy);
    UpdateScrollBars();
}

// Scrolls by the least amount that brings the line fully into view; a negative index is an
// internal error.
void CClassificationLogView::EnsureLineVisible(int line)
{
    if (line < 0) TOBJ_INTERNAL_ERROR();
    const int position = GetScrollPosition().y;
    const int y = line * m_lineHeight - position;
    if (y < 0) {
        OnScrollBy(CSize(0, y));
        return;
    }
    const int visible = GetClientRect().Height() / m_lineHeight;
    const int below = (line - visible + 1) * m_lineHeight - position;
    if (below > 0) OnScrollBy(CSize(0, below));
}

void CClassificationLogView::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid()) return;
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW),
                   highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The client area is moved into log coordinates to match the origin that PrepareDC sets, so a
    // line's top is simply its index times the line height. The whole client area is repainted
    // each time.
    CRect paint = GetClientRect();
    const CPoint scroll = GetScrollPosition();
    paint.OffsetRect(scroll.x, scroll.y);
    PrepareDC(&dc);
    dc.SelectObject(&m_font);
    dc.SetBkMode(OPAQUE);
    const int count = m_log.GetLineCount();
    const int first = std::max(0, paint.top / m_lineHeight);
    // One past the last line to draw; the added 1 takes in a line cut off at the bottom edge.
    const int end = std::min(count, paint.bottom / m_lineHeight + 1);
    const int low = std::min(m_caret, m_anchor), high = std::max(m_caret, m_anchor);
    for (int i = first; i < end; i++) {
        const CClassificationLogEntry& line = m_log.GetLine(i);
        // If either end of the selection is -1, `low` is -1 and no line is drawn as selected.
        const bool selected = low >= 0 && i >= low && i <= high;
        const COLORREF background = selected ? highlight : window;
        // The inverted text colour, with the mask clearing the byte above the three colour bytes:
        // black 0x000000 becomes white 0xffffff.
        const COLORREF foreground = selected ? (~text & 0xffffff) : text;
        const int top = i * m_lineHeight;
        const int start = textStart(line);
        dc.FillSolidRect(CRect(paint.left, top, std::max(paint.right, start), top + m_lineHeight), background);
        if (line.Icon >= 0)
            m_icons.Draw(&dc, line.Icon, CPoint(start - IconWidth - 2, top + (m_lineHeight - IconHeight) / 2), ILD_TRANSPARENT);
        dc.SetTextColor(foreground);
        dc.SetBkColor(background);
        dc.TextOut(start, top, line.Text);
    }
    // The area below the last line is filled here because the view invalidates without erasing,
    // and old text would otherwise remain there.
    if (end * m_lineHeight < paint.bottom)
        dc.FillSolidRect(CRect(paint.left, std::max(paint.top, end * m_lineHeight), paint.right, paint.bottom), window);
}

int CClassificationLogView::lineAt(CPoint point) const
{
    const int y = point.y + GetScrollPosition().y;
    if (y < 0) return -1;
    const int line = y / m_lineHeight;
    return line < m_log.GetLineCount() ? line : -1;
}

void CClassificationLogView::selectByClick(int line, bool shift)
{
    // A plain click on empty space passes -1 and so clears the selection, while a Shift click
    // there changes nothing.
    if (!shift) {
        m_caret = m_anchor = line;
    } else {
        // With anchor 2 and caret 5, a Shift click on 8 selects 2 to 8, but one on 3 moves the
        // anchor to 5 and selects 3 to 5.
        if (line < 0) return;
        // Extending to the other side of the caret starts from the caret.
        if (m_caret >= 0 && m_anchor >= 0 && (m_caret - m_anchor) * (line - m_caret) < 0) m_anchor = m_caret;
        m_caret = line;
        // With nothing selected before, the anchor is still -1 and becomes 0, so the range runs
        // from the first line to the clicked one.
        m_anchor = std::clamp(m_anchor, 0, m_log.GetLineCount() - 1);
    }
    Invalidate(false);
    UpdateWindow();
}

void CClassificationLogView::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    selectByClick(lineAt(point), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
}

void CClassificationLogView::OnLButtonDblClk(UINT, CPoint point)
{
    const int line = lineAt(point);
    if (line >= 0) ActivateLine(line);
}

void CClassificationLogView::OnContextMenu(CWindow*, CPoint point)
{
    // The message gives screen coordinates: hit testing needs client ones, while TrackPopupMenu
    // takes the original point.
    CPoint client = point;
    ScreenToClient(&client);
    const int line = lineAt(client);
    const int low = std::min(m_caret, m_anchor), high = std::max(m_caret, m_anchor);
    // A right click inside the selected range keeps it, so that the menu's copy command can act on
    // several lines; elsewhere it selects the line clicked first.
    if (line < 0 || low < 0 || line < low || line > high) selectByClick(line, false);
    CMenu menu;
    if (!menu.LoadMenu(LogContextMenu)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CClassificationLogView::OnKeyDown(UINT key, UINT, UINT)
{
    const int count = m_log.GetLineCount();
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (key) {
    case VK_RETURN:
        if (m_caret >= 0) {
            EnsureLineVisible(m_caret);
            ActivateLine(m_caret);
        }
        return;
    case VK_PRIOR: OnScrollBy(CSize(0, -GetClientRect().Height())); return;
    case VK_NEXT: OnScrollBy(CSize(0, GetClientRect().Height())); return;
    case VK_HOME:
    case VK_END:
        // Only scrolls; the caret and the anchor stay where they are.
        if (ctrl && count > 0) EnsureLineVisible(key == VK_HOME ? 0 : count - 1);
        return;
    case VK_UP:
    case VK_DOWN:
        if (count == 0) return;
        // The anchor follows before the clamping, so both must be clamped. From no selection, Down
        // gives 0, and Up gives -2, which also becomes 0.
        m_caret += key == VK_UP ? -1 : 1;
        if (!shift) m_anchor = m_caret;
        m_caret = std::clamp(m_caret, 0, count - 1);
        m_anchor = std::clamp(m_anchor, 0, count - 1);
        EnsureLineVisible(m_caret);
        Invalidate(false);
        return;
    default: CPaneView::OnKeyDown(key, 0, 0);
    }
}

// The index must be a valid line. The class is selected in the object tree and the page opened
// independently, so a line with only one of the two still does its part.
void CClassificationLogView::ActivateLine(int index)
{
    const CClassificationLogEntry& line = m_log.GetLine(index);
    m_caret = m_anchor = index;
    Invalidate(false);
    const CPtr<IClassificationNode> node = line.Node;
    const int page = line.Page;
    CProject* project = GetCurrentProject();
    if (node && project && project->GetObjectTree())
        project->GetObjectTree()->SelectObject(EngineObjectAs<ITemplateObject>(node.Ptr()));
    // A page number of -1 means that the line has no page. The batch is asked as well, because
    // goToLinePage treats a page it cannot find as an internal error.
    if (page != -1 && project && project->GetBatch() && project->GetBatch()->GetEngineBatch()->GetPageItem(page))
        goToLinePage(page);
}

void CClassificationLogView::goToLinePage(int page)
{
    CProject* project = GetCurrentProject();
    CBatch* batch = project ? project->GetBatch() : nullptr;
    IPageItem* item = batch ? batch->GetEngineBatch()->GetPageItem(page) : nullptr;
    if (item == nullptr) TOBJ_INTERNAL_ERROR();
    IStudioShell* shell = GetStudioShell();
    // An image view already on show is just moved to the page; otherwise the page is opened
    // through its row in the batch list, which also selects that row.
    if (CImageView* view = CImageView::GetShown()) {
        view->GoToPage(page);
        return;
    }
    CPageItem* row = batch->FindPageItem(item);
    if (row == nullptr) TOBJ_INTERNAL_ERROR();
    if (CBatchView* list = shell ? shell->GetBatchView() : nullptr) list->OpenPage(row);
}

void CClassificationLogView::CopySelection()
{
    if (m_caret < 0 || m_anchor < 0) return;
    COleDataSource data;
    data.CacheText(m_log.GetLinesText(m_caret, m_anchor));
    data.SetClipboard();
}

void CClassificationLogView::OnUpdateCopy(CCmdUI* ui) { ui->Enable(m_caret >= 0); }

void CClassificationLogView::OnUpdateExportLog(CCmdUI* ui) { ui->Enable(m_log.GetLineCount() > 0); }

void CClassificationLogView::OnExportLog()
{
    CFileDialogContext& context = exportContext();
    // The context outlives each dialog, so the format and folder are reset here to keep an earlier
    // choice from coming back.
    context.SetSelectedIndex(0);
    context.SetFolder({});
    CFileDialog dialog(false, OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING, &context, this,
        CMessage("MSG_SH_EXPORT_LOG").UnicodeStr());
    if (dialog.DoModal() != IDOK) return;
    ExportLogTo(dialog.GetPathName());
}

void CClassificationLogView::ExportLogTo(const CUnicodeString& path)
{
    CBatchProcess process(CMessage("MSG_SH_EXPORTING_LOG").UnicodeStr(), TBatchProcessKind::Plain);
    const int total = m_log.GetLineCount() / ExportStep + 1;
    process.SetProgress(0, total);
    const CArray<CUnicodeString> lines = m_log.GetExportLines(CTime::GetCurrentTime().UnicodeFormat(u"%c"));
    for (int i = 0; i < m_log.GetLineCount(); i++)
        if (i % ExportStep == 0) process.SetProgress(i / ExportStep, total);
    CFile::WriteText(path, lines);
}

// Requires exactly one selected line, with a class that can be edited, a page still in the batch,
// and a layout whose first alternative is neither read-only nor disabled. The menu state and the
// command itself share this test.
bool CClassificationLogView::canMatchNodeOnPage() const
{
    if (m_caret < 0 || m_caret != m_anchor) return false;
    const CClassificationLogEntry& line = m_log.GetLine(m_caret);
    if (!line.Node) return false;
    const auto* node = EngineObjectAs<ITemplateObject>(line.Node.Ptr());
    if (node->IsReadOnly()) return false;
    const CProject* project = GetCurrentProject();
    if (project == nullptr || project->GetBatch() == nullptr || line.Page < 1 ||
        project->GetBatch()->GetEngineBatch()->GetPageItem(line.Page) == nullptr)
        return false;
    const ITemplateObject* root = nodeLayoutRoot(line.Node);
    return root != nullptr && !root->IsReadOnly() && !root->IsDisabled();
}

void CClassificationLogView::OnUpdateMatchNodeOnPage(CCmdUI* ui) { ui->Enable(canMatchNodeOnPage()); }

void CClassificationLogView::OnMatchNodeOnPage()
{
    if (!canMatchNodeOnPage()) TOBJ_INTERNAL_ERROR();
    // A copy rather than a reference, so that the node and page remain at hand whatever the calls
    // below do to the log.
    const CClassificationLogEntry line = m_log.GetLine(m_caret);
    const ITemplateObject* root = nodeLayoutRoot(line.Node);
    CProject* project = GetCurrentProject();
    // The layout root is selected and the page opened before the match command is sent.
    // SendMessage returns only after the tree has handled it.
    project->GetObjectTree()->SelectObject(root);
    goToLinePage(line.Page);
    if (IStudioShell* shell = GetStudioShell())
        if (CObjectsTreeView* tree = shell->GetObjectsTreeView()) tree->SendMessage(WM_COMMAND, ID_MATCH_ELEMENT, 0);
}
