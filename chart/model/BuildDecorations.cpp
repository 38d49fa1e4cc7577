#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step18PhotoButtonsAndPlates() {}

}  // namespace chart
