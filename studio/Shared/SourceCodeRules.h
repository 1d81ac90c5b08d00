#pragma once
// Window-free rules of the source editor of code sections: the style of every character from
// the engine's tokens, searching a code text line by line, and the text limit. Offsets count in
// the joined text, whose line breaks are "\r\n" (two characters).
#include <vector>

#include "teppaobj/CArray.h"
#include "teppaobj/IObject.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {
class ICodeToken;
}

namespace SourceCodeRules {

// Token kinds (TSourceTokenKind) are the styles; kinds 0 and 8 are plain.
constexpr int TokenKindCount = 10;
// Where tokens overlap, the one of the lowest rank wins (the earlier one on a tie); rank 4 is
// plain and never wins.
int TokenRank(int kind);

// One style per character of `text`: a character that no token of rank below 4 covers is plain
// (0); otherwise the winning token's kind holds from there to its end or the line's end,
// whatever tokens start inside it. Line breaks are plain. A kind above 9 is an internal error.
std::vector<unsigned char> TokenStyles(const TObj::CUnicodeString& text,
    const TObj::CArray<TObj::CPtr<MorvathStudio::ICodeToken>>& tokens);

// A match of FindInText: [start, end), or start -1 for none.
struct CMatch {
    int start = -1;
    int end = -1;
    bool Found() const { return start >= 0; }
};
// The next match of `what` from offset `from`, never across a line break: downwards from `from`
// on its line, then from the start of each later line; upwards the last match starting before
// `from` on its line, then the last on each earlier line. Without `matchCase` both sides are
// compared in lower case.
CMatch FindInText(const TObj::CUnicodeString& text, const TObj::CUnicodeString& what, int from, bool matchCase, bool down);

// Characters that make words (the others are delimiters): letters, digits, '_', '$', '@' and
// '`', and every character above the ASCII range.
extern const char* const WordCharacters;
// Characters that accept the chosen member of a member list and are then typed behind it.
extern const char* const MemberAcceptCharacters;

// The shell's limit of a code text's length, kept within a range an editor can hold.
int ClampTextLimit(int limit);
constexpr int MinTextLimit = 1024;
constexpr int MaxTextLimit = 16 * 1024 * 1024;

} // namespace SourceCodeRules
