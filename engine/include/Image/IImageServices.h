#pragma once
// Image services: file kinds, documents, formats and writers, and rendering at a scale.
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {

// What a file is, judged by its content (and its extension for kinds 1 and 2).
enum TImageFileKind {
    IFK_Unknown = 0,          // no image the services can read
    IFK_SinglePage = 1,       // a one-page image file with one of the formats' extensions
    IFK_SinglePageOther = 2,  // a one-page image file whose extension no format lists
    IFK_MultiPage = 3,        // a file that may hold several pages (TIFF, DCX)
    IFK_Document = 4          // a document rendered at a resolution, maybe password-protected (PDF)
};

// Format capabilities, asked with IImageFormat::HasCapability.
enum TImageFormatCapability {
    IFC_Read = 0,
    IFC_Write = 1,
    IFC_MultiPage = 2
};

// Format codes; the code is also the format's id in the settings.
enum TImageFormatCode {
    IFF_Bmp = 1,
    IFF_Dcx = 2,
    IFF_Jpeg = 4,
    IFF_Pcx = 7,
    IFF_Png = 9,
    IFF_Tiff = 10,
    IFF_Pdf = 12
};

// Supplies the password of a protected document. Implemented by the caller; not counted.
class IImagePasswordCallback {
public:
    // owner: the owner's password is wanted rather than the user's; retry: the password given
    // before was wrong. Answers false when there is no password to offer.
    virtual bool GetPassword(TObj::CUnicodeString& password, bool owner, bool retry) = 0;

protected:
    ~IImagePasswordCallback() = default;
};

// Receives the pieces of a rendering as they are finished. Implemented by the caller; not counted.
class IGetPictureCallback {
public:
    // rect: the piece within the scaled image. The callee takes a counted reference to keep it.
    virtual void OnPicturePiece(const TObj::CRect& rect, CBitmap* piece) = 0;
    // Asked after each piece: false stops the rendering (RenderImage raises the user exception).
    virtual bool ContinuePicture() { return true; }

protected:
    ~IGetPictureCallback() = default;
};

// How a rendering changes the image.
class IImageModification : public virtual TObj::IObject {
public:
    // Scale from image pixels to output pixels; both parts positive.
    virtual void SetScale(int numerator, int denominator) = 0;
    virtual void GetScale(int& numerator, int& denominator) const = 0;
    // Scaling quality: RO_Smooth averages the covered source pixels (a black-and-white page
    // comes out in grey), RO_Fast takes the nearest source pixel.
    enum TRenderOption { RO_Smooth = 0, RO_Fast = 1 };
    virtual void SetOption(int option) = 0;
    virtual int GetOption() const = 0;
};

// Told how far the reading or writing of one page has come, so that a large page can be stopped.
class IImageProgress {
public:
    virtual ~IImageProgress() = default;
    // False stops the work with the user exception.
    virtual bool Continue(int percent) = 0;
};

// Writes images into one file, one page per call.
class IImageWriter : public virtual TObj::IObject {
public:
    // Appends the image as the next page. A second page for a format without several pages
    // is an internal error. Failures raise check errors; pages written before stay in the file.
    virtual void WriteImage(IImage* image) = 0;
    virtual int GetPageCount() const = 0;
    // Writes the image as the file's only page at the least depth that holds its pixels (1 bit
    // when only black and white, 8-bit grey when there is no colour), without a second copy of
    // the pixels where the format allows (PNG is written band by band). `progress` (may be null)
    // is asked as the work goes on; false stops it with the user exception and leaves no file.
    virtual void WriteLeastDepthImage(IImage* image, IImageProgress* progress) = 0;
};

// One image file format.
class IImageFormat : public virtual TObj::IObject {
public:
    virtual int GetCode() const = 0;
    virtual TObj::CUnicodeString GetName() const = 0;
    // Extensions without dot, lower case, the usual one first.
    virtual void GetExtensions(TObj::CArray<TObj::CUnicodeString>& extensions) const = 0;
    // The usual extension, the one a saved file gets.
    virtual TObj::CUnicodeString GetExtensionText() const = 0;
    virtual bool HasCapability(int capability) const = 0;
    // A writer that creates (or replaces) the file at path; an internal error for a format
    // without IFC_Write.
    virtual TObj::CPtr<IImageWriter> CreateWriter(const TObj::CUnicodeString& path) const = 0;
};

// The formats the services know, in a fixed order.
class IImageFormats : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;
    virtual IImageFormat* GetAt(int index) const = 0;
    // Null when no format has the code.
    virtual IImageFormat* FindByCode(int code) const = 0;
};

// An opened image file or document.
class IImageDocument : public virtual TObj::IObject {
public:
    virtual int GetPageCount() const = 0;
    // Reads (or renders) a page; index from 0.
    virtual TObj::CPtr<IImage> GetPage(int index) const = 0;
    // Resolution at which pages of vector documents (PDF) are rendered: 10 to 2400 dots per
    // inch, 300 at first. Raster files keep their own resolution.
    virtual void SetRenderResolution(int dotsPerInch) = 0;
    virtual int GetRenderResolution() const = 0;
    // Code of the file's format.
    virtual int GetFormatCode() const = 0;
    // Asked now and then while GetPage reads a large page (null: never); formats read in one
    // piece by their library do not ask.
    virtual void SetReadProgress(IImageProgress* progress) = 0;
};

class IImageServices : public virtual TObj::IObject {
public:
    virtual TImageFileKind GetImageFileKind(const TObj::CUnicodeString& path) const = 0;
    // Opens a file. A protected document asks the callback for its password and asks again,
    // with retry set, while the password is wrong; without a callback or a usable password it
    // is refused with a check error. Unreadable or malformed files raise check errors.
    virtual TObj::CPtr<IImageDocument> OpenDocument(const TObj::CUnicodeString& path,
        IImagePasswordCallback* passwordCallback) const = 0;
    virtual IImageFormats* GetImageFormats() const = 0;
    // Makes an image of a bitmap's pixels (1, 8 or 24 bits; 32 is taken as colour).
    virtual TObj::CPtr<IImage> CreateImage(const CBitmap& pixels, int xResolution, int yResolution) const = 0;
    // Renders the image scaled by the modification. area: the part of the scaled image to render,
    // null for the whole. With pieceMode 1 every finished horizontal strip goes to the callback
    // before the call returns; with 0 the callback is not used. Returns the whole rendered bitmap
    // (8-bit grey for black-and-white and grey images, 24-bit for colour), or null when the
    // image or the area is empty. With a callback, its ContinuePicture is asked after every
    // strip (in either mode): a large page at a large scale takes seconds.
    virtual TObj::CPtr<CBitmap> RenderImage(IImage* image, const TObj::CRect* area, IImageModification* modification,
        int pieceMode, IGetPictureCallback* callback) const = 0;
};

} // namespace Image
