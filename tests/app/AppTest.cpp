#include "app/AppDelegate.h"
#include "app/Loader.h"
#include "app/MainStoryboard.h"
#include "entry/FirstViewController.h"
#include "resources/Resources.h"

#include "platform/Image.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "platform/analytics/Analytics.h"
#include "platform/progress/ProgressOverlay.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// A window whose root is a navigation stack of `screens` plain screens, or no root at all
// for -1.
std::unique_ptr<ui::Window> windowWithStack(int screens)
{
    auto window = std::make_unique<ui::Window>();
    if (screens < 0) return window;
    auto nav = std::make_unique<ui::NavigationController>();
    for (int i = 0; i < screens; ++i) nav->pushViewController(std::make_unique<ui::ViewController>(), false);
    window->setRootViewController(std::move(nav));
    return window;
}

struct OrientationCase {
    int screens;  // -1: window without root; -2: no window
    std::int64_t orientation;
};

class BecomingActive : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(BecomingActive, LandscapeOnlyWithExactlyThreeScreens)
{
    const OrientationCase c = GetParam();
    // Start from the opposite orientation so that the rule has to set it.
    ui::Device::currentDevice().setValue(c.orientation == 4 ? 1 : 4, "orientation");
    std::unique_ptr<ui::Window> window = c.screens == -2 ? nullptr : windowWithStack(c.screens);
    if (window) window->makeKeyAndVisible();
    AppDelegate delegate;
    delegate.setWindow(window.get());
    delegate.applicationDidBecomeActive(&ui::Application::sharedApplication());
    EXPECT_EQ(ui::Device::currentDevice().orientation(), c.orientation);
    if (window) {
        EXPECT_EQ(window->size(), c.orientation == 4 ? QSize(896, 414) : QSize(414, 896));
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, BecomingActive,
                         ::testing::Values(OrientationCase{-2, 1}, OrientationCase{-1, 1},
                                           OrientationCase{0, 1}, OrientationCase{1, 1},
                                           OrientationCase{2, 1}, OrientationCase{3, 4},
                                           OrientationCase{4, 1}, OrientationCase{5, 1}));

TEST(Launch, WithoutAnalyticsSharedInstanceStillSucceedsAndPrintsNothing)
{
    ui::Settings::setShared(ui::Settings{});
    AppDelegate delegate;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(delegate.didFinishLaunchingWithOptions(&ui::Application::sharedApplication(), {}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(analytics::Analytics::sharedInstance(), nullptr);
}

TEST(Launch, StartsTrackerWithExceptionReportingAndVerboseLog)
{
    ui::Settings settings;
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
    EXPECT_NE(err.find("[verbose]"), std::string::npos);
    a->reset();
}

TEST(Settings, CompiledInFileHoldsEverySetting)
{
    initApplicationResources();
    // Read the file itself: other tests in this program replace the shared settings.
    const ui::Settings s = ui::Settings::fromResources();
    for (const std::string* v : {&s.analyticsPropertyIdentifier, &s.storeIdentifier, &s.storeHost,
                                 &s.makerArtistNamePart, &s.makerArtistNumber, &s.supportMailAddress}) {
        EXPECT_FALSE(v->empty());
    }
    EXPECT_NE(s.supportMailAddress.find('@'), std::string::npos);
}

TEST(Pictures, ByNameFromResourcesAndMissingGivesNone)
{
    initApplicationResources();
    for (const char* name : {"add2.png", "check1", "uncheck1", "back", "option"}) {
        EXPECT_FALSE(ui::Image::imageNamed(name).isNull()) << name;
    }
    EXPECT_TRUE(ui::Image::imageNamed("bg16").isNull());
    EXPECT_TRUE(ui::Image::imageNamed("").isNull());
    EXPECT_TRUE(ui::Image::imageNamed("../settings/settings.json").isNull());
}

TEST(StartUp, WindowShowsFamilyFormInPortraitAsRootOfHiddenBarStack)
{
    ui::Settings::setShared(ui::Settings{});
    ui::Application& app = ui::Application::sharedApplication();
    auto delegate = std::make_unique<AppDelegate>();
    AppDelegate* d = delegate.get();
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

    if (const char* dir = std::getenv("DZ_RENDER_DIR")) window->grab().save(QString(dir) + "/startup.png");
    app.shutdown();
}

TEST(LoaderOverlay, ShowsBusyOverlayAndNetworkFlagThenHidesBoth)
{
    FirstViewController screen;
    screen.view()->show();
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
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (display) env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(DZ_APP_EXE), {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAll()).trimmed();
    EXPECT_FALSE(out.isEmpty());
    EXPECT_FALSE(out.contains('\n')) << out.toStdString();
    EXPECT_TRUE(out.contains("display")) << out.toStdString();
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
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DZ_APP_EXE), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    EXPECT_FALSE(p.waitForFinished(1500));  // still running: it waits for the person
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
}

}  // namespace
