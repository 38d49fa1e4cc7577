// A photo button and a name plate for every box of rows 1 to 4. A plate shows the name that
// belongs to its box's position in the row, not to the record that made the box: the user's
// row is laid out around its middle position whatever tag stands there.

#include "ChartBuilder.h"

namespace chart {

namespace {

const std::string& nameAt(const std::vector<std::string>& names, std::int64_t i)
{
    static const std::string none;
    return (i >= 0 && static_cast<std::size_t>(i) < names.size()) ? names[static_cast<std::size_t>(i)] : none;
}

const std::string& titleAt(const ChartState& s, std::size_t position)
{
    static const std::string none;
    return position < s.kinvorraLevel.size() ? s.kinvorraLevel[position].Title : none;
}

// The first named of two records: the father's (or father's father's) title, else the
// mother's (or father's mother's), because then the row's first box is hers.
const std::string& firstNamed(const ChartState& s, std::size_t first, std::size_t second)
{
    const std::string& t = titleAt(s, first);
    return t.empty() ? titleAt(s, second) : t;
}

constexpr std::size_t kFather = 1, kMother = 2, kFathersFather = 3, kFathersMother = 4;

}  // namespace

void ChartBuilder::step18PhotoButtonsAndPlates()
{
    const auto pass = [&](const TagList& row, std::int64_t offset, Fill fill, auto&& nameFor) {
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(row.size()); ++i) {
            addButtonAndPlate(boxAt(row, i), row[static_cast<std::size_t>(i)] + offset, fill, nameFor(i));
        }
    };

    pass(m_state.davevuveZezoLevel1, 25, Fill::None, [&](std::int64_t i) -> const std::string& {
        return i == 0 ? firstNamed(m_state, kFathersFather, kFathersMother)
                      : titleAt(m_state, kFathersMother);
    });

    pass(m_state.davevuveZezoLevel2, 50, Fill::Black, [&](std::int64_t i) -> const std::string& {
        if (i < m_state.level2)
            return i == 0 ? firstNamed(m_state, kFather, kMother) : titleAt(m_state, kMother);
        return nameAt(m_state.FatherlevelSibling, i - m_state.level2);
    });

    const auto n = static_cast<std::int64_t>(m_state.davevuveZezoLevel3.size());
    const std::int64_t m = n / 2;
    pass(m_state.davevuveZezoLevel3, 70, Fill::Black, [&](std::int64_t i) -> const std::string& {
        if (i < m) return nameAt(m_state.kinvorraSibling, i + 1);
        if (i == m) return nameAt(m_state.kinvorraSibling, 0);
        if (i == m + 1 && m_state.wife == 1) return nameAt(m_state.kinvorraSibling, n - 1);
        return nameAt(m_state.kinvorraSibling, i - m_state.wife);
    });

    pass(m_state.davevuveZezoLevel4, 120, Fill::None,
         [&](std::int64_t i) -> const std::string& { return nameAt(m_state.kinvorraChild, i); });
}

}  // namespace chart
