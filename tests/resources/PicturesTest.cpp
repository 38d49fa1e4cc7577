#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <QDirIterator>
#include <QFileInfo>

#include "chart/model/ChartState.h"
#include "platform/Image.h"
#include "resources/Resources.h"

namespace {

// Average colour of a region, per channel.
std::array<double, 3> meanColour(const QImage& image, const QRect& region)
{
    std::array<double, 3> sum{};
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    }
    const double n = double(region.width()) * region.height();
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

}  // namespace

TEST(Pictures, ControlsLoadAtTheirDrawingSizeWithClearCorners)
{
    initApplicationResources();
    const struct {
        const char* name;
        int side;
    } controls[] = {
        {"check1", 90},    {"uncheck1", 90}, {"add_row", 90}, {"remove_row", 90},
        {"add2.png", 200}, {"back", 132},    {"option", 132},
    };
    for (const auto& c : controls) {
        const ui::Image image = ui::Image::imageNamed(c.name);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.qimage().size(), QSize(c.side, c.side)) << c.name;
        // They are drawn over table rows, photos and backgrounds: nothing may fill the corners.
        EXPECT_EQ(qAlpha(image.qimage().pixel(0, 0)), 0) << c.name;
    }
}

TEST(Pictures, EveryBackgroundAndThumbnailLoadsAndEachThumbnailShowsItsOwnPicture)
{
    initApplicationResources();
    const std::vector<std::string>& pictures = chart::defaultBackgroundArray();
    const std::vector<std::string>& thumbnails = chart::defaultBackgroundArrayT();
    ASSERT_EQ(pictures.size(), 15u);
    ASSERT_EQ(thumbnails.size(), pictures.size());

    std::vector<std::array<double, 3>> centres;
    std::vector<std::array<double, 3>> thumbs;
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        const QImage picture = ui::Image::imageNamed(pictures[k]).qimage();
        const QImage thumb = ui::Image::imageNamed(thumbnails[k]).qimage();
        ASSERT_EQ(picture.size(), QSize(828, 1792)) << pictures[k];
        ASSERT_EQ(thumb.size(), QSize(160, 160)) << thumbnails[k];
        // A background stands behind the whole chart; a see-through one would show the screen.
        EXPECT_FALSE(picture.hasAlphaChannel()) << pictures[k];
        centres.push_back(meanColour(picture, QRect(0, (1792 - 828) / 2, 828, 828)));
        thumbs.push_back(meanColour(thumb, thumb.rect()));
    }
    // The thumbnail is the picture's centred square scaled down, so its average colour is
    // closer to that of its own picture than to any other.
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        EXPECT_LT(distance(thumbs[k], centres[k]), 6.0) << thumbnails[k];
        for (std::size_t other = 0; other < pictures.size(); ++other) {
            if (other == k) continue;
            EXPECT_LT(distance(thumbs[k], centres[k]), distance(thumbs[k], centres[other])) << thumbnails[k];
        }
    }
}

TEST(Pictures, TheWholeSetStaysWithinItsSizeBudget)
{
    initApplicationResources();
    qint64 total = 0;
    QDirIterator it(QStringLiteral(":/images"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isFile()) continue;
        total += info.size();
    }
    // Every picture is compiled into the program; the backgrounds are most of it.
    EXPECT_LE(total, 5 * 1024 * 1024);
}
