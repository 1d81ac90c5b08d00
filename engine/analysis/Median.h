#pragma once
// The middle of a set of measures (heights of letters or lines, thicknesses of runs), which a
// few outliers (a heading, a speck, a letter resting on a rule) do not move.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace FormLayout {

// The middle value of `values`, of an even count the upper of the two middle ones; `none` when
// there are none.
inline int MedianOf(std::vector<int> values, int none = 0)
{
    if (values.empty())
        return none;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace FormLayout
