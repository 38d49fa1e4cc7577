#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step13LeftCousins() {}

void ChartBuilder::step14RightCousins() {}

void ChartBuilder::setSibling2ChildWithKinvorraView(ElementId /*view*/, std::int64_t /*i*/) {}

void ChartBuilder::setSibling4ChildWithKinvorraView(ElementId /*view*/, std::int64_t /*i*/) {}

}  // namespace chart
