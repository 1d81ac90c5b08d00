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
// white, and where.
constexpr double ProbeResolution = 72.0;
// From this resolution up, strokes of text are several pixels wide, and tones between black and
// white are found in the page drawn at one bit, by the dots Poppler draws them with; below it,
// by the probe.
constexpr double DottedResolution = 300.0;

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
        uint16_t bits = 1, samples = 1;
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
        CheckImageLimits(width, height, samples >= 3 ? 32 : bits == 1 ? 1 : 8, m_path);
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
    CheckImageLimits(w, h, spp >= 3 ? 32 : bps == 1 ? 1 : 8, m_path);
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
        if (opened) {
            m_document = std::move(opened);
            m_password = text;
        }
        retry = true;
    }
    if (m_document->pages() < 1)
        TObj::GenerateCheck(ERR_IMG_BAD_FILE, path, CImageFormats::Get()->NameOf(IFF_Pdf));
    m_painter = std::make_unique<CPdfPainter>(file, m_password);
    if (!m_painter->IsOpen())
        TObj::GenerateCheck(ERR_IMG_BAD_FILE, path, CImageFormats::Get()->NameOf(IFF_Pdf));
}

CPdfDocument::~CPdfDocument()
{
    // The painter shares Poppler's settings the document set up: it goes first.
    m_painter.reset();
}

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
CPixPtr drawBlackWhite(CPdfPainter& painter, int index, const poppler::page& page, double dpi, const std::function<void()>& between)
{
    const auto [width, height] = PdfDrawnSize(page, dpi);
    const int paddedWidth = (width + 31) / 32 * 32;
    poppler::image picture;
    if (width <= 0 || height <= 0 || !DrawPdfInBands(painter, index, dpi, poppler::image::format_mono, paddedWidth, height, picture, between) ||
        picture.bytes_per_row() != paddedWidth / 8)
        return nullptr;
    CPixPtr pix = newPix(width, height, 1);
    // Poppler's bits are set for white, ours for ink; both run from the high bit, ours in words.
    uint32_t* data = pixGetData(pix.get());
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < height; y++) {
        const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
        uint32_t* out = data + static_cast<size_t>(y) * wpl;
        for (int w = 0; w < wpl; w++, in += 4) {
            uint32_t word = 0;
            std::memcpy(&word, in, sizeof word);
            out[w] = ~__builtin_bswap32(word);
        }
    }
    pixSetPadBits(pix.get(), 0);
    return pix;
}

// The narrow side of a tint: a fifth of an inch; its long side is three times that.
int tintBand(double dpi)
{
    return std::max(2, static_cast<int>(dpi / 5));
}

// Shapes of one light tone that are tints (bands and boxes behind text, as filled as they are
// large) rather than letters, rules or frames drawn in that tone.
CPixPtr tintsOf(PIX* tone, double dpi)
{
    const int band = tintBand(dpi);
    const int length = 3 * band;
    CPixPtr wide(pixSelectBySize(tone, band, band, 8, L_SELECT_IF_BOTH, L_SELECT_IF_GTE, nullptr));
    if (!wide)
        return nullptr;
    CPixPtr large(pixSelectBySize(wide.get(), length, length, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr));
    if (!large)
        return nullptr;
    return CPixPtr(pixSelectByAreaFraction(large.get(), 0.5f, 8, L_SELECT_IF_GTE, nullptr));
}

// A piece of a page drawn in flat tones, split by tone: the dark ink, and one mask for each tone
// lighter than mid-grey.
struct CTonedPiece {
    int Left = 0;
    int Top = 0;
    CPixPtr Dark;
    CPixPtr Toned;   // every tone but black and the paper
    std::vector<std::pair<int, CPixPtr>> Light;
};

// Text and line art drawn in flat tones, at one bit: dark tones are ink; a tone lighter than
// mid-grey (labels printed in light grey or colour) is ink too, unless it fills tints, which
// stay paper as they would under a scan's threshold.
class CToneInk {
public:
    CToneInk(int paper, double dpi) : m_paper(paper), m_dpi(dpi) {}

    // Splits a piece drawn in grey whose top left corner is at `left`, `top` on the page; false
    // when the pieces hold more tones than line art does.
    bool Add(const poppler::image& picture, int left, int top)
    {
        const int width = picture.width(), height = picture.height();
        CTonedPiece rows;
        rows.Left = left;
        rows.Top = top;
        rows.Dark = newPix(width, height, 1);
        rows.Toned = newPix(width, height, 1);
        // Each pixel's place: 0 paper, 1 dark ink, 2 + n the rows' n-th light tone's own mask.
        std::array<uint8_t, 256> place{};
        // Pieces are mostly white paper, passed over eight pixels at a time.
        auto white = [](const uint8_t* in) {
            uint64_t eight = 0;
            std::memcpy(&eight, in, sizeof eight);
            return eight == ~uint64_t(0);
        };
        std::array<int64_t, 256> counts{};
        for (int y = 0; y < height; y++) {
            const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
            for (int x = 0; x < width;)
                if (x + 8 <= width && white(in + x)) {
                    counts[255] += 8;
                    x += 8;
                } else {
                    counts[in[x++]]++;
                }
        }
        // Pictures and shadings bring more tones than line art.
        for (int tone = 0; tone < 256; tone++)
            if (counts[static_cast<size_t>(tone)] > 0 && !m_seen[static_cast<size_t>(tone)]) {
                m_seen[static_cast<size_t>(tone)] = true;
                if (++m_tones > MaxLineArtTones)
                    return false;
            }
        for (int tone = 0; tone < m_paper; tone++)
            if (counts[tone] > 0 && tone < DarkTone) {
                place[tone] = 1;
            } else if (counts[tone] > 0) {
                place[tone] = static_cast<uint8_t>(2 + rows.Light.size());
                rows.Light.emplace_back(tone, newPix(width, height, 1));
            }
        // Every mask has the same words a line.
        const size_t wpl = static_cast<size_t>(pixGetWpl(rows.Dark.get()));
        std::vector<l_uint32*> targets{nullptr, pixGetData(rows.Dark.get())};
        for (const auto& tone : rows.Light)
            targets.push_back(pixGetData(tone.second.get()));
        l_uint32* toned = pixGetData(rows.Toned.get());
        for (int y = 0; y < height; y++) {
            const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
            const size_t line = static_cast<size_t>(y) * wpl;
            for (int x = 0; x < width; x++) {
                if (x + 8 <= width && white(in + x)) {
                    x += 7;
                    continue;
                }
                if (const int at = place[in[x]]; at != 0) {
                    SET_DATA_BIT(targets[static_cast<size_t>(at)] + line, x);
                    if (in[x] != 0)
                        SET_DATA_BIT(toned + line, x);
                }
            }
        }
        // A tone that fills tints anywhere is paper everywhere: its small pieces are the tint
        // seen through the counters of letters and between rules, not letters of its own. A tint
        // fills at least half of a band's width by its length.
        const int64_t tintPixels = int64_t(tintBand(m_dpi)) * 3 * tintBand(m_dpi) / 2;
        for (const auto& [tone, mask] : rows.Light) {
            if (m_tint[tone] || counts[static_cast<size_t>(tone)] < tintPixels)
                continue;
            const CPixPtr tints = tintsOf(mask.get(), m_dpi);
            l_int32 none = 1;
            m_tint[tone] = tints && !(pixZero(tints.get(), &none) == 0 && none);
        }
        m_rows.push_back(std::move(rows));
        return true;
    }

    // The ink of the pieces added, written over the same places of `page`. Over a page drawn at
    // one bit only the places near tones other than black are written: a piece drawn apart may
    // place a black letter a pixel away from where the whole page has it (Poppler rounds
    // positions with the piece's place), and a letter cut by a piece's edge would show a step.
    void WriteInto(PIX* page, bool overOneBit) const
    {
        for (const CTonedPiece& rows : m_rows) {
            PIX* ink = rows.Dark.get();
            for (const auto& [tone, mask] : rows.Light)
                if (!m_tint[tone])
                    pixOr(ink, ink, mask.get());
            const int width = pixGetWidth(ink), height = pixGetHeight(ink);
            if (overOneBit) {
                // Near: within the reach of the screen's dots around a toned shape.
                CPixPtr near(pixDilateBrick(nullptr, rows.Toned.get(), 5, 5));
                if (!near)
                    TObj::ThrowMemoryException();
                CPixPtr kept = newPix(width, height, 1);
                pixRasterop(kept.get(), 0, 0, width, height, PIX_SRC, page, rows.Left, rows.Top);
                pixAnd(ink, ink, near.get());
                pixSubtract(kept.get(), kept.get(), near.get());
                pixOr(ink, ink, kept.get());
            }
            pixRasterop(page, rows.Left, rows.Top, width, height, PIX_SRC, ink, 0, 0);
        }
    }

private:
    int m_paper;
    double m_dpi;
    std::array<bool, 256> m_tint{}, m_seen{};
    int m_tones = 0;
    std::vector<CTonedPiece> m_rows;
};

// How many tones a picture drawn in grey holds.
int tonesOf(const poppler::image& picture)
{
    std::array<bool, 256> seen{};
    for (int y = 0; y < picture.height(); y++) {
        const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
        for (int x = 0; x < picture.width(); x++)
            seen[in[x]] = true;
    }
    return static_cast<int>(std::count(seen.begin(), seen.end(), true));
}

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

// What drawing a piece of a page in grey costs, in grey pixels: Poppler reads the whole page's
// content for each piece, about as long as it takes to draw this many pixels.
constexpr int64_t PieceDrawingPixels = int64_t(1) << 18;

using CPiece = std::array<int, 4>;   // left, top, right, bottom
constexpr size_t MaxPieces = 64;

int64_t pixelsOf(const CPiece& piece)
{
    return int64_t(piece[2] - piece[0]) * (piece[3] - piece[1]);
}

int64_t drawingCost(const CPiece& piece)
{
    return PieceDrawingPixels + pixelsOf(piece);
}

CPiece joined(const CPiece& a, const CPiece& b)
{
    return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}

// Pieces of the page, as [left, top, right, bottom) in page pixels, around the places marked in
// `marks`, each mark standing for `scaleX` by `scaleY` page pixels: each place grown by a brick of
// `growX` by `growY` marks (a stroke may reach past the marks that show it), and joined with its
// neighbours while one piece costs less to draw than two.
std::vector<CPiece> piecesAround(PIX* marks, double scaleX, double scaleY, int growX, int growY, int width, int height)
{
    std::vector<CPiece> pieces;
    CPixPtr grown(pixDilateBrick(nullptr, marks, growX, growY));
    BOXA* boxes = grown ? pixConnComp(grown.get(), nullptr, 8) : nullptr;
    if (!boxes)
        TObj::ThrowMemoryException();
    for (l_int32 i = 0; i < boxaGetCount(boxes); i++) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        pieces.push_back({std::max(0, static_cast<int>(std::floor(x * scaleX))), std::max(0, static_cast<int>(std::floor(y * scaleY))),
            std::min(width, static_cast<int>(std::ceil((x + w) * scaleX))), std::min(height, static_cast<int>(std::ceil((y + h) * scaleY)))});
    }
    boxaDestroy(&boxes);
    // Tones scattered all over the page are drawn in one piece.
    if (pieces.size() > MaxPieces) {
        for (size_t i = 1; i < pieces.size(); i++)
            pieces[0] = joined(pieces[0], pieces[i]);
        pieces.resize(1);
    }
    // Join the pair that saves most, while one saves anything.
    for (;;) {
        int64_t best = 0;
        size_t a = 0, b = 0;
        for (size_t i = 0; i < pieces.size(); i++)
            for (size_t j = i + 1; j < pieces.size(); j++) {
                const int64_t saving = drawingCost(pieces[i]) + drawingCost(pieces[j]) - drawingCost(joined(pieces[i], pieces[j]));
                if (saving > best) {
                    best = saving;
                    a = i;
                    b = j;
                }
            }
        if (best <= 0)
            break;
        pieces[a] = joined(pieces[a], pieces[b]);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
    }
    std::erase_if(pieces, [](const auto& p) { return p[2] <= p[0] || p[3] <= p[1]; });
    return pieces;
}

// `piece`, drawn in grey as `picture`, grown by `step` pixels on each side (within the page of
// `width` x `height`) along which it holds tones other than black and white.
CPiece grownToTones(const poppler::image& picture, const CPiece& piece, int step, int width, int height)
{
    const int w = picture.width(), h = picture.height();
    auto toned = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0); y < std::min(h, y1); y++) {
            const auto* in = reinterpret_cast<const uint8_t*>(picture.const_data() + static_cast<size_t>(y) * picture.bytes_per_row());
            for (int x = std::max(0, x0); x < std::min(w, x1); x++)
                if (in[x] != 0 && in[x] != 255)
                    return true;
        }
        return false;
    };
    const int edge = 2;
    CPiece grown = piece;
    if (piece[0] > 0 && toned(0, 0, edge, h))
        grown[0] = std::max(0, piece[0] - step);
    if (piece[2] < width && toned(w - edge, 0, w, h))
        grown[2] = std::min(width, piece[2] + step);
    if (piece[1] > 0 && toned(0, 0, w, edge))
        grown[1] = std::max(0, piece[1] - step);
    if (piece[3] < height && toned(0, h - edge, w, h))
        grown[3] = std::min(height, piece[3] + step);
    return grown;
}

// Rows of a cell in which the drawing at one bit is searched for the dots of other tones (a cell
// is one word, 32 pixels, wide).
constexpr int DotCellRows = 8;
// Dots in a cell that show a tone: strokes of black text several pixels wide make up to three.
constexpr int DotCellMarks = 4;

// Cells of a page drawn at one bit (`ink`, set bits ink) where Poppler's screen stood in for a
// tone between black and white: at one bit it draws such tones as dots, at any resolution either
// single pixels or clusters of up to three across, as ink on paper for light tones and as paper
// holes in ink for dark ones. Black strokes several pixels wide make few such dots; labels in
// light grey or colour, tints and pictures many.
CPixPtr dottedCells(PIX* ink)
{
    const int wpl = pixGetWpl(ink), height = pixGetHeight(ink);
    const int cellRows = (height + DotCellRows - 1) / DotCellRows;
    const l_uint32* data = pixGetData(ink);
    const std::vector<l_uint32> paper(static_cast<size_t>(wpl) + 2, 0);
    // A row's words, with a word of paper before and after; paper above and below the page.
    auto row = [&](int y) {
        return y < 0 || y >= height ? paper.data() + 1 : data + static_cast<size_t>(y) * static_cast<size_t>(wpl);
    };
    // Rows of paper alone, and rows whose neighbours one or two away on both sides are, hold none.
    std::vector<char> inked(static_cast<size_t>(height) + 4, 0);
    for (int y = 0; y < height; y++) {
        const l_uint32* in = row(y);
        l_uint32 any = 0;
        for (int x = 0; x < wpl; x++)
            any |= in[x];
        inked[static_cast<size_t>(y) + 2] = any != 0;
    }
    std::vector<int> dots(static_cast<size_t>(wpl) * static_cast<size_t>(cellRows));
    for (int y = 0; y < height; y++) {
        const char* near = inked.data() + y + 2;
        if (!near[0] && !(near[-1] && near[1]) && !(near[-2] && near[2]))
            continue;
        const l_uint32 *up2 = row(y - 2), *up = row(y - 1), *in = row(y), *down = row(y + 1), *down2 = row(y + 2);
        int* cells = dots.data() + static_cast<size_t>(y / DotCellRows) * static_cast<size_t>(wpl);
        for (int x = 0; x < wpl; x++) {
            const l_uint32 c = in[x];
            // Nothing to find in paper whose neighbours above or below are paper too.
            if ((c | (up[x] & down[x]) | (up2[x] & down2[x])) == 0)
                continue;
            // Each pixel's neighbours one and two to the left and right, moved to its place.
            const l_uint32 next = x + 1 < wpl ? in[x + 1] : 0, previous = x > 0 ? in[x - 1] : 0;
            const l_uint32 right = (c << 1) | (next >> 31), left = (c >> 1) | (previous << 31);
            const l_uint32 right2 = (c << 2) | (next >> 30), left2 = (c >> 2) | (previous << 30);
            // Lone pixels (ink in paper or paper in ink), and dots up to three across.
            const l_uint32 lone = (c & ~right & ~left & ~up[x] & ~down[x]) | (~c & right & left & up[x] & down[x]);
            const l_uint32 small = (c & ~right2 & ~left2 & ~up2[x] & ~down2[x]) | (~c & right2 & left2 & up2[x] & down2[x]);
            cells[x] += __builtin_popcount(lone | small);
        }
    }
    CPixPtr cells = newPix(wpl, cellRows, 1);
    for (int y = 0; y < cellRows; y++)
        for (int x = 0; x < wpl; x++)
            if (dots[static_cast<size_t>(y) * static_cast<size_t>(wpl) + static_cast<size_t>(x)] >= DotCellMarks)
                pixSetPixel(cells.get(), x, y, 1);
    return cells;
}

} // namespace

CPixPtr CPdfDocument::renderLineArt(const poppler::page& page, int index, double dpi, const std::function<void()>& between) const
{
    CPdfPainter& painter = *m_painter;
    const auto [width, height] = PdfDrawnSize(page, dpi);
    if (width <= 0 || height <= 0)
        return nullptr;
    // Pieces of the page holding tones between black and white, and whether its paper is white.
    std::vector<CPiece> pieces;
    bool whitePaper = true;
    CPixPtr ink;
    if (dpi >= DottedResolution) {
        // Drawn at one bit, where the dots of other tones show: most pages are black and white
        // and need no other drawing.
        ink = drawBlackWhite(painter, index, page, dpi, between);
        if (!ink)
            return nullptr;
        const CPixPtr cells = dottedCells(ink.get());
        pieces = piecesAround(cells.get(), 32, DotCellRows, 3, 5, width, height);
        if (pieces.empty())
            return ink;
    } else {
        // How many tones the page holds, and where, shows at a low resolution too, where
        // drawing in grey costs little beyond Poppler's reading of the page.
        std::array<int64_t, 256> counts{};
        CPixPtr toned;
        poppler::image probe;
        if (!painter.Draw(index, std::min(dpi, ProbeResolution), poppler::image::format_gray8, probe))
            return nullptr;
        toned = newPix(probe.width(), probe.height(), 1);
        l_uint32* data = pixGetData(toned.get());
        const int wpl = pixGetWpl(toned.get());
        for (int y = 0; y < probe.height(); y++) {
            const auto* in = reinterpret_cast<const uint8_t*>(probe.const_data() + static_cast<size_t>(y) * probe.bytes_per_row());
            l_uint32* line = data + static_cast<size_t>(y) * wpl;
            for (int x = 0; x < probe.width(); x++) {
                counts[in[x]]++;
                if (in[x] != 0 && in[x] != 255)
                    SET_DATA_BIT(line, x);
            }
        }
        const int tones = static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int64_t n) { return n > 0; }));
        if (tones > MaxLineArtTones)
            return nullptr;   // pictures or shading: drawn smoothly, kept at the depth they need
        // Black and white alone: Poppler draws one bit far faster than grey.
        if (tones - (counts[0] > 0) - (counts[255] > 0) == 0)
            return drawBlackWhite(painter, index, page, dpi, between);
        const int64_t probed = std::accumulate(counts.begin(), counts.end(), int64_t(0));
        whitePaper = counts[255] * 2 > probed;
        const double scale = dpi / std::min(dpi, ProbeResolution);
        pieces = piecesAround(toned.get(), scale, scale, 5, 5, width, height);
    }
    // On white paper the page is drawn at one bit, and only the pieces holding other tones again
    // in grey: a whole page in grey costs Poppler and the copies of it many times the page at one
    // bit.
    const int64_t pagePixels = int64_t(width) * height;
    int64_t piecePixels = 0;
    for (const auto& p : pieces)
        piecePixels += pixelsOf(p);
    if (whitePaper && piecePixels * 2 < pagePixels) {
        if (!ink)
            ink = drawBlackWhite(painter, index, page, dpi, between);
        if (!ink)
            return nullptr;
        CToneInk toneInk(255, dpi);
        // Pieces that grow past half the page are drawn as a whole page instead: paper printed in
        // a pale tint shows so.
        int64_t drawn = 0;
        for (size_t i = 0; i < pieces.size() && drawn * 2 < pagePixels; i++) {
            CPiece piece = pieces[i];
            for (int step = 64;; step *= 2) {
                between();
                const auto [left, top, right, bottom] = piece;
                poppler::image picture;
                if (!painter.Draw(index, dpi, poppler::image::format_gray8, picture, left, top, right - left, bottom - top) ||
                    picture.width() != right - left || picture.height() != bottom - top)
                    return nullptr;
                // A toned shape at an edge may go on past it: the piece grows that way and is drawn
                // again, unless it holds a picture, which is drawn smoothly.
                const CPiece grown = grownToTones(picture, piece, step, width, height);
                if (grown == piece) {
                    if (!toneInk.Add(picture, left, top))
                        return nullptr;
                    drawn += pixelsOf(piece);
                    break;
                }
                if (tonesOf(picture) > MaxLineArtTones)
                    return nullptr;
                piece = grown;
                if ((drawn + pixelsOf(piece)) * 2 >= pagePixels) {
                    drawn = pagePixels;
                    break;
                }
            }
        }
        if (drawn * 2 < pagePixels) {
            toneInk.WriteInto(ink.get(), true);
            return ink;
        }
    }
    ink.reset();
    between();
    poppler::image picture;
    if (!DrawPdfInBands(painter, index, dpi, poppler::image::format_gray8, width, height, picture, between))
        return nullptr;
    between();
    // Null when the page's commonest tone, its paper, is dark.
    const int paper = commonestTone(picture);
    if (paper < DarkTone)
        return nullptr;
    CToneInk toneInk(paper, dpi);
    if (!toneInk.Add(picture, 0, 0))
        return nullptr;
    CPixPtr whole = newPix(picture.width(), picture.height(), 1);
    toneInk.WriteInto(whole.get(), false);
    return whole;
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
    CPixPtr pix = renderLineArt(*page, index, dpi, [&ask] { ask(25); });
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
