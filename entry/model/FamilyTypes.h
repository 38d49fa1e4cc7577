#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace entry {

// One of the father's brothers or sisters: entry 0 the name, entry 1 the married row (always
// ""), entry 2 the spouse, entries 3 to 6 the children. Two entries while unmarried, four to
// seven while married.
using FatherSiblingRecord = std::vector<std::string>;

// Zero to four father's-sibling records in the order they were entered.
using FatherSiblingList = std::vector<FatherSiblingRecord>;

// What the family form hands to a new chart screen: copies of exactly these four values, named
// after the chart screen's properties that receive them.
struct ChartHandOver {
    std::vector<std::string> kinvorraArr;  // the whole family slot list, empty rows included
    FatherSiblingList fatherSibling;
    std::int64_t sibling = 1;
    std::int64_t child = 0;

    friend bool operator==(const ChartHandOver&, const ChartHandOver&) = default;
};

}  // namespace entry
