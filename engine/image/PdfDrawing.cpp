#include "PdfDrawing.h"

#include <poppler/cpp/poppler-page-renderer.h>

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <goo/GooString.h>
#include <splash/SplashBitmap.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace Image {

namespace {

// Messages go where the page renderer's documents send theirs: the first holder of Poppler's
// shared settings names the receiver, and a painter is opened while its file is open there.
void quietPopplerMessage(ErrorCategory, Goffset, const char*) {}

} // namespace

struct CPdfPainter::CState {
    // Poppler's process-wide settings, shared with the page renderer's documents, counted so that
    // they live while any document does.
    GlobalParamsIniter Settings{quietPopplerMessage};
    std::unique_ptr<PDFDoc> Document;
    // One device for each kind of drawing, made the first time it is needed.
    std::unique_ptr<SplashOutputDev> Mono;
    std::unique_ptr<SplashOutputDev> Grey;
};

CPdfPainter::CPdfPainter(const std::string& file, const std::string& password) : m_state(std::make_unique<CState>())
{
    m_state->Document = std::make_unique<PDFDoc>(std::make_unique<GooString>(file), GooString(password), GooString(password));
    if (!m_state->Document->isOk())
        m_state->Document.reset();
}

CPdfPainter::~CPdfPainter()
{
    // Devices before the document they draw.
    m_state->Mono.reset();
    m_state->Grey.reset();
    m_state->Document.reset();
}

bool CPdfPainter::IsOpen() const
{
    return m_state->Document != nullptr;
}

bool CPdfPainter::Draw(int index, double dpi, poppler::image::format_enum format, poppler::image& picture, int x, int y, int w, int h)
{
    picture = poppler::image();
    PDFDoc* document = m_state->Document.get();
    if (!document || index < 0 || index >= document->getNumPages())
        return false;
    const bool mono = format == poppler::image::format_mono;
    if (!mono && format != poppler::image::format_gray8)
        return false;
    std::unique_ptr<SplashOutputDev>& device = mono ? m_state->Mono : m_state->Grey;
    if (!device) {
        SplashColor paper = {0xff, 0xff, 0xff, 0xff};
        device = std::make_unique<SplashOutputDev>(mono ? splashModeMono1 : splashModeMono8, 4, false, paper, true);
        device->setFontAntialias(false);
        device->setFreeTypeHinting(false, false);
        device->setVectorAntialias(false);
        device->startDoc(document);
    }
    document->displayPageSlice(device.get(), index + 1, dpi, dpi, 0, false, true, false, x, y, w, h, nullptr, nullptr, nullptr, nullptr, true);
    const SplashBitmap* bitmap = device->getBitmap();
    if (!bitmap || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0)
        return false;
    picture = poppler::image(bitmap->getWidth(), bitmap->getHeight(), format);
    if (!picture.is_valid())
        return false;
    const size_t rowBytes = static_cast<size_t>(std::min(bitmap->getRowSize(), picture.bytes_per_row()));
    const auto* data = reinterpret_cast<const char*>(bitmap->getDataPtr());
    for (int row = 0; row < bitmap->getHeight(); row++)
        std::memcpy(picture.data() + static_cast<size_t>(row) * picture.bytes_per_row(),
            data + static_cast<size_t>(row) * static_cast<size_t>(bitmap->getRowSize()), rowBytes);
    return true;
}

bool DrawPdfPage(const poppler::page& page, double dpi, bool smooth, poppler::image::format_enum format, poppler::image& picture,
    int x, int y, int w, int h)
{
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, smooth);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, smooth);
    renderer.set_image_format(format);
    picture = renderer.render_page(&page, dpi, dpi, x, y, w, h);
    return picture.is_valid() && picture.width() > 0 && picture.height() > 0;
}

std::pair<int, int> PdfDrawnSize(const poppler::page& page, double dpi)
{
    const bool turned = page.orientation() == poppler::page::landscape || page.orientation() == poppler::page::seascape;
    const poppler::rectf box = page.page_rect();
    return {static_cast<int>((turned ? box.height() : box.width()) * dpi / 72.0 + 0.5),
        static_cast<int>((turned ? box.width() : box.height()) * dpi / 72.0 + 0.5)};
}

bool DrawPdfInBands(CPdfPainter& painter, int index, double dpi, poppler::image::format_enum format, int width, int height,
    poppler::image& picture, const std::function<void()>& between, int64_t bandPixels)
{
    const int rows = static_cast<int>(std::max<int64_t>(32, bandPixels / std::max(1, width)));
    // A page in one band is that band.
    if (rows >= height)
        return painter.Draw(index, dpi, format, picture, 0, 0, width, height) && picture.width() == width && picture.height() == height;
    picture = poppler::image(width, height, format);
    if (!picture.is_valid())
        return false;
    for (int top = 0; top < height; top += rows) {
        if (top > 0)
            between();
        const int bandHeight = std::min(rows, height - top);
        poppler::image band;
        if (!painter.Draw(index, dpi, format, band, 0, top, width, bandHeight) || band.width() != width ||
            band.height() != bandHeight || band.bytes_per_row() != picture.bytes_per_row())
            return false;
        for (int y = 0; y < bandHeight; y++)
            std::memcpy(picture.data() + static_cast<size_t>(top + y) * picture.bytes_per_row(),
                band.const_data() + static_cast<size_t>(y) * band.bytes_per_row(), static_cast<size_t>(band.bytes_per_row()));
    }
    return true;
}

} // namespace Image
