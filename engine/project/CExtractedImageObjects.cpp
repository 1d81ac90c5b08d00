/*
 * Turns a page's stored analysis into a flat list of boxes in image pixels. The constructor of
 * CExtractedImageObjects walks words, lines, separators, components and barcodes in that order,
 * converts each rectangle with AnalysisToImage and wraps it with a kind, a text and display
 * properties, so the list is grouped by kind. CPrerecognitionArea stands apart: it joins two
 * regions it is given into one box.
 */
#include "CExtractedImageObjects.h"

#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// An empty rectangle gives an empty region rather than null, so a box still has a region to
// return.
TObj::CPtr<Image::IRegion> regionOf(const TObj::CRect& rect)
{
    TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
    if (!rect.IsRectEmpty())
        region->SetRect(rect);
    return region;
}

// Names of the component classes shown with an image object.
const char16_t* const ClassNames[] = {u"Text", u"Punctuation", u"Picture", u"Inverted", u"Check mark"};

TObj::CUnicodeString number(int value)
{
    return TObj::CUnicodeString(std::to_string(value));
}

} // namespace

// Left and right scale by the horizontal resolution, top and bottom by the vertical one, as the
// two may differ. Each edge is converted on its own rather than as a width or height, so two boxes
// that share an edge in dots still share it in pixels.
TObj::CRect AnalysisToImage(const TObj::CRect& dots, int xResolution, int yResolution)
{
    return TObj::CRect(FormLayout::DotsToPixels(dots.left, xResolution), FormLayout::DotsToPixels(dots.top, yResolution),
        FormLayout::DotsToPixels(dots.right, xResolution), FormLayout::DotsToPixels(dots.bottom, yResolution));
}

CExtractedObjectBox::CExtractedObjectBox(int kind, TObj::CPtr<Image::IRegion> region, TObj::CUnicodeString text,
    TObj::CArray<CBoxProperty> properties)
    : m_kind(kind), m_region(std::move(region)), m_text(std::move(text)), m_properties(std::move(properties))
{
}

CExtractedImageObjects::CExtractedImageObjects(const FormLayout::CPageAnalysis& analysis, int xResolution, int yResolution)
{
    auto add = [&](int kind, const TObj::CRect& dots, const TObj::CUnicodeString& text, TObj::CArray<CBoxProperty> properties) {
        m_boxes.Add(TObj::CPtr<CExtractedObjectBox>(new CExtractedObjectBox(kind,
            regionOf(AnalysisToImage(dots, xResolution, yResolution)), text, std::move(properties))));
    };
    for (const FormLayout::CAnalysisWord& word : analysis.Words) {
        TObj::CArray<CBoxProperty> properties;
        properties.Add({TObj::CUnicodeString(u"Text"), word.Text});
        properties.Add({TObj::CUnicodeString(u"Confidence"), number(word.Confidence)});
        add(EOK_Text, word.Box, word.Text, std::move(properties));
    }
    for (const FormLayout::CAnalysisLine& line : analysis.Lines) {
        TObj::CArray<CBoxProperty> properties;
        properties.Add({TObj::CUnicodeString(u"Text"), line.Text});
        add(EOK_RecognitionLine, line.Box, line.Text, std::move(properties));
    }
    for (const FormLayout::CAnalysisSeparator& separator : analysis.Separators) {
        TObj::CArray<CBoxProperty> properties;
        properties.Add({TObj::CUnicodeString(u"Direction"), TObj::CUnicodeString(separator.Vertical ? u"Vertical" : u"Horizontal")});
        properties.Add({TObj::CUnicodeString(u"Thickness"), number(separator.Thickness)});
        add(EOK_Separator, separator.Box, {}, std::move(properties));
    }
    // Letters and punctuation are shown as the words they make; the other components as
    // image objects.
    for (const FormLayout::CAnalysisComponent& component : analysis.Components) {
        // This range also guards the index into ClassNames below; the order of that array has to
        // follow the class constants.
        if (component.Class < FormLayout::IOC_Picture || component.Class > FormLayout::IOC_CheckMark)
            continue;
        TObj::CArray<CBoxProperty> properties;
        properties.Add({TObj::CUnicodeString(u"Class"), TObj::CUnicodeString(ClassNames[component.Class])});
        add(EOK_ImageObject, component.Box, {}, std::move(properties));
    }
    for (const FormLayout::CAnalysisBarcode& barcode : analysis.Barcodes) {
        TObj::CArray<CBoxProperty> properties;
        properties.Add({TObj::CUnicodeString(u"Type"), barcode.Type});
        properties.Add({TObj::CUnicodeString(u"Text"), barcode.Text});
        properties.Add({TObj::CUnicodeString(u"Orientation"), number(barcode.Orientation)});
        add(EOK_Barcode, barcode.Box, barcode.Text, std::move(properties));
    }
}

CPrerecognitionArea::CPrerecognitionArea(TObj::CPtr<Image::IRegion> prerecognized, TObj::CPtr<Image::IRegion> runtime)
    : m_prerecognized(std::move(prerecognized)), m_runtime(std::move(runtime))
{
    // Unite changes the region it is called on, so it works on a clone and m_prerecognized keeps
    // its own area. The union is made once, here, and prerecognized must not be null.
    m_union = m_prerecognized->Clone();
    m_union->Unite(m_runtime);
}

} // namespace MorvathStudio
