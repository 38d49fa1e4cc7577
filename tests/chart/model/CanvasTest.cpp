#include "chart/model/Canvas.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

TEST(Canvas, NegativeHeightLineCoversTheSpanAboveItsOrigin) {
    const Rect r{50, 300, 3, -100};
    EXPECT_EQ(r.normalized(), (Rect{50, 200, 3, 100}));
    EXPECT_EQ((Rect{50, 300, -200, 3}.normalized()), (Rect{-150, 300, 200, 3}));
}

}  // namespace
}  // namespace chart
