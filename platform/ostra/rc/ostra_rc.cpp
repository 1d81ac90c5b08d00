// Builds the resource module from its sources: checks every source with the module's own parser,
// embeds the images the sources name, and writes the one module file.
//   ostra_rc OUTPUT SOURCE...
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ostra/ResourceModule.h"

namespace {

// Binary mode keeps image bytes unchanged. An empty file still gives true with empty content, so a
// caller that needs bytes must test for that itself.
bool readFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

// The pixels of a PNG file as runs (see EncodePixelRuns): 8 bits a channel, RGB, with alpha
// when the file has transparency; no gamma or colour correction, as the program reads PNG.
bool pngToRuns(const std::string& bytes, std::string& runs)
{
    // With no error handlers given, libpng reports an error by jumping to the setjmp point below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    struct CReader {
        const std::string& bytes;
        size_t at = 0;
    } reader{bytes};
    // Every libpng error after this point, the reader's "truncated" included, comes back into this
    // branch, which frees both structures.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t size) {
        auto* r = static_cast<CReader*>(png_get_io_ptr(p));
        // `at` never passes the size, so the subtraction cannot wrap round.
        if (r->bytes.size() - r->at < size) png_error(p, "truncated");
        std::memcpy(out, r->bytes.data() + r->at, size);
        r->at += size;
    });
    // Palette and grey pictures become RGB and transparency becomes an alpha channel: a 16-bit
    // grey picture ends with 3 channels of 8 bits, a palette one with transparency with 4.
    png_read_png(png, info, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_GRAY_TO_RGB, nullptr);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The rows belong to the png structure, so they are copied before it is destroyed. They are
    // packed without padding: 10 pixels of 3 channels add 30 bytes a row.
    png_bytepp rows = png_get_rows(png, info);
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    for (int y = 0; y < height; y++) pixels.insert(pixels.end(), rows[y], rows[y] + width * channels);
    png_destroy_read_struct(&png, &info, nullptr);
    // Assigned only after the last use of `bytes`, because embedImages passes one string as both
    // arguments.
    runs = Ostra::EncodePixelRuns(width, height, channels, pixels.data());
    return true;
}

// Replaces "File<TAB>path" lines of image sections with the file's bytes in base64; after a
// "Store<TAB>Runs" line, with its pixels as runs.
bool embedImages(const std::string& source, const std::string& text, std::string& out, std::vector<std::string>& errors)
{
    // Image paths are relative to the source's own folder: "ui/main.txt" gives "ui/", a bare file
    // name gives an empty prefix.
    const size_t slash = source.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
    std::istringstream in(text);
    std::string line;
    bool inImage = false;
    bool asRuns = false;
    int lineNumber = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        lineNumber++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Each section header starts afresh, so a Store line counts only for the File lines
            // after it in its own section. The header itself is still copied to the output below.
            inImage = line.rfind("[Bitmap ", 0) == 0 || line.rfind("[Icon ", 0) == 0 || line.rfind("[Cursor ", 0) == 0;
            asRuns = false;
        } else if (inImage && line == "Store\tRuns") {
            asRuns = true;
            continue;
        } else if (inImage && line.rfind("File\t", 0) == 0) {
            std::string path = line.substr(5);
            while (!path.empty() && (path.front() == '\t' || path.front() == ' ')) path.erase(path.begin());
            std::string bytes;
            // A path must be relative and free of "..", even inside a name, and an empty file
            // counts as unreadable.
            if (path.find("..") != std::string::npos || path.empty() || path.front() == '/' ||
                !readFile(folder + path, bytes) || bytes.empty()) {
                errors.push_back(source + ":" + std::to_string(lineNumber) + ": cannot read image " + path);
                ok = false;
                // The line is dropped and the loop goes on, so one run reports each bad image.
                continue;
            }
            if (asRuns && !pngToRuns(bytes, bytes)) {
                errors.push_back(source + ":" + std::to_string(lineNumber) + ": " + path + " is not a PNG picture");
                ok = false;
                continue;
            }
            out += "Data\t" + Ostra::EncodeBase64(bytes) + "\n";
            continue;
        }
        out += line + "\n";
    }
    return ok;
}

} // namespace

// Errors of all sources are gathered first, and nothing is written unless there are none. The exit
// code is 2 for wrong usage, 1 for errors in the sources or in writing, 0 for success.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: ostra_rc OUTPUT SOURCE...\n";
        return 2;
    }
    Ostra::CResourceData data;
    std::vector<std::string> errors;
    std::string module = "# Resource module, built from its sources; edit those, not this file.\n";
    for (int i = 2; i < argc; i++) {
        std::string text;
        if (!readFile(argv[i], text)) {
            errors.push_back(std::string(argv[i]) + ": cannot read");
            continue;
        }
        std::string embedded;
        // The result can be ignored here: each failure also adds to `errors`, which stops the run
        // before writing.
        embedImages(argv[i], text, embedded, errors);
        // All sources fill the same `data`, so a text key or bitmap may be defined in another
        // source than the one using it; the cross checks therefore wait until the loop is done.
        Ostra::ParseResourceText(embedded, argv[i], data, errors, true);
        // Sources are named by their last two path parts, so the module does not depend on where
        // the tree was checked out.
        std::string name = argv[i];
        const size_t last = name.find_last_of('/');
        // "a/b/c.txt" becomes "b/c.txt", while "b/c.txt" has no earlier slash and stays whole. A
        // slash at position 0 is handled apart because last - 1 would wrap round.
        const size_t before = last == std::string::npos || last == 0 ? std::string::npos : name.find_last_of('/', last - 1);
        if (before != std::string::npos) name = name.substr(before + 1);
        module += "\n# " + name + "\n" + embedded;
    }
    for (const auto& key : Ostra::FindMissingTextKeys(data)) errors.push_back("text key " + key + " is used but not defined");
    for (const auto& [key, toolbar] : data.toolbars) {
        // Images are keyed by section kind and number, as in "Bitmap 12".
        if (data.images.count("Bitmap " + std::to_string(toolbar.bitmap)) == 0)
            errors.push_back("toolbar " + key + " names the missing bitmap " + std::to_string(toolbar.bitmap));
    }
    if (!errors.empty()) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }
    // The temporary file lies in the output's own folder, so the rename need not cross file
    // systems, and an existing module is left alone while the new one is being written.
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << module;
        if (!out) {
            std::cerr << argv[1] << ": cannot write\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::cerr << argv[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
