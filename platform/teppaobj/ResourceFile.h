#pragma once
// The resource module's file, read by one reader for both its readers: the base library takes
// its "[Texts]" sections into the text table, the UI framework everything else. The file is
// UTF-8 lines; "[Kind Key]" opens a section; empty lines and lines starting with "#" are
// comments; a carriage return before a line's end is dropped. A line of a "[Texts]" section is
// "KEY<TAB>text", the text with the escapes of UnescapeText.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "teppaobj/CUnicodeString.h"

namespace TObj {

// A line that is not a comment, with its number in the file (from 1).
struct CResourceLine {
    int Number;
    std::string Text;
};
std::vector<CResourceLine> ReadResourceLines(const std::string& content);

// Whether a section header line opens a "[Texts]" section.
bool IsTextsSection(const std::string& header);
// A line of a "[Texts]" section; false when no key stands before its tab.
bool ParseTextLine(const std::string& line, std::string& key, CUnicodeString& text);
// The same line split only: its key and its text as the file has it, escapes and all.
struct CEscapedText {
    std::string Key;
    std::string Escaped;
};
bool SplitTextLine(std::string_view line, CEscapedText& text);

// Adds texts of a module the UI framework has read to the text table (later ones win).
void AddResourceTexts(const std::map<std::string, CUnicodeString>& texts);
// The same for texts as the file has them: each is unescaped the first time it is looked up.
void AddEscapedResourceTexts(std::vector<CEscapedText>&& texts);

} // namespace TObj
