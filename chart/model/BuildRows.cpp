#include "ChartBuilder.h"

namespace chart {

void ChartBuilder::step2ClassifySlots() {}

void ChartBuilder::step3MakeRowBoxes() {}

void ChartBuilder::step4SummariseFatherSiblings() {}

void ChartBuilder::step8SplitFatherSiblingGroups() {}

void ChartBuilder::step12SplitCousinGroups() {}

}  // namespace chart
