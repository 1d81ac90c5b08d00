#pragma once
// Quoted texts as the studio's text files write them (settings files, layout texts, resource
// modules): between double quotes, with the escapes \\ \" \n \r \t and \uXXXX (four hex digits,
// one UTF-16 unit). One routine writes them and one reads them for every file format.
#include <string>

#include "teppaobj/CUnicodeString.h"

namespace TObj {

// The text between double quotes. Control characters, line and paragraph separators and
// surrogates without their partner are written as \uXXXX, so that any text reads back
// unchanged from a UTF-8 file.
CUnicodeString QuoteText(const CUnicodeString& text);

enum TQuotedTextError { QTE_None, QTE_Unterminated, QTE_ControlCharacter, QTE_BadUnicodeEscape, QTE_UnknownEscape };
// Reads the quoted text that starts at text[pos] (a double quote) into `value`; `pos` ends after
// the closing quote. A raw control character other than a tab is an error unless
// `controlsAllowed`. On an error `pos` is at the offending character (the escape's letter for
// an unknown escape).
TQuotedTextError ReadQuotedText(const std::u16string& text, size_t& pos, CUnicodeString& value, bool controlsAllowed);

// Undoes the escapes in a text that is not quoted (the lines of a text table). A backslash
// before any other character stands for that character; \u without four hex digits is a "u".
CUnicodeString UnescapeText(const CUnicodeString& text);

} // namespace TObj
