/*
 * Declares typed access to the parameters of graphic elements. The classes hold no data members of
 * their own: a getter or setter names a P_ key, and the value lives in the parameter set that the
 * constructor fills. A key may serve several classes, each with its own default.
 */
#pragma once
// Elements that find graphical objects: separators, white gaps, barcodes, image objects, logos.
#include "CElement.h"
#include "CStringList.h"
#include "MorvathStudio/IGraphicElements.h"

// The length, the gaps and the distance each have an absolute or relative parameter of their own,
// and the defaults combine both kinds, such as 150 with 0.5 for the minimum length.
class CSeparatorElement : public CElement, public MorvathStudio::ISeparatorElement {
public:
    CSeparatorElement();

    MODEL_PARAM(int, GetDirection, SetDirection, P_Direction)
    MODEL_PARAM(double, GetMinRelativeLength, SetMinRelativeLength, P_MinRelativeLength)
    MODEL_PARAM(int, GetMinLength, SetMinLength, P_MinLength)
    MODEL_PARAM(int, GetMaxLength, SetMaxLength, P_MaxLength)
    MODEL_PARAM(double, GetLengthPenalty, SetLengthPenalty, P_LengthPenalty)
    MODEL_PARAM(int, GetMaxGapLength, SetMaxGapLength, P_MaxGapLength)
    MODEL_PARAM(double, GetMaxGapRelLength, SetMaxGapRelLength, P_MaxGapRelLength)
    MODEL_PARAM(int, GetMaxOrtogonalDistance, SetMaxOrtogonalDistance, P_MaxOrtogonalDistance)
    MODEL_PARAM(bool, GetWithinSearchArea, SetWithinSearchArea, P_WithinSearchArea)
};

// Shares P_Direction with the separator but starts out vertical where the separator starts
// horizontal.
class CWhiteGapElement : public CElement, public MorvathStudio::IWhiteGapElement {
public:
    CWhiteGapElement();

    MODEL_PARAM(int, GetDirection, SetDirection, P_Direction)
    MODEL_PARAM(double, GetRelGapLevel, SetRelGapLevel, P_RelGapLevel)
    MODEL_PARAM(int, GetMaxGapLevel, SetMaxGapLevel, P_MaxGapLevel)
    MODEL_PARAM(int, GetMinGapLevel, SetMinGapLevel, P_MinGapLevel)
    MODEL_PARAM(int, GetMinGapBreadth, SetMinGapBreadth, P_MinGapBreadth)
    MODEL_PARAM(int, GetImageObjectType, SetImageObjectType, P_ImageObjectType)
};

// The type is a mask of bits, exposed as unsigned.
class CBarcodeElement : public CElement, public MorvathStudio::IBarcodeElement {
public:
    CBarcodeElement();

    // Written out by hand because the interface uses unsigned while the parameter is stored as
    // int; the default 0x1FF comes back as 0x1FF.
    unsigned GetBarcodeType() const override { return static_cast<unsigned>(Param<int>(P_BarcodeType)); }
    // The cast mirrors the one in the getter, so a mask that is set reads back unchanged.
    void SetBarcodeType(unsigned types) override { SetParam<int>(P_BarcodeType, static_cast<int>(types)); }
    MODEL_PARAM(int, GetBarcodeOrientation, SetBarcodeOrientation, P_BarcodeOrientation)
};

// P_ImageObjectType is also a white gap parameter, with another default: a picture here, a
// punctuation mark there.
class CImageObjectElement : public CElement, public MorvathStudio::IImageObjectElement {
public:
    CImageObjectElement();

    MODEL_PARAM(int, GetImageObjectType, SetImageObjectType, P_ImageObjectType)
    MODEL_PARAM(int, GetMinObjHeight, SetMinObjHeight, P_MinObjHeight)
    MODEL_PARAM(int, GetMaxObjHeight, SetMaxObjHeight, P_MaxObjHeight)
    MODEL_PARAM(int, GetMinObjWidth, SetMinObjWidth, P_MinObjWidth)
    MODEL_PARAM(int, GetMaxObjWidth, SetMaxObjWidth, P_MaxObjWidth)
};

class CLogoElement : public CElement, public MorvathStudio::ILogoElement {
public:
    CLogoElement();

    // The list starts empty, as declared in the constructor.
    MODEL_STRING_LIST(GetLogoNames, SetLogoNames, P_LogoNames)
};
