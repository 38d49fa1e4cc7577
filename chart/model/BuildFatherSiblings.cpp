// The father's-siblings row: their boxes beside the parents, the lines of each record and the
// one row line above the parents' row.

#include "ChartBuilder.h"

namespace chart {

namespace {

// A married record takes two boxes on the parents' row (the sibling's and the spouse's).
std::int64_t recordWidth(const FatherSiblingSummary& d)
{
    return d.Married == 1 ? 2 : 1;
}

// Whether record k of n belongs to the group left of the father.
bool inLeftGroup(std::size_t k, std::size_t n)
{
    if (n == 1) return true;
    if (n == 2) return k == 0;
    return k <= 1;
}

}  // namespace

void ChartBuilder::step9MakeFatherSiblingBoxes()
{
    TagList& row = m_state.davevuveZezoLevel2;
    // Without a parent box there is nothing to stand beside; the records are still counted
    // by the later steps, but no box is made for them.
    if (row.empty() || m_state.fatherSibling.empty()) return;

    const ElementId firstParent = boxAt(row, 0);
    const std::int64_t firstParentTag = row[0];
    const bool twoParents = m_state.level2 == 2 && hasEntry(row, 1);
    const ElementId rightParent = twoParents ? boxAt(row, 1) : firstParent;
    const std::int64_t rightParentTag = twoParents ? row[1] : firstParentTag;

    // The left group runs leftwards from the first parent, 200 points a box.
    ElementId reference = firstParent;
    for (std::int64_t i = 0; i < m_state.fatherleft; ++i) {
        const Point r = center(reference);
        reference = addRowBox(row, firstParentTag + 100 + i, {r.x - 2 * width(reference), r.y});
    }
    // The right group runs rightwards from the mother, or from the only parent.
    reference = rightParent;
    for (std::int64_t i = 0; i < m_state.fatherright; ++i) {
        const Point r = center(reference);
        reference = addRowBox(row, rightParentTag + 200 + i, {r.x + 2 * width(reference), r.y});
    }
}

void ChartBuilder::step10FatherSiblingLines()
{
    const TagList& row = m_state.davevuveZezoLevel2;
    const std::size_t n = m_state.finalDictArray.size();
    for (std::size_t k = 0; k < n; ++k) {
        const FatherSiblingSummary& d = m_state.finalDictArray[k];
        // Record k's boxes follow the parent boxes and the boxes of the records before it.
        const std::int64_t position = m_state.level2 + 2 * m_state.TMarried + m_state.TUnmaried;
        const bool married = d.Married == 1;
        if (married)
            ++m_state.TMarried;
        else
            ++m_state.TUnmaried;

        // Every record is counted, but one whose boxes were never made (no parent box on the
        // row) has nothing to join and draws nothing.
        if (!hasEntry(row, position) || (married && !hasEntry(row, position + 1))) continue;
        const ElementId a = boxAt(row, position);
        const ElementId b = married ? boxAt(row, position + 1) : a;

        if (married) {
            if (inLeftGroup(k, n)) {
                // The spouse stands on the far (left) side: the line runs from the spouse's
                // centre rightwards to the sibling's.
                const Point sp = center(b);
                addLine(sp.x, sp.y, 200, 3);
                bringToFront(a);
                bringToFront(b);
                if (d.Child > 0) addLine(sp.x + 100, sp.y, 3, 100);
            } else {
                const Point sib = center(a);
                addLine(sib.x, sib.y, 200, 3);
                bringToFront(a);
                if (d.Child > 0) {
                    addLine(sib.x + 100, sib.y, 3, 100);
                    bringToFront(a);
                }
            }
        }
        const Point sib = center(a);
        addLine(sib.x, sib.y, 3, -80);
        bringToFront(a);
        bringToFront(b);
    }
}

void ChartBuilder::step11ParentsRowLine()
{
    const TagList& row = m_state.davevuveZezoLevel2;
    // The line above the parents' row joins father's-sibling boxes; with no parent box none
    // were made, and the start and end points keep (0, 0).
    if (m_state.fatherSibling.empty() || row.empty()) return;

    const ElementId firstParent = boxAt(row, 0);
    const Point f = center(firstParent);
    addLine(f.x, f.y - 80, 3, 80);

    const auto& summaries = m_state.finalDictArray;
    const std::size_t n = m_state.fatherSibling.size();
    if (n < 1 || n > 4 || summaries.size() < n) return;

    const std::int64_t base = m_state.level2;
    const std::int64_t w0 = recordWidth(summaries[0]);
    std::int64_t startPos = 0;
    std::int64_t endPos = 0;
    bool endIsFirstParent = false;
    switch (n) {
    case 1:
        startPos = base;
        endIsFirstParent = true;
        break;
    case 2:
        startPos = base;
        endPos = base + w0;
        break;
    case 3:
        startPos = base + w0;
        endPos = base + w0 + recordWidth(summaries[1]);
        break;
    default: {
        startPos = base + w0;
        const auto last = static_cast<std::int64_t>(row.size()) - 1;
        endPos = summaries[3].Married == 1 ? last - 1 : last;
        break;
    }
    }
    if (!hasEntry(row, startPos) || (!endIsFirstParent && !hasEntry(row, endPos))) return;
    const ElementId startBox = boxAt(row, startPos);
    const ElementId endBox = endIsFirstParent ? firstParent : boxAt(row, endPos);

    const Point sc = center(startBox);
    const Point ec = center(endBox);
    m_state.connectionStartCor = {sc.x, sc.y - 80};
    m_state.connectionEndCor = {ec.x, ec.y - 80};
    addLine(m_state.connectionStartCor.x, m_state.connectionStartCor.y,
            m_state.connectionEndCor.x - m_state.connectionStartCor.x, 3);
    bringToFront(startBox);
    bringToFront(endBox);
}

}  // namespace chart
