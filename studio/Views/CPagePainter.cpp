/*
 * Draws pages into a device context, back to front: for a page its title and frame, document
 * brackets, picture, combined fills, hatches, box outlines and relations, then active boxes and
 * tool feedback over all pages. Paint lends the scene and paintPage the context through m_scene
 * and m_paintDC; both are null again once Paint returns. paintPage caches the screen picture in
 * m_pictures, and andFill reads it back to mix area colours with the page. That mix is copied
 * opaquely over the context, so fills have to come before hatches and outlines. Boxes are drawn
 * from the last of a layer to the first, which leaves the first on top.
 */
#include "Views/CPagePainter.h"

#include <algorithm>

#include "Layout/CAlterableTableBlockBox.h"
#include "Layout/CAlterableTemplateObjectBox.h"
#include "Layout/CDifferenceBoxLayout.h"
#include "Layout/CHypothesesLayout.h"
#include "Layout/CImageObjectsLayout.h"
#include "Layout/CTemplateObjectTableBoxes.h"
#include "Layout/PageTitle.h"
#include "Project/CImageViewUpdateLock.h"
#include "Shared/CShellSettings.h"
#include "ostra/CBrush.h"
#include "ostra/CDC.h"
#include "ostra/CPen.h"
#include "ostra/CWindow.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;

namespace {
// drawBox hands this constant straight to CPen, so the build stops if its value ever drifts from
// the GDI flags.
static_assert(CImageObjectOutline::PenStyle == (PS_INSIDEFRAME | PS_ENDCAP_SQUARE));
// The boxes drawn with the plain outline, which shows corner handles while the box is active.
constexpr int KINDS_WITH_HANDLES[] = {BK_TemplateObject, BK_TemplateObjectTable, BK_TemplateObjectTableChild,
    BK_TemplateObjectTableBlock, BK_Draft, BK_AlterableTableBlock};
// Drawing constants of the page frame, in view pixels.
constexpr int FRAME_PEN = 2;
// A COLORREF holds blue in its high byte and red in its low one, so 0xF00000 and 0x960000 are a
// bright and a darker blue, and 0xB4B4B4 is a grey.
constexpr COLORREF SELECTED_TITLE = 0xF00000, SELECTED_FRAME = 0x960000, PLAIN_FRAME = 0xB4B4B4;
// The hatches of the three pre-recognition areas.
constexpr int AREA_HATCHES[CPrerecognitionAreaBox::PA_Count] = {HS_BDIAGONAL, HS_VERTICAL, HS_FDIAGONAL};
// The order they are painted in: read, to be read, read at run time.
constexpr int AREA_ORDER[] = {CPrerecognitionAreaBox::PA_Prerecognized, CPrerecognitionAreaBox::PA_ToBePrerecognized,
    CPrerecognitionAreaBox::PA_Runtime};
// Lives as long as the program, so highlighted() can return a reference to it when there is no
// list.
const CArray<CRelation> NoRelations;
} // namespace

// Keeps a reference to the strip, which therefore has to outlive the painter.
CPagePainter::CPagePainter(CPageStrip& strip) : m_strip(strip) {}
CPagePainter::~CPagePainter() = default;

// Gives an empty list both outside a paint, when m_scene is null, and when the scene names no
// relations, so callers need no null test.
const CArray<CRelation>& CPagePainter::highlighted() const
{
    return m_scene && m_scene->HighlightedRelations ? *m_scene->HighlightedRelations : NoRelations;
}

// Page rectangles and the clip box are compared directly, so the context must already be set up in
// the strip's coordinates.
void CPagePainter::Paint(Ostra::CDC& dc, const CScene& scene)
{
    m_scene = &scene;
    // Clears both pointers however the function is left, an exception included. The scene and the
    // context belong to the caller, and a pointer kept past this call would dangle; DrawPiece
    // relies on the null to know that no paint is running.
    struct CGuard {
        const CScene*& scene;
        Ostra::CDC*& dc;
        ~CGuard() { scene = nullptr, dc = nullptr; }
    } guard{m_scene, m_paintDC};
    CRect clip;
    dc.GetClipBox(&clip);
    for (int i = 0; i < m_strip.GetPageRects().Size(); i++) {
        CRect frame = m_strip.GetPageRects()[i];
        // The frame lies outside the page rectangle, so the test against the clip takes in a
        // margin of uneven width: a page at (100, 100)-(300, 400) is tested as (83, 81)-(301,
        // 424).
        frame.InflateRect(17, 19, 1, 24);
        CRect common;
        if (common.IntersectRect(frame, clip)) paintPage(dc, i);
    }
    // Active boxes on top of everything, then the outline being dragged.
    for (CBoxPresentation* box : scene.ActiveBoxes) {
        // drawBoxes passes over active boxes, so they are drawn once, here, and no page painted
        // later can cover them.
        CRect common;
        if (box->IsVisible() && common.IntersectRect(box->GetBoundingRect(), clip)) drawBox(dc, *box);
    }
    drawFeedback(dc, scene.Feedback);
}

// Draws the outlines in the order given, as dotted lines with nothing inside them. An empty
// feedback leaves the context untouched.
void CPagePainter::drawFeedback(Ostra::CDC& dc, const CToolFeedback& feedback)
{
    if (feedback.IsEmpty()) return;
    // GDI draws the dotted style only with a pen one unit wide.
    CPen pen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // Taken by value because a closing point is added: Polyline does not join the last point to
    // the first, so a four-cornered outline is drawn from five points.
    for (CArray<TObj::CPoint> outline : feedback) {
        if (outline.IsEmpty()) continue;
        outline.Add(outline[0]);
        dc.Polyline(outline.GetPtr(), outline.Size());
    }
    // The local pen is destroyed on return, so it must not stay selected in the context.
    dc.SelectObject(old);
}

// The next paint of the page makes a new picture. Forgetting a page that has none does nothing.
void CPagePainter::ForgetPicture(const CPagePresentation* page) { m_pictures.erase(page); }

void CPagePainter::ForgetAllPictures() { m_pictures.clear(); }

// Reached from EnsureRendered, which paintPage calls with this painter as the target. The piece is
// drawn unscaled at the given point, straight onto the context being painted; with no paint
// running, it is dropped.
void CPagePainter::DrawPiece(const TObj::CPoint& at, const Image::CBitmap& piece)
{
    if (!m_paintDC) return;
    Ostra::CBitmap picture;
    if (picture.CreateFromPixels(piece.Width(), piece.Height(), piece.BitsPerPixel(), piece.Bits(), piece.Stride()))
        m_paintDC->DrawBitmap(picture, CRect(at, CSize(piece.Width(), piece.Height())));
}

bool CPagePainter::KeepDrawing()
{
    // The high bit of the key state means the key is down; the low bit, its toggle state, is
    // masked out so that an earlier press does not count.
    return (Ostra::GetKeyState(VK_ESCAPE) & 0x8000) == 0;
}

// Builds the new font completely before replacing the old one, so a failure leaves the previous
// caption font in use. The window and zoom are stored first, which lets drawCaptions try again
// later with the same values.
void CPagePainter::RebuildBoxFont(Ostra::CWindow* measureIn, int zoomPercent)
{
    m_measureWindow = measureIn;
    m_fontPercent = zoomPercent;
    CFont base;
    if (!base.CreateDefaultGuiFont()) return;
    auto font = std::make_unique<CFont>();
    // Adding 50 before dividing rounds to the nearest size: a base of 9 at 150 percent gives 1400
    // / 100 = 14. At 5 percent the division gives 0, which the lower bound raises to 1.
    const int points = std::max(1, (base.GetPointSize() * zoomPercent + 50) / 100);
    if (!font->CreatePointFont(TObj::CUnicodeString(), points, FW_NORMAL)) return;
    // The previous font is destroyed here, so a pointer obtained earlier from GetBoxFont must not
    // be used after this call.
    m_boxFont = std::move(font);
    // Without a live window the font is still replaced, but the line height stays at its last
    // value.
    if (!measureIn || !measureIn->GetSafeHwnd()) return;
    CClientDC measure(measureIn);
    if (!measure.IsValid()) return;
    CFont* old = measure.SelectObject(m_boxFont.get());
    // The height is set on the class, not on one box, so it applies to boxes of every page. A text
    // 16 high gives lines of 18.
    CBoxPresentation::SetTextLineHeight(measure.GetTextExtent(u"Ag").cy + 2);
    measure.SelectObject(old);
}

// The order of the steps matters: each layer of drawing is laid over the one before, and drawAreas
// needs the picture that is cached here.
void CPagePainter::paintPage(Ostra::CDC& dc, int index)
{
    CPagePresentation* page = m_strip.GetPresentation(index);
    const CRect r = page->GetRect();
    drawTitleAndFrame(dc, *page);
    // An empty column list counts as ascending in the test below, and testing for it first keeps
    // Columns()[0] from being read when there is none.
    const CBatchColumnsLayout& columns = GetShellSettings().BatchColumns;
    // Brackets join neighbouring pages only while the pages stand in page-number order.
    if (columns.GetSortColumn() == 0 && (columns.Columns().IsEmpty() || columns.Columns()[0].IsSortAscending))
        drawDocumentMarks(dc, *page);

    // Has to be set before EnsureRendered, because rendering may call DrawPiece, which draws into
    // this context.
    m_paintDC = &dc;
    page->EnsureRendered(this);
    Image::CBitmap* source = page->Renderer().GetBitmap();
    if (source) {
        // The lookup adds an empty entry for a page seen for the first time. The pixels are
        // converted again only when the page has another rendering than the one held or no screen
        // picture yet, so plain repaints and scrolling reuse the bitmap.
        CPicture& picture = m_pictures[page];
        if (picture.Source != source || !picture.Bitmap) {
            picture.Bitmap = std::make_unique<Ostra::CBitmap>();
            picture.Bitmap->CreateFromPixels(source->Width(), source->Height(), source->BitsPerPixel(), source->Bits(), source->Stride());
            picture.Source = source;
        }
        // Drawn at the rendering's own size from the page's corner, so no stretching takes place.
        dc.DrawBitmap(*picture.Bitmap, CRect(r.TopLeft(), CSize(source->Width(), source->Height())));
    } else {
        // Without a rendering the page shows as white paper, which matches the white ground
        // andFill uses when it finds no picture.
        dc.FillSolidRect(r, RGB(255, 255, 255));
    }
    // While the update lock is held, layers are not built; a later paint does it, since
    // AreLayersBuilt is asked each time.
    if (!page->AreLayersBuilt() && !CImageViewUpdateLock::IsLocked()) page->BuildLayers(m_scene->ViewMode, m_scene->ShowMode);
    // andFill copies its result opaquely over the context, so hatches, outlines or relations drawn
    // before this call would be wiped out within the filled area.
    drawAreas(dc, index);
    drawPrerecognitionHatches(dc, *page);
    drawBoxes(dc, *page);
    drawRelations(dc, *page);
}

// Links the two rectangles of each relation the layer lets through: both are framed thinly, their
// centres marked with small squares and joined by a thicker line.
void CPagePainter::drawRelations(Ostra::CDC& dc, CPagePresentation& page)
{
    const CRelationsLayer* layer = page.GetRelationsLayer();
    if (!layer || !layer->IsShown()) return;
    const COLORREF color = GetShellSettings().HypothesesBoxColor;
    CPen thin(PS_SOLID, 1, color);
    CPen thick(PS_GEOMETRIC | PS_SOLID, 2, color);
    CPen* old = dc.SelectObject(&thin);
    dc.SelectStockObject(NULL_BRUSH);
    for (const CRelationsLayer::CItem& item : layer->GetItems()) {
        if (!layer->IsDrawn(item)) continue;
        // The items are kept in layout coordinates, so both rectangles are converted to the view
        // before drawing.
        const CRect a = page.Coordinates().LayoutRectToView(item.ElementRect);
        const CRect b = page.Coordinates().LayoutRectToView(item.RelatedRect);
        // The previous round left the thick pen selected.
        dc.SelectObject(&thin);
        dc.Rectangle(a);
        dc.Rectangle(b);
        dc.SelectObject(&thick);
        for (const TObj::CPoint c : {a.CenterPoint(), b.CenterPoint()}) dc.Rectangle(CRect(c.x - 2, c.y - 2, c.x + 2, c.y + 2));
        dc.MoveTo(a.CenterPoint().x, a.CenterPoint().y);
        dc.LineTo(b.CenterPoint().x, b.CenterPoint().y);
    }
    dc.SelectObject(old);
}

void CPagePainter::drawTitleAndFrame(Ostra::CDC& dc, CPagePresentation& page)
{
    const CRect r = page.GetRect();
    const bool selected = page.IsSelected();
    const TObj::CUnicodeString title = page.GetTitle(m_scene->ViewMode);
    CRect titleRect = page.GetTitleRect();
    // Stored on the page as a by-product of painting: a title 120 wide in a rectangle of 100 is
    // marked as truncated. It is measured with the font already selected in the context, the same
    // one DrawText uses below.
    page.SetTitleTruncated(titleRect.Width() < dc.GetTextExtent(title).cx);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    // The text is drawn with a transparent background, so the old title has to be cleared first.
    dc.FillSolidRect(titleRect, background);
    const COLORREF oldText = dc.SetTextColor(selected ? SELECTED_TITLE : GetSysColor(COLOR_WINDOWTEXT));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // DT_NOPREFIX keeps an ampersand in a title as a character instead of turning it into an
    // underline.
    dc.DrawText(title, &titleRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);

    CPen pen(PS_SOLID, FRAME_PEN, selected ? SELECTED_FRAME : PLAIN_FRAME);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    // Set 2 pixels outside the page on every side: a page at (100, 100)-(300, 400) gets the
    // rectangle (98, 98)-(302, 402). The null brush leaves the inside alone.
    dc.Rectangle(CRect(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2));
    dc.SelectObject(oldPen);
}

// Must run after drawTitleAndFrame, since a bracket may first rub out a piece of the page frame.
void CPagePainter::drawDocumentMarks(Ostra::CDC& dc, CPagePresentation& page)
{
    const CShellSettings& settings = GetShellSettings();
    for (const CDocumentBracket& bracket : page.GetDocumentBrackets(m_scene->ViewMode)) {
        const CBracketStrokes strokes = GetBracketStrokes(page.GetRect(), bracket);
        // The stroke uses the window background colour and the frame's own pen width, so the frame
        // line disappears where the bracket asks for it.
        if (strokes.Erase) {
            CPen erase(PS_SOLID, FRAME_PEN, GetSysColor(COLOR_BTNFACE));
            CPen* old = dc.SelectObject(&erase);
            dc.MoveTo(strokes.EraseFrom.x, strokes.EraseFrom.y);
            dc.LineTo(strokes.EraseTo.x, strokes.EraseTo.y);
            dc.SelectObject(old);
        }
        // Any colour kind other than the two matched ones falls through to EtalonDocumentColor.
        const COLORREF color = bracket.Color == BC_CorrectMatched ? settings.CorrectMatchedColor
            : bracket.Color == BC_IncorrectMatched                 ? settings.IncorrectMatchedColor
                                                                   : settings.EtalonDocumentColor;
        // GDI honours end caps and joins only on geometric pens; square caps and mitred joins give
        // the bracket sharp corners.
        CPen pen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, FRAME_PEN, color);
        CPen* old = dc.SelectObject(&pen);
        for (const CArray<TObj::CPoint>& line : strokes.Lines) dc.Polyline(line.GetPtr(), line.Size());
        dc.SelectObject(old);
    }
}

// The page picture and each shape's colours combined by a bitwise AND (black text stays black,
// white paper takes the colour), only within the paint's clip: the work is the size of what is
// repainted, never the size of the area itself. Within one shape later fills replace earlier ones
// (a border, then its inside); shapes combine with each other as they combine with the page.
void CPagePainter::andFill(Ostra::CDC& dc, int index, const CArray<CFillShape>& shapes)
{
    // What is worked on is the overlap of three rectangles: the union of all fills, the clip and
    // the page. Fills that hang over the page's edge are cut off there.
    CRect clip;
    dc.GetClipBox(&clip);
    CRect reach;
    for (const CFillShape& shape : shapes)
        for (const auto& fill : shape) reach.UnionRect(reach, fill.first);
    CRect area;
    // Leaves before any bitmap is made when nothing of the shapes is to be repainted.
    if (!area.IntersectRect(reach, clip) || !area.IntersectRect(area, m_strip.GetPageRects()[index])) return;
    // Searched with find so that a page without a picture does not gain an empty entry.
    const auto held = m_pictures.find(m_strip.FindPresentation(index));
    const Ostra::CBitmap* picture = held != m_pictures.end() ? held->second.Bitmap.get() : nullptr;
    Ostra::CBitmap pageBits, maskBits;
    if (!pageBits.CreateBitmap(area.Width(), area.Height()) || !maskBits.CreateBitmap(area.Width(), area.Height())) return;
    Ostra::CDC pageDC, maskDC;
    pageDC.CreateCompatibleDC(&dc);
    maskDC.CreateCompatibleDC(&dc);
    Ostra::CBitmap* oldPage = pageDC.SelectObject(&pageBits);
    Ostra::CBitmap* oldMask = maskDC.SelectObject(&maskBits);
    // White is neutral under AND, so with no picture the shapes show in their plain colours.
    pageDC.FillSolidRect(CRect(0, 0, area.Width(), area.Height()), RGB(255, 255, 255));
    if (picture) {
        const CRect at = m_strip.GetPageRects()[index];
        // The memory bitmap starts at the area's corner, so the picture is shifted back by the
        // distance between the two: with the page at 100 and the area at 130 it is drawn at -30.
        pageDC.DrawBitmap(*picture, CRect(at.left - area.left, at.top - area.top, at.left - area.left + picture->GetSize().cx,
                                          at.top - area.top + picture->GetSize().cy));
    }
    for (const CFillShape& shape : shapes) {
        CRect bounds;
        for (const auto& fill : shape) bounds.UnionRect(bounds, fill.first);
        if (!bounds.IntersectRect(bounds, area)) continue;
        bounds.OffsetRect(-area.left, -area.top);
        // The mask is reused for each shape, so its bounds are wiped to white first. Gaps between
        // a shape's rectangles then stay white and leave the page there unchanged.
        maskDC.FillSolidRect(bounds, RGB(255, 255, 255));
        for (const auto& fill : shape) {
            CRect part;
            if (!part.IntersectRect(fill.first, area)) continue;
            part.OffsetRect(-area.left, -area.top);
            // Plain overwriting is what lets an inside fill replace the border beneath it before
            // anything touches the page.
            maskDC.FillSolidRect(part, fill.second);
        }
        // Overlapping shapes darken each other whatever their order: 0xFFF0F0 AND 0xF0FFF0 gives
        // 0xF0F0F0.
        pageDC.BitBlt(bounds.left, bounds.top, bounds.Width(), bounds.Height(), &maskDC, bounds.left, bounds.top, SRCAND);
    }
    // Replaces whatever the context held in this area, the picture drawn by paintPage included,
    // with the mixed result.
    dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &pageDC, 0, 0, SRCCOPY);
    // The bitmaps are taken out of the memory contexts before either is destroyed.
    pageDC.SelectObject(oldPage);
    maskDC.SelectObject(oldMask);
}

// Search areas of active element boxes, white-gap areas and the bands of edited relations: filled
// areas under the outlines.
void CPagePainter::drawAreas(Ostra::CDC& dc, int index)
{
    CPagePresentation* page = m_strip.GetPresentation(index);
    const CShellSettings& settings = GetShellSettings();
    const bool bw = settings.ShouldShowImageInBW;
    // Two lists are gathered from all layers: shapes go to andFill in a single call, and hatched
    // is drawn after it, since the copy at the end of andFill would cover the hatches.
    CArray<CFillShape> shapes;
    CArray<std::pair<CRect, COLORREF>> hatched;
    // A search area: its rectangles with a border of the pen's width around their union, shaded
    // on a black-and-white page and hatched over a colour one.
    const auto addSearchArea = [&](const CArray<CRect>& rects, int pen, bool active) {
        // All the enlarged rectangles are added before any inside, so inner borders vanish. With a
        // pen of 1, rectangles spanning 0-50 and 50-100 give borders over -1 to 51 and 49 to 101;
        // the insides then replace 0 to 100 and only the outer edge remains. On a colour page the
        // inside is white, which leaves the picture as it is under the hatch.
        CFillShape shape;
        for (CRect r : rects) {
            r.InflateRect(pen, pen);
            shape.Add({r, settings.HypothesisAreaColor});
        }
        for (const CRect& r : rects) {
            if (bw) shape.Add({r, LightenColor(settings.HypothesisAreaColor, active ? 2 : 3)});
            else shape.Add({r, RGB(255, 255, 255)}), hatched.Add({r, settings.HypothesisAreaColor});
        }
        shapes.Add(shape);
    };
    // The shown hypothesis's search area lies under every box; its table cells are filled.
    if (CLayoutPresentation* hypotheses = page->GetLayer(CPageLayers::LS_Hypotheses))
        for (int i = hypotheses->GetCount() - 1; i >= 0; i--) {
            CBoxPresentation* box = hypotheses->GetAt(i);
            if (!box->IsVisible()) continue;
            if (auto* area = dynamic_cast<CHypothesisAreaBox*>(box)) {
                CArray<CRect> rects;
                area->GetViewRects(rects);
                addSearchArea(rects, box->GetPenWidth(), box->IsActive());
            } else if (auto* cell = dynamic_cast<CHypothesisTableBodyCellBox*>(box)) {
                // The cell's region need not be one rectangle, so it is split into bands that
                // together form a single shape.
                CArray<CRect> bands;
                cell->GetViewRegion().GetBands(bands);
                CFillShape shape;
                for (const CRect& band : bands) shape.Add({band, cell->GetFillColor()});
                shapes.Add(shape);
            }
        }
    // What the matcher added or missed: filled on a black-and-white page, hatched over colour.
    for (CPageLayers::TSlot slot : {CPageLayers::LS_Blocks, CPageLayers::LS_Elements}) {
        CLayoutPresentation* layer = page->GetLayer(slot);
        // A missing layer starts the index at -1, so the loop does not run.
        for (int i = layer ? layer->GetCount() - 1 : -1; i >= 0; i--) {
            auto* box = dynamic_cast<CDifferenceBox*>(layer->GetAt(i));
            if (!box || !box->IsVisible()) continue;
            const COLORREF fill = box->IsActive() ? box->GetFillColor() : LightenColor(box->GetFillColor(), 2);
            CFillShape shape;
            for (const CRect& r : box->GetDifferenceRects()) {
                CRect view = page->Coordinates().LayoutRectToView(page->Coordinates().ImageRectToLayout(r));
                // Fills leave out the right and bottom edges, so a rectangle from 10 to 20 would
                // cover 10 to 19; widened by one it also covers 20.
                view.right++, view.bottom++;
                if (bw) shape.Add({view, fill});
                else hatched.Add({view, box->GetFillColor()});
            }
            if (!shape.IsEmpty()) shapes.Add(shape);
        }
    }
    // Adds to the same list, so table cells, column parts and pre-recognition frames are mixed in
    // the same pass.
    addTableAndAreaFills(*page, shapes);
    // Found objects are tinted on a black-and-white page, stronger when active.
    if (CLayoutPresentation* objects = page->GetLayer(CPageLayers::LS_ImageObjects); objects && bw)
        for (int i = objects->GetCount() - 1; i >= 0; i--) {
            auto* box = dynamic_cast<CImageObjectBox*>(objects->GetAt(i));
            if (!box || !box->IsVisible()) continue;
            const CImageObjectOutline outline = box->GetOutline(true);
            shapes.Add(CFillShape{{outline.Rect, outline.Fill}});
        }
    for (CPageLayers::TSlot slot : {CPageLayers::LS_Blocks, CPageLayers::LS_Elements}) {
        CLayoutPresentation* layer = page->GetLayer(slot);
        if (!layer) continue;
        for (int i = layer->GetCount() - 1; i >= 0; i--) {
            auto* box = dynamic_cast<CTemplateObjectBox*>(layer->GetAt(i));
            if (!box || !box->IsVisible()) continue;
            const int pen = box->GetPenWidth();
            if (auto* gap = dynamic_cast<CAlterableWhiteGapBox*>(box)) {
                CRect outer = gap->GetSearchAreaViewRect();
                outer.right++, outer.bottom++;
                CRect inner = outer;
                inner.DeflateRect(pen, pen);
                // The smaller second fill replaces the middle of the first, leaving a border as
                // wide as the box's pen.
                shapes.Add(CFillShape{{outer, settings.HypothesisAreaColor},
                    {inner, LightenColor(settings.HypothesisAreaColor, box->IsActive() ? 2 : 3)}});
            }
            if (box->IsActive() && box->IsSearchAreaShown()) {
                CArray<CRect> rects;
                box->GetSearchArea()->GetRects(rects);
                addSearchArea(rects, pen, false);
            }
            CArray<const CRelation*> relations;
            box->GetShownRelations(relations);
            for (const CRelation* relation : relations) {
                CRect band = page->Coordinates().LayoutRectToView(box->GetRelationBand(*relation));
                // Tested before the widening below, which would turn an empty band into one a
                // pixel wide.
                if (band.IsRectEmpty()) continue;
                band.right++, band.bottom++;
                // Border and inside are chosen by separate tests: the border by the view mode, the
                // inside by whether exactly one relation is highlighted. With ViewMode 1 and two
                // highlighted relations, a RemoveAreaColor border surrounds a lightened
                // AddAreaColor.
                const COLORREF frame = m_scene->ViewMode == 1 ? settings.RemoveAreaColor : settings.AddAreaColor;
                const COLORREF fill = highlighted().Size() == 1 ? settings.RemoveAreaColor : settings.AddAreaColor;
                CRect inner = band;
                inner.DeflateRect(pen, pen);
                shapes.Add(CFillShape{{band, frame}, {inner, LightenColor(fill, 3)}});
            }
        }
    }
    // Over the elements: where the edited relations together allow the element.
    if (page->GetLayer(CPageLayers::LS_Elements) && !highlighted().IsEmpty()) {
        CRect area = page->Coordinates().LayoutRectToView(page->GetRelationArea());
        if (!area.IsRectEmpty()) {
            area.right++, area.bottom++;
            CRect inner = area;
            inner.DeflateRect(1, 1);
            shapes.Add(CFillShape{{area, m_scene->ViewMode == 1 ? settings.RemoveAreaColor : settings.AddAreaColor},
                {inner, LightenColor(settings.RemoveAreaColor, 3)}});
        }
    }
    // Runs even when hatches follow, because search areas on a colour page put their border in one
    // list and their hatch in the other.
    if (!shapes.IsEmpty()) andFill(dc, index, shapes);
    if (hatched.IsEmpty()) return;
    // On a colour page an area is a hatch over the picture.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect clip;
    dc.GetClipBox(&clip);
    for (const auto& [r, color] : hatched) {
        // The colour decides the pattern: HypothesisAreaColor gives horizontal lines, any other
        // colour a diagonal cross.
        CBrush hatch(color == settings.HypothesisAreaColor ? HS_HORIZONTAL : HS_DIAGCROSS, color);
        CRect part;
        // Cutting the rectangle to the clip does not shift the pattern, as GDI aligns hatches to
        // the context's brush origin and not to the filled rectangle.
        if (part.IntersectRect(r, clip)) dc.FillRect(part, &hatch);
    }
    dc.SetBkMode(oldMode);
}

// Serves both drawBoxes and the active boxes in Paint, so the kinds that have no outline are
// turned away here for both.
void CPagePainter::drawBox(Ostra::CDC& dc, CBoxPresentation& box)
{
    // Areas are drawn with the page's fills and hatches, not as outlines.
    if (box.GetViewRegion().IsEmpty() || box.GetKind() == BK_HypothesisArea || box.GetKind() == BK_PrerecognitionArea) return;
    if (box.GetKind() == BK_ImageObject) {
        // The tint under a found object is part of the page's fills (drawAreas).
        const CImageObjectOutline outline = static_cast<CImageObjectBox&>(box).GetOutline(GetShellSettings().ShouldShowImageInBW);
        CPen pen(CImageObjectOutline::PenStyle, outline.PenWidth, outline.PenColor);
        CPen* old = dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(outline.Rect);
        dc.SelectObject(old);
        return;
    }
    // Column captions stand centred just above a table's top edge.
    drawTableParts(dc, box);
    CArray<TObj::CPoint> points;
    box.GetOutlinePoints(points);
    // Repeats the first point to close the outline, which needs at least one point.
    points.Add(points[0]);
    CPen pen(PS_INSIDEFRAME, box.GetPenWidth(), box.GetColor());
    CPen* old = dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Polyline(points.GetPtr(), points.Size());
    // An active box shows its corners as white squares in its outline's pen; cells, hypotheses
    // and differences mark themselves by their fill instead.
    if (box.IsActive() && std::find(std::begin(KINDS_WITH_HANDLES), std::end(KINDS_WITH_HANDLES), box.GetKind()) != std::end(KINDS_WITH_HANDLES)) {
        dc.SelectStockObject(WHITE_BRUSH);
        // The loop stops before the repeated closing point, so four corners give four handles. A
        // corner at (50, 50) gets the rectangle from 47 to 53 both ways.
        for (int i = 0; i + 1 < points.Size(); i++) dc.Rectangle(CRect(points[i].x - 3, points[i].y - 3, points[i].x + 3, points[i].y + 3));
    }
    dc.SelectObject(old);
}

void CPagePainter::drawBoxes(Ostra::CDC& dc, CPagePresentation& page)
{
    CRect clip;
    dc.GetClipBox(&clip);
    // Later slots are drawn over earlier ones: found objects lie lowest and hypotheses highest.
    for (CPageLayers::TSlot slot : {CPageLayers::LS_ImageObjects, CPageLayers::LS_Elements, CPageLayers::LS_Blocks, CPageLayers::LS_Hypotheses}) {
        CLayoutPresentation* layer = page.GetLayer(slot);
        if (!layer) continue;
        // The first box ends up on top.
        for (int i = layer->GetCount() - 1; i >= 0; i--) {
            // Active boxes are left to Paint, and boxes outside the clip are skipped to keep small
            // repaints cheap.
            CBoxPresentation* box = layer->GetAt(i);
            CRect common;
            if (!box->IsVisible() || box->IsActive() || box->GetKind() == BK_HypothesisArea
                || !common.IntersectRect(box->GetBoundingRect(), clip))
                continue;
            drawBox(dc, *box);
        }
    }
}

// ---- Idle loading ----

// ---- Drawing ----

void CPagePainter::drawCaptions(CDC& dc, const CArray<CTableCaption>& captions, COLORREF color)
{
    if (captions.IsEmpty()) return;
    // Makes the font on first need, with the window and zoom last given to RebuildBoxFont, or none
    // and 100 percent if it was never called. If that fails, the captions use the font already
    // selected in the context.
    if (!m_boxFont) RebuildBoxFont(m_measureWindow, m_fontPercent);
    CFont* oldFont = m_boxFont ? dc.SelectObject(m_boxFont.get()) : nullptr;
    const COLORREF oldText = dc.SetTextColor(color);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.SetTextAlign(TA_BOTTOM);
    // Copied because DrawText takes a pointer to a rectangle it may change.
    for (CTableCaption caption : captions)
        dc.DrawText(caption.Name, &caption.Rect, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    if (m_boxFont) dc.SelectObject(oldFont);
}

// Gathers lines and captions from whichever table type the box is into one grid, so the drawing
// below is shared. A box of another type returns untouched, which lets drawBox call this for every
// outlined box.
void CPagePainter::drawTableParts(CDC& dc, CBoxPresentation& box)
{
    CTableGrid grid;
    if (auto* body = dynamic_cast<CTemplateObjectTableBox*>(&box)) body->GetGrid(grid);
    else if (auto* block = dynamic_cast<CTemplateObjectTableBlockBox*>(&box)) block->GetGrid(grid);
    else if (auto* hypothesis = dynamic_cast<CHypothesisTableBodyBox*>(&box)) hypothesis->GetColumnCaptions(grid.Captions);
    else if (auto* editable = dynamic_cast<CAlterableTableBlockBox*>(&box)) {
        CArray<CColumnShapePaint> columns;
        // The lines go straight into the grid, while captions are picked out of the columns that
        // have one.
        editable->GetShapesPaint(columns, grid.Lines);
        for (const CColumnShapePaint& column : columns)
            if (column.HasCaption) grid.Captions.Add(column.Caption);
    } else {
        return;
    }
    if (!grid.Lines.IsEmpty()) {
        CPen pen(PS_INSIDEFRAME, box.GetPenWidth(), box.GetColor());
        CPen* old = dc.SelectObject(&pen);
        for (const CTableLine& line : grid.Lines) {
            dc.MoveTo(line.From.x, line.From.y);
            dc.LineTo(line.To.x, line.To.y);
        }
        dc.SelectObject(old);
    }
    drawCaptions(dc, grid.Captions, box.GetColor());
}

// Contributes fills without drawing anything; drawAreas passes the list to andFill afterwards.
void CPagePainter::addTableAndAreaFills(CPagePresentation& page, CArray<CFillShape>& shapes)
{
    for (CPageLayers::TSlot slot : {CPageLayers::LS_Blocks, CPageLayers::LS_Elements}) {
        CLayoutPresentation* layer = page.GetLayer(slot);
        for (int i = layer ? layer->GetCount() - 1 : -1; i >= 0; i--) {
            CBoxPresentation* box = layer->GetAt(i);
            if (!box->IsVisible()) continue;
            if (auto* cell = dynamic_cast<CTemplateObjectTableCellBox*>(box)) {
                CArray<TObj::CRect> bands;
                cell->GetViewRegion().GetBands(bands);
                CFillShape shape;
                for (const TObj::CRect& band : bands) shape.Add({band, cell->GetFillColor()});
                shapes.Add(shape);
            } else if (auto* table = dynamic_cast<CAlterableTableBlockBox*>(box)) {
                // Each part framed in the box's colour; the shared frames are the vertical splitters.
                CArray<CColumnShapePaint> columns;
                // GetShapesPaint delivers these together with the columns, but they are not used
                // here: drawTableParts strokes them later.
                CArray<CTableLine> lines;
                table->GetShapesPaint(columns, lines);
                for (const CColumnShapePaint& column : columns) {
                    TObj::CRect inner = column.Rect;
                    inner.DeflateRect(table->GetPenWidth(), table->GetPenWidth());
                    // With a pen of 2, a column from 0 to 100 keeps its frame at the edges and
                    // takes its fill from 2 to 98. Where frames of neighbouring columns overlap,
                    // the colour ANDed with itself stays the same.
                    shapes.Add(CFillShape{{column.Rect, table->GetColor()}, {inner, column.Fill}});
                }
            }
        }
    }
    // The frame of each pre-recognition area around the union of its rectangles.
    CLayoutPresentation* objects = page.GetLayer(CPageLayers::LS_ImageObjects);
    for (int i = objects ? objects->GetCount() - 1 : -1; i >= 0; i--) {
        auto* area = dynamic_cast<CPrerecognitionAreaBox*>(objects->GetAt(i));
        if (!area || !area->IsVisible()) continue;
        const int pen = area->GetPenWidth();
        for (int which : AREA_ORDER) {
            const CArray<TObj::CRect>& rects = area->GetViewRects(which);
            if (rects.IsEmpty()) continue;
            // One shape for each kind of area: the white insides clear inner borders within that
            // kind but cannot erase the frame of another.
            CFillShape shape;
            for (TObj::CRect r : rects) {
                r.InflateRect(pen, pen);
                shape.Add({r, GetShellSettings().HypothesisAreaColor});
            }
            // White leaves the page as it is; the hatch inside is added by
            // drawPrerecognitionHatches.
            for (const TObj::CRect& r : rects) shape.Add({r, RGB(255, 255, 255)});
            shapes.Add(shape);
        }
    }
}

// Has to follow drawAreas, whose opaque copy would otherwise cover these lines.
void CPagePainter::drawPrerecognitionHatches(CDC& dc, CPagePresentation& page)
{
    CLayoutPresentation* objects = page.GetLayer(CPageLayers::LS_ImageObjects);
    if (!objects) return;
    TObj::CRect clip;
    dc.GetClipBox(&clip);
    // In transparent mode the page stays visible between the hatch lines; in opaque mode GDI would
    // fill the gaps with the background colour.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < objects->GetCount(); i++) {
        auto* area = dynamic_cast<CPrerecognitionAreaBox*>(objects->GetAt(i));
        if (!area || !area->IsVisible()) continue;
        for (int which : AREA_ORDER) {
            // The pattern tells the three kinds apart, as they share the area's one colour.
            CBrush hatch(AREA_HATCHES[which], area->GetColor());
            // Rectangle by rectangle, and only where the paint reaches.
            for (const TObj::CRect& r : area->GetViewRects(which)) {
                TObj::CRect part;
                if (part.IntersectRect(r, clip)) dc.FillRect(part, &hatch);
            }
        }
    }
    dc.SetBkMode(oldMode);
}

// ---- The table block's menu and commands ----
