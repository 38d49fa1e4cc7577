// The chart's extents: the four boxes that bound it, the scroll view and content view fitted
// around them, and the background put behind the chart.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include "ChartBuilder.h"
#include "hexcolor/HexScan.h"

namespace chart {

namespace {

// The paper fills its frame, cropped, keeping the picture's proportions.
constexpr std::int64_t kPaperContentMode = 2;

// The fitted geometry that the four extreme boxes give.
struct Fit {
    Rect scrollViewFrame;
    double scrollviewHeight = 0;
    double scrollviewwidth = 0;
};

Fit fitFor(Point left, Point right, Point top, Point bottom)
{
    Fit f;
    f.scrollViewFrame = {left.x - 75, top.y - 150, right.x - left.x + 150, bottom.y - top.y + 300};
    const bool singleColumn = right.x == left.x;
    if (singleColumn)
        f.scrollViewFrame = {top.x - 75, top.y - 150, top.x - left.x + 450, bottom.y - top.y + 300};
    f.scrollviewHeight = bottom.y - top.y + 230;
    f.scrollviewwidth = right.x - left.x + 150;
    if (singleColumn) {
        // A positive offset of the top box from the left end box is taken as the width
        // itself; otherwise the width is the offset's size plus the single column's 450.
        const double d = top.x - left.x;
        f.scrollviewwidth = d;
        if (!(d > 0)) f.scrollviewwidth = -d + 450;
    }
    return f;
}

// The part of the content that is shown and rendered: from the fitted frame's origin, as large
// as the two size constants.
Rect shownArea(const Fit& f)
{
    return {f.scrollViewFrame.x, f.scrollViewFrame.y, f.scrollviewwidth, f.scrollviewHeight};
}

bool inside(const Rect& outer, const Rect& r)
{
    // The chart's coordinates are sums of a fractional anchor and whole steps; a tolerance far
    // below a point keeps rounding from counting an element on the edge as outside.
    constexpr double eps = 1e-6;
    const Rect n = r.normalized();
    return n.x >= outer.x - eps && n.y >= outer.y - eps && n.x + n.width <= outer.x + outer.width + eps &&
        n.y + n.height <= outer.y + outer.height + eps;
}

bool isPerson(ElementKind k)
{
    return k == ElementKind::Box || k == ElementKind::PhotoButton || k == ElementKind::NamePlate;
}

// The colour a background choice names when it names no picture; text that is no colour gives
// black.
Rgba colorFromHexString(const std::string& text, double alpha)
{
    const hexcolor::Rgb rgb = hexcolor::rgbFromHexString(text);
    return {rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, alpha};
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void ChartBuilder::step19ExtremeBoxes()
{
    const TagList& r1 = m_state.davevuveZezoLevel1;
    const TagList& r2 = m_state.davevuveZezoLevel2;
    const TagList& r3 = m_state.davevuveZezoLevel3;
    const TagList& r4 = m_state.davevuveZezoLevel4;
    const TagList& cl = m_state.davevuveZezoLevel3left;
    const TagList& cr = m_state.davevuveZezoLevel3right;
    const auto n1 = static_cast<std::int64_t>(r1.size());
    const auto n2 = static_cast<std::int64_t>(r2.size());
    const auto n3 = static_cast<std::int64_t>(r3.size());
    const auto n4 = static_cast<std::int64_t>(r4.size());

    // A read of an entry that a list does not have yields nothing; a rule that needs such an
    // entry is skipped and leaves the earlier choice.
    using Box = std::optional<ElementId>;
    const auto at = [this](const TagList& list, std::int64_t k) -> Box {
        if (!hasEntry(list, k)) return std::nullopt;
        return boxAt(list, k);
    };
    const auto last = [&](const TagList& list) {
        return at(list, static_cast<std::int64_t>(list.size()) - 1);
    };
    const auto x = [this](ElementId id) { return center(id).x; };
    // Applies every assignment of one rule, or none when any of its boxes is missing.
    const auto rule = [](std::initializer_list<std::pair<ElementId*, Box>> assignments) {
        for (const auto& [target, box] : assignments)
            if (!box) return;
        for (const auto& [target, box] : assignments) *target = *box;
    };

    ElementId left = kNoElement;
    ElementId right = kNoElement;
    ElementId top = kNoElement;
    ElementId bottom = kNoElement;

    // 1.
    rule({{&left, at(r3, 0)}, {&right, last(r3)}});
    // 2. The user alone on the row.
    if (m_state.wife == 0 && n3 == 1) {
        if (n2 == 2 && (n1 == 2 || n1 == 1))
            rule({{&left, at(r1, 0)}, {&right, at(r2, 1)}});
        else if (n2 == 1 && (n1 == 1 || n1 == 2))
            rule({{&left, at(r1, 0)}, {&right, at(r3, 0)}});
        else if (n2 == 1 && n1 == 0)
            rule({{&left, at(r2, 0)}, {&right, at(r3, 0)}});
        else
            rule({{&left, at(r3, 0)}, {&right, at(r3, 0)}});
    }
    // 3.
    if (m_state.wife == 0 && n3 == 2) rule({{&right, n2 == 2 ? at(r2, 1) : at(r3, 1)}});
    // 4. The candidate for the right end on the parents' row.
    const Box c = m_state.fatherright > 0 ? last(r2) : (m_state.level2 == 1 ? at(r2, 0) : at(r2, 1));
    // 5 to 7.
    if (n3 == 2 && n2 > 2) {
        if (c && right != kNoElement && x(right) < x(*c))
            right = *c;
        else if (c && right != kNoElement && m_state.level2 == 2)
            rule({{&right, last(r2)}});
    } else if (n3 == 1 && n2 > 2) {
        if (c && right != kNoElement && x(right) < x(*c)) right = *c;
    } else if (n3 == 2 && n2 == 2 && m_state.fatherSib == 0) {
        rule({{&right, last(r2)}});
    }
    // 8.
    if (n4 > 2) {
        const Box lastChild = last(r4);
        if (lastChild && right != kNoElement && x(right) < x(*lastChild)) right = *lastChild;
    }
    // 9 and 10: the outermost box of the father's siblings' left group.
    const Box outermostLeft = at(r2, m_state.level2 == 1 ? m_state.fatherleft : m_state.fatherleft + 1);
    if (n2 >= n3 && m_state.fatherleft > 0) rule({{&left, outermostLeft}});
    if (m_state.fatherSib > 2) rule({{&left, outermostLeft}, {&right, last(r2)}});
    // 11 and 12: wide cousin groups.
    if (m_state.fatherSibLeftChild > 6 && n3 < n2) rule({{&left, last(cl)}});
    if (m_state.fatherSibRightChild > 6 && n3 < n2) rule({{&right, last(cr)}});
    // 13.
    if (n4 > 0)
        rule({{&bottom, at(r4, 0)}});
    else if (n3 > 0)
        rule({{&bottom, at(r3, 0)}});
    else if (n2 > 0)
        rule({{&bottom, at(r2, 0)}});
    else
        rule({{&bottom, at(r1, 0)}});
    // 14.
    if (n1 > 0) {
        rule({{&top, at(r1, 0)}});
    } else if (n2 > 0) {
        if (m_state.fatherSib == 1)
            rule({{&top, last(r2)}});
        else if (m_state.fatherSib == 3)
            rule({{&top, at(r2, 3)}});
        else
            rule({{&top, at(r2, 0)}});
    } else {
        rule({{&top, at(r3, 0)}});
    }

    // The rules above leave people outside the fitted area in many ordinary families (a first
    // child left of a spouse, cousins beyond the father's siblings, ...). When the area they
    // give would cut any box, photo button or name plate, each extreme moves out to the
    // farthest box beyond it on its side; the earliest in drawing order wins a tie. An extreme
    // that no rule could choose is taken the same way.
    const Canvas& cv = canvas();
    const auto widen = [&](ElementId current, auto beyond) {
        ElementId best = current;
        cv.forEachInDrawingOrder([&](ElementId id) {
            if (cv.element(id).kind != ElementKind::Box) return;
            if (best == kNoElement || beyond(center(id), center(best))) best = id;
        });
        return best;
    };
    const auto leftOf = [](Point p, Point q) { return p.x < q.x; };
    const auto rightOf = [](Point p, Point q) { return p.x > q.x; };
    const auto above = [](Point p, Point q) { return p.y < q.y; };
    const auto below = [](Point p, Point q) { return p.y > q.y; };
    if (left == kNoElement) left = widen(left, leftOf);
    if (right == kNoElement) right = widen(right, rightOf);
    if (top == kNoElement) top = widen(top, above);
    if (bottom == kNoElement) bottom = widen(bottom, below);

    if (left != kNoElement) {  // otherwise the canvas holds no box at all
        const Rect area = shownArea(fitFor(center(left), center(right), center(top), center(bottom)));
        bool fits = true;
        cv.forEachInDrawingOrder([&](ElementId id) {
            const Element& e = cv.element(id);
            if (isPerson(e.kind) && !inside(area, e.frame)) fits = false;
        });
        if (!fits) {
            left = widen(left, leftOf);
            right = widen(right, rightOf);
            top = widen(top, above);
            bottom = widen(bottom, below);
        }
    }

    m_extremes = {left, right, top, bottom};
}

void ChartBuilder::step20FitScrollView()
{
    const ExtremeBoxes& e = m_extremes;
    // Without a single box there is nothing to fit; the frames keep their scene values.
    if (e.left != kNoElement && e.right != kNoElement && e.top != kNoElement && e.bottom != kNoElement) {
        const Fit f = fitFor(center(e.left), center(e.right), center(e.top), center(e.bottom));
        m_scene.scrollViewFrame = f.scrollViewFrame;
        // Frame and bounds alike, origin included, so the chart's top-left content shows at the
        // content view's top-left corner.
        canvas().frame = f.scrollViewFrame;
        canvas().bounds = f.scrollViewFrame;
        m_scene.scrollviewHeight = f.scrollviewHeight;
        m_scene.scrollviewwidth = f.scrollviewwidth;
    }
    m_scene.scrollViewBackgroundClear = true;
    canvas().backgroundClear = true;

    // The background choice is tried as a picture first, as a colour otherwise.
    const std::string& choice = m_state.selectimageName;
    const bool picture = m_scene.pictureNamed
        ? m_scene.pictureNamed(choice)
        : (contains(m_state.backgroundArray, choice) || contains(m_state.backgroundArrayT, choice) ||
           choice == kPlaceholderPhoto);
    if (picture) {
        m_state.paperImageView = ImageViewModel{};
        m_state.paperImageView.image = ImageModel{choice};
    } else {
        m_state.paperImageView.image = ImageModel{};
        m_scene.rootViewBackground = colorFromHexString(choice, 1.0);
    }

    // The paper is never smaller than the screen, nor than the fitted scroll view.
    const Size root = m_scene.rootViewSize;
    const Rect& sv = m_scene.scrollViewFrame;
    Rect paper{0, 0, root.width, root.height};
    if (sv.width > root.width || sv.height > root.height)
        paper = {0, 0, std::max(root.width, sv.width), std::max(root.height, sv.height)};
    m_state.paperImageView.frame = paper;
    m_state.paperImageView.contentMode = kPaperContentMode;
    m_scene.paperImageViewInScrollView = true;
}

}  // namespace chart
