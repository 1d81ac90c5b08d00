// Builds the resource module from its sources: checks every source with the module's own parser,
// embeds the images the sources name, and writes the one module file.
//   ostra_rc OUTPUT SOURCE...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ostra/ResourceModule.h"

namespace {

bool readFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return true;
}

// Replaces "File<TAB>path" lines of image sections with the file's bytes in base64.
bool embedImages(const std::string& source, const std::string& text, std::string& out, std::vector<std::string>& errors)
{
    const size_t slash = source.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
    std::istringstream in(text);
    std::string line;
    bool inImage = false;
    int lineNumber = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        lineNumber++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inImage = line.rfind("[Bitmap ", 0) == 0 || line.rfind("[Icon ", 0) == 0 || line.rfind("[Cursor ", 0) == 0;
        } else if (inImage && line.rfind("File\t", 0) == 0) {
            std::string path = line.substr(5);
            while (!path.empty() && (path.front() == '\t' || path.front() == ' ')) path.erase(path.begin());
            std::string bytes;
            if (path.find("..") != std::string::npos || path.empty() || path.front() == '/' ||
                !readFile(folder + path, bytes) || bytes.empty()) {
                errors.push_back(source + ":" + std::to_string(lineNumber) + ": cannot read image " + path);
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
        embedImages(argv[i], text, embedded, errors);
        Ostra::ParseResourceText(embedded, argv[i], data, errors, true);
        // Sources are named by their last two path parts, so the module does not depend on where
        // the tree was checked out.
        std::string name = argv[i];
        const size_t last = name.find_last_of('/');
        const size_t before = last == std::string::npos || last == 0 ? std::string::npos : name.find_last_of('/', last - 1);
        if (before != std::string::npos) name = name.substr(before + 1);
        module += "\n# " + name + "\n" + embedded;
    }
    for (const auto& key : Ostra::FindMissingTextKeys(data)) errors.push_back("text key " + key + " is used but not defined");
    for (const auto& [key, toolbar] : data.toolbars) {
        if (data.images.count("Bitmap " + std::to_string(toolbar.bitmap)) == 0)
            errors.push_back("toolbar " + key + " names the missing bitmap " + std::to_string(toolbar.bitmap));
    }
    if (!errors.empty()) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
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
