/*
 * Gives graphic elements their starting state. Each constructor passes its element type to
 * CElement and then declares its parameters with their defaults in m_params. The accessors in the
 * header use the same P_ keys, so a parameter needs both a declaration here and an accessor there.
 */
#include "CGraphicElements.h"

#include "MorvathStudio/Types.h"

using namespace MorvathStudio;

CSeparatorElement::CSeparatorElement() : CElement(ET_Separator)
{
    // Enumerators are cast to int because the accessors read these parameters as int; lengths are
    // whole numbers and relative values are doubles.
    m_params.Declare({
        {P_Direction, int(D_Horizontal)},
        {P_MinRelativeLength, 0.5},
        {P_MinLength, 150},
        {P_MaxLength, Unlimited},
        {P_LengthPenalty, 0.5},
        {P_MaxGapLength, 15},
        {P_MaxGapRelLength, 0.1},
        {P_MaxOrtogonalDistance, 15},
        {P_WithinSearchArea, false},
    });
}

CWhiteGapElement::CWhiteGapElement() : CElement(ET_WhiteGap)
{
    m_params.Declare({
        {P_Direction, int(D_Vertical)},
        {P_RelGapLevel, 0.9},
        {P_MaxGapLevel, Unlimited},
        {P_MinGapLevel, 30},
        {P_MinGapBreadth, 30},
        // A gap between columns of text may still be crossed by punctuation.
        {P_ImageObjectType, int(IOT_PunctuationMark)},
    });
}

CBarcodeElement::CBarcodeElement() : CElement(ET_Barcode)
{
    m_params.Declare({
        {P_BarcodeType, 0x1FF},
        {P_BarcodeOrientation, int(BO_LeftToRight | BO_DownToTop | BO_RightToLeft | BO_TopToDown)},
    });
}

CImageObjectElement::CImageObjectElement() : CElement(ET_ImageObject)
{
    // The size bounds start at 0 and Unlimited, so size excludes nothing until a bound is set.
    m_params.Declare({
        {P_ImageObjectType, int(IOT_Picture)},
        {P_MinObjHeight, 0},
        {P_MaxObjHeight, Unlimited},
        {P_MinObjWidth, 0},
        {P_MaxObjWidth, Unlimited},
    });
}

CLogoElement::CLogoElement() : CElement(ET_Logo)
{
    m_params.Declare({{P_LogoNames, CStrings()}});
}
