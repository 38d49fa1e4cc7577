#include "app/AppDelegate.h"

#include "platform/Settings.h"
#include "platform/analytics/Analytics.h"

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application*, const std::vector<std::string>&)
{
    if (analytics::Analytics* tracking = analytics::Analytics::sharedInstance()) {
        // The tracker itself is not kept: the application sends no events of its own.
        (void)tracking->trackerWithTrackingId(ui::Settings::shared().analyticsPropertyIdentifier);
        tracking->setTrackUncaughtExceptions(true);
        if (analytics::Logger* logger = tracking->logger()) logger->setLogLevel(analytics::LogLevelVerbose);
    }
    return true;
}

std::int64_t AppDelegate::orientationForWindow(const ui::Window* window)
{
    const ui::ViewController* root = window ? window->rootViewController() : nullptr;
    if (!root) return 1;
    // Screens presented over the stack (an alert, the share sheet) show in the orientation of
    // the screen they cover, so the stack's top decides.
    const auto& stack = root->childViewControllers();
    return (stack.empty() ? root : stack.back())->preferredOrientation();
}

void AppDelegate::applicationDidBecomeActive(ui::Application*)
{
    ui::Device::currentDevice().setValue(orientationForWindow(window()), "orientation");
}

void AppDelegate::applicationWillResignActive(ui::Application*) {}
void AppDelegate::applicationDidEnterBackground(ui::Application*) {}
void AppDelegate::applicationWillEnterForeground(ui::Application*) {}
void AppDelegate::applicationWillTerminate(ui::Application*) {}
