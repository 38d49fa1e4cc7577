#include "platform/Application.h"

#include "platform/ClickGuard.h"
#include "platform/KeyboardWalk.h"
#include "platform/Storyboard.h"
#include "platform/photos/FolderPhotoLibrary.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

// ---- window, screen, device -------------------------------------------------------

Window::Window()
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // The key window may not be set yet, so the first measurement uses the primary display.
    followScreen();
}

Window::~Window()
{
    // Cleared so that Screen::bounds and Screen::scale stop asking this window about its screen
    // and pixel ratio once it is going away.
    if (Application::sharedApplication().keyWindow() == this) {
        Application::sharedApplication().setKeyWindow(nullptr);
    }
    // The root screen goes before the widget tree that holds its view.
    m_root.reset();
}

void Window::setRootViewController(std::unique_ptr<ViewController> root)
{
    // The outgoing root gets WillDisappear and DidDisappear only if it had appeared, so appearance
    // events stay paired.
    if (m_root && m_root->isAppeared()) {
        m_root->sendAppearance(ViewController::Appearance::WillDisappear, false);
        m_root->sendAppearance(ViewController::Appearance::DidDisappear, false);
    }
    m_root = std::move(root);
    if (!m_root) return;
    QWidget* v = m_root->view();
    v->setParent(this);
    v->setGeometry(rect());
    v->show();
    // A hidden window sends nothing here; makeKeyAndVisible sends the appear pair the first time
    // the window is shown.
    if (isVisible()) {
        m_root->sendAppearance(ViewController::Appearance::WillAppear, false);
        m_root->sendAppearance(ViewController::Appearance::DidAppear, false);
    }
}

void Window::makeKeyAndVisible()
{
    Application::sharedApplication().setKeyWindow(this);
    // Checked before show(), so a second call on a visible window does not send the appear pair
    // again.
    const bool wasVisible = isVisible();
    show();
    if (!wasVisible && m_root && !m_root->isAppeared()) {
        m_root->sendAppearance(ViewController::Appearance::WillAppear, false);
        m_root->sendAppearance(ViewController::Appearance::DidAppear, false);
    }
}

void Window::followScreen()
{
    // The window's size is fixed, so the person cannot resize it; it changes only when
    // followScreen runs again.
    setFixedSize(Screen::mainScreen().bounds().size().toSize());
}

ViewController* Window::visibleViewController() const
{
    // Example: root is a navigation stack whose top A presents B; the walk goes stack, then A,
    // then B, and returns B.
    ViewController* top = m_root.get();
    while (top) {
        // A presentation covers the whole stack it was made from; a stack shows its top.
        ViewController* presented = top->presentedViewController();
        if (presented && presented != top) {
            top = presented;
            continue;
        }
        auto* nav = qobject_cast<NavigationController*>(top);
        ViewController* stackTop = nav ? nav->topViewController() : nullptr;
        // Stops on a non-stack, an empty stack, or a stack that names itself as its top, so the
        // loop cannot spin.
        if (!stackTop || stackTop == top) break;
        top = stackTop;
    }
    return top;
}

void Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Checking isViewLoaded keeps a resize from triggering the root's loadView.
    if (m_root && m_root->isViewLoaded()) m_root->view()->setGeometry(rect());
}

void Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // windowHandle exists only once the window has been shown, so watching starts here rather than
    // in the constructor.
    watchScreen();
    followScreen();
    // A window manager frames the window after it is shown; the room left inside the frame is
    // known from then on.
    QTimer::singleShot(0, this, [this] { followScreen(); });
}

void Window::presentOverVisibleViewController(std::unique_ptr<ViewController> controller)
{
    ViewController::presentOverTop(
        [window = QPointer<Window>(this)] { return window ? window->visibleViewController() : nullptr; },
        std::move(controller));
}

bool Window::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab go through moveKeyboard instead of Qt's own focus chain.
    return moveKeyboard(this, next);
}

void Window::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    followScreen();
}

void Window::watchScreen()
{
    QWindow* handle = windowHandle();
    // m_watching makes sure the screenChanged connection is made only once across repeated shows.
    if (!handle || m_watching) return;
    m_watching = true;
    const auto follow = [this](QScreen* screen) {
        // Only the current screen's availableGeometryChanged refits the window; the connection to
        // the previous screen is dropped first.
        disconnect(m_screenArea);
        if (screen)
            m_screenArea =
                connect(screen, &QScreen::availableGeometryChanged, this, [this] { followScreen(); });
        followScreen();
    };
    connect(handle, &QWindow::screenChanged, this, follow);
    follow(handle->screen());
}

Screen& Screen::mainScreen()
{
    static Screen screen;
    return screen;
}

QSizeF Screen::phoneSize() const
{
    return Device::currentDevice().isLandscape() ? QSizeF(896, 414) : QSizeF(414, 896);
}

QRectF Screen::bounds() const
{
    // An override replaces the whole calculation, including the display's room.
    if (m_sizeOverride) return QRectF(QPointF(0, 0), *m_sizeOverride);
    QSizeF size = phoneSize();
    // The room the display offers the window: its free area, less the frame around the key
    // window when a window manager draws one.
    Window* window = Application::sharedApplication().keyWindow();
    QScreen* display = window ? window->screen() : QGuiApplication::primaryScreen();
    if (display) {
        QSize room = display->availableGeometry().size();
        if (QWindow* handle = window ? window->windowHandle() : nullptr) {
            const QMargins frame = handle->frameMargins();
            room -= QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        }
        // Example: a portrait 414×896 on a 1366×768 display with 40 px of panels and a 30 px title
        // frame leaves 1366×698, so the bounds become 414×698. An empty room leaves the phone size
        // unchanged.
        if (!room.isEmpty()) size = size.boundedTo(QSizeF(room));
    }
    return QRectF(QPointF(0, 0), size);
}

double Screen::scale() const
{
    double ratio = 1;
    if (Window* w = Application::sharedApplication().keyWindow()) {
        ratio = w->devicePixelRatioF();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        ratio = screen->devicePixelRatio();
    }
    // The scale is never below 2, even on a display with a pixel ratio of 1.
    return std::max(2.0, ratio);
}

Device& Device::currentDevice()
{
    static Device device;
    return device;
}

void Device::setValue(std::int64_t value, const std::string& key)
{
    // Only the "orientation" key with a value from 1 to 4 is accepted; any other key or value is
    // ignored.
    if (key != "orientation" || value < 1 || value > 4) return;
    m_orientation = value;
    // The key window is refitted at once, since phoneSize depends on the orientation.
    if (Window* w = Application::sharedApplication().keyWindow()) w->followScreen();
}

// ---- application ------------------------------------------------------------------

bool ApplicationDelegate::didFinishLaunchingWithOptions(Application*, const std::vector<std::string>&)
{
    return true;
}

Application& Application::sharedApplication()
{
    static Application application;
    return application;
}

namespace {
Application::URLOpener& urlOpener()
{
    static Application::URLOpener opener;
    return opener;
}
}  // namespace

void Application::setURLOpener(URLOpener opener)
{
    urlOpener() = std::move(opener);
}

void Application::openURL(const QUrl& url, const std::map<std::string, std::string>& /*options*/,
                          std::function<void(bool)> completion)
{
    bool opened = false;
    // An invalid URL reports false without reaching the opener. The completion runs synchronously
    // in either case.
    if (url.isValid()) opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
    if (completion) completion(opened);
}

void Application::launch(std::unique_ptr<ApplicationDelegate> delegate,
                         std::unique_ptr<Storyboard> storyboard)
{
    m_ownedDelegate = std::move(delegate);
    // m_delegate is a plain pointer into m_ownedDelegate; shutdown clears it before releasing the
    // owner.
    m_delegate = m_ownedDelegate.get();
    m_storyboard = std::move(storyboard);
    // Starting from Inactive lets the setState(Active) below count as a real change and call
    // applicationDidBecomeActive.
    m_state = State::Inactive;
    installClickGuard();

    if (m_storyboard) {
        if (auto initial = m_storyboard->instantiateInitialViewController()) {
            m_window = std::make_unique<Window>();
            m_window->setRootViewController(std::move(initial));
            // The delegate gets the window before didFinishLaunchingWithOptions runs, so it can
            // use the window there.
            if (m_delegate) m_delegate->setWindow(m_window.get());
        }
    }
    if (m_delegate) (void)m_delegate->didFinishLaunchingWithOptions(this, {});
    if (m_window) {
        m_window->makeKeyAndVisible();
        m_window->activateWindow();
    }
    // Launching ends with the application active, whatever the windowing system reports
    // first; later state changes come from Qt.
    setState(State::Active);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // m_connected keeps a repeated launch from connecting the Qt signals twice.
    if (app && !m_connected) {
        m_connected = true;
        QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                         [this](Qt::ApplicationState s) { handleQtState(s); });
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { shutdown(); });
    }
}

void Application::shutdown()
{
    // willTerminate is sent at most once. aboutToQuit and ApplicationMain both call shutdown, and
    // the second call finds NotRunning and no delegate.
    if (m_state != State::NotRunning && m_delegate) m_delegate->applicationWillTerminate(this);
    m_state = State::NotRunning;
    if (m_delegate) m_delegate->setWindow(nullptr);
    m_window.reset();
    m_storyboard.reset();
    m_delegate = nullptr;
    m_ownedDelegate.reset();
}

void Application::handleQtState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        setState(State::Active);
        break;
    case Qt::ApplicationInactive:
        setState(State::Inactive);
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        setState(State::Background);
        break;
    }
}

void Application::setState(State next)
{
    // After shutdown only a move to Active is accepted. Example: Background to Active sends
    // willEnterForeground and then didBecomeActive; Active to Background sends willResignActive
    // and then didEnterBackground.
    if (m_state == State::NotRunning && next != State::Active) return;
    const State previous = m_state;
    if (previous == next) return;
    m_state = next;
    if (!m_delegate) return;
    switch (next) {
    case State::Active:
        if (previous == State::Background) m_delegate->applicationWillEnterForeground(this);
        m_delegate->applicationDidBecomeActive(this);
        break;
    case State::Inactive:
        if (previous == State::Active)
            m_delegate->applicationWillResignActive(this);
        else if (previous == State::Background)
            m_delegate->applicationWillEnterForeground(this);
        break;
    case State::Background:
        if (previous == State::Active) m_delegate->applicationWillResignActive(this);
        m_delegate->applicationDidEnterBackground(this);
        break;
    case State::NotRunning:
        break;
    }
}

// ---- entry point ------------------------------------------------------------------

bool displayAvailable(std::string* reason)
{
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string_view(v ? v : "");
    };
    const std::string_view platform = env("QT_QPA_PLATFORM");
    const bool x11 = !env("DISPLAY").empty();
    const bool wayland = !env("WAYLAND_DISPLAY").empty();
    bool ok = true;
    // No platform set: either variable will do. A name starting with "xcb" needs DISPLAY, one
    // starting with "wayland" needs WAYLAND_DISPLAY, and any other platform is assumed to need
    // neither.
    if (platform.empty())
        ok = x11 || wayland;
    else if (platform.substr(0, 3) == "xcb")
        ok = x11;
    else if (platform.substr(0, 7) == "wayland")
        ok = wayland;
    if (!ok && reason) {
        *reason = QGuiApplication::applicationDisplayName().toStdString() +
            " needs a graphical display (set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen); "
            "none was found.";
    }
    return ok;
}

namespace {

// What Qt says while it opens the display is held back until the display is open: when
// opening fails, Qt's several lines about platform plugins would bury the one line that
// matters, so the person gets ours instead.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::mutex g_heldMutex;
std::vector<HeldMessage> g_held;

void holdStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // _Exit ends the process at once without atexit handlers, and any held messages are dropped
    // with it.
    if (type == QtFatalMsg) {
        // Qt ends the process after a fatal message; no display could be opened.
        std::fprintf(stderr,
                     "%s needs a graphical display, but the one named by DISPLAY or WAYLAND_DISPLAY "
                     "could not be opened.\n",
                     QGuiApplication::applicationDisplayName().toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The mutex guards g_held in case Qt logs from another thread while the display opens.
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    g_held.push_back(HeldMessage{type, context.category ? context.category : "", text});
}

void replayHeldMessages(QtMessageHandler handler)
{
    std::vector<HeldMessage> held;
    {
        const std::lock_guard<std::mutex> lock(g_heldMutex);
        // The list is taken out under the lock and replayed outside it, so the handler can log
        // without deadlocking.
        held.swap(g_held);
    }
    for (const HeldMessage& m : held) {
        // Only the category survives the replay; the file, line and function of the original
        // context are gone.
        handler(m.type,
                QMessageLogContext(nullptr, 0, nullptr, m.category.empty() ? nullptr : m.category.c_str()),
                m.text);
    }
}

}  // namespace

int ApplicationMain(int argc, char** argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate,
                    const std::function<std::unique_ptr<Storyboard>()>& makeStoryboard)
{
    std::string reason;
    if (!displayAvailable(&reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    // The holding handler must be in place before QApplication's constructor opens the display.
    // The previous handler is restored right after and then receives the held messages in their
    // original order.
    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    replayHeldMessages(previous);
    // Pictures the application saves go to the user's Pictures folder.
    FolderPhotoLibrary::installShared();
    Application& application = Application::sharedApplication();
    // A missing factory passes null, which launch accepts: with no storyboard there is no window,
    // and with no delegate there are no callbacks.
    application.launch(makeDelegate ? makeDelegate() : nullptr, makeStoryboard ? makeStoryboard() : nullptr);
    const int code = QApplication::exec();
    application.shutdown();
    return code;
}

}  // namespace ui
