// The lower half of the chart: the user's row moved down to make room for the cousins, the
// user's row lines and marriage line, and the children centred under the couple.

#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step15MakeRoomForCousins()
{
    if (m_state.fatherleft <= 0 && m_state.fatherright <= 0) return;
    for (const TagList* row : {&m_state.davevuveZezoLevel3, &m_state.davevuveZezoLevel4}) {
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(row->size()); ++i) {
            const ElementId box = boxAt(*row, i);
            const Point c = center(box);
            setCenter(box, {c.x, c.y + 200});
        }
    }
}

namespace {

// Spreads the children around the middle child in 200-point steps, hangs each on an up-line
// and joins the up-lines with a row line.
void spreadChildren(ChartBuilder& b)
{
    const TagList& kids = b.state().davevuveZezoLevel4;
    const auto C = static_cast<std::int64_t>(kids.size());
    if (C == 0) return;
    const std::int64_t cmid = C / 2;
    const ElementId K = b.boxAt(kids, cmid);

    for (std::int64_t i = cmid + 1; i < C; ++i) {
        const ElementId left = b.boxAt(kids, i - 1);
        const Point c = b.center(left);
        b.setCenter(b.boxAt(kids, i), {c.x + 2 * b.width(left), c.y});
    }
    for (std::int64_t j = cmid; j >= 1; --j) {
        const Point c = b.center(b.boxAt(kids, j));
        const ElementId next = b.boxAt(kids, j - 1);
        b.setCenter(next, {c.x - 2 * b.width(next), c.y});
    }
    const double ky = b.center(K).y;
    for (std::int64_t i = 0; i < C; ++i) {
        const ElementId D = b.boxAt(kids, i);
        b.setCenter(D, {b.center(D).x, ky});
        const Point d = b.center(D);
        b.addLine(d.x, d.y - 100, 3, 100);
        b.bringToFront(D);
    }
    const ElementId D0 = b.boxAt(kids, 0);
    const ElementId DL = b.lastBox(kids);
    const Point d0 = b.center(D0);
    b.addLine(d0.x, d0.y - 100, b.center(DL).x - d0.x, 3);
    b.bringToFront(D0);
    b.bringToFront(DL);
}

}  // namespace

void ChartBuilder::step16PlaceSpouseAndChildren()
{
    const TagList& row = m_state.davevuveZezoLevel3;
    if (row.empty()) return;
    const auto N = static_cast<std::int64_t>(row.size());
    const std::int64_t mid = N / 2;
    const ElementId U = boxAt(row, mid);
    const auto upLine = [&](ElementId R) {
        const Point r = center(R);
        addLine(r.x, r.y - 100, 3, 100);
    };

    if (m_state.wife == 0) {
        for (std::int64_t i = 0; i < N; ++i) {
            const ElementId R = boxAt(row, i);
            if (!m_state.davevuveZezoLevel2.empty() || N > 1) upLine(R);
            bringToFront(R);
        }
        if (N > 1) {
            const ElementId P0 = boxAt(row, 0);
            const ElementId PL = boxAt(row, N - 1);
            const Point p0 = center(P0);
            addLine(p0.x, p0.y - 100, center(PL).x - p0.x, 3);
            bringToFront(P0);
            bringToFront(PL);
        }
        return;
    }
    // A spouse is always on the row beside the user; a row of one cannot hold a couple.
    if (N < 2) return;

    if (N == 2) {
        // The spouse stands left of the user.
        const ElementId A = boxAt(row, 0);
        const ElementId B = U;
        if (m_state.level2 > 0) {
            upLine(U);
            bringToFront(U);
        }
        const Point a = center(A);
        addLine(a.x, a.y, center(B).x - a.x, 3);
        bringToFront(A);
        bringToFront(B);

        const TagList& kids = m_state.davevuveZezoLevel4;
        if (kids.empty()) return;
        const ElementId K = boxAt(kids, static_cast<std::int64_t>(kids.size()) / 2);
        setCenter(K, {a.x + (center(B).x - a.x) * 0.5, a.y + 2 * width(A)});
        const Point k = center(K);
        addLine(k.x, k.y - 2 * width(K), 3, 2 * width(K));
        bringToFront(K);
        if (m_state.child > 1) spreadChildren(*this);
        return;
    }

    // The spouse stands right of the user.
    const ElementId A = U;
    const ElementId B = boxAt(row, mid + 1);
    const Point a = center(A);
    const double midX = a.x + (center(B).x - a.x) * 0.5;
    addLine(a.x, a.y, center(B).x - a.x, 3);
    bringToFront(A);
    bringToFront(B);
    for (std::int64_t i = 0; i < N; ++i) {
        if (i == mid + 1) continue;
        const ElementId R = boxAt(row, i);
        upLine(R);
        bringToFront(R);
    }
    // With one or two brothers and sisters all of them stand left of the user, so the row line
    // stops above the user; with more it runs over the spouse to the last of them.
    const ElementId P0 = boxAt(row, 0);
    const ElementId E = (m_state.sibling >= 2 && m_state.sibling <= 4) ? U : boxAt(row, N - 1);
    const Point p0 = center(P0);
    addLine(p0.x, p0.y - 100, center(E).x - p0.x, 3);
    bringToFront(P0);
    bringToFront(E);

    const TagList& kids = m_state.davevuveZezoLevel4;
    if (m_state.child <= 0 || kids.empty()) return;
    const ElementId K = boxAt(kids, static_cast<std::int64_t>(kids.size()) / 2);
    setCenter(K, {midX, a.y + 2 * width(A)});
    addLine(midX, a.y, 3, center(K).y - a.y);
    bringToFront(K);
    bringToFront(A);
    bringToFront(B);
}

void ChartBuilder::step17SpreadChildren()
{
    // For a couple alone on their row the children were spread together with the middle child.
    if (m_state.davevuveZezoLevel3.size() > 2 && m_state.davevuveZezoLevel4.size() > 1) spreadChildren(*this);
}

}  // namespace chart
