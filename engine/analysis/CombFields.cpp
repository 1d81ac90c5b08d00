#include "CombFields.h"

#include <algorithm>
#include <cmath>

#include "AnalysisCancel.h"

namespace FormLayout {

namespace {

int combPixels(int dots, int resolution)
{
    return std::max(1, DotsToPixels(dots, resolution));
}

// Walls whose tops and bottoms meet the same two rules, left to right.
std::vector<std::vector<TObj::CRect>> wallRows(std::vector<TObj::CRect> walls, int slack)
{
    std::sort(walls.begin(), walls.end(), [](const TObj::CRect& a, const TObj::CRect& b) { return a.left < b.left; });
    std::vector<std::vector<TObj::CRect>> rows;
    for (const TObj::CRect& wall : walls) {
        auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<TObj::CRect>& r) {
            return std::abs(r.front().top - wall.top) <= slack && std::abs(r.front().bottom - wall.bottom) <= slack;
        });
        if (row == rows.end())
            rows.push_back({wall});
        else
            row->push_back(wall);
    }
    return rows;
}

// The character in box `r` of `pix`: its shapes, without the bits of the walls and rules that
// their removal leaves at the edges of the box. Shapes beside the tallest one count only when
// they are not much smaller (the dot of an i stands over it). Empty when there is less than
// `least` pixels of ink.
struct CCellInk {
    TObj::CRect Box;   // on the page
    CPix Ink;          // the box's size
};
CCellInk cellInk(PIX* pix, const TObj::CRect& r, int least)
{
    CCellInk result;
    const CPix cell = ClipOf(pix, r);
    if (!cell)
        return result;
    PIXA* parts = nullptr;
    CBoxa boxes(pixConnComp(cell.get(), &parts, 8));
    CPixa pieces(parts);
    if (!boxes || !pieces || boxaGetCount(boxes.get()) == 0)
        return result;
    const int n = boxaGetCount(boxes.get());
    std::vector<TObj::CRect> rects;
    int tallest = 0;
    for (int i = 0; i < n; i++) {
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h);
        rects.emplace_back(x, y, x + w, y + h);
        if (h > rects[static_cast<size_t>(tallest)].Height())
            tallest = i;
    }
    const TObj::CRect& main = rects[static_cast<size_t>(tallest)];
    TObj::CRect box;
    CPix kept(Checked(pixCreate(r.Width(), r.Height(), 1)));
    for (int i = 0; i < n; i++) {
        const TObj::CRect& b = rects[static_cast<size_t>(i)];
        const bool over = std::min(b.right, main.right) > std::max(b.left, main.left);
        if (!over && b.Height() * 5 < main.Height() * 2)
            continue;
        CPix piece(Checked(pixaGetPix(pieces.get(), i, L_CLONE)));
        pixRasterop(kept.get(), b.left, b.top, b.Width(), b.Height(), PIX_SRC | PIX_DST, piece.get(), 0, 0);
        box = box.IsRectEmpty() ? b : (box | b);
    }
    l_int32 count = 0;
    pixCountPixels(kept.get(), &count, nullptr);
    if (count < least)
        return result;
    result.Ink = std::move(kept);
    result.Box = box;
    result.Box.OffsetRect(r.left, r.top);
    return result;
}

} // namespace

std::vector<CCombField> FindCombFields(const std::vector<TObj::CRect>& walls, int resolution)
{
    std::vector<CCombField> combs;
    const int slack = combPixels(8, resolution), inset = combPixels(4, resolution);
    for (const std::vector<TObj::CRect>& row : wallRows(walls, slack)) {
        const int height = row.front().Height();
        // Runs of walls one box width apart.
        size_t start = 0;
        for (size_t i = 1; i <= row.size(); i++) {
            bool goesOn = i < row.size();
            if (goesOn) {
                const int step = row[i].left - row[i - 1].left;
                const int first = i - start >= 2 ? row[start + 1].left - row[start].left : step;
                goesOn = step * 10 >= height * 3 && step * 2 <= height * 3
                    && std::abs(step - first) <= std::max(combPixels(4, resolution), first / 8);
            }
            if (goesOn)
                continue;
            if (i - start >= 4) {
                CCombField comb;
                comb.Box = TObj::CRect(row[start].left, row[start].top, row[i - 1].right, row[start].bottom);
                for (size_t k = start; k + 1 < i; k++) {
                    comb.Box |= row[k + 1];
                    comb.Cells.emplace_back(row[k].right + inset, row[k].top + inset, row[k + 1].left - inset, row[k].bottom - inset);
                }
                combs.push_back(std::move(comb));
            }
            // The wall that broke the run may start the next one.
            start = i - 1;
            if (i < row.size() && (row[i].left - row[i - 1].left) * 2 > height * 3)
                start = i;
        }
    }
    return combs;
}

void ReadCombFields(PIX* text, const std::vector<CCombField>& combs, int resolution, const std::vector<std::string>& languages,
    int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page)
{
    if (combs.empty())
        return;
    const int speck = combPixels(3, resolution), room = combPixels(40, resolution);
    // Each comb's filled boxes: the ink of each, and where it goes on the sheet.
    struct CPlaced {
        size_t Cell;
        TObj::CRect Ink;     // on the page
        CPix Letter;         // the cell's kept ink, the cell's size
        TObj::CPoint Cell0;  // the cell's top left on the page
        TObj::CPoint At;     // the ink's top left on the sheet
    };
    std::vector<std::vector<CPlaced>> placed(combs.size());
    std::vector<std::pair<int, int>> bands(combs.size());   // each comb's rows on the sheet
    int width = 0, height = room;
    for (size_t c = 0; c < combs.size(); c++) {
        CheckAnalysisCancel();
        const CCombField& comb = combs[c];
        int tallest = 0;
        for (size_t k = 0; k < comb.Cells.size(); k++) {
            if (comb.Cells[k].IsRectEmpty())
                continue;
            CCellInk ink = cellInk(text, comb.Cells[k], speck * speck);
            if (!ink.Box.IsRectEmpty()) {
                tallest = std::max(tallest, ink.Box.Height());
                placed[c].push_back({k, ink.Box, std::move(ink.Ink), comb.Cells[k].TopLeft(), {}});
            }
        }
        // Letters a fifth of their height apart read as one word; an empty box between them
        // leaves a word space.
        const int letterGap = std::max(2, tallest / 5), wordGap = 2 * std::max(2, tallest);
        int x = room;
        for (size_t p = 0; p < placed[c].size(); p++) {
            CPlaced& at = placed[c][p];
            if (p > 0)
                x += at.Cell == placed[c][p - 1].Cell + 1 ? letterGap : wordGap;
            at.At = TObj::CPoint(x, height + at.Ink.top - comb.Box.top);
            x += at.Ink.Width();
        }
        bands[c] = {height, height + comb.Box.Height()};
        width = std::max(width, x + room);
        height += comb.Box.Height() + room;
    }
    if (width == 0)
        return;
    CPix sheet(Checked(pixCreate(width, height, 1)));
    for (const std::vector<CPlaced>& row : placed)
        for (const CPlaced& p : row)
            pixRasterop(sheet.get(), p.At.x, p.At.y, p.Ink.Width(), p.Ink.Height(), PIX_SRC, p.Letter.get(), p.Ink.left - p.Cell0.x,
                p.Ink.top - p.Cell0.y);
    const CRecognizedText read = RecognizeText(sheet.get(), resolution, TObj::CRect(0, 0, width, height), languages, recognitionMode, progress);

    // Per comb: the words to put in, when every filled box got one character.
    std::vector<std::vector<CAnalysisWord>> replacing(combs.size());
    for (size_t c = 0; c < combs.size(); c++) {
        std::vector<const CAnalysisWord*> words;
        for (const CAnalysisWord& w : read.Words) {
            const int middle = (w.Box.top + w.Box.bottom) / 2;
            if (middle >= bands[c].first && middle < bands[c].second)
                words.push_back(&w);
        }
        std::sort(words.begin(), words.end(), [](const CAnalysisWord* a, const CAnalysisWord* b) { return a->Box.left < b->Box.left; });
        std::u16string characters;
        int confidence = 100;
        for (const CAnalysisWord* w : words) {
            for (char16_t ch : w->Text.Str())
                if (ch != u' ')
                    characters.push_back(ch);
            confidence = std::min(confidence, w->Confidence);
        }
        if (placed[c].empty() || characters.size() != placed[c].size())
            continue;
        for (size_t p = 0; p < placed[c].size(); p++) {
            const CPlaced& at = placed[c][p];
            if (p == 0 || at.Cell != placed[c][p - 1].Cell + 1) {
                CAnalysisWord word;
                word.Box = at.Ink;
                word.Confidence = confidence;
                replacing[c].push_back(word);
            }
            CAnalysisWord& word = replacing[c].back();
            word.Text = word.Text + TObj::CUnicodeString(std::u16string(1, characters[p]));
            word.Box |= at.Ink;
        }
    }

    // The page's words in the combs read give way; the comb's words take the place of the first
    // of them, in its line, so that a label and its comb stay one line.
    auto combOf = [&](const CAnalysisWord& w) {
        const TObj::CPoint centre((w.Box.left + w.Box.right) / 2, (w.Box.top + w.Box.bottom) / 2);
        for (size_t c = 0; c < combs.size(); c++)
            if (!replacing[c].empty() && combs[c].Box.PtInRect(centre))
                return static_cast<int>(c);
        return -1;
    };
    std::vector<CAnalysisWord> words;
    std::vector<char> done(combs.size(), 0);
    for (CAnalysisWord& w : page.Words) {
        const int c = combOf(w);
        if (c < 0) {
            words.push_back(std::move(w));
            continue;
        }
        if (done[c])
            continue;
        done[c] = 1;
        for (CAnalysisWord& r : replacing[c]) {
            r.Line = w.Line;
            words.push_back(std::move(r));
        }
    }
    for (size_t c = 0; c < combs.size(); c++) {
        if (done[c] || replacing[c].empty())
            continue;
        CAnalysisLine line;
        line.Box = combs[c].Box;
        for (CAnalysisWord& r : replacing[c]) {
            r.Line = static_cast<int>(page.Lines.size());
            words.push_back(std::move(r));
        }
        page.Lines.push_back(line);
    }
    // Lines count their words again.
    for (CAnalysisLine& line : page.Lines) {
        line.WordCount = 0;
        line.Text = TObj::CUnicodeString();
    }
    for (size_t i = 0; i < words.size(); i++) {
        CAnalysisLine& line = page.Lines[static_cast<size_t>(words[i].Line)];
        if (line.WordCount == 0)
            line.FirstWord = static_cast<int>(i);
        line.Text = line.WordCount == 0 ? words[i].Text : line.Text + u" " + words[i].Text;
        line.WordCount++;
    }
    page.Words = std::move(words);
}

} // namespace FormLayout
