// The format list, writing every format and reading it back, several pages, file kinds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <tiffio.h>

#include "Image/IExtensionsManager.h"
#include "Image/IImageServices.h"
#include "ImageTestSupport.h"

using namespace ImageTest;
using Image::IImage;

namespace {

// Three kinds of page with recognisable content and a resolution of their own.
TObj::CPtr<IImage> blackWhitePage(Image::IImageServices* services)
{
    // The width of 61 is no multiple of 8, so the last byte of a row carries five pixels and three
    // spare bits; a codec that mishandles row padding shows up here. Pixel (1, 1) gives 10 % 5 ==
    // 0 and is ink, while (1, 0) gives 7 and is paper.
    auto bits = MakeBitmap(61, 37, 1, [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 ? 1u : 0u; });
    return services->CreateImage(*bits, 200, 200);
}

TObj::CPtr<IImage> greyPage(Image::IImageServices* services)
{
    // The sum wraps at 256 to stay within a grey byte: x = 20, y = 0 gives 260 and is stored as 4.
    auto bits = MakeBitmap(33, 21, 8, [](int x, int y) { return uint32_t((x * 13 + y * 29) % 256); });
    return services->CreateImage(*bits, 150, 150);
}

TObj::CPtr<IImage> colourPage(Image::IImageServices* services)
{
    // At this size no channel spills into its neighbour: the largest values are 18 * 11 = 198 red,
    // 22 * 7 = 154 green and 40 * 5 = 200 blue. A larger page would need masking.
    auto bits = MakeBitmap(19, 23, 24, [](int x, int y) { return uint32_t((x * 11) << 16 | (y * 7) << 8 | ((x + y) * 5)); });
    return services->CreateImage(*bits, 300, 300);
}

TObj::CPtr<IImage> readPage(Image::IImageServices* services, const TObj::CUnicodeString& path, int index = 0)
{
    // No format is passed in, so the services have to find it from the file. The local document
    // pointer goes away on return, and callers go on using the page without holding the document.
    auto document = services->OpenDocument(path, nullptr);
    return document->GetPage(index);
}

} // namespace

TEST(ImageFormatsTest, ListNamesFormatsWithCodesExtensionsAndCapabilities)
{
    auto services = Services();
    Image::IImageFormats* formats = services->GetImageFormats();
    // A format added to the engine needs a row here and a new number in the count checks after the
    // loop. PDF is the one row that cannot be written, which is why the write tests below filter
    // on the capability.
    struct {
        int code;
        const char* name;
        const char* extension;
        bool write;
        bool multiPage;
    } expected[] = {
        {1, "BMP", "bmp", true, false}, {2, "DCX", "dcx", true, true}, {7, "PCX", "pcx", true, false},
        {9, "PNG", "png", true, false}, {10, "TIFF", "tif", true, true}, {4, "JPEG", "jpg", true, false},
        {12, "PDF", "pdf", false, true},
    };
    for (const auto& e : expected) {
        Image::IImageFormat* format = formats->FindByCode(e.code);
        ASSERT_NE(format, nullptr) << e.code;
        EXPECT_EQ(format->GetName(), TObj::CUnicodeString(e.name));
        EXPECT_EQ(format->GetExtensionText(), TObj::CUnicodeString(e.extension));
        TObj::CArray<TObj::CUnicodeString> extensions;
        format->GetExtensions(extensions);
        ASSERT_FALSE(extensions.IsEmpty());
        // The extension a format reports as its text must also head its list of extensions.
        EXPECT_EQ(extensions[0], TObj::CUnicodeString(e.extension));
        EXPECT_TRUE(format->HasCapability(Image::IFC_Read));
        EXPECT_EQ(format->HasCapability(Image::IFC_Write), e.write) << e.name;
        EXPECT_EQ(format->HasCapability(Image::IFC_MultiPage), e.multiPage) << e.name;
    }
    // An unlisted code answers null; it does not throw.
    EXPECT_EQ(formats->FindByCode(14), nullptr);
    EXPECT_EQ(formats->GetCount(), 7);
    EXPECT_EQ(TObj::CreateObject<Image::IExtensionsManager>("Image.ExtensionsManager")->Initialize(), 7);
}

TEST(ImageFormatsTest, EveryWritableFormatReadsBackWhatWasWritten)
{
    CScratchFolder folder;
    auto services = Services();
    Image::IImageFormats* formats = services->GetImageFormats();
    TObj::CPtr<IImage> pages[] = {blackWhitePage(services), greyPage(services), colourPage(services)};
    for (int i = 0; i < formats->GetCount(); i++) {
        Image::IImageFormat* format = formats->GetAt(i);
        if (!format->HasCapability(Image::IFC_Write))
            continue;
        for (const auto& page : pages) {
            // The colour type in the name keeps the three pages of one format in separate files
            // and tells which pair failed.
            const std::string name = format->GetName().ToUtf8() + "-" + std::to_string(int(page->GetInfo()->GetColorType()));
            const TObj::CUnicodeString path = folder.File(name + "." + format->GetExtensionText().ToUtf8());
            // The writer is a temporary, released at the end of this statement and so before the
            // file is read back.
            format->CreateWriter(path)->WriteImage(page);

            auto back = readPage(services, path);
            Image::IImageInfo* info = back->GetInfo();
            EXPECT_EQ(info->GetWidth(), page->GetInfo()->GetWidth()) << name;
            EXPECT_EQ(info->GetHeight(), page->GetInfo()->GetHeight()) << name;
            // PNG and BMP store pixels per metre, so the value must be rounded on the way back:
            // 200 per inch is stored as 7874, which converts to 199.9996 and would truncate to
            // 199.
            EXPECT_EQ(info->GetXResolution(), page->GetInfo()->GetXResolution()) << name;
            EXPECT_EQ(info->GetYResolution(), page->GetInfo()->GetYResolution()) << name;
            int64_t sourceFormat = 0;
            EXPECT_TRUE(info->GetProperties()->GetIntProperty(Image::PROP_SOURCE_FILE_FORMAT, sourceFormat));
            EXPECT_EQ(sourceFormat, format->GetCode()) << name;
            if (format->GetCode() == Image::IFF_Jpeg) {
                // Lossy: black and white comes back grey, the rest as it was, by kind only.
                EXPECT_NE(info->GetColorType(), Image::CT_BlackWhite) << name;
                // Size, resolution and source format are already checked at this point; the exact
                // colour type and pixels are skipped for JPEG.
                continue;
            }
            EXPECT_EQ(info->GetColorType(), page->GetInfo()->GetColorType()) << name;
            EXPECT_TRUE(SamePixels(*back->GetBitmap(), *page->GetBitmap())) << name;
        }
    }
}

TEST(ImageFormatsTest, SeveralPagesInTiffAndDcx)
{
    CScratchFolder folder;
    auto services = Services();
    // The pages differ in size, depth and resolution, so state carried over from one page to the
    // next would show.
    TObj::CPtr<IImage> pages[] = {blackWhitePage(services), colourPage(services), greyPage(services)};
    for (int code : {Image::IFF_Tiff, Image::IFF_Dcx}) {
        Image::IImageFormat* format = services->GetImageFormats()->FindByCode(code);
        const TObj::CUnicodeString path = folder.File("pages." + format->GetExtensionText().ToUtf8());
        // One writer takes the pages in turn, and each WriteImage appends to the same file. It is
        // still alive while the file is opened below, so the pages must be readable on disk before
        // the writer is released.
        auto writer = format->CreateWriter(path);
        for (const auto& page : pages)
            writer->WriteImage(page);
        EXPECT_EQ(writer->GetPageCount(), 3);

        EXPECT_EQ(services->GetImageFileKind(path), Image::IFK_MultiPage);
        auto document = services->OpenDocument(path, nullptr);
        // This check is fatal because the loop below asks for pages by index.
        ASSERT_EQ(document->GetPageCount(), 3) << format->GetName().ToUtf8();
        // Read out of order: each page stands alone.
        for (int i : {2, 0, 1}) {
            auto page = document->GetPage(i);
            EXPECT_EQ(page->GetInfo()->GetColorType(), pages[i]->GetInfo()->GetColorType());
            EXPECT_TRUE(SamePixels(*page->GetBitmap(), *pages[i]->GetBitmap())) << format->GetName().ToUtf8() << " page " << i;
        }
        // Indexes start at 0, so 3 is the one just past the end.
        EXPECT_THROW(document->GetPage(3), TObj::CInternalException);
    }

    // A one-page format refuses a second page.
    auto writer = services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(folder.File("one.png"));
    writer->WriteImage(pages[0]);
    EXPECT_THROW(writer->WriteImage(pages[1]), TObj::CInternalException);
}

TEST(ImageFormatsTest, FileKindsFollowContentThenExtension)
{
    CScratchFolder folder;
    auto services = Services();
    auto page = greyPage(services);
    services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(folder.File("a.png"))->WriteImage(page);
    // The names of the PCX and TIFF files deliberately say nothing about their content, so only
    // the bytes can identify them.
    services->GetImageFormats()->FindByCode(Image::IFF_Pcx)->CreateWriter(folder.File("a.scan"))->WriteImage(page);
    services->GetImageFormats()->FindByCode(Image::IFF_Tiff)->CreateWriter(folder.File("a.dat"))->WriteImage(page);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // checks read it.
    std::ofstream(folder.Path("notes.png")) << "not an image";

    EXPECT_EQ(services->GetImageFileKind(folder.File("a.png")), Image::IFK_SinglePage);
    EXPECT_EQ(services->GetImageFileKind(folder.File("a.scan")), Image::IFK_SinglePageOther);
    // This TIFF holds a single page and still answers multi-page, so the kind is not a count of
    // the pages present.
    EXPECT_EQ(services->GetImageFileKind(folder.File("a.dat")), Image::IFK_MultiPage);
    // A known extension is not enough when the content does not match it.
    EXPECT_EQ(services->GetImageFileKind(folder.File("notes.png")), Image::IFK_Unknown);
    // Asking for the kind of a missing file is no error, whereas opening one below raises
    // ERR_FILE.
    EXPECT_EQ(services->GetImageFileKind(folder.File("missing.png")), Image::IFK_Unknown);

    // Content decides the reader: a PCX file under another name opens as PCX.
    EXPECT_TRUE(SamePixels(*readPage(services, folder.File("a.scan"))->GetBitmap(), *page->GetBitmap()));
    // A file that exists but is not recognised has a different key from one that is absent, so
    // callers can tell the two apart.
    EXPECT_EQ(CheckErrorKey([&] { services->OpenDocument(folder.File("notes.png"), nullptr); }), "ERR_IMG_UNKNOWN_FORMAT");
    EXPECT_EQ(CheckErrorKey([&] { services->OpenDocument(folder.File("missing.png"), nullptr); }), "ERR_FILE");
}

TEST(ImageFormatsTest, TiffScannerTagsBecomeTheScannerProperty)
{
    CScratchFolder folder;
    auto services = Services();
    const TObj::CUnicodeString path = folder.File("scan.tif");
    services->GetImageFormats()->FindByCode(Image::IFF_Tiff)->CreateWriter(path)->WriteImage(blackWhitePage(services));
    {
        // Mode "r+" opens the existing file for update, so the tags are added to the page already
        // written. The file must be closed again before the services read it.
        TIFF* tiff = TIFFOpen(path.ToUtf8().c_str(), "r+");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_MAKE, "Orbix");
        TIFFSetField(tiff, TIFFTAG_MODEL, "S 400");
        TIFFRewriteDirectory(tiff);
        TIFFClose(tiff);
    }
    auto page = readPage(services, path);
    TObj::CUnicodeString scanner;
    EXPECT_TRUE(page->GetInfo()->GetProperties()->GetStringProperty(Image::PROP_SCANNER_INFO, scanner));
    // Make and model are joined with one space.
    EXPECT_EQ(scanner.ToUtf8(), "Orbix S 400");
    int64_t threshold = 0;
    // A property with no tag behind it is reported as absent; it does not come back as a found
    // zero.
    EXPECT_FALSE(page->GetInfo()->GetProperties()->GetIntProperty(Image::PROP_SCAN_THRESHOLD, threshold));
}

TEST(ImageFormatsTest, FileWithoutResolutionGetsTheDefault)
{
    CScratchFolder folder;
    auto services = Services();
    const TObj::CUnicodeString path = folder.File("nodpi.pcx");
    services->GetImageFormats()->FindByCode(Image::IFF_Pcx)->CreateWriter(path)->WriteImage(greyPage(services));
    {
        // Zero the resolution fields of the PCX header.
        std::fstream file(path.ToUtf8(), std::ios::binary | std::ios::in | std::ios::out);
        // The PCX header keeps the horizontal and vertical resolution as two 16-bit values at
        // offsets 12 and 14. Opening with both in and out keeps the rest of the file, where out
        // alone would truncate it.
        file.seekp(12);
        // The explicit length is needed because the literal would otherwise end at its first zero
        // byte.
        file.write("\0\0\0\0", 4);
    }
    auto page = readPage(services, path);
    // The page was written at 150, so 300 can come only from the default.
    EXPECT_EQ(page->GetInfo()->GetXResolution(), 300);
    EXPECT_EQ(page->GetInfo()->GetYResolution(), 300);
}

TEST(ImageFormatsTest, WritingReplacesAnOldFileAndReportsFailures)
{
    CScratchFolder folder;
    auto services = Services();
    Image::IImageFormats* formats = services->GetImageFormats();
    long written = 0;
    for (int i = 0; i < formats->GetCount(); i++) {
        Image::IImageFormat* format = formats->GetAt(i);
        if (!format->HasCapability(Image::IFC_Write))
            continue;
        written++;
        const std::string name = format->GetName().ToUtf8();
        // The parent folder is never created, so the write has to fail. Creating the writer and
        // writing are both inside the call, so either may raise the error.
        const TObj::CUnicodeString missing = folder.File("no-such-folder/page." + format->GetExtensionText().ToUtf8());
        EXPECT_EQ(CheckErrorKey([&] { format->CreateWriter(missing)->WriteImage(greyPage(services)); }), "ERR_IMG_WRITE_FAILED") << name;

        const TObj::CUnicodeString path = folder.File("page." + format->GetExtensionText().ToUtf8());
        format->CreateWriter(path)->WriteImage(colourPage(services));
        // The two pages differ in width, 19 and then 33, so the width read back shows which one
        // survived. For TIFF and DCX the page count of 1 also proves that a new writer replaces
        // the file and does not append to it.
        format->CreateWriter(path)->WriteImage(greyPage(services));
        auto document = services->OpenDocument(path, nullptr);
        EXPECT_EQ(document->GetPageCount(), 1) << name;
        EXPECT_EQ(document->GetPage(0)->GetInfo()->GetWidth(), greyPage(services)->GetInfo()->GetWidth()) << name;
    }
    // Nothing but the written files is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), written);

    // A page wider than PCX can describe is refused, not written with a wrapped width.
    auto wide = services->CreateImage(*MakeBitmap(65537, 1, 1, [](int, int) { return 0u; }), 300, 300);
    // PCX stores the last column, width - 1, in 16 bits. For 65537 that is 65536, which would wrap
    // to 0 and describe a page one pixel wide.
    for (const int code : {Image::IFF_Pcx, Image::IFF_Dcx})
        EXPECT_EQ(CheckErrorKey([&] { formats->FindByCode(code)->CreateWriter(folder.File("wide"))->WriteImage(wide); }),
            "ERR_IMG_WRITE_FAILED") << code;
}
