#include "WordsReadAgain.h"

#include <algorithm>
#include <string_view>

#include "AnalysisCancel.h"
#include "PixHandle.h"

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

// Whether `word` covers more letter shapes of `components` (text shapes at least two fifths of
// its height tall) than it reads letters.
bool fewerLettersThanShapes(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components)
{
    // Small marks (points, dashes, quotes) make no letter shape, nor the dot of an i.
    int letters = 0;
    for (char16_t c : word.Text.Str())
        letters += std::u16string_view(u" .,:;-_~'`\"\u2018\u2019\u201C\u201D\u2013\u2014\u00B7").find(c) == std::u16string_view::npos;
    const int height = word.Box.Height();
    int shapes = 0;
    for (const CAnalysisComponent& c : components)
        shapes += c.Class == IOC_Text && c.Box.Height() * 5 >= height * 2 && word.Box.PtInRect(c.Box.CenterPoint());
    return shapes > letters;
}

// A word of two letters or digits or more that the recogniser is far from sure of: on a line
// across columns, the letters after the blank come out as other letters ("13" read "ws").
bool isDoubtful(const CAnalysisWord& word)
{
    int letters = 0;
    for (char16_t c : word.Text.Str())
        letters += HasLetterOrDigit(TObj::CUnicodeString(std::u16string(1, c)));
    return word.Confidence < 20 && letters >= 2;
}

} // namespace

std::vector<std::vector<CAnalysisWord>> ReadCrops(PIX* text, const std::vector<TObj::CRect>& crops, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress)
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
    CPix sheet(Checked(pixCreate(width, height, 1)));
    for (size_t c = 0; c < crops.size(); c++)
        pixRasterop(sheet.get(), at[c].x, at[c].y, crops[c].Width(), crops[c].Height(), PIX_SRC, text, crops[c].left, crops[c].top);
    const CRecognizedText read = RecognizeText(sheet.get(), resolution, TObj::CRect(0, 0, width, height), languages, recognitionMode, progress);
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

} // namespace

bool HasSwallowedLetter(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components)
{
    // A sure word is left alone: broken letters give more shapes than letters too.
    return word.Confidence < 40 && fewerLettersThanShapes(word, components);
}

std::vector<std::vector<size_t>> TangledWords(const std::vector<CAnalysisWord>& words)
{
    std::vector<size_t> group(words.size());
    for (size_t i = 0; i < words.size(); i++)
        group[i] = i;
    auto root = [&group](size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (size_t i = 0; i < words.size(); i++)
        for (size_t j = i + 1; j < words.size(); j++) {
            const TObj::CRect& a = words[i].Box;
            const TObj::CRect& b = words[j].Box;
            if (words[i].Line == words[j].Line)
                continue;
            const int height = std::min(a.Height(), b.Height());
            const int across = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            const int gap = std::max(a.left, b.left) - std::min(a.right, b.right);
            if (across * 2 >= height && height > 0 && gap * 4 <= height)
                group[root(j)] = root(i);
        }
    std::vector<std::vector<size_t>> groups;
    std::vector<int> index(words.size(), -1);
    for (size_t i = 0; i < words.size(); i++) {
        const size_t r = root(i);
        if (index[r] < 0) {
            index[r] = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[static_cast<size_t>(index[r])].push_back(i);
    }
    std::erase_if(groups, [](const std::vector<size_t>& g) { return g.size() < 2; });
    return groups;
}

void ReadGarbledWordsAgain(PIX* text, const std::vector<CAnalysisComponent>& components, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page)
{
    // What to read again: a crop of the page, the words it stands for, and where their
    // replacements must lie.
    struct CJob {
        std::vector<size_t> Words;
        TObj::CRect Region, Crop;
        bool Tangled = false;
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
    for (size_t w = 0; w < page.Words.size(); w++) {
        const CAnalysisWord& word = page.Words[w];
        if (tangled[w] || !(HasSwallowedLetter(word, components) || (acrossColumns[static_cast<size_t>(word.Line)] && isDoubtful(word))))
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
    for (CJob& job : jobs)
        job.Crop &= pageRect;
    std::erase_if(jobs, [](const CJob& job) { return job.Crop.IsRectEmpty(); });
    std::vector<TObj::CRect> crops;
    for (const CJob& job : jobs)
        crops.push_back(job.Crop);
    if (jobs.empty())
        return;
    const std::vector<std::vector<CAnalysisWord>> read = ReadCrops(text, crops, resolution, languages, recognitionMode, progress);

    // The words that go, and those that come in the place of each group's first.
    std::vector<char> gone(page.Words.size(), 0);
    std::vector<std::vector<CAnalysisWord>> coming(page.Words.size());
    for (size_t j = 0; j < jobs.size(); j++) {
        const CJob& job = jobs[j];
        if (job.Tangled) {
            std::vector<CAnalysisWord> again;
            for (const CAnalysisWord& w : read[j])
                if (job.Region.PtInRect(w.Box.CenterPoint()))
                    again.push_back(w);
            if (again.empty())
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
            const int overlap = std::min(w.Box.right, old.Box.right) - std::max(w.Box.left, old.Box.left);
            if (overlap * 2 >= w.Box.Width() && w.Box.Width() > 0) {
                taken = &w;
                candidates++;
            }
        }
        if (candidates != 1 || taken->Confidence <= old.Confidence || isDoubtful(*taken) || fewerLettersThanShapes(*taken, components))
            continue;
        gone[job.Words.front()] = 1;
        coming[job.Words.front()] = {*taken};
        coming[job.Words.front()].front().Line = old.Line;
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
