#pragma once
// Elements that find graphical objects: separators (lines), white gaps, barcodes, image
// objects and logos. Each setter follows its getter. Lengths are in dots; shares are 0..1.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IStringList;

class ISeparatorElement : public virtual TObj::IObject {
public:
    virtual int GetDirection() const = 0;                                            // slot 0; TDirection
    virtual void SetDirection(int direction) = 0;                                    // slot 1
    // Length relative to the search area's extent in the separator's direction.
    virtual double GetMinRelativeLength() const = 0;                                 // slot 4
    virtual void SetMinRelativeLength(double length) = 0;                            // slot 5
    virtual int GetMinLength() const = 0;                                            // slot 6
    virtual void SetMinLength(int length) = 0;                                       // slot 7
    virtual int GetMaxLength() const = 0;                                            // slot 8
    virtual void SetMaxLength(int length) = 0;                                       // slot 9
    virtual double GetLengthPenalty() const = 0;                                     // slot 10
    virtual void SetLengthPenalty(double penalty) = 0;                               // slot 11
    virtual int GetMaxGapLength() const = 0;                                         // slot 12
    virtual void SetMaxGapLength(int length) = 0;                                    // slot 13
    virtual double GetMaxGapRelLength() const = 0;                                   // slot 14
    virtual void SetMaxGapRelLength(double length) = 0;                              // slot 15
    virtual int GetMaxOrtogonalDistance() const = 0;                                 // slot 16
    virtual void SetMaxOrtogonalDistance(int distance) = 0;                          // slot 17
    // The whole separator must lie within the search area.
    virtual bool GetWithinSearchArea() const = 0;                                    // slot 18
    virtual void SetWithinSearchArea(bool within) = 0;                               // slot 19
};

class IWhiteGapElement : public virtual TObj::IObject {
public:
    virtual int GetDirection() const = 0;                                            // slot 0; TDirection
    virtual void SetDirection(int direction) = 0;                                    // slot 1
    virtual double GetRelGapLevel() const = 0;                                       // slot 2
    virtual void SetRelGapLevel(double level) = 0;                                   // slot 3
    virtual int GetMaxGapLevel() const = 0;                                          // slot 4
    virtual void SetMaxGapLevel(int level) = 0;                                      // slot 5
    virtual int GetMinGapLevel() const = 0;                                          // slot 6
    virtual void SetMinGapLevel(int level) = 0;                                      // slot 7
    virtual int GetMinGapBreadth() const = 0;                                        // slot 8
    virtual void SetMinGapBreadth(int breadth) = 0;                                  // slot 9
    // Kinds of image objects the gap may cross (TImageObjectType bits).
    virtual int GetImageObjectType() const = 0;                                      // slot 10
    virtual void SetImageObjectType(int types) = 0;                                  // slot 11
};

class IBarcodeElement : public virtual TObj::IObject {
public:
    virtual unsigned GetBarcodeType() const = 0;                                     // slot 0; barcode type bits
    virtual void SetBarcodeType(unsigned types) = 0;                                 // slot 1
    virtual int GetBarcodeOrientation() const = 0;                                   // slot 2; TBarcodeOrientation bits
    virtual void SetBarcodeOrientation(int orientations) = 0;                        // slot 3
};

class IImageObjectElement : public virtual TObj::IObject {
public:
    virtual int GetImageObjectType() const = 0;                                      // slot 0; TImageObjectType bits
    virtual void SetImageObjectType(int types) = 0;                                  // slot 1
    virtual int GetMinObjHeight() const = 0;                                         // slot 2
    virtual void SetMinObjHeight(int height) = 0;                                    // slot 3
    virtual int GetMaxObjHeight() const = 0;                                         // slot 4
    virtual void SetMaxObjHeight(int height) = 0;                                    // slot 5
    virtual int GetMinObjWidth() const = 0;                                          // slot 6
    virtual void SetMinObjWidth(int width) = 0;                                      // slot 7
    virtual int GetMaxObjWidth() const = 0;                                          // slot 8
    virtual void SetMaxObjWidth(int width) = 0;                                      // slot 9
};

// A logo of the template's logo database.
class ILogoElement : public virtual TObj::IObject {
public:
    virtual IStringList* GetLogoNames() const = 0;                                   // slot 0
    virtual void SetLogoNames(const TObj::CArray<TObj::CUnicodeString>& names) = 0;  // slot 1
};

} // namespace MorvathStudio
