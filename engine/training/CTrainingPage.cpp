#include "CTrainingPage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "AnalysisGeometry.h"
#include "TemplateGeneration/IDraft.h"

namespace MorvathStudio::Training {

namespace {

// Sides in 64 bits, areas in floating point: a rectangle drawn may span the whole range of int,
// and its area then that of 64 bits. Areas of what is printed on a page stay exact.
double area(const TObj::CRect& r)
{
    return r.IsRectEmpty() ? 0 : double(int64_t(r.right) - r.left) * double(int64_t(r.bottom) - r.top);
}

bool isLetter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
        (ch >= 0xC0 && ch != 0xD7 && ch != 0xF7 && !(ch >= 0x2000 && ch <= 0x2BFF) && !(ch >= 0x3000 && ch <= 0x303F));
}

bool isDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

// A word that says something: speckles read as quotes or points do not.
bool hasLetterOrDigit(const TObj::CUnicodeString& text)
{
    for (int i = 0; i < text.Length(); i++)
        if (isLetter(text[i]) || isDigit(text[i]))
            return true;
    return false;
}

// A word that belongs to what a rectangle holds: one that says something, or a sign printed with
// a value ("€" after an amount, "%" after a rate), which a speck read as a mark is not.
bool isContentWord(const TObj::CUnicodeString& text)
{
    if (hasLetterOrDigit(text))
        return true;
    for (int i = 0; i < text.Length(); i++) {
        const char16_t ch = text[i];
        if (ch == u'$' || ch == u'%' || (ch >= 0xA2 && ch <= 0xA5) || (ch >= 0x20A0 && ch <= 0x20CF))
            return true;
    }
    return false;
}

// How much of an object a frame must hold beside something it holds whole: borders drawn tight
// cut off a little of what was meant, borders drawn wide cut through the neighbours.
constexpr double WhollyFramedShare = 0.9;

// Ink that the recogniser left out may still be letters; smaller ink is taken for specks.
constexpr int MinStrayLetterHeight = 18;

} // namespace

bool IsHalfInside(const TObj::CRect& object, const TObj::CRect& rect)
{
    if (object.IsRectEmpty())
        return rect.PtInRect(object.CenterPoint());
    return 2 * area(object & rect) >= area(object);
}

double InsideShare(const TObj::CRect& object, const TObj::CRect& rect)
{
    if (object.IsRectEmpty())
        return rect.PtInRect(object.CenterPoint()) ? 1.0 : 0.0;
    return area(object & rect) / area(object);
}

namespace {

// The objects as lines: runs of objects whose heights overlap, top to bottom.
std::vector<TObj::CRect> linesOf(std::vector<TObj::CRect> objects)
{
    std::stable_sort(objects.begin(), objects.end(), [](const TObj::CRect& a, const TObj::CRect& b) { return a.top < b.top; });
    std::vector<TObj::CRect> lines;
    for (const TObj::CRect& o : objects) {
        if (!lines.empty() && o.top < lines.back().bottom)
            lines.back() |= o;
        else
            lines.push_back(o);
    }
    return lines;
}

TObj::CRect boxOf(const std::vector<TObj::CRect>& lines, size_t first, size_t last)
{
    TObj::CRect box;
    for (size_t i = first; i <= last; i++)
        box |= lines[i];
    return box;
}

} // namespace

std::vector<TObj::CRect> WithoutGrazedLines(const std::vector<TObj::CRect>& objects, const TObj::CRect& rect)
{
    const std::vector<TObj::CRect> lines = linesOf(objects);
    if (lines.size() < 2)
        return objects;
    // People leave about as much room around what they mean on every side: the lines meant are
    // the run whose room to the four borders is the most even. A loose box where lines lie
    // closer than the room drawn holds its neighbours above or below too, with little room
    // between them and the border while the sides have much; a run is taken for all only when
    // it evens the room out by half or more, so a tight box keeps every line it holds.
    auto unevenness = [&](size_t from, size_t to) {
        const TObj::CRect box = boxOf(lines, from, to);
        const int64_t room[] = {int64_t(box.left) - rect.left, int64_t(box.top) - rect.top, int64_t(rect.right) - box.right,
            int64_t(rect.bottom) - box.bottom};
        return *std::max_element(std::begin(room), std::end(room)) - *std::min_element(std::begin(room), std::end(room));
    };
    size_t first = 0, last = lines.size() - 1;
    const int64_t whole = unevenness(first, last);
    int64_t best = whole;
    for (size_t from = 0; from < lines.size(); from++)
        for (size_t to = from; to < lines.size(); to++) {
            const int64_t u = unevenness(from, to);
            if (2 * u <= whole && u < best) {
                best = u;
                first = from;
                last = to;
            }
        }
    if (first == 0 && last == lines.size() - 1)
        return objects;
    const TObj::CRect kept(rect.left, lines[first].top, rect.right, lines[last].bottom);
    std::vector<TObj::CRect> inside;
    for (const TObj::CRect& o : objects)
        if (o.top >= kept.top && o.bottom <= kept.bottom)
            inside.push_back(o);
    return inside;
}

TObj::CRect Framed(const std::vector<TObj::CRect>& objects, const TObj::CRect& rect)
{
    bool whole = false;
    for (const TObj::CRect& o : objects)
        whole = whole || InsideShare(o, rect) >= 1.0;
    // Where the frame holds something whole, what its border cuts through is the neighbours'.
    const double least = whole ? WhollyFramedShare : 0.5;
    std::vector<TObj::CRect> framed;
    for (const TObj::CRect& o : objects)
        if (InsideShare(o, rect) >= least)
            framed.push_back(o);
    TObj::CRect box;
    for (const TObj::CRect& o : WithoutGrazedLines(framed, rect))
        box |= o;
    return box;
}

double Overlap(const TObj::CRect& a, const TObj::CRect& b)
{
    const double both = area(a & b);
    const double either = area(a) + area(b) - both;
    return either > 0 ? both / either : 0.0;
}

CTrainingPage::CTrainingPage(const FormLayout::CPageAnalysis& analysis) : m_analysis(analysis)
{
    for (const FormLayout::CAnalysisWord& w : m_analysis.Words) {
        const TObj::CUnicodeString text = w.Text.Trimmed();
        if (!text.IsEmpty())
            m_words.push_back({text, InkBox(w.Box, m_analysis.Components), w.Line});
    }
}

bool CTrainingPage::sameLine(const TObj::CRect& a, const TObj::CRect& b) const
{
    const int64_t overlap = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return overlap > 0 && 2 * overlap >= std::min(a.Height(), b.Height());
}

std::vector<std::vector<int>> CTrainingPage::LinesIn(const TObj::CRect& rect) const
{
    std::vector<std::vector<int>> lines;
    std::vector<TObj::CRect> boxes;
    std::vector<int> ids;
    for (int i = 0; i < int(m_words.size()); i++) {
        const CPageWord& w = m_words[i];
        if (!IsHalfInside(w.Box, rect))
            continue;
        int g = -1;
        for (int k = 0; k < int(lines.size()) && g < 0; k++)
            if (w.Line >= 0 ? ids[k] == w.Line : sameLine(boxes[k], w.Box))
                g = k;
        if (g < 0) {
            lines.emplace_back();
            boxes.emplace_back();
            ids.push_back(w.Line);
            g = int(lines.size()) - 1;
        }
        lines[g].push_back(i);
        boxes[g] = boxes[g].IsRectEmpty() ? w.Box : (boxes[g] | w.Box);
    }
    // The recogniser may cut one printed line at a wide gap (a label and its value): pieces side
    // by side on one line are read as one.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < lines.size() && !merged; a++)
            for (size_t b = a + 1; b < lines.size() && !merged; b++)
                if (sameLine(boxes[a], boxes[b]) && (boxes[a].right <= boxes[b].left || boxes[b].right <= boxes[a].left)) {
                    lines[a].insert(lines[a].end(), lines[b].begin(), lines[b].end());
                    boxes[a] |= boxes[b];
                    lines.erase(lines.begin() + long(b));
                    boxes.erase(boxes.begin() + long(b));
                    merged = true;
                }
    }
    std::vector<size_t> order(lines.size());
    for (size_t k = 0; k < order.size(); k++) {
        order[k] = k;
        std::stable_sort(lines[k].begin(), lines[k].end(), [&](int a, int b) { return m_words[a].Box.left < m_words[b].Box.left; });
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ya = boxes[a].top + boxes[a].bottom, yb = boxes[b].top + boxes[b].bottom;
        return ya != yb ? ya < yb : boxes[a].left < boxes[b].left;
    });
    std::vector<std::vector<int>> sorted;
    for (size_t k : order)
        sorted.push_back(std::move(lines[k]));
    return sorted;
}

TObj::CUnicodeString CTrainingPage::TextIn(const TObj::CRect& rect) const
{
    TObj::CUnicodeString text;
    for (const std::vector<int>& line : LinesIn(rect)) {
        if (!text.IsEmpty())
            text += u"\r\n";
        for (size_t k = 0; k < line.size(); k++) {
            if (k > 0)
                text += u' ';
            text += m_words[line[k]].Text;
        }
    }
    return text;
}

TObj::CRect CTrainingPage::wordsBox(const TObj::CRect& rect) const
{
    std::vector<TObj::CRect> words;
    for (const CPageWord& w : m_words)
        if (isContentWord(w.Text))
            words.push_back(w.Box);
    return Framed(words, onPage(rect));
}

int CTrainingPage::SeparatorAt(const TObj::CRect& rect) const
{
    int best = -1, bestLength = 0;
    for (int i = 0; i < int(m_analysis.Separators.size()); i++) {
        const TObj::CRect& s = m_analysis.Separators[i].Box;
        const int length = std::max(s.Width(), s.Height());
        if (IsHalfInside(s, rect) && length > bestLength) {
            best = i;
            bestLength = length;
        }
    }
    return best;
}

int CTrainingPage::BarcodeAt(const TObj::CRect& rect) const
{
    int best = -1;
    double bestShared = 0;
    for (int i = 0; i < int(m_analysis.Barcodes.size()); i++) {
        const TObj::CRect& b = m_analysis.Barcodes[i].Box;
        const double shared = area(b & rect);
        // Most of the symbol inside, or the rectangle drawn inside the symbol.
        if (2 * shared >= std::min(area(b), area(rect)) && shared > bestShared) {
            best = i;
            bestShared = shared;
        }
    }
    return best;
}

TObj::CRect CTrainingPage::Fit(const TObj::CRect& rect) const
{
    std::vector<TObj::CRect> objects;
    for (const CPageWord& w : m_words)
        if (isContentWord(w.Text))
            objects.push_back(w.Box);
    for (const FormLayout::CAnalysisSeparator& s : m_analysis.Separators)
        objects.push_back(s.Box);
    for (const FormLayout::CAnalysisBarcode& b : m_analysis.Barcodes)
        objects.push_back(b.Box);
    for (const FormLayout::CAnalysisComponent& c : m_analysis.Components) {
        switch (c.Class) {
        case FormLayout::IOC_Picture:
        case FormLayout::IOC_Inverted:
        case FormLayout::IOC_CheckMark: objects.push_back(c.Box); break;
        case FormLayout::IOC_Text: {
            // Letters no word holds (the recogniser read nothing there).
            bool inWord = c.Box.Height() < MinStrayLetterHeight || !IsHalfInside(c.Box, rect);
            for (size_t i = 0; i < m_words.size() && !inWord; i++)
                inWord = m_words[i].Box.PtInRect(c.Box.CenterPoint());
            if (!inWord)
                objects.push_back(c.Box);
            break;
        }
        default: break;
        }
    }
    return Framed(objects, onPage(rect));
}

TObj::CRect CTrainingPage::Snap(int draftKind, const TObj::CRect& rect) const
{
    switch (draftKind) {
    case TemplateGeneration::DK_StaticTextReference: return wordsBox(rect);
    case TemplateGeneration::DK_SeparatorReference: {
        const int s = SeparatorAt(rect);
        return s >= 0 ? m_analysis.Separators[s].Box : TObj::CRect();
    }
    case TemplateGeneration::DK_BarcodeReference: {
        const int b = BarcodeAt(rect);
        return b >= 0 ? m_analysis.Barcodes[b].Box : TObj::CRect();
    }
    default: return Fit(rect);
    }
}

int CTrainingPage::ReferenceKindAt(const TObj::CRect& rect) const
{
    if (BarcodeAt(rect) >= 0)
        return TemplateGeneration::DK_BarcodeReference;
    if (SeparatorAt(rect) >= 0 && wordsBox(rect).IsRectEmpty())
        return TemplateGeneration::DK_SeparatorReference;
    return TemplateGeneration::DK_StaticTextReference;
}

int CTrainingPage::letterHeight(const std::vector<int>& words) const
{
    std::vector<int> heights;
    for (int i : words)
        if (hasLetterOrDigit(m_words[i].Text))
            heights.push_back(m_words[i].Box.Height());
    if (heights.empty())
        return 30;
    std::nth_element(heights.begin(), heights.begin() + long(heights.size() / 2), heights.end());
    return std::max(8, heights[heights.size() / 2]);
}

std::vector<int> CTrainingPage::wordRun(int from, int direction, const TObj::CRect& exclude) const
{
    const TObj::CRect anchor = m_words[from].Box;
    std::vector<int> line;
    for (int i = 0; i < int(m_words.size()); i++)
        if (i == from || (sameLine(m_words[i].Box, anchor) && !IsHalfInside(m_words[i].Box, exclude)))
            line.push_back(i);
    std::stable_sort(line.begin(), line.end(), [&](int a, int b) { return m_words[a].Box.left < m_words[b].Box.left; });
    const int at = int(std::find(line.begin(), line.end(), from) - line.begin());
    const int maxGap = std::max(12, anchor.Height() * 6 / 5);
    const int maxWords = 6;
    int first = at, last = at;
    while (first > 0 && last - first + 1 < maxWords && m_words[line[first]].Box.left - m_words[line[first - 1]].Box.right <= maxGap)
        first--;
    while (direction == 0 && last + 1 < int(line.size()) && last - first + 1 < maxWords &&
        m_words[line[last + 1]].Box.left - m_words[line[last]].Box.right <= maxGap)
        last++;
    return std::vector<int>(line.begin() + first, line.begin() + last + 1);
}

TObj::CUnicodeString CTrainingPage::LabelOf(const TObj::CRect& rect, TObj::CRect* labelBox) const
{
    const std::vector<std::vector<int>> lines = LinesIn(rect);
    std::vector<int> inside;
    TObj::CRect firstLine;
    for (const std::vector<int>& line : lines)
        inside.insert(inside.end(), line.begin(), line.end());
    if (!lines.empty())
        for (int i : lines.front())
            firstLine |= m_words[i].Box;
    TObj::CRect value = Fit(rect);
    if (value.IsRectEmpty())
        value = rect;
    if (firstLine.IsRectEmpty())
        firstLine = value;
    const int h = letterHeight(inside);
    auto labelFrom = [&](const std::vector<int>& run) {
        TObj::CUnicodeString text;
        TObj::CRect box;
        for (int i : run) {
            if (!text.IsEmpty())
                text += u' ';
            text += m_words[i].Text;
            box |= m_words[i].Box;
        }
        if (labelBox)
            *labelBox = box;
        return text;
    };
    // Distances to the value in 64 bits: it may lie at an end of the range of int.
    const int64_t left = value.left, top = value.top, right = value.right;
    // Left of the value on its first line, within a few centimetres of print.
    int best = -1;
    int64_t bestGap = INT64_MAX;
    for (int i = 0; i < int(m_words.size()); i++) {
        const TObj::CRect& w = m_words[i].Box;
        if (!hasLetterOrDigit(m_words[i].Text) || IsHalfInside(w, rect) || w.right > left + h / 2 || !sameLine(w, firstLine))
            continue;
        const int64_t gap = left - w.right;
        if (gap <= 15 * h && gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    if (best >= 0) {
        const TObj::CUnicodeString label = labelFrom(wordRun(best, -1, rect));
        if (!NameFromLabel(label).IsEmpty())
            return label;
    }
    // Right above it, overlapping it across.
    best = -1;
    int bestBottom = INT_MIN;
    for (int i = 0; i < int(m_words.size()); i++) {
        const TObj::CRect& w = m_words[i].Box;
        if (!hasLetterOrDigit(m_words[i].Text) || IsHalfInside(w, rect) || w.bottom > top + h / 2 || top - w.bottom > 3 * h ||
            w.right <= left - h || w.left >= right + h)
            continue;
        if (w.bottom > bestBottom || (w.bottom == bestBottom && std::abs(w.left - left) < std::abs(m_words[best].Box.left - left))) {
            best = i;
            bestBottom = w.bottom;
        }
    }
    if (best >= 0) {
        const TObj::CUnicodeString label = labelFrom(wordRun(best, 0, rect));
        if (!NameFromLabel(label).IsEmpty())
            return label;
    }
    if (labelBox)
        labelBox->SetRectEmpty();
    return {};
}

TObj::CUnicodeString NameFromLabel(const TObj::CUnicodeString& label)
{
    TObj::CUnicodeString name;
    bool startWord = true, letters = false;
    for (int i = 0; i < label.Length(); i++) {
        const char16_t ch = label[i];
        if (isLetter(ch)) {
            letters = true;
            name += startWord && ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch;
            startWord = false;
        } else if (isDigit(ch) && !name.IsEmpty()) {
            name += ch;
            startWord = true;
        } else {
            startWord = true;
        }
    }
    return letters ? name : TObj::CUnicodeString();
}

} // namespace MorvathStudio::Training
