// Classification of the family slot list into chart rows, the row boxes, and the grouping of
// the father's siblings and their children.

#include <algorithm>

#include "ChartBuilder.h"

namespace chart {

namespace {

constexpr std::int64_t kFatherSiblingsSlot = 2;
constexpr std::int64_t kFirstSiblingSlot = 6;

// Record k of a list of n father's-sibling records stands left of the parents when it is record
// 0, or record 1 of a list that is not exactly two long.
bool inLeftGroup(std::size_t k, std::size_t n)
{
    return n == 2 ? k == 0 : k <= 1;
}

std::int64_t recordWidth(const FatherSiblingSummary& d)
{
    return d.Married == 1 ? 2 : 1;
}

}  // namespace

void ChartBuilder::step2ClassifySlots()
{
    const auto& slots = m_state.kinvorraArr;
    const std::int64_t S = m_state.sibling;
    const auto n = static_cast<std::int64_t>(slots.size());
    // The user, the S brother-or-sister rows and the spouse; the children after them.
    const std::int64_t rows = std::clamp<std::int64_t>(S, 0, n);
    const std::int64_t siblingsAtMost = std::min(n, rows + 2);
    const std::int64_t childrenAtMost = std::max<std::int64_t>(0, n - (rows + 8));
    m_state.kinvorraLevel.reserve(m_state.kinvorraLevel.size() + slots.size());
    m_state.kinvorraSibling.reserve(m_state.kinvorraSibling.size() +
                                    static_cast<std::size_t>(siblingsAtMost));
    m_state.kinvorraChild.reserve(m_state.kinvorraChild.size() + static_cast<std::size_t>(childrenAtMost));

    for (std::int64_t k = 0; k < n; ++k) {
        if (k == kFatherSiblingsSlot) continue;
        const std::string& t = slots[static_cast<std::size_t>(k)];
        std::string level = "0";
        if (!t.empty()) {
            if (k == 0) {
                level = "3";
                m_state.kinvorraSibling.push_back(t);
            } else if (k == 1 || k == 3) {
                level = "2";
                ++m_state.level2;
            } else if (k == 4 || k == 5) {
                level = "1";
                ++m_state.level1;
            } else if (k >= kFirstSiblingSlot && k <= S + 5) {
                level = "3";
                m_state.kinvorraSibling.push_back(t);
            } else if (k == S + 6 || k == n - 1) {
                // The married row and the button row never hold a name; if one did, it gets no box.
            } else if (k == S + 7) {
                level = "3";
                m_state.wife = 1;
                m_state.kinvorraSibling.push_back(t);
            } else if (k >= S + 8) {
                level = "4";
                m_state.kinvorraChild.push_back(t);
            }
        }
        m_state.kinvorraLevel.push_back({t, std::move(level)});
    }
    // An empty first brother-or-sister row means the user has none: the row count drops by
    // one. Slot positions above were taken with the count as handed over.
    if (n > kFirstSiblingSlot && slots[kFirstSiblingSlot].empty()) --m_state.sibling;
}

void ChartBuilder::step3MakeRowBoxes()
{
    m_state.sibling = m_state.sibling + m_state.wife + 1;
    // Rows 3 and 4 hold the names just classified; row 2 later takes the father's siblings too.
    m_state.davevuveZezoLevel2.reserve(2 + 2 * std::min<std::size_t>(m_state.fatherSibling.size(), 4));
    m_state.davevuveZezoLevel3.reserve(m_state.kinvorraSibling.size());
    m_state.davevuveZezoLevel4.reserve(m_state.kinvorraChild.size());
    const double W = m_scene.rootViewSize.width;
    const double H = m_scene.rootViewSize.height;
    for (std::size_t p = 0; p < m_state.kinvorraLevel.size(); ++p) {
        const std::string& level = m_state.kinvorraLevel[p].Level;
        const auto tag = static_cast<std::int64_t>(p) + 1;
        if (level == "1") {
            addRowBox(m_state.davevuveZezoLevel1, tag, {0.5 * W, 0.2 * H});
        } else if (level == "2") {
            addRowBox(m_state.davevuveZezoLevel2, tag, {0.5 * W, 0.4 * H});
        } else if (level == "3") {
            addRowBox(m_state.davevuveZezoLevel3, tag, {0.5 * W, 0.7 * H});
        } else if (level == "4") {
            addRowBox(m_state.davevuveZezoLevel4, tag, {0.5 * W, 1.0 * H});
        }
    }
}

void ChartBuilder::step4SummariseFatherSiblings()
{
    const std::size_t n = m_state.fatherSibling.size();
    for (std::size_t k = 0; k < n; ++k) {
        const auto& r = m_state.fatherSibling[k];
        for (std::size_t m = 0; m < r.size(); ++m) {
            const std::string& t = r[m];
            if (m == 1 || t.empty()) continue;
            if (m == 0 || m == 2) {
                ++m_state.fatherSib;
                m_state.FatherlevelSibling.push_back(t);
                if (m == 2) m_state.fatherSibMarried = 1;
            } else {
                ++m_state.fatherSibchild;
                (inLeftGroup(k, n) ? m_state.Fatherleftchild : m_state.FatherRightChild).push_back(t);
            }
        }
        FatherSiblingSummary summary{r, m_state.fatherSibMarried, m_state.fatherSibchild};
        m_state.dictFatherSib = summary;
        m_state.finalDictArray.push_back(std::move(summary));
        m_state.fatherSibMarried = 0;
        m_state.fatherSibchild = 0;
    }
}

void ChartBuilder::step8SplitFatherSiblingGroups()
{
    const auto& d = m_state.finalDictArray;
    // The group sizes are only defined for the one to four records the form can hand over;
    // the summaries are read only when there is one per record.
    if (d.size() != m_state.fatherSibling.size()) return;
    switch (m_state.fatherSibling.size()) {
    case 1:
        m_state.fatherleft = recordWidth(d[0]);
        break;
    case 2:
        m_state.fatherleft = recordWidth(d[0]);
        m_state.fatherright = recordWidth(d[1]);
        break;
    case 3:
        m_state.fatherleft = recordWidth(d[0]) + recordWidth(d[1]);
        m_state.fatherright = recordWidth(d[2]);
        break;
    case 4:
        m_state.fatherleft = recordWidth(d[0]) + recordWidth(d[1]);
        m_state.fatherright = recordWidth(d[2]) + recordWidth(d[3]);
        break;
    default:
        break;
    }
}

void ChartBuilder::step12SplitCousinGroups()
{
    const auto& d = m_state.finalDictArray;
    switch (d.size()) {
    case 1:
        m_state.fatherSibLeftChild = d[0].Child;
        break;
    case 2:
        m_state.fatherSibLeftChild = d[0].Child;
        m_state.fatherSibRightChild = d[1].Child;
        break;
    case 3:
        m_state.fatherSibLeftChild = d[0].Child + d[1].Child;
        m_state.fatherSibRightChild = d[2].Child;
        break;
    case 4:
        m_state.fatherSibLeftChild = d[0].Child + d[1].Child;
        m_state.fatherSibRightChild = d[2].Child + d[3].Child;
        break;
    default:
        break;
    }
}

}  // namespace chart
