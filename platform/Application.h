#pragma once
#include "platform/Storyboard.h"
#include "platform/ViewController.h"

#include <QRectF>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// The window is the phone's screen: it has the main screen's size and turns with the
// device's orientation. It owns its root view controller, whose view fills it. It follows the
// display it is on: when that display's free area (or the area left after the window's frame)
// changes, so does the window.
class Window : public QWidget {
    Q_OBJECT
public:
    Window();
    ~Window() override;

    ViewController* rootViewController() const { return m_root.get(); }
    void setRootViewController(std::unique_ptr<ViewController> root);
    // Shows the window, makes it the application's key window and lets the root screen
    // appear.
    void makeKeyAndVisible();
    // Takes the main screen's current size.
    void followScreen();
    // The screen on top now: the last screen presented over the others, otherwise the top of
    // the root's navigation stack, otherwise the root screen; nullptr without a root.
    ViewController* visibleViewController() const;
    // Shows `controller` over the screen on top when it is due: now, or once the alert up now
    // has gone (alerts come one at a time); nothing shows it once the window has gone.
    void presentOverVisibleViewController(std::unique_ptr<ViewController> controller);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab go where the platform's one keyboard walk says (KeyboardWalk.h).
    bool focusNextPrevChild(bool next) override;
    // A window manager frames the window some time after it is shown, and moves it to make
    // room for the frame: only from then on is the room inside the frame known.
    void moveEvent(QMoveEvent* event) override;

private:
    void watchScreen();

    std::unique_ptr<ViewController> m_root;
    bool m_watching = false;
    QMetaObject::Connection m_screenArea;
};

// The main screen: portrait 414 x 896 points, landscape 896 x 414, at the same point sizes
// on any display, and no larger than the display's free area (its available geometry, less
// the key window's frame): on a short display the screen is shorter (and on a narrow one
// narrower), and the screens' views, which take the screen's size, scroll what does not fit.
class Screen {
public:
    static Screen& mainScreen();
    QRectF bounds() const;
    // The phone's size in the current orientation, whatever the display.
    QSizeF phoneSize() const;
    // Pixels per point: the window's device pixel ratio, but at least 2, since the window
    // stands for a phone screen that shows two pixels per point.
    double scale() const;
    // Makes bounds() answer this size whatever the orientation (tests of other screen
    // sizes); nullopt goes back to the phone's.
    void setSizeOverride(std::optional<QSizeF> size) { m_sizeOverride = size; }

private:
    std::optional<QSizeF> m_sizeOverride;
};

// The device, for its "orientation" key: 1 and 2 are portrait, 3 and 4 landscape. Setting
// it turns the key window (and the main screen's bounds) at once.
class Device {
public:
    static Device& currentDevice();
    // Keys other than "orientation", and orientation values outside 1 to 4, are ignored.
    void setValue(std::int64_t value, const std::string& key);
    std::int64_t orientation() const { return m_orientation; }
    bool isLandscape() const { return m_orientation == 3 || m_orientation == 4; }

private:
    std::int64_t m_orientation = 1;
};

class Application;

// Callbacks of the application's life. Every one has a default that does nothing.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application* application,
                                               const std::vector<std::string>& launchOptions);
    virtual void applicationDidBecomeActive(Application*) {}
    virtual void applicationWillResignActive(Application*) {}
    virtual void applicationDidEnterBackground(Application*) {}
    virtual void applicationWillEnterForeground(Application*) {}
    virtual void applicationWillTerminate(Application*) {}

    // The window the application shows; set when the storyboard's initial scene is loaded.
    virtual Window* window() const = 0;
    virtual void setWindow(Window* window) = 0;
};

// The running application: its delegate, key window and network activity flag. The
// delegate's callbacks follow Qt's application state.
class Application {
public:
    static Application& sharedApplication();

    ApplicationDelegate* delegate() const { return m_delegate; }
    Window* keyWindow() const { return m_keyWindow; }
    void setKeyWindow(Window* window) { m_keyWindow = window; }

    void setNetworkActivityIndicatorVisible(bool visible) { m_networkActivity = visible; }

    // Hands the link to the desktop (the program registered for its scheme). The options are
    // accepted and not used; the completion, when given, hears whether something took the
    // link.
    void openURL(const QUrl& url, const std::map<std::string, std::string>& options = {},
                 std::function<void(bool success)> completion = {});
    // Replaces the desktop's link opener (tests); an empty opener restores it.
    using URLOpener = std::function<bool(const QUrl&)>;
    static void setURLOpener(URLOpener opener);
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }

    enum class State {
        NotRunning,
        Inactive,
        Active,
        Background
    };
    State state() const { return m_state; }

    // Starts the application inside an existing QApplication: makes the window, puts the
    // storyboard's initial scene in it, tells the delegate that launching finished, shows the
    // window and becomes active. The application keeps the delegate, the storyboard and the
    // window until shutdown().
    void launch(std::unique_ptr<ApplicationDelegate> delegate, std::unique_ptr<Storyboard> storyboard);
    // Tells the delegate the application will terminate (once) and releases what launch()
    // made.
    void shutdown();

    // Feeds a Qt application state change into the delegate callbacks.
    void handleQtState(Qt::ApplicationState state);

private:
    void setState(State next);

    ApplicationDelegate* m_delegate = nullptr;
    std::unique_ptr<ApplicationDelegate> m_ownedDelegate;
    std::unique_ptr<Storyboard> m_storyboard;
    std::unique_ptr<Window> m_window;
    Window* m_keyWindow = nullptr;
    bool m_networkActivity = false;
    State m_state = State::NotRunning;
    bool m_connected = false;
};

// Whether a graphical display can be reached; when not, `reason` says why in one line.
bool displayAvailable(std::string* reason);

// Runs the application: checks for a display (without one it prints one line and returns
// 1), makes the QApplication, launches with the delegate and storyboard the factories make,
// and runs the event loop. Returns the event loop's exit code. The application's name, set
// before (QCoreApplication::setApplicationName), is what the platform shows in the window's
// title and its messages and files its settings and files under.
int ApplicationMain(int argc, char** argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate,
                    const std::function<std::unique_ptr<Storyboard>()>& makeStoryboard);

}  // namespace ui
