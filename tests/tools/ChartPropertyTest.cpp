// Random families of the kind the two forms can hand over, built into charts: whatever the
// family, the build finishes, the chart is sound (tests/chart/model/RandomFamilies.h), and the
// same family always dumps the same.

#include <gtest/gtest.h>

#include "tests/chart/model/RandomFamilies.h"
#include "tools/chartdump/ChartDump.h"

namespace {

TEST(ChartProperties, RandomFamiliesBuildSoundCharts)
{
    chart::testing::RandomFamilies families(1214);
    for (int round = 0; round < 400; ++round) {
        const chart::ChartInput in = families.next();
        SCOPED_TRACE(chart::testing::describeFamily(in));
        chart::ChartModel m;
        ASSERT_NO_THROW(m = chart::buildChart(in));
        chart::testing::expectSoundChart(m);

        // The same family dumps to the same bytes.
        EXPECT_EQ(chartdump::dumpChart(m), chartdump::dumpChart(chart::buildChart(in)));

        if (HasFailure()) return;  // one failing family is enough to read
    }
}

}  // namespace
