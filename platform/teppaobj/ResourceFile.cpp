/*
 * Turns file content into numbered lines and splits text lines at their first tab, so later tabs
 * stay in the text. ParseTextLine builds on SplitTextLine and unescapes at once.
 */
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
        // Counted before skipping, so numbers still match the file after comments and empty lines.
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        lines.push_back({number, std::move(line)});
    }
    return lines;
}

// Compares only the start, so anything may follow the bracket.
bool IsTextsSection(const std::string& header) { return header.rfind("[Texts]", 0) == 0; }

bool SplitTextLine(std::string_view line, CEscapedText& text)
{
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) return false;
    text.Key.assign(line.substr(0, tab));
    text.Escaped.assign(line.substr(tab + 1));
    return true;
}

bool ParseTextLine(const std::string& line, std::string& key, CUnicodeString& text)
{
    CEscapedText split;
    if (!SplitTextLine(line, split)) return false;
    key = std::move(split.Key);
    text = UnescapeText(CUnicodeString::FromUtf8(split.Escaped));
    return true;
}

} // namespace TObj
