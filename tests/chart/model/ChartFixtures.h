#pragma once

// Families as the two forms hand them over, for the chart model's tests.

#include <algorithm>
#include <string>
#include <vector>

#include "bench/BenchFamily.h"
#include "chart/model/ChartBuilder.h"

namespace chart::testing {

// The test scene's content view and its anchor (X, Y) = (0.8 x width, height): the user's
// place on the chart before any row moves.
inline constexpr Rect kTestContentFrame{0, 0, 1000, 1000};
inline constexpr double X = 800;
inline constexpr double Y = 1000;

// A family as the family form holds it: S brother-or-sister rows (at least one, "" allowed),
// and while married the spouse and C child rows (at least one, "" allowed).
struct Family {
    std::string user = "User";
    std::string father{};
    std::string mother{};
    std::string grandfather{};
    std::string grandmother{};
    std::vector<std::string> siblings{};
    bool married = false;
    std::string spouse{};
    std::vector<std::string> children{};
    std::vector<std::vector<std::string>> fatherSiblings{};

    std::vector<std::string> slots() const
    {
        std::vector<std::string> s = {user, father, "", mother, grandfather, grandmother};
        const std::size_t S = std::max<std::size_t>(1, siblings.size());
        for (std::size_t i = 0; i < S; ++i) s.push_back(i < siblings.size() ? siblings[i] : "");
        s.push_back("");  // married row
        if (married) {
            s.push_back(spouse);
            const std::size_t C = std::max<std::size_t>(1, children.size());
            for (std::size_t i = 0; i < C; ++i) s.push_back(i < children.size() ? children[i] : "");
        }
        s.push_back("");  // button row
        return s;
    }

    ChartInput input() const
    {
        ChartInput in;
        in.kinvorraArr = slots();
        in.fatherSibling = fatherSiblings;
        in.sibling = static_cast<std::int64_t>(std::max<std::size_t>(1, siblings.size()));
        in.child = married ? static_cast<std::int64_t>(std::max<std::size_t>(1, children.size())) : 0;
        return in;
    }

    // Built in a content view whose anchor lands on whole numbers, so that centres compare exactly.
    ChartModel build() const { return buildChart(input(), kDefaultRootViewSize, kTestContentFrame); }
};

// The benchmarks' family of `people` (bench/BenchFamily.h), built in the tests' scene.
inline ChartModel buildBenchFamily(std::int64_t people)
{
    return buildChart(bench::benchFamily(people), kDefaultRootViewSize, kTestContentFrame);
}

// A father's-sibling record as the father's-siblings form builds it.
inline std::vector<std::string> unmarriedRecord(const std::string& name)
{
    return {name, ""};
}
inline std::vector<std::string> marriedRecord(const std::string& name, const std::string& spouse,
                                              const std::vector<std::string>& children)
{
    std::vector<std::string> r = {name, "", spouse};
    if (children.empty()) r.push_back("");
    for (const auto& c : children) r.push_back(c);
    return r;
}

// Reading a built chart.
inline Point centerOf(const ChartModel& m, const TagList& list, std::size_t k)
{
    return m.scene.scrollSubview.center(list.element(k));
}

inline std::vector<Rect> lines(const ChartModel& m)
{
    std::vector<Rect> out;
    for (ElementId id : m.scene.scrollSubview.drawingOrder()) {
        const Element& e = m.scene.scrollSubview.element(id);
        if (e.kind == ElementKind::Line) out.push_back(e.frame);
    }
    return out;
}

inline const Element* plateUnder(const ChartModel& m, ElementId box)
{
    const Canvas& c = m.scene.scrollSubview;
    const Point b = c.center(box);
    for (const Element& e : c.elements())
        if (e.kind == ElementKind::NamePlate && e.frame.center() == Point{b.x, b.y + 60}) return &e;
    return nullptr;
}

}  // namespace chart::testing

namespace chart::testing {

using Step = void (ChartBuilder::*)();

// Runs the given steps, in the given order, on a new state and scene for the family.
inline ChartModel runSteps(const Family& f, std::initializer_list<Step> steps)
{
    ChartModel m;
    const ChartInput in = f.input();
    m.state.kinvorraArr = in.kinvorraArr;
    m.state.fatherSibling = in.fatherSibling;
    m.state.sibling = in.sibling;
    m.state.child = in.child;
    m.scene.scrollSubview = ChartScene::makeContentView(kTestContentFrame);
    ChartBuilder b(m.state, m.scene);
    for (Step s : steps) (b.*s)();
    return m;
}

inline const TagList& row(const ChartState& s, int r)
{
    switch (r) {
    case 1:
        return s.davevuveZezoLevel1;
    case 2:
        return s.davevuveZezoLevel2;
    case 3:
        return s.davevuveZezoLevel3;
    default:
        return s.davevuveZezoLevel4;
    }
}

// Centre of the box at position k of row r (1 to 4).
inline Point at(const ChartModel& m, int r, std::size_t k)
{
    return centerOf(m, row(m.state, r), k);
}

struct Placed {
    int row;
    std::size_t position;
    Point center;
};

}  // namespace chart::testing
