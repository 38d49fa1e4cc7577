#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step9MakeFatherSiblingBoxes() {}

void ChartBuilder::step10FatherSiblingLines() {}

void ChartBuilder::step11ParentsRowLine() {}

}  // namespace chart
