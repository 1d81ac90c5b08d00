#pragma once
// Page images and what they tell about themselves.
#include <cstdint>

#include "Image/CBitmap.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {

// Colour type of an image.
enum TColorType {
    CT_BlackWhite = 0, // one bit per pixel
    CT_Gray = 1,       // eight bits of grey
    CT_Color = 2       // red, green and blue
};

// Names of the properties the image services fill in.
// Integer: the code of the format the image was read from (see IImageFormat::GetCode).
inline constexpr const char16_t* PROP_SOURCE_FILE_FORMAT = u"img/sourceFileFormat";
// Text: the scanner that produced the image (its maker and model), when the file says.
inline constexpr const char16_t* PROP_SCANNER_INFO = u"scannerInfo";
// Integer: the scanner's brightness threshold in percent; -1 or absent when unknown.
inline constexpr const char16_t* PROP_SCAN_THRESHOLD = u"scanThreshold";

// Named integer and text values attached to an image.
class IPropertyContainer : public virtual TObj::IObject {
public:
    // False (and the value untouched) when there is no integer property of that name.
    virtual bool GetIntProperty(const TObj::CUnicodeString& name, int64_t& value) const = 0;
    // False (and the value untouched) when there is no text property of that name.
    virtual bool GetStringProperty(const TObj::CUnicodeString& name, TObj::CUnicodeString& value) const = 0;
    virtual void SetIntProperty(const TObj::CUnicodeString& name, int64_t value) = 0;
    virtual void SetStringProperty(const TObj::CUnicodeString& name, const TObj::CUnicodeString& value) = 0;
    virtual void RemoveProperty(const TObj::CUnicodeString& name) = 0;
    // Names of all properties, in the order they were first set.
    virtual void GetPropertyNames(TObj::CArray<TObj::CUnicodeString>& names) const = 0;
};

// The information object of an image: size, resolution, colour type and properties.
class IImageInfo : public virtual TObj::IObject {
public:
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Dots per inch.
    virtual int GetXResolution() const = 0;
    virtual int GetYResolution() const = 0;
    virtual TColorType GetColorType() const = 0;
    virtual IPropertyContainer* GetProperties() const = 0;
};

class IImageProgress;

// One page image. Images never change once made; transformations make new ones.
class IImage : public virtual TObj::IObject {
public:
    virtual IImageInfo* GetInfo() const = 0;
    // A copy of the pixels: 1 bit for black and white, 8 for grey, 24 for colour.
    virtual TObj::CPtr<CBitmap> GetBitmap() const = 0;
    // The least colour type that holds the pixels: black and white when there is nothing but
    // black and white, grey when there is no colour. Found once by a scan of the pixels that
    // asks `progress` (may be null) band by band; false stops it with the user exception.
    virtual TColorType GetLeastColorType(IImageProgress* progress) const = 0;
};

// The images of one page: the source image as it was read and its black-and-white version.
// Either may be null.
class IImageHolder : public virtual TObj::IObject {
public:
    virtual IImage* GetSourceImage() const = 0;
    virtual IImage* GetBlackWhiteImage() const = 0;
    virtual void SetSourceImage(IImage* image) = 0;
    virtual void SetBlackWhiteImage(IImage* image) = 0;
};

} // namespace Image
