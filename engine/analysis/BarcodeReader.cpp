#include "BarcodeReader.h"

#include <zbar.h>

#include <algorithm>
#include <climits>

using namespace zbar;

namespace FormLayout {

namespace {

bool isTwoDimensional(zbar_symbol_type_t type)
{
    return type == ZBAR_QRCODE || type == ZBAR_PDF417 || type == ZBAR_SQCODE;
}

int orientationDegrees(zbar_orientation_t orientation)
{
    switch (orientation) {
    case ZBAR_ORIENT_RIGHT: return 90;
    case ZBAR_ORIENT_DOWN: return 180;
    case ZBAR_ORIENT_LEFT: return 270;
    default: return 0;
    }
}

} // namespace

std::vector<CAnalysisBarcode> ReadBarcodes(PIX* grey, bool twoDimensional)
{
    std::vector<CAnalysisBarcode> barcodes;
    const int width = pixGetWidth(grey), height = pixGetHeight(grey);
    if (width < 8 || height < 8)
        return barcodes;
    // ZBar wants the grey bytes in rows without padding.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height);
    const l_uint32* data = pixGetData(grey);
    const int wpl = pixGetWpl(grey);
    for (int y = 0; y < height; y++) {
        const l_uint32* line = data + static_cast<size_t>(y) * wpl;
        uint8_t* row = bytes.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; x++)
            row[x] = static_cast<uint8_t>(GET_DATA_BYTE(line, x));
    }

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    for (zbar_symbol_type_t type : {ZBAR_QRCODE, ZBAR_PDF417, ZBAR_SQCODE})
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, twoDimensional ? 1 : 0);
    // Every second scan line: bars are far taller than two pixels, and it halves the time.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_X_DENSITY, 2);
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_Y_DENSITY, 2);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar_image_set_data(image, bytes.data(), bytes.size(), nullptr);
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol)) {
            const zbar_symbol_type_t type = zbar_symbol_get_type(symbol);
            if (isTwoDimensional(type) && !twoDimensional)
                continue;
            int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
            const unsigned points = zbar_symbol_get_loc_size(symbol);
            for (unsigned i = 0; i < points; i++) {
                const int x = zbar_symbol_get_loc_x(symbol, i), y = zbar_symbol_get_loc_y(symbol, i);
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
            if (points == 0)
                continue;
            CAnalysisBarcode barcode;
            barcode.Box = TObj::CRect(left, top, right, bottom);
            barcode.Type = TObj::CUnicodeString::FromUtf8(zbar_get_symbol_name(type));
            barcode.Text = TObj::CUnicodeString::FromUtf8(
                std::string_view(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol)));
            barcode.Orientation = orientationDegrees(zbar_symbol_get_orientation(symbol));
            barcode.TwoDimensional = isTwoDimensional(type);
            barcodes.push_back(std::move(barcode));
        }
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    // ZBar's order follows its scan; sort by place so that results read top to bottom.
    std::stable_sort(barcodes.begin(), barcodes.end(), [](const CAnalysisBarcode& a, const CAnalysisBarcode& b) {
        return a.Box.top != b.Box.top ? a.Box.top < b.Box.top : a.Box.left < b.Box.left;
    });
    return barcodes;
}

} // namespace FormLayout
