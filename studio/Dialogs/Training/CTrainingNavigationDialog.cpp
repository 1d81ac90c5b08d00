/*
 * Runs a child dialog that floats over a pane, carries a caption it paints itself, and steps
 * through the pages still unmarked. Initialisation lays out the rows, records each control's edges
 * and then fits the dialog; later widths are computed from those recorded edges. The idle update
 * rebuilds m_unmarked, which feeds the page text, the arrow buttons and the page steps. Changes of
 * size end in MoveTo, which keeps the dialog inside its area but remembers in m_wanted the place
 * that was asked for. Options live in the shell settings, and the controls are brought into line
 * with them at idle time.
 */
#include "Dialogs/Training/CTrainingNavigationDialog.h"

#include <algorithm>
#include <climits>

#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/CTemplateAdjusterPres.h"
#include "Project/PageListTexts.h"
#include "Project/TrainingDrafts.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioPanes.h"
#include "Shell/IStudioShell.h"
#include "ostra/CDC.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using MorvathStudio::CPageItems;
using TObj::CUnicodeString;

namespace {
enum {
    IDC_PAGES = 1623, IDC_DRAFTS = 1625, IDC_MODE = 1626, IDC_NOT_FOUND = 1627, IDC_PREDICT = 1628, IDC_NEXT = 1629,
    IDC_PREVIOUS = 1008, IDC_ADD_TO_SET = 1657, IDC_DETAILS = 1702, IDC_DETAILS_LABEL = 1703
};
// The page numbers shown in the text are cut at this length.
constexpr int PAGES_TEXT_LIMIT = 90;
// Room the edit and the drop-down box keep beside their text (borders, the arrow).
constexpr int EDIT_TEXT_MARGIN = 8, COMBO_ARROW_ROOM = 32;
// Controls that keep their distance to the dialog's right edge, and those that widen and narrow
// with the dialog; the others keep their place.
constexpr UINT RightAnchored[] = {IDC_NOT_FOUND, IDC_DETAILS};
constexpr UINT Stretching[] = {IDC_PAGES, IDC_DRAFTS, IDC_PREDICT, IDC_ADD_TO_SET};
// The details button's pictures: 0 show them, 1 hide them.
constexpr UINT DETAILS_BITMAP = 181;
const TObj::CSize DETAILS_IMAGE_SIZE(7, 15);
// The narrowest the page list and the draft box become, in dialog units.
constexpr int MIN_PAGES_WIDTH = 100, MIN_DRAFTS_WIDTH = 70;

// The array length is deduced, so lists of different sizes can be passed without a separate count.
template <size_t N>
bool listed(const UINT (&ids)[N], UINT id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// A resource text as a tip: the mnemonic marks of a label go.
CUnicodeString tipText(const char* key)
{
    const std::u16string text = TObj::CMessage(key).UnicodeStr().Str();
    std::u16string tip;
    // The character after an ampersand is copied unseen: "&Next" gives "Next" and "A && B" gives
    // "A & B". An ampersand at the very end has nothing after it and stays.
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == u'&' && i + 1 < text.size()) i++;
        tip += text[i];
    }
    return CUnicodeString(tip);
}


} // namespace

BEGIN_MESSAGE_MAP(CTrainingNavigationDialog, CDialog)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_BN_CLICKED(IDC_NOT_FOUND, &CTrainingNavigationDialog::OnNotFound)
    ON_BN_CLICKED(IDC_NEXT, &CTrainingNavigationDialog::OnNext)
    ON_BN_CLICKED(IDC_PREVIOUS, &CTrainingNavigationDialog::OnPrevious)
    ON_BN_CLICKED(IDC_PREDICT, &CTrainingNavigationDialog::OnPredictChanged)
    ON_BN_CLICKED(IDC_ADD_TO_SET, &CTrainingNavigationDialog::OnAddToTrainingSetChanged)
    ON_BN_CLICKED(IDC_DETAILS, &CTrainingNavigationDialog::OnToggleDetails)
    ON_CBN_SELCHANGE(IDC_MODE, &CTrainingNavigationDialog::OnModeChanged)
    ON_CBN_SELCHANGE(IDC_DRAFTS, &CTrainingNavigationDialog::OnDraftChanged)
END_MESSAGE_MAP()

bool CTrainingNavigationDialog::Create(CWindow* parent, ITrainingPane* view, std::function<void()> onClose)
{
    TOBJ_PRESUME(parent && view);
    // The view and the callback are set before the window is created, because OnInitDialog already
    // reads m_view through RefreshDraftList. The view is held as a plain pointer and must outlive
    // the dialog.
    m_view = view;
    m_onClose = std::move(onClose);
    if (!CreateChild("IDD_SH_TRAINING_NAVIGATION", parent)) return false;
    // Shown without activation, so the focus stays where the user is working.
    ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

bool CTrainingNavigationDialog::OnInitDialog()
{
    // Subclassing comes first: RefreshDraftList returns without filling anything while m_drafts
    // has no window.
    if (!m_drafts.SubclassDlgItem(IDC_DRAFTS, this) || !m_modes.SubclassDlgItem(IDC_MODE, this)) TOBJ_INTERNAL_ERROR();
    RefreshDraftList();
    // A row's index in this box is not relied on as the mode number; RefreshFromSettings and
    // OnModeChanged both translate through the row's text.
    for (int mode = 0; mode < 4; mode++) m_modes.AddString(TrainingDrafts::GetNavigationModeText(mode));
    RefreshFromSettings();
    // Keeps each of these controls from painting over a sibling that lies above it.
    for (UINT id : {IDC_PAGES, IDC_NEXT, IDC_PREVIOUS, IDC_PREDICT, IDC_ADD_TO_SET, IDC_DETAILS})
        if (CWindow* control = GetDlgItem(id)) control->ModifyStyle(0, WS_CLIPSIBLINGS);
    m_images.Set(this, {{IDC_PREVIOUS, LBI_AllBack}, {IDC_NEXT, LBI_AllAcross}});
    // The dialog starts with its details shown, hence picture 1. ShowDetails(false) further down
    // swaps it when the setting says so.
    m_detailsImage.Set(this, {{IDC_DETAILS, 1}}, DETAILS_BITMAP, DETAILS_IMAGE_SIZE);
    // The rows must be in place before the spans are recorded, since GetMinimumWidth compares the
    // tops and bottoms stored there. A non-zero m_templateWidth also tells FitInto that the dialog
    // has been measured.
    layoutRows();
    m_templateWidth = GetClientRect().Width();
    for (UINT id : {IDC_PAGES, IDC_DRAFTS, IDC_MODE, IDC_NOT_FOUND, IDC_PREDICT, IDC_NEXT, IDC_PREVIOUS, IDC_ADD_TO_SET, IDC_DETAILS,
             IDC_DETAILS_LABEL})
        if (CWindow* control = GetDlgItem(id)) {
            CRect r = control->GetRectInParent();
            m_spans.push_back({id, r.left, r.right, r.top, r.bottom});
        }
    // The tips must exist before ShowDetails and UpdateUnmarkedPages, whose setTip calls do
    // nothing without them.
    createToolTips();
    if (!GetShellSettings().ShouldShowNavigationDetails) ShowDetails(false);
    UpdateUnmarkedPages();
    // Where the user left it last time, as far as the pane has room.
    m_wanted = GetShellSettings().TrainingNavigationPosition;
    // The parent's whole client area serves until FitInto is called with another one. This call
    // sets the width, the page list's lines and the position together.
    if (CWindow* parent = GetParent()) FitInto(parent->GetClientRect());
    return CDialog::OnInitDialog();
}

// Meant to run once, on the untouched template: the caption height is added to the positions
// found, so a second run would push all controls down again.
void CTrainingNavigationDialog::layoutRows()
{
    {
        CClientDC dc(this);
        // Six pixels more than the text height; the text is centred vertically, so with 16 pixel
        // text the strip is 22 high. OnPaint and OnLButtonDown both use this height.
        m_captionHeight = dc.GetTextExtent(u"Ag").cy + 6;
    }
    // The template's rows, top down; controls whose tops lie within a few units share a row.
    std::vector<std::pair<CWindow*, CRect>> controls;
    for (int i = 0; i < GetChildCount(); i++) {
        CWindow* child = GetChildAt(i);
        if (child == nullptr) continue;
        CRect r = child->GetRectInParent();
        controls.emplace_back(child, r);
    }
    // The grouping below needs ascending tops. Controls with equal tops keep their child order.
    std::stable_sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) { return a.second.top < b.second.top; });
    const int sameRow = MapDialogRect(CRect(0, 0, 0, 4)).Height(), gap = MapDialogRect(CRect(0, 0, 0, 2)).Height();
    // Controls drawn taller than the template's rows (drop-down boxes) push the rows below them
    // down; everything goes below the caption strip.
    int shift = m_captionHeight, previousBottom = INT_MIN / 2;
    for (size_t first = 0; first < controls.size();) {
        // A row takes in controls measured against its first member, not against the neighbour
        // before, so a series of small steps cannot chain two rows into one.
        size_t end = first + 1;
        while (end < controls.size() && controls[end].second.top < controls[first].second.top + sameRow) end++;
        const int top = controls[first].second.top + shift;
        // With a caption of 20 and a gap of 4, a box from 10 to 40 lands at 30 to 60. A row with
        // its top at 30 would then land at 50, so the shift grows by 14 to 34 and the row starts
        // at 64. The first row is never pushed, as previousBottom starts far below zero.
        if (top < previousBottom + gap) shift += previousBottom + gap - top;
        // Starts from the earlier bottom, so a tall control of a previous row still counts when
        // this row ends higher.
        int bottom = previousBottom;
        for (size_t i = first; i < end; i++) {
            const CRect& r = controls[i].second;
            controls[i].first->SetWindowPos(nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            bottom = std::max(bottom, static_cast<int>(r.bottom) + shift);
        }
        previousBottom = bottom;
        first = end;
    }
    const CRect window = GetWindowRect();
    // The window grows by the final shift, which holds the caption and all pushes, so the margin
    // under the last row stays as the template had it.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + shift, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Finds how far the template width can shrink before some control gets in the way, and returns
// what remains as a client width. With a template of 300 and a gap of 6, a fixed control ending at
// 180 beside a right-anchored one starting at 220 allows 220 - 6 - 180 = 34, so the minimum is 266
// unless another control allows less.
int CTrainingNavigationDialog::GetMinimumWidth() const
{
    const int gap = MapDialogRect(CRect(0, 0, 4, 0)).Width();
    // Ids other than the two lists are taken for check boxes, and any id but IDC_PREDICT is
    // measured with the training set label. A new entry in Stretching therefore needs a case of
    // its own here.
    const auto minimumWidth = [this](UINT id) {
        if (id == IDC_PAGES) return MapDialogRect(CRect(0, 0, MIN_PAGES_WIDTH, 0)).Width();
        if (id == IDC_DRAFTS) return MapDialogRect(CRect(0, 0, MIN_DRAFTS_WIDTH, 0)).Width();
        // A check box keeps its whole label.
        CWindow* control = GetDlgItem(id);
        if (control == nullptr) return 0;
        CClientDC dc(control);
        // The label is measured without its mnemonic marks, which take no room on screen; 16
        // dialog units are added for the box beside it.
        return dc.GetTextExtent(tipText(id == IDC_PREDICT ? "MSG_SH_TRAINING_PREDICT_TEMPLATE" : "MSG_SH_TRAINING_ADD_TO_TRAINING_SET")).cx +
               MapDialogRect(CRect(0, 0, 16, 0)).Width();
    };
    int shrink = m_templateWidth;
    for (const CSpan& span : m_spans) {
        if (listed(Stretching, span.Id)) {
            shrink = std::min(shrink, span.Right - span.Left - minimumWidth(span.Id));
        } else if (listed(RightAnchored, span.Id)) {
            // A right-anchored control may come in until it is a gap away from the left edge.
            shrink = std::min(shrink, span.Left - gap);
        } else {
            // A control that keeps its place stays clear of the right edge and of the controls
            // that come in from the right beside it.
            shrink = std::min(shrink, m_templateWidth - gap - span.Right);
            // Two controls are side by side when their vertical ranges overlap; one that ends at
            // 40 and one that starts at 40 do not.
            for (const CSpan& other : m_spans)
                if (listed(RightAnchored, other.Id) && other.Top < span.Bottom && span.Top < other.Bottom)
                    shrink = std::min(shrink, other.Left - gap - span.Right);
        }
    }
    // If some control already sits closer than the gap, shrink is negative and the template width
    // itself is the minimum.
    return m_templateWidth - std::max(0, shrink);
}

// Works from the recorded template edges, so repeated calls do not add up. From 300 to 260 the
// delta is -40: a right-anchored control at 220 to 290 goes to 180 to 250, and a stretching one at
// 10 to 290 becomes 10 to 250.
void CTrainingNavigationDialog::layoutWidth(int width)
{
    const int delta = width - m_templateWidth;
    for (const CSpan& span : m_spans) {
        CWindow* control = GetDlgItem(span.Id);
        if (control == nullptr) continue;
        // Top and height come from the control as it stands now, because GrowPageList may have
        // moved or enlarged it since the spans were recorded.
        CRect r = control->GetRectInParent();
        int left = span.Left, right = span.Right;
        if (listed(RightAnchored, span.Id)) left += delta;
        if (listed(RightAnchored, span.Id) || listed(Stretching, span.Id)) right += delta;
        if (r.left != left || r.Width() != right - left)
            control->SetWindowPos(nullptr, left, r.top, right - left, r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CTrainingNavigationDialog::FitInto(const CRect& area)
{
    // The area is kept even when the fitting is skipped below.
    m_area = area;
    if (!GetSafeHwnd() || m_templateWidth == 0 || area.IsRectEmpty()) return;
    const CRect window = GetWindowRect();
    const int frame = window.Width() - GetClientRect().Width();
    // Never wider than the template, and the minimum wins over the area. With a template of 300, a
    // minimum of 266 and a frame of 4, an area of 290 gives 286, while an area of 200 gives 266
    // and the dialog overhangs on the right.
    const int width = std::max(GetMinimumWidth(), std::min(m_templateWidth, area.Width() - frame));
    layoutWidth(width);
    if (width + frame != window.Width())
        SetWindowPos(nullptr, 0, 0, width + frame, window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A narrower page list may wrap its text onto more lines.
    fitPageListLines();
    // Needed even though GrowPageList also ends in MoveTo, because that one runs only when the
    // number of lines changed.
    MoveTo(m_wanted);
    // The panes below may have been shown since, which puts them on top.
    BringWindowToTop();
}

void CTrainingNavigationDialog::MoveTo(const CPoint& corner)
{
    // The place asked for is kept before it is limited, so the dialog goes back there once there
    // is room again.
    m_wanted = corner;
    CWindow* parent = GetParent();
    if (parent == nullptr || !GetSafeHwnd()) return;
    const CRect placed = GetRectInParent();
    // Taller than its area (details shown in a low pane), it may use the whole parent.
    const CRect area = m_area.IsRectEmpty() || placed.Height() > m_area.Height() ? parent->GetClientRect() : m_area;
    // With a width of 200 and a wanted x of 500, an area up to 600 gives 400; when the area widens
    // to 800 the dialog returns to 500. The left and top edges are applied last, so a dialog too
    // large for its area still shows the start of its caption.
    const int x = std::max<int>(area.left, std::min<int>(corner.x, area.right - placed.Width()));
    const int y = std::max<int>(area.top, std::min<int>(corner.y, area.bottom - placed.Height()));
    if (placed.left != x || placed.top != y) SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Told even when the corner did not move, since callers may have changed the size just before.
    if (m_placementObserver) m_placementObserver();
}

void CTrainingNavigationDialog::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid()) return;
    const CRect client = GetClientRect();
    // Its own face all over: it lies over the pane beside the draft lists.
    dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
    // The strip is part of the client area and covers the same height that OnLButtonDown accepts
    // for dragging.
    const CRect strip(0, 0, client.Width(), m_captionHeight);
    dc.FillSolidRect(strip, GetSysColor(COLOR_ACTIVECAPTION));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    CRect text = strip;
    text.left += 5;
    dc.DrawText(TObj::CMessage("MSG_SH_TRAINING_NAVIGATION_CAPTION").UnicodeStr(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // An edge sets the dialog apart from the lists beside it.
    dc.Draw3dRect(client, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
}

void CTrainingNavigationDialog::OnLButtonDown(UINT, CPoint point)
{
    // Only the painted caption starts a move.
    if (point.y >= m_captionHeight) return;
    m_moving = true;
    // The mouse is followed on the screen: the dialog's client area moves under it.
    ClientToScreen(&point);
    m_grab = point;
    m_grabbedAt = GetRectInParent().TopLeft();
    // With the capture, mouse moves keep arriving when the pointer runs ahead of the dialog or
    // leaves it.
    SetCapture();
}

void CTrainingNavigationDialog::OnMouseMove(UINT, CPoint point)
{
    if (!m_moving) return;
    ClientToScreen(&point);
    // Reckoned from the start of the drag, not from the last move: grabbed at 400 with the corner
    // at 100, a mouse at 430 asks for 130. Distance lost at an edge is thus not carried along when
    // the mouse comes back.
    MoveTo(CPoint(m_grabbedAt.x + point.x - m_grab.x, m_grabbedAt.y + point.y - m_grab.y));
}

void CTrainingNavigationDialog::OnLButtonUp(UINT, CPoint)
{
    if (!m_moving) return;
    // Cleared before the release, which itself triggers OnCaptureChanged.
    m_moving = false;
    if (GetCapture() == this) ReleaseCapture();
    // The place reached, not the one asked beyond the pane's edge, is what the user chose.
    m_wanted = GetRectInParent().TopLeft();
}

// A drag also ends when another window takes the capture; the dialog then stays where the last
// move put it.
void CTrainingNavigationDialog::OnCaptureChanged(CWindow*) { m_moving = false; }

void CTrainingNavigationDialog::createToolTips()
{
    m_tips = std::make_unique<CToolTipCtrl>();
    if (!m_tips->Create(this)) {
        // Without a tip window the dialog still works: setTip and GetToolTipText test m_tips
        // first.
        m_tips.reset();
        return;
    }
    const std::pair<UINT, const char*> tips[] = {{IDC_NOT_FOUND, "MSG_SH_TRAINING_ELEMENT_NOT_FOUND"},
        {IDC_PREVIOUS, "MSG_SH_TRAINING_PREV_UNMARKED"}, {IDC_NEXT, "MSG_SH_TRAINING_NEXT_UNMARKED"},
        {IDC_PREDICT, "MSG_SH_TRAINING_PREDICT_TEMPLATE"}, {IDC_ADD_TO_SET, "MSG_SH_TRAINING_ADD_TO_TRAINING_SET"},
        {IDC_DETAILS, m_detailsShown ? "MSG_SH_TRAINING_HIDE_DETAILS" : "MSG_SH_TRAINING_SHOW_DETAILS"}};
    for (const auto& [id, key] : tips)
        if (CWindow* control = GetDlgItem(id)) m_tips->AddTool(control, tipText(key));
    // The page list and the draft box show their whole text in the tip only when they cut it.
    for (UINT id : {IDC_PAGES, IDC_DRAFTS})
        if (CWindow* control = GetDlgItem(id)) m_tips->AddTool(control, CUnicodeString());
}

void CTrainingNavigationDialog::setTip(UINT id, const CUnicodeString& text)
{
    CWindow* control = GetDlgItem(id);
    // Unchanged texts are left alone, because the idle update comes through here again and again.
    // The control must have been registered in createToolTips, if only with an empty text.
    if (!m_tips || control == nullptr || m_tips->GetText(control) == text) return;
    m_tips->UpdateTipText(text, control);
}

CUnicodeString CTrainingNavigationDialog::GetToolTipText(UINT id) const
{
    CWindow* control = GetDlgItem(id);
    return m_tips && control != nullptr ? m_tips->GetText(control) : CUnicodeString();
}

void CTrainingNavigationDialog::updateDraftTip()
{
    if (!m_drafts.GetSafeHwnd()) return;
    const int index = m_drafts.GetCurSel();
    const CUnicodeString name = index >= 0 ? m_drafts.GetLBText(index) : CUnicodeString();
    bool cut = false;
    if (!name.IsEmpty()) {
        CClientDC dc(&m_drafts);
        // In a box 150 wide, 118 pixels remain for the text; a name of 119 counts as cut and one
        // of 118 does not.
        cut = dc.GetTextExtent(name).cx > m_drafts.GetClientRect().Width() - COMBO_ARROW_ROOM;
    }
    setTip(IDC_DRAFTS, cut ? name : CUnicodeString());
}

// Repeats the edit's word wrapping by measuring, to learn how many lines the text needs at the
// present width. An empty text still counts as one line.
int CTrainingNavigationDialog::pageListLines(const CUnicodeString& text)
{
    CWindow* pages = GetDlgItem(IDC_PAGES);
    if (pages == nullptr || text.IsEmpty()) return 1;
    CClientDC dc(pages);
    const int width = std::max(1, pages->GetClientRect().Width() - EDIT_TEXT_MARGIN);
    // Words wrap whole at blanks, as the edit wraps them; a word wider than the line takes its own.
    const std::u16string& all = text.Str();
    int lines = 1;
    std::u16string line;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(u' ', start);
        // A word carries the blank after it, so joining words restores the original text.
        end = end == std::u16string::npos ? all.size() : end + 1;
        const std::u16string word = all.substr(start, end - start);
        const std::u16string longer = line + word;
        // The trailing blank of a line takes no room.
        std::u16string measured = longer;
        while (!measured.empty() && measured.back() == u' ') measured.pop_back();
        // With words 45 wide, blanks of 5 and a width of 100, two words measure 95 and fit; the
        // third would make 145 and opens line two. The test for an empty line stops an overlong
        // first word from counting a blank line before it.
        if (!line.empty() && dc.GetTextExtent(CUnicodeString(measured)).cx > width) {
            lines++;
            line = word;
        } else {
            line = longer;
        }
        start = end;
    }
    return lines;
}

// A negative height shrinks the list and pulls the controls below it up again.
void CTrainingNavigationDialog::GrowPageList(int height)
{
    CWindow* pages = GetDlgItem(IDC_PAGES);
    if (height == 0 || pages == nullptr) return;
    CRect list = pages->GetRectInParent();
    // Everything below the list keeps its distance to the list's bottom.
    for (int i = 0; i < GetChildCount(); i++) {
        CWindow* child = GetChildAt(i);
        if (child == nullptr || child == pages) continue;
        CRect r = child->GetRectInParent();
        // Hidden controls are moved too, so the details are in the right place when they are shown
        // later. Controls above or beside the list stay.
        if (r.top >= list.bottom) child->SetWindowPos(nullptr, r.left, r.top + height, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pages->SetWindowPos(nullptr, 0, 0, list.Width(), list.Height() + height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect r = GetWindowRect();
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height() + height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A taller dialog moves up as far as it must to stay whole in the pane.
    MoveTo(m_wanted);
}

void CTrainingNavigationDialog::fitPageListLines()
{
    const int lines = pageListLines(GetDlgItemText(IDC_PAGES));
    if (lines == m_pageLines) return;
    CClientDC dc(GetDlgItem(IDC_PAGES));
    const int lineHeight = dc.GetTextExtent(u"Ag").cy;
    // Going from one line to three at 16 pixels a line gives 32, and going back gives -32.
    // m_pageLines must match the height the list has now, or these differences drift.
    const int grow = (lines - m_pageLines) * lineHeight;
    m_pageLines = lines;
    GrowPageList(grow);
}

void CTrainingNavigationDialog::RefreshFromSettings()
{
    const CShellSettings& settings = GetShellSettings();
    // Controls are written only where they differ, since this runs on every idle update. Setting
    // them from code does not raise the click or selection messages, so the handlers below are not
    // called back.
    if ((IsDlgButtonChecked(IDC_ADD_TO_SET) != 0) != settings.ShouldAddToTrainingSet)
        CheckDlgButton(IDC_ADD_TO_SET, settings.ShouldAddToTrainingSet ? 1 : 0);
    if ((IsDlgButtonChecked(IDC_PREDICT) != 0) != settings.ShouldPredictTemplate)
        CheckDlgButton(IDC_PREDICT, settings.ShouldPredictTemplate ? 1 : 0);
    const int mode = m_modes.FindStringExact(-1, TrainingDrafts::GetNavigationModeText(settings.TrainingNavigationMode));
    if (m_modes.GetCurSel() != mode) m_modes.SetCurSel(mode);
}

void CTrainingNavigationDialog::RefreshDraftList()
{
    if (!m_drafts.GetSafeHwnd()) return;
    m_drafts.ResetContent();
    TObj::CArray<CUnicodeString> names;
    m_view->GetDraftNamesInDisplayOrder(names);
    for (const CUnicodeString& name : names) m_drafts.AddString(name);
    // Emptying the box has dropped its selection, so it is restored from the view.
    SyncDraftSelection();
}

void CTrainingNavigationDialog::SyncDraftSelection()
{
    if (!m_drafts.GetSafeHwnd()) return;
    TemplateGeneration::IDraftElement* draft = m_view->GetSelectedDraft();
    if (!draft) {
        m_drafts.SetCurSel(-1);
        return;
    }
    const int current = m_drafts.GetCurSel();
    if (current >= 0 && m_drafts.GetLBText(current) == draft->GetName()) return;
    const int index = m_drafts.FindStringExact(-1, draft->GetName());
    // The selected draft must be listed by now; when drafts are added or renamed, RefreshDraftList
    // has to run before the selection is synchronised.
    TOBJ_PRESUME(index >= 0);
    m_drafts.SetCurSel(index);
}

void CTrainingNavigationDialog::UpdateUnmarkedPages()
{
    CProject* project = GetCurrentProject();
    // Without a project or its draft presentation, the last page list and text remain as they
    // were.
    if (!project || !project->GetDraftPresentation()) return;
    TrainingDrafts::CollectUnmarkedPages(project->GetBatch()->GetEngineBatch(), project->GetDraftPresentation()->GetDraftSet(),
        GetShellSettings().TrainingNavigationMode, m_view->GetSelectedDraft(), m_unmarked);
    const CUnicodeString text = TrainingDrafts::FormatUnmarkedPages(m_unmarked, PAGES_TEXT_LIMIT);
    // Setting the text and wrapping it again happen only on a change, which keeps idle updates
    // from redrawing the edit.
    if (GetDlgItemText(IDC_PAGES) != text) {
        SetDlgItemText(IDC_PAGES, text);
        fitPageListLines();
    }
    // The whole list in the tip once the text had to cut it.
    const CUnicodeString whole = FormatPageNumberList(m_unmarked, INT_MAX);
    // A full list of 89 characters gets no tip; one of 90 does.
    setTip(IDC_PAGES, whole.Length() >= PAGES_TEXT_LIMIT ? whole : CUnicodeString());
}

void CTrainingNavigationDialog::OnIdleUpdate()
{
    // Comes first, because the arrow buttons are enabled by what m_unmarked holds.
    UpdateUnmarkedPages();
    IBatchPane* batch = GetShellBatchPane();
    if (CWindow* next = GetDlgItem(IDC_NEXT)) next->EnableWindow(batch && batch->HasNextPageIn(m_unmarked));
    if (CWindow* previous = GetDlgItem(IDC_PREVIOUS)) previous->EnableWindow(batch && batch->HasPreviousPageIn(m_unmarked));
    if (CWindow* notFound = GetDlgItem(IDC_NOT_FOUND)) notFound->EnableWindow(m_view->CanMarkSelectedDraftNotPresent());
    // The training options may have changed these settings since the last turn.
    RefreshFromSettings();
    updateDraftTip();
    CDialog::OnIdleUpdate();
}

void CTrainingNavigationDialog::goToUnmarkedPage(bool forward)
{
    // Marks may have changed since the last idle update, so the list is rebuilt and the direction
    // tested again before moving.
    UpdateUnmarkedPages();
    IBatchPane* batch = GetShellBatchPane();
    if (!batch || !(forward ? batch->HasNextPageIn(m_unmarked) : batch->HasPreviousPageIn(m_unmarked))) return;
    const CShellSettings& settings = GetShellSettings();
    IImagePane* image = GetShellImagePane();
    CProject* project = GetCurrentProject();
    // The page left goes into the training set, marked through or not.
    if (settings.ShouldAddToTrainingSet && image && image->GetCurrentPageItem() && project) {
        MorvathStudio::IPageItem* item = image->GetCurrentPageItem();
        if (!item->IsUsedForTraining()) project->GetBatch()->SetUsedForTraining(CPageItems{TObj::CPtr<MorvathStudio::IPageItem>(item)}, true);
    }
    if (forward) batch->GoToNextPageIn(m_unmarked);
    else batch->GoToPreviousPageIn(m_unmarked);
    // Fetched anew after the step; the page item read from here on is the one arrived at, not the
    // one left.
    image = GetShellImagePane();
    TOBJ_PRESUME(image && image->GetCurrentPageItem());
    m_view->ApplyNavigationMode(true);
    image->GetPaneWindow()->SetFocus();
    CPageItems checked;
    batch->GetCheckedPages(checked);
    // Prediction also requires at least one checked page, but it is run for the page arrived at
    // alone. The navigation mode and the focus are then applied a second time, after the
    // prediction.
    if (settings.ShouldPredictTemplate && !checked.IsEmpty() && project && project->GetTemplateAdjuster()) {
        project->GetTemplateAdjuster()->PredictTemplate(
            CPageItems{TObj::CPtr<MorvathStudio::IPageItem>(image->GetCurrentPageItem())}, true);
        m_view->ApplyNavigationMode(true);
        image->GetPaneWindow()->SetFocus();
    }
}

void CTrainingNavigationDialog::ShowDetails(bool show)
{
    if (show == m_detailsShown) return;
    m_detailsShown = show;
    // The detail controls lie below the buttons; the dialog ends a margin below the lowest
    // control still shown.
    for (UINT id : {IDC_ADD_TO_SET, IDC_PREDICT, IDC_MODE, IDC_DETAILS_LABEL})
        if (CWindow* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    int bottom = 0;
    for (int i = 0; i < GetChildCount(); i++) {
        CWindow* child = GetChildAt(i);
        // The control's own style bit is tested because this also runs during initialisation, when
        // the dialog itself is not yet shown.
        if (child == nullptr || !(child->GetStyle() & WS_VISIBLE)) continue;
        CRect r = child->GetRectInParent();
        bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    const CRect window = GetWindowRect();
    const int frame = window.Height() - GetClientRect().Height();
    // The height is built up from the lowest visible control: a bottom at 120, a margin of 5 and a
    // frame of 2 make 127.
    SetWindowPos(nullptr, 0, 0, window.Width(), bottom + MapDialogRect(CRect(0, 0, 0, 3)).Height() + frame, SWP_NOMOVE | SWP_NOZORDER);
    // Opening the details may move the dialog up to fit; hiding them lets it drop back to the
    // wanted place.
    MoveTo(m_wanted);
    m_detailsImage.Set(this, {{IDC_DETAILS, show ? 1 : 0}}, DETAILS_BITMAP, DETAILS_IMAGE_SIZE);
    const char* key = show ? "MSG_SH_TRAINING_HIDE_DETAILS" : "MSG_SH_TRAINING_SHOW_DETAILS";
    // The button text keeps its mnemonic mark, while the tip goes without it.
    SetDlgItemText(IDC_DETAILS, TObj::CMessage(key).UnicodeStr());
    setTip(IDC_DETAILS, tipText(key));
}

void CTrainingNavigationDialog::OnToggleDetails()
{
    CShellSettings& settings = GetShellSettings();
    // The choice is stored in the settings, so OnInitDialog opens the next dialog the same way.
    settings.ShouldShowNavigationDetails = !settings.ShouldShowNavigationDetails;
    ShowDetails(settings.ShouldShowNavigationDetails);
}

void CTrainingNavigationDialog::OnNotFound() { m_view->MarkSelectedDraftNotPresent(); }

// Nothing is predicted here; the setting is read at the next step to an unmarked page.
void CTrainingNavigationDialog::OnPredictChanged() { GetShellSettings().ShouldPredictTemplate = IsDlgButtonChecked(IDC_PREDICT) != 0; }

void CTrainingNavigationDialog::OnAddToTrainingSetChanged()
{
    GetShellSettings().ShouldAddToTrainingSet = IsDlgButtonChecked(IDC_ADD_TO_SET) != 0;
}

void CTrainingNavigationDialog::OnModeChanged()
{
    const int index = m_modes.GetCurSel();
    if (index < 0) return;
    const int mode = TrainingDrafts::GetNavigationModeOfText(m_modes.GetLBText(index));
    CShellSettings& settings = GetShellSettings();
    // Choosing the current mode again leaves the image pane and the focus untouched.
    if (mode == settings.TrainingNavigationMode) return;
    // The page list follows by itself, as the next idle update collects the pages with the new
    // mode.
    settings.TrainingNavigationMode = static_cast<TTrainingNavigationMode>(mode);
    IImagePane* image = GetShellImagePane();
    if (image && image->GetCurrentPageItem()) {
        m_view->ApplyNavigationMode(false);
        image->GetPaneWindow()->SetFocus();
    }
}

void CTrainingNavigationDialog::OnDraftChanged()
{
    const int index = m_drafts.GetCurSel();
    if (index >= 0) m_view->SelectDraftByName(m_drafts.GetLBText(index));
}

void CTrainingNavigationDialog::OnCancel()
{
    // The base class is not called: closing is left to the owner's callback, and without one the
    // dialog stays open.
    if (m_onClose) m_onClose();
}

void CTrainingNavigationDialog::OnDestroy()
{
    if (GetCapture() == this) ReleaseCapture();
    m_tips.reset();
    m_images.Release();
    m_detailsImage.Release();
    // Saved while the window still exists to be measured. It is the place actually reached, which
    // may differ from m_wanted when the area was too small.
    GetShellSettings().TrainingNavigationPosition = GetRectInParent().TopLeft();
    CDialog::OnDestroy();
}
