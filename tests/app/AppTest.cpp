/*
 * Tests the application's entry points. It checks the delegate turning the device to the top
 * screen's orientation on becoming active, and a save from the export screen afterwards. It checks
 * launch with and without an analytics property, the compiled-in settings and pictures, the
 * start-up window and the loader's overlay. It also runs the built executable as its own process
 * with no display, an unreachable one and the offscreen platform. The orientation cases share a
 * fixture that points the shared photo library at a temporary folder and builds a window's stack
 * from a string.
 */
#include "app/AppDelegate.h"
#include "app/Loader.h"
#include "app/MainStoryboard.h"
#include "entry/FirstViewController.h"
#include "export/CaptureViewController.h"
#include "export/model/CustomPhotoAlbum.h"
#include "resources/Resources.h"

#include "platform/AlertController.h"
#include "platform/Image.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/analytics/Analytics.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "platform/progress/ProgressOverlay.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The orientation on becoming active is the top screen's own, however deep the stack: the
// export screen is landscape, the forms and the chart portrait. Stacks are written one letter
// a screen, bottom first: F a form, C a chart (stand-ins, portrait like the real ones), E the
// export screen; "N" is an empty stack, "-" a window without a root screen, "" no window at all.
struct OrientationCase {
    const char* name;
    // One letter per screen, bottom first, as described above.
    const char* stack;
    // The orientation expected after becoming active; 4 goes with the wide 896 by 414 window.
    std::int64_t orientation;
};

// Makes failure messages and listings show only the case's name.
void PrintTo(const OrientationCase& c, std::ostream* os)
{
    *os << c.name;
}

class BecomingActive : public ::testing::TestWithParam<OrientationCase> {
protected:
    void SetUp() override
    {
        initApplicationResources();
        // Default settings replace whatever an earlier test left shared.
        ui::Settings::setShared(ui::Settings{});
        ASSERT_TRUE(m_tmp.isValid());
        ui::FolderPhotoLibrary::Options o;
        o.folder = m_tmp.filePath(QStringLiteral("Pictures"));
        o.settingsFile = m_tmp.filePath(QStringLiteral("platform.ini"));
        // The library's prompt is answered yes at once, so a save never waits for a person.
        o.prompt = [](const QString&, ui::FolderPhotoLibrary::Answer answer) { answer(true); };
        m_library = std::make_shared<ui::FolderPhotoLibrary>(o);
        photos::Library::setSharedPhotoLibrary(m_library);
        // No album is carried over from an earlier case.
        capture::CustomPhotoAlbum::setSharedInstance(nullptr);
    }
    void TearDown() override
    {
        m_window.reset();
        // Runs pending deferred deletions now, so widgets deleted with deleteLater are gone before
        // the library is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_library->drain();
        capture::CustomPhotoAlbum::setSharedInstance(nullptr);
        photos::Library::setSharedPhotoLibrary(nullptr);
        // The next test starts from orientation 1, the value most cases expect.
        ui::Device::currentDevice().setValue(1, "orientation");
    }

    // The stack, pushed screen by screen in a shown window as the application does.
    void build(const std::string& stack)
    {
        // With no window, the delegate is handed a null window.
        if (stack.empty()) return;
        m_window = std::make_unique<ui::Window>();
        m_window->makeKeyAndVisible();
        if (stack == "-") return;
        auto nav = std::make_unique<ui::NavigationController>();
        nav->setNavigationBarHidden(true);
        ui::NavigationController* raw = nav.get();
        m_window->setRootViewController(std::move(nav));
        for (const char screen : stack) {
            // 'N' pushes nothing, which leaves a navigation controller with an empty stack.
            if (screen == 'N') continue;
            if (screen == 'E') {
                auto e = std::make_unique<CaptureViewController>();
                e->setImageName("#3F51B5");
                raw->pushViewController(std::move(e), false);
            } else {
                // Any letter other than 'N' or 'E' pushes a plain view controller.
                raw->pushViewController(std::make_unique<ui::ViewController>(), false);
            }
        }
    }

    QStringList savedPictures() const
    {
        // The folder the saves are expected in, under the temporary Pictures folder.
        return QDir(m_tmp.filePath("Pictures/Davevuve Zezo")).entryList({"*.png"}, QDir::Files);
    }

    QTemporaryDir m_tmp;
    std::shared_ptr<ui::FolderPhotoLibrary> m_library;
    std::unique_ptr<ui::Window> m_window;
};

TEST_P(BecomingActive, TurnsToTheTopScreensOwnOrientationAndSaveKeepsIt)
{
    const OrientationCase c = GetParam();
    build(c.stack);
    // Start from the other orientation, as after the window lost the keyboard to another
    // program that turned nothing back.
    ui::Device::currentDevice().setValue(c.orientation == 4 ? 1 : 4, "orientation");
    AppDelegate delegate;
    // In the NoWindow case this is null, and becoming active must still set the orientation.
    delegate.setWindow(m_window.get());
    delegate.applicationDidBecomeActive(&ui::Application::sharedApplication());
    EXPECT_EQ(ui::Device::currentDevice().orientation(), c.orientation);
    // Without a window only the orientation can be checked.
    if (!m_window) return;
    EXPECT_EQ(m_window->size(), c.orientation == 4 ? QSize(896, 414) : QSize(414, 896));

    // On the export screen, Save then writes a landscape picture.
    auto* nav = dynamic_cast<ui::NavigationController*>(m_window->rootViewController());
    auto* exportScreen = nav ? dynamic_cast<CaptureViewController*>(nav->topViewController()) : nullptr;
    // Only stacks with E on top go on to the save.
    if (!exportScreen) return;
    // The first row of the export screen's table is the Save action.
    exportScreen->didSelectRowAtIndexPath(exportScreen->tableView(), {0, 0});
    // The save finishes later, so the test waits up to 5 seconds for the success alert.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            ui::AlertController* a = ui::AlertController::visibleAlert();
            return a && a->message() == QStringLiteral("Image saved successfully");
        },
        5000));
    EXPECT_TRUE(ui::AlertController::visibleAlert()->tapActionWithTitle("Ok"));
    const QStringList saved = savedPictures();
    ASSERT_EQ(saved.size(), 1);
    // 1792 by 828 is the 896 by 414 landscape window doubled, so the save kept the orientation set
    // on becoming active.
    EXPECT_EQ(QImage(m_tmp.filePath("Pictures/Davevuve Zezo/" + saved[0])).size(), QSize(1792, 828));
}

// Only the top screen counts. "FCEF" has the export screen below a form and expects 1, while
// "FCEFCE" has it on top six deep and expects 4.
INSTANTIATE_TEST_SUITE_P(
    Stacks, BecomingActive,
    ::testing::Values(OrientationCase{"NoWindow", "", 1}, OrientationCase{"NoRoot", "-", 1},
                      OrientationCase{"EmptyStack", "N", 1}, OrientationCase{"Form", "F", 1},
                      OrientationCase{"Chart", "FC", 1}, OrientationCase{"ExportScreen", "FCE", 4},
                      OrientationCase{"ThreeScreensChartOnTop", "FFC", 1},
                      OrientationCase{"FormAfterHome", "FCEF", 1},
                      OrientationCase{"ChartAfterHome", "FCEFC", 1},
                      OrientationCase{"ExportScreenSixDeep", "FCEFCE", 4}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

TEST(Launch, WithoutAnalyticsSharedInstanceStillSucceedsAndPrintsNothing)
{
    ui::Settings::setShared(ui::Settings{});
    AppDelegate delegate;
    testing::internal::CaptureStderr();
    // Default settings have no property identifier, so launch creates no analytics instance and
    // prints nothing.
    EXPECT_TRUE(delegate.didFinishLaunchingWithOptions(&ui::Application::sharedApplication(), {}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(analytics::Analytics::sharedInstance(), nullptr);
}

TEST(Launch, StartsTrackerWithExceptionReportingAndVerboseLog)
{
    ui::Settings settings;
    // A property identifier is what makes launch start a tracker.
    settings.analyticsPropertyIdentifier = "DZ-1-1";
    ui::Settings::setShared(settings);
    AppDelegate delegate;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(delegate.didFinishLaunchingWithOptions(&ui::Application::sharedApplication(), {}));
    const std::string err = testing::internal::GetCapturedStderr();
    analytics::Analytics* a = analytics::Analytics::sharedInstance();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->trackers().size(), 1u);
    EXPECT_EQ(a->trackers()[0]->propertyIdentifier(), "DZ-1-1");
    EXPECT_TRUE(a->trackUncaughtExceptions());
    EXPECT_EQ(a->logger()->logLevel(), 4);
    // The verbose logger writes lines marked "[verbose]" to standard error during launch.
    EXPECT_NE(err.find("[verbose]"), std::string::npos);
    a->reset();
}

TEST(Settings, CompiledInFileHoldsEverySetting)
{
    initApplicationResources();
    // Read the file itself: other tests in this program replace the shared settings.
    const ui::Settings s = ui::Settings::fromResources();
    // Each required text field is checked through a pointer in one loop.
    for (const std::string* v : {&s.analyticsPropertyIdentifier, &s.storeIdentifier, &s.storeHost,
                                 &s.makerArtistNamePart, &s.makerArtistNumber, &s.supportMailAddress}) {
        EXPECT_FALSE(v->empty());
    }
    EXPECT_NE(s.supportMailAddress.find('@'), std::string::npos);
}

TEST(Pictures, ByNameFromResourcesAndMissingGivesNone)
{
    initApplicationResources();
    // A name resolves with or without ".png".
    for (const char* name : {"add2.png", "check1", "uncheck1", "back", "option"}) {
        EXPECT_FALSE(ui::Image::imageNamed(name).isNull()) << name;
    }
    EXPECT_TRUE(ui::Image::imageNamed("bg16").isNull());
    EXPECT_TRUE(ui::Image::imageNamed("").isNull());
    // A relative path out of the images folder finds nothing, so lookups stay under ":/images/".
    EXPECT_TRUE(ui::Image::imageNamed("../settings/settings.json").isNull());
}

TEST(StartUp, WindowShowsFamilyFormInPortraitAsRootOfHiddenBarStack)
{
    ui::Settings::setShared(ui::Settings{});
    ui::Application& app = ui::Application::sharedApplication();
    auto delegate = std::make_unique<AppDelegate>();
    AppDelegate* d = delegate.get();
    // launch takes ownership of the delegate, and d is kept to reach its window.
    app.launch(std::move(delegate), makeMainStoryboard());

    ui::Window* window = d->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app.keyWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(414, 896));
    auto* nav = dynamic_cast<ui::NavigationController*>(window->rootViewController());
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->childViewControllers().size(), 1u);
    auto* form = dynamic_cast<FirstViewController*>(nav->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isAppeared());
    EXPECT_NE(form->storyboard(), nullptr);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(window->findChild<ui::TableView*>("tableView"), form->tableView());
    EXPECT_EQ(ui::Device::currentDevice().orientation(), 1);

    // A screenshot is written only when DZ_RENDER_DIR is set.
    if (const char* dir = std::getenv("DZ_RENDER_DIR")) window->grab().save(QString(dir) + "/startup.png");
    app.shutdown();
}

TEST(LoaderOverlay, ShowsBusyOverlayAndNetworkFlagThenHidesBoth)
{
    FirstViewController screen;
    screen.view()->show();
    // Showing the loader both covers the view and raises the application's network activity flag;
    // hiding must undo both.
    Loader::showWithMessage("Loading...", &screen);
    EXPECT_NE(progress::ProgressOverlay::HUDForView(screen.view()), nullptr);
    EXPECT_TRUE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());
    Loader::hideWithDelegate(&screen);
    EXPECT_EQ(progress::ProgressOverlay::HUDForView(screen.view()), nullptr);
    EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());
}

// Starts the executable with DISPLAY set to `display` (unset when null) and no other
// display, and checks that it ends by itself, non-zero, with one line that names the display.
void expectOneLineAndFailure(const char* display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every variable that could choose a display or platform is removed, so only the DISPLAY set
    // below can decide.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (display) env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    // Merged channels let a single read catch the message whether it goes to standard error or
    // standard output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(DZ_APP_EXE), {});
    // The 10-second bound turns a hang into a failure.
    ASSERT_TRUE(p.waitForFinished(10000));
    // A normal exit means the program ended by itself rather than crashing.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    // Trimming drops the final newline, so the check below finds a line break only if there is a
    // second line.
    const QString out = QString::fromUtf8(p.readAll()).trimmed();
    EXPECT_FALSE(out.isEmpty());
    EXPECT_FALSE(out.contains('\n')) << out.toStdString();
    // Said in the application's name, set before anything else.
    EXPECT_TRUE(out.startsWith("DavevuveZezo needs a graphical display")) << out.toStdString();
}

TEST(Executable, WithoutDisplayPrintsOneLineAndFails)
{
    expectOneLineAndFailure(nullptr);
}

// A display variable left over from another session names a server that is not there.
TEST(Executable, WithUnreachableDisplayPrintsOneLineAndFails)
{
    expectOneLineAndFailure(":4093");
}

TEST(Executable, RunsOnOffscreenPlatformUntilStopped)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display server, so the program starts and waits.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DZ_APP_EXE), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // The 1.5-second wait is expected to time out.
    EXPECT_FALSE(p.waitForFinished(1500));  // still running: it waits for the person
    // The process is stopped and waited for, so it does not outlive the test.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}

}  // namespace
