#include "OuterPoints.h"

#include <algorithm>
#include <string_view>

#include "MorvathStudio/Types.h"

namespace MorvathStudio::Matching {

namespace {

bool isPoint(char16_t c)
{
    return std::u16string_view(u".,").find(c) != std::u16string_view::npos;
}

// `word`'s box without its outermost punctuation mark on the left (`left`) or right side, when
// the word holds other ink beside it.
TObj::CRect withoutEndMark(const CPageContent& page, const TObj::CRect& word, bool left)
{
    const CImageObject* end = nullptr;
    for (const CImageObject& o : page.ImageObjects)
        if (o.Kind != IOT_Picture && word.PtInRect(o.Box.CenterPoint())
            && (!end || (left ? o.Box.left < end->Box.left : o.Box.right > end->Box.right)))
            end = &o;
    if (!end || end->Kind != IOT_PunctuationMark)
        return word;
    bool any = false;
    int edge = left ? word.right : word.left;
    for (const CImageObject& o : page.ImageObjects) {
        if (&o == end || o.Kind == IOT_Picture || !word.PtInRect(o.Box.CenterPoint()))
            continue;
        any = true;
        edge = left ? std::min(edge, o.Box.left) : std::max(edge, o.Box.right);
    }
    // The rest of the word's ink must lie clear of the mark: a point inside the word is its own.
    if (!any || (left ? edge < end->Box.right : edge > end->Box.left))
        return word;
    TObj::CRect box = word;
    (left ? box.left : box.right) = edge;
    return box;
}

} // namespace

CWordRun WithoutOuterPoints(const CPageContent& page, const CWordRun& run)
{
    // Points and the spaces after or before them (a point read as a word of its own).
    size_t first = 0, last = run.Text.size();
    while (first < last && (isPoint(run.Text[first]) || (first > 0 && run.Text[first] == u' ')))
        first++;
    while (last > first && (isPoint(run.Text[last - 1]) || (last < run.Text.size() && run.Text[last - 1] == u' ')))
        last--;
    if (first == 0 && last == run.Text.size())
        return run;
    CWordRun trimmed = run;
    trimmed.Text = run.Text.substr(first, last - first);
    auto onlyPoints = [&](int w) { return std::all_of(page.Words[w].Text.begin(), page.Words[w].Text.end(), isPoint); };
    while (trimmed.Words.size() > 1 && onlyPoints(trimmed.Words.front()))
        trimmed.Words.erase(trimmed.Words.begin());
    while (trimmed.Words.size() > 1 && onlyPoints(trimmed.Words.back()))
        trimmed.Words.pop_back();
    for (size_t i = 0; i < trimmed.Words.size(); i++) {
        const CWord& word = page.Words[trimmed.Words[i]];
        TObj::CRect box = word.Box;
        if (i == 0 && first > 0 && !word.Text.empty() && isPoint(word.Text.front()))
            box = withoutEndMark(page, box, true);
        if (i + 1 == trimmed.Words.size() && last < run.Text.size() && !word.Text.empty() && isPoint(word.Text.back()))
            box = withoutEndMark(page, box, false);
        trimmed.Box = i == 0 ? box : (trimmed.Box | box);
    }
    return trimmed;
}

} // namespace MorvathStudio::Matching
