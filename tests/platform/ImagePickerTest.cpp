/*
 * Drives ImagePickerController through a real window and checks what its delegate receives. The
 * Picker fixture replaces the file dialog, the camera availability, the camera factory and the
 * file reader through static setters, and TearDown puts them back. The gallery path is: present,
 * then the dialog is called, then the file is read and shown in the crop view, and "choose" hands
 * an ImagePickerInfo to Recorder, which dismisses the picker. The camera path uses FakeCamera in
 * place of the dialog and the read. CropGeometry and cropImage are also checked on their own, and
 * RealSystem repeats some paths with the real QFileDialog and system camera.
 */
#include "platform/Application.h"
#include "platform/ImagePickerController.h"
#include "platform/picker/CameraSource.h"
#include "platform/picker/ChosenFile.h"
#include "platform/picker/CropGeometry.h"
#include "platform/picker/CropView.h"
#include "tests/platform/LargePictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using ui::ImagePickerController;
using ui::ImagePickerControllerSourceType;
using ui::ImagePickerInfo;
using ui::picker::CropGeometry;

// Waits, handling events, until `done` holds (at most five seconds).
bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 5000);
}

// A 2:1 picture whose four quadrants have four colours, so a crop shows where it came from.
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0);
// The right and lower parts use width - width / 2 and height - height / 2, so an odd size still
// has every pixel painted.
QImage quadrants(int width = 400, int height = 200)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, kRed);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, kGreen);
    p.fillRect(0, height / 2, width / 2, height - height / 2, kBlue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, kYellow);
    return image;
}

// The colours at the middles of a square picture's four quadrants, top left first.
std::vector<QColor> quadrantColours(const QImage& image)
{
    // The quadrant middles are at q and 3q, for example 50 and 150 for a 200 side. Only a square
    // picture's height agrees with these points.
    const int q = image.width() / 4;
    return {image.pixelColor(q, q), image.pixelColor(3 * q, q), image.pixelColor(q, 3 * q),
            image.pixelColor(3 * q, 3 * q)};
}

// Behaves as the chart screen does: records what arrives and dismisses the picker.
struct Recorder : ui::ImagePickerControllerDelegate {
    std::vector<ImagePickerInfo> picks;
    int cancels = 0;
    // Dismissing here is what makes presentingViewController null after each pick, which the tests
    // rely on.
    void didFinishPickingMediaWithInfo(ImagePickerController* picker, const ImagePickerInfo& info) override
    {
        picks.push_back(info);
        picker->dismissViewControllerAnimated(true);
    }
    void imagePickerControllerDidCancel(ImagePickerController* picker) override
    {
        ++cancels;
        picker->dismissViewControllerAnimated(true);
    }
    // The sum of picks and cancels lets a test check that the delegate heard nothing at all.
    int calls() const { return static_cast<int>(picks.size()) + cancels; }
};

// A camera that shows a fixed frame and "takes" a fixed picture. `alive` counts the cameras
// that exist; it is shared, so a camera outliving its test cannot write into freed memory.
class FakeCamera : public ui::picker::CameraSource {
public:
    FakeCamera(QImage frame, QImage still, std::shared_ptr<int> alive)
        : m_frame(std::move(frame)),
          m_still(std::move(still)),
          m_alive(std::move(alive))
    {
        ++*m_alive;
    }
    ~FakeCamera() override { --*m_alive; }
    // The frame is emitted at once on start, so the viewfinder has a picture without any timer or
    // wait.
    void start() override { emit frameChanged(m_frame); }
    void stop() override {}
    // The still is emitted synchronously, so the edit step can be checked straight after the
    // click.
    void capture() override { emit imageCaptured(m_still); }

private:
    QImage m_frame;
    QImage m_still;
    std::shared_ptr<int> m_alive;
};

// A phone-sized window with a root screen that presents one picker, set up per pick as the
// chart screen sets it up.
class Picker : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.setRootViewController(std::make_unique<ui::ViewController>());
        window.makeKeyAndVisible();
        picker.setDelegate(&recorder);
        // setFileDialog is static and so applies to every picker, which is why TearDown sets it
        // back to empty. An empty dialogAnswer leads the picker to cancel.
        ImagePickerController::setFileDialog([this](QWidget*, const QString& folder, const QString& filter) {
            ++dialogCalls;
            dialogFolder = folder;
            dialogFilter = filter;
            return dialogAnswer;
        });
    }
    // The static hooks are reset so that later tests start from the defaults. The wait on Qt's
    // global thread pool lets any work queued there finish before the fixture's directory and
    // picker go. The deferred deletes are delivered so that objects passed to deleteLater, such as
    // cameras, are destroyed before the next test.
    void TearDown() override
    {
        if (picker.presentingViewController()) picker.dismissViewControllerAnimated(false);
        ImagePickerController::setFileDialog({});
        ImagePickerController::setCameraAvailableOverride(std::nullopt);
        ImagePickerController::setCameraSourceFactory({});
        ImagePickerController::setFileReader({});
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    QString writePicture(const QString& name, const QImage& image = quadrants())
    {
        EXPECT_TRUE(image.save(file(name)));
        return file(name);
    }
    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file(name);
    }

    // The same member picker is presented again on each call. The media types come from what the
    // source reports as available, as they do for a caller.
    void present(ImagePickerControllerSourceType source, bool allowsEditing = true)
    {
        picker.setAllowsEditing(allowsEditing);
        picker.setSourceType(source);
        picker.setMediaTypes(ImagePickerController::availableMediaTypesForSourceType(source));
        picker.setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        picker.setPreferredContentSize(QSizeF(100, 100));
        window.rootViewController()->presentViewController(&picker, true);
    }
    // Presents the gallery with the dialog answering `path`, and waits for the edit step.
    void openInEditStep(const QString& path)
    {
        // dialogAnswer must be set before presenting, because the stub dialog reads it when the
        // picker calls it after presentation.
        dialogAnswer = path;
        present(ImagePickerControllerSourceType::PhotoLibrary);
        ASSERT_TRUE(waitFor([&] { return editStep() && editStep()->isVisible(); }));
    }

    template <class T = QWidget>
    T* child(const char* name)
    {
        // Looks children up by objectName, so each name used in these tests has to match the
        // objectName set inside the picker.
        return picker.view()->findChild<T*>(QString::fromLatin1(name));
    }
    QWidget* editStep() { return child("editStep"); }
    ui::picker::CropView* cropView() { return child<ui::picker::CropView>("cropView"); }
    void click(const char* button)
    {
        auto* b = child<QAbstractButton>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void saveRender(const char* name)
    {
        // Saves a screenshot only when DZ_RENDER_DIR is set; otherwise nothing happens.
        if (const char* dir = std::getenv("DZ_RENDER_DIR")) window.grab().save(QString(dir) + "/" + name);
    }

    QTemporaryDir dir;
    ui::Window window;
    ImagePickerController picker;
    Recorder recorder;
    int dialogCalls = 0;
    QString dialogAnswer;
    QString dialogFolder;
    QString dialogFilter;
};

// ---- the gallery and its edit step ---------------------------------------------------

struct EditCase {
    const char* name;
    std::function<void(Picker&, ui::picker::CropView*)> act;
    int side;  // of the edited picture
    std::vector<QColor> colours;  // at the middles of its quadrants
};

// Presses at the frame's centre, moves halfway and releases at the full offset, all in the crop
// view's own coordinates.
void drag(ui::picker::CropView* view, QPoint by)
{
    const QPoint start = view->frameRect().center().toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QTest::mouseMove(view, start + by / 2);
    QTest::mouseRelease(view, Qt::LeftButton, {}, start + by);
}

void wheel(ui::picker::CropView* view, QPointF at, int notches)
{
    // One notch is 120 units of vertical angleDelta, and positive values turn up. The event is
    // sent straight to the view.
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

// At first the crop of the 400 x 200 picture is x 100..300. A drag right reaches x 0, giving the
// left half: red over blue. Two zoom-in presses give 128, which is 200 divided by 1.25 twice. The
// highest zoom gives 40. Wheeling at the top left keeps the crop's corner at (100, 0), so x
// 100..140 and y 0..40 are all red.
TEST_F(Picker, EditStepHandsOverTheSquareUnderTheFrame)
{
    // The 400 x 200 picture fills the frame with its middle 200 x 200 at first.
    const std::vector<EditCase> cases{
        {"untouched", [](Picker&, ui::picker::CropView*) {}, 200, {kRed, kGreen, kBlue, kYellow}},
        {"dragged right, stops at the left edge",
         [](Picker&, ui::picker::CropView* v) { drag(v, QPoint(300, 300)); },
         200,
         {kRed, kRed, kBlue, kBlue}},
        {"dragged left, stops at the right edge",
         [](Picker&, ui::picker::CropView* v) { drag(v, QPoint(-300, -300)); },
         200,
         {kGreen, kGreen, kYellow, kYellow}},
        {"zoom-in button twice",
         [](Picker& t, ui::picker::CropView*) {
             t.click("zoomInButton");
             t.click("zoomInButton");
         },
         128,
         {kRed, kGreen, kBlue, kYellow}},
        {"wheel at the frame's top left, up to the highest zoom",
         [](Picker&, ui::picker::CropView* v) { wheel(v, v->frameRect().topLeft(), 10); },
         40,
         {kRed, kRed, kRed, kRed}},
        {"wheel out below filling the frame",
         [](Picker&, ui::picker::CropView* v) { wheel(v, v->frameRect().center(), -3); },
         200,
         {kRed, kGreen, kBlue, kYellow}},
        {"slider at its end",
         [](Picker& t, ui::picker::CropView*) {
             auto* slider = t.child<QSlider>("zoomSlider");
             slider->setValue(slider->maximum());
         },
         40,
         {kRed, kGreen, kBlue, kYellow}},
        {"touchpad pinch doubling the size",
         [](Picker&, ui::picker::CropView* v) {
             const QPointF at = v->frameRect().center();
             QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at,
                                       at, v->mapToGlobal(at), 1.0, QPointF());
             QApplication::sendEvent(v, &pinch);
         },
         100,
         {kRed, kGreen, kBlue, kYellow}},
        {"keys: plus to the highest zoom, then left moves the picture left",
         [](Picker&, ui::picker::CropView* v) {
             for (int i = 0; i < 10; ++i) QTest::keyClick(v, Qt::Key_Plus);
             for (int i = 0; i < 20; ++i) QTest::keyClick(v, Qt::Key_Left);
         },
         40,
         {kGreen, kGreen, kYellow, kYellow}},
    };
    const QString path = writePicture("family.png");
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same picker is reopened for every case, so picks are cleared to keep the assertions
        // per case.
        recorder.picks.clear();
        openInEditStep(path);
        c.act(*this, cropView());
        click("chooseButton");
        ASSERT_EQ(recorder.picks.size(), 1u);
        const ImagePickerInfo& info = recorder.picks.front();
        EXPECT_EQ(info.mediaType, ui::kMediaTypeImage);
        EXPECT_EQ(info.mediaURL, QUrl::fromLocalFile(path));
        // The original is the whole 400 x 200 picture, whatever was cropped.
        EXPECT_EQ(info.originalImage.qimage().size(), QSize(400, 200));
        const QImage edited = info.editedImage.qimage();
        EXPECT_EQ(edited.size(), QSize(c.side, c.side));
        EXPECT_EQ(quadrantColours(edited), c.colours);
        EXPECT_EQ(picker.presentingViewController(), nullptr) << "the delegate dismissed it";
    }
}

TEST_F(Picker, GalleryOpensTheDialogAfterPresentingOnPicturesAndMovies)
{
    dialogAnswer.clear();
    present(ImagePickerControllerSourceType::PhotoLibrary);
    // Checked straight after present returns: the dialog is called only later, once events run.
    EXPECT_EQ(dialogCalls, 0) << "presenting does not wait for the dialog";
    EXPECT_TRUE(picker.view()->isVisible());
    ASSERT_TRUE(waitFor([&] { return recorder.cancels == 1; }));
    EXPECT_EQ(dialogCalls, 1);
    // The empty answer counts as a cancel, and the picker's view is hidden afterwards.
    EXPECT_TRUE(picker.view()->isHidden());

    EXPECT_TRUE(QDir(dialogFolder).exists());
    // The filter is a list separated by ";;". The first entry has to cover both the picture and
    // the movie extensions.
    const QString first = dialogFilter.section(";;", 0, 0);
    EXPECT_TRUE(first.contains("*.png") && first.contains("*.jpg")) << first.toStdString();
    EXPECT_TRUE(first.contains("*.mp4") && first.contains("*.mov")) << first.toStdString();

    // A picker for pictures alone offers no movies.
    picker.setMediaTypes({ui::kMediaTypeImage});
    window.rootViewController()->presentViewController(&picker, true);
    ASSERT_TRUE(waitFor([&] { return recorder.cancels == 2; }));
    EXPECT_TRUE(dialogFilter.contains("*.png"));
    EXPECT_FALSE(dialogFilter.contains("*.mp4")) << dialogFilter.toStdString();
}

// Sets an environment variable for one scope.
struct ScopedEnv {
    // qgetenv gives a default-constructed, null QByteArray for an unset variable. The destructor
    // uses that to unset the variable rather than leave it set to empty.
    ScopedEnv(const char* name, const QByteArray& value) : name(name), old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (old.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, old);
        }
    }
    const char* name;
    QByteArray old;
};

// Large JPEGs are written and opened through the dialog stub. The read keeps the photo's
// proportions within 0.01, its shorter side equals kNeededShorterSide, and the crop comes out at
// 1024 x 1024.
TEST_F(Picker, PhotosAsPhonesTakeThemOpenInTheEditStep)
{
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c : {Case{"48 MP", 8000, 6000}, Case{"200 MP", 16320, 12240}}) {
        SCOPED_TRACE(c.name);
        recorder.picks.clear();
        const QString path = file(QString::fromLatin1(c.name) + ".jpg");
        ASSERT_TRUE(testpictures::writeFile(path, testpictures::flatJpeg(c.width, c.height)));
        openInEditStep(path);
        click("chooseButton");
        ASSERT_EQ(recorder.picks.size(), 1u);
        // Read at the size the crop needs, in its proportions; the crop is the shorter side.
        const QSize read = recorder.picks[0].originalImage.qimage().size();
        EXPECT_EQ(read.height(), ui::picker::kNeededShorterSide);
        EXPECT_NEAR(double(read.width()) / read.height(), double(c.width) / c.height, 0.01);
        EXPECT_EQ(recorder.picks[0].editedImage.qimage().size(), QSize(1024, 1024));
    }
}

// Fills `w` with `colour`.
void paint(QWidget* w, QColor colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    // Without setAutoFillBackground the palette's Window colour would not be painted.
    w->setAutoFillBackground(true);
}

// The screenshot is taken inside the dialog stub, so it shows the window while the dialog would be
// open. Dimming to 60 % turns the control's (200, 150, 100) into (120, 90, 60) and the view's (40,
// 80, 160) into (24, 48, 96). The tolerance is 3 per channel.
TEST_F(Picker, BehindTheDialogTheScreenItCameFromStaysInSightDimmed)
{
    // The screen below: its own colour, and a control of another colour on its top half.
    QWidget* below = window.rootViewController()->view();
    paint(below, QColor(40, 80, 160));
    auto* control = new QWidget(below);
    paint(control, QColor(200, 150, 100));
    control->setGeometry(0, 0, below->width(), below->height() / 2);
    control->show();
    QImage shown;
    ImagePickerController::setFileDialog([&](QWidget*, const QString&, const QString&) {
        shown = window.grab().toImage();
        return QString();
    });
    // Both ways the picker is shown: as a popover, which covers the phone-sized window, and
    // over the whole screen.
    for (const ui::ModalPresentationStyle style :
         {ui::ModalPresentationStyle::Popover, ui::ModalPresentationStyle::FullScreen}) {
        shown = QImage();
        const int cancels = recorder.cancels;
        picker.setSourceType(ImagePickerControllerSourceType::PhotoLibrary);
        picker.setModalPresentationStyle(style);
        window.rootViewController()->presentViewController(&picker, true);
        ASSERT_TRUE(waitFor([&] { return recorder.cancels == cancels + 1; }));
        ASSERT_FALSE(shown.isNull());
        // As under an alert: each colour at 60 % of its brightness.
        struct Sample {
            QPoint at;
            QColor dimmed;
        };
        for (const Sample& s :
             {Sample{QPoint(10, 10), QColor(120, 90, 60)},
              Sample{QPoint(window.width() / 2, window.height() * 3 / 4), QColor(24, 48, 96)}}) {
            // Logical points are multiplied by devicePixelRatio to find the matching pixel in the
            // grabbed image.
            const QColor c = shown.pixelColor((QPointF(s.at) * shown.devicePixelRatio()).toPoint());
            EXPECT_NEAR(c.red(), s.dimmed.red(), 3) << s.at.x() << "," << s.at.y();
            EXPECT_NEAR(c.green(), s.dimmed.green(), 3);
            EXPECT_NEAR(c.blue(), s.dimmed.blue(), 3);
        }
    }
}

// Reads that wait until the test lets them go, as from a slow network share.
struct SlowReads {
    std::mutex mutex;
    std::condition_variable letGo;
    bool released = false;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};

    ImagePickerController::FileReader reader(QString slowPath)
    {
        // Only slowPath blocks; any other path is read at once by the ordinary reader.
        return [this, slowPath](const QString& path) {
            if (path == slowPath) {
                // started is counted before the wait, so the test can see that the read has begun
                // while it still blocks.
                ++started;
                std::unique_lock<std::mutex> lock(mutex);
                // released is checked as the predicate, so a release that comes before the wait,
                // or a spurious wakeup, is handled correctly. Thirty seconds is the bound on the
                // wait.
                letGo.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
            }
            ui::picker::ChosenFile file = ui::picker::readChosenFile(path);
            if (path == slowPath) ++finished;
            return file;
        };
    }
    void release()
    {
        {
            // released is set under the mutex and notify_all runs after the lock is dropped, so a
            // waiter cannot miss the change.
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        letGo.notify_all();
    }
};

// While the slow read blocks, each case cancels the picker, and the cancel must arrive at once.
// After the picker is reopened for a quick file, the slow read is let go, and its late result must
// neither replace the shown picture nor add a pick or a cancel.
TEST_F(Picker, WhileTheFileIsReadTheWindowAnswersAndCancelDropsTheRead)
{
    struct Case {
        const char* name;
        // Cancels the picker while the slow file is read.
        std::function<void(Picker&)> cancel;
    };
    const std::vector<Case> cases{
        {"Escape at once",
         [](Picker&) {
             ASSERT_NE(QApplication::focusWidget(), nullptr);
             // Escape is sent to whatever has focus right away, without waiting for the reading
             // screen's Cancel button.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"a click on Cancel",
         [](Picker& t) {
             ASSERT_TRUE(waitFor([&] { return t.child("readingCancelButton")->isVisible(); }));
             t.saveRender("picker-reading.png");
             t.click("readingCancelButton");
         }},
        {"Return once the keyboard is on Cancel",
         [](Picker& t) {
             ASSERT_TRUE(waitFor([&] { return t.child("readingCancelButton")->isVisible(); }));
             // The keyboard must already be on Cancel without any click, and Return then presses
             // it.
             ASSERT_EQ(QApplication::focusWidget(), t.child("readingCancelButton"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         }},
    };
    const QString slow = writePicture("on-the-share.png");
    QImage plain(300, 300, QImage::Format_RGB32);
    plain.fill(kBlue);
    const QString quick = writePicture("here.png", plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh SlowReads per case starts its counters and released flag anew. The shared
        // pointer keeps it alive for the whole iteration.
        auto reads = std::make_shared<SlowReads>();
        ImagePickerController::setFileReader(reads->reader(slow));
        recorder.picks.clear();
        recorder.cancels = 0;
        dialogAnswer = slow;
        present(ImagePickerControllerSourceType::PhotoLibrary);
        ASSERT_TRUE(waitFor([&] { return reads->started == 1; }));
        c.cancel(*this);
        EXPECT_EQ(recorder.cancels, 1);
        EXPECT_EQ(picker.presentingViewController(), nullptr);

        // The picker opened again meanwhile, for a file that is quick to read.
        openInEditStep(quick);
        reads->release();
        ASSERT_TRUE(waitFor([&] { return reads->finished == 1; }));
        // After the late read finishes, 50 ms of event processing give any answer it queued the
        // chance to arrive before the check.
        QTest::qWait(50);
        EXPECT_EQ(cropView()->image().size(), QSize(300, 300)) << "the late read took the edit step";
        click("chooseButton");
        ASSERT_EQ(recorder.picks.size(), 1u);
        EXPECT_EQ(recorder.picks[0].mediaURL, QUrl::fromLocalFile(quick));
        EXPECT_EQ(recorder.cancels, 1);
    }
}

TEST_F(Picker, DialogStartsInThePicturesFolderOrElseAtHome)
{
    // XDG_CONFIG_HOME is pointed at the temporary "config" folder, where the picker's start folder
    // is taken from user-dirs.dirs.
    ScopedEnv config("XDG_CONFIG_HOME", file("config").toUtf8());
    ASSERT_TRUE(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("My Pictures"));
    struct Case {
        QString picturesDir;
        QString expected;
    };
    // "My Pictures" exists, so the dialog starts there. "gone" is never created, so the dialog
    // falls back to the home folder.
    for (const Case& c :
         {Case{file("My Pictures"), file("My Pictures")}, Case{file("gone"), QDir::homePath()}}) {
        QFile dirs(file("config/user-dirs.dirs"));
        // Truncate makes each case replace the previous case's file.
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write("XDG_PICTURES_DIR=\"" + c.picturesDir.toUtf8() + "\"\n");
        dirs.close();
        const int cancels = recorder.cancels;
        present(ImagePickerControllerSourceType::PhotoLibrary);
        ASSERT_TRUE(waitFor([&] { return recorder.cancels == cancels + 1; }));
        // Comparing canonical paths makes links and relative parts match.
        EXPECT_EQ(QDir(dialogFolder).canonicalPath(), QDir(c.expected).canonicalPath());
    }
}

TEST_F(Picker, CancelAndKeysInTheEditStep)
{
    const QString path = writePicture("family.png");
    openInEditStep(path);
    click("cancelButton");
    EXPECT_EQ(recorder.cancels, 1);

    openInEditStep(path);
    QTest::keyClick(cropView(), Qt::Key_Escape);
    EXPECT_EQ(recorder.cancels, 2);

    openInEditStep(path);
    // Return chooses the crop: there is one pick with an edited picture, and the cancel count
    // stays at 2.
    QTest::keyClick(cropView(), Qt::Key_Return);
    ASSERT_EQ(recorder.picks.size(), 1u);
    EXPECT_FALSE(recorder.picks[0].editedImage.isNull());
    EXPECT_EQ(recorder.cancels, 2);
}

TEST_F(Picker, FilesThatAreNoPictureArriveWithoutPictures)
{
    struct Case {
        QString path;
        const char* mediaType;
    };
    // A movie arrives as the movie type. Text bytes, whether named as a PNG or as text, arrive as
    // the image type. Each one comes with its URL and without pictures.
    const std::vector<Case> cases{
        {writeBytes("clip.mp4",
                    QByteArray("\0\0\0\x18"
                               "ftypmp42\0\0\0\0mp42isom",
                               24)),
         ui::kMediaTypeMovie},
        {writeBytes("holiday.png", "this is a text, not a picture\n"), ui::kMediaTypeImage},
        {writeBytes("notes.txt", "shopping list\n"), ui::kMediaTypeImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        recorder.picks.clear();
        dialogAnswer = c.path;
        present(ImagePickerControllerSourceType::PhotoLibrary);
        ASSERT_TRUE(waitFor([&] { return !recorder.picks.empty(); }));
        const ImagePickerInfo& info = recorder.picks.front();
        EXPECT_EQ(info.mediaType, c.mediaType);
        EXPECT_EQ(info.mediaURL, QUrl::fromLocalFile(c.path));
        EXPECT_TRUE(info.originalImage.isNull());
        EXPECT_TRUE(info.editedImage.isNull());
    }
}

TEST_F(Picker, WithoutEditingThePictureArrivesAtOnceAsChosen)
{
    dialogAnswer = writePicture("family.png");
    present(ImagePickerControllerSourceType::PhotoLibrary, false);
    ASSERT_TRUE(waitFor([&] { return !recorder.picks.empty(); }));
    const ImagePickerInfo& info = recorder.picks.front();
    EXPECT_EQ(info.mediaType, ui::kMediaTypeImage);
    // The loaded picture may come back in another format, so it is converted to RGB32 before
    // comparing it pixel by pixel with the one written.
    EXPECT_EQ(info.originalImage.qimage().convertToFormat(QImage::Format_RGB32), quadrants());
    EXPECT_TRUE(info.editedImage.isNull());
}

TEST_F(Picker, PresentedAgainItStartsAfresh)
{
    const QString first = writePicture("first.png");
    openInEditStep(first);
    click("zoomInButton");
    click("chooseButton");

    QImage plain(300, 300, QImage::Format_RGB32);
    plain.fill(kBlue);
    const QString second = writePicture("second.png", plain);
    openInEditStep(second);
    // The first pick was zoomed in. The second presentation must open at zoom 1.0 and show the
    // whole 300 x 300 square, which is all blue.
    EXPECT_DOUBLE_EQ(cropView()->geometry().zoom(), 1.0);
    click("chooseButton");

    EXPECT_EQ(dialogCalls, 2);
    ASSERT_EQ(recorder.picks.size(), 2u);
    EXPECT_EQ(recorder.picks[1].mediaURL, QUrl::fromLocalFile(second));
    EXPECT_EQ(recorder.picks[1].editedImage.qimage().size(), QSize(300, 300));
    EXPECT_EQ(recorder.picks[1].editedImage.qimage().pixelColor(150, 150), kBlue);
}

TEST_F(Picker, GoneBeforeTheDialogOpensNothingOpens)
{
    present(ImagePickerControllerSourceType::PhotoLibrary);
    // The picker is dismissed before any event runs, so the dialog that present queued must not be
    // called.
    picker.dismissViewControllerAnimated(false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogCalls, 0);
    EXPECT_EQ(recorder.calls(), 0);
}

TEST_F(Picker, EveryControlHasANameForScreenReaders)
{
    openInEditStep(writePicture("family.png"));
    for (QAbstractButton* button : picker.view()->findChildren<QAbstractButton*>()) {
        const QString name = button->accessibleName().isEmpty() ? button->text() : button->accessibleName();
        EXPECT_FALSE(name.isEmpty()) << button->objectName().toStdString();
        // Each button is at least 44 pixels high. Its name is the accessible name, or else the
        // button text, and it must contain two letters in a row, so a name like "+" fails.
        EXPECT_GE(button->sizeHint().height(), 44) << button->objectName().toStdString();
        // A name made of a symbol only says nothing.
        EXPECT_TRUE(name.contains(QRegularExpression("[A-Za-z]{2}"))) << name.toStdString();
    }
    EXPECT_FALSE(child("zoomSlider")->accessibleName().isEmpty());
}

// ---- the camera ----------------------------------------------------------------------

TEST_F(Picker, NoCameraStartsNoCamera)
{
    ImagePickerController::setCameraAvailableOverride(false);
    int made = 0;
    ImagePickerController::setCameraSourceFactory([&] {
        ++made;
        // The factory returns an empty pointer; the test expects it never to be called.
        return std::unique_ptr<ui::picker::CameraSource>();
    });
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType::Camera));
    EXPECT_TRUE(
        ImagePickerController::availableMediaTypesForSourceType(ImagePickerControllerSourceType::Camera)
            .empty());
    EXPECT_EQ(ImagePickerController::availableMediaTypesForSourceType(
                  ImagePickerControllerSourceType::PhotoLibrary),
              (std::vector<std::string>{ui::kMediaTypeImage, ui::kMediaTypeMovie}));

    // Presented all the same, it says so and can only be cancelled.
    present(ImagePickerControllerSourceType::Camera);
    // Events are processed once so that anything the camera step queues has run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(dialogCalls, 0);
    EXPECT_FALSE(child("takePictureButton")->isEnabled());
    EXPECT_TRUE(child<QLabel>("viewfinderMessage")->isVisible());
    EXPECT_EQ(recorder.calls(), 0);
    click("cameraCancelButton");
    EXPECT_EQ(recorder.cancels, 1);
}

TEST_F(Picker, CameraShowsItsPictureAndTakesOneIntoTheEditStep)
{
    ImagePickerController::setCameraAvailableOverride(true);
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(QColor(40, 120, 200));
    // The yellow 200 x 200 square covers x 220..420 and y 140..340, so it holds the frame's centre
    // (320, 240). The viewfinder's centre pixel must therefore show yellow.
    QPainter(&frame).fillRect(220, 140, 200, 200, QColor(250, 200, 60));
    auto alive = std::make_shared<int>(0);
    ImagePickerController::setCameraSourceFactory(
        [&] { return std::make_unique<FakeCamera>(frame, quadrants(800, 600), alive); });
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType::Camera));

    present(ImagePickerControllerSourceType::Camera);
    auto* viewfinder = child("viewfinder");
    ASSERT_TRUE(viewfinder->isVisible());
    // Exactly one camera exists while the camera step is shown.
    EXPECT_EQ(*alive, 1);
    const QImage shown = viewfinder->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(250, 200, 60));
    EXPECT_FALSE(child("viewfinderMessage")->isVisible());
    saveRender("picker-camera.png");

    click("takePictureButton");
    ASSERT_TRUE(editStep()->isVisible());
    // Deferred deletes are delivered first, so a camera passed to deleteLater is counted as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(*alive, 0) << "the camera stops once the picture is taken";
    click("chooseButton");
    ASSERT_EQ(recorder.picks.size(), 1u);
    EXPECT_EQ(recorder.picks[0].mediaURL, QUrl());
    EXPECT_EQ(recorder.picks[0].originalImage.qimage().size(), QSize(800, 600));
    // The untouched crop of 800 x 600 is its middle 600 x 600, x 100..700. Its quadrant middles
    // land in the red, green, blue and yellow quadrants.
    EXPECT_EQ(recorder.picks[0].editedImage.qimage().size(), QSize(600, 600));
    EXPECT_EQ(quadrantColours(recorder.picks[0].editedImage.qimage()),
              (std::vector<QColor>{kRed, kGreen, kBlue, kYellow}));

    // Without editing the picture arrives as taken; Escape cancels.
    present(ImagePickerControllerSourceType::Camera, false);
    // With editing off, Return on the camera step takes the picture and hands it over as it is.
    QTest::keyClick(child("cameraStep"), Qt::Key_Return);
    ASSERT_EQ(recorder.picks.size(), 2u);
    EXPECT_TRUE(recorder.picks[1].editedImage.isNull());
    EXPECT_EQ(recorder.picks[1].originalImage.qimage().size(), QSize(800, 600));
    present(ImagePickerControllerSourceType::Camera);
    QTest::keyClick(child("cameraStep"), Qt::Key_Escape);
    // The earlier camera picks were both chosen, so this Escape is the first cancel.
    EXPECT_EQ(recorder.cancels, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(*alive, 0) << "the camera stops when the picker goes";
}

TEST_F(Picker, EditStepLooksRight)
{
    openInEditStep(writePicture("family.png", quadrants(1200, 800)));
    click("zoomInButton");
    saveRender("picker-edit.png");
    // Inside the frame the picture shows undimmed; above it, dimmed; the bars are black.
    const QImage shot = window.grab().toImage();
    const double dpr = shot.devicePixelRatio();
    // Maps a logical window point to the grabbed pixel by way of devicePixelRatio.
    auto at = [&](QPoint p) { return shot.pixelColor((QPointF(p) * dpr).toPoint()); };
    const QRect frame = cropView()->frameRect().toRect().translated(cropView()->mapTo(&window, QPoint()));
    EXPECT_EQ(at(frame.topLeft() + QPoint(20, 20)), kRed);
    // Taken 20 points above the frame, over the picture's top rows, which are red. Dimming leaves
    // a red value between 40 and 160.
    const QColor dimmed = at(frame.topLeft() + QPoint(20, -20));
    EXPECT_GT(dimmed.red(), 40);
    EXPECT_LT(dimmed.red(), 160);
    EXPECT_EQ(at(QPoint(5, 5)), QColor(0, 0, 0));
    EXPECT_EQ(at(QPoint(5, window.height() - 5)), QColor(0, 0, 0));
    // The step opens with the keyboard on the picture, where the arrow keys move it: a ring
    // shows just inside the frame, until a click takes the keyboard there.
    ASSERT_TRUE(cropView()->hasFocus());
    const QPoint ringAt(frame.center().x(), frame.top() + 1);
    EXPECT_EQ(at(ringAt), QColor(0, 122, 255));
    // A drag of zero is just a press and release on the picture. Afterwards the ring pixel must
    // match the picture 20 points lower, which means the ring is gone.
    drag(cropView(), QPoint(0, 0));
    const QImage clicked = window.grab().toImage();
    EXPECT_EQ(clicked.pixelColor((QPointF(ringAt) * dpr).toPoint()), at(ringAt + QPoint(0, 20)));
}

// ---- the crop itself -----------------------------------------------------------------

TEST(CropGeometry, StaysInsideThePictureAndKeepsTheAnchor)
{
    // 400 x 200 starts with the middle square, 200 x 200 at x 100. Zooms below 1 and above
    // kMaxZoom are clamped.
    CropGeometry g(QSize(400, 200));
    EXPECT_EQ(g.crop(), QRectF(100, 0, 200, 200));
    g.setZoom(0.2);
    EXPECT_DOUBLE_EQ(g.zoom(), 1.0);
    g.setZoom(50);
    EXPECT_DOUBLE_EQ(g.zoom(), CropGeometry::kMaxZoom);

    // Zooming about the frame's bottom right keeps that picture point in place.
    g = CropGeometry(QSize(400, 200));
    // The anchor (1, 1) is the frame's bottom right, which is picture point (300, 200). At zoom 2
    // the crop is 100 x 100 and keeps that corner, so it starts at (200, 100). The move then
    // clamps to x 300 = 400 - 100 and y 0.
    g.setZoom(2, QPointF(1, 1));
    EXPECT_EQ(g.crop(), QRectF(200, 100, 100, 100));
    g.moveCropBy(QPointF(1000, -1000));
    EXPECT_EQ(g.crop(), QRectF(300, 0, 100, 100));
    EXPECT_EQ(g.pixelCrop(), QRect(300, 0, 100, 100));

    // Nothing to crop: nothing happens.
    CropGeometry empty;
    // A default CropGeometry has no picture, so zooming and moving leave its pixel crop empty.
    empty.setZoom(2);
    empty.moveCropBy(QPointF(5, 5));
    EXPECT_TRUE(empty.pixelCrop().isEmpty());
}

TEST(CropGeometry, CroppedPictureIsCappedAndKeepsTransparency)
{
    QImage big(3000, 2000, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter(&big).fillRect(0, 0, 1500, 2000, kRed);
    // The crop is the middle 2000 x 2000 at x 500. Columns 500..1500 are red and the rest are
    // transparent. Capped at 1024, the edge falls at 512, so x 100 is red and x 900 is clear.
    const QImage out = ui::picker::cropImage(big, CropGeometry(big.size()).pixelCrop());
    EXPECT_EQ(out.size(), QSize(1024, 1024));
    EXPECT_EQ(out.pixelColor(100, 512), kRed);
    EXPECT_EQ(out.pixelColor(900, 512).alpha(), 0);
}

// ---- the system's own dialog and camera ----------------------------------------------

// Runs in the ordinary test run (offscreen) and again under a virtual X display.
class RealSystem : public Picker {
protected:
    void SetUp() override
    {
        Picker::SetUp();
        // Clearing the stub makes the picker open a real QFileDialog.
        ImagePickerController::setFileDialog({});
    }
    // Answers the real file dialog once it shows: picks `path`, or cancels when it is empty.
    void answerDialog(const QString& path)
    {
        // The timer is parented to the window, checks every 10 ms for a visible QFileDialog, and
        // stops and deletes itself on the first one it finds.
        auto* poll = new QTimer(&window);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, path] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                poll->stop();
                poll->deleteLater();
                shownFolder = dialog->directory().absolutePath();
                shownFilters = dialog->nameFilters();
                if (path.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(path);
                    // In QFileDialog, accept is a protected override. Called through QDialog it is
                    // reachable, and the virtual call still runs QFileDialog's own accept.
                    static_cast<QDialog*>(dialog)->accept();
                }
                return;
            }
        });
        poll->start(10);
    }
    QString shownFolder;
    QStringList shownFilters;
};

TEST_F(RealSystem, FileDialogPicksAndCancels)
{
    const QString path = writePicture("family.png");
    answerDialog(path);
    present(ImagePickerControllerSourceType::PhotoLibrary);
    ASSERT_TRUE(waitFor([&] { return editStep()->isVisible(); }));
    EXPECT_TRUE(QDir(shownFolder).exists());
    // The real dialog shows three filters, and the first one covers pictures and movies.
    ASSERT_EQ(shownFilters.size(), 3);
    EXPECT_TRUE(shownFilters[0].startsWith("Pictures and Movies"));
    click("chooseButton");
    ASSERT_EQ(recorder.picks.size(), 1u);
    EXPECT_EQ(recorder.picks[0].editedImage.qimage().size(), QSize(200, 200));

    answerDialog(QString());
    present(ImagePickerControllerSourceType::PhotoLibrary);
    ASSERT_TRUE(waitFor([&] { return recorder.cancels == 1; }));
}

TEST_F(RealSystem, CameraQueryAndSystemCameraWithoutACamera)
{
    // The check below only holds on a machine without a camera, so the test is skipped elsewhere.
    if (ui::picker::systemHasCamera()) GTEST_SKIP() << "this computer has a camera";
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType::Camera));

    // Told there is one, the picker starts the system camera, which finds none and says so.
    ImagePickerController::setCameraAvailableOverride(true);
    present(ImagePickerControllerSourceType::Camera);
    auto* message = child<QLabel>("viewfinderMessage");
    // The system camera answers later, so the test waits for its message instead of reading it at
    // once.
    ASSERT_TRUE(waitFor([&] { return message->text().contains("No camera"); }));
    EXPECT_TRUE(message->isVisible());
    click("cameraCancelButton");
    EXPECT_EQ(recorder.cancels, 1);
}

}  // namespace
