// Pictures by name: decoded once and kept within a memory budget, and a picture larger than
// the whole budget still given, only not kept. The test's own pictures stand among the
// application's (tests/platform/pictures): a small one, and one in a single colour that
// decodes to 49 MiB, more than the budget.
#include "platform/Image.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageNamed, RepeatLookUpsGiveTheOnePictureDecodedFirst)
{
    const ui::Image first = ui::Image::imageNamed("cache_small.png");
    ASSERT_EQ(first.qimage().size(), QSize(2, 2));
    EXPECT_EQ(first.qimage().pixelColor(1, 1), QColor(10, 120, 230));
    EXPECT_EQ(ui::Image::imageNamed("cache_small.png").qimage().cacheKey(), first.qimage().cacheKey());
    // The same file under another name it answers to.
    EXPECT_EQ(ui::Image::imageNamed("cache_small").qimage(), first.qimage());
    // Whoever changes the picture it was given changes a copy, not the kept one.
    QImage changed = ui::Image::imageNamed("cache_small.png").qimage();
    changed.fill(Qt::red);
    EXPECT_EQ(ui::Image::imageNamed("cache_small.png").qimage().pixelColor(1, 1), QColor(10, 120, 230));
    EXPECT_TRUE(ui::Image::imageNamed("no such picture").isNull());
}

TEST(ImageNamed, APictureLargerThanTheBudgetIsGivenEachTimeButNotKept)
{
    const ui::Image small = ui::Image::imageNamed("cache_small.png");
    const ui::Image large = ui::Image::imageNamed("cache_large.png");
    ASSERT_EQ(large.qimage().size(), QSize(3600, 3600));
    ASSERT_GT(large.qimage().sizeInBytes(), qsizetype(48) << 20);
    EXPECT_EQ(large.qimage().pixel(1800, 3599), qRgba(200, 200, 200, 255));
    const ui::Image again = ui::Image::imageNamed("cache_large.png");
    EXPECT_EQ(again.qimage().size(), QSize(3600, 3600));
    EXPECT_NE(again.qimage().cacheKey(), large.qimage().cacheKey()) << "decoded again";
    // It took no room from the pictures already kept.
    EXPECT_EQ(ui::Image::imageNamed("cache_small.png").qimage().cacheKey(), small.qimage().cacheKey());
}

}  // namespace
