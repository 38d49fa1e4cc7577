// What the photo library may hand the picker besides pictures: a named pipe, a device, a
// folder. Chosen through the file dialog, each brings the "Choose photos Only" alert, and the
// window never waits for it.
#include "ScreenFixture.h"
#include "tests/support/PipeWriter.h"

#include <sys/stat.h>

namespace chartscreen {
namespace {

QColor photoColour(const ChartContentView* content, chart::ElementId button)
{
    const QImage* photo = content->photo(button);
    return photo ? photo->pixelColor(photo->width() / 2, photo->height() / 2) : QColor();
}

TEST_F(ChartScreenTest, APipeADeviceOrAFolderChosenAsAPhotoIsRefusedWithoutHoldingTheWindow)
{
    open(fullFamily());
    const chart::ElementId user = buttonTagged(71);
    putPhoto(user, Qt::red);

    QTemporaryDir dir;
    const QString pipe = dir.filePath("a.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("album.png"));
    for (const QString& file : {pipe, QStringLiteral("/dev/zero"), dir.filePath("album.png")}) {
        SCOPED_TRACE(file.toStdString());
        testsupport::LateWriter writer(QFile::encodeName(pipe).toStdString());
        dialogAnswer = file;
        openGalleryFor(user);
        const bool alerted =
            QTest::qWaitFor([] { return ui::AlertController::visibleAlert() != nullptr; }, 5000);
        EXPECT_FALSE(writer.stop()) << "the window waited for a writer to the pipe";
        ASSERT_TRUE(alerted);
        ui::AlertController* alert = ui::AlertController::visibleAlert();
        EXPECT_EQ(alert->title(), "Alert");
        EXPECT_EQ(alert->message(), "Choose photos Only");
        alert->tapActionWithTitle("Ok");
        settle();
        EXPECT_EQ(photoColour(content(), user), QColor(Qt::red));
    }
    // The screen goes on as before: the next photo arrives.
    putPhoto(user, Qt::blue);
    EXPECT_EQ(photoColour(content(), user), QColor(Qt::blue));
}

}  // namespace
}  // namespace chartscreen
