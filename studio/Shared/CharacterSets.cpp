/*
 * Lists the single-byte code pages and Unicode blocks on offer and converts between bytes and
 * characters with iconv. A code page is known everywhere by its index in CodePages: GetCodePages
 * and GetSystemCodePage hand such indices out, and the other functions take them back through the
 * range check in codePage. Converters are opened and closed within each call, so nothing is shared
 * between calls but the constant tables.
 */
#include "Shared/CharacterSets.h"

#include <iconv.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "teppaobj/CException.h"

using namespace TObj;

namespace {

struct CCodePage {
    const char* Charset;     // the converter's name
    const char16_t* Name;    // shown
};

// A row's position is its identity for callers, so inserting or moving a row changes the meaning
// of an index held elsewhere.
const CCodePage CodePages[] = {
    {"CP1250", u"Central European (Windows 1250)"},
    {"CP1251", u"Cyrillic (Windows 1251)"},
    {"CP1252", u"Western European (Windows 1252)"},
    {"CP1253", u"Greek (Windows 1253)"},
    {"CP1254", u"Turkish (Windows 1254)"},
    {"CP1255", u"Hebrew (Windows 1255)"},
    {"CP1256", u"Arabic (Windows 1256)"},
    {"CP1257", u"Baltic (Windows 1257)"},
    {"CP1258", u"Vietnamese (Windows 1258)"},
    {"ISO-8859-1", u"Western European (ISO 8859-1)"},
    {"ISO-8859-2", u"Central European (ISO 8859-2)"},
    {"ISO-8859-5", u"Cyrillic (ISO 8859-5)"},
    {"ISO-8859-7", u"Greek (ISO 8859-7)"},
    {"ISO-8859-15", u"Western European (ISO 8859-15)"},
    {"KOI8-R", u"Cyrillic (KOI8-R)"},
    {"CP437", u"OEM United States (437)"},
    {"CP850", u"OEM Multilingual Latin 1 (850)"},
    {"CP852", u"OEM Latin 2 (852)"},
    {"CP866", u"OEM Russian (866)"},
};
constexpr int CodePageCount = static_cast<int>(sizeof(CodePages) / sizeof(CodePages[0]));

// Both ends belong to the range.
struct CSubrange {
    char32_t First, Last;
    const char16_t* Name;
};

// The blocks ascend without overlapping but leave gaps, for example 0x02B0 to 0x036F, so a
// character may belong to no row.
const CSubrange Subranges[] = {
    {0x0000, 0x007F, u"Basic Latin"},
    {0x0080, 0x00FF, u"Latin-1 Supplement"},
    {0x0100, 0x017F, u"Latin Extended-A"},
    {0x0180, 0x024F, u"Latin Extended-B"},
    {0x0250, 0x02AF, u"IPA Extensions"},
    {0x0370, 0x03FF, u"Greek and Coptic"},
    {0x0400, 0x04FF, u"Cyrillic"},
    {0x0500, 0x052F, u"Cyrillic Supplement"},
    {0x0530, 0x058F, u"Armenian"},
    {0x0590, 0x05FF, u"Hebrew"},
    {0x0600, 0x06FF, u"Arabic"},
    {0x0900, 0x097F, u"Devanagari"},
    {0x0E00, 0x0E7F, u"Thai"},
    {0x10A0, 0x10FF, u"Georgian"},
    {0x1E00, 0x1EFF, u"Latin Extended Additional"},
    {0x1F00, 0x1FFF, u"Greek Extended"},
    {0x2000, 0x206F, u"General Punctuation"},
    {0x20A0, 0x20CF, u"Currency Symbols"},
    {0x2100, 0x214F, u"Letterlike Symbols"},
    {0x2150, 0x218F, u"Number Forms"},
    {0x2190, 0x21FF, u"Arrows"},
    {0x2200, 0x22FF, u"Mathematical Operators"},
    {0x2460, 0x24FF, u"Enclosed Alphanumerics"},
    {0x2500, 0x257F, u"Box Drawing"},
    {0x3040, 0x309F, u"Hiragana"},
    {0x30A0, 0x30FF, u"Katakana"},
    {0x4E00, 0x9FFF, u"CJK Unified Ideographs"},
    {0xAC00, 0xD7AF, u"Hangul Syllables"},
    {0xFB00, 0xFB4F, u"Alphabetic Presentation Forms"},
    {0xFF00, 0xFFEF, u"Halfwidth and Fullwidth Forms"},
    {0xFFF0, 0xFFFF, u"Specials"},
};
constexpr int SubrangeCount = static_cast<int>(sizeof(Subranges) / sizeof(Subranges[0]));

const CCodePage& codePage(int index)
{
    if (index < 0 || index >= CodePageCount) TOBJ_INTERNAL_ERROR();
    return CodePages[index];
}

// Decodes one byte; false when the code page has no character for it.
bool decodeByte(iconv_t converter, unsigned char byte, char16_t& ch)
{
    char in[1] = {static_cast<char>(byte)};
    char16_t out[2] = {0, 0};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof(out);
    // The call with null buffers puts the converter back into its initial state, so that one
    // byte's result cannot depend on the bytes tried before it.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
    // Exactly one UTF-16 unit must have been written: of the 4 bytes in out, 2 must be left.
    // Success with no output or with two units counts as no character.
    if (outLeft != sizeof(out) - sizeof(char16_t)) return false;
    ch = out[0];
    return true;
}

// Opening a converter is the test itself; iconv_open reports failure as -1 cast to iconv_t, not as
// null.
bool available(const char* charset)
{
    iconv_t converter = iconv_open("UTF-16LE", charset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(converter);
    return true;
}

} // namespace

namespace CharacterSets {

CArray<int> GetCodePages()
{
    CArray<int> pages;
    for (int i = 0; i < CodePageCount; i++)
        if (available(CodePages[i].Charset)) pages.Add(i);
    // Offered in the order of their names.
    std::stable_sort(pages.begin(), pages.end(), [](int a, int b) {
        // The list holds table indices, so the comparison looks the names up. Position in the
        // sorted list and index in the table are therefore different numbers.
        return CUnicodeString::CmpNoCase(CodePages[a].Name, CodePages[b].Name) < 0;
    });
    return pages;
}

CUnicodeString GetCodePageName(int index) { return codePage(index).Name; }

int GetSystemCodePage()
{
    const CArray<int> pages = GetCodePages();
    // A null locale argument only queries the current setting and changes nothing. The answer thus
    // depends on the program having set its locale earlier; the initial "C" locale leads to
    // CP1252.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    const std::string name = locale ? locale : "";
    // find(...) == 0 means "starts with": "pl_PL.UTF-8" gives CP1250, and a language not named
    // here gives CP1252.
    const char* wanted = name.find("ru") == 0 || name.find("uk") == 0 ? "CP1251"
                         : name.find("el") == 0                     ? "CP1253"
                         : name.find("pl") == 0 || name.find("cs") == 0 ? "CP1250"
                                                                        : "CP1252";
    for (int i = 0; i < pages.Size(); i++)
        if (std::strcmp(CodePages[pages[i]].Charset, wanted) == 0) return pages[i];
    // If the wanted page cannot be converted here, the first by name stands in. The -1 for an
    // empty list must not be passed on, since codePage treats it as an internal error.
    return pages.IsEmpty() ? -1 : pages[0];
}

CUnicodeString GetCodePageSymbols(int index)
{
    iconv_t converter = iconv_open("UTF-16LE", codePage(index).Charset);
    if (converter == reinterpret_cast<iconv_t>(-1)) return CUnicodeString();
    std::u16string symbols;
    for (int byte = 0; byte < 256; byte++) {
        char16_t ch = 0;
        // Bytes without a character are skipped, so the result can be shorter than 224 characters.
        if (decodeByte(converter, static_cast<unsigned char>(byte), ch) && ch >= 32) symbols.push_back(ch);
    }
    iconv_close(converter);
    // std::unique removes only neighbouring repeats, so the sort has to come first.
    std::sort(symbols.begin(), symbols.end());
    symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
    return CUnicodeString(std::u16string_view(symbols));
}

bool TranslateToByte(int index, char16_t ch, unsigned char& byte)
{
    // The direction is the reverse of decodeByte: from UTF-16 into the code page.
    iconv_t converter = iconv_open(codePage(index).Charset, "UTF-16LE");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    char16_t in[1] = {ch};
    char out[4] = {0, 0, 0, 0};
    char* inPtr = reinterpret_cast<char*>(in);
    char* outPtr = out;
    size_t inLeft = sizeof(in), outLeft = sizeof(out);
    // Of the 4 bytes in out, 3 must be left, which means exactly one byte was produced. A lone
    // surrogate fails in the conversion itself.
    const bool converted = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 3;
    iconv_close(converter);
    // byte is written only on success; on false the caller's value stands.
    if (converted) byte = static_cast<unsigned char>(out[0]);
    return converted;
}

int GetSubrangeCount() { return SubrangeCount; }

CUnicodeString GetSubrangeName(int subrange)
{
    if (subrange < 0 || subrange >= SubrangeCount) TOBJ_INTERNAL_ERROR();
    return Subranges[subrange].Name;
}

void GetSubrangeRange(int subrange, char32_t& first, char32_t& last)
{
    if (subrange < 0 || subrange >= SubrangeCount) TOBJ_INTERNAL_ERROR();
    first = Subranges[subrange].First;
    last = Subranges[subrange].Last;
}

} // namespace CharacterSets
