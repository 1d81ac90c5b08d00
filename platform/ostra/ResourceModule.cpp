/*
 * Reads resource modules, texts made of bracketed sections, into templates for dialogs, menus,
 * accelerators, toolbars and images. LoadResourceModule finds the section headers, hands texts to
 * the base library's table and files the other known sections as pending; the Find functions parse
 * a pending section at its first lookup and keep the result. The loaded data and the pending list
 * are shared by the whole program under one mutex. ParseResourceText runs the same line parser
 * over a whole text at once, into data the caller owns. The code also turns picture bytes into
 * Base64 and pixels into a run-length format, and back.
 */
#include "ostra/ResourceModule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "teppaobj/CMessage.h"
#include "teppaobj/QuotedText.h"
#include "teppaobj/ResourceFile.h"
#include "teppaobj/Trace.h"

namespace Ostra {

namespace {

// Splits a line at tabs, trims blanks from both ends of a field and drops fields left empty.
// Several tabs in a row therefore count as one, and columns can be lined up freely: "Size", two
// tabs, "200", a tab and " 100" give three fields. A field meant to be empty has to be written as
// "-", or the later ones would move up.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // `<=` lets a line that ends in a tab make one last round with an empty field; substr at
    // exactly size() is allowed.
    while (start <= line.size()) {
        const size_t tab = line.find('\t', start);
        std::string field = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        while (!field.empty() && field.back() == ' ') field.pop_back();
        while (!field.empty() && field.front() == ' ') field.erase(field.begin());
        if (!field.empty()) fields.push_back(field);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Takes plain decimal digits only, without sign or blanks. `value` is written on success alone, so
// a caller's default survives a bad number.
bool parseUInt(const std::string& text, UINT& value)
{
    // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow the 64-bit sum;
    // the range check after the loop then refuses 4294967296 and above.
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xffffffffull) return false;
    value = static_cast<UINT>(v);
    return true;
}

// Accepts -2147483647 to 2147483647. The magnitude is checked before the sign is put on, so
// negating it cannot overflow; a lone "-" fails because parseUInt refuses the empty rest.
bool parseInt(const std::string& text, int& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    UINT v = 0;
    if (!parseUInt(negative ? text.substr(1) : text, v) || v > 0x7fffffffu) return false;
    value = negative ? -static_cast<int>(v) : static_cast<int>(v);
    return true;
}

// A control id: a number, or -1 for controls nobody addresses.
bool parseId(const std::string& text, UINT& value)
{
    // 0xffff stands for "no id" from here on: the check for repeated control ids passes over it,
    // so many labels may share -1.
    if (text == "-1") {
        value = 0xffff;
        return true;
    }
    return parseUInt(text, value);
}


// "-" is no text, "..." a literal, anything else a text key.
bool parseText(const std::string& field, CResourceText& text)
{
    // Cleared first, so after a refused field `text` is empty and does not keep an earlier value.
    text = {};
    if (field == "-") return true;
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        text.value = TObj::UnescapeText(TObj::CUnicodeString::FromUtf8(field.substr(1, field.size() - 2))).ToUtf8();
        text.literal = true;
        return true;
    }
    // A key is made of letters, digits and underscores. A text whose closing quote was forgotten
    // fails here instead of passing as a key.
    for (char c : field)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    text.value = field;
    return true;
}

// Splits at commas and drops empty parts, so "A,,B" gives two flags. Blanks are not trimmed here:
// in "A, B" the second flag keeps its leading blank and HasFlag("B") would not match it.
std::vector<std::string> splitFlags(const std::string& field)
{
    std::vector<std::string> flags;
    std::stringstream in(field);
    std::string flag;
    while (std::getline(in, flag, ',')) {
        if (!flag.empty()) flags.push_back(flag);
    }
    return flags;
}

// Names are compared exactly, including case. Where a key has two names the order matters:
// FormatAccelKey writes the first one it meets, so "Esc" is read but "Escape" is written.
const std::pair<const char*, UINT> keyNames[] = {
    {"Back", VK_BACK}, {"Backspace", VK_BACK}, {"Tab", VK_TAB}, {"Enter", VK_RETURN}, {"Return", VK_RETURN},
    {"Pause", VK_PAUSE}, {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE}, {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}, {"End", VK_END}, {"Home", VK_HOME}, {"Left", VK_LEFT},
    {"Up", VK_UP}, {"Right", VK_RIGHT}, {"Down", VK_DOWN}, {"Insert", VK_INSERT}, {"Ins", VK_INSERT},
    {"Delete", VK_DELETE}, {"Del", VK_DELETE}, {"Apps", VK_APPS}, {"Num+", VK_ADD}, {"Num-", VK_SUBTRACT},
    {"Num*", VK_MULTIPLY}, {"Num/", VK_DIVIDE}, {"Plus", VK_OEM_PLUS}, {"Minus", VK_OEM_MINUS},
    {"Comma", VK_OEM_COMMA}, {"Period", VK_OEM_PERIOD},
};

// The two parts of a section's header: "[Dialog 130]" has the kind "Dialog" and the key "130",
// "[Texts]" has an empty key.
struct CSectionHeader {
    std::string kind;
    std::string key;
};

// The caller has already seen the opening bracket; the shortest header is "[x]". The first blank
// ends the kind, and further blanks belong to the key. A refused line leaves `header` as it was.
bool parseHeader(const std::string& line, CSectionHeader& header)
{
    if (line.size() < 3 || line.back() != ']') return false;
    const std::string inner = line.substr(1, line.size() - 2);
    const size_t space = inner.find(' ');
    header.kind = inner.substr(0, space);
    header.key = space == std::string::npos ? std::string() : inner.substr(space + 1);
    return true;
}

// Toolbars and images are looked up by number, so their sections must have a numeric key.
bool isUIntKey(const std::string& key)
{
    UINT v;
    return parseUInt(key, v);
}

} // namespace

bool CControlTemplate::HasFlag(const char* flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

bool CDialogTemplate::HasFlag(const char* flag) const
{
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// The key is looked up at each call, not when the template is parsed, so a dialog may be read
// before the module that brings its texts.
TObj::CUnicodeString CResourceText::Resolve() const
{
    if (value.empty()) return {};
    if (literal) return TObj::CUnicodeString::FromUtf8(value);
    return TObj::CMessage(value.c_str()).UnicodeStr();
}

// Reads "Ctrl+", "Shift+" and "Alt+" in any order and then one key name. entry.command is not
// touched. On failure the modifier flags may already be set, so the entry must not be used then.
bool ParseAccelKey(const std::string& text, CAccelEntry& entry)
{
    entry.ctrl = entry.shift = entry.alt = false;
    std::string rest = text;
    for (;;) {
        if (rest.rfind("Ctrl+", 0) == 0) entry.ctrl = true, rest.erase(0, 5);
        else if (rest.rfind("Shift+", 0) == 0) entry.shift = true, rest.erase(0, 6);
        else if (rest.rfind("Alt+", 0) == 0) entry.alt = true, rest.erase(0, 4);
        else break;
    }
    // Comes before the function keys so that a lone "F" is the letter. Virtual keys of letters and
    // digits are their upper-case ASCII codes, hence toupper: "a" and "A" both give 0x41.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        entry.key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(rest[0])));
        return true;
    }
    if (rest.size() >= 2 && rest[0] == 'F') {
        UINT n = 0;
        if (parseUInt(rest.substr(1), n) && n >= 1 && n <= 24) {
            // F1 to F24 have consecutive codes: "F5" gives 0x70 + 5 - 1 = 0x74. "F25" falls
            // through to the names and is refused.
            entry.key = VK_F1 + n - 1;
            return true;
        }
    }
    for (const auto& [name, vk] : keyNames) {
        if (rest == name) {
            entry.key = vk;
            return true;
        }
    }
    return false;
}

// The reverse of ParseAccelKey in one fixed spelling: "Shift+Ctrl+Esc" comes back as
// "Ctrl+Shift+Escape". A key without a name is written as "?", which ParseAccelKey does not read.
std::string FormatAccelKey(const CAccelEntry& entry)
{
    std::string text;
    if (entry.ctrl) text += "Ctrl+";
    if (entry.shift) text += "Shift+";
    if (entry.alt) text += "Alt+";
    if ((entry.key >= 'A' && entry.key <= 'Z') || (entry.key >= '0' && entry.key <= '9'))
        return text + static_cast<char>(entry.key);
    if (entry.key >= VK_F1 && entry.key <= VK_F24) return text + "F" + std::to_string(entry.key - VK_F1 + 1);
    for (const auto& [name, vk] : keyNames)
        if (vk == entry.key) return text + name;
    return text + "?";
}

// Turns 3 bytes into 4 characters and fills the last group with '='. Bytes go through uint8_t
// first, since a negative char would spread its sign over the whole of v.
std::string EncodeBase64(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round to a huge number for fewer
    // than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
            static_cast<uint8_t>(bytes[i + 2]);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes are left. "Hi" is 0x48 0x69, so v = 0x486900, and its six-bit parts 18, 6
    // and 36 give "SGk" plus one '='. A single byte gives two characters and two '='.
    if (i < bytes.size()) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict reader: line breaks, blanks and missing padding are refused. Empty text is valid and
// gives no bytes. When it returns false, `bytes` may hold a partial result.
bool DecodeBase64(const std::string& text, std::string& bytes)
{
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    // Every picture of the module is decoded at start: a table and one pass over the text.
    static const auto values = [] {
        std::array<signed char, 256> table;
        table.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; i++) table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
        return table;
    }();
    const size_t size = text.size();
    // The number of '=' at the end, which is also the number of bytes to cut off at the end. The
    // size check comes first so that empty text is not indexed.
    const size_t padding = size >= 4 && text[size - 1] == '=' ? (text[size - 2] == '=' ? 2 : 1) : 0;
    // Room for full groups, padding included, so the loops can write through `out` without
    // checking; the surplus is cut off at the end.
    bytes.resize(size / 4 * 3);
    char* out = bytes.data();
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    // Every group but the last one has no padding: a bad character anywhere makes `bad` negative.
    int bad = 0;
    // The last group is left to the slower loop below, the only one that accepts '='.
    const size_t whole = size == 0 ? 0 : size - 4;
    for (size_t i = 0; i < whole; i += 4) {
        const int a = values[in[i]], b = values[in[i + 1]], c = values[in[i + 2]], d = values[in[i + 3]];
        // A bad character has the value -1, and its sign bit stays in `bad` through every later
        // OR. One test after the loop is then enough, and the bytes written meanwhile do not
        // count.
        bad |= a | b | c | d;
        const uint32_t n = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) |
            (static_cast<uint32_t>(c) << 6) | static_cast<uint32_t>(d);
        *out++ = static_cast<char>(n >> 16);
        *out++ = static_cast<char>((n >> 8) & 0xff);
        *out++ = static_cast<char>(n & 0xff);
    }
    if (bad < 0) return false;
    for (size_t i = whole; i < size; i += 4) {
        int v[4];
        for (size_t k = 0; k < 4; k++) {
            const char c = text[i + k];
            // '=' only fills the end of the last group.
            if (c == '=' && k >= 4 - padding) {
                v[k] = 0;
                continue;
            }
            v[k] = values[static_cast<unsigned char>(c)];
            if (v[k] < 0) return false;
        }
        const uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
            (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
        *out++ = static_cast<char>(n >> 16);
        *out++ = static_cast<char>((n >> 8) & 0xff);
        *out++ = static_cast<char>(n & 0xff);
    }
    // "SGk=" fills 3 bytes and has padding 1, which leaves the 2 bytes of "Hi".
    bytes.resize(bytes.size() - padding);
    return true;
}

namespace {

// "PXRN", width and height (32 bits, little end first), channels (3 or 4), then runs: a count
// (7 bits a byte, low bits first, the high bit marks more) and the pixel's channels.
const char PixelRunsMagic[4] = {'P', 'X', 'R', 'N'};
// 4 bytes of magic, 4 of width, 4 of height and 1 of channels.
const size_t PixelRunsHeaderSize = 13;
// Bounds the work and memory a header can ask for: 16384 x 16384 is 2^28 pixels at most.
const int MaxRunsSide = 16384;

// Starts at the highest byte, the last one: 2C 01 00 00 gives 0x012C = 300. The caller must make
// sure that four bytes are there from `at` on.
uint32_t readLittle32(const std::string& data, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = (v << 8) | static_cast<uint8_t>(data[at + static_cast<size_t>(i)]);
    return v;
}

} // namespace

// `pixels` must hold width * height * channels bytes without gaps between rows, which lets a run
// go on past the end of a row. The arguments are not checked; a zero width or height gives a bare
// header, which ReadPixelRunsHeader refuses.
std::string EncodePixelRuns(int width, int height, int channels, const unsigned char* pixels)
{
    std::string out(PixelRunsMagic, sizeof PixelRunsMagic);
    for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        for (int i = 0; i < 4; i++) out += static_cast<char>((v >> (8 * i)) & 0xff);
    out += static_cast<char>(channels);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t size = static_cast<size_t>(channels);
    for (size_t i = 0; i < count;) {
        const unsigned char* pixel = pixels + i * size;
        size_t run = 1;
        while (i + run < count && std::equal(pixel, pixel + size, pixels + (i + run) * size)) run++;
        // Writes the run length seven bits at a time. 300 is first 44 with the high bit set, 0xAC,
        // then 300 >> 7 = 2, so the bytes are AC 02. A run is at least 1, so a count of zero is
        // not written.
        for (size_t n = run; ; n >>= 7) {
            out += static_cast<char>((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
            if (n <= 0x7f) break;
        }
        out.append(reinterpret_cast<const char*>(pixel), size);
        i += run;
    }
    return out;
}

// Looks at the length and the magic only; the length check also lets ReadPixelRunsHeader read its
// fixed offsets without further tests.
bool IsPixelRuns(const std::string& data)
{
    return data.size() >= PixelRunsHeaderSize && std::equal(PixelRunsMagic, PixelRunsMagic + 4, data.begin());
}

// The three results are written only once everything has passed. Callers need them to size the
// buffers for DecodePixelRuns.
bool ReadPixelRunsHeader(const std::string& data, int& width, int& height, int& channels)
{
    if (!IsPixelRuns(data)) return false;
    const uint32_t w = readLittle32(data, 4);
    const uint32_t h = readLittle32(data, 8);
    const int c = static_cast<uint8_t>(data[12]);
    if (w == 0 || h == 0 || w > MaxRunsSide || h > MaxRunsSide || (c != 3 && c != 4)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    channels = c;
    return true;
}

// `rgb` needs width * height * 3 bytes and `alpha`, which may be null, width * height. With three
// channels `alpha` is left untouched, so the caller has to fill it. When false is returned, part
// of the buffers may already be written.
bool DecodePixelRuns(const std::string& data, unsigned char* rgb, unsigned char* alpha)
{
    int width = 0, height = 0, channels = 0;
    if (!ReadPixelRunsHeader(data, width, height, channels)) return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t size = static_cast<size_t>(channels);
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    size_t at = PixelRunsHeaderSize;
    for (size_t done = 0; done < count;) {
        size_t run = 0;
        for (int shift = 0;; shift += 7) {
            // Allows five bytes, with shifts 0 to 28. Four carry 28 bits, up to 2^28 - 1, so the
            // largest picture in a single run, 2^28 pixels, needs the fifth.
            if (at >= data.size() || shift > 28) return false;
            const unsigned char b = in[at++];
            run |= static_cast<size_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        // Keeps a run within the pixels still missing, so nothing is written past the buffers, and
        // makes sure its pixel is really there. `at` is not beyond the end here, so the
        // subtraction cannot wrap.
        if (run == 0 || run > count - done || data.size() - at < size) return false;
        const unsigned char* pixel = in + at;
        at += size;
        // The pixel once, then copies of what is written, doubling.
        unsigned char* out = rgb + done * 3;
        out[0] = pixel[0];
        out[1] = pixel[1];
        out[2] = pixel[2];
        // A run of 10 grows 1, 2, 4, 8 and then by the 2 still missing. A copy is no longer than
        // what is written, so memcpy's two ranges do not overlap.
        for (size_t written = 1; written < run;) {
            const size_t copy = std::min(written, run - written);
            std::memcpy(out + written * 3, out, copy * 3);
            written += copy;
        }
        if (size == 4 && alpha) std::fill(alpha + done, alpha + done + run, pixel[3]);
        done += run;
    }
    // Bytes after the last run make the data invalid as well.
    return at == data.size();
}

namespace {

// `firstLine`: the number of the text's first line in its source.
void parseResourceText(const std::string& text, const std::string& sourceName, int firstLine, CResourceData& data,
    std::vector<std::string>& errors, bool strict)
{
    int lineNumber = 0;
    CSectionHeader section;
    bool sectionValid = false;
    // Open popups of the menu being read.
    std::vector<std::vector<CMenuItemTemplate>*> menuStack;
    // Reads lineNumber when it is called, so a message names the line being read at that moment.
    // Errors are collected and parsing goes on, which reports the faults of a text in one pass.
    auto error = [&](const std::string& what) {
        errors.push_back(sourceName + ":" + std::to_string(lineNumber) + ": " + what);
    };
    auto closeMenu = [&]() {
        // The bottom of the stack is the menu itself, so more than one entry means that a popup is
        // still open.
        if (section.kind == "Menu" && menuStack.size() > 1) error("menu " + section.key + ": Popup without End");
        menuStack.clear();
    };
    for (const TObj::CResourceLine& read : TObj::ReadResourceLines(text)) {
        lineNumber = read.Number + firstLine - 1;
        const std::string& line = read.Text;
        if (line[0] == '[') {
            // Must come before parseHeader, which overwrites the section that the message about an
            // open popup names.
            closeMenu();
            sectionValid = parseHeader(line, section);
            if (!sectionValid) {
                error("bad section header");
                continue;
            }
            const std::string& kind = section.kind;
            const std::string& key = section.key;
            bool duplicate = false;
            if (kind == "Texts") {
                sectionValid = key.empty();
            } else if (kind == "Dialog") {
                duplicate = data.dialogs.count(key) != 0;
                // A later section of the same name replaces the earlier one. Only strict callers
                // are told of it.
                data.dialogs[key] = CDialogTemplate{key, {}, {}, {}, {}};
            } else if (kind == "Menu") {
                duplicate = data.menus.count(key) != 0;
                data.menus[key] = CMenuTemplate{key, {}};
                // The lines that follow are added through this pointer. It stays good because the
                // stack is cleared at the next header, before another menu is put into the map.
                menuStack.push_back(&data.menus[key].items);
            } else if (kind == "Accelerators") {
                duplicate = data.accelerators.count(key) != 0;
                data.accelerators[key] = CAccelTemplate{key, {}};
            } else if (kind == "Toolbar") {
                sectionValid = isUIntKey(key);
                duplicate = data.toolbars.count(key) != 0;
                data.toolbars[key] = CToolbarTemplate{key, 0, {}, {}};
            } else if (kind == "Bitmap" || kind == "Icon" || kind == "Cursor") {
                sectionValid = isUIntKey(key);
                // The three picture kinds share one map, so the kind is part of the key: "Icon 5"
                // and "Cursor 5" can both exist.
                const std::string imageKey = kind + " " + key;
                duplicate = data.images.count(imageKey) != 0;
                data.images[imageKey] = CImageTemplate{kind, key, {}, {}, {}};
            } else {
                sectionValid = false;
            }
            if (!sectionValid) error("unknown section [" + kind + (key.empty() ? "" : " " + key) + "]");
            else if (key.empty() && kind != "Texts") {
                error("section [" + kind + "] needs a key");
                sectionValid = false;
            } else if (duplicate && strict) error("[" + kind + " " + key + "] is defined twice");
            continue;
        }
        // Skips what stands before the first header and the lines of a refused section, whose
        // header has already been reported.
        if (!sectionValid) continue;
        const std::string& kind = section.kind;
        if (kind == "Texts") {
            std::string key;
            TObj::CUnicodeString value;
            // Text lines are parsed as they stand, before splitFields, which would trim blanks and
            // cut the text at tabs.
            if (!TObj::ParseTextLine(line, key, value)) {
                error("a text line is KEY<TAB>text");
                continue;
            }
            if (strict && data.texts.count(key)) error("text " + key + " is defined twice");
            data.texts[key] = value.ToUtf8();
            continue;
        }
        const std::vector<std::string> f = splitFields(line);
        if (f.empty()) continue;
        if (kind == "Dialog") {
            CDialogTemplate& d = data.dialogs[section.key];
            // The number of fields is part of the match here and in the sections below: a known
            // word with too many or too few fields ends up as an unknown line.
            if (f[0] == "Caption" && f.size() == 2) {
                if (!parseText(f[1], d.caption)) error("bad caption text");
            } else if (f[0] == "Size" && f.size() == 3) {
                if (!parseInt(f[1], d.size.cx) || !parseInt(f[2], d.size.cy)) error("bad dialog size");
            } else if (f[0] == "Style" && f.size() == 2) {
                d.flags = splitFlags(f[1]);
            } else if (f[0] == "Control" && (f.size() == 8 || f.size() == 9)) {
                // The fields are kind, id, x, y, width, height, text and, if given, flags. x 10, y
                // 20, width 50 and height 14 become the rectangle 10, 20, 60, 34. A control with a
                // bad field is reported and still added.
                CControlTemplate c;
                c.kind = f[1];
                int x, y, w, h;
                if (!parseId(f[2], c.id)) error("bad control id " + f[2]);
                if (!parseInt(f[3], x) || !parseInt(f[4], y) || !parseInt(f[5], w) || !parseInt(f[6], h) || w < 0 || h < 0)
                    error("bad control rectangle");
                else
                    c.rect = CRect(x, y, x + w, y + h);
                if (!parseText(f[7], c.text)) error("bad control text " + f[7]);
                if (f.size() == 9) c.flags = splitFlags(f[8]);
                if (c.id != 0xffff) {
                    for (const auto& other : d.controls)
                        if (other.id == c.id) error("control id " + f[2] + " is used twice");
                }
                d.controls.push_back(std::move(c));
            } else {
                error("unknown dialog line: " + f[0]);
            }
        } else if (kind == "Menu") {
            if (menuStack.empty()) {
                error("menu line after the menu's End");
                continue;
            }
            auto& items = *menuStack.back();
            if (f[0] == "Item" && (f.size() == 3 || f.size() == 4)) {
                CMenuItemTemplate item;
                if (f.size() == 4) {
                    item.checkable = f[3] == "check";
                    item.radio = f[3] == "radio";
                    if (!item.checkable && !item.radio) error("unknown menu item style " + f[3]);
                }
                // Command id 0 is refused here, as it is for accelerators and toolbar buttons.
                if (!parseUInt(f[1], item.id) || item.id == 0) error("bad menu command id " + f[1]);
                if (!parseText(f[2], item.text) || item.text.IsEmpty()) error("bad menu item text " + f[2]);
                items.push_back(std::move(item));
            } else if (f[0] == "Separator" && f.size() == 1) {
                CMenuItemTemplate item;
                item.kind = CMenuItemTemplate::Separator;
                items.push_back(std::move(item));
            } else if (f[0] == "Popup" && f.size() == 2) {
                CMenuItemTemplate item;
                item.kind = CMenuItemTemplate::Popup;
                if (!parseText(f[1], item.text) || item.text.IsEmpty()) error("bad popup text " + f[1]);
                items.push_back(std::move(item));
                // Taken after the push, because the item was moved into the vector. The pointer
                // stays good while the popup is open: new lines go into `children`, so the vector
                // that holds the popup does not grow until End has removed the pointer.
                menuStack.push_back(&items.back().children);
            } else if (f[0] == "End" && f.size() == 1) {
                // End closes the innermost popup. The menu itself has no End; it is closed by the
                // next header or the end of the text.
                if (menuStack.size() == 1) error("End without Popup");
                else menuStack.pop_back();
            } else {
                error("unknown menu line: " + f[0]);
            }
        } else if (kind == "Accelerators") {
            CAccelEntry entry;
            // Unlike a faulty control or menu item, a faulty accelerator line is dropped.
            if (f.size() != 2 || !ParseAccelKey(f[0], entry) || !parseUInt(f[1], entry.command) || entry.command == 0) {
                error("an accelerator line is KEY<TAB>command id");
                continue;
            }
            auto& entries = data.accelerators[section.key].entries;
            for (const auto& other : entries)
                if (other.key == entry.key && other.ctrl == entry.ctrl && other.shift == entry.shift && other.alt == entry.alt)
                    error("key " + f[0] + " is bound twice");
            entries.push_back(entry);
        } else if (kind == "Toolbar") {
            CToolbarTemplate& t = data.toolbars[section.key];
            UINT id = 0;
            // The conditions do the work: parseUInt and parseInt store straight into the template,
            // so the first two branches have nothing left to do. A number that does not parse
            // makes the condition false and is reported as an unknown line.
            if (f[0] == "Bitmap" && f.size() == 2 && parseUInt(f[1], t.bitmap)) {
            } else if (f[0] == "Size" && f.size() == 3 && parseInt(f[1], t.buttonSize.cx) && parseInt(f[2], t.buttonSize.cy)) {
            } else if (f[0] == "Button" && f.size() == 2 && parseUInt(f[1], id) && id != 0) {
                t.buttons.push_back(id);
            } else if (f[0] == "Separator" && f.size() == 1) {
                // 0 in the button list is a separator, which is why a button may not have the id
                // 0.
                t.buttons.push_back(0);
            } else {
                error("unknown toolbar line: " + f[0]);
            }
        } else {
            CImageTemplate& image = data.images[kind + " " + section.key];
            if (f[0] == "File" && f.size() == 2) {
                image.file = f[1];
            } else if (f[0] == "Store" && f.size() == 2 && f[1] == "Runs") {
                // Read from its file, a picture is taken as the file has it.
            } else if (f[0] == "Data" && f.size() == 2) {
                if (!DecodeBase64(f[1], image.data)) error("bad image data");
            } else if (f[0] == "Hotspot" && f.size() == 3 && kind == "Cursor") {
                if (!parseInt(f[1], image.hotspot.x) || !parseInt(f[2], image.hotspot.y)) error("bad hotspot");
            } else {
                error("unknown image line: " + f[0]);
            }
        }
    }
    // The last menu has no header after it to close it.
    closeMenu();
}

} // namespace

// Adds to `data` and `errors` without clearing them, so several texts can be gathered and `strict`
// also notices names repeated between them. Works on the caller's data and leaves the loaded
// modules alone.
void ParseResourceText(const std::string& text, const std::string& sourceName, CResourceData& data,
    std::vector<std::string>& errors, bool strict)
{
    parseResourceText(text, sourceName, 1, data, errors, strict);
}

// Checks dialog captions, control texts and menu texts against data.texts only. Literals and empty
// texts need no entry. The set returns a key once, in sorted order, however often it is used.
std::vector<std::string> FindMissingTextKeys(const CResourceData& data)
{
    std::set<std::string> missing;
    auto check = [&](const CResourceText& t) {
        if (!t.literal && !t.value.empty() && data.texts.count(t.value) == 0) missing.insert(t.value);
    };
    for (const auto& [key, d] : data.dialogs) {
        check(d.caption);
        for (const auto& c : d.controls) check(c.text);
    }
    // Popups are walked with a list of item vectors still to visit instead of recursion, so the
    // depth of nesting does not matter.
    std::vector<const std::vector<CMenuItemTemplate>*> pending;
    for (const auto& [key, m] : data.menus) pending.push_back(&m.items);
    while (!pending.empty()) {
        const auto* items = pending.back();
        pending.pop_back();
        for (const auto& item : *items) {
            check(item.text);
            if (item.kind == CMenuItemTemplate::Popup) pending.push_back(&item.children);
        }
    }
    return {missing.begin(), missing.end()};
}

namespace {

// A section of a loaded module that nobody has asked for yet. A module holds far more dialogs,
// menus and pictures than a start shows: each is read the first time it is looked up.
struct CPendingSection {
    // Shared by the pending sections of one module, so the text stays in memory until the last of
    // them has been read or replaced.
    std::shared_ptr<const std::string> module; // the module file's text
    size_t begin = 0;                          // the section, from its header line on
    size_t end = 0;
    int firstLine = 0;
    std::string source; // the module file, for messages
    std::string folder; // where images named by file are read
};

// `lock` guards both members. A first lookup moves a section from `pending` to `data`; a later
// module that redefines it puts it back into `pending`.
struct CLoadedResources {
    std::mutex lock;
    CResourceData data;
    std::map<std::string, CPendingSection> pending; // key: "<kind> <key>"
};

CLoadedResources& loaded()
{
    // Built at the first call, so resources can be looked up while other static objects are still
    // being constructed.
    static CLoadedResources instance;
    return instance;
}

// Section kinds read when first looked up; texts (and anything malformed) are read at once.
bool isReadWhenUsed(const std::string& kind)
{
    return kind == "Dialog" || kind == "Menu" || kind == "Accelerators" || kind == "Toolbar" || kind == "Bitmap" ||
        kind == "Icon" || kind == "Cursor";
}

void readImageFiles(CResourceData& data, const std::string& folder)
{
    // Images named by file (a module used straight from its sources) are read beside the module.
    for (auto& [key, image] : data.images) {
        // Data given in the module wins over a file name. A file that cannot be opened leaves the
        // data empty.
        if (!image.data.empty() || image.file.empty()) continue;
        std::ifstream imageFile(image.file.front() == '/' ? image.file : folder + image.file, std::ios::binary);
        std::stringstream bytes;
        bytes << imageFile.rdbuf();
        image.data = bytes.str();
    }
}

void traceErrors(const std::vector<std::string>& errors)
{
    for (const auto& e : errors) TObj::Trace(TObj::CUnicodeString::FromUtf8("resource module: " + e));
}

// Moves what `from` defines into `to`, replacing what `to` had under the same names.
void merge(CResourceData& to, CResourceData&& from)
{
    for (auto& [k, v] : from.texts) to.texts[k] = std::move(v);
    for (auto& [k, v] : from.dialogs) to.dialogs[k] = std::move(v);
    for (auto& [k, v] : from.menus) to.menus[k] = std::move(v);
    for (auto& [k, v] : from.accelerators) to.accelerators[k] = std::move(v);
    for (auto& [k, v] : from.toolbars) to.toolbars[k] = std::move(v);
    for (auto& [k, v] : from.images) to.images[k] = std::move(v);
}

// Reads the pending section `kind key`, if there is one; called with the lock held.
void readPending(CLoadedResources& resources, const std::string& sectionKey)
{
    auto it = resources.pending.find(sectionKey);
    if (it == resources.pending.end()) return;
    const CPendingSection section = std::move(it->second);
    // Removed before it is parsed, so a section is tried once: its errors are traced a single time
    // and later lookups do not read it again.
    resources.pending.erase(it);
    CResourceData data;
    std::vector<std::string> errors;
    parseResourceText(section.module->substr(section.begin, section.end - section.begin), section.source,
        section.firstLine, data, errors, false);
    traceErrors(errors);
    readImageFiles(data, section.folder);
    merge(resources.data, std::move(data));
}

// Forgets what the loaded modules define as `kind key` (a module loaded later redefines it).
void forget(CResourceData& data, const std::string& kind, const std::string& key)
{
    if (kind == "Dialog") data.dialogs.erase(key);
    else if (kind == "Menu") data.menus.erase(key);
    else if (kind == "Accelerators") data.accelerators.erase(key);
    else if (kind == "Toolbar") data.toolbars.erase(key);
    else data.images.erase(kind + " " + key);
}

// `key` names the section and `mapKey` the entry in `map`; they differ for images only. The
// pointer returned leads into the shared map and outlives the lock: it is good until a later
// module redefines the entry or ClearResourceModules runs. The mutex is not recursive, so nothing
// called from here may use the Find functions.
template <class Map>
const typename Map::mapped_type* findIn(Map& map, const char* kind, const std::string& key, const std::string& mapKey)
{
    CLoadedResources& resources = loaded();
    std::lock_guard guard(resources.lock);
    auto it = map.find(mapKey);
    if (it == map.end()) {
        readPending(resources, std::string(kind) + " " + key);
        it = map.find(mapKey);
    }
    return it == map.end() ? nullptr : &it->second;
}

template <class Map>
const typename Map::mapped_type* findIn(Map& map, const char* kind, const std::string& key)
{
    return findIn(map, kind, key, key);
}

// The lines of the "[Texts]" section at [begin, end) of `text`, split into keys and texts as
// they stand; the section's header line is skipped.
void splitTexts(const std::string& text, size_t begin, size_t end, int firstLine, const std::string& source,
    std::vector<TObj::CEscapedText>& texts, std::vector<std::string>& errors)
{
    int lineNumber = firstLine;
    // At the start of a round `at` stands on the line break that ends the previous line, here the
    // header's, and at++ steps over it. lineNumber follows, so the first text is on firstLine + 1.
    size_t at = std::min(text.find('\n', begin), end);
    while (at < end) {
        at++;
        lineNumber++;
        const size_t lineEnd = std::min(text.find('\n', at), end);
        std::string_view line(text.data() + at, lineEnd - at);
        at = lineEnd;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        TObj::CEscapedText split;
        if (!TObj::SplitTextLine(line, split)) {
            errors.push_back(source + ":" + std::to_string(lineNumber) + ": a text line is KEY<TAB>text");
            continue;
        }
        texts.push_back(std::move(split));
    }
}

} // namespace

// Returns false only if the file cannot be opened or read. Malformed lines are traced and the rest
// is loaded. A module loaded later overrides what earlier ones define under the same names.
bool LoadResourceModule(const TObj::CUnicodeString& path)
{
    const std::string file = path.ToUtf8();
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so tellg gives the size; it is -1 on failure, which max
    // turns into 0.
    std::string content(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(content.data(), static_cast<std::streamsize>(content.size()))) return false;
    auto module = std::make_shared<const std::string>(std::move(content));
    const std::string& text = *module;
    const size_t slash = file.find_last_of('/');
    // Keeps the slash so that image names can simply be appended; a bare file name gives an empty
    // folder.
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);

    // The module's sections by their header lines: texts are read now, the rest when used.
    struct CSection {
        size_t begin;
        int firstLine;
        CSectionHeader header;
        bool valid;
    };
    std::vector<CSection> sections;
    int lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t lineEnd = std::min(text.find('\n', at), text.size());
        lineNumber++;
        // A bracket counts only in the first column. This pass notes where sections begin and
        // leaves their lines alone, which keeps loading a large module quick.
        if (text[at] == '[') {
            std::string line = text.substr(at, lineEnd - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            CSection section{at, lineNumber, {}, false};
            section.valid = parseHeader(line, section.header);
            sections.push_back(std::move(section));
        }
        at = lineEnd + 1;
    }
    CResourceData data;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, CPendingSection>> later;
    std::vector<TObj::CEscapedText> texts;
    for (size_t i = 0; i < sections.size(); i++) {
        const CSection& section = sections[i];
        // A section reaches to the next header, even a malformed one, or to the end of the text.
        const size_t end = i + 1 < sections.size() ? sections[i + 1].begin : text.size();
        const std::string& kind = section.header.kind;
        if (section.valid && isReadWhenUsed(kind) && !section.header.key.empty()) {
            later.emplace_back(kind + " " + section.header.key, CPendingSection{module, section.begin, end, section.firstLine, file, folder});
            continue;
        }
        if (section.valid && kind == "Texts" && section.header.key.empty()) {
            splitTexts(text, section.begin, end, section.firstLine, file, texts, errors);
            continue;
        }
        // Unknown or malformed sections are parsed at once, which puts their errors into the trace
        // when the module is loaded.
        parseResourceText(text.substr(section.begin, end - section.begin), file, section.firstLine, data, errors, false);
    }
    traceErrors(errors);
    readImageFiles(data, folder);
    // The texts go to the base library's table as the file has them: the file is read once, and
    // a text is unescaped when first shown.
    TObj::AddEscapedResourceTexts(std::move(texts));
    // Texts are looked up in the base library's table only (every "[Texts]" section was split
    // above; nothing else defines texts).
    data.texts.clear();
    auto& target = loaded();
    // Taken only now: the file has been read and parsed into local data, so other threads' lookups
    // wait just for the hand-over.
    std::lock_guard guard(target.lock);
    for (auto& [key, section] : later) {
        const size_t space = key.find(' ');
        // Drops an older version that was already parsed. findIn looks into the data first and
        // would otherwise keep returning it. An older version still unread is replaced by the
        // assignment below, and of two equal sections in one module the later one wins.
        forget(target.data, key.substr(0, space), key.substr(space + 1));
        target.pending[key] = std::move(section);
    }
    merge(target.data, std::move(data));
    return true;
}

const CDialogTemplate* FindDialogTemplate(const std::string& key) { return findIn(loaded().data.dialogs, "Dialog", key); }
// Joins the dialogs already parsed with those still pending, so none has to be read just to be
// listed. "Dialog 130" in the pending list gives "130".
std::vector<std::string> GetDialogTemplateKeys()
{
    CLoadedResources& resources = loaded();
    std::lock_guard guard(resources.lock);
    std::set<std::string> keys;
    for (const auto& [key, dialog] : resources.data.dialogs) keys.insert(key);
    const std::string prefix = "Dialog ";
    for (const auto& [key, section] : resources.pending)
        if (key.rfind(prefix, 0) == 0) keys.insert(key.substr(prefix.size()));
    return {keys.begin(), keys.end()};
}

const CMenuTemplate* FindMenuTemplate(const std::string& key) { return findIn(loaded().data.menus, "Menu", key); }
// Numeric ids are looked up by their decimal text: 128 finds "[Menu 128]".
const CMenuTemplate* FindMenuTemplate(UINT id) { return FindMenuTemplate(std::to_string(id)); }
const CAccelTemplate* FindAccelTemplate(const std::string& key) { return findIn(loaded().data.accelerators, "Accelerators", key); }
const CAccelTemplate* FindAccelTemplate(UINT id) { return FindAccelTemplate(std::to_string(id)); }
const CToolbarTemplate* FindToolbarTemplate(UINT id) { return findIn(loaded().data.toolbars, "Toolbar", std::to_string(id)); }

// `kind` is the section word, "Bitmap", "Icon" or "Cursor", spelled exactly so.
const CImageTemplate* FindImage(const char* kind, UINT id)
{
    const std::string key = std::to_string(id);
    return findIn(loaded().data.images, kind, key, std::string(kind) + " " + key);
}

// Ends the life of the templates that the Find functions have returned, so nobody may still hold
// such a pointer. Texts already handed to the base library's table are not touched here.
void ClearResourceModules()
{
    std::lock_guard guard(loaded().lock);
    loaded().data = CResourceData();
    loaded().pending.clear();
}

} // namespace Ostra
