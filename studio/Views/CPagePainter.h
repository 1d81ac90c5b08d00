#pragma once
// Paints the page strip into a device context in document pixels: each page's picture, title,
// frame and document brackets, the filled and hatched areas, the boxes of its layers and its
// relations; then the active boxes and the tool's feedback on top. It keeps the screen picture
// of each page's rendering and the font of box captions; it changes nothing of the pages but
// building the layers of a page it paints.
#include <map>
#include <memory>

#include "Layout/CClickOperation.h"
#include "Layout/CPageStrip.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/CBitmap.h"
#include "ostra/CFont.h"

namespace Ostra {
class CDC;
class CWindow;
}
struct CTableCaption;

class CPagePainter : public IPicturePieceTarget {
public:
    // What a paint shows beside the pages.
    struct CScene {
        int ViewMode = 1;
        unsigned ShowMode = 3;
        // The relations being edited elsewhere (null: none).
        const TObj::CArray<CRelation>* HighlightedRelations = nullptr;
        TObj::CArray<TObj::CPtr<CBoxPresentation>> ActiveBoxes;
        CToolFeedback Feedback;
    };

    explicit CPagePainter(CPageStrip& strip);
    ~CPagePainter();

    // Paints what of the strip lies in the context's clip box.
    void Paint(Ostra::CDC& dc, const CScene& scene);
    // The screen picture of a page goes (its rendering changed, or the page left).
    void ForgetPicture(const CPagePresentation* page);
    void ForgetAllPictures();
    // The font of box captions: the desktop's font scaled with the zoom; the window measures the
    // height of a line of box text with it.
    void RebuildBoxFont(Ostra::CWindow* measureIn, int zoomPercent);
    Ostra::CFont* GetBoxFont() const { return m_boxFont.get(); }

    // IPicturePieceTarget: a rendered piece is shown at once, during the paint that asked for it.
    void DrawPiece(const TObj::CPoint& at, const Image::CBitmap& piece) override;
    // A large page at a large zoom takes seconds to draw: Escape held down stops it.
    bool KeepDrawing() override;

private:
    struct CPicture {
        std::unique_ptr<Ostra::CBitmap> Bitmap;
        // The rendering it was made from, held so that a new rendering can never be mistaken for it.
        TObj::CPtr<Image::CBitmap> Source;
    };
    using CFillShape = TObj::CArray<std::pair<TObj::CRect, TObj::COLORREF>>;

    CPageStrip& m_strip;
    std::map<const CPagePresentation*, CPicture> m_pictures;
    std::unique_ptr<Ostra::CFont> m_boxFont;
    Ostra::CWindow* m_measureWindow = nullptr;
    int m_fontPercent = 100;
    const CScene* m_scene = nullptr;
    Ostra::CDC* m_paintDC = nullptr;

    const TObj::CArray<CRelation>& highlighted() const;
    void paintPage(Ostra::CDC& dc, int index);
    void drawTitleAndFrame(Ostra::CDC& dc, CPagePresentation& page);
    void drawDocumentMarks(Ostra::CDC& dc, CPagePresentation& page);
    void drawAreas(Ostra::CDC& dc, int index);
    // The page picture and the shapes' colours combined by a bitwise AND.
    void andFill(Ostra::CDC& dc, int index, const TObj::CArray<CFillShape>& shapes);
    void drawBoxes(Ostra::CDC& dc, CPagePresentation& page);
    void drawBox(Ostra::CDC& dc, CBoxPresentation& box);
    void drawRelations(Ostra::CDC& dc, CPagePresentation& page);
    // Grid lines, splitters and column captions over a table box's outline.
    void drawTableParts(Ostra::CDC& dc, CBoxPresentation& box);
    void drawCaptions(Ostra::CDC& dc, const TObj::CArray<CTableCaption>& captions, TObj::COLORREF color);
    // Cells and column parts combined with the page, and the frames of the pre-recognition areas.
    void addTableAndAreaFills(CPagePresentation& page, TObj::CArray<CFillShape>& shapes);
    // The pre-recognition areas hatched over the page, within the repainted part only.
    void drawPrerecognitionHatches(Ostra::CDC& dc, CPagePresentation& page);
    void drawFeedback(Ostra::CDC& dc, const CToolFeedback& feedback);
};
