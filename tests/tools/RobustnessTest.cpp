// Families made the way a person makes them — random edits on the two forms, with the forms'
// own rules deciding what reaches the chart — built into charts by the hundred thousand. Every
// build finishes, and everyone on the chart lies inside the chart picture: the content
// rectangle that "Preview" renders. A sample is rendered, in this process and by the chartpng
// program, and every box shows in the picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "chart/model/ChartBuilder.h"
#include "chart/render/ChartPainter.h"
#include "resources/Resources.h"
#include "tests/chart/model/RandomFamilies.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

namespace {

// Every box of the chart lies inside the picture, and its centre is painted (black, or the
// placeholder over black): nobody is cut off or left out.
void expectEveryBoxInPicture(const chart::ChartModel& m, const QImage& picture, int family)
{
    const chart::Canvas& canvas = m.scene.scrollSubview;
    const QSizeF content(m.scene.scrollviewwidth, m.scene.scrollviewHeight);
    ASSERT_EQ(picture.size(), chart::chartPictureSize(content)) << "family " << family;
    const double k = picture.width() / content.width();
    for (const chart::ElementId id : canvas.drawingOrder()) {
        const chart::Element& e = canvas.element(id);
        if (e.kind != chart::ElementKind::Box) continue;
        const QRectF r((e.frame.x - canvas.bounds.x) * k, (e.frame.y - canvas.bounds.y) * k,
                       e.frame.width * k, e.frame.height * k);
        ASSERT_TRUE(
            QRectF(0, 0, picture.width(), picture.height()).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(r))
            << "family " << family << ": box " << e.tag << " outside the picture";
        const QPoint centre = r.center().toPoint();
        ASSERT_EQ(qAlpha(picture.pixel(std::min(centre.x(), picture.width() - 1),
                                       std::min(centre.y(), picture.height() - 1))),
                  255)
            << "family " << family << ": box " << e.tag << " not drawn";
    }
}

// The family in chartpng's input format.
std::string familyJson(const chart::ChartInput& in)
{
    return nlohmann::json{{"kinvorraArr", in.kinvorraArr},
                          {"fatherSibling", in.fatherSibling},
                          {"sibling", in.sibling},
                          {"child", in.child}}
        .dump();
}

int familyCount()
{
    if (const char* n = std::getenv("DZ_ROBUSTNESS_FAMILIES")) return std::atoi(n);
    return 100000;
}

TEST(Robustness, FamiliesFromRandomFormEditsBuildWithEveryoneInsideThePicture)
{
    initApplicationResources();
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    chart::testing::RandomFamilies person(20261214);
    const int families = familyCount();
    int built = 0;
    for (int i = 0; i < families; ++i) {
        const std::optional<chart::ChartInput> in = person.tryOne();
        if (!in) continue;
        chart::ChartModel m;
        ASSERT_NO_THROW(m = chart::buildChart(*in)) << "family " << i;
        ++built;
        const chart::Canvas& canvas = m.scene.scrollSubview;
        chart::testing::expectSoundChart(m);
        if (HasFailure()) {
            ADD_FAILURE() << "family " << i << ": " << chart::testing::describeFamily(*in);
            return;
        }

        // One family in 500 is painted here, one in 5,000 also by the chartpng program.
        if (built % 500 == 1) {
            expectEveryBoxInPicture(
                m,
                chart::renderChartPicture(canvas, QSizeF(m.scene.scrollviewwidth, m.scene.scrollviewHeight)),
                i);
            if (HasFatalFailure()) return;
        }
        if (built % 5000 == 1) {
            QProcess chartpng;
            const QString out = pictures.filePath(QString("family%1.png").arg(i));
            chartpng.start(DZ_CHARTPNG, {"-o", out});
            ASSERT_TRUE(chartpng.waitForStarted());
            chartpng.write(QByteArray::fromStdString(familyJson(*in)));
            chartpng.closeWriteChannel();
            ASSERT_TRUE(chartpng.waitForFinished(60000));
            ASSERT_EQ(chartpng.exitCode(), 0) << chartpng.readAllStandardError().toStdString();
            expectEveryBoxInPicture(m, QImage(out).convertToFormat(QImage::Format_ARGB32), i);
            if (HasFatalFailure()) return;
        }
    }
    // Nearly every person gets through the rules after correcting what the alert says.
    EXPECT_GT(built, families * 9 / 10);
}

}  // namespace
