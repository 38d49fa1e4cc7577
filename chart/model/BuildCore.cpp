#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step5PlaceUserRow() {}

void ChartBuilder::step6PlaceParents() {}

void ChartBuilder::step7PlaceGrandparents() {}

}  // namespace chart
