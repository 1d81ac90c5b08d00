// A PDF page drawn without smoothing a band of rows at a time, through devices kept for the file,
// holds exactly the pixels of the page drawn whole by a page renderer of its own, in grey and at
// one bit, at resolutions whose bands start at fractions of a point; a stop raised between bands
// ends the drawing; a file that cannot be opened draws nothing.
#include <gtest/gtest.h>

#include <poppler/cpp/poppler-document.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <unistd.h>

#include "PdfDrawing.h"
#include "support/TestPdf.h"

namespace {

// Text of several sizes at fractions of a point, rules, curves, tints and a picture's worth of
// greys; or the same in black alone.
std::string pageContent(bool grey)
{
    std::string c = "BT /F1 24 Tf 30.3 700.7 Td (Invoice 12345 Total due) Tj ET\n"
                    "BT /F1 9.5 Tf 40.1 650.37 Td (Small print that runs along the line gy) Tj ET\n"
                    "0.5 w 20.2 600.33 m 580.7 600.9 l S\n"
                    "2.3 w 300 400 m 350 480 420 380 500 450 c S\n"
                    "BT /F1 40 Tf 1 0 0 1 80.45 200.91 Tm (Skew Text) Tj ET\n";
    if (grey)
        c += "0.7 g 50 100 500 20.37 re f 0.3 0.4 0.9 rg 100.13 300.77 200.5 150.3 re f 0.55 g BT /F1 12 Tf 60 120 Td (Light label) Tj ET\n";
    return c;
}

} // namespace

TEST(PdfDrawing, BandsHoldThePixelsOfTheWholeDrawing)
{
    // Bands far smaller than a page, so that a page is drawn in many.
    constexpr int64_t SmallBands = int64_t(2) << 20;
    const std::string path = (std::filesystem::temp_directory_path() / ("praxel-pdf-bands-" + std::to_string(::getpid()) + ".pdf")).string();
    TestSupport::WritePdfPages(path, {pageContent(true), pageContent(false)}, "0 0 595.3 841.9");
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
    ASSERT_TRUE(document);
    Image::CPdfPainter painter(path, "");
    std::filesystem::remove(path);
    ASSERT_TRUE(painter.IsOpen());
    const struct {
        int Page;
        poppler::image::format_enum Format;
    } cases[] = {{0, poppler::image::format_gray8}, {1, poppler::image::format_mono}};
    for (const auto& c : cases)
        for (const double dpi : {300.0, 257.0}) {
            SCOPED_TRACE(testing::Message() << "page " << c.Page << ", " << dpi << " dpi");
            std::unique_ptr<poppler::page> page(document->create_page(c.Page));
            auto [width, height] = Image::PdfDrawnSize(*page, dpi);
            if (c.Format == poppler::image::format_mono)
                width = (width + 31) / 32 * 32;
            poppler::image whole, banded;
            ASSERT_TRUE(Image::DrawPdfPage(*page, dpi, false, c.Format, whole, 0, 0, width, height));
            int bands = 1;
            ASSERT_TRUE(Image::DrawPdfInBands(painter, c.Page, dpi, c.Format, width, height, banded, [&] { bands++; }, SmallBands));
            EXPECT_GE(bands, 3);
            ASSERT_EQ(banded.width(), whole.width());
            ASSERT_EQ(banded.height(), whole.height());
            ASSERT_EQ(banded.bytes_per_row(), whole.bytes_per_row());
            int differing = 0;
            for (int y = 0; y < height; y++)
                differing += std::memcmp(banded.const_data() + size_t(y) * banded.bytes_per_row(),
                                 whole.const_data() + size_t(y) * whole.bytes_per_row(), size_t(whole.bytes_per_row())) != 0;
            EXPECT_EQ(differing, 0);
            // Its size is the whole drawing's.
            poppler::image unsized;
            ASSERT_TRUE(painter.Draw(c.Page, dpi, poppler::image::format_gray8, unsized));
            EXPECT_EQ(unsized.height(), height);
            if (c.Format == poppler::image::format_gray8) {
                EXPECT_EQ(unsized.width(), width);
            }
            int between = 0;
            EXPECT_THROW(Image::DrawPdfInBands(painter, c.Page, dpi, c.Format, width, height, banded,
                             [&] {
                                 if (++between == 2)
                                     throw std::runtime_error("stop");
                             },
                             SmallBands),
                std::runtime_error);
        }
}

TEST(PdfDrawing, FilesThatCannotBeOpenedDrawNothing)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("praxel-pdf-damaged-" + std::to_string(::getpid()) + ".pdf")).string();
    {
        std::ofstream file(path, std::ios::binary);
        file << "%PDF-1.4\nnot a document at all\n";
    }
    for (const std::string& file : {path, path + ".missing"}) {
        Image::CPdfPainter painter(file, "");
        EXPECT_FALSE(painter.IsOpen());
        poppler::image picture;
        EXPECT_FALSE(painter.Draw(0, 300, poppler::image::format_mono, picture));
    }
    std::filesystem::remove(path);
}
