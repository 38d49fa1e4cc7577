// Classification of the family slot list into chart rows, the row boxes, and the grouping of
// the father's siblings and their children.

#include "ChartBuilder.h"

namespace chart {

namespace {

constexpr std::int64_t kFatherSiblingsSlot = 2;
constexpr std::int64_t kFirstSiblingSlot = 6;

// Record k of a list of n father's-sibling records stands left of the parents when it is record
// 0, or record 1 of a list that is not exactly two long.
bool inLeftGroup(std::size_t k, std::size_t n) { return n == 2 ? k == 0 : k <= 1; }

std::int64_t recordWidth(const FatherSiblingSummary& d) { return d.Married == 1 ? 2 : 1; }

}  // namespace

void ChartBuilder::step2ClassifySlots() {
    const auto& slots = s_.kinvorraArr;
    const std::int64_t S = s_.sibling;
    const auto n = static_cast<std::int64_t>(slots.size());

    for (std::int64_t k = 0; k < n; ++k) {
        if (k == kFatherSiblingsSlot) continue;
        const std::string& t = slots[static_cast<std::size_t>(k)];
        std::string level = "0";
        if (!t.empty()) {
            if (k == 0) {
                level = "3";
                s_.kinvorraSibling.push_back(t);
            } else if (k == 1 || k == 3) {
                level = "2";
                ++s_.level2;
            } else if (k == 4 || k == 5) {
                level = "1";
                ++s_.level1;
            } else if (k >= kFirstSiblingSlot && k <= S + 5) {
                level = "3";
                s_.kinvorraSibling.push_back(t);
            } else if (k == S + 6 || k == n - 1) {
                // The married row and the button row never hold a name; if one did, it gets no box.
            } else if (k == S + 7) {
                level = "3";
                s_.wife = 1;
                s_.kinvorraSibling.push_back(t);
            } else if (k >= S + 8) {
                level = "4";
                s_.kinvorraChild.push_back(t);
            }
        }
        s_.kinvorraLevel.push_back({t, level});
    }
    // An empty first brother-or-sister row means the user has none: the row count drops by
    // one. Slot positions above were taken with the count as handed over.
    if (n > kFirstSiblingSlot && slots[kFirstSiblingSlot].empty()) --s_.sibling;
}

void ChartBuilder::step3MakeRowBoxes() {
    s_.sibling = s_.sibling + s_.wife + 1;
    const double W = scene_.rootViewSize.width;
    const double H = scene_.rootViewSize.height;
    for (std::size_t p = 0; p < s_.kinvorraLevel.size(); ++p) {
        const std::string& level = s_.kinvorraLevel[p].Level;
        const auto tag = static_cast<std::int64_t>(p) + 1;
        if (level == "1") {
            addRowBox(s_.davevuveZezoLevel1, tag, {0.5 * W, 0.2 * H});
        } else if (level == "2") {
            addRowBox(s_.davevuveZezoLevel2, tag, {0.5 * W, 0.4 * H});
        } else if (level == "3") {
            addRowBox(s_.davevuveZezoLevel3, tag, {0.5 * W, 0.7 * H});
        } else if (level == "4") {
            addRowBox(s_.davevuveZezoLevel4, tag, {0.5 * W, 1.0 * H});
        }
    }
}

void ChartBuilder::step4SummariseFatherSiblings() {
    const std::size_t n = s_.fatherSibling.size();
    for (std::size_t k = 0; k < n; ++k) {
        const auto& r = s_.fatherSibling[k];
        for (std::size_t m = 0; m < r.size(); ++m) {
            const std::string& t = r[m];
            if (m == 1 || t.empty()) continue;
            if (m == 0 || m == 2) {
                ++s_.fatherSib;
                s_.FatherlevelSibling.push_back(t);
                if (m == 2) s_.fatherSibMarried = 1;
            } else {
                ++s_.fatherSibchild;
                (inLeftGroup(k, n) ? s_.Fatherleftchild : s_.FatherRightChild).push_back(t);
            }
        }
        FatherSiblingSummary summary{r, s_.fatherSibMarried, s_.fatherSibchild};
        s_.dictFatherSib = summary;
        s_.finalDictArray.push_back(std::move(summary));
        s_.fatherSibMarried = 0;
        s_.fatherSibchild = 0;
    }
}

void ChartBuilder::step8SplitFatherSiblingGroups() {
    const auto& d = s_.finalDictArray;
    // The group sizes are only defined for the one to four records the form can hand over;
    // the summaries are read only when there is one per record.
    if (d.size() != s_.fatherSibling.size()) return;
    switch (s_.fatherSibling.size()) {
    case 1: s_.fatherleft = recordWidth(d[0]); break;
    case 2:
        s_.fatherleft = recordWidth(d[0]);
        s_.fatherright = recordWidth(d[1]);
        break;
    case 3:
        s_.fatherleft = recordWidth(d[0]) + recordWidth(d[1]);
        s_.fatherright = recordWidth(d[2]);
        break;
    case 4:
        s_.fatherleft = recordWidth(d[0]) + recordWidth(d[1]);
        s_.fatherright = recordWidth(d[2]) + recordWidth(d[3]);
        break;
    default: break;
    }
}

void ChartBuilder::step12SplitCousinGroups() {
    const auto& d = s_.finalDictArray;
    switch (d.size()) {
    case 1: s_.fatherSibLeftChild = d[0].Child; break;
    case 2:
        s_.fatherSibLeftChild = d[0].Child;
        s_.fatherSibRightChild = d[1].Child;
        break;
    case 3:
        s_.fatherSibLeftChild = d[0].Child + d[1].Child;
        s_.fatherSibRightChild = d[2].Child;
        break;
    case 4:
        s_.fatherSibLeftChild = d[0].Child + d[1].Child;
        s_.fatherSibRightChild = d[2].Child + d[3].Child;
        break;
    default: break;
    }
}

}  // namespace chart
