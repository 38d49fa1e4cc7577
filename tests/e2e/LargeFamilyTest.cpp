// A family of 10,000 people through the real screens: the form takes every row, the chart
// builds and pans, "Preview" renders the picture scaled to fit, and "Save" completes. The times
// and the peak memory are printed for the record.
#include "tests/e2e/Road.h"

#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace road {
namespace {

long peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int people()
{
    if (const char* n = std::getenv("DZ_LARGE_FAMILY")) return std::atoi(n);
#if defined(__SANITIZE_ADDRESS__)
    return 2000;  // the same road; the sanitizers make every step many times slower
#else
    return 10000;
#endif
}

TEST_F(Road, TenThousandPeopleFromFormToSavedPicture)
{
    const int total = people();
    const int siblings = total / 2;
    const int children = total - siblings - 1;  // the user and the spouse are two of them
    QElapsedTimer clock;
    clock.start();

    typeRow(0, "me");
    typeRow(1, "father");
    typeRow(3, "mother");
    for (int i = 1; i < siblings; ++i) tapRow(6);
    tapRow(siblings + 6);  // married
    for (int i = 1; i < children; ++i) tapRow(siblings + 8);
    ASSERT_EQ(formTable()->numberOfRowsInSection(0), siblings + children + 9);
    // Every brother, sister and child gets a name, typed into its own row.
    for (int i = 0; i < siblings; ++i) typeRow(6 + i, QString("s%1").arg(i));
    typeRow(siblings + 7, "spouse");
    for (int i = 0; i < children; ++i) typeRow(siblings + 8 + i, QString("c%1").arg(i));
    const qint64 formMs = clock.restart();
    EXPECT_EQ(form()->kinvorraVal()[static_cast<std::size_t>(siblings + 8 + children - 1)],
              QString("C%1").arg(children - 1).toStdString());

    buildTree();
    ASSERT_NE(chart(), nullptr);
    const qint64 chartMs = clock.restart();
    EXPECT_EQ(chart()->state().kinvorraSibling.size(), static_cast<std::size_t>(siblings + 2));

    // Pan across the chart: each step repaints what comes into view.
    ui::ScrollView* scroll = chart()->ScrollView();
    const QSizeF content = scroll->contentSize();
    qint64 slowestPanMs = 0;
    for (int step = 0; step <= 10; ++step) {
        QElapsedTimer pan;
        pan.start();
        scroll->setContentOffset(QPointF(content.width() * step / 10.0, content.height() / 3.0));
        chart()->scrollSubview()->repaint();
        slowestPanMs = std::max(slowestPanMs, pan.elapsed());
    }
    screenshot("large-chart");

    clock.restart();
    chooseMenuRow(2);
    CaptureViewController* exporting = exportScreen();
    ASSERT_NE(exporting, nullptr);
    const QImage picture = exporting->imageC().qimage();
    const qint64 previewMs = clock.restart();
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), 32767);
    EXPECT_LE(qint64(picture.bytesPerLine()) * picture.height(), qint64(512) * 1024 * 1024);
    // Scaled evenly: the picture keeps the chart's proportions.
    EXPECT_NEAR(double(picture.width()) / picture.height(), content.width() / content.height(),
                0.05 * picture.width() / picture.height());

    chooseExportRow(0);
    EXPECT_EQ(answer({}, "OK"),
              QString::fromUtf8("Allow \u201cDavevuveZezo\u201d to add pictures to your Pictures folder?"));
    EXPECT_EQ(answer("Image saved successfully", "Ok", 30000), "");
    EXPECT_EQ(savedPictures().size(), 1);
    const qint64 saveMs = clock.restart();

    std::printf("%d people: form %lld ms, chart %lld ms, slowest pan step %lld ms, preview %lld ms "
                "(picture %dx%d), save %lld ms, peak memory %ld MiB\n",
                total, static_cast<long long>(formMs), static_cast<long long>(chartMs),
                static_cast<long long>(slowestPanMs), static_cast<long long>(previewMs), picture.width(),
                picture.height(), static_cast<long long>(saveMs), peakMemoryMiB());
}

}  // namespace
}  // namespace road
