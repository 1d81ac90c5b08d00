#include "teppaobj/ResourceFile.h"

#include <sstream>

#include "teppaobj/QuotedText.h"

namespace TObj {

std::vector<CResourceLine> ReadResourceLines(const std::string& content)
{
    std::vector<CResourceLine> lines;
    std::istringstream in(content);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        lines.push_back({number, std::move(line)});
    }
    return lines;
}

bool IsTextsSection(const std::string& header) { return header.rfind("[Texts]", 0) == 0; }

bool ParseTextLine(const std::string& line, std::string& key, CUnicodeString& text)
{
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) return false;
    key = line.substr(0, tab);
    text = UnescapeText(CUnicodeString::FromUtf8(line.substr(tab + 1)));
    return true;
}

} // namespace TObj
