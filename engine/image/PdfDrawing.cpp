/*
 * Pages are rendered through Poppler's page renderer, either in one call or as horizontal bands
 * copied into one picture. The banded drawing hands each strip to the single-piece drawing and
 * checks its geometry before copying, so a mismatch gives false. A false result can leave the
 * picture partly filled.
 */
#include "PdfDrawing.h"

#include <poppler/cpp/poppler-page-renderer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Image {

bool DrawPdfPage(const poppler::page& page, double dpi, bool smooth, poppler::image::format_enum format, poppler::image& picture,
    int x, int y, int w, int h)
{
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, smooth);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, smooth);
    renderer.set_image_format(format);
    picture = renderer.render_page(&page, dpi, dpi, x, y, w, h);
    // Poppler reports a failed rendering through an invalid image, so the result is tested here.
    return picture.is_valid() && picture.width() > 0 && picture.height() > 0;
}

// Page sizes are in points, 72 to the inch, rounded to the nearest pixel. An upright 595 x 842
// page at 300 dpi gives 2479 x 3508; a landscape or seascape one swaps the sides.
std::pair<int, int> PdfDrawnSize(const poppler::page& page, double dpi)
{
    const bool turned = page.orientation() == poppler::page::landscape || page.orientation() == poppler::page::seascape;
    const poppler::rectf box = page.page_rect();
    return {static_cast<int>((turned ? box.height() : box.width()) * dpi / 72.0 + 0.5),
        static_cast<int>((turned ? box.width() : box.height()) * dpi / 72.0 + 0.5)};
}

bool DrawPdfInBands(const poppler::page& page, double dpi, poppler::image::format_enum format, int width, int height,
    poppler::image& picture, const std::function<void()>& between, int64_t bandPixels)
{
    // A band has at least 32 rows however wide the page is: 16777216 pixels at width 10000 make
    // 1677 rows.
    const int rows = static_cast<int>(std::max<int64_t>(32, bandPixels / std::max(1, width)));
    // A page in one band is that band.
    if (rows >= height)
        return DrawPdfPage(page, dpi, false, format, picture, 0, 0, width, height) && picture.width() == width && picture.height() == height;
    picture = poppler::image(width, height, format);
    if (!picture.is_valid())
        return false;
    for (int top = 0; top < height; top += rows) {
        // Called before every band but the first; an exception from it passes straight to the
        // caller.
        if (top > 0)
            between();
        const int bandHeight = std::min(rows, height - top);
        poppler::image band;
        // Equal row lengths are required because whole rows are copied by the band's byte count.
        if (!DrawPdfPage(page, dpi, false, format, band, 0, top, width, bandHeight) || band.width() != width ||
            band.height() != bandHeight || band.bytes_per_row() != picture.bytes_per_row())
            return false;
        for (int y = 0; y < bandHeight; y++)
            std::memcpy(picture.data() + static_cast<size_t>(top + y) * picture.bytes_per_row(),
                band.const_data() + static_cast<size_t>(y) * band.bytes_per_row(), static_cast<size_t>(band.bytes_per_row()));
    }
    return true;
}

} // namespace Image
