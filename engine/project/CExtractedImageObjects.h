#pragma once
// The image objects of a page as boxes the image view shows: words (text objects), recognition
// lines, separators, pictures, inverted areas and check marks (image objects) and barcodes,
// made from the page's stored analysis; and the box of the area that was recognised. Regions
// are in image pixels.
#include "FormLayout/PageAnalysis.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IBox.h"

namespace MorvathStudio {

class CExtractedObjectBox : public IBox, public IExtractedImageObject, public ITextImageObject {
public:
    CExtractedObjectBox(int kind, TObj::CPtr<Image::IRegion> region, TObj::CUnicodeString text,
        TObj::CArray<CBoxProperty> properties);

    Image::IRegion* GetRegion() const override { return m_region; }
    // Found objects are not edited.
    void SetRegion(const Image::IRegion*) override { TOBJ_INTERNAL_ERROR(); }
    ITemplateObject* GetTemplateObject() const override { return nullptr; }
    bool IsNotPresent() const override { return false; }
    const TObj::CArray<CBoxProperty>* GetExtraProperties() const override { return &m_properties; }
    int GetKind() const override { return m_kind; }
    TObj::CUnicodeString GetText() const override { return m_text; }

private:
    int m_kind;
    TObj::CPtr<Image::IRegion> m_region;
    TObj::CUnicodeString m_text;
    TObj::CArray<CBoxProperty> m_properties;
};

class CExtractedImageObjects : public IBoxes {
public:
    // The objects of `analysis`, which was made of the page image as it is (no corrections), on
    // an image of `xResolution` x `yResolution` dots per inch.
    CExtractedImageObjects(const FormLayout::CPageAnalysis& analysis, int xResolution, int yResolution);

    int GetSize() const override { return m_boxes.Size(); }
    IBox* GetAt(int index) const override { return index >= 0 && index < m_boxes.Size() ? m_boxes[index].Ptr() : nullptr; }

private:
    TObj::CArray<TObj::CPtr<CExtractedObjectBox>> m_boxes;
};

// The areas of the page that were recognised: when image objects were extracted, and while the
// page was matched (the matcher's own recognition).
class CPrerecognitionArea : public IBox, public IPrerecognitionAreaBox {
public:
    CPrerecognitionArea(TObj::CPtr<Image::IRegion> prerecognized, TObj::CPtr<Image::IRegion> runtime);

    Image::IRegion* GetRegion() const override { return m_union; }
    void SetRegion(const Image::IRegion*) override { TOBJ_INTERNAL_ERROR(); }
    ITemplateObject* GetTemplateObject() const override { return nullptr; }
    bool IsNotPresent() const override { return false; }
    const TObj::CArray<CBoxProperty>* GetExtraProperties() const override { return nullptr; }
    Image::IRegion* GetPrerecognizedArea() const override { return m_prerecognized; }
    Image::IRegion* GetRuntimePrerecognizedArea() const override { return m_runtime; }

private:
    TObj::CPtr<Image::IRegion> m_prerecognized;
    TObj::CPtr<Image::IRegion> m_runtime;
    TObj::CPtr<Image::IRegion> m_union;
};

// A rectangle in dots of the analysis as a rectangle of image pixels.
TObj::CRect AnalysisToImage(const TObj::CRect& dots, int xResolution, int yResolution);

} // namespace MorvathStudio
