/*
 * Builds the matcher's page content by going through each list of the analysis in turn. Words come
 * first, because the lines refer to words by their index in the analysis and need the table of new
 * indices made while the words are copied. BuildLines runs after the lines taken over have been
 * added. The components serve twice: InkBox gets them with each word's box, and at the end they
 * become the image objects.
 */
#include "AnalysisAdapter.h"

#include "MorvathStudio/Types.h"

namespace MorvathStudio::Matching {

CPageContent ContentOf(const FormLayout::CPageAnalysis& analysis, int pageNumber)
{
    CPageContent page;
    page.PageNumber = pageNumber;
    page.Page = TObj::CRect(0, 0, analysis.PageSize.cx, analysis.PageSize.cy);
    page.Resolution = analysis.XResolution > 0 ? analysis.XResolution : 300;
    page.SkewDegrees = -analysis.Skew;     // the analysis counts lines rising to the right
    // Words keep their place in the analysis (lines refer to them by index); blank ones are
    // left out of the lines.
    std::vector<int> indexOf(analysis.Words.size(), -1);
    for (size_t i = 0; i < analysis.Words.size(); i++) {
        const FormLayout::CAnalysisWord& w = analysis.Words[i];
        const std::u16string text = w.Text.Trimmed().Str();
        if (text.empty())
            continue;
        // With three words of which the second is blank, indexOf becomes 0, -1, 1, so a line over
        // all three gets words 0 and 1.
        indexOf[i] = int(page.Words.size());
        page.Words.push_back({text, InkBox(w.Box, analysis.Components), w.Confidence / 100.0, {}});
        // Each character takes its letter's box, when the letters make up the word's text.
        std::u16string letters;
        std::vector<TObj::CRect> boxes;
        for (const FormLayout::CAnalysisLetter& l : w.Letters) {
            letters += l.Text.Str();
            // One box for each UTF-16 unit: a letter whose text is "fi" adds its box twice, which
            // keeps the boxes in step with the characters of the text.
            boxes.insert(boxes.end(), l.Text.Str().size(), l.Box);
        }
        if (letters == text)
            page.Words.back().Letters = std::move(boxes);
    }
    for (const FormLayout::CAnalysisLine& l : analysis.Lines) {
        CTextLine line;
        for (int i = l.FirstWord; i < l.FirstWord + l.WordCount && i < int(indexOf.size()); i++)
            if (i >= 0 && indexOf[i] >= 0) {
                line.Words.push_back(indexOf[i]);
                line.Box = line.Words.size() == 1 ? page.Words[indexOf[i]].Box : (line.Box | page.Words[indexOf[i]].Box);
            }
        if (!line.Words.empty())
            page.Lines.push_back(std::move(line));
    }
    page.BuildLines();
    for (const FormLayout::CAnalysisSeparator& s : analysis.Separators)
        page.Separators.push_back({s.Box, s.Vertical ? D_Vertical : D_Horizontal});
    for (const FormLayout::CAnalysisBarcode& b : analysis.Barcodes)
        page.Barcodes.push_back({BarcodeTypeBit(b.Type.Str()), BarcodeOrientationBit(b.Orientation), b.Text.Str(), b.Box});
    static const int kinds[] = {IOT_Text, IOT_PunctuationMark, IOT_Picture, IOT_Inverted, IOT_Checkmark};
    for (const FormLayout::CAnalysisComponent& c : analysis.Components)
        page.ImageObjects.push_back({c.Box, c.Class >= 0 && c.Class < 5 ? kinds[c.Class] : IOT_Picture});
    return page;
}

} // namespace MorvathStudio::Matching
