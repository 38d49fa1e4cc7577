#include "ChartBuilder.h"

#include <stdexcept>

namespace chart {

void ChartBuilder::build()
{
    m_extremes = {};
    step2ClassifySlots();
    step3MakeRowBoxes();
    step4SummariseFatherSiblings();
    step5PlaceUserRow();
    step6PlaceParents();
    step7PlaceGrandparents();
    step8SplitFatherSiblingGroups();
    step9MakeFatherSiblingBoxes();
    step10FatherSiblingLines();
    step11ParentsRowLine();
    step12SplitCousinGroups();
    step13LeftCousins();
    step14RightCousins();
    step15MakeRoomForCousins();
    step16PlaceSpouseAndChildren();
    step17SpreadChildren();
    step18PhotoButtonsAndPlates();
    step19ExtremeBoxes();
    step20FitScrollView();
}

ElementId ChartBuilder::boxAt(const TagList& list, std::int64_t k) const
{
    if (!hasEntry(list, k))
        throw std::out_of_range("row list entry " + std::to_string(k) + " of " + std::to_string(list.size()));
    const auto index = static_cast<std::size_t>(k);
    const ElementId recorded = list.element(index);
    if (recorded != kNoElement) return recorded;
    const ElementId found = canvas().viewWithTag(list[index]);
    if (found == kNoElement) throw std::out_of_range("no element carries tag " + std::to_string(list[index]));
    return found;
}

ElementId ChartBuilder::addRowBox(TagList& list, std::int64_t tag, Point p)
{
    const ElementId box = canvas().createBox(tag, Fill::Black);
    list.append(tag, box);
    setCenter(box, p);
    canvas().addSubview(box);
    return box;
}

void ChartBuilder::addButtonAndPlate(ElementId box, std::int64_t buttonTag, Fill buttonFill,
                                     const std::string& name)
{
    Canvas& c = canvas();
    const ElementId button = c.createPhotoButton(buttonTag, buttonFill);
    const ElementId plate = c.createNamePlate(name);
    const Point at = c.center(box);
    c.setCenter(plate, {at.x, at.y + 60});
    c.setCenter(button, at);
    c.addSubview(button);
    c.addSubview(plate);
}

ChartModel buildChart(const ChartInput& input, Size rootViewSize, Rect contentViewFrame)
{
    ChartModel m;
    m.state.kinvorraArr = input.kinvorraArr;
    m.state.fatherSibling = input.fatherSibling;
    m.state.sibling = input.sibling;
    m.state.child = input.child;
    m.scene.rootViewSize = rootViewSize;
    m.scene.scrollViewFrame = contentViewFrame;
    m.scene.scrollSubview = ChartScene::makeContentView(contentViewFrame);
    ChartBuilder builder(m.state, m.scene);
    builder.build();
    m.extremes = builder.extremes();
    return m;
}

}  // namespace chart
