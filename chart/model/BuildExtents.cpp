#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step19ExtremeBoxes() {}

void ChartBuilder::step20FitScrollView() {}

}  // namespace chart
