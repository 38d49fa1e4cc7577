/*
 * Drives the export screen in a real window. The screen sits on a storyboard stack of form, plain
 * screen and export screen, with a chart picture and a background name. The fixture replaces each
 * outside effect with a recorder: URL opening, mail availability and sending, clipboard and save
 * dialog. It also points the photo library at a Pictures folder inside a temporary directory.
 * Tests tap menu rows, answer alerts by polling the visible one, and check the recorders and the
 * folder. WriteGate holds library writes so a test can move about while a save is pending.
 * TearDown clears every hook and shared instance so no test leaks into the next.
 */
#include "export/CaptureViewController.h"
#include "export/TableViewCellOption.h"
#include "export/model/CustomPhotoAlbum.h"
#include "export/model/ExportTexts.h"
#include "platform/ActivityViewController.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/FocusRing.h"
#include "platform/ImageView.h"
#include "platform/MailProgram.h"
#include "platform/Settings.h"
#include "platform/Storyboard.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "resources/Resources.h"
#include "tests/support/Clicks.h"
#include "tests/support/FakeDesktop.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The family form as far as the export screen can tell: a screen of the storyboard.
class StubForm : public ui::ViewController {};

// The album folder's name; saved pictures land in Pictures/<kAlbum> under the temporary directory.
const QString kAlbum = QStringLiteral("Davevuve Zezo");
// The chart's colour, looked for in snapshots to find where the chart was drawn.
const QColor kChartGreen(0, 200, 0);

// A chart picture: a green square on a transparent ground, as "Preview" hands it over.
ui::Image chartPicture()
{
    // A 400x400 picture with a 200x200 square at 100..299 on a transparent border. The border lets
    // snapshot tests see the background through the chart.
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 100; y < 300; ++y)
        for (int x = 100; x < 300; ++x) image.setPixelColor(x, y, kChartGreen);
    // Wraps the QImage; several tests compare this wrapper's qimage() with a fresh chartPicture().
    return ui::Image(image);
}

// The store identifier "123" becomes the screen's appid. The host, artist part and number build
// the store links checked in StoreLinksFromTheSettings.
ui::Settings testSettings()
{
    ui::Settings s;
    s.storeIdentifier = "123";
    s.storeHost = "store.example";
    s.makerArtistNamePart = "maker-studio";
    s.makerArtistNumber = "77";
    s.supportMailAddress = "help@maker.example";
    return s;
}

class ExportScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        initApplicationResources();
        ASSERT_TRUE(m_tmp.isValid());
        ui::Settings::setShared(testSettings());
        // Starts at orientation 1 so a test can see the screen force 4 when it appears.
        ui::Device::currentDevice().setValue(1, "orientation");
        // Records each URL and reports it opened, so no browser starts and the order of opens can
        // be compared.
        ui::Application::setURLOpener([this](const QUrl& url) {
            m_opened.push_back(url.toString());
            return true;
        });
        // Reads m_mailAvailable at call time, so a test can switch mail off between shares.
        ui::MailProgram::setAvailabilityCheck([this] { return m_mailAvailable; });
        ui::MailProgram::setSender([this](const ui::MailMessage& m) {
            m_mails.push_back(m);
            return true;
        });
        ui::ActivityViewController::setClipboardWriter([this](const QString& text, const QImage& image) {
            m_clipText = text;
            m_clipImage = image;
        });
        // Returns whatever m_chosenFile holds when the sheet asks; it is empty unless a test sets
        // it.
        ui::ActivityViewController::setSaveFileDialog(
            [this](QWidget*, const QString&) { return m_chosenFile; });
        // As the application's main does.
        ui::FolderPhotoLibrary::setSavedPicturesAlbum(kAlbum);
        // An empty write call is the library's default; tests that need a failing or held write
        // call useLibrary again before show().
        useLibrary({});
    }

    void TearDown() override
    {
        // The window goes first, taking the navigation stack and its screens with it, before the
        // library is drained. m_library is null only when SetUp stopped at the invalid-directory
        // assertion before useLibrary ran.
        m_window.reset();
        if (m_library) m_library->drain();
        capture::CustomPhotoAlbum::setSharedInstance(nullptr);
        photos::Library::setSharedPhotoLibrary(nullptr);
        ui::Application::setURLOpener({});
        ui::MailProgram::setAvailabilityCheck({});
        ui::MailProgram::setSender({});
        ui::ActivityViewController::setClipboardWriter({});
        ui::ActivityViewController::setSaveFileDialog({});
        // Narrow-screen tests override the screen size; clearing it keeps later tests at the
        // default width.
        ui::Screen::mainScreen().setSizeOverride(std::nullopt);
        ui::Device::currentDevice().setValue(1, "orientation");
        ui::FolderPhotoLibrary::setSavedPicturesAlbum({});
    }

    // A photo library in the test's own Pictures folder that asks with the real alert.
    void useLibrary(ui::FolderPhotoLibrary::WriteCall write)
    {
        // Both the Pictures folder and the library's settings file live inside m_tmp, so each test
        // starts from an empty directory.
        ui::FolderPhotoLibrary::Options o;
        o.folder = m_tmp.filePath(QStringLiteral("Pictures"));
        o.settingsFile = m_tmp.filePath(QStringLiteral("platform.ini"));
        o.write = std::move(write);
        m_library = std::make_shared<ui::FolderPhotoLibrary>(o);
        photos::Library::setSharedPhotoLibrary(m_library);
        // Cleared each time a new library is installed, so no album object is left tied to the
        // previous library.
        capture::CustomPhotoAlbum::setSharedInstance(nullptr);
    }

    // Family form, chart, export screen, in a shown window.
    CaptureViewController* show(const std::string& imageName = "#F44336")
    {
        // The stack becomes [form, plain screen, export screen], three entries, which Home grows
        // to four. The picture and background name are set before the push so the view loads with
        // them. The raw pointer returned stays valid while m_window owns the stack.
        m_board = std::make_unique<ui::Storyboard>("Test");
        m_board->registerScene("FirstViewController", [] { return std::make_unique<StubForm>(); });
        m_board->registerScene("CaptureViewController",
                               [] { return std::make_unique<CaptureViewController>(); });
        auto nav = ui::NavigationController::initWithRootViewController(
            m_board->instantiateViewControllerWithIdentifier("FirstViewController"));
        nav->setNavigationBarHidden(true);
        nav->pushViewController(std::make_unique<ui::ViewController>(), false);
        auto screen = m_board->instantiate<CaptureViewController>("CaptureViewController");
        screen->setImageC(chartPicture());
        screen->setImageName(imageName);
        CaptureViewController* raw = screen.get();
        nav->pushViewController(std::move(screen), false);
        // A non-owning pointer; the window owns the navigation controller once
        // setRootViewController takes it.
        m_nav = nav.get();
        m_window = std::make_unique<ui::Window>();
        m_window->setRootViewController(std::move(nav));
        m_window->makeKeyAndVisible();
        return raw;
    }

    // Opens the menu first if it is hidden, because a cell of a hidden table cannot take the
    // click. The click lands at (20,20) inside the cell.
    void tapRow(CaptureViewController* screen, int row)
    {
        if (screen->tableView()->isHidden()) QTest::mouseClick(screen->optionButton(), Qt::LeftButton);
        ui::TableViewCell* cell = screen->tableView()->cellForRowAtIndexPath({0, row});
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, 20));
    }

    // Waits for an alert with this message and answers it.
    bool answerAlert(const QString& message, const QString& button, QString* title = nullptr)
    {
        // Polls for up to 3000 ms. It returns false on a timeout, and otherwise returns whether a
        // button with that title could be tapped. The title is read before tapping because the
        // alert goes once answered.
        const bool shown = QTest::qWaitFor(
            [&] {
                ui::AlertController* a = ui::AlertController::visibleAlert();
                return a && a->message() == message;
            },
            3000);
        if (!shown) return false;
        if (title) *title = ui::AlertController::visibleAlert()->title();
        return ui::AlertController::visibleAlert()->tapActionWithTitle(button);
    }
    // The library's permission question is told apart by its title. OK grants access; "Don't
    // Allow" refuses.
    bool answerConsent(bool allow)
    {
        const bool shown = QTest::qWaitFor(
            [] {
                ui::AlertController* a = ui::AlertController::visibleAlert();
                return a &&
                    a->title() ==
                    QStringLiteral("Allow “DavevuveZezo” to add pictures to your Pictures folder?");
            },
            3000);
        return shown && ui::AlertController::visibleAlert()->tapActionWithTitle(allow ? "OK" : "Don't Allow");
    }

    // Writes a picture of the window to $DZ_RENDER_DIR/<name>.png when that is set.
    void render(const QString& name) const
    {
        // Does nothing unless DZ_RENDER_DIR is set; the pictures only help a person looking at the
        // layout.
        if (const char* dir = std::getenv("DZ_RENDER_DIR"))
            m_window->grab().save(QString(dir) + "/" + name + ".png");
    }

    QStringList albumFiles() const
    {
        // Includes hidden files and sorts by name. A missing album folder yields an empty list
        // rather than an error.
        return QDir(m_tmp.filePath("Pictures/" + kAlbum))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Created with the fixture and removed with it, taking the Pictures folder and settings file
    // along.
    QTemporaryDir m_tmp;
    std::shared_ptr<ui::FolderPhotoLibrary> m_library;
    std::unique_ptr<ui::Storyboard> m_board;
    std::unique_ptr<ui::Window> m_window;
    ui::NavigationController* m_nav = nullptr;
    std::vector<QString> m_opened;
    bool m_mailAvailable = true;
    std::vector<ui::MailMessage> m_mails;
    QString m_clipText;
    QImage m_clipImage;
    QString m_chosenFile;
};

// The expected alert messages, compared whole, so any change of wording fails the tests.
const QString kSaved = QStringLiteral("Image saved successfully");
const QString kRefused = QStringLiteral(
    "The image could not be saved: access to the Pictures folder was refused. You will be asked "
    "again the next time the application starts.");
// A full disk, with the system's reason.
const QString kDiskFull = QStringLiteral(
    "The image could not be saved: the picture could not be written (No space left on device).");
// The share sheet's text and the feedback mail's body, whole.
const QString kShareText = QStringLiteral("I just love  DavevuveZezo App and hope you will love it too. \n ");
// The feedback mail's prefilled body; tests append typed text to it and compare.
const QString kMailBody =
    QStringLiteral("Thank you for taking the time to fill feedback form. By providing us your feedback, you "
                   "are helping us understand what we do well and what improvements we need to implement.");

const QString kUnwritable =
    QStringLiteral("The image could not be saved: the Pictures folder cannot be written to.");

// Holds the photo library's writes until the test lets them go, as a slow disk would; lets
// them go when it goes, so that a failed test never leaves the library's queue waiting.
class WriteGate {
public:
    // The state is shared with every write call handed out. A write still blocked when the gate
    // goes keeps its state alive, and the destructor opens the gate so that write ends.
    WriteGate() : m_state(std::make_shared<State>()) {}
    ~WriteGate() { open(); }

    // A write that waits for the gate, then writes, or fails as a full disk does.
    ui::FolderPhotoLibrary::WriteCall write(bool fail) const
    {
        // Marks itself waiting, then blocks until open. The predicate covers both a spurious
        // wake-up and an open that came before the wait. A failing gate sets errno to ENOSPC and
        // returns -1, as write(2) does on a full disk; otherwise the real write runs.
        return [state = m_state, fail](int fd, const void* data, std::size_t size) -> ssize_t {
            {
                std::unique_lock<std::mutex> lock(state->mutex);
                state->waiting = true;
                state->changed.wait(lock, [&] { return state->open; });
            }
            if (fail) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        };
    }
    // Whether a write has reached the gate.
    bool waiting() const
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->waiting;
    }
    void open()
    {
        // Sets the flag under the lock before notify_all, so a writer that checks its predicate
        // cannot miss the change.
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->open = true;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool waiting = false;
        bool open = false;
    };
    std::shared_ptr<State> m_state;
};

// ---- view load ----------------------------------------------------------------------

struct BackgroundCase {
    const char* name;
    const char* imageName;
    bool picture;
    QColor colour;  // when there is no picture
};

// Lets gtest print the background name in failure messages instead of the struct's bytes.
void PrintTo(const BackgroundCase& c, std::ostream* os)
{
    *os << '"' << c.imageName << '"';
}

class ExportBackground : public ::testing::TestWithParam<BackgroundCase> {};

// Uses no fixture, so it loads resources itself; view() forces the view to load. A name matching a
// bundled picture shows that picture. "#F44336" and the bare "90A4AE" are read as hex colours, and
// any other name gives black. The chart shows as given, scaled to fit with its ratio kept.
TEST_P(ExportBackground, APictureOfThatNameOrElseTheColourItNames)
{
    initApplicationResources();
    const BackgroundCase c = GetParam();
    CaptureViewController screen;
    screen.setImageName(c.imageName);
    screen.setImageC(chartPicture());
    screen.view();
    ui::ImageView* bg = screen.backGroundImage();
    EXPECT_EQ(!bg->image().isNull(), c.picture);
    if (!c.picture) {
        EXPECT_TRUE(bg->autoFillBackground());
        EXPECT_EQ(bg->palette().color(QPalette::Window), c.colour);
    }
    EXPECT_EQ(screen.captureImage()->contentMode(), ui::ContentMode::ScaleToFitKeepingRatio);
    EXPECT_EQ(screen.captureImage()->image().qimage(), chartPicture().qimage());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportBackground,
    ::testing::Values(BackgroundCase{"Picture", "background_three.png", true, {}},
                      BackgroundCase{"HashColour", "#F44336", false, QColor(0xF4, 0x43, 0x36)},
                      BackgroundCase{"BareColour", "90A4AE", false, QColor(0x90, 0xA4, 0xAE)},
                      BackgroundCase{"Unreadable", "no such picture", false, QColor(Qt::black)}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

// appid comes from the settings' "123". The screen forces orientation 4 and lays out at 896x414.
// Its six menu rows use the CellOption cell, with white text and no selection highlight.
TEST_F(ExportScreen, DefaultsLandscapeOnEveryAppearanceAndTheMenuRows)
{
    CaptureViewController* screen = show();
    EXPECT_EQ(screen->appid(), 123);
    EXPECT_FALSE(screen->shouldAutorotate());
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 4);
    EXPECT_EQ(screen->view()->size(), QSize(896, 414));

    ui::TableView* menu = screen->tableView();
    ASSERT_EQ(menu->numberOfRowsInSection(0), 6);
    const QStringList titles{"Save", "Share", "Home", "Rate Us", "More App", "Feedback"};
    for (int row = 0; row < 6; ++row) {
        ui::TableViewCell* cell = menu->cellForRowAtIndexPath({0, row});
        EXPECT_EQ(cell->reuseIdentifier(), "CellOption");
        EXPECT_NE(dynamic_cast<TableViewCellOption*>(cell), nullptr);
        EXPECT_EQ(cell->textLabel()->text(), titles[row]);
        EXPECT_EQ(cell->textLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    }

    // Something that turns the device while the screen is covered does not stick.
    ui::Device::currentDevice().setValue(1, "orientation");
    m_nav->pushViewController(std::make_unique<ui::ViewController>(), false);
    m_nav->popViewControllerAnimated(false);
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 4);
}

TEST_F(ExportScreen, MenuToggleBackAndRowsOutsideTheMenu)
{
    CaptureViewController* screen = show();
    EXPECT_EQ(screen->backButton()->accessibleName(), "Back");
    EXPECT_FALSE(screen->optionButton()->accessibleName().isEmpty());
    EXPECT_TRUE(screen->backButton()->isVisible());
    EXPECT_TRUE(screen->optionButton()->isVisible());
    EXPECT_FALSE(screen->tableView()->isVisible());
    QTest::mouseClick(screen->optionButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->tableView()->isVisible());
    QTest::mouseClick(screen->optionButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->tableView()->isVisible());

    // Row 6 is past the last row and -1 is before the first. Neither presents anything, pushes
    // onto the stack or opens a URL.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 6});
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, -1});
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(m_nav->viewControllers().size(), 3u);
    EXPECT_TRUE(m_opened.empty());

    // Back pops the export screen, leaving two entries with a screen of another type on top.
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    ASSERT_EQ(m_nav->viewControllers().size(), 2u);
    EXPECT_EQ(dynamic_cast<CaptureViewController*>(m_nav->topViewController()), nullptr);
}

// ---- snapshot and save ----------------------------------------------------------------

TEST_F(ExportScreen, SnapshotIsTheScreenWithoutItsControlsAtTwoPixelsPerPoint)
{
    // A 896x414 view at two pixels per point gives 1792x828. The back button, menu control and
    // menu do not show in the picture, yet are visible again afterwards. The 400x400 chart is
    // fitted to 414x414 in the middle. Its centre, (448,207) or (896,414) in pixels, lands in the
    // green square. (448,10) lies in its transparent top band, so it shows the red background.
    CaptureViewController* screen = show("#F44336");
    QTest::mouseClick(screen->optionButton(), Qt::LeftButton);
    const QImage shot = screen->takeScreenSnapshot().qimage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(1792, 828));
    EXPECT_EQ(shot.devicePixelRatio(), 2.0);
    const QColor red(0xF4, 0x43, 0x36);
    auto at = [&](QWidget* w) { return w->mapTo(screen->view(), w->rect().center()) * 2; };
    EXPECT_EQ(shot.pixelColor(at(screen->backButton())), red) << "back button in the picture";
    EXPECT_EQ(shot.pixelColor(at(screen->optionButton())), red) << "menu control in the picture";
    EXPECT_EQ(shot.pixelColor(at(screen->tableView())), red) << "menu in the picture";
    EXPECT_EQ(shot.pixelColor(896, 414), kChartGreen) << "the chart picture fills the middle";
    EXPECT_EQ(shot.pixelColor(896, 20), red) << "transparent parts of the chart show the background";
    EXPECT_TRUE(screen->backButton()->isVisible());
    EXPECT_TRUE(screen->optionButton()->isVisible());
    EXPECT_TRUE(screen->tableView()->isVisible());
}

// One tap puts one save in flight and asks once, naming the folder. The "saved" alert has an empty
// title and comes only when the 1792x828 file exists. Later taps ask nothing: two quick taps give
// two alerts in turn and three files in all.
TEST_F(ExportScreen, SaveAsksOnceThenSaysSavedOnlyOnceThePictureIsInTheAlbum)
{
    CaptureViewController* screen = show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->view()->window()));
    tapRow(screen, 0);
    EXPECT_EQ(screen->savesInFlight(), 1);
    // The question names the folder the pictures go into.
    ASSERT_TRUE(QTest::qWaitFor([] { return ui::AlertController::visibleAlert() != nullptr; }, 3000));
    EXPECT_EQ(ui::AlertController::visibleAlert()->message(),
              "Saved pictures go into " + m_tmp.filePath("Pictures/" + kAlbum) + ".");
    ASSERT_TRUE(answerConsent(true));
    QString title = "unset";
    ASSERT_TRUE(answerAlert(kSaved, "Ok", &title));
    EXPECT_EQ(title, "");
    QStringList files = albumFiles();
    ASSERT_EQ(files.size(), 1);
    const QImage saved(m_tmp.filePath("Pictures/" + kAlbum + "/" + files[0]));
    EXPECT_EQ(saved.size(), QSize(1792, 828));
    EXPECT_TRUE(screen->tableView()->isVisible()) << "the menu keeps its visibility";
    // The row a click chose has the keyboard back as the click gave it: without a ring.
    EXPECT_TRUE(screen->tableView()->cellForRowAtIndexPath({0, 0})->hasFocus());
    for (const ui::FocusRing* ring : screen->view()->findChildren<ui::FocusRing*>())
        EXPECT_TRUE(ring->isHidden());

    // Two quick taps: two pictures, two alerts, one after the other.
    tapRow(screen, 0);
    tapRow(screen, 0);
    EXPECT_EQ(screen->savesInFlight(), 2);
    ASSERT_TRUE(answerAlert(kSaved, "Ok"));
    ASSERT_TRUE(answerAlert(kSaved, "Ok"));
    EXPECT_EQ(albumFiles().size(), 3);
    EXPECT_EQ(screen->savesInFlight(), 0);
    // Lets the last answered alert finish going before checking that none is left.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
}

// After a refusal, which is reported under the title "Alert", the next save does not ask again. It
// reports the refusal at once, and the album folder is never made.
TEST_F(ExportScreen, ARefusalIsReportedForTheWaitingSaveAndTheNextOne)
{
    CaptureViewController* screen = show();
    tapRow(screen, 0);
    ASSERT_TRUE(answerConsent(false));
    QString title;
    ASSERT_TRUE(answerAlert(kRefused, "Ok", &title));
    EXPECT_EQ(title, "Alert");
    tapRow(screen, 0);
    ASSERT_TRUE(answerAlert(kRefused, "Ok"));
    EXPECT_FALSE(QDir(m_tmp.filePath("Pictures/" + kAlbum)).exists());
}

TEST_F(ExportScreen, AFailedWriteIsReportedAndLeavesNoFile)
{
    // Every write fails as on a full disk. The alert carries the system's reason, and no partial
    // file is left in the album.
    useLibrary([](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    CaptureViewController* screen = show();
    tapRow(screen, 0);
    ASSERT_TRUE(answerConsent(true));
    QString title;
    ASSERT_TRUE(answerAlert(kDiskFull, "Ok", &title));
    EXPECT_EQ(title, "Alert");
    EXPECT_TRUE(albumFiles().isEmpty());
}

// A save that finds the album folder gone makes it again: the person need not.
TEST_F(ExportScreen, AnAlbumFolderRemovedAfterASaveIsMadeAgainByTheNext)
{
    // The second save goes straight to "saved" without a consent question, because access was
    // granted once.
    CaptureViewController* screen = show();
    tapRow(screen, 0);
    ASSERT_TRUE(answerConsent(true));
    ASSERT_TRUE(answerAlert(kSaved, "Ok"));
    ASSERT_TRUE(QDir(m_tmp.filePath("Pictures/" + kAlbum)).removeRecursively());
    tapRow(screen, 0);
    ASSERT_TRUE(answerAlert(kSaved, "Ok"));
    EXPECT_EQ(albumFiles().size(), 1);
}

// A save's outcome shows once, over whatever is on top of the window when the picture is
// written (or fails to be): after Back, after Home, over the share sheet and over the mail
// composer, which stay as they were.
enum class Leave {
    Back,
    Home,
    Share,
    Feedback
};

struct LeaveCase {
    const char* name;
    Leave leave;
    bool fails;
};

void PrintTo(const LeaveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the fixture with a LeaveCase parameter so each case gets a fresh window and library.
class SaveReport : public ExportScreen, public ::testing::WithParamInterface<LeaveCase> {};

// The write is held at the gate while the test leaves the screen by one of four paths. When the
// gate opens, exactly one report must appear, presented by what is on top then. For Back that is
// the navigation controller, even though the export screen is gone.
TEST_P(SaveReport, ShowsOnceOverTheScreenOnTopWhenTheWriteEnds)
{
    const LeaveCase c = GetParam();
    WriteGate gate;
    useLibrary(gate.write(c.fails));
    CaptureViewController* screen = show();
    tapRow(screen, 0);
    ASSERT_TRUE(answerConsent(true));
    // Waits until the library's write is blocked, so the save is known to be mid-write before the
    // test leaves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.waiting(); }, 3000)) << "the picture is being written";

    // Where the alert is expected: presented from the stack, or from the sheet or composer.
    ui::ViewController* host = m_nav;
    ui::MailComposeViewController* composer = nullptr;
    switch (c.leave) {
    case Leave::Back:
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        // Flushes deferred deletions, so anything the pop scheduled for deletion is gone before
        // the write is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(m_nav->viewControllers().size(), 2u);
        break;
    case Leave::Home:
        tapRow(screen, 2);
        // Home pushes a fresh form onto the three-entry stack.
        ASSERT_EQ(m_nav->viewControllers().size(), 4u);
        break;
    case Leave::Share:
        tapRow(screen, 1);
        // On the default 896-wide screen, Share presents a navigation controller as a popover, so
        // that controller is the expected host.
        host = screen->presentedViewController();
        ASSERT_NE(dynamic_cast<ui::NavigationController*>(host), nullptr);
        break;
    case Leave::Feedback:
        tapRow(screen, 5);
        composer = dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController());
        ASSERT_NE(composer, nullptr);
        // Typed text is checked after the alert to show the composer was neither rebuilt nor
        // cleared.
        composer->view()->findChild<QLineEdit*>("subjectField")->setText("Typed before the alert");
        host = composer;
        break;
    }
    QCoreApplication::processEvents();
    // Nothing may be reported while the gate is still shut.
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr) << "nothing is said before the write ends";

    gate.open();
    const QString expected = c.fails ? kDiskFull : kSaved;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            ui::AlertController* a = ui::AlertController::visibleAlert();
            return a && a->message() == expected;
        },
        5000));
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    EXPECT_EQ(alert->presentingViewController(), host);
    EXPECT_TRUE(alert->view()->isVisible());
    render(QStringLiteral("save-report-%1").arg(c.name));
    ASSERT_TRUE(alert->tapActionWithTitle("Ok"));

    // Once: nothing more comes, and the album holds the picture only when it was written.
    m_library->drain();
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(albumFiles().size(), c.fails ? 0 : 1);
    if (c.leave == Leave::Share) {
        EXPECT_EQ(screen->presentedViewController(), host);
    }
    if (composer) {
        ASSERT_EQ(screen->presentedViewController(), composer);
        EXPECT_EQ(composer->subject(), "Typed before the alert");
    }
}

// Six cases: Back and Home each with a written and a failed write, plus a written write over the
// share sheet and a failed one over the mail composer.
INSTANTIATE_TEST_SUITE_P(
    Leaving, SaveReport,
    ::testing::Values(LeaveCase{"BackSaved", Leave::Back, false}, LeaveCase{"BackFailed", Leave::Back, true},
                      LeaveCase{"HomeSaved", Leave::Home, false}, LeaveCase{"HomeFailed", Leave::Home, true},
                      LeaveCase{"OverShareSheet", Leave::Share, false},
                      LeaveCase{"OverMailComposer", Leave::Feedback, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// "Refused" only when the person refused; a folder that the system keeps from us says so, and
// what is in the way is named. Once the cause is gone, the next save finds it gone; only a
// refusal holds until the application starts again.
enum class Pictures {
    ReadOnly,
    AFileInItsPlace,
    AFileInTheAlbumsPlace,
    Refused
};

struct ReasonCase {
    const char* name;
    Pictures pictures;
    // Only the cases that fail before access is needed skip the first question.
    bool asked;  // whether the first save asks for access
    QString message;
};

void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveFailure : public ExportScreen, public ::testing::WithParamInterface<ReasonCase> {};

// Sets up one cause of failure, saves, and checks the alert titled "Alert" gives that cause. Then
// it removes the cause and saves again. Only a refusal persists; the other causes give a saved
// picture once they are gone.
TEST_P(SaveFailure, TheAlertGivesTheTrueReasonAndTheNextSaveLooksAgain)
{
    const ReasonCase c = GetParam();
    const QString pictures = m_tmp.filePath("Pictures");
    const std::string path = pictures.toStdString();
    // Undoes the read-only folder, so that the test's folder can be removed.
    struct Writable {
        std::string path;
        bool mounted = false;
        void undo()
        {
            if (mounted) ::umount2(path.c_str(), MNT_DETACH);
            mounted = false;
            ::chmod(path.c_str(), 0755);
        }
        ~Writable() { undo(); }
    } writable{path};
    const QString inTheAlbumsPlace = pictures + "/" + kAlbum;
    switch (c.pictures) {
    case Pictures::ReadOnly:
        ASSERT_TRUE(QDir().mkpath(pictures));
        // Permissions do not stop the superuser; a read-only file system does.
        if (::geteuid() == 0) {
            // As superuser, a 64k read-only tmpfs is mounted over the folder; if mounting is not
            // allowed here the case is skipped. Otherwise, mode 0555 takes away write permission.
            writable.mounted = ::mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
            if (!writable.mounted) GTEST_SKIP() << "cannot mount a read-only folder here";
        } else {
            ASSERT_EQ(::chmod(path.c_str(), 0555), 0);
        }
        break;
    case Pictures::AFileInItsPlace: {
        // Opening a QFile for writing creates an empty file where the Pictures folder should be,
        // so no folder can be made there.
        QFile file(pictures);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    case Pictures::AFileInTheAlbumsPlace: {
        ASSERT_TRUE(QDir().mkpath(pictures));
        // Here Pictures exists, but a plain file takes the album folder's name inside it.
        QFile file(inTheAlbumsPlace);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    case Pictures::Refused:
        break;
    }
    CaptureViewController* screen = show();
    tapRow(screen, 0);
    // The read-only and file-in-place cases fail before any question. The album-file case and the
    // refusal ask first.
    if (c.asked) {
        ASSERT_TRUE(answerConsent(c.pictures != Pictures::Refused));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            ui::AlertController* a = ui::AlertController::visibleAlert();
            return a && a->title() == "Alert";
        },
        3000));
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    EXPECT_EQ(alert->message(), c.message);
    render(QStringLiteral("save-failure-%1").arg(c.name));
    ASSERT_TRUE(alert->tapActionWithTitle("Ok"));
    // A failed save must not leave an album folder behind, whatever the cause.
    EXPECT_FALSE(QDir(pictures + "/" + kAlbum).exists());

    // The cause goes; the next save looks again, and asks only when it had not asked yet.
    switch (c.pictures) {
    case Pictures::ReadOnly:
        writable.undo();
        break;
    case Pictures::AFileInItsPlace:
        ASSERT_TRUE(QFile::remove(pictures));
        break;
    case Pictures::AFileInTheAlbumsPlace:
        ASSERT_TRUE(QFile::remove(inTheAlbumsPlace));
        break;
    case Pictures::Refused:
        break;
    }
    tapRow(screen, 0);
    // The refusal holds: the second save reports it again without asking.
    if (c.pictures == Pictures::Refused) {
        ASSERT_TRUE(answerAlert(kRefused, "Ok"));
        EXPECT_FALSE(QDir(pictures + "/" + kAlbum).exists());
        return;
    }
    // Cases that failed before asking now reach the question for the first time.
    if (!c.asked) {
        ASSERT_TRUE(answerConsent(true));
    }
    ASSERT_TRUE(answerAlert(kSaved, "Ok"));
    EXPECT_EQ(albumFiles().size(), 1);
}

// The album-file message quotes the album's name between curly quotes.
INSTANTIATE_TEST_SUITE_P(
    Reasons, SaveFailure,
    ::testing::Values(ReasonCase{"ReadOnlyFolder", Pictures::ReadOnly, false, kUnwritable},
                      ReasonCase{"AFileInItsPlace", Pictures::AFileInItsPlace, false, kUnwritable},
                      ReasonCase{"AFileInTheAlbumsPlace", Pictures::AFileInTheAlbumsPlace, true,
                                 "The image could not be saved: the picture could not be written (a file "
                                 "named \u201cDavevuve Zezo\u201d is where the album folder should be)."},
                      ReasonCase{"Refusal", Pictures::Refused, true, kRefused}),
    [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

// ---- home, share, links, mail -----------------------------------------------------------

TEST_F(ExportScreen, HomePushesAFreshFormOnTopOfTheWholeStack)
{
    // Home keeps the whole stack and pushes a new form above the export screen. It is of the
    // form's type but is not the first one.
    CaptureViewController* screen = show();
    ui::ViewController* firstForm = m_nav->viewControllers()[0];
    tapRow(screen, 2);
    const auto& stack = m_nav->viewControllers();
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[0], firstForm);
    EXPECT_EQ(stack[2], screen);
    EXPECT_NE(dynamic_cast<StubForm*>(stack[3]), nullptr);
    EXPECT_NE(stack[3], firstForm);
}

// At 896 wide, the share sheet sits in a navigation controller shown as a 768x600 popover anchored
// at a zero-size rect at (100,100) of the screen's view. It carries the share text and a 1792x828
// snapshot. The popover's top is pulled from 100 to 0 so it stays on the 414-high screen, and the
// screen's controls stay visible beneath it.
TEST_F(ExportScreen, ShareOnAWideScreenIsAPopoverInAStackWithTheTextAndThePicture)
{
    CaptureViewController* screen = show();
    tapRow(screen, 1);
    auto* nav = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->modalPresentationStyle(), ui::ModalPresentationStyle::Popover);
    auto* sheet = dynamic_cast<ui::ActivityViewController*>(nav->topViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredContentSize(), QSizeF(768, 600));
    ASSERT_NE(nav->popoverPresentationController(), nullptr);
    EXPECT_EQ(nav->popoverPresentationController()->sourceView(), screen->view());
    EXPECT_EQ(nav->popoverPresentationController()->sourceRect(), QRectF(100, 100, 0, 0));
    ASSERT_EQ(sheet->activityItems().size(), 2u);
    EXPECT_EQ(std::get<QString>(sheet->activityItems()[0]), kShareText);
    EXPECT_EQ(std::get<ui::Image>(sheet->activityItems()[1]).qimage().size(), QSize(1792, 828));
    EXPECT_TRUE(screen->backButton()->isVisible());
    EXPECT_TRUE(screen->tableView()->isVisible());
    EXPECT_TRUE(nav->view()->isVisible());
    EXPECT_EQ(nav->view()->geometry().topLeft(), QPoint(100, 0)) << "opens from its anchor, kept on screen";

    // Copy hands both to the clipboard and closes the sheet.
    QTest::mouseClick(sheet->view()->findChild<QPushButton*>("copyButton"), Qt::LeftButton);
    EXPECT_EQ(m_clipText, kShareText);
    EXPECT_EQ(m_clipImage.size(), QSize(1792, 828));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// However "Share" is chosen, the popover starts with the keyboard (and its ring) on its first
// button; keys go to whatever has the keyboard. Escape cancels, and so does a click around the
// popover, on the back button too: the export screen stays, and the keyboard goes back to the
// control that had it, looking as it did.
enum class OpenedBy {
    Mouse,
    Keyboard,
    AccessibilityPress
};

class SharePopover : public ExportScreen, public ::testing::WithParamInterface<OpenedBy> {
protected:
    // Shows the menu if needed and opens Share from row 1 in the way the parameter names. Before
    // that it records the control that will have the keyboard and the look it should come back
    // with. A click gives the row focus with the mouse reason, so no ring. The keyboard and
    // assistive paths keep the current focus and read its look as it stands. Returns the sheet, or
    // null when nothing was presented.
    ui::ActivityViewController* open(CaptureViewController* screen)
    {
        if (screen->tableView()->isHidden()) QTest::mouseClick(screen->optionButton(), Qt::LeftButton);
        ui::TableViewCell* row = screen->tableView()->cellForRowAtIndexPath({0, 1});
        if (GetParam() == OpenedBy::Keyboard) row->setFocus(Qt::TabFocusReason);
        // A click gives the row the keyboard, without a ring; the keys and an assistive tool
        // leave it where it is.
        m_had = GetParam() == OpenedBy::Mouse ? row : QApplication::focusWidget();
        m_hadLook =
            GetParam() == OpenedBy::Mouse ? Qt::MouseFocusReason : ui::FocusRing::reasonToRestore(m_had);
        switch (GetParam()) {
        case OpenedBy::Mouse:
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
            break;
        case OpenedBy::Keyboard:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case OpenedBy::AccessibilityPress:
            QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
            break;
        }
        auto* nav = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
        return nav ? dynamic_cast<ui::ActivityViewController*>(nav->topViewController()) : nullptr;
    }
    // The control that had the keyboard when "Share" was chosen, and how it looked.
    QPointer<QWidget> m_had;
    Qt::FocusReason m_hadLook = Qt::OtherFocusReason;
};

// Opens Share twice, closing it once with Escape and once with a click outside. Each time the copy
// button starts with the keyboard and a visible ring. After closing, nothing is presented, nothing
// is copied, the export screen is on top, and the keyboard is back on the recorded control with
// its recorded look.
TEST_P(SharePopover, StartsOnTheFirstButtonAndClosesOnEscapeOrAClickAround)
{
    CaptureViewController* screen = show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));

    for (const bool escape : {true, false}) {
        ui::ActivityViewController* sheet = open(screen);
        ASSERT_NE(sheet, nullptr);
        auto* copy = sheet->view()->findChild<QPushButton*>("copyButton");
        ASSERT_EQ(QApplication::focusWidget(), copy);
        EXPECT_TRUE(copy->findChild<ui::FocusRing*>()->isVisible()) << "its ring shows";
        render(QStringLiteral("share-popover-%1").arg(int(GetParam())));
        if (escape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            // The back button lies around the popover, under its shade.
            QWidget* back = screen->backButton();
            // Clicks the window at the back button's centre, which lies under the popover's shade.
            // The click must close the popover without going back.
            clicks::click(m_window.get(), back->mapTo(m_window.get(), back->rect().center()));
        }
        EXPECT_EQ(screen->presentedViewController(), nullptr);
        EXPECT_EQ(m_nav->topViewController(), screen);
        EXPECT_TRUE(m_clipText.isEmpty()) << "nothing was copied";
        ASSERT_NE(m_had, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), m_had);
        EXPECT_EQ(ui::FocusRing::reasonToRestore(m_had), m_hadLook);
    }

    // Return presses the button that has the keyboard.
    ASSERT_NE(open(screen), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_clipText, kShareText);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, SharePopover,
                         ::testing::Values(OpenedBy::Mouse, OpenedBy::Keyboard, OpenedBy::AccessibilityPress),
                         [](const ::testing::TestParamInfo<OpenedBy>& info) {
                             // Names each parameter for the test's name; the last case falls
                             // through to the final return.
                             switch (info.param) {
                             case OpenedBy::Mouse:
                                 return std::string("Mouse");
                             case OpenedBy::Keyboard:
                                 return std::string("Keyboard");
                             case OpenedBy::AccessibilityPress:
                                 break;
                             }
                             return std::string("AccessibilityPress");
                         });

TEST_F(ExportScreen, ShareOnANarrowScreenIsTheSheetItself)
{
    CaptureViewController* screen = show();
    // 768 is the boundary: at 767 the sheet is presented as is, and at 768 it comes inside a
    // navigation controller. Each is dismissed so the next sharelink can present.
    for (double width : {767.0, 768.0}) {
        ui::Screen::mainScreen().setSizeOverride(QSizeF(width, 414));
        screen->sharelink();
        ui::ViewController* presented = screen->presentedViewController();
        const bool plain = dynamic_cast<ui::ActivityViewController*>(presented) != nullptr;
        EXPECT_EQ(plain, width < 768) << width;
        EXPECT_EQ(dynamic_cast<ui::NavigationController*>(presented) != nullptr, width >= 768) << width;
        ASSERT_NE(presented, nullptr);
        presented->dismissViewControllerAnimated(false);
    }
}

TEST_F(ExportScreen, ShareSavesToTheChosenFileOrMailsThePictureAsAnAttachment)
{
    CaptureViewController* screen = show();
    // The chosen file has no extension; the sheet saves it as shared.png.
    m_chosenFile = m_tmp.filePath("shared");
    screen->sharelink();
    auto sheetOf = [&] {
        auto* nav = dynamic_cast<ui::NavigationController*>(screen->presentedViewController());
        return nav ? dynamic_cast<ui::ActivityViewController*>(nav->topViewController()) : nullptr;
    };
    ASSERT_NE(sheetOf(), nullptr);
    sheetOf()->saveToFile();
    EXPECT_EQ(QImage(m_tmp.filePath("shared.png")).size(), QSize(1792, 828));
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // The same name again: asked first, over the sheet, about the file it would replace.
    screen->sharelink();
    ASSERT_NE(sheetOf(), nullptr);
    QTest::mouseClick(sheetOf()->view()->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    ui::AlertController* question = ui::AlertController::visibleAlert();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title(), "\u201cshared.png\u201d already exists.");
    render("share-replace-question");
    QTest::mouseClick(question->buttonForAction("Replace"), Qt::LeftButton);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    screen->sharelink();
    ASSERT_NE(sheetOf(), nullptr);
    // Mail goes through the recording sender with the share text as body and the snapshot as its
    // only attachment. The attachment file is removed afterwards so it does not outlive the test.
    QTest::mouseClick(sheetOf()->view()->findChild<QPushButton*>("mailButton"), Qt::LeftButton);
    ASSERT_EQ(m_mails.size(), 1u);
    EXPECT_EQ(m_mails[0].body, kShareText);
    ASSERT_EQ(m_mails[0].attachments.size(), 1);
    EXPECT_EQ(QImage(m_mails[0].attachments[0]).size(), QSize(1792, 828));
    QFile::remove(m_mails[0].attachments[0]);

    // Without a mail program the sheet does not offer mail.
    m_mailAvailable = false;
    screen->sharelink();
    ASSERT_NE(sheetOf(), nullptr);
    EXPECT_EQ(sheetOf()->view()->findChild<QPushButton*>("mailButton"), nullptr);
}

TEST_F(ExportScreen, StoreLinksFromTheSettings)
{
    CaptureViewController* screen = show();
    // Row 3 builds the rating link from the host and store identifier. Row 4 builds the artist
    // link from the host, artist part and number.
    tapRow(screen, 3);
    tapRow(screen, 4);
    EXPECT_EQ(m_opened,
              (std::vector<QString>{"itms-apps://store.example/app/id123",
                                    "itms://store.example/us/artist/maker-studio/id77?uo=4"}));

    // A host that makes no link opens nothing.
    ui::Settings broken = testSettings();
    // A host with a space makes no valid URL, so neither row opens anything.
    broken.storeHost = "bad host";
    ui::Settings::setShared(broken);
    m_opened.clear();
    tapRow(screen, 3);
    tapRow(screen, 4);
    EXPECT_TRUE(m_opened.empty());
}

// The composer's delegate is the screen. The keyboard starts in the body after its text, and
// typing appends to it. The body is reset to check the prefilled address, subject and plain-text
// body. Return in a field sends nothing, and Return on a focused Send sends the edited subject.
// Cancel sends nothing and closes the composer.
TEST_F(ExportScreen, FeedbackComposesTheMailAndHandsTheEditedMailToTheMailProgram)
{
    CaptureViewController* screen = show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->view()->window()));
    tapRow(screen, 5);
    auto* composer = dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->mailComposeDelegate(), screen);
    // The keyboard waits in the message, after its text.
    auto* body = composer->view()->findChild<QPlainTextEdit*>("bodyField");
    ASSERT_TRUE(body->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), " Thanks!");
    EXPECT_EQ(body->toPlainText(), kMailBody + " Thanks!");
    body->setPlainText(kMailBody);
    EXPECT_EQ(composer->view()->findChild<QLineEdit*>("toField")->text(), "help@maker.example");
    EXPECT_EQ(composer->view()->findChild<QLineEdit*>("subjectField")->text(), "Feedback");
    EXPECT_EQ(composer->view()->findChild<QPlainTextEdit*>("bodyField")->toPlainText(), kMailBody);
    EXPECT_FALSE(composer->isHTML());

    auto* subject = composer->view()->findChild<QLineEdit*>("subjectField");
    subject->setText("Feedback: lovely");
    // Return in a field sends nothing; Return on Send, reached with the keyboard, sends.
    QTest::keyClick(subject, Qt::Key_Return);
    EXPECT_TRUE(m_mails.empty());
    auto* send = composer->view()->findChild<QPushButton*>("sendButton");
    send->setFocus(Qt::TabFocusReason);
    QTest::keyClick(send, Qt::Key_Return);
    ASSERT_EQ(m_mails.size(), 1u);
    EXPECT_EQ(m_mails[0].toRecipients, QStringList{"help@maker.example"});
    EXPECT_EQ(m_mails[0].subject, "Feedback: lovely");
    EXPECT_EQ(m_mails[0].body, kMailBody);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // Cancelling sends nothing and leaves the screen as it was.
    tapRow(screen, 5);
    composer = dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController());
    ASSERT_NE(composer, nullptr);
    QTest::mouseClick(composer->view()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(m_mails.size(), 1u);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(m_nav->topViewController(), screen);
}

// The mail handler's program does not exist: xdg-email runs and ends with status 4.
TEST_F(ExportScreen, FeedbackWhoseMailProgramCannotRunSaysSoAndKeepsTheMail)
{
    // Clearing the sender makes the mail go to the desktop's mail handler through xdg-email, which
    // ends with status 4. The alert appears over the composer. Dismissing it with Return keeps the
    // composer and what was typed, and a later send with a working sender sends that text.
    testsupport::FakeDesktop desktop("mail-client.desktop", 4);
    ui::MailProgram::setSender({});
    CaptureViewController* screen = show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->view()->window()));
    tapRow(screen, 5);
    auto* composer = dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController());
    ASSERT_NE(composer, nullptr);
    composer->view()->findChild<QLineEdit*>("subjectField")->setText("Feedback: lovely");
    QTest::keyClicks(ui::keyboardFocusIn(m_window.get()), " Words typed by hand");
    QTest::mouseClick(composer->view()->findChild<QPushButton*>("sendButton"), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([] { return ui::AlertController::visibleAlert() != nullptr; }, 5000));
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    EXPECT_EQ(alert->title(), "Could Not Send Email");
    EXPECT_EQ(alert->message(), "The mail program could not take the mail (xdg-email ended with status 4).");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title(), "OK");
    EXPECT_EQ(alert->presentingViewController(), composer) << "over the composer";
    render("feedback-send-failed");
    QTest::keyClick(ui::keyboardFocusIn(m_window.get()), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    ASSERT_EQ(screen->presentedViewController(), composer);
    EXPECT_EQ(composer->subject(), "Feedback: lovely");
    EXPECT_EQ(composer->messageBody(), kMailBody + " Words typed by hand");

    // Once the mail program takes it, the mail goes as typed and the composer closes.
    ui::MailProgram::setSender([this](const ui::MailMessage& m) {
        m_mails.push_back(m);
        return true;
    });
    QTest::mouseClick(composer->view()->findChild<QPushButton*>("sendButton"), Qt::LeftButton);
    ASSERT_EQ(m_mails.size(), 1u);
    EXPECT_EQ(m_mails[0].subject, "Feedback: lovely");
    EXPECT_EQ(m_mails[0].body, kMailBody + " Words typed by hand");
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// The same mail program from the share sheet: the sheet stays and says why, and the picture it
// attached does not stay behind.
TEST_F(ExportScreen, ShareByMailWhoseMailProgramCannotRunKeepsTheSheet)
{
    // The share sheet's mail button hits the same failing mail program. TMPDIR points at a folder
    // of the test's own, and the struct puts back the old value, or unsets it if there was none.
    // Width 767 makes the sheet present on its own.
    testsupport::FakeDesktop desktop("mail-client.desktop", 4);
    ui::MailProgram::setSender({});
    // The temporary folder, a folder of the test's own until the test ends.
    const QString temporary = m_tmp.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    struct TemporaryFolder {
        QByteArray before = qgetenv("TMPDIR");
        ~TemporaryFolder()
        {
            if (before.isNull()) {
                qunsetenv("TMPDIR");
            } else {
                qputenv("TMPDIR", before);
            }
        }
    } restore;
    qputenv("TMPDIR", temporary.toLocal8Bit());
    CaptureViewController* screen = show();
    ui::Screen::mainScreen().setSizeOverride(QSizeF(767, 414));
    tapRow(screen, 1);
    auto* sheet = dynamic_cast<ui::ActivityViewController*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->view()->findChild<QPushButton*>("mailButton"), Qt::LeftButton);
    auto* status = sheet->view()->findChild<QLabel*>("statusLabel");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->isVisibleTo(sheet->view()); }, 5000));
    EXPECT_EQ(status->text(), "The mail program could not take the mail (xdg-email ended with status 4).");
    EXPECT_EQ(screen->presentedViewController(), sheet);
    // The attachment written into the temporary folder must be gone after the failed send.
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(ExportScreen, FeedbackWithoutAMailProgramShowsOnlyTheAlert)
{
    // With no mail program, Feedback shows only the alert, with a single OK, and no mail is sent.
    m_mailAvailable = false;
    CaptureViewController* screen = show();
    tapRow(screen, 5);
    ui::AlertController* alert = ui::AlertController::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Could Not Send Email");
    EXPECT_EQ(alert->message(),
              "Your device could not send e-mail.  Please check e-mail configuration and try again.");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title(), "OK");
    EXPECT_TRUE(alert->tapActionWithTitle("OK"));
    EXPECT_TRUE(m_mails.empty());
}

}  // namespace

namespace {

// Pictures of the screen to look at, in the folder DZ_SCREENSHOT_DIR names (the screenshot
// script sets it) or else in a temporary one; each is checked for what it is taken to show.
TEST_F(ExportScreen, Screenshots)
{
    // The scratch folder is used only when DZ_SCREENSHOT_DIR is empty or unset.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString dir = qEnvironmentVariableIsEmpty("DZ_SCREENSHOT_DIR")
        ? scratch.path()
        : qEnvironmentVariable("DZ_SCREENSHOT_DIR");
    // A 1000x700 chart on a transparent ground. It is fitted into the 896x414 view at 414/700
    // scale, so its top 148 pixels, about 87 points, stay transparent.
    QImage chart(1000, 700, QImage::Format_ARGB32_Premultiplied);
    chart.fill(Qt::transparent);
    {
        QPainter p(&chart);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(200, 148, 600, 4);
        p.drawRect(498, 150, 4, 350);
        p.drawRect(300, 398, 400, 4);
        for (const QPoint c :
             {QPoint(200, 150), QPoint(800, 150), QPoint(300, 400), QPoint(500, 500), QPoint(700, 400)}) {
            p.setBrush(Qt::black);
            p.drawRect(QRect(c - QPoint(60, 60), QSize(120, 120)));
            p.setBrush(QColor(255, 255, 255, 230));
            p.drawRect(QRect(c + QPoint(-60, 66), QSize(120, 26)));
        }
    }
    // The window at two pixels per point, saved, and read back from the file.
    auto grab = [&](const QString& name) {
        QImage shot(m_window->size() * 2, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(2);
        shot.fill(Qt::black);
        QPainter painter(&shot);
        m_window->render(&painter);
        painter.end();
        EXPECT_TRUE(shot.save(QDir(dir).filePath(name)));
        const QImage saved(QDir(dir).filePath(name));
        EXPECT_EQ(saved.size(), m_window->size() * 2) << name.toStdString();
        return saved;
    };
    // The colour of a picture at a point of a widget.
    auto at = [&](const QImage& shot, QWidget* w, QPoint p) {
        return shot.pixelColor(w->mapTo(m_window.get(), p) * 2);
    };
    QImage plain, menu;
    // Each show() replaces the window, so each background starts from a fresh screen. The name
    // loses '#' and ".png", giving "3F51B5" and "background_three".
    for (const char* background : {"#3F51B5", "background_three.png"}) {
        CaptureViewController* screen = show(background);
        screen->setImageC(ui::Image(chart));
        screen->captureImage()->setImage(ui::Image(chart));
        const QString name = QString(background).remove('#').remove(".png");
        plain = grab(QStringLiteral("export-%1.png").arg(name));
        QTest::mouseClick(screen->optionButton(), Qt::LeftButton);
        menu = grab(QStringLiteral("export-%1-menu.png").arg(name));
        // The background around the chart, and the menu over it.
        const QPoint top(screen->view()->width() / 2, 10);
        if (name == "3F51B5") {
            EXPECT_EQ(at(plain, screen->view(), top), QColor(0x3F, 0x51, 0xB5));
        } else {
            EXPECT_NE(at(plain, screen->view(), top), QColor(0x3F, 0x51, 0xB5));
        }
        ui::TableView* rows = screen->tableView();
        // The menu must change the pixels where it lies, compared with the same place without it.
        EXPECT_NE(at(menu, rows, rows->rect().center()), at(plain, rows, rows->rect().center()))
            << "the menu";
    }
    // The screen of the last show(), the one with the picture background, is the one on top.
    CaptureViewController* screen = static_cast<CaptureViewController*>(m_nav->topViewController());
    screen->sharelink();
    const QImage share = grab("export-share.png");
    QWidget* sheet = m_window->findChild<QWidget*>("activitySheet");
    ASSERT_NE(sheet, nullptr);
    // The sheet's corner must carry the sheet's own grey, showing the sheet is drawn into the
    // picture.
    EXPECT_EQ(at(share, sheet, QPoint(4, 4)), QColor(242, 242, 247)) << "the share sheet";
    screen->presentedViewController()->dismissViewControllerAnimated(false);
    tapRow(screen, 5);
    ASSERT_NE(dynamic_cast<ui::MailComposeViewController*>(screen->presentedViewController()), nullptr);
    QWidget* body = screen->presentedViewController()->view()->findChild<QPlainTextEdit*>("bodyField");
    ASSERT_NE(body, nullptr);
    const QImage mail = grab("export-mail.png");
    EXPECT_NE(at(mail, body, body->rect().center()), at(menu, body, body->rect().center()))
        << "the mail composer";
    screen->presentedViewController()->dismissViewControllerAnimated(false);
    tapRow(screen, 0);
    // Gives the consent question a moment to appear before it is looked for.
    QTest::qWait(50);
    ui::AlertController* consent = ui::AlertController::visibleAlert();
    ASSERT_NE(consent, nullptr);
    QWidget* allow = consent->buttonForAction("OK");
    ASSERT_NE(allow, nullptr);
    const QImage asked = grab("export-consent.png");
    EXPECT_NE(at(asked, allow, allow->rect().center()), at(menu, allow, allow->rect().center()))
        << "the consent prompt";
    ASSERT_TRUE(answerConsent(true));
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return ui::AlertController::visibleAlert() &&
                ui::AlertController::visibleAlert()->message() == kSaved;
        },
        3000));
    // The "saved" alert is only pictured; grab still checks the file's size.
    grab("export-saved.png");
}

}  // namespace
