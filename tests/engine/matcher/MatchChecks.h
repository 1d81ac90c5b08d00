#pragma once
// What tests of matching on generated pages check with: a report that keeps quiet, boxes found
// within a slack of where they are printed, and boxes as text for failure messages.
#include <cstdlib>
#include <string>

#include "CLayoutMatcher.h"
#include "teppaobj/CRect.h"

namespace MatcherTest {

class CQuietReport : public MorvathStudio::Matching::IMatchReport {
public:
    void Message(const std::u16string&) override {}
    bool Continue() override { return true; }
};

// 1 mm in dots.
inline constexpr int Millimetre = 12;

// Every side of `a` within `slack` dots of the same side of `b`.
inline bool NearBox(const TObj::CRect& a, const TObj::CRect& b, int slack = Millimetre)
{
    return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack && std::abs(a.right - b.right) <= slack &&
        std::abs(a.bottom - b.bottom) <= slack;
}

inline std::string BoxText(const TObj::CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

} // namespace MatcherTest
