/*
 * Recognises image files by their leading bytes, opens them as page documents, wraps bitmaps as
 * images and renders images to scaled bitmaps. The kind query and the opening both pass the head
 * of the file to the same sniffer, so content decides the format and the extension serves only to
 * tell two single-page kinds apart. Rendering takes its scale and option from a modification
 * object and fills one result bitmap band by band, with the callback consulted between bands.
 */
#include "CImageServices.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "CImage.h"
#include "CImageDocument.h"
#include "CImageFormat.h"
#include "CImageScaler.h"
#include "ImageErrors.h"
#include "PixSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

namespace Image {

TOBJ_REGISTER_OBJECT("Image.ImageServices", CImageServices);
TOBJ_REGISTER_OBJECT("Image.ImageModification", CImageModification);
TOBJ_REGISTER_OBJECT("Image.ExtensionsManager", CExtensionsManager);

namespace {

// The first bytes of a file: enough for every format's signature. Null size when unreadable.
std::vector<uint8_t> readHead(const TObj::CUnicodeString& path, bool& opened)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    opened = static_cast<bool>(in);
    std::vector<uint8_t> head(1024);
    if (!opened)
        return {};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer shrinks it to the bytes really read, so the sniffer never
    // sees padding zeros as content.
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

TObj::CUnicodeString extensionOf(const TObj::CUnicodeString& path)
{
    const int dot = path.FindLast(u'.');
    const int slash = path.FindLast(u'/');
    // Comparing the positions keeps a dot in a folder name from counting: in "a.b/c" the dot is at
    // 1 and the slash at 3, so the extension is empty.
    return dot > slash ? path.Mid(dot + 1) : TObj::CUnicodeString();
}

} // namespace

void CImageModification::SetScale(int numerator, int denominator)
{
    TOBJ_PRESUME(numerator > 0 && denominator > 0);
    m_numerator = numerator;
    m_denominator = denominator;
}

void CImageModification::GetScale(int& numerator, int& denominator) const
{
    numerator = m_numerator;
    denominator = m_denominator;
}

void CImageModification::SetOption(int option)
{
    TOBJ_PRESUME(option == RO_Smooth || option == RO_Fast);
    m_option = option;
}

CImageServices::CImageServices()
{
    PrepareImageLibraries();
}

TImageFileKind CImageServices::GetImageFileKind(const TObj::CUnicodeString& path) const
{
    bool opened = false;
    const std::vector<uint8_t> head = readHead(path, opened);
    // The opened flag is not consulted here: an unreadable file reaches the sniffer with size zero
    // and raises no file error, unlike in OpenDocument.
    switch (SniffImageFormat(head.data(), head.size())) {
    case 0:
        return IFK_Unknown;
    case IFF_Tiff:
    case IFF_Dcx:
        return IFK_MultiPage;
    case IFF_Pdf:
        return IFK_Document;
    default:
        return CImageFormats::Get()->FindByExtension(extensionOf(path)) ? IFK_SinglePage : IFK_SinglePageOther;
    }
}

TObj::CPtr<IImageDocument> CImageServices::OpenDocument(const TObj::CUnicodeString& path,
    IImagePasswordCallback* passwordCallback) const
{
    bool opened = false;
    const std::vector<uint8_t> head = readHead(path, opened);
    // A stream need not set errno when opening fails, so a zero value is reported as a missing
    // file.
    if (!opened)
        TObj::ThrowFileException(path, errno ? errno : ENOENT);
    const int code = SniffImageFormat(head.data(), head.size());
    if (code == 0)
        TObj::GenerateCheck(ERR_IMG_UNKNOWN_FORMAT, path);
    if (code == IFF_Pdf)
        return TObj::CPtr<IImageDocument>(new CPdfDocument(path, passwordCallback));
    return TObj::CPtr<IImageDocument>(new CRasterDocument(path, code));
}

IImageFormats* CImageServices::GetImageFormats() const
{
    return CImageFormats::Get();
}

TObj::CPtr<IImage> CImageServices::CreateImage(const CBitmap& pixels, int xResolution, int yResolution) const
{
    TOBJ_PRESUME(!pixels.IsEmpty() && xResolution > 0 && yResolution > 0);
    CPixPtr pix = BitmapToPix(pixels);
    pixSetResolution(pix.get(), xResolution, yResolution);
    return TObj::CPtr<IImage>(new CImage(std::move(pix), nullptr));
}

TObj::CPtr<CBitmap> CImageServices::RenderImage(IImage* image, const TObj::CRect* area, IImageModification* modification,
    int pieceMode, IGetPictureCallback* callback) const
{
    TOBJ_PRESUME(modification && (pieceMode == 0 || pieceMode == 1));
    // Pieces need a receiver. With mode 0 the callback is optional, but when given it is still
    // asked between bands whether to go on.
    TOBJ_PRESUME(pieceMode == 0 || callback);
    CImage* source = CImage::FromInterface(image);
    int numerator = 1, denominator = 1;
    modification->GetScale(numerator, denominator);
    CImageScaler scaler(source->GetPix(), numerator, denominator, modification->GetOption() == IImageModification::RO_Smooth);

    TObj::CRect whole(0, 0, scaler.OutputWidth(), scaler.OutputHeight());
    TObj::CRect target = whole;
    // An area that shares nothing with the scaled page gives a null result before anything is
    // rendered.
    if (area && !target.IntersectRect(whole, *area))
        return nullptr;
    TObj::CPtr<CBitmap> result(new CBitmap(target.Width(), target.Height(), scaler.OutputBitsPerPixel()));
    // The band height follows the width: 1000 columns give 131072 / 1000 = 131 rows, while 10000
    // columns give 13, which is raised to 16.
    const int rowsPerPiece = std::max(MinPieceRows, PiecePixels / target.Width());
    for (int top = target.top; top < target.bottom; top += rowsPerPiece) {
        const int bottom = std::min(target.bottom, top + rowsPerPiece);
        // Rows and columns are counted on the whole scaled page, but the target row is counted
        // from the top of the area.
        scaler.RenderRows(target.left, target.right, top, bottom, *result, top - target.top);
        if (pieceMode == 1) {
            TObj::CPtr<CBitmap> piece(new CBitmap(target.Width(), bottom - top, result->BitsPerPixel()));
            // One copy covers the whole band because piece and result have the same width and
            // depth, and so the same stride.
            std::memcpy(piece->Bits(), result->Row(top - target.top), static_cast<size_t>(piece->Stride()) * piece->Height());
            callback->OnPicturePiece(TObj::CRect(target.left, top, target.right, bottom), piece);
        }
        // The question is put only while rows remain, so the finished last band cannot be
        // cancelled. A refusal leaves by exception, and the smart pointer releases the partial
        // result.
        if (callback && bottom < target.bottom && !callback->ContinuePicture())
            TObj::ThrowUserException();
    }
    return result;
}

int CExtensionsManager::Initialize()
{
    PrepareImageLibraries();
    return CImageFormats::Get()->GetCount();
}

} // namespace Image
