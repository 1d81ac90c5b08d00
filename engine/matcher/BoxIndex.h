#pragma once
// Boxes sorted by their top, so that the few that may overlap a given box are found without
// looking at all of them: a page of thousands of words against thousands of boxes found
// earlier stays cheap.
#include <algorithm>
#include <vector>

#include "teppaobj/CRect.h"

namespace MorvathStudio::Matching {

class CBoxIndex {
public:
    explicit CBoxIndex(std::vector<TObj::CRect> boxes) : m_boxes(std::move(boxes))
    {
        std::sort(m_boxes.begin(), m_boxes.end(), [](const TObj::CRect& a, const TObj::CRect& b) { return a.top < b.top; });
        for (const TObj::CRect& b : m_boxes)
            m_tallest = std::max(m_tallest, b.Height());
    }

    // Whether `test` holds for any box whose rows meet those of `box`.
    template <class Test>
    bool Any(const TObj::CRect& box, Test test) const
    {
        auto it = std::lower_bound(m_boxes.begin(), m_boxes.end(), box.top - m_tallest,
            [](const TObj::CRect& b, int top) { return b.top < top; });
        for (; it != m_boxes.end() && it->top < box.bottom; ++it)
            if (it->bottom > box.top && test(*it))
                return true;
        return false;
    }

private:
    std::vector<TObj::CRect> m_boxes;
    int m_tallest = 0;
};

} // namespace MorvathStudio::Matching
