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

    // Landscape (4) with exactly three screens on the root navigation stack (form, chart,
    // export screen), portrait (1) otherwise, also without a window or root screen.
    static std::int64_t orientationForWindow(const ui::Window* window);

private:
    QPointer<ui::Window> m_window;
};
