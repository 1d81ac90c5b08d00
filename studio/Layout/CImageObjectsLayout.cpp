/*
 * Builds the layer of objects the engine extracted from a page, with one more box for its
 * pre-recognition areas, and decides which of them are visible. An object's kind is read once,
 * when its box is made, and from then on selects a row of a fixed table with its colour, name and
 * mask bit. ApplyObjectKindMask tests that bit, while the area box follows its own setting. The
 * area box holds view-pixel rectangles for painting and fetches image-pixel ones again for its
 * property rows.
 */
#include "Layout/CImageObjectsLayout.h"

#include "Image/IRegion.h"
#include "Layout/CHypothesesLayout.h"
#include "Layout/CPageLayers.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CProject.h"
#include "Project/CPropertyRowList.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "Shared/CShellSettings.h"

using TObj::CArray;
using TObj::CRect;

namespace {
// GetImageObjectKind uses the kind as the index, so each row must stand at the position of its
// Kind. The colours are functions so that the settings are read when a colour is needed, not when
// the table is set up. Kind n has the bit 2 << n, so kind 3 has 16; bit 1 belongs to no kind.
const CImageObjectKind Kinds[] = {
    {0, [] { return GetShellSettings().TextObjectColor; }, "MSG_SH_TEXT_IMAGE_OBJECT", 2},
    {1, [] { return GetShellSettings().RecognitionLineColor; }, "MSG_SH_RECOGNITION_LINE_IMAGE_OBJECT", 4},
    {2, [] { return GetShellSettings().SeparatorColor; }, "MSG_SH_SEPARATOR_IMAGE_OBJECT", 8},
    {3, [] { return GetShellSettings().ELImageObjectColor; }, "MSG_SH_EL_IMAGE_OBJECT", 16},
    {4, [] { return GetShellSettings().BarcodeColor; }, "MSG_SH_BARCODE_IMAGE_OBJECT", 32},
};

// A free function, so that the constructor can use it in its initialiser list. A box that is no
// extracted image object is an internal error.
int KindOf(MorvathStudio::IBox* box)
{
    auto* object = dynamic_cast<MorvathStudio::IExtractedImageObject*>(box);
    TOBJ_PRESUME(object);
    return object->GetKind();
}
} // namespace

const CImageObjectKind& GetImageObjectKind(int kind)
{
    TOBJ_PRESUME(kind >= 0 && kind < static_cast<int>(std::size(Kinds)));
    return Kinds[kind];
}

CImageObjectBox::CImageObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer)
    : CBoxPresentation(box, layer), m_kind(KindOf(box))
{
    SetColor(GetImageObjectKind(m_kind).Color());
}

void CImageObjectBox::FillPropertyList(CPropertyRowList& rows)
{
    rows.Title = TObj::CMessage("MSG_SH_PROPERTY_IMAGEOBJECT_TYPE").UnicodeStr();
    rows.AddStringProperty(TObj::CMessage("MSG_SH_IMAGE_OBJECT_TYPE"), TObj::CMessage(GetImageObjectKind(m_kind).NameKey).UnicodeStr(),
        TObj::CMessage("MSG_SH_PROPERTY_IMAGEOBJECTTYPE_HINT"));
    CBoxPresentation::FillPropertyList(rows);
}

CImageObjectOutline CImageObjectBox::GetOutline(bool blackAndWhite) const
{
    CImageObjectOutline outline;
    outline.Rect = GetViewRegion().GetBoundingRect();
    // Over a black-and-white page the frame stays 1 wide even for an active box; there the tint
    // shows the difference.
    outline.PenWidth = blackAndWhite ? 1 : GetPenWidth();
    outline.PenColor = GetColor();
    outline.Filled = blackAndWhite;
    // An active box is lightened less (2 against 8) and so stands out more. Over a colour page
    // Fill keeps its default, so Filled has to be checked before using it.
    if (blackAndWhite) outline.Fill = LightenColor(GetColor(), IsActive() ? 2 : 8);
    return outline;
}

namespace {
// Runs before the base constructor, which needs the same object as an IBox.
MorvathStudio::IBox* AreaBox(MorvathStudio::IPrerecognitionAreaBox* area)
{
    auto* box = dynamic_cast<MorvathStudio::IBox*>(area);
    TOBJ_PRESUME(box);
    return box;
}
} // namespace

CPrerecognitionAreaBox::CPrerecognitionAreaBox(MorvathStudio::IPrerecognitionAreaBox* area, CLayoutPresentation* layer, const CRect& toBeRead)
    : CBoxPresentation(AreaBox(area), layer), m_toBeRead(toBeRead)
{
    SetColor(GetShellSettings().PrerecognitionAreaColor);
    // Repeats the calculation because the base constructor cannot reach this class's override, and
    // m_toBeRead and m_view do not exist yet at that point.
    RecalcViewRegion();
}

void CPrerecognitionAreaBox::GetImageRects(int area, CArray<CRect>& rects) const
{
    rects.DeleteAll();
    auto* engine = dynamic_cast<MorvathStudio::IPrerecognitionAreaBox*>(GetEngineBox());
    TOBJ_PRESUME(engine && area >= 0 && area < PA_Count);
    if (area == PA_ToBePrerecognized) {
        // An unset area gives an empty list, not a list with one empty rectangle; the property
        // rows rely on this to show the empty-area text.
        if (!m_toBeRead.IsRectEmpty()) rects.Add(m_toBeRead);
        return;
    }
    const Image::IRegion* region = area == PA_Prerecognized ? engine->GetPrerecognizedArea() : engine->GetRuntimePrerecognizedArea();
    // The engine may have no region for this area; the list then stays empty.
    if (region) region->GetRects(rects);
}

// Each area is kept in view pixels for painting. The areas may lie apart, and an outline is one
// piece: the box's outline is the rectangle around all three.
void CPrerecognitionAreaBox::RecalcViewRegion()
{
    const Image::IRegion* own = GetEngineBox()->GetRegion();
    TOBJ_PRESUME(own);
    // The clone only carries the outline to the image region below; the engine's own region stays
    // unchanged.
    TObj::CPtr<Image::IRegion> all = own->Clone();
    // Starts from the box's own region, so the outline covers that as well as the three areas.
    CRect bounds = own->GetBoundingRect();
    for (int area = 0; area < PA_Count; area++) {
        CArray<CRect> rects;
        GetImageRects(area, rects);
        // Must come before the conversions below, which rewrite the same rectangles: the bounds
        // are in image pixels. Areas spanning 0-100 and 300-400 across give an outline of 0-400,
        // gap included.
        for (const CRect& r : rects) bounds.UnionRect(bounds, r);
        GetPage()->Coordinates().ImageRectsToLayout(rects);
        GetPage()->Coordinates().LayoutRectsToView(rects);
        m_view[area] = rects;
    }
    // With nothing to enclose, the region gets no rectangle at all instead of an empty one.
    if (bounds.IsRectEmpty()) all->SetRects({});
    else all->SetRect(bounds);
    // The order follows the data: the image region is replaced, the layout region is derived from
    // it, and the base then works out the view region from the new values.
    imageRegion().FromEngineRegion(*all);
    layoutFromImageRegion();
    CBoxPresentation::RecalcViewRegion();
}

void CPrerecognitionAreaBox::FillPropertyList(CPropertyRowList& rows)
{
    rows.Title = TObj::CMessage("MSG_SH_PROPERTY_PRERECOGNITIONAREA_TYPE").UnicodeStr();
    const CShellSettings& settings = GetShellSettings();
    static const struct {
        int Area;
        const char* Name;
        const char* Hint;
    } groups[] = {{PA_Prerecognized, "MSG_SH_PROPERTY_PRERECOGNIZED_AREA", "MSG_SH_PROPERTY_PRERECOGNIZED_AREA_HINT"},
        {PA_Runtime, "MSG_SH_PROPERTY_RUNTIME_PRERECOGNIZED_AREA", "MSG_SH_PROPERTY_RUNTIME_PRERECOGNIZED_AREA_HINT"},
        {PA_ToBePrerecognized, "MSG_SH_PROPERTY_TO_BE_PRERECOGNIZED_AREA", "MSG_SH_PROPERTY_TO_BE_PRERECOGNIZED_AREA_HINT"}};
    for (const auto& group : groups) {
        CArray<CRect> rects;
        GetImageRects(group.Area, rects);
        // An empty area keeps its row, with the empty-area text, but gets no width or height.
        if (rects.IsEmpty()) {
            rows.AddStringProperty(TObj::CMessage(group.Name), TObj::CMessage("MSG_SH_PROPERTY_EMPTY_AREA").UnicodeStr(), TObj::CMessage(group.Hint));
            continue;
        }
        MergeTouchingRects(rects);
        // The areas are image pixels; lengths are formatted from layout dots.
        GetPage()->Coordinates().ImageRectsToLayout(rects);
        // Width and height are those of the rectangle around all parts, not a sum: parts spanning
        // 0-100 and 300-400 give a width of 400.
        CRect bounds;
        for (const CRect& r : rects) bounds.UnionRect(bounds, r);
        rows.AddStringProperty(TObj::CMessage(group.Name), settings.FormatUserUnitsRectList(rects, true), TObj::CMessage(group.Hint));
        rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_WIDTH"), settings.FormatUserUnits(bounds.Width(), true),
            TObj::CMessage("MSG_SH_PROPERTY_WIDTH_HINT"));
        rows.AddStringProperty(TObj::CMessage("MSG_SH_PROPERTY_HEIGHT"), settings.FormatUserUnits(bounds.Height(), true),
            TObj::CMessage("MSG_SH_PROPERTY_HEIGHT_HINT"));
    }
    if (const CArray<MorvathStudio::CBoxProperty>* extra = GetEngineBox()->GetExtraProperties())
        for (const MorvathStudio::CBoxProperty& p : *extra) rows.AddRow(CPropertyRow(p.Name, p.Value));
}

CRect GetProjectPrerecognitionRect(const CRect& imageRect, int dpi)
{
    CProject* project = GetCurrentProject();
    MorvathStudio::IProject* engine = project ? project->GetEngineProject() : nullptr;
    if (!engine) return {};
    const MorvathStudio::IPreRecognitionParams* params = nullptr;
    // Type 1 takes its parameters from the classification tree, every other type from the
    // template. If the source is missing, params stays null and the result is an empty rectangle.
    if (engine->GetProjectType() == 1) {
        if (MorvathStudio::IClassificationTree* tree = engine->GetClassificationTree()) params = tree->GetPreRecognitionParams();
    } else if (MorvathStudio::ITemplate* layout = engine->GetTemplate()) {
        params = layout->GetPreRecognitionParams();
    }
    const VozeVuzeduva::IRestrictionRect* area = params ? params->GetPrerecognitionArea() : nullptr;
    return area ? area->GetRect(imageRect, dpi) : CRect();
}

// Appends to whatever the layer already holds, so a second call adds a second set of boxes.
void CImageObjectsLayout::Build(MorvathStudio::IBoxes* objects, MorvathStudio::IPrerecognitionAreaBox* area, const CRect& toBeRead)
{
    if (objects)
        for (int i = 0; i < objects->GetSize(); i++) AddBox(new CImageObjectBox(objects->GetAt(i), this));
    if (area) AddBox(new CPrerecognitionAreaBox(area, this, toBeRead));
}

void CImageObjectsLayout::ApplyObjectKindMask(unsigned mask)
{
    for (int i = 0; i < GetCount(); i++) {
        // Handled before the cast, because the area box is no CImageObjectBox and would fail the
        // check below.
        if (GetAt(i)->GetKind() == BK_PrerecognitionArea) {
            GetAt(i)->SetVisible(GetShellSettings().ShouldShowPrerecognitionArea);
            continue;
        }
        auto* box = dynamic_cast<CImageObjectBox*>(GetAt(i));
        TOBJ_PRESUME(box);
        // Boxes outside the mask are hidden as well, so no earlier state remains. Mask 10 (2 + 8)
        // shows kinds 0 and 2 and hides the other three.
        box->SetVisible((mask & GetImageObjectKind(box->GetObjectKind()).MaskBit) != 0);
    }
}

// Uses the caller's value without reading the setting; the next ApplyObjectKindMask puts the
// setting back in force.
void CImageObjectsLayout::ShowPrerecognitionArea(bool show)
{
    for (int i = 0; i < GetCount(); i++)
        if (GetAt(i)->GetKind() == BK_PrerecognitionArea) GetAt(i)->SetVisible(show);
}
