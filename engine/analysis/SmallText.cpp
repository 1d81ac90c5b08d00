#include "SmallText.h"

#include <algorithm>

#include "AnalysisCancel.h"
#include "PixHandle.h"

namespace FormLayout {

namespace {

// Words lower than this many pixels (ascenders and all) have letters too small for the recogniser.
const int SmallWordHeight = 30;
// Below this confidence a word is doubtful.
const int DoubtfulConfidence = 60;
// Read again at this many times the size.
const int Enlargement = 2;

bool hasLetterOrDigitIn(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    return std::any_of(s.begin(), s.end(),
        [](char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0; });
}

CPix clipped(PIX* pix, const TObj::CRect& r)
{
    BOX* box = boxCreate(r.left, r.top, r.Width(), r.Height());
    CPix piece(Checked(pixClipRectangle(pix, box, nullptr)));
    boxDestroy(&box);
    return piece;
}

// Part `r` of the page enlarged, black and white. From the grey page when there is one: the
// letters' outline is there in full, where the page's binarisation may have broken a thin stroke;
// the rules the analysis took out stay out. Else the black and white page with smooth edges.
CPix enlargedPart(PIX* text, PIX* grey, PIX* lineMask, const TObj::CRect& r)
{
    const float scale = static_cast<float>(Enlargement);
    if (grey) {
        CPix larger(Checked(pixScaleGrayLI(clipped(grey, r).get(), scale, scale)));
        PIX* binary = nullptr;
        const int width = pixGetWidth(larger.get()), height = pixGetHeight(larger.get());
        if (pixOtsuAdaptiveThreshold(larger.get(), width, height, 0, 0, 0.1f, nullptr, &binary) == 0 && binary) {
            CPix ink(binary);
            if (lineMask) {
                CPix rules(Checked(pixExpandReplicate(clipped(lineMask, r).get(), Enlargement)));
                pixSubtract(ink.get(), ink.get(), rules.get());
            }
            return ink;
        }
    }
    CPix shades(Checked(pixConvert1To8(nullptr, clipped(text, r).get(), 255, 0)));
    CPix larger(Checked(pixScaleGrayLI(shades.get(), scale, scale)));
    return CPix(Checked(pixThresholdToBinary(larger.get(), 128)));
}

// Small print the recogniser was unsure of.
bool doubtfulSmallWord(const CAnalysisWord& word)
{
    return word.Confidence < DoubtfulConfidence && word.Box.Height() < SmallWordHeight && word.Box.Height() > 4
        && hasLetterOrDigitIn(word.Text);
}

} // namespace

void RereadSmallWords(PIX* text, PIX* grey, PIX* lineMask, int resolution, const std::vector<std::string>& languages, int recognitionMode,
    const std::function<bool(int)>& progress, CRecognizedText& page)
{
    const TObj::CRect image(0, 0, pixGetWidth(text), pixGetHeight(text));
    struct CPart {
        size_t Word;
        TObj::CRect Source;   // on the page, with room around the word
        int Top = 0;          // on the sheet
    };
    std::vector<CPart> parts;
    int width = 0, height = 0;
    const int room = Enlargement * SmallWordHeight;
    height = room;
    for (size_t i = 0; i < page.Words.size(); i++) {
        const CAnalysisWord& w = page.Words[i];
        if (!doubtfulSmallWord(w))
            continue;
        // Room above and below for the letters' full height; none beside, where the next word's
        // edge would be read as a mark.
        TObj::CRect source = w.Box;
        source.InflateRect(1, std::max(3, w.Box.Height() / 3));
        source &= image;
        if (source.IsRectEmpty())
            continue;
        parts.push_back({i, source, height});
        width = std::max(width, Enlargement * source.Width() + 2 * room);
        height += Enlargement * source.Height() + room;
    }
    if (parts.empty())
        return;
    CheckAnalysisCancel();
    CPix sheet(Checked(pixCreate(width, height, 1)));
    for (const CPart& part : parts) {
        const CPix large = enlargedPart(text, grey, lineMask, part.Source);
        pixRasterop(sheet.get(), room, part.Top, pixGetWidth(large.get()), pixGetHeight(large.get()), PIX_SRC, large.get(), 0, 0);
    }
    const CRecognizedText read =
        RecognizeText(sheet.get(), Enlargement * resolution, TObj::CRect(0, 0, width, height), languages, recognitionMode, progress);
    for (const CPart& part : parts) {
        const int bottom = part.Top + Enlargement * part.Source.Height();
        const CAnalysisWord* only = nullptr;
        int count = 0;
        for (const CAnalysisWord& w : read.Words) {
            const int middle = (w.Box.top + w.Box.bottom) / 2;
            if (middle >= part.Top && middle < bottom) {
                only = &w;
                count++;
            }
        }
        CAnalysisWord& word = page.Words[part.Word];
        if (count == 1 && only->Confidence > word.Confidence && hasLetterOrDigitIn(only->Text)) {
            word.Text = only->Text;
            word.Confidence = only->Confidence;
        }
    }
}

} // namespace FormLayout
