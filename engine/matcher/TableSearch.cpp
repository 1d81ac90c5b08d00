#include "TableSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "SearchGeometry.h"
#include "TextSearch.h"
#include "ValueRecognisers.h"

namespace MorvathStudio::Matching {

namespace {

// A point turned into the frame of the header line (small angles: a shear is close enough).
struct CFrame {
    double Slope = 0;
    double X(double x, double y) const { return x + Slope * y; }
    double Y(double x, double y) const { return y - Slope * x; }
};

struct CUprightWord {
    int Index = 0;
    double X = 0, Y = 0;       // centre in the header's frame
    double Left = 0, Right = 0, Height = 0;
};

struct CHeaderFind {
    int Column = 0;
    TObj::CRect Box;
    double Quality = 0;
};

TObj::CRect unite(const TObj::CRect& a, const TObj::CRect& b)
{
    return a.IsRectEmpty() ? b : (b.IsRectEmpty() ? a : (a | b));
}

std::vector<CHeaderFind> headerCandidates(const CPageContent& page, const CTableSearchOptions& options, const TObj::CRect& area)
{
    std::vector<CHeaderFind> finds;
    for (size_t c = 0; c < options.Columns.size(); c++) {
        const CTableColumnSearch& column = options.Columns[c];
        if (column.HasHeaderBox && !column.HeaderBox.IsRectEmpty() && LiesIn(column.HeaderBox, area))
            finds.push_back({static_cast<int>(c), column.HeaderBox, std::clamp(column.HeaderBoxQuality, 1e-6, 1.0)});
        for (const std::u16string& keyword : column.Keywords) {
            if (FoldText(keyword, false).find_first_not_of(u' ') == std::u16string::npos)
                continue;
            CTextSearchOptions search;
            search.Text = keyword;
            search.WholeWords = column.WholeWords;
            search.MultilineAllowed = column.Multiline;
            search.MaxErrorPart = 0.25;
            for (const CTextMatch& m : FindText(page, search, [&](const TObj::CRect& box) { return LiesIn(box, area); }))
                finds.push_back({static_cast<int>(c), m.Run.Box, m.Quality});
        }
    }
    return finds;
}

// Whether the columns of a header band stand as the order rules and fixed sets say.
bool orderAllowed(const std::vector<CHeaderFind>& band, const CTableSearchOptions& options)
{
    std::vector<std::pair<int, int>> placed;   // x, column
    for (const CHeaderFind& f : band)
        if (f.Quality > 0)
            placed.push_back({f.Box.left, f.Column});
    if (options.CompleteFromKnown && !placed.empty())
        for (size_t c = 0; c < options.KnownLeft.size() && c < options.KnownRight.size(); c++)
            if (options.KnownLeft[c] >= 0 && options.KnownRight[c] > options.KnownLeft[c] &&
                std::none_of(placed.begin(), placed.end(), [&](const auto& p) { return p.second == static_cast<int>(c); }))
                placed.push_back({options.KnownLeft[c], static_cast<int>(c)});
    std::sort(placed.begin(), placed.end());
    std::vector<int> sequence;
    for (const auto& p : placed)
        sequence.push_back(p.second);
    for (const std::vector<int>& rule : options.OrderRules) {
        int last = -1;
        for (int column : rule) {
            const auto at = std::find(sequence.begin(), sequence.end(), column);
            if (at == sequence.end())
                continue;
            const int position = static_cast<int>(at - sequence.begin());
            if (position < last)
                return false;
            last = position;
        }
    }
    if (options.FixedSets.empty())
        return true;
    return std::find(options.FixedSets.begin(), options.FixedSets.end(), sequence) != options.FixedSets.end();
}

struct CHeaderBand {
    std::vector<CHeaderFind> Parts;   // per column; quality 0 where not found
    double Score = 0;                 // the sum of the parts' qualities
    int Found = 0;
    TObj::CRect Box;
};

// The header lines: around each find, the band holding the best find of each column. Parts may
// drift vertically by the slope of a page skewed up to a little over two degrees. Best first
// (most columns, then the higher line); of bands on one line only the best stays.
std::vector<CHeaderBand> headerBands(const std::vector<CHeaderFind>& finds, const CTableSearchOptions& options)
{
    std::vector<CHeaderBand> bands;
    for (const CHeaderFind& anchor : finds) {
        CHeaderBand band;
        band.Parts.resize(options.Columns.size());
        const TObj::CPoint a = anchor.Box.CenterPoint();
        for (const CHeaderFind& f : finds) {
            const TObj::CPoint p = f.Box.CenterPoint();
            const double tolerance = std::max<double>(anchor.Box.Height(), 0.042 * std::abs(p.x - a.x));
            if (std::abs(p.y - a.y) > tolerance)
                continue;
            CHeaderFind& slot = band.Parts[f.Column];
            if (f.Quality > slot.Quality)
                slot = f;
        }
        if (!orderAllowed(band.Parts, options))
            continue;
        for (const CHeaderFind& f : band.Parts)
            if (f.Quality > 0) {
                band.Score += f.Quality;
                band.Found++;
                band.Box = unite(band.Box, f.Box);
            }
        bands.push_back(std::move(band));
    }
    // Scores within a millionth are a tie, which the higher line wins.
    auto rank = [](const CHeaderBand& b) { return std::llround(b.Score * 1e6); };
    std::stable_sort(bands.begin(), bands.end(), [&](const CHeaderBand& a, const CHeaderBand& b) {
        return rank(a) != rank(b) ? rank(a) > rank(b) : a.Box.CenterPoint().y < b.Box.CenterPoint().y;
    });
    std::vector<CHeaderBand> kept;
    for (CHeaderBand& b : bands) {
        const bool sameLine = std::any_of(kept.begin(), kept.end(), [&](const CHeaderBand& k) {
            return std::min(k.Box.bottom, b.Box.bottom) > std::max(k.Box.top, b.Box.top);
        });
        if (!sameLine)
            kept.push_back(std::move(b));
    }
    return kept;
}

// Where another header line like `band` stands below it (the top of the highest), or none.
double nextHeaderTop(const std::vector<CHeaderBand>& bands, const CHeaderBand& band)
{
    double top = std::numeric_limits<double>::infinity();
    if (band.Found < 2)
        return top;
    for (const CHeaderBand& other : bands)
        if (other.Box.top > band.Box.bottom && other.Found >= 2 && other.Found * 4 >= band.Found * 3 && other.Score >= 0.6 * band.Score)
            top = std::min(top, static_cast<double>(other.Box.top));
    return top;
}

double fitSlope(const std::vector<CHeaderFind>& parts, double fallback)
{
    // A heading over two lines counts by its first line, as tall as the others.
    std::vector<int> heights;
    for (const CHeaderFind& f : parts)
        if (f.Quality > 0)
            heights.push_back(f.Box.Height());
    if (heights.empty())
        return fallback;
    // The lower middle: of one short and one tall heading, the short one is a line.
    std::nth_element(heights.begin(), heights.begin() + (heights.size() - 1) / 2, heights.end());
    const int lineHeight = heights[(heights.size() - 1) / 2];
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, minX = 1e18, maxX = -1e18;
    for (const CHeaderFind& f : parts) {
        if (f.Quality <= 0)
            continue;
        const double x = (f.Box.left + f.Box.right) / 2.0;
        const double y = f.Box.Height() > 1.5 * lineHeight ? f.Box.top + lineHeight : f.Box.bottom;
        n++, sx += x, sy += y, sxx += x * x, sxy += x * y;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
    }
    if (n < 2 || maxX - minX < 300)
        return fallback;
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

bool hasLetterOrDigit(const std::u16string& text)
{
    return std::any_of(text.begin(), text.end(), [](char16_t ch) {
        return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= 0xC0 && !(ch >= 0x2000 && ch <= 0x206F));
    });
}

// Whether the line starts with a stop word: exactly, or, ending at a word's end, read as fuzzily
// as a keyword (a quarter of its letters may be wrong, none in a word of three letters or fewer;
// the line's words may be a letter longer or shorter where recognition split or dropped one).
bool startsWithStopWord(const std::u16string& line, const std::vector<std::u16string>& stopWords)
{
    const std::u16string folded = FoldText(line, false);
    for (const std::u16string& word : stopWords) {
        const std::u16string w = FoldText(word, false);
        if (w.empty() || w == u" ")
            continue;
        if (folded.compare(0, w.size(), w) == 0)
            return true;
        const double allowed = w.size() > 3 ? 0.25 * static_cast<double>(w.size()) : 0;
        for (size_t length : {w.size(), w.size() - 1, w.size() + 1}) {
            const bool wordEnd = length == folded.size() || (length < folded.size() && folded[length] == u' ');
            if (allowed > 0 && wordEnd && EditDistance(std::u16string_view(folded).substr(0, length), w) <= allowed)
                return true;
        }
    }
    return false;
}

// Reads a cell as its column asks; an empty cell never fits.
// `expression` is the column's expression compiled once for all its cells.
void checkContent(CTableCell& cell, const CTableColumnSearch& column, const std::shared_ptr<const CLayoutExpression>& expression)
{
    cell.Value = cell.Text;
    if (!column.CheckContent)
        return;
    int words = cell.Text.empty() ? 0 : 1;
    for (char16_t ch : cell.Text)
        words += ch == u' ';
    CValue value;
    switch (column.ContentType) {
    case TCCT_Currency:
        value = ReadAmount(cell.Text, CAmountFormat());
        break;
    case TCCT_Date: {
        CDateFormat format;
        format.Orders = DF_DayMonthYear | DF_MonthDayYear | DF_YearMonthDay;
        format.Months = MF_NoLeadingZero | MF_LeadingZero | MF_Word;
        value = ReadDate(cell.Text, format);
        break;
    }
    case TCCT_RegularExpression: {
        CStringFormat format;
        format.UseExpression = true;
        format.Expression = column.Expression;
        format.Compiled = expression;
        format.Length = {1, 1, 2147483647, 2147483647};
        format.Words = {1, 1, 2147483647, 2147483647};
        value = ReadString(cell.Text, words, format);
        break;
    }
    case TCCT_Number: {
        CAmountFormat format;
        format.Names.clear();
        format.MissingNamePenalty = 0;
        format.MinValue = -1e15;
        format.MaxValue = 1e15;
        value = ReadAmount(cell.Text, format);
        break;
    }
    default:
        value.Found = !cell.Text.empty();
        value.Value = cell.Text;
        break;
    }
    cell.Fits = value.Found;
    if (value.Found)
        cell.Value = value.Value;
}

// The top and bottom of a line in the header's frame.
std::pair<double, double> lineExtent(const std::vector<CUprightWord>& line)
{
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (const CUprightWord& w : line) {
        top = std::min(top, w.Y - w.Height / 2);
        bottom = std::max(bottom, w.Y + w.Height / 2);
    }
    return {top, bottom};
}

using TRowLines = std::vector<const std::vector<CUprightWord>*>;

// The last row ends where what follows the table begins: nothing but the next row ends it, so
// the lines under it are its own only while they follow as closely as the lines of the other
// rows follow each other (or, with no row of several lines to learn from, within a line's
// height), and none lies below a ruling line that closes the table.
void trimLastRow(std::vector<TRowLines>& rows, const CPageContent& page, const CFrame& frame)
{
    TRowLines& last = rows.back();
    if (last.size() < 2)
        return;
    std::vector<double> rowGaps;   // the widest gap between the lines of each other row
    for (size_t r = 0; r + 1 < rows.size(); r++) {
        double widest = -1, bottom = lineExtent(*rows[r].front()).second;
        for (size_t l = 1; l < rows[r].size(); l++) {
            const auto [top, lineBottom] = lineExtent(*rows[r][l]);
            widest = std::max(widest, top - bottom);
            bottom = std::max(bottom, lineBottom);
        }
        if (widest >= 0)
            rowGaps.push_back(widest);
    }
    const auto [firstTop, firstBottom] = lineExtent(*last.front());
    const double lineHeight = firstBottom - firstTop;
    double allowed = lineHeight;
    if (!rowGaps.empty()) {
        std::nth_element(rowGaps.begin(), rowGaps.begin() + rowGaps.size() / 2, rowGaps.end());
        allowed = std::max(1.5 * rowGaps[rowGaps.size() / 2], 0.5 * lineHeight);
    }
    double bottom = firstBottom;
    for (size_t l = 1; l < last.size(); l++) {
        // Not a structured binding: the lambda below reads `top`, which clang before 16 cannot capture.
        const std::pair<double, double> extent = lineExtent(*last[l]);
        const double top = extent.first, lineBottom = extent.second;
        double left = std::numeric_limits<double>::infinity(), right = -left;
        for (const CUprightWord& w : *last[l])
            left = std::min(left, w.Left), right = std::max(right, w.Right);
        const bool ruled = std::any_of(page.Separators.begin(), page.Separators.end(), [&](const CSeparatorLine& s) {
            if (s.Direction != 1 || s.Box.Width() < 300)
                return false;
            const TObj::CPoint p = s.Box.CenterPoint();
            const double y = frame.Y(p.x, p.y);
            return y > bottom && y < top && frame.X(s.Box.left, p.y) < right && frame.X(s.Box.right, p.y) > left;
        });
        if (top - bottom > allowed || ruled) {
            last.resize(l);
            return;
        }
        bottom = std::max(bottom, lineBottom);
    }
}

} // namespace

namespace {

// The table under one header line (or, with an empty one, in the known columns), its body ending
// at `nextHeader` at the latest.
CFoundTable readTable(const CPageContent& page, const CTableSearchOptions& options, const TObj::CRect& area,
    std::vector<CHeaderFind> header, double nextHeader)
{
    CFoundTable table;
    const size_t columnCount = options.Columns.size();
    table.HeaderParts.assign(columnCount, TObj::CRect());
    table.ColumnLeft.assign(columnCount, -1);
    table.ColumnRight.assign(columnCount, -1);
    if (columnCount == 0)
        return table;

    double quality = 1, keywordQuality = 0;
    int found = 0;
    header.resize(columnCount);
    for (size_t c = 0; c < header.size(); c++) {
        if (header[c].Quality > 0) {
            table.HeaderParts[c] = header[c].Box;
            table.Header = unite(table.Header, header[c].Box);
            keywordQuality += header[c].Quality;
            found++;
        } else {
            quality *= 1 - std::clamp(options.Columns[c].MissingKeywordPenalty, 0.0, 1.0);
        }
    }
    // Without a header the columns known from elsewhere serve, read from the top of the area.
    const bool known = options.KnownLeft.size() == columnCount && options.KnownRight.size() == columnCount &&
        std::any_of(options.KnownLeft.begin(), options.KnownLeft.end(), [](int x) { return x >= 0; });
    if (found == 0 && !known)
        return table;
    table.HeaderFound = found > 0;
    quality = table.HeaderFound ? quality * keywordQuality / found : 1;
    table.HeaderQuality = quality;

    CFrame frame;
    frame.Slope = fitSlope(header, std::tan(page.SkewDegrees * 3.14159265358979 / 180));
    table.SkewSlope = frame.Slope;

    auto isDetection = [&](int c) {
        return std::find(options.MasterColumns.begin(), options.MasterColumns.end(), c) != options.MasterColumns.end();
    };
    // The columns found, left to right in the header's frame.
    std::vector<int> order;
    double headerBottom = -1e18;
    const double areaMiddle = (area.left + area.right) / 2.0;
    if (table.HeaderFound) {
        for (size_t c = 0; c < columnCount; c++)
            if (!table.HeaderParts[c].IsRectEmpty()) {
                order.push_back(static_cast<int>(c));
                const TObj::CRect& b = table.HeaderParts[c];
                headerBottom = std::max(headerBottom, frame.Y((b.left + b.right) / 2.0, b.bottom));
            } else if (known && (options.CompleteFromKnown || isDetection(static_cast<int>(c))) && options.KnownLeft[c] >= 0 &&
                       options.KnownRight[c] > options.KnownLeft[c]) {
                // A detection column whose heading is missing still carries the rows where its
                // place is known without it.
                order.push_back(static_cast<int>(c));
            }
    } else {
        for (size_t c = 0; c < columnCount; c++)
            if (options.KnownLeft[c] >= 0 && options.KnownRight[c] > options.KnownLeft[c])
                order.push_back(static_cast<int>(c));
        headerBottom = frame.Y(areaMiddle, area.top) - 1;
        // Bounds that hold nothing (a left bound right of the right one) place no column.
        if (order.empty()) {
            table.HeaderFound = false;
            return table;
        }
    }
    auto partLeft = [&](int c) {
        if (table.HeaderParts[c].IsRectEmpty())
            return frame.X(options.KnownLeft[c], area.top);
        const TObj::CRect& b = table.HeaderParts[c];
        return frame.X(b.left, (b.top + b.bottom) / 2.0);
    };
    auto partRight = [&](int c) {
        if (table.HeaderParts[c].IsRectEmpty())
            return frame.X(options.KnownRight[c], area.top);
        const TObj::CRect& b = table.HeaderParts[c];
        return frame.X(b.right, (b.top + b.bottom) / 2.0);
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return partLeft(a) < partLeft(b); });

    // Where the table ends: the footer below the header, else the end of the area.
    double bodyBottom = frame.Y((area.left + area.right) / 2.0, area.bottom);
    if (nextHeader < bodyBottom && frame.Y(areaMiddle, nextHeader) - 1 < bodyBottom) {
        bodyBottom = frame.Y(areaMiddle, nextHeader) - 1;
        table.EndedAtHeader = true;
    }
    if (options.HasFooterBox && !options.FooterBox.IsRectEmpty()) {
        const TObj::CPoint p = options.FooterBox.CenterPoint();
        if (frame.Y(p.x, options.FooterBox.top) > headerBottom) {
            table.Footer = options.FooterBox;
            table.EndedAtFooter = true;
            table.EndedAtHeader = false;
            bodyBottom = std::min(bodyBottom, frame.Y(p.x, options.FooterBox.top));
        }
    }
    for (const std::u16string& keyword : options.FooterKeywords) {
        if (FoldText(keyword, false).find_first_not_of(u' ') == std::u16string::npos)
            continue;
        CTextSearchOptions search;
        search.Text = keyword;
        search.WholeWords = options.FooterWholeWords;
        search.MaxErrorPart = 0.25;
        const TObj::CRect footerArea = options.HasFooterArea ? (area & options.FooterArea) : area;
        for (const CTextMatch& m : FindText(page, search, [&](const TObj::CRect& box) { return LiesIn(box, footerArea); })) {
            const TObj::CPoint p = m.Run.Box.CenterPoint();
            const double top = frame.Y(p.x, m.Run.Box.top);
            if (top > headerBottom && top < bodyBottom) {
                bodyBottom = top;
                table.Footer = m.Run.Box;
                table.EndedAtFooter = true;
                table.EndedAtHeader = false;
            }
        }
    }

    // The words of the body in the header's frame, grouped into lines.
    std::vector<CUprightWord> words;
    for (size_t i = 0; i < page.Words.size(); i++) {
        const CWord& w = page.Words[i];
        if (!LiesIn(w.Box, area))
            continue;
        const TObj::CPoint p = w.Box.CenterPoint();
        CUprightWord u{static_cast<int>(i), frame.X(p.x, p.y), frame.Y(p.x, p.y), frame.X(w.Box.left, p.y), frame.X(w.Box.right, p.y),
            static_cast<double>(w.Box.Height())};
        if (u.Y - u.Height / 2 >= headerBottom - 2 && u.Y + u.Height / 2 <= bodyBottom + 2)
            words.push_back(u);
    }
    std::sort(words.begin(), words.end(), [](const CUprightWord& a, const CUprightWord& b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); });
    std::vector<std::vector<CUprightWord>> lines;
    double lineY = 0, lineHeight = 0;
    for (const CUprightWord& w : words) {
        if (lines.empty() || std::abs(w.Y - lineY) > 0.5 * std::max(lineHeight, w.Height)) {
            lines.push_back({});
            lineY = w.Y, lineHeight = w.Height;
        }
        lines.back().push_back(w);
        const double n = static_cast<double>(lines.back().size());
        lineY += (w.Y - lineY) / n;
        lineHeight += (w.Height - lineHeight) / n;
    }
    for (auto& line : lines)
        std::sort(line.begin(), line.end(), [](const CUprightWord& a, const CUprightWord& b) { return a.X < b.X; });
    for (size_t l = 0; l < lines.size(); l++) {
        std::u16string text;
        for (const CUprightWord& w : lines[l])
            text += (text.empty() ? u"" : u" ") + page.Words[w.Index].Text;
        if (startsWithStopWord(text, options.StopWords)) {
            const TObj::CRect& first = page.Words[lines[l].front().Index].Box;
            table.Footer = first;
            table.EndedAtFooter = false;
            table.EndedAtHeader = false;
            lines.resize(l);
            break;
        }
    }

    // Column bounds: a ruling line between two header parts, else the run of x covered by the
    // fewest body words in the gap between them.
    const double inf = 1e18;
    std::vector<double> left(columnCount, inf), right(columnCount, -inf);
    for (size_t k = 0; k < order.size(); k++) {
        const int c = order[k];
        left[c] = k == 0 ? -inf : left[c];
        if (k + 1 == order.size()) {
            right[c] = inf;
            break;
        }
        const int d = order[k + 1];
        if (!table.HeaderFound) {
            // Known columns already split the gaps between them.
            right[c] = partRight(c);
            left[d] = partLeft(d);
            continue;
        }
        if (table.HeaderParts[c].IsRectEmpty() || table.HeaderParts[d].IsRectEmpty()) {
            // A column completed from its known bounds keeps its bound beside a heading found.
            const double split = table.HeaderParts[c].IsRectEmpty() ? partRight(c) : partLeft(d);
            right[c] = split;
            left[d] = split;
            continue;
        }
        const double from = partRight(c), to = partLeft(d);
        double split = (from + to) / 2;
        bool ruled = false;
        for (const CSeparatorLine& s : page.Separators) {
            if (s.Direction != 0)
                continue;
            const TObj::CPoint p = s.Box.CenterPoint();
            const double x = frame.X(p.x, p.y);
            if (x >= from - 10 && x <= to + 10 && frame.Y(p.x, s.Box.bottom) > headerBottom) {
                split = x;
                ruled = true;
                break;
            }
        }
        if (!ruled && to - from > 4) {
            const int steps = static_cast<int>(to - from);
            std::vector<int> cover(steps, 0);
            for (const auto& line : lines)
                for (const CUprightWord& w : line)
                    for (int x = std::max(0, static_cast<int>(w.Left - from)); x < std::min(steps, static_cast<int>(w.Right - from) + 1); x++)
                        cover[x]++;
            const int least = *std::min_element(cover.begin(), cover.end());
            int bestStart = 0, bestLength = 0;
            for (int x = 0; x < steps;) {
                if (cover[x] != least) { x++; continue; }
                int end = x;
                while (end < steps && cover[end] == least) end++;
                if (end - x > bestLength) bestStart = x, bestLength = end - x;
                x = end;
            }
            split = from + bestStart + bestLength / 2.0;
        }
        right[c] = split;
        left[d] = split;
    }
    for (int c : order) {
        const CTableColumnSearch& col = options.Columns[c];
        if (col.HasBounds) {
            left[c] = std::max(left[c], static_cast<double>(col.Lower));
            right[c] = std::min(right[c], static_cast<double>(col.Upper));
        }
        const double y = table.HeaderFound ? (table.Header.top + table.Header.bottom) / 2.0 : static_cast<double>(area.top);
        table.ColumnLeft[c] = static_cast<int>(std::lround(std::max<double>(left[c], frame.X(area.left, y)) - frame.Slope * y));
        table.ColumnRight[c] = static_cast<int>(std::lround(std::min<double>(right[c], frame.X(area.right, y)) - frame.Slope * y));
    }
    auto columnOf = [&](const CUprightWord& w) {
        for (int c : order)
            if (w.X >= left[c] && w.X < right[c])
                return c;
        return -1;
    };

    // Rows: each line, or lines gathered around the lines that carry text in the master columns:
    // the detection columns placed here (by their heading or by bounds known without one). A
    // detection column without a place leaves the rows to the others, or to the first column,
    // and the table says so.
    std::vector<int> masters;
    for (int c : options.MasterColumns)
        if (std::find(order.begin(), order.end(), c) != order.end())
            masters.push_back(c);
        else
            table.DetectionColumnMissing = true;
    if (masters.empty())
        masters.push_back(order.front());
    std::vector<std::vector<const std::vector<CUprightWord>*>> rows, pending(1);
    for (const auto& line : lines) {
        bool inColumns = false;
        std::vector<bool> has(columnCount, false);
        for (const CUprightWord& w : line) {
            // A speck read as a mark ("." or "'") neither starts a row nor makes a line.
            const int c = hasLetterOrDigit(page.Words[w.Index].Text) ? columnOf(w) : -1;
            if (c >= 0) has[c] = true, inColumns = true;
        }
        if (!inColumns)
            continue;
        bool anchor = true;
        for (int c : masters)
            anchor = anchor && has[c];
        if (options.Rows == TRowMode::EachLine) {
            rows.push_back({&line});
        } else if (options.Rows == TRowMode::ByMasterColumn && options.MasterAtBottom) {
            pending.back().push_back(&line);
            if (anchor) {
                rows.push_back(pending.back());
                pending.back().clear();
            }
        } else if (anchor) {
            rows.push_back({&line});
        } else if (!rows.empty()) {
            // A line without the detection columns' text (an item's second line, its code, its
            // tax rate) is part of the row above, in its text as in its box.
            rows.back().push_back(&line);
        }
    }

    if (!rows.empty() && !(options.Rows == TRowMode::ByMasterColumn && options.MasterAtBottom))
        trimLastRow(rows, page, frame);
    double rowsBottom = -inf;
    std::vector<std::pair<double, double>> extents;
    for (const auto& row : rows) {
        CTableRow out;
        out.Cells.resize(columnCount);
        double top = inf, bottom = -inf;
        for (const auto* line : row)
            for (const CUprightWord& w : *line) {
                top = std::min(top, w.Y - w.Height / 2);
                bottom = std::max(bottom, w.Y + w.Height / 2);
                const TObj::CRect& box = page.Words[w.Index].Box;
                out.Box = unite(out.Box, box);
                const int c = columnOf(w);
                if (c < 0)
                    continue;
                CTableCell& cell = out.Cells[c];
                cell.Box = unite(cell.Box, box);
                cell.Text += (cell.Text.empty() ? u"" : u" ") + page.Words[w.Index].Text;
            }
        extents.push_back({top, bottom});
        rowsBottom = std::max(rowsBottom, bottom);
        table.Body = unite(table.Body, out.Box);
        table.Rows.push_back(std::move(out));
    }
    // Content checks: each column loses its penalty times the share of its cells that do not fit.
    for (int c : order) {
        const CTableColumnSearch& column = options.Columns[c];
        std::shared_ptr<const CLayoutExpression> expression;
        if (column.CheckContent && column.ContentType == TCCT_RegularExpression)
            if (std::optional<CLayoutExpression> e = CompileLayoutExpression(column.Expression))
                expression = std::make_shared<const CLayoutExpression>(std::move(*e));
        int misfits = 0;
        for (CTableRow& row : table.Rows) {
            checkContent(row.Cells[c], column, expression);
            misfits += !row.Cells[c].Fits;
        }
        if (column.CheckContent && !table.Rows.empty())
            quality *= 1 - std::clamp(column.MissingContentPenalty, 0.0, 1.0) * misfits / double(table.Rows.size());
    }
    table.BodyQuality = table.HeaderQuality > 0 ? quality / table.HeaderQuality : 0;
    if (table.Rows.empty()) {
        table.Result = CFoundTable::NoRows;
        table.Box = table.Header;
        return table;
    }
    // A row's band starts in the gap just above its first line, so lines that make no row of
    // their own (an item's second line where each row is one line) stay in the band of the row
    // they follow, not cut through halfway to the next row.
    const double bodyLeft = table.Body.left;
    for (size_t r = 1; r < extents.size(); r++) {
        double above = extents[r - 1].second;
        for (const auto& line : lines) {
            const auto [top, bottom] = lineExtent(line);
            if (top < extents[r].first && bottom <= extents[r].first)
                above = std::max(above, bottom);
        }
        const double y = (above + extents[r].first) / 2;
        table.RowSeparators.push_back(static_cast<int>(std::lround(y + frame.Slope * bodyLeft)));
    }
    table.Result = CFoundTable::Found;
    table.Quality = quality;
    table.Box = unite(unite(table.Header, table.Body), table.Footer);
    return table;
}

} // namespace

std::vector<CFoundTable> FindTables(const CPageContent& page, const CTableSearchOptions& options, const TObj::CRect& area, int maxHeaders)
{
    const std::vector<CHeaderBand> bands =
        headerBands(headerCandidates(page, options, options.HasHeaderArea ? (area & options.HeaderArea) : area), options);
    std::vector<CFoundTable> tables;
    if (bands.empty()) {
        tables.push_back(readTable(page, options, area, {}, std::numeric_limits<double>::infinity()));
        return tables;
    }
    for (size_t b = 0; b < bands.size() && static_cast<int>(b) < std::max(1, maxHeaders); b++) {
        // A weak line of headings is no table beside a good one.
        if (b > 0 && bands[b].Score < 0.5 * bands[0].Score)
            break;
        tables.push_back(readTable(page, options, area, bands[b].Parts, nextHeaderTop(bands, bands[b])));
    }
    return tables;
}

CFoundTable FindTable(const CPageContent& page, const CTableSearchOptions& options, const TObj::CRect& area)
{
    return FindTables(page, options, area, 1).front();
}

} // namespace MorvathStudio::Matching
