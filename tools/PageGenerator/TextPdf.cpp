/*
 * Draws A4 invoices straight onto a Cairo PDF surface, one pass of the page loop per page, from
 * top to bottom. Numbers, dates and items come from a seed mixed from the variant and the page
 * index, so no state is carried from page to page except what the Cairo context keeps. The current
 * source colour is such state: the drawing helpers use whatever was set last, so the code returns
 * to black after a label, a band or a panel. Later drawing covers earlier drawing, which is why
 * backgrounds go first. The table's height depends on the number of rows, and everything under it
 * is placed relative to its bottom edge.
 */
#include "TextPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "SamplePages.h"

namespace PageGen {

namespace {

// A4 in points.
const double PageWidth = 595.276, PageHeight = 841.89;

// Here y is the baseline of the words, not their top, and the ink is the context's current source
// colour.
void text(cairo_t* cr, double x, double y, const std::string& words, double size, bool bold = false)
{
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, words.c_str());
}

// Stroking also clears the path, so the next rule starts afresh; the line is centred on the
// coordinates given.
void rule(cairo_t* cr, double x0, double y0, double x1, double y1, double width)
{
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// A photograph-like picture: smooth shading with a little grain, in colour or grey.
cairo_surface_t* photo(TPdfPicture kind, int seed)
{
    const int width = 240, height = 160;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The seed alone fixes the grain, so the same page gets the same picture on every run.
    unsigned state = 12345u + static_cast<unsigned>(seed);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            state = state * 1103515245u + 12345u;
            // The remainder is 0 to 16, so the grain shifts a channel by -8 to 8.
            const int grain = static_cast<int>((state >> 16) % 17) - 8;
            // Clamping keeps a channel within one byte; a larger or negative value would spill
            // into its neighbours when the channels are shifted together.
            auto channel = [grain](int v) { return static_cast<uint32_t>(std::clamp(v + grain, 0, 255)); };
            const uint32_t r = channel(40 + x * 200 / width), g = channel(60 + y * 180 / height), b = channel(220 - (x + y) * 160 / (width + height));
            // The weights add up to 100, so the grey stays within 0 to 255 without another clamp.
            const uint32_t grey = (r * 30 + g * 59 + b * 11) / 100;
            // The stride counts bytes, so the row is found on the byte pointer before the cast to
            // 32-bit pixels.
            reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] =
                kind == TPdfPicture::Colour ? (r << 16 | g << 8 | b) : (grey << 16 | grey << 8 | grey);
        }
    // Cairo has to be told that the pixels were changed behind its back, or it may use stale
    // contents.
    cairo_surface_mark_dirty(image);
    return image;
}

} // namespace

void WriteInvoicePdf(const std::string& path, int pages, int variant, TLabelInk labels, const CPdfExtras& extras)
{
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), PageWidth, PageHeight);
    // Cairo reports a failed creation through the status of the returned surface, not through a
    // null pointer.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
    cairo_t* cr = cairo_create(surface);
    auto labelInk = [&] {
        switch (labels) {
        case TLabelInk::Black: cairo_set_source_rgb(cr, 0, 0, 0); break;
        case TLabelInk::LightGrey: cairo_set_source_rgb(cr, 0.62, 0.62, 0.62); break;
        case TLabelInk::Blue: cairo_set_source_rgb(cr, 0.1, 0.35, 0.85); break;
        }
    };
    auto black = [&] { cairo_set_source_rgb(cr, 0, 0, 0); };
    const char* items[] = {"Office chairs", "Desk lamps", "Printer paper", "Toner cartridges", "Cable ties", "Whiteboard markers",
        "Filing boxes", "Monitor stands", "Keyboards", "Coffee filters"};
    for (int page = 0; page < pages; page++) {
        // Variant 1, third page (index 2): 31 + 14 = 45.
        const int seed = variant * 31 + page * 7;
        // The panel is filled before anything else, as it would cover what is already drawn.
        if (extras.TintedPanel) {
            cairo_set_source_rgb(cr, 0.95, 0.94, 0.90);
            cairo_rectangle(cr, 24, 24, PageWidth - 48, PageHeight - 48);
            cairo_fill(cr);
        }
        black();
        text(cr, 56, 70, "Northwind Office Supply Ltd", 16, true);
        text(cr, 56, 88, "12 Harbour Road, Bristol BS1 4QA", 10);
        text(cr, 56, 101, "VAT GB 123 4567 89", 10);
        text(cr, 380, 70, "INVOICE", 22, true);
        const double labelX = 340, valueX = 430;
        // With seed 45 these read "INV-20585", "18 March 2026" and "C1315". The day stays within 1
        // to 28, valid in any month.
        const std::pair<const char*, std::string> fields[] = {
            {"Invoice No", std::string("INV-").append(std::to_string(20000 + seed * 13 % 79999))},
            {"Date", std::to_string(1 + seed % 28).append(" March 2026")},
            {"Customer ID", std::string("C").append(std::to_string(1000 + seed * 7 % 8999))},
        };
        double y = 120;
        for (const auto& [label, value] : fields) {
            labelInk();
            text(cr, labelX, y, label, 10);
            black();
            text(cr, valueX, y, value, 10, true);
            y += 16;
        }
        text(cr, 56, 150, "Bill to:", 10, true);
        text(cr, 56, 164, "Contoso Engineering GmbH", 10);
        text(cr, 56, 177, "Industriestrasse 5, 70565 Stuttgart", 10);

        // The items table: headings between rules, a row per item, rules between columns.
        const double left = 56, right = PageWidth - 56, top = 230;
        // Five edges bound four columns; the last one is the table's right side.
        const double columns[] = {left, 300, 380, 470, right};
        black();
        rule(cr, left, top, right, top, 1.2);
        labelInk();
        const char* headings[] = {"Description", "Quantity", "Unit Price", "Amount"};
        for (int c = 0; c < 4; c++)
            text(cr, columns[c] + 4, top + 14, headings[c], 10, true);
        black();
        rule(cr, left, top + 20, right, top + 20, 0.8);
        // Six to nine rows; seed 45 gives seven.
        const int rows = 6 + seed % 4;
        long total = 0;
        for (int r = 0; r < rows; r++) {
            const double row = top + 36 + r * 18;
            const int quantity = 1 + (seed + r * 5) % 12;
            // Prices are in cents, 250 to 9249. Seed 45, first row: 48 * 11 * 97 = 51216, modulo
            // 9000 is 6216, so the price is 64.66; with a quantity of 10 the amount is 646.60.
            const long price = 250 + ((seed + 3) * (r + 11) * 97) % 9000;
            total += quantity * price;
            // The band goes under the row's text and ends just short of the rules at row - 12 and
            // row + 6.
            if (extras.ShadedRows && r % 2 == 0) {
                cairo_set_source_rgb(cr, 0.88, 0.90, 0.93);
                cairo_rectangle(cr, left, row - 11, right - left, 16.5);
                cairo_fill(cr);
                black();
            }
            text(cr, columns[0] + 4, row, items[(seed + r) % 10], 10);
            text(cr, columns[1] + 4, row, std::to_string(quantity), 10);
            text(cr, columns[2] + 4, row, MoneyText(price), 10);
            text(cr, columns[3] + 4, row, MoneyText(quantity * price), 10);
            rule(cr, left, row + 6, right, row + 6, 0.3);
        }
        // This is where the last row's rule lies: with seven rows 230 + 24 + 126 = 380, and the
        // last baseline 374 plus 6 is 380 too. The column rules therefore end on it.
        const double bottom = top + 24 + rows * 18;
        for (double x : columns)
            rule(cr, x, top, x, bottom, 0.6);
        labelInk();
        text(cr, 380, bottom + 24, "Total due", 11, true);
        black();
        text(cr, 470, bottom + 24, MoneyText(total), 11, true);
        text(cr, 56, bottom + 70, "Payment within 30 days to account 0012 3456 78, sort code 20-45-67.", 9);
        text(cr, 56, bottom + 83, "Thank you for your order. Goods remain our property until paid in full.", 9);
        if (extras.Picture != TPdfPicture::None) {
            cairo_surface_t* picture = photo(extras.Picture, seed);
            // Saving and restoring keeps the shift and the scale from applying to the page number
            // and to later pages. The 240 by 160 picture comes out 144 by 96 points.
            cairo_save(cr);
            cairo_translate(cr, 380, bottom + 110);
            cairo_scale(cr, 0.6, 0.6);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            // Gives up the reference that photo() handed over; Cairo holds its own where it still
            // needs the pixels.
            cairo_surface_destroy(picture);
        }
        text(cr, 56, PageHeight - 40, std::string("Page ").append(std::to_string(page + 1)).append(" of ").append(std::to_string(pages)), 8);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the document, so a write error may show only now. The
    // status is read after it and before the surface is released.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

} // namespace PageGen
