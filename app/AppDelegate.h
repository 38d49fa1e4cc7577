#pragma once
#include "platform/Application.h"

#include <QPointer>

// The application's delegate: starts the usage-analytics tracker at launch and sets the
// device orientation each time the application becomes active.
class AppDelegate : public ui::ApplicationDelegate {
public:
    ui::Window* window() const override { return m_window.data(); }
    void setWindow(ui::Window* window) override { m_window = window; }

    bool didFinishLaunchingWithOptions(ui::Application* application,
                                       const std::vector<std::string>& launchOptions) override;
    void applicationDidBecomeActive(ui::Application* application) override;
    void applicationWillResignActive(ui::Application* application) override;
    void applicationDidEnterBackground(ui::Application* application) override;
    void applicationWillEnterForeground(ui::Application* application) override;
    void applicationWillTerminate(ui::Application* application) override;

    // The orientation of the screen on top of the root navigation stack (landscape for the
    // export screen, portrait for the forms and the chart), however deep the stack; portrait
    // without a window or root screen.
    static std::int64_t orientationForWindow(const ui::Window* window);

private:
    QPointer<ui::Window> m_window;
};
