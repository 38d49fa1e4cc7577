/*
 * Tests the shared application object. Launching calls the delegate's launch and become-active
 * callbacks. Qt application states are then translated into the lifecycle callbacks, with steps
 * filled in where Qt skips a state, and shutdown tells the delegate once before letting it go. The
 * Recorder delegate writes each callback's name into a shared vector and has no window. A second
 * test checks that displayAvailable decides by the display environment variables and gives a
 * single-line reason when no display is usable.
 */
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public ui::ApplicationDelegate {
public:
    explicit Recorder(std::vector<std::string>* log) : m_log(log) {}
    bool didFinishLaunchingWithOptions(ui::Application*, const std::vector<std::string>&) override
    {
        m_log->push_back("didFinishLaunching");
        return true;
    }
    void applicationDidBecomeActive(ui::Application*) override { m_log->push_back("didBecomeActive"); }
    void applicationWillResignActive(ui::Application*) override { m_log->push_back("willResignActive"); }
    void applicationDidEnterBackground(ui::Application*) override { m_log->push_back("didEnterBackground"); }
    void applicationWillEnterForeground(ui::Application*) override
    {
        m_log->push_back("willEnterForeground");
    }
    void applicationWillTerminate(ui::Application*) override { m_log->push_back("willTerminate"); }
    ui::Window* window() const override { return nullptr; }
    void setWindow(ui::Window*) override {}

private:
    std::vector<std::string>* m_log;
};

TEST(ApplicationLife, DelegateCallbacksFollowQtApplicationState)
{
    std::vector<std::string> log;
    ui::Application& app = ui::Application::sharedApplication();
    // Launching with no window reports finishing and then becoming active, leaving the state
    // Active.
    app.launch(std::make_unique<Recorder>(&log), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"didFinishLaunching", "didBecomeActive"}));
    EXPECT_EQ(app.state(), ui::Application::State::Active);

    log.clear();
    app.handleQtState(Qt::ApplicationActive);  // no change, no callback
    // Inactive gives willResignActive, and Hidden then gives didEnterBackground. The return to
    // Active gives willEnterForeground followed by didBecomeActive.
    app.handleQtState(Qt::ApplicationInactive);
    app.handleQtState(Qt::ApplicationHidden);
    app.handleQtState(Qt::ApplicationActive);
    // From Active, Suspended reports both willResignActive and didEnterBackground, so the delegate
    // never skips a step.
    app.handleQtState(Qt::ApplicationSuspended);  // straight from active to the background
    EXPECT_EQ(log,
              (std::vector<std::string>{"willResignActive", "didEnterBackground", "willEnterForeground",
                                        "didBecomeActive", "willResignActive", "didEnterBackground"}));

    log.clear();
    app.shutdown();
    // The second shutdown must add nothing, because the delegate has already been dropped.
    app.shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"willTerminate"}));
    EXPECT_EQ(app.delegate(), nullptr);
}

TEST(ApplicationLife, DisplayCheckNamesTheProblemInOneLine)
{
    // Saves whether each variable was set, as well as its value, so that unset and empty are
    // restored differently.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return std::pair<std::string, bool>(v ? v : "", v != nullptr);
    };
    const auto display = keep("DISPLAY"), wayland = keep("WAYLAND_DISPLAY"),
               platform = keep("QT_QPA_PLATFORM");
    // With both display variables gone, only QT_QPA_PLATFORM decides the result.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");

    struct Case {
        const char* platform;
        bool available;
    };
    // Empty, xcb and wayland need a display and fail; offscreen needs none. A failure gives a
    // non-empty reason with no newline, and a success leaves the reason empty.
    for (const Case c :
         {Case{"", false}, Case{"xcb", false}, Case{"wayland", false}, Case{"offscreen", true}}) {
        setenv("QT_QPA_PLATFORM", c.platform, 1);
        std::string reason;
        EXPECT_EQ(ui::displayAvailable(&reason), c.available) << c.platform;
        EXPECT_EQ(reason.find('\n'), std::string::npos);
        EXPECT_EQ(reason.empty(), c.available);
    }
    // With DISPLAY set and no platform chosen a display counts as available; a null reason pointer
    // is accepted.
    setenv("DISPLAY", ":0", 1);
    setenv("QT_QPA_PLATFORM", "", 1);
    EXPECT_TRUE(ui::displayAvailable(nullptr));

    // Puts each variable back as it was before the test, removing those that were unset.
    const auto restore = [](const char* name, const std::pair<std::string, bool>& v) {
        if (v.second)
            setenv(name, v.first.c_str(), 1);
        else
            unsetenv(name);
    };
    restore("DISPLAY", display);
    restore("WAYLAND_DISPLAY", wayland);
    restore("QT_QPA_PLATFORM", platform);
}

}  // namespace
