// The cousins: the father's siblings' children on the row between the parents and the user.
// Each group (left of the father, right of the mother) holds the cousins of at most two
// records; the cousin step places the first record's cousins itself and hands the second
// record's to the later-cousin operations.

#include <algorithm>
#include <optional>

#include "ChartBuilder.h"

namespace chart {

namespace {

std::int64_t recordWidth(const FatherSiblingSummary& d)
{
    return d.Married == 1 ? 2 : 1;
}

// The least distance between the centres of the last cousin of a group's first record and the
// first of its second record, as the tables keep it whenever the first record is married. A
// first record with children but no spouse has one box on the parents' row where a married one
// has two, so the second record's boxes, and the cousins the tables hang from them, stand 200
// points nearer, over the first record's cousins: the second record's first cousin is then
// moved outward to this distance, and its later cousins follow it at their own steps.
constexpr double kCousinSpacing = 110;
// Centres are sums of a fractional anchor and whole steps: a distance the tables give exactly
// may come out a little short.
constexpr double kRounding = 1e-6;

// The records of one group, as indexes into the father's-sibling summaries.
struct Group {
    std::optional<std::size_t> first;
    std::optional<std::size_t> second;
};

Group leftGroup(std::size_t n)
{
    if (n == 0) return {};
    if (n <= 2) return {0, std::nullopt};
    return {0, 1};
}

Group rightGroup(std::size_t n)
{
    if (n == 2) return {1, std::nullopt};
    if (n == 3) return {2, std::nullopt};
    if (n == 4) return {2, 3};
    return {};
}

std::int64_t childrenOf(const ChartState& s, std::optional<std::size_t> record)
{
    if (!record || *record >= s.finalDictArray.size()) return 0;
    return s.finalDictArray[*record].Child;
}

// Where cousin i of the left group's first record stands, from R (the first parent for
// i = 0, else the cousin before). Counts outside the table leave the box where it was made.
std::optional<Point> leftFirstRecordCentre(std::int64_t c1, std::int64_t i, Point r)
{
    switch (c1) {
    case 1:
        return Point{r.x - 300, r.y + 200};
    case 2:
        return i == 0 ? Point{r.x - 200, r.y + 200} : Point{r.x - 200, r.y};
    case 3:
        return i == 0 ? Point{r.x + 30, r.y + 200} : Point{r.x - 180, r.y};
    case 4:
        return i == 0 ? Point{r.x + 30, r.y + 200} : Point{r.x - 120, r.y};
    default:
        return std::nullopt;
    }
}

// The right group is not a mirror of the left: three or four cousins start near the mother
// (or right of a lone parent) and step rightwards by a width that depends on the parents.
std::optional<Point> rightFirstRecordCentre(std::int64_t c1, std::int64_t i, Point r, bool twoParents)
{
    switch (c1) {
    case 1:
        return Point{r.x + 300, r.y + 200};
    case 2:
        return i == 0 ? Point{r.x + 200, r.y + 200} : Point{r.x + 200, r.y};
    case 3:
    case 4:
        if (i == 0) return twoParents ? Point{r.x - 20, r.y + 200} : Point{r.x + 160, r.y + 200};
        return twoParents ? Point{r.x + 160, r.y} : Point{r.x + 110, r.y};
    default:
        return std::nullopt;
    }
}

// Cousins of a group's second record: the first hangs under the record's sibling box P,
// the later ones follow the cousin before (R) by `step` points (negative: leftwards).
std::optional<Point> secondRecordCentre(std::int64_t c2, bool firstOfRecord, std::optional<Point> p,
                                        std::optional<Point> r, double firstOffsetFor1,
                                        double firstOffsetFor3, double stepFor2, double stepFor3)
{
    if (firstOfRecord) {
        if (!p) return std::nullopt;
        switch (c2) {
        case 1:
            return Point{p->x + firstOffsetFor1, p->y + 200};
        case 2:
            return Point{p->x, p->y + 200};
        case 3:
        case 4:
            return Point{p->x + firstOffsetFor3, p->y + 200};
        default:
            return std::nullopt;
        }
    }
    if (!r) return std::nullopt;
    switch (c2) {
    case 2:
        return Point{r->x + stepFor2, r->y};
    case 3:
    case 4:
        return Point{r->x + stepFor3, r->y};
    default:
        return std::nullopt;
    }
}

// The centre of the box of the group's cousin placed before the current one (the last but
// one entry of the group's list), if there is one.
std::optional<Point> previousCousin(const ChartBuilder& b, const TagList& list)
{
    const auto k = static_cast<std::int64_t>(list.size()) - 2;
    if (!ChartBuilder::hasEntry(list, k)) return std::nullopt;
    return b.center(b.boxAt(list, k));
}

std::optional<Point> boxCentreAt(const ChartBuilder& b, const TagList& list, std::int64_t k)
{
    if (!ChartBuilder::hasEntry(list, k)) return std::nullopt;
    return b.center(b.boxAt(list, k));
}

// Keeps the box of a second record's first cousin at least kCousinSpacing outward (leftwards in
// the left group) of the cousin before it, the first record's outermost. Tells whether it moved.
bool keepOutwardOfPrevious(ChartBuilder& b, ElementId box, const TagList& list, bool left)
{
    const auto before = previousCousin(b, list);
    if (!before) return false;
    Point at = b.center(box);
    const double outward = left ? before->x - at.x : at.x - before->x;
    if (outward >= kCousinSpacing - kRounding) return false;
    at.x = left ? before->x - kCousinSpacing : before->x + kCousinSpacing;
    b.setCenter(box, at);
    return true;
}

// Where the drop line of a group's second record stands, when it has one (its spouse is named):
// 100 points from the sibling's centre towards the spouse's, as the father's-siblings row draws it.
std::optional<double> secondRecordDropLine(ChartBuilder& b, bool left)
{
    const ChartState& s = b.state();
    const auto& summaries = s.finalDictArray;
    const TagList& row = s.davevuveZezoLevel2;
    if (left) {
        // Record 1's spouse box follows its sibling box, left of it.
        if (summaries.size() < 3 || summaries[1].Married != 1) return std::nullopt;
        const auto spouse = boxCentreAt(b, row, s.level2 + recordWidth(summaries[0]) + 1);
        if (!spouse) return std::nullopt;
        return spouse->x + 100;
    }
    // Record 3's spouse box is the last on the row, its sibling box the one before.
    if (summaries.size() != 4 || summaries[3].Married != 1) return std::nullopt;
    const auto sibling = boxCentreAt(b, row, static_cast<std::int64_t>(row.size()) - 2);
    if (!sibling) return std::nullopt;
    return sibling->x + 100;
}

struct GroupPlan {
    TagList ChartState::*list;
    const std::vector<std::string> ChartState::*names;
    std::int64_t ChartState::*count;
    Group records;
    std::int64_t boxTagOffset;  // 500 or 600, added to the user's record's box tag
    std::int64_t buttonTagBase;  // 2000 or 3000
    bool left;
};

void placeGroup(ChartBuilder& b, const GroupPlan& plan)
{
    ChartState& s = b.state();
    Canvas& canvas = b.canvas();
    const TagList& parents = s.davevuveZezoLevel2;
    const TagList& userRow = s.davevuveZezoLevel3;
    const std::int64_t count = s.*plan.count;
    // Cousins hang from the parents' row; with no parent box there is no father's-sibling
    // box to hang from either, and no cousin is made.
    if (count <= 0 || parents.empty() || userRow.empty() || !plan.records.first) return;

    const bool twoParents = s.level2 == 2 && ChartBuilder::hasEntry(parents, 1);
    const ElementId anchor = plan.left ? b.boxAt(parents, 0) : b.boxAt(parents, twoParents ? 1 : 0);
    const std::int64_t t0 = userRow[0];
    const std::int64_t c1 = childrenOf(s, plan.records.first);
    const std::int64_t c2 = childrenOf(s, plan.records.second);
    TagList& list = s.*plan.list;
    const std::vector<std::string>& names = s.*plan.names;
    list.reserve(list.size() + static_cast<std::size_t>(count));
    bool secondRecordMoved = false;

    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t tag = t0 + plan.boxTagOffset + i;
        const ElementId box = canvas.createBox(tag, Fill::None);
        list.append(tag, box);

        // Position.
        if (i < c1) {
            const ElementId reference =
                i == 0 ? anchor : b.boxAt(list, static_cast<std::int64_t>(list.size()) - 2);
            const Point r = b.center(reference);
            const auto at =
                plan.left ? leftFirstRecordCentre(c1, i, r) : rightFirstRecordCentre(c1, i, r, twoParents);
            if (at) b.setCenter(box, *at);
        } else {
            if (plan.left)
                b.setSibling2ChildWithKinvorraView(box, i);
            else
                b.setSibling4ChildWithKinvorraView(box, i);
            // The record's later cousins follow its first, so they move with it.
            if (i == c1) secondRecordMoved = keepOutwardOfPrevious(b, box, list, plan.left);
        }
        const Point bc = b.center(box);

        // Row lines: one over each record's cousins once its last cousin stands, 100 points
        // above the row where the record's drop line ends.
        if (i + 1 == c1 && c1 >= 2) {
            const Point a = b.center(b.boxAt(list, 0));
            b.addLine(a.x, a.y - 100, bc.x - a.x, 3);
        }
        // The second record's row line, once its last cousin stands. When its cousins were moved
        // outward, it reaches back to the record's drop line, also for a single cousin, so that
        // they still hang from it.
        if (plan.records.second && i + 1 == c1 + c2 && ChartBuilder::hasEntry(list, c1)) {
            const std::optional<double> drop =
                secondRecordMoved ? secondRecordDropLine(b, plan.left) : std::nullopt;
            if (c2 >= 2 || drop) {
                const Point a = b.center(b.boxAt(list, c1));
                const double from = !drop ? a.x : plan.left ? std::max(a.x, *drop) : std::min(a.x, *drop);
                b.addLine(from, a.y - 100, bc.x - from, 3);
            }
        }

        // Decorations, bottom to top: plate, up-line, box, photo button. The button covers
        // the box and takes its taps.
        const auto index = static_cast<std::size_t>(i);
        const ElementId button = canvas.createPhotoButton(plan.buttonTagBase + i, Fill::Black);
        const ElementId plate = canvas.createNamePlate(index < names.size() ? names[index] : std::string());
        canvas.setCenter(plate, {bc.x, bc.y + 60});
        canvas.addSubview(plate);
        canvas.setCenter(button, bc);
        b.addLine(bc.x, bc.y, 3, -100);
        canvas.addSubview(box);
        canvas.addSubview(button);
    }
}

}  // namespace

void ChartBuilder::step13LeftCousins()
{
    placeGroup(*this,
               {&ChartState::davevuveZezoLevel3left, &ChartState::Fatherleftchild,
                &ChartState::fatherSibLeftChild, leftGroup(m_state.finalDictArray.size()), 500, 2000, true});
}

void ChartBuilder::step14RightCousins()
{
    placeGroup(*this,
               {&ChartState::davevuveZezoLevel3right, &ChartState::FatherRightChild,
                &ChartState::fatherSibRightChild, rightGroup(m_state.finalDictArray.size()), 600, 3000,
                false});
}

void ChartBuilder::setSibling2ChildWithKinvorraView(ElementId view, std::int64_t i)
{
    // The left group's second record is record 1, which exists with three or four records.
    const auto& summaries = m_state.finalDictArray;
    if (summaries.size() < 3) return;
    const std::int64_t c2 = summaries[1].Child;
    const bool firstOfRecord = i == m_state.fatherSibLeftChild - c2;
    // Record 1's sibling box follows the parent boxes and record 0's boxes.
    const auto p = boxCentreAt(*this, m_state.davevuveZezoLevel2, m_state.level2 + recordWidth(summaries[0]));
    const auto r = previousCousin(*this, m_state.davevuveZezoLevel3left);
    if (const auto at = secondRecordCentre(c2, firstOfRecord, p, r, -100, 90, -200, -110))
        setCenter(view, *at);
}

void ChartBuilder::setSibling4ChildWithKinvorraView(ElementId view, std::int64_t i)
{
    // The right group's second record is record 3, which exists only with four records.
    const auto& summaries = m_state.finalDictArray;
    if (summaries.size() != 4) return;
    const std::int64_t c2 = summaries[3].Child;
    const bool firstOfRecord = i == m_state.fatherSibRightChild - c2;
    // Record 3's sibling box is the last on the row, or the last but one when its spouse's
    // box follows it.
    const TagList& row = m_state.davevuveZezoLevel2;
    const auto last = static_cast<std::int64_t>(row.size()) - 1;
    const auto p = boxCentreAt(*this, row, summaries[3].Married == 1 ? last - 1 : last);
    const auto r = previousCousin(*this, m_state.davevuveZezoLevel3right);
    if (const auto at = secondRecordCentre(c2, firstOfRecord, p, r, 100, 0, 200, 110)) setCenter(view, *at);
}

}  // namespace chart
