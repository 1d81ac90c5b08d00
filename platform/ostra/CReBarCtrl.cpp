/*
 * Stacks child windows in rows and lets the user rearrange them by their grippers. The order of
 * the band list and the RBBS_BREAK flags decide which row a band lands in; the row and rectangle
 * stored in a band are results that LayoutBands works out from them. Calls that change bands edit
 * the list and then run LayoutBands, while painting and hit testing read what the last pass left.
 * A drag is held only as an index until the button goes up, when DragBand turns the drop point
 * into a new order and new break flags.
 */
#include "ostra/CReBarCtrl.h"

#include <algorithm>

#include "ostra/CDC.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CPen.h"
#include "ostra/internal/BusyFlag.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {
// Layout and hit testing share this width, and OnPaint draws its ridges up to 7 pixels from the
// band's edge, so less than 8 would run them into the child.
const int GripperWidth = 10;
const int BandGap = 2;
const int RowGap = 1;
} // namespace

BEGIN_MESSAGE_MAP(CReBarCtrl, CWindow)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

bool CReBarCtrl::Create(DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    if (!CreateEx(0, RegisterWindowClass(CS_DBLCLKS, nullptr, COLOR_BTNFACE, "OstraReBar"), {}, style | WS_CHILD, rect,
            parent, id))
        return false;
    LayoutBands();
    return true;
}

bool CReBarCtrl::InsertBand(int index, const CReBarBandInfo& info)
{
    // The child must have its window already, since the layout takes its size from it. A negative
    // or too large index appends.
    if (info.Child == nullptr || info.Child->GetSafeHwnd() == nullptr) return false;
    if (info.Child->GetParent() != this) info.Child->SetParent(this);
    CBand band;
    band.info = info;
    const auto at = index < 0 || index >= GetBandCount() ? m_bands.end() : m_bands.begin() + index;
    m_bands.insert(at, band);
    info.Child->ShowWindow((info.Style & RBBS_HIDDEN) ? SW_HIDE : SW_SHOW);
    LayoutBands();
    return true;
}

int CReBarCtrl::IDToIndex(UINT id) const
{
    for (int i = 0; i < GetBandCount(); i++)
        if (m_bands[static_cast<size_t>(i)].info.Id == id) return i;
    return -1;
}

bool CReBarCtrl::GetBandInfo(int index, CReBarBandInfo& info) const
{
    if (index < 0 || index >= GetBandCount()) return false;
    info = m_bands[static_cast<size_t>(index)].info;
    return true;
}

bool CReBarCtrl::SetBandInfo(int index, UINT style, int width)
{
    if (index < 0 || index >= GetBandCount()) return false;
    CReBarBandInfo& info = m_bands[static_cast<size_t>(index)].info;
    info.Style = style;
    info.Width = width;
    if (info.Child->GetSafeHwnd()) info.Child->ShowWindow((style & RBBS_HIDDEN) ? SW_HIDE : SW_SHOW);
    LayoutBands();
    return true;
}

bool CReBarCtrl::MoveBand(int from, int to)
{
    if (from < 0 || from >= GetBandCount() || to < 0 || to >= GetBandCount()) return false;
    // `to` is the index after the removal: moving 0 to 2 turns A, B, C into B, C, A. RBBS_BREAK
    // travels with the band, so the rows can change as well.
    CBand band = m_bands[static_cast<size_t>(from)];
    m_bands.erase(m_bands.begin() + from);
    m_bands.insert(m_bands.begin() + to, band);
    LayoutBands();
    return true;
}

bool CReBarCtrl::ShowBand(int index, bool show)
{
    if (index < 0 || index >= GetBandCount()) return false;
    const CReBarBandInfo& info = m_bands[static_cast<size_t>(index)].info;
    return SetBandInfo(index, show ? (info.Style & ~RBBS_HIDDEN) : (info.Style | RBBS_HIDDEN), info.Width);
}

bool CReBarCtrl::IsBandVisible(int index) const
{
    return index >= 0 && index < GetBandCount() && !(m_bands[static_cast<size_t>(index)].info.Style & RBBS_HIDDEN);
}

int CReBarCtrl::GetBandRow(int index) const
{
    return IsBandVisible(index) ? m_bands[static_cast<size_t>(index)].row : -1;
}

int CReBarCtrl::GetRowCount() const
{
    int rows = 0;
    for (const CBand& band : m_bands) rows = std::max(rows, band.row + 1);
    return rows;
}

CRect CReBarCtrl::GetBandRect(int index) const
{
    return IsBandVisible(index) ? m_bands[static_cast<size_t>(index)].rect : CRect();
}

void CReBarCtrl::SetRedraw(bool redraw)
{
    // While off, bands keep the rows and rectangles of the last pass, and a newly inserted one has
    // row -1 and is neither painted nor hit.
    m_redraw = redraw;
    if (redraw) LayoutBands();
}

int CReBarCtrl::gripperWidth(const CBand& band) const
{
    return (band.info.Style & RBBS_NOGRIPPER) ? 0 : GripperWidth;
}

int CReBarCtrl::bandWidth(const CBand& band) const
{
    // A set width includes the gripper, an automatic one adds it: a child 100 wide makes a band of
    // 110, or 100 with RBBS_NOGRIPPER.
    if (band.info.Width >= 0) return band.info.Width;
    return gripperWidth(band) + band.info.Child->GetClientRect().Width();
}

void CReBarCtrl::LayoutBands()
{
    // Moving the bands and the control itself sends size events that would lay out again from
    // inside this pass; the pass already lays out with the sizes those moves leave.
    if (!m_redraw || GetSafeHwnd() == nullptr || m_layingOut) return;
    CBusyFlag busy(m_layingOut);
    const int width = GetClientRect().Width();
    // Rows: a visible band with RBBS_BREAK, or the first visible one, starts a row.
    std::vector<std::vector<CBand*>> rows;
    for (CBand& band : m_bands) {
        // Reset first, so that a band skipped as hidden keeps row -1, the mark that painting, hit
        // testing and dragging test for.
        band.row = -1;
        band.rect = CRect();
        if (band.info.Style & RBBS_HIDDEN) continue;
        if (rows.empty() || (band.info.Style & RBBS_BREAK)) rows.emplace_back();
        rows.back().push_back(&band);
        band.row = static_cast<int>(rows.size()) - 1;
    }
    int top = 0;
    for (std::vector<CBand*>& row : rows) {
        int height = 0;
        for (CBand* band : row) height = std::max(height, band->info.Child->GetClientRect().Height());
        int left = 0;
        for (size_t i = 0; i < row.size(); i++) {
            CBand* band = row[i];
            // The last band of a row reaches to its end.
            const int right = i + 1 == row.size() ? std::max(width, left + bandWidth(*band)) : left + bandWidth(*band);
            band->rect = CRect(left, top, right, top + height);
            const CRect child = band->info.Child->GetClientRect();
            const int childLeft = left + gripperWidth(*band);
            // The child gets the room right of the gripper but is not stretched: in a band of 60 a
            // child 80 wide is cut to 50, one 30 wide stays 30. It is centred in the row's height,
            // so 22 in a row of 30 starts 4 down.
            const int childWidth = std::min(child.Width(), std::max(0, right - childLeft));
            band->info.Child->MoveWindow(
                CRect(childLeft, top + (height - child.Height()) / 2, childLeft + childWidth,
                    top + (height - child.Height()) / 2 + child.Height()),
                true);
            left = right + BandGap;
        }
        top += height + RowGap;
    }
    // Each row adds its gap, the last one too: rows of 24 and 30 give 56. Only a changed height
    // moves the control and calls the frame, so a later size event with the height already right
    // ends here.
    const int height = rows.empty() ? 0 : top;
    if (GetClientRect().Height() != height) {
        // The frame puts the control in its place again.
        MoveWindow(CRect(0, 0, width, height), true);
        if (auto* frame = dynamic_cast<CFrameWindow*>(GetParent())) frame->RecalcLayout();
    }
    Invalidate();
}

void CReBarCtrl::OnSize(UINT, int, int)
{
    LayoutBands();
}

void CReBarCtrl::OnPaint()
{
    CPaintDC dc(this);
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    for (const CBand& band : m_bands) {
        if (band.row < 0 || gripperWidth(band) == 0) continue;
        // Two ridges at the band's left edge.
        const int top = band.rect.top + 3;
        const int bottom = band.rect.bottom - 3;
        for (int x : {band.rect.left + 3, band.rect.left + 6}) {
            dc.SelectObject(&light);
            dc.MoveTo(x, top);
            dc.LineTo(x, bottom);
            dc.SelectObject(&shadow);
            dc.MoveTo(x + 1, top);
            dc.LineTo(x + 1, bottom);
        }
    }
}

// Index of the laid out band under the point, or -1, as in the gaps. With onGripper only the
// gripper strip counts, so a band with RBBS_NOGRIPPER, whose strip is 0 wide, cannot be picked up.
int CReBarCtrl::bandAt(CPoint point, bool onGripper) const
{
    for (int i = 0; i < GetBandCount(); i++) {
        const CBand& band = m_bands[static_cast<size_t>(i)];
        if (band.row < 0 || !band.rect.PtInRect(point)) continue;
        if (onGripper && point.x >= band.rect.left + gripperWidth(band)) return -1;
        return i;
    }
    return -1;
}

void CReBarCtrl::DragBand(int index, CPoint to)
{
    if (!IsBandVisible(index)) return;
    const int rows = GetRowCount();
    CBand moving = m_bands[static_cast<size_t>(index)];
    // The band after it in its row takes over the row start it leaves.
    if (moving.info.Style & RBBS_BREAK)
        for (size_t i = static_cast<size_t>(index) + 1; i < m_bands.size(); i++) {
            if (m_bands[i].row < 0) continue;
            if (m_bands[i].row == moving.row) m_bands[i].info.Style |= RBBS_BREAK;
            break;
        }
    // A row's zone includes the gap under it: with two rows 24 high, y 24 is still row 0, 25 is
    // row 1 and 50 asks for a new row 2. Found before the erase, so the dragged band's own row
    // counts.
    const int targetRow = to.y < 0 ? 0 : std::min(rows, [&] {
        for (const CBand& band : m_bands)
            if (band.row >= 0 && to.y < band.rect.bottom + RowGap) return band.row;
        return rows;
    }());
    m_bands.erase(m_bands.begin() + index);
    // The place: before the first band of the target row whose middle lies right of the point;
    // below the last row, a new row after the last band shown.
    size_t at = 0;
    for (size_t i = 0; i < m_bands.size(); i++)
        if (m_bands[i].row >= 0) at = i + 1;
    bool startsRow = targetRow >= rows;
    if (!startsRow) {
        bool first = true;
        for (size_t i = 0; i < m_bands.size(); i++) {
            const CBand& band = m_bands[i];
            if (band.row < 0 || band.row < targetRow) continue;
            if (band.row > targetRow) {
                at = i;
                break;
            }
            if (to.x < band.rect.CenterPoint().x) {
                at = i;
                startsRow = first;
                // The dragged band becomes the row's start, so the old first band gives up its
                // break; keeping it would push that band down to another row.
                if (first) m_bands[i].info.Style &= ~RBBS_BREAK;
                break;
            }
            first = false;
            at = i + 1;
        }
    }
    if (startsRow) moving.info.Style |= RBBS_BREAK;
    else moving.info.Style &= ~RBBS_BREAK;
    m_bands.insert(m_bands.begin() + static_cast<std::ptrdiff_t>(at), moving);
    LayoutBands();
}

void CReBarCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_dragging = bandAt(point, true);
    if (m_dragging >= 0) {
        SetCapture();
        SetCursor(LoadStandardCursor(IDC_SIZEALL));
    }
}

void CReBarCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_dragging < 0) SetCursor(bandAt(point, true) >= 0 ? LoadStandardCursor(IDC_SIZEALL) : nullptr);
}

void CReBarCtrl::OnLButtonUp(UINT, CPoint point)
{
    // The index is taken and cleared before ReleaseCapture, whose capture change runs
    // OnCaptureChanged and would wipe it. A release over the band itself leaves the order alone.
    const int band = m_dragging;
    m_dragging = -1;
    if (band < 0) return;
    ReleaseCapture();
    if (bandAt(point, false) != band) DragBand(band, point);
}

// Losing the capture during a drag gives it up without moving a band.
void CReBarCtrl::OnCaptureChanged(CWindow*) { m_dragging = -1; }

} // namespace Ostra
