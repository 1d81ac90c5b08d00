/*
 * Turns text into barcode symbols. The linear encoders check their input, then build a list of run
 * widths that alternate bar and space and start with a bar, and keep the encoded text beside it.
 * Code 128, Code 39, Interleaved 2 of 5 and Codabar append widths from their tables, while the EAN
 * encoders first write a string of single modules and let appendBits join it into runs. QR codes
 * come from the qrencode library as rows of dark and light cells. Input that a symbology cannot
 * hold raises an exception.
 */
#include "Barcodes.h"

#include <qrencode.h>

#include <stdexcept>

namespace PageGen {

namespace {

// Bar and space widths of the 107 Code 128 symbols (the last is the stop, with its final bar).
const char* const Code128Patterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
// Serves both as the index of the start pattern and as the first term of the checksum.
const int Code128StartB = 104;
const int Code128Stop = 106;

// Code 39: the character set and, per character, which of its nine elements (bar, space, bar,
// ...) are wide.
const char Code39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
// Entry k belongs to Code39Chars[k], so the two tables must keep the same order and length.
const char* const Code39Wide[] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010101000",
    "010100010", "010001010", "000101010", "010010100"};

// EAN-13 digit codes of the left half with odd parity (L); even parity (G) is the mirror of the
// right-hand code (R), which is L with every module inverted.
const char* const EanL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};
// Parities of the left half's six digits by the first digit (0 = L, 1 = G).
const char* const EanParity[] = {"000000", "001011", "001101", "001110", "010011",
                                 "011001", "011100", "010101", "010110", "011010"};

// Each digit is one run width: "212222" adds 2, 1, 2, 2, 2, 2. The pattern starts with a bar, so
// the list must hold an even number of runs before the call. The six-digit patterns keep it even,
// and the seven-digit stop comes last.
void appendPattern(std::vector<int>& modules, const char* pattern)
{
    for (const char* p = pattern; *p; p++)
        modules.push_back(*p - '0');
}

// Turns a string of module colours ('1' dark) into alternating run widths starting with a bar.
void appendBits(std::vector<int>& modules, const std::string& bits)
{
    // Here dark is the colour the next new run would have, so a module of the other colour belongs
    // to the run before it and widens that. For example "1101" gives 2, 1, 1.
    bool dark = modules.size() % 2 == 0;   // even count: the next run is a bar
    for (char c : bits) {
        const bool isDark = c == '1';
        if (!modules.empty() && isDark != dark) {
            modules.back()++;
            continue;
        }
        // The list has no way to say that it starts with a space, so a light first module is
        // refused.
        if (modules.empty() && !isDark)
            throw std::logic_error("a symbol starts with a bar");
        modules.push_back(1);
        dark = !isDark;
    }
}

} // namespace

// Encodes in set B with the start, one pattern per character, the check pattern and the stop.
// Empty text is accepted and gives a symbol without data.
CLinearSymbol EncodeCode128(const std::string& text)
{
    CLinearSymbol symbol;
    symbol.Text = text;
    appendPattern(symbol.Modules, Code128Patterns[Code128StartB]);
    int checksum = Code128StartB;
    int position = 1;
    for (unsigned char c : text) {
        if (c < 32 || c > 126)
            throw std::invalid_argument("Code 128 set B holds printable ASCII only");
        // Set B numbers the characters from the space, so the values run from 0 to 94 and stay
        // inside the table.
        const int value = c - 32;
        appendPattern(symbol.Modules, Code128Patterns[value]);
        // Each value is weighted by its position, counted from 1. For "AB" the values are 33 and
        // 34, so the sum is 104 + 33 + 68 = 205 and the check value is 205 % 103 = 102.
        checksum += value * position++;
    }
    appendPattern(symbol.Modules, Code128Patterns[checksum % 103]);
    appendPattern(symbol.Modules, Code128Patterns[Code128Stop]);
    return symbol;
}

// Frames the text in asterisks and writes nine elements per character, wide ones ratio modules
// across. No check character is added, and lower-case letters are refused because the table has
// none.
CLinearSymbol EncodeCode39(const std::string& text, int ratio)
{
    CLinearSymbol symbol;
    symbol.Text = text;
    const std::string framed = "*" + text + "*";
    for (size_t i = 0; i < framed.size(); i++) {
        const char* found = nullptr;
        // An asterisk matches only at either end, where the frame put it; one inside the text
        // finds no pattern and is refused.
        for (int k = 0; Code39Chars[k]; k++)
            if (Code39Chars[k] == framed[i] && (framed[i] != '*' || i == 0 || i + 1 == framed.size()))
                found = Code39Wide[k];
        if (!found)
            throw std::invalid_argument("character outside Code 39");
        for (const char* w = found; *w; w++)
            symbol.Modules.push_back(*w == '1' ? ratio : 1);
        // Nine elements begin and end with a bar, so this narrow space keeps bars and spaces
        // alternating. There is none after the last character.
        if (i + 1 < framed.size())
            symbol.Modules.push_back(1);   // the gap between characters
    }
    return symbol;
}

// Takes the number without its check digit and adds that itself; Text holds all thirteen digits.
CLinearSymbol EncodeEan13(const std::string& twelveDigits)
{
    if (twelveDigits.size() != 12 || twelveDigits.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("EAN-13 takes twelve digits");
    int sum = 0;
    // The weights are 1, 3, 1, 3 from the left. For "123456789012" the sum is 26 + 3 * 22 = 92, so
    // the check digit is 8. The outer % 10 below turns a result of 10 into 0.
    for (int i = 0; i < 12; i++)
        sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    const std::string digits = twelveDigits + static_cast<char>('0' + (10 - sum % 10) % 10);
    std::string bits = "101";
    // The first digit gets no bars of its own; it is told by which of the next six digits use the
    // G code. A first digit of 1 selects "001011", so the third, fifth and sixth of them do.
    const char* parity = EanParity[digits[0] - '0'];
    for (int i = 1; i <= 6; i++) {
        std::string code = EanL[digits[i] - '0'];
        // For the digit 0, L is 0001101, inverted 1110010, and reversed 0100111.
        if (parity[i - 1] == '1') {   // G: R reversed, R: L inverted
            for (char& c : code) c = c == '1' ? '0' : '1';
            code = std::string(code.rbegin(), code.rend());
        }
        bits += code;
    }
    bits += "01010";
    // The right half uses the R code throughout. With the guards the symbol is 3 + 42 + 5 + 42 + 3
    // = 95 modules wide.
    for (int i = 7; i <= 12; i++) {
        std::string code = EanL[digits[i] - '0'];
        for (char& c : code) c = c == '1' ? '0' : '1';
        bits += code;
    }
    bits += "101";
    CLinearSymbol symbol;
    symbol.Text = digits;
    appendBits(symbol.Modules, bits);
    return symbol;
}

// Works like EncodeEan13, but all eight digits are drawn, so the left half needs no parity pattern
// and uses L alone.
CLinearSymbol EncodeEan8(const std::string& sevenDigits)
{
    if (sevenDigits.size() != 7 || sevenDigits.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("EAN-8 takes seven digits");
    int sum = 0;
    // The weights start with 3 here, not 1, so that the last digit before the check digit weighs 3
    // in both codes. For "1234567" the sum is 48 + 12 = 60 and the check digit is 0.
    for (int i = 0; i < 7; i++)
        sum += (sevenDigits[i] - '0') * (i % 2 == 0 ? 3 : 1);
    const std::string digits = sevenDigits + static_cast<char>('0' + (10 - sum % 10) % 10);
    std::string bits = "101";
    for (int i = 0; i < 8; i++) {
        std::string code = EanL[digits[i] - '0'];
        if (i >= 4)
            for (char& c : code) c = c == '1' ? '0' : '1';
        bits += code;
        // The middle guard goes in after the fourth digit; from there on the codes are inverted.
        if (i == 3)
            bits += "01010";
    }
    bits += "101";
    CLinearSymbol symbol;
    symbol.Text = digits;
    appendBits(symbol.Modules, bits);
    return symbol;
}

// Draws the digits in pairs, the first in the bars and the second in the spaces between them, so
// their number must be even. No check digit is added.
CLinearSymbol EncodeInterleaved2of5(const std::string& digits, int ratio)
{
    static const char* const Wide[] = {"00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010"};
    if (digits.empty() || digits.size() % 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("Interleaved 2 of 5 takes an even number of digits");
    CLinearSymbol symbol;
    symbol.Text = digits;
    // The start is four narrow runs, an even number, so the first pair begins with a bar.
    symbol.Modules = {1, 1, 1, 1};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const char* bars = Wide[digits[i] - '0'];
        const char* spaces = Wide[digits[i + 1] - '0'];
        // For "12" with a ratio of 3 the bars follow "10001" and the spaces "01001", which gives
        // 3, 1, 1, 3, 1, 1, 1, 1, 3, 3.
        for (int k = 0; k < 5; k++) {
            symbol.Modules.push_back(bars[k] == '1' ? ratio : 1);
            symbol.Modules.push_back(spaces[k] == '1' ? ratio : 1);
        }
    }
    // The stop is a wide bar, a narrow space and a narrow bar, so the symbol ends with a bar.
    symbol.Modules.insert(symbol.Modules.end(), {ratio, 1, 1});
    return symbol;
}

CLinearSymbol EncodeCodabar(const std::string& text, int ratio)
{
    // Per character its seven elements (bar, space, ... bar), 1 for wide.
    static const char Chars[] = "0123456789-$:/.+ABCD";
    static const char* const Wide[] = {"0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001",
        "0100100", "0110000", "1001000", "0001100", "0011000", "1000101", "1010001", "1010100", "0010101", "0011010",
        "0101001", "0001011", "0001110"};
    // The start A and the stop B are added here; Text keeps the caller's text without them.
    CLinearSymbol symbol;
    symbol.Text = text;
    const std::string framed = "A" + text + "B";
    for (size_t i = 0; i < framed.size(); i++) {
        const char* found = nullptr;
        // The first 16 entries are the digits and signs, allowed anywhere. The letters A to D
        // after them match only at the ends, so a letter inside the text is refused.
        for (int k = 0; Chars[k]; k++)
            if (Chars[k] == framed[i] && (k < 16 || i == 0 || i + 1 == framed.size()))
                found = Wide[k];
        if (!found)
            throw std::invalid_argument("character outside Codabar");
        for (const char* w = found; *w; w++)
            symbol.Modules.push_back(*w == '1' ? ratio : 1);
        // Seven elements end with a bar, so a narrow space has to part the characters.
        if (i + 1 < framed.size())
            symbol.Modules.push_back(1);
    }
    return symbol;
}

// Returns a square of cells indexed by row and then column, true for dark, without a quiet zone
// around it.
std::vector<std::vector<bool>> EncodeQr(const std::string& text)
{
    // Version 0 lets the library choose the smallest size that holds the text, here at error
    // correction level M. The text is passed as a C string, so it ends at the first zero byte.
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code)
        throw std::runtime_error("the QR encoder refused the text");
    std::vector<std::vector<bool>> rows(code->width, std::vector<bool>(code->width));
    // The library keeps one byte per cell, row after row. Only its lowest bit is the colour, so
    // the other bits are masked off.
    for (int y = 0; y < code->width; y++)
        for (int x = 0; x < code->width; x++)
            rows[y][x] = (code->data[y * code->width + x] & 1) != 0;
    // The library allocated the code, so it has to be released with the library's own function
    // once the cells are copied.
    QRcode_free(code);
    return rows;
}

} // namespace PageGen
