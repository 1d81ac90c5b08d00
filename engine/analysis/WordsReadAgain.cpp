#include "WordsReadAgain.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string_view>

#include "AnalysisCancel.h"
#include "PixHandle.h"
#include "WordsReadAlone.h"
#include "WordShapes.h"

namespace FormLayout {

namespace {

// The words of `word`'s line beside it up to a blank wider than a few of its heights: the
// label and value it belongs to, not the column across the blank.
std::pair<size_t, size_t> phraseOf(const std::vector<CAnalysisWord>& words, size_t word)
{
    const int height = words[word].Box.Height();
    const int line = words[word].Line;
    size_t first = word, last = word;
    auto near = [&](size_t left, size_t right) {
        return words[left].Line == line && words[right].Line == line && words[right].Box.left - words[left].Box.right <= 6 * height;
    };
    while (first > 0 && word - first < 3 && near(first - 1, first))
        first--;
    while (last + 1 < words.size() && last - word < 3 && near(last, last + 1))
        last++;
    return {first, last};
}

// The letters `word` reads and the letter shapes of `components` it covers (text shapes at least
// two fifths of its height tall).
std::pair<int, int> lettersAndShapes(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components)
{
    // Small marks (points, dashes, quotes) make no letter shape, nor the dot of an i.
    int letters = 0;
    for (char16_t c : word.Text.Str())
        letters += std::u16string_view(u" .,:;-_~'`\"\u2018\u2019\u201C\u201D\u2013\u2014\u00B7").find(c) == std::u16string_view::npos;
    const int height = word.Box.Height();
    int shapes = 0;
    for (const CAnalysisComponent& c : components)
        shapes += c.Class == IOC_Text && c.Box.Height() * 5 >= height * 2 && word.Box.PtInRect(c.Box.CenterPoint());
    return {letters, shapes};
}

// Whether `word` covers more letter shapes of `components` than it reads letters.
bool fewerLettersThanShapes(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components)
{
    const auto [letters, shapes] = lettersAndShapes(word, components);
    return shapes > letters;
}

// A word of two letters or digits or more that the recogniser is far from sure of: on a line
// across columns, the letters after the blank come out as other letters ("13" read "ws").
bool isDoubtful(const CAnalysisWord& word)
{
    return word.Confidence < 20 && LetterCount(word.Text) >= 2;
}

// A word read with this confidence or more is read right but for a rare slip.
constexpr int SureConfidence = 90;

// Whether `word`, of the words `read` again, meets a neighbour at a hyphen within a letter's
// height ("INV-" beside "3609408"): read apart from its line, a code's parts lose the join the
// recogniser reads between them in the page's own spacing.
bool partedAtHyphen(const std::vector<CAnalysisWord>& read, const CAnalysisWord& word)
{
    auto hyphen = [](char16_t c) { return c == u'-' || c == u'\u2010' || c == u'\u2011'; };
    auto ends = [&](const CAnalysisWord& w) { return !w.Text.Str().empty() && hyphen(w.Text.Str().back()); };
    auto begins = [&](const CAnalysisWord& w) { return !w.Text.Str().empty() && hyphen(w.Text.Str().front()); };
    const int height = word.Box.Height();
    return std::any_of(read.begin(), read.end(), [&](const CAnalysisWord& n) {
        const int across = std::min(n.Box.bottom, word.Box.bottom) - std::max(n.Box.top, word.Box.top);
        if (&n == &word || across * 2 < std::min(n.Box.Height(), height))
            return false;
        if (n.Box.right <= word.Box.left)
            return word.Box.left - n.Box.right < height && (ends(n) || begins(word));
        return n.Box.left >= word.Box.right && n.Box.left - word.Box.right < height && (ends(word) || begins(n));
    });
}

// The letters and digits of `text` (as HasLetterOrDigit tells them), its marks left out.
std::u16string lettersAndDigits(const TObj::CUnicodeString& text)
{
    std::u16string kept;
    for (char16_t c : text.Str())
        if (HasLetterOrDigit(TObj::CUnicodeString(std::u16string(1, c))))
            kept.push_back(c);
    return kept;
}

// Whether `second`, a reading of the same word as `first` with as many digits, reads one of its
// digits as another.
bool ReadsADigitAsAnother(const TObj::CUnicodeString& first, const TObj::CUnicodeString& second)
{
    auto digits = [](const TObj::CUnicodeString& text) {
        std::u16string kept;
        std::copy_if(text.Str().begin(), text.Str().end(), std::back_inserter(kept), IsDigit);
        return kept;
    };
    const std::u16string a = digits(first), b = digits(second);
    return !a.empty() && a.size() == b.size() && a != b;
}

} // namespace

bool ReadAgainMendsNothing(const CAnalysisWord& first, const CAnalysisWord& again)
{
    // A digit read as another is a coin flip between two readings of the same ink, not a mend of
    // the joined line's context: the second reading counts only where it is all but certain
    // ("21.10.1955" first read "23.10.1955", unsure, then "24.10.1955", surer but still wrong,
    // and left as no doubt to the floor). The same letters and digits read again with more marks
    // gained only marks, and a speck's: read apart, a speck a blank after a heading came back as
    // its full stop ("Description."). With fewer, the second reading dropped the page reading's
    // specks ("Price..." read "Price").
    const std::u16string_view firstText = first.Text.Str(), againText = again.Text.Str();
    return (again.Confidence < SureConfidence && ReadsADigitAsAnother(first.Text, again.Text))
        || (againText.size() > firstText.size() && lettersAndDigits(again.Text) == lettersAndDigits(first.Text));
}

std::vector<std::vector<CAnalysisWord>> ReadCrops(PIX* text, const std::vector<TObj::CRect>& crops, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, double enlarge,
    TLineLayout layout)
{
    std::vector<TObj::CPoint> at;
    int width = 0, height = 0;
    for (const TObj::CRect& crop : crops) {
        const int room = crop.Height();
        height += room;
        at.emplace_back(room, height);
        height += crop.Height();
        width = std::max(width, crop.Width() + 2 * room);
    }
    std::vector<std::vector<CAnalysisWord>> words(crops.size());
    if (crops.empty())
        return words;
    height += crops.back().Height();
    // Grey crops on a sheet of their page's paper grey: on white, the recogniser's threshold
    // would fall between white and a worn page's grey paper, and read the paper as ink.
    CPix sheet(Checked(pixCreate(width, height, pixGetDepth(text))));
    if (pixGetDepth(text) > 1) {
        l_uint32 paper = 255;
        pixGetRankValue(text, 4, 0.5f, &paper);
        pixSetAllArbitrary(sheet.get(), paper);
    }
    for (size_t c = 0; c < crops.size(); c++)
        pixRasterop(sheet.get(), at[c].x, at[c].y, crops[c].Width(), crops[c].Height(), PIX_SRC, text, crops[c].left, crops[c].top);
    const CRecognizedText read =
        RecognizeText(sheet.get(), resolution, TObj::CRect(0, 0, width, height), languages, recognitionMode, progress, enlarge, layout);
    for (const CAnalysisWord& w : read.Words) {
        const int middle = (w.Box.top + w.Box.bottom) / 2;
        for (size_t c = 0; c < crops.size(); c++) {
            if (middle < at[c].y || middle >= at[c].y + crops[c].Height())
                continue;
            CAnalysisWord word = w;
            const int dx = crops[c].left - at[c].x, dy = crops[c].top - at[c].y;
            word.Box.OffsetRect(dx, dy);
            for (CAnalysisLetter& l : word.Letters)
                l.Box.OffsetRect(dx, dy);
            words[c].push_back(std::move(word));
        }
    }
    return words;
}

namespace {

// Words and lines again after some words went and others came: every line keeps its words
// together, and lines left without words go.
void relink(CRecognizedText& page, std::vector<CAnalysisWord> words)
{
    std::vector<int> lineOf(page.Lines.size(), -1);
    std::vector<CAnalysisLine> lines;
    for (size_t i = 0; i < words.size(); i++) {
        int& line = lineOf[static_cast<size_t>(words[i].Line)];
        if (line < 0) {
            line = static_cast<int>(lines.size());
            CAnalysisLine kept = page.Lines[static_cast<size_t>(words[i].Line)];
            kept.FirstWord = static_cast<int>(i);
            kept.WordCount = 0;
            lines.push_back(kept);
        }
        CAnalysisLine& kept = lines[static_cast<size_t>(line)];
        kept.Text = kept.WordCount == 0 ? words[i].Text : kept.Text + u" " + words[i].Text;
        kept.WordCount++;
        words[i].Line = line;
    }
    page.Words = std::move(words);
    page.Lines = std::move(lines);
}

// The groups of `count` items that `together` joins, directly or through others, each in the
// order of its items, the groups in the order of their first item.
std::vector<std::vector<size_t>> groupsOf(size_t count, const std::function<bool(size_t, size_t)>& together)
{
    std::vector<size_t> group(count);
    for (size_t i = 0; i < count; i++)
        group[i] = i;
    auto root = [&group](size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (size_t i = 0; i < count; i++)
        for (size_t j = i + 1; j < count; j++)
            if (together(i, j))
                group[root(j)] = root(i);
    std::vector<std::vector<size_t>> groups;
    std::vector<int> index(count, -1);
    for (size_t i = 0; i < count; i++) {
        const size_t r = root(i);
        if (index[r] < 0) {
            index[r] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(index[r])].push_back(i);
    }
    return groups;
}

} // namespace

std::vector<TObj::CRect> UnreadRows(
    const std::vector<CAnalysisWord>& words, const std::vector<CAnalysisComponent>& components, const TObj::CRect& area)
{
    // Letter shapes no word holds, and small marks no word holds; a shape a word's box reaches
    // into is that word's.
    std::vector<TObj::CRect> shapes, marks;
    for (const CAnalysisComponent& c : components) {
        TObj::CRect inside;
        if ((c.Class != IOC_Text && c.Class != IOC_Punctuation) || !inside.IntersectRect(c.Box, area) || inside != c.Box)
            continue;
        bool read = false;
        for (const CAnalysisWord& w : words) {
            TObj::CRect overlap;
            read = read || overlap.IntersectRect(w.Box, c.Box);
        }
        if (!read)
            (c.Class == IOC_Text ? shapes : marks).push_back(c.Box);
    }
    // Shapes of one row: of about one height, side by side at one height, no more than a letter
    // height apart. A mark between two shapes, within their height, is no part of the gap: a
    // monospaced amount's point takes a letter's width ("48.52"), and its digits stand further
    // apart than a letter height.
    const std::vector<std::vector<size_t>> groups = groupsOf(shapes.size(), [&shapes, &marks](size_t i, size_t j) {
        const TObj::CRect& a = shapes[i];
        const TObj::CRect& b = shapes[j];
        const int low = std::min(a.Height(), b.Height()), high = std::max(a.Height(), b.Height());
        const int top = std::max(a.top, b.top), bottom = std::min(a.bottom, b.bottom);
        const int gapLeft = std::min(a.right, b.right), gapRight = std::max(a.left, b.left);
        if (high > 3 * low || (bottom - top) * 2 < low)
            return false;
        if (gapRight - gapLeft <= high)
            return true;
        return gapRight - gapLeft <= 2 * high && std::any_of(marks.begin(), marks.end(), [&](const TObj::CRect& m) {
            return m.left >= gapLeft && m.right <= gapRight && m.top >= top && m.bottom <= bottom
                && gapRight - gapLeft - m.Width() <= high;
        });
    });
    // A word's worth of letters at least: a stray shape or two is noise or a mark.
    std::vector<TObj::CRect> kept;
    for (const std::vector<size_t>& g : groups)
        if (g.size() >= 3) {
            TObj::CRect row = shapes[g.front()];
            for (size_t i : g)
                row |= shapes[i];
            kept.push_back(row);
        }
    return kept;
}

std::vector<char> InkReadTwice(const std::vector<CAnalysisWord>& words, const std::vector<char>& readAgain)
{
    std::vector<char> twice(words.size(), 0);
    // Whether `word` lies under `over` for the most part, side by side at one height.
    auto under = [](const TObj::CRect& word, const TObj::CRect& over) {
        const int along = std::min(word.right, over.right) - std::max(word.left, over.left);
        const int across = std::min(word.bottom, over.bottom) - std::max(word.top, over.top);
        return along * 3 >= word.Width() * 2 && across * 2 >= std::min(word.Height(), over.Height());
    };
    for (size_t i = 0; i < words.size(); i++)
        for (size_t k = 0; k < words.size(); k++) {
            if (k == i || !readAgain[i] || twice[i] || twice[k] || words[i].Line != words[k].Line || !under(words[k].Box, words[i].Box))
                continue;
            // Of two words read again, the one that covers the other stays (the first of two
            // alike).
            if (!readAgain[k] || words[k].Box.Width() < words[i].Box.Width() || (words[k].Box.Width() == words[i].Box.Width() && k > i))
                twice[k] = 1;
        }
    return twice;
}

bool ReadOffSpeck(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components)
{
    if (!HasLetterOrDigit(word.Text))
        return false;
    TObj::CRect overlap;
    return std::none_of(components.begin(), components.end(),
        [&](const CAnalysisComponent& c) { return c.Class == IOC_Text && overlap.IntersectRect(c.Box, word.Box); });
}

bool HasLetterReadTwice(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components)
{
    // Letters that touch make one shape of two: only a doubtful word is suspect.
    if (word.Confidence >= 40)
        return false;
    const auto [letters, shapes] = lettersAndShapes(word, components);
    return shapes > 0 && letters > shapes;
}

bool HasSwallowedLetter(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components, bool afterBlank)
{
    // Broken letters give more shapes than letters too: a sure word is suspect only where it
    // follows a wide blank and its first letter's box holds two letter shapes side by side ("C1"
    // read as a wide "1").
    const bool sure = word.Confidence >= 40;
    if ((sure && (!afterBlank || word.Letters.empty())) || !fewerLettersThanShapes(word, components))
        return false;
    if (!sure)
        return true;
    const int height = word.Box.Height();
    std::vector<TObj::CRect> inside;
    for (const CAnalysisComponent& c : components)
        if (c.Class == IOC_Text && c.Box.Height() * 5 >= height * 2 && word.Letters.front().Box.PtInRect(c.Box.CenterPoint()))
            inside.push_back(c.Box);
    for (size_t i = 0; i < inside.size(); i++)
        for (size_t k = i + 1; k < inside.size(); k++)
            if (std::max(inside[i].left, inside[k].left) >= std::min(inside[i].right, inside[k].right))
                return true;
    return false;
}

std::vector<std::vector<size_t>> TangledWords(const std::vector<CAnalysisWord>& words)
{
    std::vector<std::vector<size_t>> groups = groupsOf(words.size(), [&words](size_t i, size_t j) {
        const TObj::CRect& a = words[i].Box;
        const TObj::CRect& b = words[j].Box;
        if (words[i].Line == words[j].Line)
            return false;
        const int height = std::min(a.Height(), b.Height());
        const int across = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
        const int gap = std::max(a.left, b.left) - std::min(a.right, b.right);
        return across * 2 >= height && height > 0 && gap * 4 <= height;
    });
    std::erase_if(groups, [](const std::vector<size_t>& g) { return g.size() < 2; });
    return groups;
}

void ReadGarbledWordsAgain(PIX* text, const std::vector<CAnalysisComponent>& components, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page,
    const TObj::CRect& area)
{
    // What to read again: a crop of the page, the words it stands for, and where their
    // replacements must lie.
    struct CJob {
        std::vector<size_t> Words;
        TObj::CRect Region, Crop;
        bool Tangled = false;
        bool Unread = false;
    };
    std::vector<CJob> jobs;
    const TObj::CRect pageRect(0, 0, pixGetWidth(text), pixGetHeight(text));
    std::vector<char> tangled(page.Words.size(), 0);
    for (std::vector<size_t>& group : TangledWords(page.Words)) {
        CJob job;
        job.Tangled = true;
        int height = 0;
        for (size_t w : group) {
            job.Region = job.Region.IsRectEmpty() ? page.Words[w].Box : (job.Region | page.Words[w].Box);
            height = std::max(height, page.Words[w].Box.Height());
            tangled[w] = 1;
        }
        job.Crop = job.Region;
        job.Crop.InflateRect(height, height / 4);
        job.Words = std::move(group);
        jobs.push_back(std::move(job));
    }
    // Lines that run over a blank as wide as a column gap.
    std::vector<char> acrossColumns(page.Lines.size(), 0);
    for (size_t w = 1; w < page.Words.size(); w++) {
        const CAnalysisWord& a = page.Words[w - 1];
        const CAnalysisWord& b = page.Words[w];
        if (a.Line == b.Line && a.Line >= 0 && b.Box.left - a.Box.right > 6 * std::max(a.Box.Height(), b.Box.Height()))
            acrossColumns[static_cast<size_t>(a.Line)] = 1;
    }
    // A letter read off a speck beside a word whose box took in that letter's ink: the two are
    // read again together.
    for (size_t w = 0; w < page.Words.size(); w++) {
        if (tangled[w] || !ReadOffSpeck(page.Words[w], components))
            continue;
        for (const size_t n : {w - 1, w + 1}) {
            if (n >= page.Words.size() || tangled[n] || page.Words[n].Line != page.Words[w].Line
                || !fewerLettersThanShapes(page.Words[n], components))
                continue;
            CJob job;
            job.Tangled = true;
            job.Words = {std::min(w, n), std::max(w, n)};
            job.Region = page.Words[w].Box | page.Words[n].Box;
            job.Crop = job.Region;
            job.Crop.InflateRect(page.Words[n].Box.Height(), page.Words[n].Box.Height() / 4);
            tangled[w] = tangled[n] = 1;
            jobs.push_back(std::move(job));
            break;
        }
    }
    for (size_t w = 0; w < page.Words.size(); w++) {
        const CAnalysisWord& word = page.Words[w];
        // A value after its label across a wide blank.
        const bool afterBlank = w > 0 && page.Words[w - 1].Line == word.Line
            && word.Box.left - page.Words[w - 1].Box.right > 2 * std::min(word.Box.Height(), page.Words[w - 1].Box.Height());
        if (tangled[w] || !(HasSwallowedLetter(word, components, afterBlank) || HasLetterReadTwice(word, components)
                || (acrossColumns[static_cast<size_t>(word.Line)] && isDoubtful(word))))
            continue;
        // A letter read off a speck in the word's box is left to the words read alone, which
        // wipe the speck first: read again with it, a lone quantity's "5" beside a speck in its
        // table's blank came out "w".
        if (HasLetterReadTwice(word, components) && !SpecksInWord(text, word).empty())
            continue;
        CheckAnalysisCancel();
        const auto [first, last] = phraseOf(page.Words, w);
        CJob job;
        job.Words = {w};
        job.Region = page.Words[w].Box;
        job.Crop = job.Region;
        for (size_t i = first; i <= last; i++)
            job.Crop |= page.Words[i].Box;
        const int room = page.Words[w].Box.Height();
        job.Crop.InflateRect(room, room / 2);
        jobs.push_back(std::move(job));
    }
    // Rows of letters the recogniser left unread (a light line on a skewed page it took for
    // noise): read alone, they read.
    for (const TObj::CRect& row : UnreadRows(page.Words, components, area)) {
        CheckAnalysisCancel();
        CJob job;
        job.Unread = true;
        job.Region = row;
        job.Crop = row;
        job.Crop.InflateRect(row.Height(), row.Height() / 2);
        jobs.push_back(std::move(job));
    }
    for (CJob& job : jobs)
        job.Crop &= pageRect;
    std::erase_if(jobs, [](const CJob& job) { return job.Crop.IsRectEmpty(); });
    std::vector<TObj::CRect> crops;
    for (const CJob& job : jobs)
        crops.push_back(job.Crop);
    if (jobs.empty())
        return;
    std::vector<std::vector<CAnalysisWord>> read = ReadCrops(text, crops, resolution, languages, recognitionMode, progress);
    // Looking for columns, the recogniser at times takes what stands alone in a crop (a
    // quantity's lone "8" read "Be") for noise and reads nothing there: such crops are read again
    // as one block each. Only those: read so, a "3" that the first reading read right came out "30".
    std::vector<size_t> empty;
    std::vector<TObj::CRect> emptyCrops;
    for (size_t j = 0; j < jobs.size(); j++)
        if (read[j].empty()) {
            empty.push_back(j);
            emptyCrops.push_back(crops[j]);
        }
    if (!empty.empty()) {
        const std::vector<std::vector<CAnalysisWord>> block =
            ReadCrops(text, emptyCrops, resolution, languages, recognitionMode, progress, 1.0, TLineLayout::Rows);
        for (size_t k = 0; k < empty.size(); k++)
            read[empty[k]] = block[k];
    }

    // The words that go, and those that come in the place of each group's first.
    std::vector<char> gone(page.Words.size(), 0);
    std::vector<std::vector<CAnalysisWord>> coming(page.Words.size());
    std::vector<CAnalysisWord> added;
    for (size_t j = 0; j < jobs.size(); j++) {
        const CJob& job = jobs[j];
        if (job.Unread) {
            // Words that lie in the row, on a line of their own.
            CAnalysisLine line;
            line.Box = job.Region;
            for (const CAnalysisWord& w : read[j])
                if (job.Region.PtInRect(w.Box.CenterPoint()) && HasLetterOrDigit(w.Text)) {
                    CAnalysisWord word = w;
                    word.Line = static_cast<int>(page.Lines.size());
                    added.push_back(std::move(word));
                }
            if (!added.empty() && added.back().Line == static_cast<int>(page.Lines.size()))
                page.Lines.push_back(line);
            continue;
        }
        if (job.Tangled) {
            std::vector<CAnalysisWord> again;
            for (const CAnalysisWord& w : read[j])
                if (job.Region.PtInRect(w.Box.CenterPoint()))
                    again.push_back(w);
            // A word the recogniser was sure of stays unless the second reading reads one over it
            // that holds it ("202" of "2026" read twice) or is nearly as sure: in a group joined
            // through a word of the row below, a table's sure quantity "10" came out "to", a "5"
            // a degree sign. Over it is over its middle, or across its middle with its own middle
            // within the word's height: the tangle can give a word a box that takes in ink of the
            // line below, its middle under the letters ("Date" read apart from its colon, boxed
            // down into the address below it).
            const bool sureKept = std::all_of(job.Words.begin(), job.Words.end(), [&](size_t w) {
                const CAnalysisWord& old = page.Words[w];
                return old.Confidence < SureConfidence || std::any_of(again.begin(), again.end(), [&](const CAnalysisWord& n) {
                    const int across = old.Box.CenterPoint().x, middle = n.Box.CenterPoint().y;
                    return (n.Box.PtInRect(old.Box.CenterPoint())
                               || (n.Box.left <= across && across < n.Box.right && old.Box.top <= middle && middle < old.Box.bottom))
                        && (n.Confidence + 20 >= old.Confidence || n.Text.Str().find(old.Text.Str()) != std::u16string::npos);
                });
            });
            if (again.empty() || !sureKept)
                continue;
            for (size_t w : job.Words)
                gone[w] = 1;
            for (CAnalysisWord& w : again)
                w.Line = page.Words[job.Words.front()].Line;
            coming[job.Words.front()] = std::move(again);
            continue;
        }
        const CAnalysisWord& old = page.Words[job.Words.front()];
        const CAnalysisWord* taken = nullptr;
        int candidates = 0;
        for (const CAnalysisWord& w : read[j]) {
            // A mark read off a speck the old box took in is no rival to the word, nor are the
            // letters of the next line that the crop takes in.
            const int overlap = std::min(w.Box.right, old.Box.right) - std::max(w.Box.left, old.Box.left);
            const int middle = (w.Box.top + w.Box.bottom) / 2;
            if (overlap * 2 >= w.Box.Width() && w.Box.Width() > 0 && HasLetterOrDigit(w.Text) && middle >= old.Box.top
                && middle < old.Box.bottom) {
                taken = &w;
                candidates++;
            }
        }
        // A read that gives the letter the first one swallowed is taken though it is less sure.
        const bool givesSwallowed = candidates == 1 && fewerLettersThanShapes(old, components) && !fewerLettersThanShapes(*taken, components);
        // A doubtful code parted at its hyphen stays doubtful, for the floor to read in its line.
        if (candidates != 1 || (taken->Confidence <= old.Confidence && !givesSwallowed) || isDoubtful(*taken)
            || (isDoubtful(old) && partedAtHyphen(read[j], *taken))
            || fewerLettersThanShapes(*taken, components)
            || (HasLetterReadTwice(old, components) && lettersAndShapes(*taken, components).first >= lettersAndShapes(old, components).first))
            continue;
        gone[job.Words.front()] = 1;
        coming[job.Words.front()] = {*taken};
        coming[job.Words.front()].front().Line = old.Line;
    }
    std::vector<CAnalysisWord> words;
    std::vector<char> again;
    for (size_t i = 0; i < page.Words.size(); i++) {
        for (CAnalysisWord& w : coming[i]) {
            words.push_back(std::move(w));
            again.push_back(1);
        }
        if (!gone[i]) {
            words.push_back(std::move(page.Words[i]));
            again.push_back(0);
        }
    }
    for (CAnalysisWord& w : added)
        words.push_back(std::move(w));
    again.resize(words.size(), 1);
    std::vector<char> twice = InkReadTwice(words, again);
    size_t kept = 0;
    for (size_t i = 0; i < words.size(); i++)
        if (!twice[i]) {
            if (kept != i)
                words[kept] = std::move(words[i]);
            kept++;
        }
    words.resize(kept);
    relink(page, std::move(words));
}

namespace {

// Which of `rules` are walls between the boxes of a comb, whether or not the comb was found: a
// wall with another as tall beside it, no further than a comb's box is wide.
std::vector<char> combWalls(const std::vector<TObj::CRect>& rules)
{
    std::vector<char> comb(rules.size(), 0);
    for (size_t i = 0; i < rules.size(); i++)
        for (size_t k = 0; k < rules.size() && !comb[i]; k++) {
            const TObj::CRect& a = rules[i];
            const TObj::CRect& b = rules[k];
            const int slack = std::max(2, a.Height() / 8);
            comb[i] = k != i && std::abs(a.top - b.top) <= slack && std::abs(a.bottom - b.bottom) <= slack
                && std::abs(a.left - b.left) * 2 <= 3 * a.Height();
        }
    return comb;
}

} // namespace

std::vector<std::pair<size_t, size_t>> PhrasesParted(const std::vector<CAnalysisWord>& words, const std::vector<TObj::CRect>& rules,
    const std::vector<TObj::CRect>& combs, const std::vector<TObj::CRect>& underlines, int underlineSlack)
{
    std::vector<std::pair<size_t, size_t>> phrases;
    const std::vector<char> combWall = combWalls(rules);
    auto between = [&](const CAnalysisWord& a, const CAnalysisWord& b) {
        const int top = std::min(a.Box.top, b.Box.top), bottom = std::max(a.Box.bottom, b.Box.bottom);
        if (std::any_of(combs.begin(), combs.end(), [&](const TObj::CRect& c) {
                return a.Box.right <= c.left && c.PtInRect(b.Box.CenterPoint()) && !c.PtInRect(a.Box.CenterPoint());
            }))
            return true;
        // An underline that begins or ends between two words parts them: beside the label before
        // it, the recogniser takes a value's own word spaces on the rule taken out for none
        // ("+4478" for "+44 78").
        if (std::any_of(underlines.begin(), underlines.end(), [&](const TObj::CRect& u) {
                return StandsOnRule(a, u, underlineSlack) != StandsOnRule(b, u, underlineSlack);
            }))
            return true;
        const bool wide = (b.Box.left - a.Box.right) * 2 >= 3 * (bottom - top);
        for (size_t i = 0; i < rules.size(); i++) {
            const TObj::CRect& r = rules[i];
            const int middle = (r.left + r.right) / 2;
            if (r.top > (top + bottom) / 2 || r.bottom < (top + bottom) / 2)
                continue;
            // A comb's characters stand a blank apart that the walls between them do not part.
            // A frame's side parts the words on either side of it whatever the blank: the label
            // before a frame is set close to it, and the recogniser reads into the blank of the
            // side taken out marks of no ink, or takes in a speck there.
            if (combWall[i] ? wide && middle > a.Box.right && middle < b.Box.left
                            : middle > a.Box.CenterPoint().x && middle < b.Box.CenterPoint().x)
                return true;
        }
        return false;
    };
    for (size_t first = 0; first < words.size();) {
        size_t end = first + 1;
        while (end < words.size() && words[end].Line == words[first].Line && !between(words[end - 1], words[end]))
            end++;
        const bool parted = (first > 0 && words[first - 1].Line == words[first].Line)
            || (end < words.size() && words[end].Line == words[first].Line);
        if (parted)
            phrases.emplace_back(first, end);
        first = end;
    }
    return phrases;
}

void ReadPhrasesPartedAgain(PIX* text, const std::vector<TObj::CRect>& rules, int resolution, const std::vector<std::string>& languages,
    int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page, const std::vector<TObj::CRect>& combs, PIX* grey,
    const std::vector<TObj::CRect>& underlines)
{
    const std::vector<std::pair<size_t, size_t>> phrases =
        PhrasesParted(page.Words, rules, combs, underlines, std::max(2, DotsToPixels(6, resolution)));
    if (phrases.empty())
        return;
    // A phrase that only an underline parts takes no more than word spaces from its second
    // reading: read apart, a phone number's digits came out as others as surely ("1399" read
    // "1392") as they read word spaces the line joined over.
    const std::vector<std::pair<size_t, size_t>> framed = underlines.empty() ? phrases : PhrasesParted(page.Words, rules, combs);
    const TObj::CRect pageRect(0, 0, pixGetWidth(text), pixGetHeight(text));
    std::vector<TObj::CRect> regions, crops;
    for (const auto& [first, end] : phrases) {
        TObj::CRect region = page.Words[first].Box;
        int height = 0;
        for (size_t i = first; i < end; i++) {
            region |= page.Words[i].Box;
            height = std::max(height, page.Words[i].Box.Height());
        }
        regions.push_back(region);
        TObj::CRect crop = region;
        crop.InflateRect(height, height / 2);
        crops.push_back(crop & pageRect);
    }
    // The frames' sides stand in the crops as they stand on the page: beside a side the
    // recogniser sees a bold label's narrow word space that, beside a blank or alone, it takes
    // for none ("Firstname"). The walls of combs stay out: their characters read better alone.
    CPix sided(Checked(pixCopy(nullptr, text)));
    const std::vector<char> comb = combWalls(rules);
    for (size_t i = 0; i < rules.size(); i++)
        if (!comb[i])
            pixRasterop(sided.get(), rules[i].left, rules[i].top, rules[i].Width(), rules[i].Height(), PIX_SET, nullptr, 0, 0);
    CheckAnalysisCancel();
    const std::vector<std::vector<CAnalysisWord>> read = ReadCrops(sided.get(), crops, resolution, languages, recognitionMode, progress);
    // Off a page's grey, the strokes keep the blank between a label's words that our black and
    // white narrows: a bold label read apart off that, its frame's side drawn in, still came out
    // "Firstname". The grey serves only to part a phrase's letters into more words: taken whole,
    // its reading turned a label our black and white reads "name" into "name.". The combs' walls
    // are taken out of it too (set to white, as 8-bit pixels all set are).
    std::vector<std::vector<CAnalysisWord>> readInGrey(phrases.size());
    if (grey) {
        CPix walled(Checked(pixCopy(nullptr, grey)));
        for (size_t i = 0; i < rules.size(); i++)
            if (comb[i])
                pixRasterop(walled.get(), rules[i].left, rules[i].top, rules[i].Width(), rules[i].Height(), PIX_SET, nullptr, 0, 0);
        CheckAnalysisCancel();
        readInGrey = ReadCrops(walled.get(), crops, resolution, languages, recognitionMode, progress);
    }
    std::vector<std::vector<CAnalysisWord>> coming(page.Words.size());
    std::vector<char> gone(page.Words.size(), 0);
    for (size_t p = 0; p < phrases.size(); p++) {
        const auto [first, end] = phrases[p];
        // The readings are compared by their words of letters or digits: beside a frame's side
        // taken out the recogniser reads marks of no ink into the blank ("Firstname =").
        auto wordsIn = [&](const std::vector<CAnalysisWord>& words) {
            std::vector<const CAnalysisWord*> kept;
            for (const CAnalysisWord& w : words)
                if (regions[p].PtInRect(w.Box.CenterPoint()) && HasLetterOrDigit(w.Text))
                    kept.push_back(&w);
            return kept;
        };
        std::vector<const CAnalysisWord*> before, after = wordsIn(read[p]);
        for (size_t i = first; i < end; i++)
            if (HasLetterOrDigit(page.Words[i].Text))
                before.push_back(&page.Words[i]);
        if (before.empty())
            continue;
        // Read apart, the recogniser is at times a little less sure of the word it reads right
        // than it was, in the wrong context, of the word it misread.
        const bool spacesOnly = std::find(framed.begin(), framed.end(), phrases[p]) == framed.end();
        bool alike = !spacesOnly && after.size() == before.size();
        for (size_t i = 0; alike && i < before.size(); i++)
            alike = LetterCount(after[i]->Text) == LetterCount(before[i]->Text) && after[i]->Confidence + 20 >= before[i]->Confidence;
        // Or the same letters parted into more words: in the line joined over the blank the
        // recogniser at times takes a label's own word space for none ("Firstname" beside its
        // value); read apart, it sees it. Read apart but much less sure, the parting is not
        // taken, and the joined word is left no surer than that (`unsure`): the recogniser read the
        // place two ways, and the floor weighs it against the page as given ("Firstname" at 92
        // against "First name" at 62, which the page as given reads).
        int unsure = 100;
        auto partsMore = [&](const std::vector<const CAnalysisWord*>& again) {
            if (again.size() <= before.size())
                return false;
            auto letters = [](const std::vector<const CAnalysisWord*>& words, int& sure) {
                std::u16string all;
                for (const CAnalysisWord* w : words) {
                    all += lettersAndDigits(w->Text);
                    sure = std::min(sure, w->Confidence);
                }
                return all;
            };
            int sureBefore = 100, sureAfter = 100;
            const std::u16string lettersBefore = letters(before, sureBefore), lettersAfter = letters(again, sureAfter);
            if (lettersAfter != lettersBefore)
                return false;
            if (sureAfter + 20 >= sureBefore)
                return true;
            unsure = std::min(unsure, sureAfter);
            return false;
        };
        if (!alike)
            alike = partsMore(after);
        if (const std::vector<const CAnalysisWord*> inGrey = wordsIn(readInGrey[p]); (!alike || inGrey.size() > after.size()) && partsMore(inGrey)) {
            after = inGrey;
            alike = true;
        }
        if (!alike) {
            if (unsure < 100)
                for (const CAnalysisWord* w : before)
                    page.Words[static_cast<size_t>(w - page.Words.data())].Confidence = std::min(w->Confidence, unsure);
            continue;
        }
        // Word for word, a second reading that mends nothing of a word leaves it as the page read it.
        if (after.size() == before.size())
            for (size_t i = 0; i < before.size(); i++)
                if (ReadAgainMendsNothing(*before[i], *after[i]))
                    after[i] = before[i];
        // The second reading gives the words of letters; the marks stay as the page's reading
        // has them: read apart, a speck beside a label came back as a sure point.
        const size_t at = static_cast<size_t>(before.front() - page.Words.data());
        for (const CAnalysisWord* w : before)
            gone[static_cast<size_t>(w - page.Words.data())] = 1;
        for (const CAnalysisWord* w : after) {
            coming[at].push_back(*w);
            coming[at].back().Line = page.Words[first].Line;
        }
    }
    std::vector<CAnalysisWord> words;
    for (size_t i = 0; i < page.Words.size(); i++) {
        for (CAnalysisWord& w : coming[i])
            words.push_back(std::move(w));
        if (!gone[i])
            words.push_back(std::move(page.Words[i]));
    }
    relink(page, std::move(words));
}

} // namespace FormLayout
