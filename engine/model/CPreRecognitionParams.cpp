/*
 * Turns a rectangle described by page edges and offsets into pixels, and copies and compares
 * recognition settings that contain one. Assign is the common path for Clone and both CopyFrom
 * methods. The pixel position is worked out only in GetRect, so one description serves images of
 * different sizes and resolutions.
 */
#include "CPreRecognitionParams.h"

#include "MorvathStudio/Types.h"

#include <algorithm>

using namespace MorvathStudio;
using namespace VozeVuzeduva;

// With each side on its own edge and no offset, GetRect yields the whole image.
CRestrictionRect::CRestrictionRect()
    : m_sides{{RA_PageLeft, TObj::rational(0)}, {RA_PageTop, TObj::rational(0)}, {RA_PageRight, TObj::rational(0)},
              {RA_PageBottom, TObj::rational(0)}}
{
}

TObj::CPtr<IRestrictionRect> CRestrictionRect::Clone() const
{
    TObj::CPtr<CRestrictionRect> copy(new CRestrictionRect);
    copy->Assign(this);
    return copy;
}

void CRestrictionRect::Assign(const IRestrictionRect* source)
{
    TOBJ_PRESUME(source != nullptr);
    m_sides[0] = {source->GetLeftAnchor(), source->GetLeftOffset()};
    m_sides[1] = {source->GetTopAnchor(), source->GetTopOffset()};
    m_sides[2] = {source->GetRightAnchor(), source->GetRightOffset()};
    m_sides[3] = {source->GetBottomAnchor(), source->GetBottomOffset()};
}

// Accepts another implementation of IRestrictionRect too; an object without that interface makes
// the cast throw.
void CRestrictionRect::CopyFrom(const TObj::IObject& source)
{
    Assign(&dynamic_cast<const IRestrictionRect&>(source));
}

void CRestrictionRect::setAnchor(int side, int anchor)
{
    TOBJ_PRESUME(anchor >= RA_PageLeft && anchor <= RA_PageBottom);
    m_sides[side].Anchor = anchor;
}

// Offsets count inward from their edge, scaled by the resolution. For an image from 0 to 2480
// across at resolution 300, an offset of 1/2 is 150 pixels: the left side lands at 150, the right
// side at 2330.
TObj::CRect CRestrictionRect::GetRect(const TObj::CRect& imageRect, int resolution) const
{
    TOBJ_PRESUME(resolution > 0);
    auto position = [&](const CSide& side) -> int {
        const int64_t offset = (side.Offset * TObj::rational(resolution)).Round();
        switch (side.Anchor) {
        case RA_PageLeft: return static_cast<int>(imageRect.left + offset);
        case RA_PageTop: return static_cast<int>(imageRect.top + offset);
        case RA_PageRight: return static_cast<int>(imageRect.right - offset);
        case RA_PageBottom: return static_cast<int>(imageRect.bottom - offset);
        }
        TOBJ_INTERNAL_ERROR();
    };
    TObj::CRect rect(position(m_sides[0]), position(m_sides[1]), position(m_sides[2]), position(m_sides[3]));
    // A negative offset can put a side outside the image, so the result is clipped to it.
    rect.IntersectRect(rect, imageRect);
    return rect;
}

// Compares the description, not the resulting pixels: two rectangles that cover the same area
// through different anchors are unequal.
bool CRestrictionRect::operator==(const CRestrictionRect& other) const
{
    for (int i = 0; i < 4; i++)
        if (m_sides[i].Anchor != other.m_sides[i].Anchor || !(m_sides[i].Offset == other.m_sides[i].Offset)) return false;
    return true;
}

CPreRecognitionParams::CPreRecognitionParams()
    : m_recognitionMode(RM_Balanced), m_textType(TT_Normal), m_languages{u"English"}, m_area(new CRestrictionRect)
{
}

void CPreRecognitionParams::SetRecognitionMode(int mode)
{
    TOBJ_PRESUME(mode >= RM_SuperFast && mode <= RM_Full);
    m_recognitionMode = mode;
}

void CPreRecognitionParams::CopyFrom(const TObj::IObject& source)
{
    const auto& other = dynamic_cast<const CPreRecognitionParams&>(source);
    m_recognitionMode = other.m_recognitionMode;
    m_textType = other.m_textType;
    m_languages = other.m_languages;
    // Copies the sides into the existing rectangle, so pointers handed out by
    // GetPrerecognitionArea stay valid and the two objects do not share an area.
    m_area->Assign(other.m_area);
    m_extract2DBarcodes = other.m_extract2DBarcodes;
}

// Areas are compared by their sides, since each object has its own rectangle.
bool CPreRecognitionParams::SameAs(const CPreRecognitionParams& other) const
{
    return m_recognitionMode == other.m_recognitionMode && m_textType == other.m_textType &&
           m_languages == other.m_languages && *m_area == *other.m_area && m_extract2DBarcodes == other.m_extract2DBarcodes;
}
