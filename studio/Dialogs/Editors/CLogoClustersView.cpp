#include "Dialogs/Editors/CLogoClustersView.h"

#include "Image/CBitmap.h"
#include "MorvathStudio/ILogoDatabase.h"
#include "ostra/CBrush.h"
#include "ostra/CDC.h"
#include "ostra/CPen.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CMessage;
using TObj::CUnicodeString;

BEGIN_MESSAGE_MAP(CLogoClustersView, CWindow)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF SelectedFrame = RGB(0, 0, 0);
constexpr COLORREF OtherFrame = 0xB4B4B4;
constexpr COLORREF SelectedCaption = 0xF00000;
constexpr int CaptionPoints = 8;
constexpr int CaptionWeight = 500;
// Room after a caption's text, so that its last letter is not drawn against the strip's end.
constexpr int CaptionPadding = 2;

} // namespace

bool CLogoClustersView::Create(CWindow* parent, const CRect& rect, UINT id)
{
    TOBJ_PRESUME(parent);
    // Static, so the class is registered at the first call and its name is reused by later views.
    static const char* windowClass = RegisterWindowClass(CS_VREDRAW | CS_HREDRAW, LoadStandardCursor(IDC_ARROW), COLOR_WINDOW);
    if (!CreateEx(WS_EX_CLIENTEDGE, windowClass, CUnicodeString(),
            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL, rect, parent, id))
        return false;
    if (!m_font.CreatePointFont(CUnicodeString(), CaptionPoints, CaptionWeight)) m_font.CreateDefaultGuiFont();
    // One tool over the whole window; its text follows the caption under the mouse.
    if (!m_toolTip.Create(this) || !m_toolTip.AddTool(this, CUnicodeString())) TOBJ_INTERNAL_ERROR();
    // ShowLogo() skips the arranging while there is no window; a logo set before Create() is laid
    // out here.
    arrange();
    return true;
}

CUnicodeString CLogoClustersView::GetCaption(int index) const
{
    // at() throws for an index outside the items instead of reading past them.
    const CItem& item = m_items.at(static_cast<size_t>(index));
    return CMessage("MSG_SH_LOGO_CLUSTER_TITLE")
        .ForCount(item.Count)
        .SubstParam(CUnicodeString::FromInt(item.Count), CUnicodeString::FromInt(item.Size.cx),
            CUnicodeString::FromInt(item.Size.cy), CUnicodeString::FromInt(item.Resolution));
}

void CLogoClustersView::ShowLogo(MorvathStudio::ILogo* logo)
{
    TOBJ_PRESUME(logo);
    m_items.clear();
    std::vector<CSize> sizes;
    const int screenDpi = GetScreenDpi();
    for (int i = 0; i < logo->GetClusterCount(); i++) {
        MorvathStudio::ILogoCluster* cluster = logo->GetCluster(i);
        TOBJ_PRESUME(cluster);
        CItem item;
        const TObj::CPtr<Image::CBitmap> picture = cluster->GetBitmap();
        item.Size = cluster->GetSize();
        item.Resolution = cluster->GetResolution();
        item.Count = cluster->GetCount();
        // A picture that is missing, empty or cannot be converted leaves Bitmap null. The item is
        // kept all the same, so that indexes still match the logo's clusters; OnPaint() then draws
        // just its frame and caption.
        if (picture && !picture->IsEmpty()) {
            item.Bitmap = std::make_unique<Ostra::CBitmap>();
            if (!item.Bitmap->CreateFromPixels(picture->Width(), picture->Height(), picture->BitsPerPixel(), picture->Bits(), picture->Stride()))
                item.Bitmap.reset();
        }
        sizes.push_back(CLogoClustersLayout::ThumbnailSize(item.Size, item.Resolution, screenDpi));
        m_items.push_back(std::move(item));
    }
    m_layout.SetSizes(sizes);
    m_selected = m_items.empty() ? -1 : 0;
    // The strip under the mouse belongs to a cluster of the logo shown before.
    setHovered(-1);
    if (GetSafeHwnd()) arrange();
}

void CLogoClustersView::Clear()
{
    m_items.clear();
    m_layout.Clear();
    m_selected = -1;
    setHovered(-1);
    if (GetSafeHwnd()) {
        // Takes back the scroll range of the logo shown before, as arrange() is not called here.
        SetScrollSizes(CSize(0, 0), CSize(1, 1));
        Invalidate();
    }
}

void CLogoClustersView::Select(int index)
{
    TOBJ_PRESUME(index >= 0 && index < GetClusterCount());
    // The old and the new cell both change their frame and caption colour. An old index of -1 is
    // ignored by invalidateCell().
    invalidateCell(m_selected);
    m_selected = index;
    invalidateCell(m_selected);
}

void CLogoClustersView::arrange()
{
    if (!GetSafeHwnd()) return;
    const CRect client = GetClientRect();
    // Each caption strip takes the width its text needs in the caption font.
    std::vector<int> captionWidths;
    {
        // The text has to be measured in the font that OnPaint() uses, or the strips would not fit
        // their captions.
        CClientDC dc(this);
        dc.SelectObject(&m_font);
        for (int i = 0; i < GetClusterCount(); i++) captionWidths.push_back(dc.GetTextExtent(GetCaption(i)).cx + CaptionPadding);
    }
    m_layout.SetCaptionWidths(captionWidths);
    m_layout.Arrange(client.Width());
    // The last argument is a tenth of the client area but at least 1: a width of 7 would otherwise
    // give 0.
    SetScrollSizes(m_layout.GetBounds().Size(), CSize(1, 1), CSize(std::max(1, client.Width() / 10), std::max(1, client.Height() / 10)));
    Invalidate();
}

void CLogoClustersView::invalidateCell(int index)
{
    if (index < 0 || index >= GetClusterCount() || !GetSafeHwnd()) return;
    CRect cell = m_layout.GetCell(index);
    // From document to client coordinates: a cell at 500 in a view scrolled by 450 is invalidated
    // at 50.
    cell.OffsetRect(-GetScrollPosition().x, -GetScrollPosition().y);
    InvalidateRect(&cell);
}

void CLogoClustersView::setHovered(int index)
{
    // Mouse moves within one strip end here, so the tool tip's text is not set again for each of
    // them.
    if (index == m_hovered) return;
    m_hovered = index;
    if (GetSafeHwnd()) m_toolTip.UpdateTipText(index >= 0 ? GetCaption(index) : CUnicodeString(), this);
}

void CLogoClustersView::OnPaint()
{
    CPaintDC dc(this);
    if (!dc.IsValid()) return;
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    CRect paint = client;
    // The client area in document coordinates, to compare with the cells: scrolled by 450 and 200
    // high, it spans 450 to 650, and cells outside it are skipped.
    paint.OffsetRect(GetScrollPosition().x, GetScrollPosition().y);
    // Comes after the fill, which uses client coordinates; from here on the layout's rectangles
    // are drawn as they are.
    PrepareDC(&dc);
    dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    // Rectangle() also fills with the current brush; the null brush keeps it from covering the
    // thumbnail just drawn.
    dc.SelectStockObject(NULL_BRUSH);
    CPen selectedPen(PS_SOLID, 1, SelectedFrame), otherPen(PS_SOLID, 1, OtherFrame);
    for (int i = 0; i < GetClusterCount(); i++) {
        if (!(m_layout.GetCell(i) & paint).IsRectEmpty()) {
            const CRect& rect = m_layout.GetThumbnail(i);
            const CItem& item = m_items[static_cast<size_t>(i)];
            if (item.Bitmap) dc.DrawBitmap(*item.Bitmap, rect);
            const bool selected = i == m_selected;
            dc.SelectObject(selected ? &selectedPen : &otherPen);
            dc.Rectangle(rect);
            dc.SetTextColor(selected ? SelectedCaption : GetSysColor(COLOR_WINDOWTEXT));
            CRect caption = m_layout.GetCaption(i);
            dc.DrawText(GetCaption(i), &caption, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
}

void CLogoClustersView::OnSize(UINT type, int cx, int cy)
{
    CWindow::OnSize(type, cx, cy);
    arrange();
}

void CLogoClustersView::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    const int hit = m_layout.HitThumbnail(toDocument(point));
    // A click on a caption or between the cells hits no thumbnail and leaves the selection as it
    // is.
    if (hit >= 0) Select(hit);
}

void CLogoClustersView::OnMouseMove(UINT, CPoint point) { setHovered(m_layout.HitCaption(toDocument(point))); }

void CLogoClustersView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const bool back = key == VK_LEFT || key == VK_UP;
    const bool forward = key == VK_RIGHT || key == VK_DOWN;
    if ((!back && !forward) || GetClusterCount() == 0) {
        CWindow::OnKeyDown(key, repeat, flags);
        return;
    }
    // Only the direction is passed on, so Up and Down go through the clusters one by one just as
    // Left and Right do. Select() requires the result to be a valid index.
    Select(CLogoClustersLayout::Step(m_selected, GetClusterCount(), forward));
}

void CLogoClustersView::OnDestroy()
{
    m_toolTip.DelTool(this);
    // Set directly, because setHovered() would update the text of the tool that has just been
    // removed.
    m_hovered = -1;
    CWindow::OnDestroy();
}
