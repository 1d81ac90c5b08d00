#pragma once
// Pages made by hand for the matcher's tests: words placed as a printer would, one letter 20
// dots wide, a space 20 dots, a line 40 dots high.
#include <cmath>
#include <string>

#include "CPageContent.h"

namespace MatcherTest {

inline void AddLine(MorvathStudio::Matching::CPageContent& p, int x, int y, const std::u16string& text, double skewDegrees = 0)
{
    const double slope = std::tan(skewDegrees * M_PI / 180);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start) {
            const int width = int(end - start) * 20;
            const int dy = int(std::lround(slope * x));
            p.Words.push_back({text.substr(start, end - start), TObj::CRect(x, y + dy, x + width, y + dy + 40), 0.9});
            x += width;
        }
        x += 20;
        start = end + 1;
    }
}

inline MorvathStudio::Matching::CPageContent EmptyPage(int number = 1)
{
    MorvathStudio::Matching::CPageContent p;
    p.PageNumber = number;
    p.Page = TObj::CRect(0, 0, 2550, 3300);
    p.Resolution = 300;
    return p;
}

} // namespace MatcherTest
