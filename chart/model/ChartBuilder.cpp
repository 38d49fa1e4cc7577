#include "ChartBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace chart {

CanvasBounds ChartBuilder::canvasBounds(std::size_t slots,
                                        const std::vector<std::vector<std::string>>& fatherSibling)
{
    // Father's-sibling boxes stand for one to four records, at most two boxes each; a cousin
    // is a record entry from the fourth on.
    const std::size_t records = std::min<std::size_t>(fatherSibling.size(), 4);
    std::size_t cousins = 0;
    for (const auto& record : fatherSibling) cousins += record.size() > 3 ? record.size() - 3 : 0;

    const std::size_t boxes = slots + 2 * records + cousins;
    // Lines: an up-line per person of the user's and the children's rows and per cousin, three
    // per father's-sibling record, and the fixed row, trunk and marriage lines.
    const std::size_t lines = slots + cousins + 3 * records + 14;
    CanvasBounds b;
    b.elements = 3 * boxes + lines;  // every box has its photo button and name plate
    // Bring-to-fronts: one per person of the user's and the children's rows, four per record,
    // and a fixed few for the parents, the grandparents, the couple and the row ends.
    b.orderKeys = b.elements + slots + 4 * records + 19;
    b.tagged = 2 * boxes;
    return b;
}

void ChartBuilder::build()
{
    m_extremes = {};
    // Each list allocated once at full size keeps the build's peak memory near what it finally
    // holds, with the element list by far its largest block; the C library then keeps the
    // memory of a chart it frees for the next one instead of returning it page by page.
    const CanvasBounds bounds = canvasBounds(m_state.kinvorraArr.size(), m_state.fatherSibling);
    canvas().reserveMore(bounds.elements, bounds.orderKeys, bounds.tagged);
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
