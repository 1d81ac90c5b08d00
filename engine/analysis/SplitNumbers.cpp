/*
 * Joins short all-digit words to the number they were parted from on another line, then rebuilds
 * the page's word and line lists. The search edits the number in place and only marks the absorbed
 * word with -1 in `lineOf`, so word indexes stay valid throughout. One regrouping at the end drops
 * the marked words and renumbers what is left; a page without a join is not touched.
 */
#include "SplitNumbers.h"

#include <algorithm>

namespace FormLayout {

namespace {

// Negative when one box lies wholly above the other, so boxes apart fail the caller's half-height
// test without a check of their own.
int rowsShared(const TObj::CRect& a, const TObj::CRect& b)
{
    return std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
}

// The lines of `page` again after words moved to the lines `lineOf` gives them (-1: the word
// goes), in their order, each with its words left to right; a line left without words goes.
void regroup(CRecognizedText& page, const std::vector<int>& lineOf)
{
    // Needs one `lineOf` entry per word, each -1 or an index into `page.Lines`.
    std::vector<std::vector<size_t>> wordsOf(page.Lines.size());
    for (size_t w = 0; w < page.Words.size(); w++)
        if (lineOf[w] >= 0)
            wordsOf[static_cast<size_t>(lineOf[w])].push_back(w);
    std::vector<CAnalysisWord> words;
    std::vector<CAnalysisLine> lines;
    for (size_t l = 0; l < page.Lines.size(); l++) {
        std::vector<size_t>& own = wordsOf[l];
        if (own.empty())
            continue;
        // Words with the same left edge keep their page order.
        std::stable_sort(own.begin(), own.end(), [&](size_t a, size_t b) { return page.Words[a].Box.left < page.Words[b].Box.left; });
        const bool changed = std::any_of(own.begin(), own.end(), [&](size_t w) { return page.Words[w].Line != static_cast<int>(l); })
            || static_cast<int>(own.size()) != page.Lines[l].WordCount;
        CAnalysisLine line = page.Lines[l];
        line.FirstWord = static_cast<int>(words.size());
        line.WordCount = 0;
        line.Text = TObj::CUnicodeString();
        if (changed)
            line.Box = TObj::CRect();
        for (size_t w : own) {
            CAnalysisWord word = page.Words[w];
            word.Line = static_cast<int>(lines.size());
            line.Text = line.WordCount == 0 ? word.Text : line.Text + u" " + word.Text;
            line.WordCount++;
            if (changed)
                line.Box = line.Box.IsRectEmpty() ? word.Box : (line.Box | word.Box);
            words.push_back(std::move(word));
        }
        lines.push_back(std::move(line));
    }
    page.Words = std::move(words);
    page.Lines = std::move(lines);
}
} // namespace

void RejoinSplitNumbers(CRecognizedText& page, const std::vector<CAnalysisComponent>& components)
{
    auto digits = [](const std::u16string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    };
    std::vector<int> lineOf(page.Words.size());
    for (size_t w = 0; w < page.Words.size(); w++)
        lineOf[w] = page.Words[w].Line;
    bool joined = false;
    for (size_t v = 0; v < page.Words.size(); v++) {
        const CAnalysisWord& decimals = page.Words[v];
        const std::u16string& tail = decimals.Text.Str();
        if (lineOf[v] < 0 || tail.size() > 3 || !digits(tail))
            continue;
        for (size_t w = 0; w < page.Words.size(); w++) {
            CAnalysisWord& number = page.Words[w];
            const std::u16string& head = number.Text.Str();
            const int height = std::min(number.Box.Height(), decimals.Box.Height());
            const int gap = decimals.Box.left - number.Box.right;
            // Boxes of heights 20 and 18 give a height of 18: they must share at least 9 rows, and
            // the gap may run from -1 to 18 pixels.
            if (w == v || lineOf[w] < 0 || number.Line == decimals.Line || head.empty() || height <= 0
                || rowsShared(number.Box, decimals.Box) * 2 < height || gap < -1 || gap > height
                || !(head.back() == u'.' || head.back() == u',' || (head.back() >= u'0' && head.back() <= u'9')))
                continue;
            // Digits on both sides need the point's (or the comma's) ink between them.
            std::u16string mark;
            // Without this proof, whole numbers of neighbouring columns, "12" and "34", would fuse
            // into "1234". A number already ending in its mark, "102.", takes "96" directly.
            if (head.back() >= u'0' && head.back() <= u'9') {
                for (const CAnalysisComponent& c : components) {
                    const TObj::CPoint m = c.Box.CenterPoint();
                    if (c.Class == IOC_Text && c.Box.Height() * 2 <= height && c.Box.Width() * 2 <= height && m.x >= number.Box.right - 1
                        && m.x <= decimals.Box.left + 1 && m.y > (number.Box.top + number.Box.bottom) / 2 && m.y <= number.Box.bottom + height / 3) {
                        // A comma hangs below the digits: at height 24, ink reaching more than 3
                        // pixels under the number's box is a comma, less is a point.
                        mark = c.Box.bottom > number.Box.bottom + height / 8 ? u"," : u".";
                        CAnalysisLetter point;
                        point.Text = TObj::CUnicodeString(mark);
                        point.Box = c.Box;
                        point.Confidence = decimals.Confidence;
                        number.Letters.push_back(point);
                        break;
                    }
                }
                if (mark.empty())
                    continue;
            }
            number.Text = TObj::CUnicodeString(head + mark + tail);
            number.Box |= decimals.Box;
            number.Confidence = std::min(number.Confidence, decimals.Confidence);
            // The mark's letter was added before these, so the letters stay in reading order.
            number.Letters.insert(number.Letters.end(), decimals.Letters.begin(), decimals.Letters.end());
            lineOf[v] = -1;
            joined = true;
            // The first number that fits, in word order, takes the decimals, so they are never
            // joined twice.
            break;
        }
    }
    if (joined)
        regroup(page, lineOf);
}

} // namespace FormLayout
