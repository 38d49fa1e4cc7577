#pragma once

// The families the chart benchmark builds: both parents, both grandparents, four married
// father's siblings with four children each, and the given number of people split between
// brothers and sisters and the user's children.

#include <algorithm>
#include <cstdint>
#include <string>

#include "chart/model/ChartBuilder.h"

namespace bench {

inline chart::ChartInput benchFamily(std::int64_t people)
{
    const std::int64_t S = std::max<std::int64_t>(1, people / 2);
    const std::int64_t C = std::max<std::int64_t>(1, people - S);
    chart::ChartInput in;
    in.sibling = S;
    in.child = C;
    in.kinvorraArr = {"Me", "Father", "", "Mother", "Grandfather", "Grandmother"};
    for (std::int64_t i = 0; i < S; ++i) in.kinvorraArr.push_back("Sibling " + std::to_string(i));
    in.kinvorraArr.push_back("");  // married row
    in.kinvorraArr.push_back("Spouse");
    for (std::int64_t i = 0; i < C; ++i) in.kinvorraArr.push_back("Child " + std::to_string(i));
    in.kinvorraArr.push_back("");  // button row
    for (int r = 0; r < 4; ++r) {
        const std::string n = "Uncle " + std::to_string(r);
        in.fatherSibling.push_back({n, "", n + " Spouse", n + " A", n + " B", n + " C", n + " D"});
    }
    return in;
}

}  // namespace bench
