/*
 * Works out character styles, search matches and a text limit from strings and offsets, keeping no
 * state between calls. Styling ranks the tokens through TokenRank and paints runs of the winning
 * kind; searching first splits the text into lines. Both go line by line, so no run or match
 * crosses a line break.
 */
#include "Shared/SourceCodeRules.h"

#include <algorithm>

#include "MorvathStudio/ICodeSectionSupport.h"
#include "teppaobj/CException.h"

using namespace TObj;

namespace SourceCodeRules {

const char* const WordCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$@`";
const char* const MemberAcceptCharacters = " ~!#%^&*()-=+\\|/?><{}[];:.,'\"";

int TokenRank(int kind)
{
    // plain, string, literal, keyword, method, symbol, variable, comment, plain, error
    static const int ranks[TokenKindCount] = {4, 1, 2, 1, 1, 3, 1, 0, 4, 0};
    if (kind < 0 || kind >= TokenKindCount) TOBJ_INTERNAL_ERROR();
    return ranks[kind];
}

std::vector<unsigned char> TokenStyles(const CUnicodeString& text, const CArray<CPtr<MorvathStudio::ICodeToken>>& tokens)
{
    struct CRange {
        int begin, end, kind, rank;
    };
    std::vector<CRange> ranges;
    for (int i = 0; i < tokens.Size(); i++) {
        const int kind = tokens[i]->GetKind();
        const int rank = TokenRank(kind);
        // Plain tokens are dropped here, so a character covered only by them keeps style 0.
        if (rank < 4) ranges.push_back({tokens[i]->GetBegin(), tokens[i]->GetEnd(), kind, rank});
    }
    const int length = text.Length();
    std::vector<unsigned char> styles(static_cast<size_t>(length), 0);
    auto winner = [&](int offset) -> const CRange* {
        const CRange* best = nullptr;
        // The strict comparison keeps the earlier token when ranks are equal.
        for (const CRange& r : ranges)
            if (r.begin <= offset && offset < r.end && (best == nullptr || r.rank < best->rank)) best = &r;
        return best;
    };
    int lineStart = 0;
    while (lineStart <= length) {
        int lineEnd = text.Find(u"\r\n", lineStart);
        if (lineEnd < 0) lineEnd = length;
        for (int pos = lineStart; pos < lineEnd;) {
            // The winner is asked for only where a run starts. With a string over [0, 10) and a
            // comment over [4, 6), the string is painted up to 10 although the comment has the
            // lower rank.
            const CRange* w = winner(pos);
            if (w == nullptr) {
                pos++;
                continue;
            }
            // A token spanning several lines is cut here and picked again on the next line, which
            // leaves the line break plain.
            const int runEnd = std::min(w->end, lineEnd);
            std::fill(styles.begin() + pos, styles.begin() + runEnd, static_cast<unsigned char>(w->kind));
            pos = runEnd;
        }
        // After the last line this is length + 2, which ends the loop.
        lineStart = lineEnd + 2;
    }
    return styles;
}

CMatch FindInText(const CUnicodeString& text, const CUnicodeString& what, int from, bool matchCase, bool down)
{
    CMatch match;
    if (what.IsEmpty()) return match;
    const CUnicodeString hay = matchCase ? text : text.Lower();
    const CUnicodeString needle = matchCase ? what : what.Lower();
    from = std::clamp(from, 0, text.Length());
    // The lines as [start, end) ranges.
    std::vector<std::pair<int, int>> lines;
    // Even an empty text yields one line, so caretLine has an entry to refer to.
    for (int start = 0;;) {
        const int end = hay.Find(u"\r\n", start);
        lines.emplace_back(start, end < 0 ? hay.Length() : end);
        if (end < 0) break;
        start = end + 2;
    }
    int caretLine = 0;
    while (caretLine + 1 < static_cast<int>(lines.size()) && lines[caretLine + 1].first <= from) caretLine++;
    auto matchAt = [&](int pos) {
        match.start = pos;
        match.end = pos + needle.Length();
        return match;
    };
    if (down) {
        for (int line = caretLine; line < static_cast<int>(lines.size()); line++) {
            const auto [start, end] = lines[line];
            // An offset inside a line break belongs to the line before it: in "ab\r\ncd", offset 3
            // is pulled back to 2.
            const int pos = hay.Find(needle, line == caretLine ? std::min(from, end) : start);
            // The hit may lie beyond this line. Testing the first one is enough, since any later
            // hit ends further on still.
            if (pos >= 0 && pos + needle.Length() <= end) return matchAt(pos);
        }
    } else {
        for (int line = caretLine; line >= 0; line--) {
            const auto [start, end] = lines[line];
            const int before = line == caretLine ? std::min(from, end) : end;
            // The last match starting before `before` and ending inside the line.
            int found = -1;
            // Stepping by one character also finds overlapping matches: searching "aaa" upwards
            // from 3 for "aa" gives 1.
            for (int pos = hay.Find(needle, start); pos >= 0 && pos < before; pos = hay.Find(needle, pos + 1))
                if (pos + needle.Length() <= end) found = pos;
            if (found >= 0) return matchAt(found);
        }
    }
    return match;
}

int ClampTextLimit(int limit) { return std::clamp(limit, MinTextLimit, MaxTextLimit); }

} // namespace SourceCodeRules
