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

class CImageObjectBox : public CBoxPresentation {
public:
    CImageObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer);

    int GetKind() const override { return BK_ImageObject; }
    bool CanBeHidden() const override { return false; }
    void FillPropertyList(CPropertyRowList& rows) override;
    // The kind of the object the engine found.
    int GetObjectKind() const { return m_kind; }

private:
    int m_kind;
};

// The part of the page that pre-recognition read: one box per page, shown while the setting
// "ShouldShowPrerecognitionArea" is on, never hidden by hand.
class CPrerecognitionAreaBox : public CBoxPresentation {
public:
    CPrerecognitionAreaBox(MorvathStudio::IPrerecognitionAreaBox* area, CLayoutPresentation* layer);

    int GetKind() const override { return BK_PrerecognitionArea; }
    bool CanBeHidden() const override { return false; }
    void FillPropertyList(CPropertyRowList& rows) override;
};

class CImageObjectsLayout : public CLayoutPresentation {
public:
    using CLayoutPresentation::CLayoutPresentation;

    // One box per object, all hidden; a null collection (a page not analysed) gives none. Then
    // the page's pre-recognition area (none when `area` is null), hidden too.
    void Build(MorvathStudio::IBoxes* objects, MorvathStudio::IPrerecognitionAreaBox* area = nullptr);
    // Shows exactly the boxes whose kind's bit is in the mask, and the pre-recognition area
    // while its setting is on.
    void ApplyObjectKindMask(unsigned mask);
    void ShowPrerecognitionArea(bool show);
};
