#pragma once
// Drawing PDF pages through Poppler, whole or a band of rows at a time.
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Image {

// The page drawn at `dpi`, smoothed or not, whole or (with `w`, `h` given) the piece of `w` x `h`
// pixels at `x`, `y`; whether it could be drawn.
bool DrawPdfPage(const poppler::page& page, double dpi, bool smooth, poppler::image::format_enum format, poppler::image& picture,
    int x = -1, int y = -1, int w = -1, int h = -1);

// A PDF file's pages drawn without smoothing, at one bit or in grey, through drawing devices kept
// for the file: fonts and glyph outlines are loaded once for all its drawings, where a drawing
// through a page renderer loads them again each time, whatever its size. Used by one thread at a
// time.
class CPdfPainter {
public:
    // Opens `file` with `password` (empty when it has none).
    CPdfPainter(const std::string& file, const std::string& password);
    ~CPdfPainter();
    CPdfPainter(const CPdfPainter&) = delete;
    CPdfPainter& operator=(const CPdfPainter&) = delete;

    // Whether the file could be opened.
    bool IsOpen() const;

    // Page `index` (from 0) drawn at `dpi` in `format` (one bit or grey), whole or (with `w`, `h`
    // given) the piece of `w` x `h` pixels at `x`, `y`, as a page renderer draws it unsmoothed;
    // whether it could be drawn.
    bool Draw(int index, double dpi, poppler::image::format_enum format, poppler::image& picture, int x = -1, int y = -1, int w = -1,
        int h = -1);

private:
    struct CState;
    std::unique_ptr<CState> m_state;
};

// Pixels of a band of a page drawn in bands: about a 300-dpi page at one bit, drawn in well
// under a second.
constexpr int64_t PdfBandPixels = int64_t(16) << 20;

// The page's size in pixels at `dpi`, as Poppler draws it whole.
std::pair<int, int> PdfDrawnSize(const poppler::page& page, double dpi);

// The page drawn without smoothing, `width` x `height` pixels, a band of rows at a time with
// `between` called between bands (it may raise to stop): drawing a whole large page is one long
// call. Without smoothing each band holds exactly the rows of the whole drawing; smoothed edges
// move by a rounding with the band's place, so smoothed pages are drawn whole. False when it
// could not be drawn. Each band costs the interpretation of the whole page's content again, so
// bands are as large as a stop within a fraction of a second allows (`bandPixels`).
bool DrawPdfInBands(CPdfPainter& painter, int index, double dpi, poppler::image::format_enum format, int width, int height,
    poppler::image& picture, const std::function<void()>& between, int64_t bandPixels = PdfBandPixels);

} // namespace Image
