/*
 * Finds a text on a page despite recognition errors, and offers helpers that walk, respace and
 * measure runs of words. FindText folds the pattern and each line the same way, then searchLine
 * compares them by a weighted edit distance, over whole words or any stretch of characters.
 * lineText keeps the way back from each folded character to its page word, so charsBox can turn a
 * stretch of text into a box on the page. Finds of every line, line pair and pattern variant
 * gather in one list, which is sorted by quality at the end and handed to KeepDisjoint.
 */
#include "TextSearch.h"

#include <algorithm>
#include <cmath>

#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio::Matching {

namespace {

// Characters recognition mistakes for each other; a swap inside one group costs half.
const char16_t* const ConfusionGroups[] = {u"o0qdOQD", u"l1i|!I", u"s5$S", u"b8B", u"z2Z", u"g9", u"uvUV", u",.",
    u"-\u2013\u2014_", u"'`\u2019\u2018", u"\"\u201c\u201d"};

// Pairs of letters recognition reads as one letter of their shape ("Surname" read "Sumame"):
// the pair for the one costs half, as a swap inside a group does.
const char16_t* const JoinedPairs[][2] = {{u"rn", u"m"}, {u"cl", u"d"}, {u"vv", u"w"}};

// Whether the two characters of `pattern` before `i` were read as the one character `read`.
bool readJoined(std::u16string_view pattern, size_t i, char16_t read)
{
    // `i` counts the characters already taken, so the pair stands at i - 2 and i - 1 and needs at
    // least two of them.
    if (i < 2)
        return false;
    for (const auto& pair : JoinedPairs)
        if (pattern[i - 2] == pair[0][0] && pattern[i - 1] == pair[0][1] && read == pair[1][0])
            return true;
    return false;
}

// The no-break space counts too, so FoldText turns it into a plain space like the others.
bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u00a0';
}

bool isPunctuation(char16_t c)
{
    return std::u16string_view(u".,:;'\"-_()[]/\u2018\u2019\u201c\u201d").find(c) != std::u16string_view::npos;
}

// Cost of inserting or deleting one character.
double gapCost(char16_t c)
{
    // Spaces are the cheapest to lose or gain: three of them cost as much as one letter.
    if (isSpace(c))
        return 1.0 / 3;
    return isPunctuation(c) ? 0.5 : 1.0;
}

// Compares exact characters, so a group must list the capitals it wants: 'O' and '0' share a
// group, 'l' and '0' do not.
bool sameGroup(char16_t a, char16_t b)
{
    for (const char16_t* group : ConfusionGroups) {
        const std::u16string_view g(group);
        if (g.find(a) != g.npos && g.find(b) != g.npos)
            return true;
    }
    return false;
}

double meanConfidence(const CPageContent& page, const std::vector<int>& words)
{
    // No words would mean a division by zero; 1 leaves a quality unchanged.
    if (words.empty())
        return 1;
    double sum = 0;
    for (int w : words)
        sum += page.Words[w].Confidence;
    return sum / words.size();
}

// One line of words as the search sees it: the folded text, and for every character the
// word it belongs to (-1 for the space between two words) and its place in that word.
struct TLineText {
    std::vector<int> Words;          // indices into page words
    std::vector<int> LineOf;         // 0 first line, 1 the next one
    std::u16string Text;
    // CharWord and CharIndex run parallel to Text, one entry per character, so whoever adds a
    // character must add to both.
    std::vector<int> CharWord;       // position in Words, -1 for a joining space
    std::vector<int> CharIndex;      // place of the character inside its word
    std::vector<int> WordStart;      // first character of each word
    std::vector<int> WordLength;
};

// Builds the searchable text from the words in the order given. `lineOf` must have one entry per
// word, since gapsFit and searchLine look it up by the word's position. A word that folds to
// nothing keeps its place with length 0.
TLineText lineText(const CPageContent& page, const std::vector<int>& words, const std::vector<int>& lineOf, bool matchCase)
{
    TLineText t;
    t.Words = words;
    t.LineOf = lineOf;
    for (size_t k = 0; k < words.size(); k++) {
        if (k) {
            t.Text += u' ';
            t.CharWord.push_back(-1);
            t.CharIndex.push_back(0);
        }
        const std::u16string folded = FoldText(page.Words[words[k]].Text, matchCase);
        t.WordStart.push_back(int(t.Text.size()));
        t.WordLength.push_back(int(folded.size()));
        for (size_t c = 0; c < folded.size(); c++) {
            t.Text += folded[c];
            t.CharWord.push_back(int(k));
            t.CharIndex.push_back(int(c));
        }
    }
    return t;
}

// The box of characters first..last (inclusive) of a line: whole words in between, and of a
// word cut at either end the boxes of its letters kept (when known), else their share of its
// width.
TObj::CRect charsBox(const CPageContent& page, const TLineText& t, int first, int last, std::vector<int>& wordsOut)
{
    // Joining spaces have no box of their own, so they are cut off both ends first; a stretch of
    // nothing but spaces gives an empty box and no words.
    while (first <= last && t.CharWord[first] < 0)
        first++;
    while (last >= first && t.CharWord[last] < 0)
        last--;
    TObj::CRect box;
    if (first > last)
        return box;
    const int wf = t.CharWord[first], wl = t.CharWord[last];
    for (int k = wf; k <= wl; k++) {
        const CWord& word = page.Words[t.Words[k]];
        const TObj::CRect& wb = word.Box;
        TObj::CRect part = wb;
        const int length = std::max(1, t.WordLength[k]);
        // Letter boxes are used only when there is one per folded character. Folding can shorten a
        // word by dropping spaces, and the places would then no longer agree.
        const bool letters = int(word.Letters.size()) == t.WordLength[k];
        // Without letter boxes the cut is proportional: in a word 100 dots wide with 5 characters,
        // starting at the third (index 2) moves the left edge by 40.
        if (k == wf && t.CharIndex[first] > 0)
            part.left = letters ? std::max(wb.left, word.Letters[t.CharIndex[first]].left)
                                : wb.left + int(std::lround(double(wb.Width()) * t.CharIndex[first] / length));
        if (k == wl && t.CharIndex[last] + 1 < length)
            part.right = letters ? std::min(wb.right, word.Letters[t.CharIndex[last]].right)
                                 : wb.left + int(std::lround(double(wb.Width()) * (t.CharIndex[last] + 1) / length));
        box = box.IsRectEmpty() ? part : (box | part);
        wordsOut.push_back(t.Words[k]);
    }
    return box;
}

// Checks the gaps between neighbouring words wf..wl. A limit of 0 or less means no limit, and the
// step from one line to the next is not measured, as its horizontal distance says nothing about
// spacing.
bool gapsFit(const CPageContent& page, const TLineText& t, int wf, int wl, int maxGap)
{
    if (maxGap <= 0)
        return true;
    for (int k = wf; k < wl; k++)
        if (t.LineOf[k] == t.LineOf[k + 1] && page.Words[t.Words[k + 1]].Box.left - page.Words[t.Words[k]].Box.right > maxGap)
            return false;
    return true;
}

int countNonSpace(std::u16string_view s)
{
    return int(std::count_if(s.begin(), s.end(), [](char16_t c) { return !isSpace(c); }));
}

// One form of the pattern to look for: the whole at penalty 0, or the pattern with a word left
// out, whose quality is multiplied by 1 - Penalty.
struct TVariant {
    std::u16string Pattern;
    double Penalty = 0;
};

// The line that continues `line` below it, or -1.
int nextLineOf(const CPageContent& page, int line)
{
    const TObj::CRect& a = page.Lines[line].Box;
    for (size_t n = line + 1; n < page.Lines.size(); n++) {
        const TObj::CRect& b = page.Lines[n].Box;
        // A line that starts above the middle of this one stands beside it rather than below.
        if (b.top < a.top + a.Height() / 2)
            continue;
        if (b.top - a.bottom > 3 * std::max(1, a.Height()) / 2)
            break;
        if (std::min(a.right, b.right) > std::max(a.left, b.left))
            return int(n);
    }
    return -1;
}

// Appends to `out` the places in one line text where the variant is found within `maxErrors`. With
// `needBothLines` only finds that cross the line break count, because those inside a single line
// come from that line's own search.
void searchLine(const CPageContent& page, const TLineText& t, const TVariant& v, const CTextSearchOptions& o, double maxErrors,
    bool needBothLines, const std::function<bool(const TObj::CRect&)>& accept, std::vector<CTextMatch>& out)
{
    const int m = int(v.Pattern.size());
    // Spaces do not count as letters here, just as in FindText's error limit; at least 1 keeps the
    // division below valid.
    const int patternLetters = std::max(1, countNonSpace(v.Pattern));
    auto add = [&](int firstChar, int lastChar, double errors) {
        CTextMatch match;
        match.Run.Box = charsBox(page, t, firstChar, lastChar, match.Run.Words);
        if (match.Run.Words.empty() || !accept(match.Run.Box))
            return;
        // A stretch of characters may begin or end on a joining space, which belongs to no word;
        // the neighbour inside the stretch is taken instead.
        const int wf = t.CharWord[firstChar] >= 0 ? t.CharWord[firstChar] : t.CharWord[firstChar + 1];
        const int wl = t.CharWord[lastChar] >= 0 ? t.CharWord[lastChar] : t.CharWord[lastChar - 1];
        if (!gapsFit(page, t, wf, wl, o.MaxGapInLine))
            return;
        const bool both = t.LineOf[wf] != t.LineOf[wl];
        if (needBothLines && !both)
            return;
        match.Run.LineCount = both ? 2 : 1;
        match.Run.Text = t.Text.substr(firstChar, lastChar - firstChar + 1);
        match.Errors = errors;
        // One error in ten letters leaves 0.9; a mean confidence of 0.8 then scales it by 0.97 to
        // 0.873. Confidence thus only shades the quality, while errors decide it.
        double q = std::max(0.0, 1.0 - errors / patternLetters) * (1 - v.Penalty);
        if (both)
            q *= 1 - o.LineBreakPenalty;
        match.Quality = q * (0.85 + 0.15 * meanConfidence(page, match.Run.Words));
        out.push_back(std::move(match));
    };
    if (o.WholeWords) {
        const int words = int(t.Words.size());
        for (int wf = 0; wf < words; wf++)
            for (int wl = wf; wl < words; wl++) {
                const int first = t.WordStart[wf], last = t.WordStart[wl] + t.WordLength[wl] - 1;
                // Happens when the words at hand fold to nothing.
                if (last < first)
                    continue;
                const int length = last - first + 1;
                // A cheap length test before the edit distance: for a pattern of 10 characters and
                // 2 errors, single words of 7 to 13 characters go on. Breaking is right because a
                // further word adds at least a space and a character, as much as the allowance
                // grows by.
                if (length > m + maxErrors + 2 * (wl - wf) + 1)
                    break;
                if (length + maxErrors + 2 * (wl - wf) + 1 < m)
                    continue;
                const double errors = EditDistance(v.Pattern, std::u16string_view(t.Text).substr(first, length));
                // The small slack keeps sums of thirds and halves from missing the limit by
                // rounding.
                if (errors <= maxErrors + 1e-9)
                    add(first, last, errors);
            }
        return;
    }
    // Any substring: the edit distance of the pattern against text ending at each place.
    const int n = int(t.Text.size());
    std::vector<double> prev(m + 1), cur(m + 1);
    std::vector<int> prevStart(m + 1), curStart(m + 1);
    // Before any text is read, i pattern characters can only be missing, so each costs its gap.
    prev[0] = 0;
    for (int i = 1; i <= m; i++)
        prev[i] = prev[i - 1] + gapCost(v.Pattern[i - 1]);
    struct TEnd {
        double Errors;
        int Start, End;
    };
    std::vector<TEnd> ends;
    for (int j = 1; j <= n; j++) {
        // An empty pattern prefix costs nothing at every place, which is what lets a find start
        // anywhere. The start arrays carry along where the cheapest stretch began.
        cur[0] = 0;
        curStart[0] = j;
        for (int i = 1; i <= m; i++) {
            double best = prev[i - 1] + SubstitutionCost(v.Pattern[i - 1], t.Text[j - 1]);
            int start = i - 1 == 0 ? j - 1 : prevStart[i - 1];
            // The pattern character is missing from the text: the text does not advance, so the
            // start comes from the current row.
            const double del = cur[i - 1] + gapCost(v.Pattern[i - 1]);
            if (del < best) {
                best = del;
                start = curStart[i - 1];
            }
            // The text has an extra character, so the pattern stays where it was in the previous
            // row.
            const double ins = prev[i] + gapCost(t.Text[j - 1]);
            if (ins < best) {
                best = ins;
                start = i == 0 ? j : prevStart[i];
            }
            // Two pattern letters read as one: steps back two in the pattern and one in the text,
            // for half an error.
            if (readJoined(v.Pattern, size_t(i), t.Text[j - 1]) && prev[i - 2] + 0.5 < best) {
                best = prev[i - 2] + 0.5;
                start = i - 2 == 0 ? j - 1 : prevStart[i - 2];
            }
            cur[i] = best;
            curStart[i] = start;
        }
        if (cur[m] <= maxErrors + 1e-9)
            ends.push_back({cur[m], curStart[m], j - 1});
        std::swap(prev, cur);
        std::swap(prevStart, curStart);
    }
    // Neighbouring ends describe one find: keep each local best.
    for (size_t k = 0; k < ends.size(); k++) {
        // On a tie the earlier end wins: errors of 1, 0, 1 at neighbouring ends keep the middle
        // one, and 1, 1 keep the first.
        const bool worseBefore = k > 0 && ends[k - 1].End == ends[k].End - 1 && ends[k - 1].Errors <= ends[k].Errors;
        const bool worseAfter = k + 1 < ends.size() && ends[k + 1].End == ends[k].End + 1 && ends[k + 1].Errors < ends[k].Errors;
        // A start beyond the end means the whole pattern was counted as missing and no text was
        // matched, which a generous limit would let through.
        if (!worseBefore && !worseAfter && ends[k].Start <= ends[k].End)
            add(ends[k].Start, ends[k].End, ends[k].Errors);
    }
}

} // namespace

double SubstitutionCost(char16_t a, char16_t b)
{
    // Must come before the group test, since a character shares a group with itself and would
    // otherwise cost half.
    if (a == b)
        return 0;
    if (sameGroup(a, b))
        return 0.5;
    if (isSpace(a) != isSpace(b))
        return 1;
    return 1;
}

// Weighted distance between two whole strings, filled row by row over `a`. "surname" against
// "sumame" gives 0.5, as "rn" for "m" is one cheap step. Case is not folded here; callers who want
// that pass both through FoldText.
double EditDistance(std::u16string_view a, std::u16string_view b)
{
    // Three rows are needed rather than two because a joined pair in `a` reaches back two rows.
    std::vector<double> beforePrev(b.size() + 1), prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 1; j <= b.size(); j++)
        prev[j] = prev[j - 1] + gapCost(b[j - 1]);
    for (size_t i = 1; i <= a.size(); i++) {
        cur[0] = prev[0] + gapCost(a[i - 1]);
        for (size_t j = 1; j <= b.size(); j++) {
            cur[j] = std::min({prev[j - 1] + SubstitutionCost(a[i - 1], b[j - 1]), prev[j] + gapCost(a[i - 1]),
                cur[j - 1] + gapCost(b[j - 1])});
            if (readJoined(a, i, b[j - 1]))
                cur[j] = std::min(cur[j], beforePrev[j - 1] + 0.5);
            // The same in the other direction: two characters of `b` stand for one of `a`, so it
            // reaches back two columns in the previous row.
            if (readJoined(b, j, a[i - 1]))
                cur[j] = std::min(cur[j], prev[j - 2] + 0.5);
        }
        std::swap(beforePrev, prev);
        std::swap(prev, cur);
    }
    // After the last swap the finished row is in `prev`; with `a` empty it is still the first row,
    // the cost of inserting all of `b`.
    return prev[b.size()];
}

// Brings text to the form in which it is compared: lower case unless `matchCase`, each run of
// spaces made one, none at the ends. " Total \t Sum " becomes "total sum". Pattern and page must
// both pass through it.
std::u16string FoldText(std::u16string_view text, bool matchCase)
{
    std::u16string folded = matchCase ? std::u16string(text) : TObj::CUnicodeString(text).Lower().Str();
    std::u16string out;
    for (char16_t c : folded) {
        if (isSpace(c)) {
            if (!out.empty() && out.back() != u' ')
                out += u' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    return out;
}

std::vector<CTextMatch> FindText(const CPageContent& page, const CTextSearchOptions& options,
    const std::function<bool(const TObj::CRect&)>& accept)
{
    std::vector<CTextMatch> found;
    const std::u16string pattern = FoldText(options.Text, options.MatchCase);
    if (pattern.empty())
        return found;
    const int letters = countNonSpace(pattern);
    // The largest int as a count means no limit. Without a count the limit is a share of the
    // letters: 0.2 of 10 letters allows 2 errors. It is taken from the full pattern and holds for
    // the shortened variants too.
    const double maxErrors = options.HasMaxErrorCount && options.MaxErrorCount != 2147483647
        ? double(options.MaxErrorCount)
        : (options.HasMaxErrorCount ? 1e9 : options.MaxErrorPart * letters);
    std::vector<TVariant> variants{{pattern, 0}};
    if (options.WordOmissionAllowed) {
        std::vector<std::u16string> words;
        size_t start = 0;
        while (start <= pattern.size()) {
            const size_t end = std::min(pattern.find(u' ', start), pattern.size());
            words.push_back(pattern.substr(start, end - start));
            start = end + 1;
        }
        // "net total sum" adds "total sum", "net sum" and "net total". A single word gets no
        // variant, as nothing would be left to search for.
        for (size_t skip = 0; words.size() > 1 && skip < words.size(); skip++) {
            std::u16string p;
            for (size_t k = 0; k < words.size(); k++)
                if (k != skip)
                    p += (p.empty() ? u"" : u" ") + words[k];
            variants.push_back({p, options.WordOmissionPenalty});
        }
    }
    for (size_t l = 0; l < page.Lines.size(); l++) {
        const std::vector<int>& words = page.Lines[l].Words;
        const TLineText single = lineText(page, words, std::vector<int>(words.size(), 0), options.MatchCase);
        for (const TVariant& v : variants)
            searchLine(page, single, v, options, maxErrors, false, accept, found);
        if (!options.MultilineAllowed)
            continue;
        const int next = nextLineOf(page, int(l));
        if (next < 0)
            continue;
        std::vector<int> joined = words, lineOf(words.size(), 0);
        joined.insert(joined.end(), page.Lines[next].Words.begin(), page.Lines[next].Words.end());
        // Fills up with 1 only for the words just added, which marks them as the second line.
        lineOf.resize(joined.size(), 1);
        const TLineText both = lineText(page, joined, lineOf, options.MatchCase);
        for (const TVariant& v : variants)
            searchLine(page, both, v, options, maxErrors, true, accept, found);
    }
    // Best first, then upper, then left. The stable sort leaves full ties in the order found, so
    // on one line the whole pattern stays ahead of its shortened variants.
    std::stable_sort(found.begin(), found.end(), [](const CTextMatch& a, const CTextMatch& b) {
        if (a.Quality != b.Quality)
            return a.Quality > b.Quality;
        if (a.Run.Box.top != b.Run.Box.top)
            return a.Run.Box.top < b.Run.Box.top;
        return a.Run.Box.left < b.Run.Box.left;
    });
    KeepDisjoint(found, [](const CTextMatch& m) -> const CWordRun& { return m.Run; });
    return found;
}

// Respells a run by the white space on the page instead of its division into words: a space goes
// in wherever the gap reaches `minSpace`. With 8, letters at 10-20, 22-30 and 40-50 become two
// words. Returns the text and the word count, 0 when there are no characters.
std::pair<std::u16string, int> SpacedByGaps(const CPageContent& page, const CWordRun& run, int minSpace)
{
    std::u16string text;
    int words = 0, right = 0;
    for (int w : run.Words) {
        const CWord& word = page.Words[w];
        const bool letters = word.Letters.size() == word.Text.size();
        for (size_t c = 0; c < word.Text.size(); c++) {
            // Without a box per character each one takes the word's box, so with a positive
            // `minSpace` no space can fall inside that word.
            const TObj::CRect& box = letters ? word.Letters[c] : word.Box;
            if (text.empty())
                words = 1;
            else if (box.left - right >= minSpace)
                text += u' ', words++;
            text += word.Text[c];
            // The first character sets the edge outright; later ones only move it right, so a
            // letter lying under its neighbour does not open a false gap.
            right = text.size() == 1 ? box.right : std::max(right, box.right);
        }
    }
    return {text, words};
}

// Returns the page index of a neighbouring word that seems to continue the run's number, looking
// left first, or -1. The run's words are taken to follow one another in a single line.
int NumberGoesOn(const CPageContent& page, const CWordRun& run)
{
    if (run.Words.empty())
        return -1;
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto mark = [](char16_t c) { return c == u',' || c == u'.' || c == u'\'' || c == u'\u2019'; };
    const CWord& first = page.Words[run.Words.front()];
    const CWord& last = page.Words[run.Words.back()];
    // A word space is well under the height of the letters; columns stand further apart.
    auto close = [](const CWord& left, const CWord& right) {
        return right.Box.left - left.Box.right <= std::max(left.Box.Height(), right.Box.Height());
    };
    for (const CTextLine& line : page.Lines) {
        const auto at = std::find(line.Words.begin(), line.Words.end(), run.Words.front());
        if (at == line.Words.end())
            continue;
        const bool startsNumber = !first.Text.empty() && (digit(first.Text.front()) || mark(first.Text.front()));
        if (at != line.Words.begin() && startsNumber) {
            const CWord& before = page.Words[*(at - 1)];
            const std::u16string& text = before.Text;
            // The word before must end in a digit, or in a mark right after a digit: for a run
            // "234.50", both "1" and "1," count, but a lone "," does not.
            if (!text.empty() && (digit(text.back()) || (text.size() > 1 && mark(text.back()) && digit(text[text.size() - 2])))
                && close(before, first))
                return *(at - 1);
        }
        const auto end = at + static_cast<std::ptrdiff_t>(run.Words.size());
        // On this side the run itself must end in a digit, while the next word may open with a
        // digit or a mark.
        if (end < line.Words.end() && !last.Text.empty() && digit(last.Text.back())) {
            const CWord& after = page.Words[*end];
            if (!after.Text.empty() && (digit(after.Text.front()) || mark(after.Text.front())) && close(last, after))
                return *end;
        }
        // The run's line has been examined, so no other line is tried.
        return -1;
    }
    return -1;
}

// Visits the runs of up to `maxWords` neighbouring words within each line. For words a b c and a
// limit of 2 these are a, a b, b, b c, c. One run object grows from visit to visit, so a visitor
// must copy what it wants to keep.
void ForEachWordRun(const CPageContent& page, int maxWords, int maxGap,
    const std::function<bool(const TObj::CRect&)>& accept, const std::function<void(const CWordRun&)>& visit)
{
    for (const CTextLine& line : page.Lines) {
        const std::vector<int>& words = line.Words;
        for (size_t first = 0; first < words.size(); first++) {
            CWordRun run;
            for (size_t last = first; last < words.size() && int(last - first) < maxWords; last++) {
                const CWord& w = page.Words[words[last]];
                // Every longer run from this start would contain the same wide gap, so growing
                // ends here.
                if (last > first && maxGap > 0 && w.Box.left - page.Words[words[last - 1]].Box.right > maxGap)
                    break;
                run.Words.push_back(words[last]);
                run.Box = last == first ? w.Box : (run.Box | w.Box);
                run.Text += (last == first ? u"" : u" ") + w.Text;
                // A refused box does not end the growth; a longer run may still be accepted.
                if (accept(run.Box))
                    visit(run);
            }
        }
    }
}

// Visits the parts that begin in the run's first word and end in its last, so every word between
// is whole. "ab cd" gives "ab c", "ab cd", "b c" and "b cd". The part is a view into a local text
// and is valid only during the visit.
void ForEachPartOfRun(const CPageContent& page, const CWordRun& run,
    const std::function<void(std::u16string_view part, int first, int last)>& visit)
{
    if (run.Words.empty())
        return;
    const TLineText t = lineText(page, run.Words, std::vector<int>(run.Words.size(), 0), true);
    const int lastWord = int(run.Words.size()) - 1;
    const int firstEnd = t.WordStart[0] + t.WordLength[0];
    for (int first = t.WordStart[0]; first < firstEnd; first++)
        for (int last = std::max(first, t.WordStart[lastWord]); last < t.WordStart[lastWord] + t.WordLength[lastWord]; last++)
            visit(std::u16string_view(t.Text).substr(first, last - first + 1), first, last);
}

// Box of a part that ForEachPartOfRun reported. It rebuilds the same text with case kept, so
// `first` and `last` must come from there for the same run, not from the run's own Text.
TObj::CRect PartOfRunBox(const CPageContent& page, const CWordRun& run, int first, int last)
{
    const TLineText t = lineText(page, run.Words, std::vector<int>(run.Words.size(), 0), true);
    std::vector<int> words;
    return charsBox(page, t, first, last, words);
}

} // namespace MorvathStudio::Matching
