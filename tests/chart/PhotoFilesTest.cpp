// What the photo library may hand the picker besides pictures: a named pipe, a device, a
// folder. Chosen through the file dialog, each brings the "Choose photos Only" alert, and the
// window never waits for it.
#include "ScreenFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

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
        // Should the window wait on the pipe for a writer, one comes after two seconds, so
        // that the test fails instead of waiting for ever.
        std::atomic<bool> answered{false}, released{false};
        std::thread writer([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (!answered && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (answered) return;
            if (const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                released = true;
                ::close(fd);
            }
        });
        dialogAnswer = file;
        openGalleryFor(user);
        const bool alerted =
            QTest::qWaitFor([] { return ui::AlertController::visibleAlert() != nullptr; }, 5000);
        answered = true;
        writer.join();
        EXPECT_FALSE(released) << "the window waited for a writer to the pipe";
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
