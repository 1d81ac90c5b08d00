/*
 * Corrects misread text beside a decoded linear symbol by writing the symbol's data over it. For
 * each symbol the words next to it are gathered by line, joined left to right and compared with
 * the data place by place; a close enough match is overwritten word by word. Texts of the changed
 * lines are rebuilt at the end, once all symbols have been handled.
 */
#include "BarcodeDigits.h"

#include <algorithm>
#include <map>
#include <string>

namespace FormLayout {

namespace {

// Whether `word` stands right under or over `symbol`, within its width: no further from it than
// the word's own height, and overlapping it by no more than half of that.
bool printedBy(const TObj::CRect& symbol, const TObj::CRect& word)
{
    const int h = word.Height();
    if (h <= 0 || word.left < symbol.left - h || word.right > symbol.right + h)
        return false;
    // For a symbol ending at 100 and a word 20 high, the word's top may lie from 90 to 120.
    const bool under = word.top >= symbol.bottom - h / 2 && word.top - symbol.bottom <= h;
    const bool over = word.bottom <= symbol.top + h / 2 && symbol.top - word.bottom <= h;
    return under || over;
}

} // namespace

void GiveBarcodeDigitsTheirData(std::vector<CAnalysisWord>& words, std::vector<CAnalysisLine>& lines,
    const std::vector<CAnalysisBarcode>& barcodes)
{
    std::vector<int> changedLines;
    for (const CAnalysisBarcode& b : barcodes) {
        if (b.TwoDimensional || (b.Orientation != 0 && b.Orientation != 180) || b.Text.Length() < 4)
            continue;
        // The words printed by the symbol, line by line, left to right.
        std::map<int, std::vector<size_t>> byLine;
        for (size_t i = 0; i < words.size(); i++)
            if (printedBy(b.Box, words[i].Box))
                byLine[words[i].Line].push_back(i);
        for (auto& [line, at] : byLine) {
            std::sort(at.begin(), at.end(), [&](size_t x, size_t y) { return words[x].Box.left < words[y].Box.left; });
            std::u16string read;
            for (size_t i : at)
                read += words[i].Text.Str();
            const std::u16string& data = b.Text.Str();
            // Equal length lets the data be compared by place and dealt back to the words; text
            // already equal needs no change.
            if (read.size() != data.size() || read == data)
                continue;
            size_t agreeing = 0;
            for (size_t k = 0; k < data.size(); k++)
                agreeing += read[k] == data[k];
            // At least half the places must agree: 4sd0941445 against 4840941445 agrees at eight
            // of ten, where five would do.
            if (2 * agreeing < data.size())
                continue;
            size_t from = 0;
            for (size_t i : at) {
                CAnalysisWord& w = words[i];
                const std::u16string part = data.substr(from, w.Text.Str().size());
                from += part.size();
                // Letters are replaced only when there is one for each character; otherwise they
                // stay as read and just the word's text changes.
                if (w.Letters.size() == part.size())
                    for (size_t k = 0; k < part.size(); k++)
                        w.Letters[k].Text = TObj::CUnicodeString(part.substr(k, 1));
                w.Text = TObj::CUnicodeString(part);
            }
            changedLines.push_back(line);
        }
    }
    for (int line : changedLines) {
        if (line < 0 || line >= static_cast<int>(lines.size()))
            continue;
        TObj::CUnicodeString text;
        // Joined in the order of `words`, not by left edge, so that order decides how the line
        // reads.
        for (const CAnalysisWord& w : words)
            if (w.Line == line)
                text = text.IsEmpty() ? w.Text : text + u" " + w.Text;
        lines[static_cast<size_t>(line)].Text = text;
    }
}

} // namespace FormLayout
