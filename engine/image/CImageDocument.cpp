#include "CImageDocument.h"

#include <leptonica/allheaders.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "CImage.h"
#include "CImageFormat.h"
#include "ImageErrors.h"
#include "PdfDrawing.h"
#include "JpegBands.h"
#include "TiffBands.h"
#include "PngBands.h"
#include "teppaobj/CException.h"

namespace Image {

namespace {

constexpr int MinRenderResolution = 10;
constexpr int MaxRenderResolution = 2400;
// The resolution a PDF page is first drawn at to see whether it holds tones between black and
// white.
constexpr double ProbeResolution = 72.0;

struct CTiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using CTiffPtr = std::unique_ptr<TIFF, CTiffCloser>;

TObj::CPtr<IImage> makeImage(CPixPtr pix, int code, const TObj::CUnicodeString& scannerInfo)
{
    FixResolution(pix.get());
    TObj::CPtr<CPropertyContainer> properties(new CPropertyContainer);
    properties->SetIntProperty(PROP_SOURCE_FILE_FORMAT, code);
    if (!scannerInfo.IsEmpty())
        properties->SetStringProperty(PROP_SCANNER_INFO, scannerInfo);
    return TObj::CPtr<IImage>(new CImage(std::move(pix), properties));
}

bool fitsLimits(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide && width * height <= MaxImagePixels;
}

TObj::CUnicodeString tiffText(TIFF* tiff, uint32_t tag)
{
    char* text = nullptr;
    if (TIFFGetField(tiff, tag, &text) == 1 && text)
        return TObj::CUnicodeString(text).Trimmed();
    return {};
}

} // namespace

int SniffImageFormat(const uint8_t* data, size_t size)
{
    auto startsWith = [&](const char* magic, size_t length) { return size >= length && std::memcmp(data, magic, length) == 0; };
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return IFF_Tiff;
    if (CPcxCodec::IsDcx(data, size))
        return IFF_Dcx;
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return IFF_Png;
    if (startsWith("\xFF\xD8\xFF", 3))
        return IFF_Jpeg;
    if (startsWith("BM", 2) && size >= 26)
        return IFF_Bmp;
    if (CPcxCodec::IsPcx(data, size))
        return IFF_Pcx;
    // The PDF header may follow a few bytes of other data.
    const size_t window = std::min<size_t>(size, 1024);
    for (size_t i = 0; i + 5 <= window; i++)
        if (std::memcmp(data + i, "%PDF-", 5) == 0)
            return IFF_Pdf;
    return 0;
}

CRasterDocument::CRasterDocument(const TObj::CUnicodeString& path, int formatCode) : m_path(path), m_code(formatCode)
{
    if (m_code == IFF_Tiff) {
        CTiffPtr tiff(TIFFOpen(path.ToUtf8().c_str(), "r"));
        if (!tiff)
            refuse();
        m_pageCount = TIFFNumberOfDirectories(tiff.get());
    } else if (m_code == IFF_Dcx) {
        m_pageCount = static_cast<int>(CPcxCodec::ReadDcxTable(ReadFileBytes(path), path).size());
    }
    if (m_pageCount < 1)
        refuse();
}

void CRasterDocument::refuse() const
{
    TObj::GenerateCheck(ERR_IMG_BAD_FILE, m_path, CImageFormats::Get()->NameOf(m_code));
}

void CRasterDocument::SetRenderResolution(int dotsPerInch)
{
    TOBJ_PRESUME(dotsPerInch >= MinRenderResolution && dotsPerInch <= MaxRenderResolution);
    m_renderResolution = dotsPerInch;
}

TObj::CPtr<IImage> CRasterDocument::GetPage(int index) const
{
    TOBJ_PRESUME(index >= 0 && index < m_pageCount);
    TObj::CUnicodeString scannerInfo;
    CPixPtr pix;
    switch (m_code) {
    case IFF_Tiff:
        pix = readTiffPage(index, scannerInfo);
        break;
    case IFF_Dcx:
        pix = readDcxPage(index);
        break;
    case IFF_Pcx: {
        const std::vector<uint8_t> bytes = ReadFileBytes(m_path);
        pix = CPcxCodec::Decode(bytes.data(), bytes.size(), m_path, CImageFormats::Get()->NameOf(m_code));
        break;
    }
    default:
        pix = readLeptonicaFile();
        break;
    }
    pix = NormalizePix(std::move(pix));
    if (!pix)
        refuse();
    return makeImage(std::move(pix), m_code, scannerInfo);
}

CPixPtr CRasterDocument::readTiffPage(int index, TObj::CUnicodeString& scannerInfo) const
{
    {
        // Size and scanner are checked first, so that a forged size is refused before decoding.
        CTiffPtr tiff(TIFFOpen(m_path.ToUtf8().c_str(), "r"));
        if (!tiff || !TIFFSetDirectory(tiff.get(), static_cast<tdir_t>(index)))
            refuse();
        uint32_t width = 0, height = 0;
        TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
        if (!fitsLimits(width, height)) {
            if (width == 0 || height == 0)
                refuse();
            TObj::GenerateCheck(ERR_IMG_TOO_LARGE, m_path);
        }
        scannerInfo = tiffText(tiff.get(), TIFFTAG_MAKE);
        const TObj::CUnicodeString model = tiffText(tiff.get(), TIFFTAG_MODEL);
        if (!model.IsEmpty())
            scannerInfo = scannerInfo.IsEmpty() ? model : scannerInfo + u" " + model;
        // The kinds scans come in are read in bands that a cancel can stop; others below.
        if (CPixPtr pix = ReadTiffPageInBands(tiff.get(), m_progress))
            return pix;
    }
    CPixPtr pix(pixReadTiff(m_path.ToUtf8().c_str(), index));
    if (!pix)
        refuse();
    return pix;
}

CPixPtr CRasterDocument::readLeptonicaFile() const
{
    const std::vector<uint8_t> bytes = ReadFileBytes(m_path);
    // PNG is read in bands: a large page takes no second copy of itself and can be stopped.
    if (m_code == IFF_Png) {
        CPixPtr pix = ReadPngInBands(bytes.data(), bytes.size(), m_path, m_progress);
        if (!pix)
            refuse();
        return pix;
    }
    // So is JPEG, in the colours we convert; CMYK scans and damaged files go to the whole-file
    // reader, which converts the one and refuses the other.
    if (m_code == IFF_Jpeg)
        if (CPixPtr pix = ReadJpegInBands(bytes.data(), bytes.size(), m_path, m_progress))
            return pix;
    l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, mapped = 0;
    if (pixReadHeaderMem(bytes.data(), bytes.size(), &format, &w, &h, &bps, &spp, &mapped))
        refuse();
    if (!fitsLimits(w, h))
        TObj::GenerateCheck(ERR_IMG_TOO_LARGE, m_path);
    CPixPtr pix(pixReadMem(bytes.data(), bytes.size()));
    if (!pix)
        refuse();
    return pix;
}

CPixPtr CRasterDocument::readDcxPage(int index) const
{
    const std::vector<uint8_t> bytes = ReadFileBytes(m_path);
    const auto pages = CPcxCodec::ReadDcxTable(bytes, m_path);
    if (index >= static_cast<int>(pages.size()))
        refuse();
    const CPcxCodec::CDcxPage& page = pages[static_cast<size_t>(index)];
    return CPcxCodec::Decode(bytes.data() + page.offset, page.size, m_path, CImageFormats::Get()->NameOf(m_code));
}

CPdfDocument::CPdfDocument(const TObj::CUnicodeString& path, IImagePasswordCallback* passwordCallback) : m_path(path)
{
    const std::string file = path.ToUtf8();
    m_document.reset(poppler::document::load_from_file(file));
    if (!m_document)
        TObj::GenerateCheck(ERR_IMG_BAD_FILE, path, CImageFormats::Get()->NameOf(IFF_Pdf));
    bool retry = false;
    for (int attempt = 0; m_document->is_locked(); attempt++) {
        if (!passwordCallback)
            TObj::GenerateCheck(ERR_IMG_NEED_PASSWORD, path);
        if (attempt == MaxPasswordAttempts)
            TObj::GenerateCheck(ERR_IMG_WRONG_PASSWORD, path);
        TObj::CUnicodeString password;
        if (!passwordCallback->GetPassword(password, false, retry))
            TObj::GenerateCheck(retry ? ERR_IMG_WRONG_PASSWORD : ERR_IMG_NEED_PASSWORD, path);
        // Either password opens the document for reading.
        const std::string text = password.ToUtf8();
        std::unique_ptr<poppler::document> opened(poppler::document::load_from_file(file, text, text));
        if (opened)
            m_document = std::move(opened);
        retry = true;
    }
    if (m_document->pages() < 1)
        TObj::GenerateCheck(ERR_IMG_BAD_FILE, path, CImageFormats::Get()->NameOf(IFF_Pdf));
}

CPdfDocument::~CPdfDocument() = default;

int CPdfDocument::GetPageCount() const
{
    return m_document->pages();
}

void CPdfDocument::SetRenderResolution(int dotsPerInch)
{
    TOBJ_PRESUME(dotsPerInch >= MinRenderResolution && dotsPerInch <= MaxRenderResolution);
    m_renderResolution = dotsPerInch;
}

namespace {

CPixPtr newPix(int width, int height, int depth)
{
    CPixPtr pix(pixCreate(width, height, depth));
    if (!pix)
        TObj::ThrowMemoryException();
    return pix;
}

} // namespace

namespace {

// A page drawn without smoothing holds the few flat tones of its text, rules and tints; pictures
// and shadings bring many more.
constexpr int MaxLineArtTones = 32;
// Tones darker than this are ink wherever they are, as a scan's threshold would have it.
constexpr int DarkTone = 128;

// The page at one bit, as wide as whole words (Poppler's rows at one bit are whole words while it
// reports them a byte long: a page as wide as whole words has both agree; the paper beyond the
// edge is left out).
CPixPtr drawBlackWhite(const poppler::page& page, double dpi, const std::function<void()>& between)
{
    const auto [width, height] = PdfDrawnSize(page, dpi);
    const int paddedWidth = (width + 31) / 32 * 32;
    poppler::image picture;
    if (width <= 0 || height <= 0 || !DrawPdfInBands(page, dpi, poppler::image::format_mono, paddedWidth, height, picture, between) ||
        picture.bytes_per_row() != paddedWidth / 8)
        return nullptr;
    CPixPtr pix = newPix(width, height, 1);
    // Poppler's bits are set for white, ours for ink; both run from the high bit, ours in words.
    uint32_t* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < height; y++) {
        const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
        uint32_t* out = data + static_cast<size_t>(y) * wpl;
        for (int w = 0; w < wpl; w++, in += 4)
            out[w] = ~((uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | in[3]);
    }
    pixSetPadBits(pix.get(), 0);
    return pix;
}

// Shapes of one light tone that are tints (bands and boxes behind text, as filled as they are
// large) rather than letters, rules or frames drawn in that tone.
CPixPtr tintsOf(PIX* tone, double dpi)
{
    const int band = std::max(2, static_cast<int>(dpi / 5));   // a fifth of an inch across
    const int length = 3 * band;
    CPixPtr wide(pixSelectBySize(tone, band, band, 8, L_SELECT_IF_BOTH, L_SELECT_IF_GTE, nullptr));
    if (!wide)
        return nullptr;
    CPixPtr large(pixSelectBySize(wide.get(), length, length, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr));
    if (!large)
        return nullptr;
    return CPixPtr(pixSelectByAreaFraction(large.get(), 0.5f, 8, L_SELECT_IF_GTE, nullptr));
}

// Rows of a page drawn in flat tones, split by tone: the dark ink, and one mask for each tone
// lighter than mid-grey.
struct CTonedRows {
    int Top = 0;
    CPixPtr Dark;
    std::vector<std::pair<int, CPixPtr>> Light;
};

// Text and line art drawn in flat tones, at one bit: dark tones are ink; a tone lighter than
// mid-grey (labels printed in light grey or colour) is ink too, unless it fills tints, which
// stay paper as they would under a scan's threshold.
class CToneInk {
public:
    CToneInk(int paper, double dpi) : m_paper(paper), m_dpi(dpi) {}

    // Splits rows drawn in grey from `top` down; false when the page holds more light tones than
    // line art does.
    bool Add(const poppler::image& picture, int top)
    {
        const int width = picture.width(), height = picture.height();
        CTonedRows rows;
        rows.Top = top;
        rows.Dark = newPix(width, height, 1);
        // Each pixel's place: 0 paper, 1 dark ink, 2 + n the rows' n-th light tone's own mask.
        std::array<uint8_t, 256> place{};
        std::array<bool, 256> present{};
        for (int y = 0; y < height; y++) {
            const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
            for (int x = 0; x < width; x++)
                present[in[x]] = true;
        }
        for (int tone = 0; tone < m_paper; tone++)
            if (present[tone] && tone < DarkTone) {
                place[tone] = 1;
            } else if (present[tone]) {
                if (!m_light[tone]) {
                    if (m_lightTones >= MaxLineArtTones)
                        return false;
                    m_light[tone] = true;
                    m_lightTones++;
                }
                place[tone] = static_cast<uint8_t>(2 + rows.Light.size());
                rows.Light.emplace_back(tone, newPix(width, height, 1));
            }
        // Every mask has the same words a line.
        const size_t wpl = static_cast<size_t>(pixGetWpl(rows.Dark.get()));
        std::vector<l_uint32*> targets{nullptr, pixGetData(rows.Dark.get())};
        for (const auto& tone : rows.Light)
            targets.push_back(pixGetData(tone.second.get()));
        for (int y = 0; y < height; y++) {
            const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
            const size_t line = static_cast<size_t>(y) * wpl;
            for (int x = 0; x < width; x++)
                if (const int at = place[in[x]]; at != 0)
                    SET_DATA_BIT(targets[static_cast<size_t>(at)] + line, x);
        }
        // A tone that fills tints anywhere is paper everywhere: its small pieces are the tint
        // seen through the counters of letters and between rules, not letters of its own.
        for (const auto& [tone, mask] : rows.Light) {
            if (m_tint[tone])
                continue;
            const CPixPtr tints = tintsOf(mask.get(), m_dpi);
            l_int32 none = 1;
            m_tint[tone] = tints && !(pixZero(tints.get(), &none) == 0 && none);
        }
        m_rows.push_back(std::move(rows));
        return true;
    }

    // The ink of the rows added, written over the same rows of `page`.
    void WriteInto(PIX* page) const
    {
        for (const CTonedRows& rows : m_rows) {
            for (const auto& [tone, mask] : rows.Light)
                if (!m_tint[tone])
                    pixOr(rows.Dark.get(), rows.Dark.get(), mask.get());
            pixRasterop(page, 0, rows.Top, pixGetWidth(rows.Dark.get()), pixGetHeight(rows.Dark.get()), PIX_SRC, rows.Dark.get(), 0, 0);
        }
    }

private:
    int m_paper;
    double m_dpi;
    std::array<bool, 256> m_light{}, m_tint{};
    int m_lightTones = 0;
    std::vector<CTonedRows> m_rows;
};

// The commonest tone of a picture drawn in grey.
int commonestTone(const poppler::image& picture)
{
    std::array<int64_t, 256> counts{};
    for (int y = 0; y < picture.height(); y++) {
        const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
        for (int x = 0; x < picture.width(); x++)
            counts[in[x]]++;
    }
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// Bands of page rows, [top, bottom), around the probe's rows marked in `toned`, padded by a few
// probe rows (a stroke thinner than a probe pixel may reach past what the probe saw) and joined
// where they come close.
std::vector<std::pair<int, int>> tonedBands(const std::vector<bool>& toned, double scale, int height)
{
    const int pad = 3;
    const int join = static_cast<int>(std::lround(16 * scale));
    std::vector<std::pair<int, int>> bands;
    for (int p = 0; p < static_cast<int>(toned.size()); p++) {
        if (!toned[static_cast<size_t>(p)])
            continue;
        int last = p;
        while (last + 1 < static_cast<int>(toned.size()) && toned[static_cast<size_t>(last + 1)])
            last++;
        const int top = std::max(0, static_cast<int>(std::floor((p - pad) * scale)));
        const int bottom = std::min(height, static_cast<int>(std::ceil((last + 1 + pad) * scale)));
        if (!bands.empty() && top <= bands.back().second + join)
            bands.back().second = std::max(bands.back().second, bottom);
        else if (top < bottom)
            bands.emplace_back(top, bottom);
        p = last;
    }
    return bands;
}

} // namespace

CPixPtr CPdfDocument::renderLineArt(const poppler::page& page, double dpi, const std::function<void()>& between) const
{
    // How many tones the page holds, and where, shows as well at screen resolution, where drawing
    // in grey costs a fraction of drawing at the page's resolution.
    std::array<int64_t, 256> counts{};
    std::vector<bool> toned;
    {
        poppler::image probe;
        if (!DrawPdfPage(page, std::min(dpi, ProbeResolution), false, poppler::image::format_gray8, probe))
            return nullptr;
        toned.assign(static_cast<size_t>(probe.height()), false);
        for (int y = 0; y < probe.height(); y++) {
            const auto* in = reinterpret_cast<const uint8_t*>(probe.const_data() + static_cast<size_t>(y) * probe.bytes_per_row());
            bool midTone = false;
            for (int x = 0; x < probe.width(); x++) {
                counts[in[x]]++;
                midTone = midTone || (in[x] != 0 && in[x] != 255);
            }
            toned[static_cast<size_t>(y)] = midTone;
        }
    }
    const int tones = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int64_t n) { return n > 0; }));
    if (tones > MaxLineArtTones)
        return nullptr;   // pictures or shading: drawn smoothly, kept at the depth they need
    // Black and white alone: Poppler draws one bit far faster than grey.
    if (tones - (counts[0] > 0) - (counts[255] > 0) == 0)
        return drawBlackWhite(page, dpi, between);
    // On white paper the rows of black and white alone are drawn at one bit too, and only the
    // rows holding other tones in grey: a whole page in grey costs Poppler and the copies of it
    // many times the page at one bit.
    const int64_t probed = std::accumulate(counts.begin(), counts.end(), int64_t(0));
    const auto [width, height] = PdfDrawnSize(page, dpi);
    const double scale = dpi / std::min(dpi, ProbeResolution);
    const std::vector<std::pair<int, int>> bands = tonedBands(toned, scale, height);
    int64_t bandRows = 0;
    for (const auto& band : bands)
        bandRows += band.second - band.first;
    if (counts[255] * 2 > probed && bandRows * 2 < height) {
        CPixPtr ink = drawBlackWhite(page, dpi, between);
        if (!ink)
            return nullptr;
        CToneInk toneInk(255, dpi);
        for (const auto& [top, bottom] : bands) {
            between();
            poppler::image picture;
            if (!DrawPdfPage(page, dpi, false, poppler::image::format_gray8, picture, 0, top, width, bottom - top) ||
                picture.width() != width || picture.height() != bottom - top || !toneInk.Add(picture, top))
                return nullptr;
        }
        toneInk.WriteInto(ink.get());
        return ink;
    }
    between();
    poppler::image picture;
    if (width <= 0 || height <= 0 || !DrawPdfInBands(page, dpi, poppler::image::format_gray8, width, height, picture, between))
        return nullptr;
    between();
    // Null when the page's commonest tone, its paper, is dark.
    const int paper = commonestTone(picture);
    if (paper < DarkTone)
        return nullptr;
    CToneInk toneInk(paper, dpi);
    if (!toneInk.Add(picture, 0))
        return nullptr;
    CPixPtr ink = newPix(picture.width(), picture.height(), 1);
    toneInk.WriteInto(ink.get());
    return ink;
}

CPixPtr CPdfDocument::renderColour(const poppler::page& page, double dpi) const
{
    poppler::image picture;
    if (!DrawPdfPage(page, dpi, true, poppler::image::format_argb32, picture))
        return nullptr;
    const int width = picture.width(), height = picture.height();
    CPixPtr pix = newPix(width, height, 32);
    uint32_t* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < height; y++) {
        const auto* in = reinterpret_cast<const uint32_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
        uint32_t* out = data + static_cast<size_t>(y) * wpl;
        // Native 0xAARRGGBB over an opaque white paper.
        for (int x = 0; x < width; x++)
            out[x] = MakeRgb((in[x] >> 16) & 0xFF, (in[x] >> 8) & 0xFF, in[x] & 0xFF);
    }
    pixSetSpp(pix.get(), 3);
    return pix;
}

TObj::CPtr<IImage> CPdfDocument::GetPage(int index) const
{
    TOBJ_PRESUME(index >= 0 && index < GetPageCount());
    auto renderFailed = [&]() { TObj::GenerateCheck(ERR_IMG_RENDER_FAILED, m_path, TObj::CUnicodeString::FromInt(index + 1)); };
    std::unique_ptr<poppler::page> page(m_document->create_page(index));
    if (!page)
        renderFailed();
    const poppler::rectf box = page->page_rect();
    const double dpi = m_renderResolution;
    if (!fitsLimits(static_cast<int64_t>(std::ceil(box.width() * dpi / 72.0)), static_cast<int64_t>(std::ceil(box.height() * dpi / 72.0))))
        TObj::GenerateCheck(ERR_IMG_TOO_LARGE, m_path);

    // Text and line art are drawn without smoothing and kept at one bit, as sharp as a scan of
    // them; pictures and shadings get the smoothed rendering in full colour.
    auto ask = [this](int percent) {
        if (m_progress && !m_progress->Continue(percent))
            TObj::ThrowUserException();
    };
    ask(0);
    CPixPtr pix = renderLineArt(*page, dpi, [&ask] { ask(25); });
    if (!pix) {
        ask(50);
        pix = renderColour(*page, dpi);
    }
    ask(100);
    if (!pix)
        renderFailed();
    pixSetResolution(pix.get(), m_renderResolution, m_renderResolution);
    return makeImage(std::move(pix), IFF_Pdf, {});
}

} // namespace Image
