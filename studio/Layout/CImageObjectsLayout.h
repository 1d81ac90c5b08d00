#pragma once
// What the engine itself found on the page image (text objects, recognition lines, separators,
// image objects, barcodes), one read-only box each. The view decides which kinds are visible by
// a mask of kind bits.
#include "Layout/CLayoutPresentation.h"

// Kinds of found objects: their colours, names and mask bits.
struct CImageObjectKind {
    int Kind;
    TObj::COLORREF (*Color)();
    const char* NameKey;
    unsigned MaskBit;
};
// The row of a kind; a kind outside 0 to 4 is an internal error.
const CImageObjectKind& GetImageObjectKind(int kind);

// How a found object is drawn: its rectangle framed inside with square corners, and over a
// black-and-white page tinted (combined with the page by AND, so the print stays dark).
struct CImageObjectOutline {
    // Inside frame with square end caps, in the pen style bits of the drawing layer.
    static constexpr unsigned PenStyle = 0x106;
    TObj::CRect Rect;  // view pixels
    int PenWidth = 1;
    TObj::COLORREF PenColor = 0;
    bool Filled = false;
    TObj::COLORREF Fill = 0;
};

class CImageObjectBox : public CBoxPresentation {
public:
    CImageObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer);

    int GetKind() const override { return BK_ImageObject; }
    bool CanBeHidden() const override { return false; }
    void FillPropertyList(CPropertyRowList& rows) override;
    // The kind of the object the engine found.
    int GetObjectKind() const { return m_kind; }
    // `blackAndWhite`: the page is shown in black and white, where the tint marks the object and
    // a thin frame is enough; over a colour page the frame alone marks it, wider while active.
    CImageObjectOutline GetOutline(bool blackAndWhite) const;

private:
    int m_kind;
};

// The parts of the page that pre-recognition read (when image objects were extracted), read at
// run time, and is to read (the project's pre-recognition area on this page): one box per page,
// shown while the setting "ShouldShowPrerecognitionArea" is on, never hidden by hand. Its outline
// is the rectangle around the three.
class CPrerecognitionAreaBox : public CBoxPresentation {
public:
    enum TArea { PA_Prerecognized = 0, PA_Runtime = 1, PA_ToBePrerecognized = 2, PA_Count = 3 };

    // `toBeRead` in image pixels; empty when the project sets no area.
    CPrerecognitionAreaBox(MorvathStudio::IPrerecognitionAreaBox* area, CLayoutPresentation* layer, const TObj::CRect& toBeRead);

    int GetKind() const override { return BK_PrerecognitionArea; }
    bool CanBeHidden() const override { return false; }
    void RecalcViewRegion() override;
    // Three groups, one per area: its rectangles (stacked ones joined) with their width and
    // height, or the empty-area text; then the engine's own rows.
    void FillPropertyList(CPropertyRowList& rows) override;
    // The rectangles of an area in image pixels, and in view pixels as drawn.
    void GetImageRects(int area, TObj::CArray<TObj::CRect>& rects) const;
    const TObj::CArray<TObj::CRect>& GetViewRects(int area) const { return m_view[area]; }

private:
    TObj::CRect m_toBeRead;
    TObj::CArray<TObj::CRect> m_view[PA_Count];
};

// The pre-recognition area the project's settings give for an image of `imageRect` at `dpi`, in
// image pixels; empty without a project or without such settings.
TObj::CRect GetProjectPrerecognitionRect(const TObj::CRect& imageRect, int dpi);

class CImageObjectsLayout : public CLayoutPresentation {
public:
    using CLayoutPresentation::CLayoutPresentation;

    // One box per object, all hidden; a null collection (a page not analysed) gives none. Then
    // the page's pre-recognition area (none when `area` is null), hidden too; `toBeRead` is the
    // project's area on the page in image pixels.
    void Build(MorvathStudio::IBoxes* objects, MorvathStudio::IPrerecognitionAreaBox* area = nullptr, const TObj::CRect& toBeRead = {});
    // Shows exactly the boxes whose kind's bit is in the mask, and the pre-recognition area
    // while its setting is on.
    void ApplyObjectKindMask(unsigned mask);
    void ShowPrerecognitionArea(bool show);
};
