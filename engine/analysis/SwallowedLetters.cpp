#include "SwallowedLetters.h"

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

} // namespace

namespace {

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

} // namespace

bool HasSwallowedLetter(const CAnalysisWord& word, const std::vector<CAnalysisComponent>& components)
{
    // A sure word is left alone: broken letters give more shapes than letters too.
    return word.Confidence < 40 && fewerLettersThanShapes(word, components);
}

void ReadAgainSwallowedLetters(PIX* text, const std::vector<CAnalysisComponent>& components, int resolution,
    const std::vector<std::string>& languages, int recognitionMode, const std::function<bool(int)>& progress, CRecognizedText& page)
{
    struct CRow {
        size_t Word;
        TObj::CRect Crop;   // on the page
        TObj::CPoint At;    // its top left on the sheet
    };
    std::vector<CRow> rows;
    const TObj::CRect pageRect(0, 0, pixGetWidth(text), pixGetHeight(text));
    int width = 0, height = 0;
    for (size_t w = 0; w < page.Words.size(); w++) {
        if (!HasSwallowedLetter(page.Words[w], components))
            continue;
        CheckAnalysisCancel();
        const auto [first, last] = phraseOf(page.Words, w);
        TObj::CRect crop = page.Words[w].Box;
        for (size_t i = first; i <= last; i++)
            crop |= page.Words[i].Box;
        const int room = page.Words[w].Box.Height();
        crop.InflateRect(room, room / 2);
        crop &= pageRect;
        if (crop.IsRectEmpty())
            continue;
        height += room;
        rows.push_back({w, crop, TObj::CPoint(room, height)});
        height += crop.Height();
        width = std::max(width, crop.Width() + 2 * room);
    }
    if (rows.empty())
        return;
    height += rows.back().Crop.Height() / 2 + 1;
    CPix sheet(Checked(pixCreate(width, height, 1)));
    for (const CRow& r : rows)
        pixRasterop(sheet.get(), r.At.x, r.At.y, r.Crop.Width(), r.Crop.Height(), PIX_SRC, text, r.Crop.left, r.Crop.top);
    const CRecognizedText read = RecognizeText(sheet.get(), resolution, TObj::CRect(0, 0, width, height), languages, recognitionMode, progress);

    for (const CRow& r : rows) {
        CAnalysisWord& old = page.Words[r.Word];
        const TObj::CPoint shift(r.Crop.left - r.At.x, r.Crop.top - r.At.y);
        const CAnalysisWord* taken = nullptr;
        int candidates = 0;
        for (const CAnalysisWord& w : read.Words) {
            const int middle = (w.Box.top + w.Box.bottom) / 2;
            if (middle < r.At.y || middle >= r.At.y + r.Crop.Height())
                continue;
            const int left = w.Box.left + shift.x, right = w.Box.right + shift.x;
            const int overlap = std::min(right, old.Box.right) - std::max(left, old.Box.left);
            if (overlap * 2 >= right - left && right > left) {
                taken = &w;
                candidates++;
            }
        }
        if (candidates != 1 || taken->Confidence <= old.Confidence)
            continue;
        CAnalysisWord again = *taken;
        again.Box.OffsetRect(shift.x, shift.y);
        for (CAnalysisLetter& l : again.Letters)
            l.Box.OffsetRect(shift.x, shift.y);
        if (fewerLettersThanShapes(again, components))
            continue;
        again.Line = old.Line;
        old = std::move(again);
    }
    // Lines spell their words again.
    for (CAnalysisLine& line : page.Lines) {
        line.Text = TObj::CUnicodeString();
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount && i < static_cast<int>(page.Words.size()); i++)
            line.Text = i == line.FirstWord ? page.Words[i].Text : line.Text + u" " + page.Words[i].Text;
    }
}

} // namespace FormLayout
