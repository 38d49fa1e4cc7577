#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step15MakeRoomForCousins() {}

void ChartBuilder::step16PlaceSpouseAndChildren() {}

void ChartBuilder::step17SpreadChildren() {}

}  // namespace chart
