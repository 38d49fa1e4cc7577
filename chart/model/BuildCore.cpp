// The chart's spine: the user's row around the middle box, the parents above it with the trunk
// line, and the grandparents above the first parent.

#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step5PlaceUserRow()
{
    const TagList& row = m_state.davevuveZezoLevel3;
    m_state.child = static_cast<std::int64_t>(m_state.davevuveZezoLevel4.size());
    // The form never hands over a family without the user; without a row there is no anchor.
    if (row.empty()) return;

    const auto N = static_cast<std::int64_t>(row.size());
    const std::int64_t mid = N / 2;
    const ElementId U = boxAt(row, mid);
    const Rect& content = canvas().frame;
    setCenter(U, {0.8 * content.width, content.height});

    if (N <= 1) return;
    for (std::int64_t i = mid + 1; i < N; ++i) {
        const ElementId left = boxAt(row, i - 1);
        const Point c = center(left);
        setCenter(boxAt(row, i), {c.x + 2 * width(left), c.y});
    }
    for (std::int64_t j = mid; j >= 1; --j) {
        const Point c = center(boxAt(row, j));
        setCenter(boxAt(row, j - 1), {c.x - 200, c.y});
    }
}

void ChartBuilder::step6PlaceParents()
{
    const TagList& row = m_state.davevuveZezoLevel3;
    if (row.empty() || (m_state.level2 != 1 && m_state.level2 != 2)) return;
    const ElementId U = boxAt(row, static_cast<std::int64_t>(row.size()) / 2);
    const ElementId F = boxAt(m_state.davevuveZezoLevel2, 0);
    const Point u = center(U);
    const double uw = width(U);
    setCenter(F, {u.x - uw, u.y - 2 * uw});
    const Point f = center(F);

    // The trunk hangs from the middle of the parents' line. With father's siblings the user's
    // row will move a row further down, so the trunk is made long enough to reach it there.
    const auto trunk = [&] {
        if (m_state.fatherSibling.empty())
            addLine(u.x, f.y, 3, u.y - 100 - f.y);
        else
            addLine(f.x + 100, f.y, 3, 300);
    };

    if (m_state.level2 == 2) {
        const ElementId M = boxAt(m_state.davevuveZezoLevel2, 1);
        setCenter(M, {u.x + uw, u.y - 2 * uw});
        addLine(f.x, f.y, 2 * width(F), 3);
        bringToFront(F);
        bringToFront(U);
        bringToFront(M);
        trunk();
        bringToFront(F);
        bringToFront(U);
        bringToFront(M);
    } else {
        addLine(f.x, f.y, width(F), 3);
        trunk();
        bringToFront(F);
        bringToFront(U);
    }
}

void ChartBuilder::step7PlaceGrandparents()
{
    // Grandparents hang on the first parent; the form refuses them without the father, and
    // without any parent box there is nothing to hang them on, so they keep their first place.
    if ((m_state.level1 != 1 && m_state.level1 != 2) || m_state.davevuveZezoLevel2.empty()) return;
    const ElementId F = boxAt(m_state.davevuveZezoLevel2, 0);
    const ElementId A = boxAt(m_state.davevuveZezoLevel1, 0);
    const Point f = center(F);
    const double fw = width(F);
    setCenter(A, {f.x - fw, f.y - 2 * fw});
    const Point a = center(A);

    if (m_state.level1 == 2) {
        const ElementId B = boxAt(m_state.davevuveZezoLevel1, 1);
        setCenter(B, {f.x + fw, f.y - 2 * fw});
        addLine(a.x, a.y, 2 * width(A), 3);
        addLine(a.x + width(A), a.y, 3, f.y - a.y);
        bringToFront(A);
        bringToFront(B);
        bringToFront(F);
    } else {
        addLine(a.x, a.y, width(A), 3);
        addLine(a.x + width(A), a.y, 3, f.y - a.y);
        bringToFront(A);
        bringToFront(F);
    }
}

}  // namespace chart
