#pragma once
#include "platform/Color.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;

namespace ui {

class NavigationController;
class Storyboard;

// Values as the screens name them.
enum class ModalPresentationStyle : int {
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    Custom = 4,
    OverFullScreen = 5,
    OverCurrentContext = 6,
    Popover = 7,
};

// Where a popover points: a rectangle in a view's coordinates. Without a source view the
// popover is centred over the screen that presents it. Around the popover that screen shows
// through a light shade, and a click there dismisses the popover.
class PopoverPresentationController {
public:
    QWidget* sourceView() const { return m_sourceView.data(); }
    void setSourceView(QWidget* view) { m_sourceView = view; }
    QRectF sourceRect() const { return m_sourceRect; }
    void setSourceRect(const QRectF& rect) { m_sourceRect = rect; }

private:
    QPointer<QWidget> m_sourceView;
    QRectF m_sourceRect;
};

// A bar item that shows a widget of the caller's (usually a button). The item owns the
// widget.
class BarButtonItem {
public:
    static std::unique_ptr<BarButtonItem> initWithCustomView(QWidget* view);
    ~BarButtonItem();
    QWidget* customView() const { return m_view.data(); }

private:
    QPointer<QWidget> m_view;
};

// What a screen shows in the navigation bar while it is on top.
class NavigationItem {
public:
    void setLeftBarButtonItem(std::unique_ptr<BarButtonItem> item);
    void setRightBarButtonItem(std::unique_ptr<BarButtonItem> item);
    BarButtonItem* leftBarButtonItem() const { return m_left.get(); }
    BarButtonItem* rightBarButtonItem() const { return m_right.get(); }

private:
    friend class ViewController;
    std::function<void()> m_changed;
    std::unique_ptr<BarButtonItem> m_left;
    std::unique_ptr<BarButtonItem> m_right;
};

// One screen. Its view is made on first need (view()), and viewDidLoad runs exactly once,
// right after. Appearance callbacks run on push, pop, and on full-screen presentation and
// dismissal; screens presented over the current context leave the screen below them
// appeared.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}
    virtual bool shouldAutorotate() const { return true; }
    // The device orientation the screen is made for (1 portrait, 4 landscape): the application
    // turns the device to it when it becomes active with this screen on top of the stack.
    virtual std::int64_t preferredOrientation() const { return 1; }

    Storyboard* storyboard() const { return m_storyboard; }
    void setStoryboard(Storyboard* storyboard) { m_storyboard = storyboard; }

    // The nearest navigation controller above this screen, or nullptr.
    NavigationController* navigationController() const;
    ViewController* parentViewController() const { return m_parent; }
    const std::vector<ViewController*>& childViewControllers() const { return m_children; }
    NavigationItem& navigationItem() { return m_navigationItem; }

    // Shows `controller` over this screen's whole window area. Only one screen is presented at
    // a time from a window area, and an alert presents nothing over itself: presenting while
    // another screen is up there (or from an alert) waits, and the new screen is shown when
    // the one up now goes, in the order asked. The animated flag is accepted; changes are
    // immediate. The completion runs after the new screen appeared.
    void presentViewController(std::unique_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // The same for a screen that its caller owns and may present again (an image picker that
    // lives as long as its screen): dismissing it hides it and leaves it alive. A screen that
    // is presented already is not shown a second time.
    void presentViewController(ViewController* controller, bool animated,
                               std::function<void()> completion = {});
    // While a screen is presented, whatever it covers in the window area (the presenting
    // screen, and the bar) takes no keyboard, no clicks and no actions of accessibility tools,
    // and those tools do not find it: Tab and typed keys stay in the presented screen, which
    // gets the keyboard when it appears.
    //
    // Dismisses the screen presented from here or, when there is none and this screen was
    // presented, this screen itself. The keyboard goes back to the control that had it when
    // the screen was presented. A dismissed screen that the presentation owned is deleted
    // later, from the event loop, so it may call this from its own actions.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const { return m_presenting; }
    // Whether this screen is going because it is dismissed: true from its viewWillDisappear to
    // its viewDidDisappear then. A screen inside a presented stack asks the stack.
    bool isBeingDismissed() const { return m_beingDismissed; }

    // Shows `controller` over whichever screen `top` names when it is due: now, when that
    // screen is free to present, or else as soon as it is (the alert up now has gone). Nothing
    // is shown when `top` names none by then.
    static void presentOverTop(std::function<ViewController*()> top,
                               std::unique_ptr<ViewController> controller);

    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    QSizeF preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(QSizeF size) { m_preferredContentSize = size; }
    // The popover's anchor; nullptr unless the presentation style is Popover.
    PopoverPresentationController* popoverPresentationController();

    // Whether the screen is on screen (between viewDidAppear and viewWillDisappear).
    bool isAppeared() const { return m_appeared; }

    enum class Appearance {
        WillAppear,
        DidAppear,
        WillDisappear,
        DidDisappear
    };
    // Runs one appearance callback here and in the children that are on screen with it.
    void sendAppearance(Appearance phase, bool animated);

protected:
    // Makes the view; the default is a plain widget of the main screen's size. A subclass
    // that builds its view from a form calls setView() with it.
    virtual void loadView();
    void setView(QWidget* view);

    // Children whose appearance follows this screen's (the top of a navigation stack).
    virtual std::vector<ViewController*> visibleChildren() const { return {}; }
    void addChildViewController(ViewController* child);
    void removeChildViewController(ViewController* child);
    // Called when this screen's navigation item changes while it is shown.
    virtual void navigationItemChanged(ViewController* /*owner*/) {}

private:
    // A stack gives the keyboard back to the control that pushed a screen, as a presentation does.
    friend class NavigationController;
    ViewController* presentationHost();
    // The control to give the keyboard back to when this screen goes, looking as it does now;
    // and giving it back (to a control that can still take it).
    void keepReturnFocus(QWidget* control);
    void giveFocusBack();
    void uncover();
    bool present(ViewController* controller, bool owned, bool animated, std::function<void()> completion);
    // Whether a screen presented from here now has to wait.
    bool mustWaitToPresent();
    // Shows the screens that waited and whose host is free now.
    static void presentWaiting();
    static void wait(std::function<ViewController*()> host, ViewController* screen, bool owned, bool animated,
                     std::function<void()> completion);
    struct Waiting;
    static std::deque<Waiting>& waiting();

    QPointer<QWidget> m_view;
    bool m_loading = false;
    bool m_appeared = false;
    Storyboard* m_storyboard = nullptr;
    ViewController* m_parent = nullptr;
    std::vector<ViewController*> m_children;
    QPointer<ViewController> m_presented;
    ViewController* m_presenting = nullptr;
    bool m_coveredHost = false;
    bool m_beingDismissed = false;
    bool m_ownedByPresentation = true;
    QPointer<QObject> m_frame;
    // What this screen covers while it is presented, and the control to give the keyboard
    // back to when it goes (dismissed, or popped off a navigation stack).
    std::vector<QPointer<QWidget>> m_covered;
    QPointer<QWidget> m_returnFocus;
    Qt::FocusReason m_returnFocusReason = Qt::OtherFocusReason;
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    QSizeF m_preferredContentSize;
    std::unique_ptr<PopoverPresentationController> m_popover;
    NavigationItem m_navigationItem;
};

// The bar over a navigation stack: the top screen's left and right items, background
// colour from the tint.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);
    void setBarTintColor(const Color& color);
    Color barTintColor() const { return m_tint; }
    void showItems(const NavigationItem* item);

private:
    Color m_tint = Color::initWithRed(0.97, 0.97, 0.97, 1);
    QWidget* m_left;
    QWidget* m_right;
};

// A stack of screens, the top one shown. The stack is the controller's child view
// controllers, bottom first.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(QObject* parent = nullptr);
    static std::unique_ptr<NavigationController> initWithRootViewController(
        std::unique_ptr<ViewController> root);

    void pushViewController(std::unique_ptr<ViewController> controller, bool animated);
    // Takes the top screen off (never the last one) and returns it; it is deleted later from
    // the event loop. Returns nullptr when only the root is left.
    ViewController* popViewControllerAnimated(bool animated);
    ViewController* topViewController() const;
    const std::vector<ViewController*>& viewControllers() const { return childViewControllers(); }

    NavigationBar* navigationBar();
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isNavigationBarHidden() const { return m_barHidden; }

protected:
    void loadView() override;
    std::vector<ViewController*> visibleChildren() const override;
    void navigationItemChanged(ViewController* owner) override;

private:
    void showTop();

    NavigationBar* m_bar = nullptr;
    QStackedWidget* m_stack = nullptr;
    bool m_barHidden = false;
};

}  // namespace ui
