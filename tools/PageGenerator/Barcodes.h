#pragma once
// Barcode symbols drawn by the page generator: 1D symbologies as runs of modules from their
// code tables, 2D (QR) through libqrencode.
#include <string>
#include <vector>

namespace PageGen {

// A 1D symbol as module widths, starting with a bar and alternating bar and space; the quiet
// zones are not included.
struct CLinearSymbol {
    std::vector<int> Modules;
    std::string Text;     // the text a reader gives back (EAN-13 with its check digit)
};

// Code 128 in code set B (printable ASCII 32 to 126); other characters are refused.
CLinearSymbol EncodeCode128(const std::string& text);
// Code 39 without check character (digits, capitals, space and "-.$/+%"); wide bars are
// `ratio` modules wide (2 or 3).
CLinearSymbol EncodeCode39(const std::string& text, int ratio = 3);
// EAN-13 from its first twelve digits; the check digit is computed.
CLinearSymbol EncodeEan13(const std::string& twelveDigits);

// EAN-8 from its first seven digits; the check digit is computed. A UPC-A symbol is the EAN-13
// of its twelve digits after a leading zero.
CLinearSymbol EncodeEan8(const std::string& sevenDigits);
// Interleaved 2 of 5 of an even number of digits, wide elements `ratio` modules wide.
CLinearSymbol EncodeInterleaved2of5(const std::string& digits, int ratio = 3);
// Codabar (digits and "-$:/.+") between the start A and the stop B.
CLinearSymbol EncodeCodabar(const std::string& text, int ratio = 3);

// A QR symbol as rows of dark (true) and light modules, without quiet zone.
std::vector<std::vector<bool>> EncodeQr(const std::string& text);

} // namespace PageGen
