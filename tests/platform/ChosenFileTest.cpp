// Reading the file chosen in the photo library: only regular files are read, nothing waits on
// a pipe, photos of any size are read at the size the picker needs, and the reading runs off
// the caller's thread.
#include "platform/picker/ChosenFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <memory>

#include "tests/platform/LargePictures.h"
#include "tests/support/PipeWriter.h"

// Lets gtest print a QSize in a failed EXPECT_EQ as "30 x 20" rather than as raw bytes; it is
// defined outside the anonymous namespace so that gtest's lookup can find it.
void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << " x " << s.height();
}

namespace {

using ui::picker::ChosenFile;

// Each test gets a fresh temporary directory, and the helpers below write into it and return the
// full path, so cases never see each other's files.
class ChosenFiles : public ::testing::Test {
protected:
    // Without a valid directory every path below would point nowhere, and the failures would look
    // like reading faults.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes `content` as raw bytes. The QFile is destroyed only after the returned path has been
    // built, so the file is closed and complete before the caller reads it.
    QString bytes(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path(name);
    }
    // The saved picture is always 30 x 20, which is the size the picture cases expect back.
    // `format` is separate from the name so that a PNG can be stored as "named.jpg".
    QString picture(const QString& name, const char* format = "PNG") const
    {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }

    QTemporaryDir dir;
};

TEST_F(ChosenFiles, OnlyRegularFilesAreReadAndNothingWaitsForAWriter)
{
    const QString pipe = path("pipe.png");
    // mkfifo makes a named pipe. An ordinary open of it for reading blocks until some writer opens
    // the other end, which is the wait that readChosenFile must not enter.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A directory whose name looks like a picture, so only the file type can decide that it is no
    // picture.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    const QString png = picture("family.png");
    // A symbolic link to the PNG is expected to read as a Picture, so links to regular files are
    // followed.
    ASSERT_TRUE(QFile::link(png, path("link.png")));
    struct Case {
        QString path;
        ChosenFile::Kind kind;
        bool writerHoldsThePipe = false;
    };
    const Case cases[] = {
        {png, ChosenFile::Kind::Picture},
        {picture("named.jpg"), ChosenFile::Kind::Picture},  // the content decides, not the name
        {path("link.png"), ChosenFile::Kind::Picture},
        {bytes("clip.mp4",
               QByteArray("\0\0\0\x18"
                          "ftypmp42\0\0\0\0mp42isom",
                          24)),
         ChosenFile::Kind::Movie},
        {bytes("notes.png", "not a picture\n"), ChosenFile::Kind::NoPicture},
        {path("missing.png"), ChosenFile::Kind::NoPicture},
        {pipe, ChosenFile::Kind::NoPicture},
        // Reading would wait here for the writer's first byte, which never comes.
        {pipe, ChosenFile::Kind::NoPicture, true},
        {QStringLiteral("/dev/zero"), ChosenFile::Kind::NoPicture},
        {path("folder.png"), ChosenFile::Kind::NoPicture},
    };
    // The pipe's name is encoded once here for the writer helpers, as mkfifo got it.
    const std::string pipeName = QFile::encodeName(pipe).toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.writerHoldsThePipe ? " held open by a writer" : ""));
        // Each case makes exactly one of the two helpers: a HeldWriter for the case that holds the
        // pipe open, and a LateWriter for every other case.
        std::unique_ptr<testsupport::HeldWriter> held;
        std::unique_ptr<testsupport::LateWriter> late;
        if (c.writerHoldsThePipe) {
            held = std::make_unique<testsupport::HeldWriter>(pipeName);
            ASSERT_TRUE(held->isHolding());
        } else {
            late = std::make_unique<testsupport::LateWriter>(pipeName);
        }
        // The read runs on a thread of its own (launch::async), so a read that blocks holds up
        // only the future and not the test. If get() below still found it blocked, get() would
        // hang.
        auto reading = std::async(std::launch::async, [&] { return ui::picker::readChosenFile(c.path); });
        // Three seconds is the bound for "at once". A read that blocks on the pipe stays unready
        // past it.
        const bool atOnce = reading.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
        // Whatever still waits on the pipe is let go now.
        held.reset();
        EXPECT_TRUE(atOnce) << "reading waited on the pipe";
        // stop() is expected to return false. The failure message reads true as the pipe having
        // been opened by the reader.
        if (late) {
            EXPECT_FALSE(late->stop()) << "the pipe was opened to wait for a writer";
        }
        const ChosenFile file = reading.get();
        EXPECT_EQ(file.kind, c.kind);
        // A picture is carried only for the Picture kind. Movie and NoPicture results both come
        // with a null QImage.
        EXPECT_EQ(file.picture.isNull(), c.kind != ChosenFile::Kind::Picture);
        if (c.kind == ChosenFile::Kind::Picture) {
            EXPECT_EQ(file.picture.size(), QSize(30, 20));
        }
    }
}

TEST_F(ChosenFiles, PhotosOfAnySizeAreReadAtTheSizeThePickerNeeds)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        ChosenFile::Kind kind;
        QSize size;  // as read, turned upright
    };
    // Every expected size keeps the photo's proportions. For example, 8000 x 6000 with a 2048
    // short side gives 8000 * 2048 / 6000 = 2730.67, read as 2731. The 24000 x 3000 panorama
    // instead ends at 4096 x 512, one eighth of each side. The PNG 6000 x 4000 gives 2048 * 1.5 =
    // 3072. The "stored turned" cases expect width and height swapped.
    const Case cases[] = {
        {"small, as it is", testpictures::flatJpeg(300, 200), ChosenFile::Kind::Picture, {300, 200}},
        {"small, stored turned", testpictures::flatJpeg(300, 200, 8), ChosenFile::Kind::Picture, {200, 300}},
        {"48 MP", testpictures::flatJpeg(8000, 6000), ChosenFile::Kind::Picture, {2731, 2048}},
        {"200 MP, stored turned",
         testpictures::flatJpeg(16320, 12240, 6),
         ChosenFile::Kind::Picture,
         {2048, 2731}},
        {"panorama", testpictures::flatJpeg(24000, 3000), ChosenFile::Kind::Picture, {4096, 512}},
        {"24 MP PNG, decoded whole, then scaled",
         testpictures::flatPng(6000, 4000),
         ChosenFile::Kind::Picture,
         {3072, 2048}},
        // Under a megabyte on disk, 900 MB decoded: beyond the reader's limit, no picture.
        {"30,000 x 30,000 PNG", testpictures::flatPng(30000, 30000), ChosenFile::Kind::NoPicture, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One name without an extension is used for every case, and each case overwrites the file,
        // so only the bytes decide the result.
        const QString file = path("photo");
        ASSERT_TRUE(testpictures::writeFile(file, c.bytes));
        const ChosenFile read = ui::picker::readChosenFile(file);
        EXPECT_EQ(read.kind, c.kind);
        // For NoPicture the expected {0, 0} is the size of a null QImage.
        EXPECT_EQ(read.picture.size(), c.size);
    }
}

// The answer must come later, on the calling thread, and never for a context that has already been
// destroyed.
TEST_F(ChosenFiles, ReadLaterAnswersOnTheCallersThreadOnlyWhileItsContextLives)
{
    const QString png = picture("family.png");
    QObject context;
    bool answered = false;
    QThread* answeredOn = nullptr;
    ui::picker::readChosenFileLater(png, &context, [&](const ChosenFile& file) {
        answered = true;
        answeredOn = QThread::currentThread();
        EXPECT_EQ(file.kind, ChosenFile::Kind::Picture);
    });
    // Checked straight after the call returns, so an answer given inside readChosenFileLater
    // itself would fail here.
    EXPECT_FALSE(answered) << "the file was read while the caller waited";
    // qWaitFor keeps processing events, which is what lets an answer queued to this thread be
    // delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    EXPECT_EQ(answeredOn, QThread::currentThread());

    // A context that goes before the file has been read hears nothing.
    bool late = false;
    auto gone = std::make_unique<QObject>();
    ui::picker::readChosenFileLater(png, gone.get(), [&](const ChosenFile&) { late = true; });
    // The context is destroyed before any events run, so the read cannot have answered yet. The
    // 200 ms wait then processes events, giving a stray answer the chance to arrive.
    gone.reset();
    QTest::qWait(200);
    EXPECT_FALSE(late);
}

}  // namespace
