#include "CImageFormat.h"

#include <leptonica/allheaders.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>

#include "CImage.h"
#include "CPcxCodec.h"
#include "PngBands.h"
#include "ImageErrors.h"
#include "teppaobj/CException.h"

namespace Image {

namespace {

const CImageFormat::CDescription formatTable[] = {
    {IFF_Bmp, "BMP", {"bmp", "dib"}, true, false},
    {IFF_Dcx, "DCX", {"dcx"}, true, true},
    {IFF_Jpeg, "JPEG", {"jpg", "jpeg", "jpe"}, true, false},
    {IFF_Pcx, "PCX", {"pcx"}, true, false},
    {IFF_Png, "PNG", {"png"}, true, false},
    {IFF_Tiff, "TIFF", {"tif", "tiff"}, true, true},
    {IFF_Pdf, "PDF", {"pdf"}, false, true},
};

} // namespace

void CImageFormat::GetExtensions(TObj::CArray<TObj::CUnicodeString>& extensions) const
{
    extensions.DeleteAll();
    for (const char* extension : m_description.extensions)
        extensions.Add(TObj::CUnicodeString(extension));
}

bool CImageFormat::HasCapability(int capability) const
{
    switch (capability) {
    case IFC_Read:
        return true;
    case IFC_Write:
        return m_description.canWrite;
    case IFC_MultiPage:
        return m_description.multiPage;
    default:
        return false;
    }
}

TObj::CPtr<IImageWriter> CImageFormat::CreateWriter(const TObj::CUnicodeString& path) const
{
    TOBJ_PRESUME(m_description.canWrite);
    return TObj::CPtr<IImageWriter>(new CImageWriter(m_description.code, path));
}

bool CImageFormat::HasExtension(const TObj::CUnicodeString& extension) const
{
    for (const char* own : m_description.extensions)
        if (extension.EqualsNoCase(TObj::CUnicodeString(own)))
            return true;
    return false;
}

CImageFormats::CImageFormats()
{
    PrepareImageLibraries();
    for (const auto& description : formatTable)
        m_formats.emplace_back(new CImageFormat(description));
}

IImageFormat* CImageFormats::GetAt(int index) const
{
    TOBJ_PRESUME(index >= 0 && index < GetCount());
    return m_formats[static_cast<size_t>(index)];
}

IImageFormat* CImageFormats::FindByCode(int code) const
{
    for (const auto& format : m_formats)
        if (format->GetCode() == code)
            return format;
    return nullptr;
}

CImageFormat* CImageFormats::FindByExtension(const TObj::CUnicodeString& extension) const
{
    for (const auto& format : m_formats)
        if (format->HasExtension(extension))
            return format;
    return nullptr;
}

TObj::CUnicodeString CImageFormats::NameOf(int code) const
{
    IImageFormat* format = FindByCode(code);
    TOBJ_PRESUME(format);
    return format->GetName();
}

CImageFormats* CImageFormats::Get()
{
    // Counted and never released: the table lives as long as the module.
    static CImageFormats* formats = [] {
        auto* table = new CImageFormats;
        table->AddRef();
        return table;
    }();
    return formats;
}

void CImageWriter::fail() const
{
    // The libraries only say that the write failed; the system says why.
    if (errno == ENOSPC)
        TObj::GenerateCheck(ERR_IMG_DISK_FULL, m_path);
    TObj::GenerateCheck(ERR_IMG_WRITE_FAILED, m_path, CImageFormats::Get()->NameOf(m_code));
}

template <typename F>
void CImageWriter::writeFirstPage(F write)
{
    const std::string path = m_path.ToUtf8();
    // The temporary file is made here, exclusively and never through a link: whatever a folder
    // holds at that name (a link planted to a file elsewhere, a leftover) is passed over. The
    // libraries then write to the file made, by its descriptor, whatever the name comes to be.
    std::string file;
    int fd = -1;
    for (int attempt = 0; fd < 0; attempt++) {
        file = path + ".part" + std::to_string(::getpid()) + (attempt ? "-" + std::to_string(attempt) : std::string());
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            fail();
    }
    struct stat made = {};
    ::fstat(fd, &made);
    try {
        errno = 0;
        write("/proc/self/fd/" + std::to_string(fd));
        // Only the file made here takes the target's name.
        struct stat named = {};
        if (::lstat(file.c_str(), &named) != 0 || named.st_dev != made.st_dev || named.st_ino != made.st_ino)
            fail();
        if (std::rename(file.c_str(), path.c_str()) != 0)
            fail();
        ::close(fd);
    } catch (...) {
        ::close(fd);
        struct stat named = {};
        if (::lstat(file.c_str(), &named) == 0 && named.st_dev == made.st_dev && named.st_ino == made.st_ino)
            std::remove(file.c_str());
        throw;
    }
}

void CImageWriter::WriteImage(IImage* image)
{
    Pix* pix = CImage::FromInterface(image)->GetPix();
    const bool multiPage = CImageFormats::Get()->Find(m_code)->HasCapability(IFC_MultiPage);
    TOBJ_PRESUME(m_pages == 0 || multiPage);
    if (m_code == IFF_Dcx && m_pages == CPcxCodec::DcxMaxPages)
        TObj::GenerateCheck(ERR_IMG_TOO_MANY_PAGES, m_path, TObj::CUnicodeString::FromInt(CPcxCodec::DcxMaxPages));
    // The first page goes to a temporary file that then replaces the target, so that a failed
    // write never leaves a damaged file where an older one was. Later pages are appended.
    if (m_pages == 0)
        writeFirstPage([&](const std::string& file) { writePage(pix, file); });
    else {
        errno = 0;
        writePage(pix, m_path.ToUtf8());
    }
    m_pages++;
}

void CImageWriter::WriteLeastDepthImage(IImage* image, IImageProgress* progress)
{
    TOBJ_PRESUME(m_pages == 0);
    Pix* pix = CImage::FromInterface(image)->GetPix();
    // The scan takes the first fifth of the progress, the writing the rest.
    struct CPart : IImageProgress {
        IImageProgress* Whole;
        int From, Share;
        CPart(IImageProgress* whole, int from, int share) : Whole(whole), From(from), Share(share) {}
        bool Continue(int percent) override { return !Whole || Whole->Continue(From + percent * Share / 100); }
    } scanning(progress, 0, 20), writing(progress, 20, 80);
    const TColorType least = image->GetLeastColorType(&scanning);
    const int depth = least == CT_BlackWhite ? 1 : least == CT_Gray ? 8 : 32;
    writeFirstPage([&](const std::string& file) {
        if (m_code == IFF_Png) {
            if (!WritePngInBands(pix, depth, file, &writing))
                fail();
            return;
        }
        const CPixPtr reduced = ReducePixDepth(pix, depth);
        if (!reduced)
            fail();
        // The reduced copy took a while on a large page; the write below is one call.
        if (!writing.Continue(0))
            TObj::ThrowUserException();
        writePage(reduced.get(), file);
    });
    m_pages++;
}

void CImageWriter::writePage(Pix* pix, const std::string& file)
{
    const int depth = pixGetDepth(pix);
    // PCX keeps each side in 16 bits; a wider or taller page cannot be written.
    if ((m_code == IFF_Pcx || m_code == IFF_Dcx) && (pixGetWidth(pix) > 65536 || pixGetHeight(pix) > 65536))
        fail();
    switch (m_code) {
    case IFF_Tiff:
        // Group 4 for black and white, LZW for the rest.
        if (pixWriteTiff(file.c_str(), pix, depth == 1 ? IFF_TIFF_G4 : IFF_TIFF_LZW, m_pages == 0 ? "w" : "a"))
            fail();
        break;
    case IFF_Bmp:
    case IFF_Png:
        if (pixWrite(file.c_str(), pix, m_code == IFF_Bmp ? IFF_BMP : IFF_PNG))
            fail();
        break;
    case IFF_Jpeg: {
        // JPEG holds no 1-bit pixels: black and white is written as grey.
        CPixPtr grey(depth == 1 ? pixConvert1To8(nullptr, pix, 255, 0) : pixClone(pix));
        if (!grey)
            fail();
        if (depth == 1) {
            l_int32 xres = 0, yres = 0;
            pixGetResolution(pix, &xres, &yres);
            pixSetResolution(grey.get(), xres, yres);
        }
        if (pixWrite(file.c_str(), grey.get(), IFF_JFIF_JPEG))
            fail();
        break;
    }
    case IFF_Pcx: {
        const std::vector<uint8_t> bytes = CPcxCodec::Encode(pix);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            fail();
        break;
    }
    case IFF_Dcx:
        writeDcxPage(pix, file);
        break;
    default:
        TOBJ_INTERNAL_ERROR();
    }
}

void CImageWriter::writeDcxPage(Pix* pix, const std::string& path)
{
    const std::vector<uint8_t> page = CPcxCodec::Encode(pix);
    if (m_pages == 0) {
        std::vector<uint8_t> header(CPcxCodec::DcxHeaderSize, 0);
        for (int i = 0; i < 4; i++)
            header[static_cast<size_t>(i)] = static_cast<uint8_t>(CPcxCodec::DcxMagic >> (8 * i));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        if (!out.flush())
            fail();
    }
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!file)
        fail();
    file.seekp(0, std::ios::end);
    const auto end = static_cast<int64_t>(file.tellp());
    if (end < 0 || end > int64_t(UINT32_MAX) - int64_t(page.size()))
        fail();
    const auto offset = static_cast<uint32_t>(end);
    file.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
    // The page goes into the table only after its data is there.
    uint8_t entry[4];
    for (int i = 0; i < 4; i++)
        entry[i] = static_cast<uint8_t>(offset >> (8 * i));
    file.seekp(static_cast<std::streamoff>(4 + 4 * m_pages));
    file.write(reinterpret_cast<const char*>(entry), 4);
    if (!file.flush())
        fail();
}

} // namespace Image
