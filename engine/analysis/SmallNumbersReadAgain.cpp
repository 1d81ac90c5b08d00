#include "SmallNumbersReadAgain.h"

#include <algorithm>

#include "AnalysisCancel.h"
#include "WordsReadAgain.h"
#include "WordShapes.h"

namespace FormLayout {

namespace {

// Below this many dots per inch the strokes of small print are too thin to read every digit.
constexpr int FineResolution = 300;
// The resolution numbers are read again at.
constexpr double ReadAgainResolution = 400.0;
// A word the recogniser is at least this sure of is left as read.
constexpr int SureConfidence = 80;
// A second reading this sure may read fewer letters than the first.
constexpr int CertainConfidence = 90;

int digitsOf(const TObj::CUnicodeString& text)
{
    return static_cast<int>(std::count_if(text.Str().begin(), text.Str().end(), IsDigit));
}

// Whether `second` keeps every digit `first` reads, in their order: it may read more where the
// first read a letter or a speck, but reads none of them as another digit.
bool keepsDigitsOf(const TObj::CUnicodeString& first, const TObj::CUnicodeString& second)
{
    auto at = second.Str().begin();
    for (char16_t c : first.Str()) {
        if (!IsDigit(c))
            continue;
        at = std::find(at, second.Str().end(), c);
        if (at == second.Str().end())
            return false;
        ++at;
    }
    return true;
}

} // namespace

double SmallPrintEnlargement(int resolution)
{
    return resolution > 0 && resolution < FineResolution ? ReadAgainResolution / resolution : 1.0;
}

bool IsDoubtfulNumber(const CAnalysisWord& word)
{
    if (word.Confidence >= SureConfidence)
        return false;
    const int digits = digitsOf(word.Text);
    return digits >= 2 && digits * 2 >= LetterCount(word.Text);
}

void ReadSmallNumbersLarger(PIX* text, int resolution, const std::vector<std::string>& languages, int recognitionMode,
    const std::function<bool(int)>& progress, CRecognizedText& page)
{
    const double enlarge = SmallPrintEnlargement(resolution);
    if (enlarge <= 1.0)
        return;
    const TObj::CRect pageRect(0, 0, pixGetWidth(text), pixGetHeight(text));
    std::vector<size_t> doubtful;
    std::vector<TObj::CRect> crops;
    for (size_t w = 0; w < page.Words.size(); w++) {
        // A comb's characters, read box by box, come without letters of their own: they stay.
        if (!IsDoubtfulNumber(page.Words[w]) || page.Words[w].Letters.empty())
            continue;
        CheckAnalysisCancel();
        TObj::CRect crop = page.Words[w].Box;
        const int room = std::max(2, crop.Height() / 8);
        crop.InflateRect(room, room);
        crop &= pageRect;
        if (crop.IsRectEmpty())
            continue;
        doubtful.push_back(w);
        crops.push_back(crop);
    }
    if (crops.empty())
        return;
    const std::vector<std::vector<CAnalysisWord>> read = ReadCrops(text, crops, resolution, languages, recognitionMode, progress, enlarge);
    bool changed = false;
    for (size_t d = 0; d < doubtful.size(); d++) {
        CAnalysisWord& old = page.Words[doubtful[d]];
        const CAnalysisWord* taken = nullptr;
        int candidates = 0;
        for (const CAnalysisWord& w : read[d]) {
            const int overlap = std::min(w.Box.right, old.Box.right) - std::max(w.Box.left, old.Box.left);
            if (overlap * 2 >= w.Box.Width() && w.Box.Width() > 0) {
                taken = &w;
                candidates++;
            }
        }
        // One word in the old one's place, surer, and not reaching into a word beside it (a digit
        // of the next group read onto it). With a letter or digit fewer it must be all but
        // certain: it may have left out what specks made the first reading add ("JINV-212697",
        // "cg9918"), but also a faint leading letter or a piece of the word. Specks the first
        // reading took into the word's box are left out of the second's. Reading a digit as
        // another, it must be all but certain too: it reads the same ink as the first, only
        // larger, and a few points surer is a coin flip between two digits ("5462" read "0462"
        // on a black-and-white form whose digits were large enough already).
        if (candidates != 1 || taken->Confidence <= old.Confidence || digitsOf(taken->Text) < 2
            || ((LetterCount(taken->Text) < LetterCount(old.Text) || !keepsDigitsOf(old.Text, taken->Text))
                && taken->Confidence < CertainConfidence))
            continue;
        const bool intoNeighbour = std::any_of(page.Words.begin(), page.Words.end(), [&](const CAnalysisWord& w) {
            TObj::CRect overlap;
            return &w != &old && overlap.IntersectRect(w.Box, taken->Box);
        });
        if (intoNeighbour)
            continue;
        const int line = old.Line;
        old = *taken;
        old.Line = line;
        changed = true;
    }
    if (!changed)
        return;
    for (CAnalysisLine& line : page.Lines) {
        line.Text = TObj::CUnicodeString();
        for (int i = line.FirstWord; i < line.FirstWord + line.WordCount; i++)
            line.Text = i == line.FirstWord ? page.Words[static_cast<size_t>(i)].Text : line.Text + u" " + page.Words[static_cast<size_t>(i)].Text;
    }
}

} // namespace FormLayout
