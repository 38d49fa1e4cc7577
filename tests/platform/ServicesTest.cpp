/*
 * Tests check that settings read from JSON keep only known text keys, that the shared analytics
 * instance exists only once a property identifier is set, that trackers are cached per property,
 * and that the logger's level decides what reaches stderr. They also check that an uncaught
 * exception is printed before the process dies, and that the progress overlay covers its view with
 * one indeterminate bar until hidden. The analytics tests depend on the shared settings, so each
 * test sets them first.
 */
#include "platform/Settings.h"
#include "platform/analytics/Analytics.h"
#include "platform/progress/ProgressOverlay.h"

#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Settings with only the analytics property set, used to switch the shared instance on or off.
ui::Settings withProperty(const std::string& id)
{
    ui::Settings s;
    s.analyticsPropertyIdentifier = id;
    return s;
}

TEST(Settings, ReadsKnownKeysAndLeavesOthersEmpty)
{
    const ui::Settings s = ui::Settings::fromJson(
        R"({"analyticsPropertyIdentifier":"P-1","storeHost":"apps.example.com","storeIdentifier":12,"x":"y"})");
    EXPECT_EQ(s.analyticsPropertyIdentifier, "P-1");
    EXPECT_EQ(s.storeHost, "apps.example.com");
    EXPECT_EQ(s.storeIdentifier, "");  // not text
    EXPECT_EQ(s.supportMailAddress, "");
    // Input that is not JSON gives default, empty settings rather than failing.
    EXPECT_EQ(ui::Settings::fromJson("not json").analyticsPropertyIdentifier, "");
}

TEST(Analytics, NoSharedInstanceWithoutPropertyIdentifier)
{
    // The shared instance follows whatever settings are shared at the time of the call, so the
    // order of these calls matters.
    ui::Settings::setShared(withProperty(""));
    EXPECT_EQ(analytics::Analytics::sharedInstance(), nullptr);
    ui::Settings::setShared(withProperty("P-1"));
    EXPECT_NE(analytics::Analytics::sharedInstance(), nullptr);
}

TEST(Analytics, TrackerPerPropertyAndVerboseLoggingToStderr)
{
    ui::Settings::setShared(withProperty("P-1"));
    analytics::Analytics* a = analytics::Analytics::sharedInstance();
    // Resetting first and last keeps state from other tests out of this one.
    a->reset();
    testing::internal::CaptureStderr();
    analytics::Tracker* t = a->trackerWithTrackingId("P-1");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // default level prints no verbose lines
    // A second lookup for the same property returns the cached tracker, not a new one.
    EXPECT_EQ(a->trackerWithTrackingId("P-1"), t);
    EXPECT_EQ(t->propertyIdentifier(), "P-1");

    testing::internal::CaptureStderr();
    a->logger()->setLogLevel(analytics::LogLevelVerbose);
    a->trackerWithTrackingId("P-2");
    a->logger()->error("boom");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[verbose] tracker created for property P-2"), std::string::npos);
    EXPECT_NE(err.find("[error] boom"), std::string::npos);

    a->logger()->setLogLevel(analytics::LogLevelNone);
    testing::internal::CaptureStderr();
    // With LogLevelNone even errors print nothing.
    a->logger()->error("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    a->reset();
}

[[noreturn]] void failDeepDown()
{
    throw std::runtime_error("disk full");
}

// Stands for the top of the program: nothing above catches.
void topLevel() noexcept
{
    failDeepDown();
}

TEST(AnalyticsDeathTest, UncaughtExceptionIsPrintedBeforeTheEnd)
{
    // The threadsafe style runs the death test in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ui::Settings::setShared(withProperty("P-1"));
            analytics::Analytics::sharedInstance()->setTrackUncaughtExceptions(true);
            topLevel();
        },
        "Uncaught exception: std::runtime_error: disk full");
}

TEST(ProgressOverlay, CoversViewWithOneBusyIndicatorUntilHidden)
{
    QWidget view;
    view.resize(414, 896);
    view.show();
    QWidget* hud = progress::ProgressOverlay::showHUDAddedTo(&view, true);
    ASSERT_NE(hud, nullptr);
    // A second call on the same view returns the existing overlay instead of adding another.
    EXPECT_EQ(progress::ProgressOverlay::showHUDAddedTo(&view, true), hud);
    EXPECT_EQ(hud->geometry(), view.rect());
    auto* bar = hud->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), bar->maximum());  // indeterminate
    // Swapping width and height checks that the overlay follows later resizes of its view.
    view.resize(896, 414);
    EXPECT_EQ(hud->geometry(), view.rect());
    EXPECT_TRUE(progress::ProgressOverlay::hideHUDForView(&view, true));
    EXPECT_EQ(progress::ProgressOverlay::HUDForView(&view), nullptr);
    // With no overlay left, hiding reports false.
    EXPECT_FALSE(progress::ProgressOverlay::hideHUDForView(&view, true));
}

}  // namespace
