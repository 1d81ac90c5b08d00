/*
 * Turns a page analysis into bytes and back. The same serialize functions serve both directions:
 * the archive's mode decides whether a field is written out or filled in, so the order of the
 * calls is itself the stored format. Save runs them over a growing memory file and hands out its
 * bytes; Load runs them over the given bytes. After loading, the indices between words and lines
 * are checked first, then the boxes, and a failed check ends in ThrowBadArchive.
 */
#include "CPageAnalyzer.h"

#include "AnalysisErrors.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"

namespace FormLayout {

namespace {

// 2: words keep their letters.
const int ArchiveVersion = 2;

void serialize(TObj::CArchive& ar, TObj::CRect& r)
{
    ar.Serialize(r.left);
    ar.Serialize(r.top);
    ar.Serialize(r.right);
    ar.Serialize(r.bottom);
}

void serialize(TObj::CArchive& ar, TObj::CUnicodeString& text)
{
    if (ar.IsLoading())
        text = ar.ReadString();
    else
        ar.WriteString(text);
}

// Boxes read back must lie on (or near) the page they came from: consumers add and subtract
// corners in plain ints, which forged corners far out would overflow.
void checkStoredBoxes(TObj::CArchive& ar, const CPageAnalysis& a)
{
    // 1,048,576 pixels a side. This cap also bounds `reach` below at 2,097,216, so sums and
    // differences of two checked corners stay far inside an int.
    constexpr int largestPage = 1 << 20;
    auto sizeFits = [&](const TObj::CSize& s) { return s.cx >= 0 && s.cy >= 0 && s.cx <= largestPage && s.cy <= largestPage; };
    if (!sizeFits(a.PageSize) || !sizeFits(a.ImageSize))
        ar.ThrowBadArchive();
    // Deskewing and turning may carry a box a little past the page: allow a page's width around it.
    const int reach = 2 * std::max({a.PageSize.cx, a.PageSize.cy, a.ImageSize.cx, a.ImageSize.cy}) + 64;
    // Empty boxes pass, as left may equal right; inverted ones do not. With a longest side of 1000
    // pixels, `reach` is 2064 and corners from -2064 to 2064 are accepted.
    auto check = [&](const TObj::CRect& r) {
        if (r.left > r.right || r.top > r.bottom || r.left < -reach || r.top < -reach || r.right > reach || r.bottom > reach)
            ar.ThrowBadArchive();
    };
    check(a.Request.Area);
    check(a.RecognizedArea);
    for (const CAnalysisWord& w : a.Words) {
        check(w.Box);
        for (const CAnalysisLetter& l : w.Letters) check(l.Box);
    }
    for (const CAnalysisLine& l : a.Lines) check(l.Box);
    for (const CAnalysisSeparator& s : a.Separators) check(s.Box);
    for (const CAnalysisComponent& c : a.Components) check(c.Box);
    for (const CAnalysisWhiteGap& g : a.WhiteGaps) check(g.Box);
    for (const CAnalysisBarcode& b : a.Barcodes) check(b.Box);
}

// Items of a list: a count, then each item by `item`; every item takes at least `minBytes`.
template <typename T, typename F>
void serializeList(TObj::CArchive& ar, std::vector<T>& items, int minBytes, F item)
{
    // When storing, this is the real size; when loading, the archive overwrites it.
    int count = static_cast<int>(items.size());
    ar.Serialize(count);
    if (ar.IsLoading()) {
        // Must come before the assign: a negative count cast to size_t would ask for an enormous
        // list.
        ar.CheckCount(count, minBytes);
        // Items start from their defaults, so a field that an older archive does not hold keeps
        // its default value.
        items.assign(static_cast<size_t>(count), T());
    }
    for (T& it : items)
        item(it);
}

// A field added, dropped or moved here changes the format for reading and writing alike: raise
// ArchiveVersion and make the field depend on `version`, as the letters do.
void serialize(TObj::CArchive& ar, CPageAnalysis& a)
{
    const int version = ar.SerializeVersion(ArchiveVersion);
    if (version < 1)
        ar.ThrowBadArchive();
    CPageAnalysisRequest& q = a.Request;
    serializeList(ar, q.Languages, 1, [&](TObj::CUnicodeString& s) { serialize(ar, s); });
    ar.Serialize(q.TextTypes);
    ar.Serialize(q.RecognitionMode);
    serialize(ar, q.Area);
    ar.Serialize(q.Extract2DBarcodes);
    ar.Serialize(q.Recognize);
    ar.Serialize(q.DetectRotation);
    ar.Serialize(q.DetectUpsideDown);
    ar.Serialize(q.Deskew);
    ar.Serialize(a.ImageSize.cx);
    ar.Serialize(a.ImageSize.cy);
    ar.Serialize(a.XResolution);
    ar.Serialize(a.YResolution);
    ar.Serialize(a.PageSize.cx);
    ar.Serialize(a.PageSize.cy);
    ar.Serialize(a.Orientation);
    ar.Serialize(a.OrientationConfidence);
    ar.Serialize(a.Skew);
    ar.Serialize(a.AppliedQuarterTurns);
    ar.Serialize(a.AppliedDeskew);
    serialize(ar, a.RecognizedArea);
    serializeList(ar, a.Words, 20, [&](CAnalysisWord& w) {
        serialize(ar, w.Box);
        serialize(ar, w.Text);
        ar.Serialize(w.Confidence);
        ar.Serialize(w.Line);
        // Version 1 archives go straight on to the next word here; reading letters from them would
        // take that word's bytes for a count. Their words load with no letters.
        if (version >= 2)
            serializeList(ar, w.Letters, 20, [&](CAnalysisLetter& l) {
                serialize(ar, l.Box);
                serialize(ar, l.Text);
                ar.Serialize(l.Confidence);
            });
    });
    serializeList(ar, a.Lines, 20, [&](CAnalysisLine& l) {
        serialize(ar, l.Box);
        serialize(ar, l.Text);
        ar.Serialize(l.FirstWord);
        ar.Serialize(l.WordCount);
    });
    serializeList(ar, a.Separators, 20, [&](CAnalysisSeparator& s) {
        serialize(ar, s.Box);
        ar.Serialize(s.Vertical);
        ar.Serialize(s.Thickness);
    });
    serializeList(ar, a.Components, 20, [&](CAnalysisComponent& c) {
        serialize(ar, c.Box);
        ar.Serialize(c.Class);
        ar.Serialize(c.Ink);
    });
    serializeList(ar, a.WhiteGaps, 17, [&](CAnalysisWhiteGap& g) {
        serialize(ar, g.Box);
        ar.Serialize(g.Vertical);
    });
    serializeList(ar, a.Barcodes, 20, [&](CAnalysisBarcode& b) {
        serialize(ar, b.Box);
        serialize(ar, b.Type);
        serialize(ar, b.Text);
        ar.Serialize(b.Orientation);
        ar.Serialize(b.TwoDimensional);
    });
    serializeList(ar, a.Warnings, 1, [&](TObj::CUnicodeString& s) { serialize(ar, s); });
    if (ar.IsLoading()) {
        // Indices between lists must hold, or a consumer would read past an end.
        const int words = static_cast<int>(a.Words.size()), lines = static_cast<int>(a.Lines.size());
        // With 3 lines, -1 to 2 pass and 3 is refused, so users of Line must expect -1.
        for (const CAnalysisWord& w : a.Words)
            if (w.Line < -1 || w.Line >= lines)
                ar.ThrowBadArchive();
        // Subtracting avoids the overflow that FirstWord + WordCount could cause. With 10 words, a
        // line from 8 with 2 words passes (8 > 8 is false), with 3 it fails (8 > 7).
        for (const CAnalysisLine& l : a.Lines)
            if (l.FirstWord < 0 || l.WordCount < 0 || l.FirstWord > words - l.WordCount)
                ar.ThrowBadArchive();
        checkStoredBoxes(ar, a);
    }
}

} // namespace

std::vector<uint8_t> CPageAnalyzer::Save(const CPageAnalysis& analysis) const
{
    TObj::CMemoryFile file(TObj::CUnicodeString("page analysis"));
    {
        TObj::CArchive ar(file, TObj::CArchive::Store);
        // The shared function takes a changeable reference because loading fills it; when storing,
        // the branches that assign strings and lists are skipped.
        serialize(ar, const_cast<CPageAnalysis&>(analysis));
        // The archive is closed and gone before the file's bytes are taken below.
        ar.Close();
    }
    return file.Data();
}

CPageAnalysis CPageAnalyzer::Load(const std::vector<uint8_t>& bytes) const
{
    TObj::CMemoryFile file(bytes.data(), static_cast<int64_t>(bytes.size()), TObj::CUnicodeString("page analysis"));
    TObj::CArchive ar(file, TObj::CArchive::Load);
    CPageAnalysis analysis;
    // An exception from here leaves Load before the return, so the caller never gets a half-read
    // analysis.
    serialize(ar, analysis);
    return analysis;
}

} // namespace FormLayout
