#pragma once

// The chart builder: the twenty-step build that the chart screen runs once when its view loads.
// Step 1 (the screen's own set-up) belongs to the screen; build() runs steps 2 to 20 in order on
// a ChartState (inputs already set) and a ChartScene (root view size and content view frame
// already set). Each step is public so that it can be exercised alone on a prepared state.
//
// Finding boxes: every step that needs "the box whose tag is entry k of a row list" calls
// boxAt(list, k). It returns the element recorded with that entry (see TagList), never a tag
// look-up's guess, so repeated tags in large families cannot misplace anyone. Only entries that
// were replaced from outside through the accessor surface fall back to the tag look-up.
// boxAt throws std::out_of_range for an index outside the list; check hasEntry() first where a
// rule may point past the end.

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ChartState.h"

namespace chart {

// The four boxes that bound the chart for the scroll fit (kNoElement until step 19 ran).
struct ExtremeBoxes {
    ElementId left = kNoElement;
    ElementId right = kNoElement;
    ElementId top = kNoElement;
    ElementId bottom = kNoElement;
};

// What the family form hands over.
struct ChartInput {
    std::vector<std::string> kinvorraArr;
    std::vector<std::vector<std::string>> fatherSibling;
    std::int64_t sibling = 0;
    std::int64_t child = 0;
};

// Upper bounds of what one build adds to the content view, from the family's size alone.
struct CanvasBounds {
    std::size_t elements = 0;  // boxes, photo buttons, name plates and lines
    std::size_t orderKeys = 0;  // adds and bring-to-fronts
    std::size_t tagged = 0;  // boxes and photo buttons
};

class ChartBuilder {
public:
    ChartBuilder(ChartState& state, ChartScene& scene) : m_state(state), m_scene(scene) {}

    // Steps 2 to 20, in order, after reserving room for everything the build makes, so that
    // each of the chart's lists is allocated once.
    void build();

    // Every box, button, plate and line of a build comes from a slot or a father's-sibling
    // entry (or one of a handful of fixed lines), so the slot count and the records bound them.
    static CanvasBounds canvasBounds(std::size_t slots,
                                     const std::vector<std::vector<std::string>>& fatherSibling);

    const ExtremeBoxes& extremes() const { return m_extremes; }

    // --- rows from the family (BuildRows.cpp)
    void step2ClassifySlots();
    void step3MakeRowBoxes();
    // --- father's-sibling groups (BuildRows.cpp)
    void step4SummariseFatherSiblings();
    void step8SplitFatherSiblingGroups();
    void step12SplitCousinGroups();
    // --- core placement (BuildCore.cpp)
    void step5PlaceUserRow();
    void step6PlaceParents();
    void step7PlaceGrandparents();
    // --- father's-siblings row (BuildFatherSiblings.cpp)
    void step9MakeFatherSiblingBoxes();
    void step10FatherSiblingLines();
    void step11ParentsRowLine();
    // --- cousins (BuildCousins.cpp)
    void step13LeftCousins();
    void step14RightCousins();
    // Later-cousin operations: centre the box of a cousin of the left group's (right group's)
    // second record; i is the cousin's number within its group.
    void setSibling2ChildWithKinvorraView(ElementId view, std::int64_t i);
    void setSibling4ChildWithKinvorraView(ElementId view, std::int64_t i);
    // --- spouse and children (BuildFamily.cpp)
    void step15MakeRoomForCousins();
    void step16PlaceSpouseAndChildren();
    void step17SpreadChildren();
    // --- photo buttons and name plates (BuildDecorations.cpp)
    void step18PhotoButtonsAndPlates();
    // --- extents and scroll fit (BuildExtents.cpp)
    void step19ExtremeBoxes();
    void step20FitScrollView();

    // --- helpers shared by the steps (ChartBuilder.cpp)
    Canvas& canvas() { return m_scene.scrollSubview; }
    const Canvas& canvas() const { return m_scene.scrollSubview; }
    ChartState& state() { return m_state; }
    ChartScene& scene() { return m_scene; }

    static bool hasEntry(const TagList& list, std::int64_t k)
    {
        return k >= 0 && static_cast<std::size_t>(k) < list.size();
    }
    // The box of entry k (see above). Throws std::out_of_range when k is outside the list.
    ElementId boxAt(const TagList& list, std::int64_t k) const;
    // The box of the last entry.
    ElementId lastBox(const TagList& list) const
    {
        return boxAt(list, static_cast<std::int64_t>(list.size()) - 1);
    }

    Point center(ElementId id) const { return canvas().center(id); }
    double width(ElementId id) const { return canvas().frameOf(id).width; }
    void setCenter(ElementId id, Point p) { canvas().setCenter(id, p); }
    void addLine(double x, double y, double w, double h) { canvas().addLine({x, y, w, h}); }
    void bringToFront(ElementId id) { canvas().bringSubviewToFront(id); }

    // A black box with the tag, centred at p, added to the content view and recorded in list.
    ElementId addRowBox(TagList& list, std::int64_t tag, Point p);
    // Photo button (tag, fill) centred on the box, then its name plate under the box, both
    // added in that order: the button and plate that step 18 gives every box of rows 1 to 4.
    void addButtonAndPlate(ElementId box, std::int64_t buttonTag, Fill buttonFill, const std::string& name);

private:
    ChartState& m_state;
    ChartScene& m_scene;
    ExtremeBoxes m_extremes;
};

// A whole chart: the state and scene a chart screen would hold after its view loaded.
struct ChartModel {
    ChartState state;
    ChartScene scene;
    ExtremeBoxes extremes;
};

// Sets the inputs on a new state, the geometry on a new scene, and builds.
ChartModel buildChart(const ChartInput& input, Size rootViewSize = kDefaultRootViewSize,
                      Rect contentViewFrame = kDefaultContentViewFrame);

}  // namespace chart
