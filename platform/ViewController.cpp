#include "platform/ViewController.h"

#include "platform/Accessibility.h"
#include "platform/AlertController.h"
#include "platform/Application.h"
#include "platform/FocusRing.h"
#include "platform/TextField.h"
#include "platform/View.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace ui {
namespace {

// Keeps a presented screen's view covering its host's view (or, for a popover, at its size
// beside its anchor, or centred when it has none) when the host changes size.
class PresentationFrame : public QObject {
public:
    PresentationFrame(QWidget* host, QWidget* view, QSizeF popoverSize, std::optional<QPointF> anchor = {})
        : QObject(view),
          m_host(host),
          m_view(view),
          m_popover(popoverSize),
          m_anchor(anchor)
    {
        host->installEventFilter(this);
        place();
    }

    ~PresentationFrame() override
    {
        // The shade may be going from inside its own click.
        if (m_shade) {
            m_shade->hide();
            m_shade->deleteLater();
        }
    }

    // Lays a shade over the host's view under the popover, which takes the clicks that land
    // around it and runs `outside` on the first press.
    void shadeAround(std::function<void()> outside)
    {
        if (!m_host || !m_view || m_shade) return;
        m_shade = new PopoverShade(m_host, std::move(outside));
        m_shade->setGeometry(m_host->rect());
        m_shade->show();
        m_view->raise();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_host && event->type() == QEvent::Resize) place();
        return false;
    }

private:
    // Around a popover the screen it opens from shows through, shaded a little, as under any
    // modal; it takes no click of its own while the popover is up.
    class PopoverShade : public QWidget {
    public:
        PopoverShade(QWidget* host, std::function<void()> outside)
            : QWidget(host),
              m_outside(std::move(outside))
        {
            setObjectName(QStringLiteral("popoverShade"));
            setFocusPolicy(Qt::NoFocus);
            // Only a look: accessibility tools have Escape and the sheet's own Cancel.
            hideFromAccessibility(this);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), QColor(0, 0, 0, 51));
        }
        void mousePressEvent(QMouseEvent* event) override
        {
            event->accept();
            if (auto outside = std::exchange(m_outside, nullptr)) outside();
        }
        void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
        void wheelEvent(QWheelEvent* event) override { event->accept(); }

    private:
        std::function<void()> m_outside;
    };

    void place()
    {
        if (!m_host || !m_view) return;
        const QRect area = m_host->rect();
        if (m_shade) m_shade->setGeometry(area);
        if (m_popover.isEmpty()) {
            m_view->setGeometry(area);
        } else {
            QRect r(QPoint(0, 0), m_popover.toSize().boundedTo(area.size()));
            if (m_anchor) {
                // The popover opens from its anchor and stays on screen.
                r.moveTopLeft(QPoint(std::clamp(int(m_anchor->x()), 0, area.width() - r.width()),
                                     std::clamp(int(m_anchor->y()), 0, area.height() - r.height())));
            } else {
                r.moveCenter(area.center());
            }
            m_view->setGeometry(r);
        }
    }

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_view;
    QSizeF m_popover;
    std::optional<QPointF> m_anchor;
    QPointer<QWidget> m_shade;
};

// A popover needs room beside its anchor: on a screen narrower than 768 points (a phone held
// either way but the widest ones in landscape) it is shown full screen instead, as phones do.
bool popoverAdaptsToFullScreen()
{
    return Screen::mainScreen().bounds().width() < 768;
}

bool coversFullScreen(ModalPresentationStyle style)
{
    switch (style) {
    case ModalPresentationStyle::OverFullScreen:
    case ModalPresentationStyle::OverCurrentContext:
        return false;
    case ModalPresentationStyle::Popover:
        return popoverAdaptsToFullScreen();
    default:
        return true;
    }
}

}  // namespace

// ---- bar items ----------------------------------------------------------------------

std::unique_ptr<BarButtonItem> BarButtonItem::initWithCustomView(QWidget* view)
{
    auto item = std::make_unique<BarButtonItem>();
    item->m_view = view;
    return item;
}

BarButtonItem::~BarButtonItem()
{
    delete m_view.data();
}

void NavigationItem::setLeftBarButtonItem(std::unique_ptr<BarButtonItem> item)
{
    m_left = std::move(item);
    if (m_changed) m_changed();
}

void NavigationItem::setRightBarButtonItem(std::unique_ptr<BarButtonItem> item)
{
    m_right = std::move(item);
    if (m_changed) m_changed();
}

// ---- screens ------------------------------------------------------------------------

ViewController::ViewController(QObject* parent) : QObject(parent)
{
    m_navigationItem.m_changed = [this] {
        if (m_parent) m_parent->navigationItemChanged(this);
    };
}

ViewController::~ViewController()
{
    m_navigationItem.m_changed = nullptr;
    // Children go first so that their views leave before ours.
    for (ViewController* child : std::vector<ViewController*>(m_children)) {
        child->m_parent = nullptr;
        delete child;
    }
    if (m_presented) {
        m_presented->m_presenting = nullptr;
        if (m_presented->m_ownedByPresentation) {
            delete m_presented.data();
        } else if (m_presented->m_view) {
            // A screen owned elsewhere keeps its view when this one goes.
            m_presented->m_view->hide();
            m_presented->m_view->setParent(nullptr);
        }
    }
    if (m_presenting && m_presenting->m_presented == this) {
        m_presenting->m_presented = nullptr;
        if (!waiting().empty())
            QMetaObject::invokeMethod(
                qApp, [] { presentWaiting(); }, Qt::QueuedConnection);
    }
    uncover();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete m_view.data();
}

QWidget* ViewController::view()
{
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view) setView(new QWidget);
        m_loading = false;
        viewDidLoad();
    }
    return m_view.data();
}

void ViewController::loadView()
{
    setView(new QWidget);
}

void ViewController::setView(QWidget* view)
{
    installAccessibility();
    m_view = view;
    // Accessibility tools see of a screen's view only what no presented screen covers.
    if (view) view->setProperty("ui_screenView", true);
    // A screen's view starts with the screen's size, whatever size its form was drawn at,
    // so that code running in viewDidLoad sees the bounds it will be shown with.
    if (view && !view->parentWidget()) view->resize(Screen::mainScreen().bounds().size().toSize());
}

PopoverPresentationController* ViewController::popoverPresentationController()
{
    if (m_presentationStyle != ModalPresentationStyle::Popover) return nullptr;
    if (!m_popover) m_popover = std::make_unique<PopoverPresentationController>();
    return m_popover.get();
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* nav = qobject_cast<NavigationController*>(p)) return nav;
    }
    return nullptr;
}

void ViewController::addChildViewController(ViewController* child)
{
    if (child->m_parent) child->m_parent->removeChildViewController(child);
    child->setParent(this);
    child->m_parent = this;
    m_children.push_back(child);
}

void ViewController::removeChildViewController(ViewController* child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    child->m_parent = nullptr;
    child->setParent(nullptr);
}

void ViewController::sendAppearance(Appearance phase, bool animated)
{
    switch (phase) {
    case Appearance::WillAppear:
        view();
        viewWillAppear(animated);
        break;
    case Appearance::DidAppear:
        m_appeared = true;
        viewDidAppear(animated);
        break;
    case Appearance::WillDisappear:
        viewWillDisappear(animated);
        break;
    case Appearance::DidDisappear:
        m_appeared = false;
        viewDidDisappear(animated);
        break;
    }
    for (ViewController* child : visibleChildren()) child->sendAppearance(phase, animated);
}

ViewController* ViewController::presentationHost()
{
    ViewController* host = this;
    while (host->m_parent) host = host->m_parent;
    return host;
}

ViewController* ViewController::presentedViewController() const
{
    const ViewController* host = this;
    while (host->m_parent) host = host->m_parent;
    return host->m_presented.data();
}

void ViewController::presentViewController(std::unique_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller) return;
    ViewController* presented = controller.get();
    if (present(presented, true, animated, std::move(completion))) (void)controller.release();
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion)
{
    (void)present(controller, false, animated, std::move(completion));
}

// A screen waiting to be presented, and where. Until it is shown the application holds a
// screen the presentation owns.
struct ViewController::Waiting {
    std::function<ViewController*()> host;
    QPointer<ViewController> screen;
    bool owned = false;
    bool animated = false;
    std::function<void()> completion;
};

std::deque<ViewController::Waiting>& ViewController::waiting()
{
    static std::deque<Waiting> screens;
    return screens;
}

bool ViewController::mustWaitToPresent()
{
    return presentationHost()->m_presented || qobject_cast<AlertController*>(presentationHost());
}

void ViewController::wait(std::function<ViewController*()> host, ViewController* screen, bool owned,
                          bool animated, std::function<void()> completion)
{
    if (owned) screen->setParent(qApp);
    waiting().push_back(Waiting{std::move(host), screen, owned, animated, std::move(completion)});
}

void ViewController::presentOverTop(std::function<ViewController*()> top,
                                    std::unique_ptr<ViewController> controller)
{
    if (!controller) return;
    wait(std::move(top), controller.release(), true, true, {});
    presentWaiting();
}

void ViewController::presentWaiting()
{
    static bool running = false;
    if (running) return;
    running = true;
    std::deque<Waiting>& queue = waiting();
    for (auto it = queue.begin(); it != queue.end();) {
        ViewController* host = it->host ? it->host() : nullptr;
        ViewController* screen = it->screen.data();
        if (!host || !screen) {
            // Nobody left to show it to (its window or screen has gone), or it has gone itself.
            if (screen && it->owned) screen->deleteLater();
            it = queue.erase(it);
            continue;
        }
        if (host->mustWaitToPresent()) {
            ++it;
            continue;
        }
        Waiting next = std::move(*it);
        queue.erase(it);
        (void)host->present(screen, next.owned, next.animated, std::move(next.completion));
        it = queue.begin();
    }
    running = false;
}

bool ViewController::present(ViewController* presented, bool owned, bool animated,
                             std::function<void()> completion)
{
    if (!presented) return false;
    ViewController* host = presentationHost();
    if (presented->m_presenting) {
        std::fprintf(stderr, "ui: that screen is presented already; it is not shown twice\n");
        return false;
    }
    if (host->mustWaitToPresent()) {
        // One at a time: it is shown when the screen (or alert) up now goes.
        // Asked of an alert, it comes up over the screen the alert was shown over.
        ViewController* over =
            qobject_cast<AlertController*>(host) && host->m_presenting ? host->m_presenting : host;
        wait([h = QPointer<ViewController>(over)] { return h.data(); }, presented, owned, animated,
             std::move(completion));
        return true;
    }
    presented->m_ownedByPresentation = owned;
    if (owned) presented->setParent(host);
    presented->m_presenting = host;
    host->m_presented = presented;

    const ModalPresentationStyle style = presented->m_presentationStyle;
    const bool fullScreen = coversFullScreen(style);
    const bool hostShown = host->m_appeared;

    QWidget* area = host->view();
    // The control that has the keyboard gets it back when the new screen goes.
    if (QWidget* focus = keyboardFocusIn(area); focus && focus != area) presented->keepReturnFocus(focus);
    // The keyboard does not stay with a field that the new screen covers: its editing ends
    // now, before keys typed for the new screen could reach it.
    (void)endEditing(area);
    QWidget* v = presented->view();
    v->setParent(area);
    if (fullScreen) v->setAutoFillBackground(true);
    const bool popover = style == ModalPresentationStyle::Popover && !fullScreen;
    QSizeF popoverSize;
    std::optional<QPointF> anchor;
    if (popover) {
        popoverSize = presented->m_preferredContentSize;
        // A stack takes the size its top screen asks for, plus its bar.
        auto* nav = qobject_cast<NavigationController*>(presented);
        if (popoverSize.isEmpty() && nav && nav->topViewController()) {
            popoverSize = nav->topViewController()->preferredContentSize();
            if (!popoverSize.isEmpty() && !nav->isNavigationBarHidden()) popoverSize.rheight() += 44;
        }
        if (popoverSize.isEmpty()) popoverSize = QSizeF(320, 320);
        if (presented->m_popover && presented->m_popover->sourceView()) {
            QWidget* source = presented->m_popover->sourceView();
            const QPointF origin = presented->m_popover->sourceRect().topLeft();
            anchor =
                source == area ? origin : QPointF(area->mapFromGlobal(source->mapToGlobal(origin.toPoint())));
        }
    }
    delete presented->m_frame.data();
    auto* frame = new PresentationFrame(area, v, popoverSize, anchor);
    presented->m_frame = frame;

    presented->m_coveredHost = fullScreen && hostShown;
    if (fullScreen && hostShown) host->sendAppearance(Appearance::WillDisappear, animated);
    presented->sendAppearance(Appearance::WillAppear, animated);
    v->raise();
    v->show();
    // Everything else in the area lies under the new screen, whether it shows through (an
    // alert's dimmed layer, a popover) or not.
    for (QObject* child : area->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == v || w->isWindow() || isCovered(w)) continue;
        setCovered(w, true);
        presented->m_covered.emplace_back(w);
    }
    // A click around a popover closes it, as its Cancel would.
    if (popover) {
        const QPointer<ViewController> self(presented);
        frame->shadeAround([self] {
            if (self) self->dismissViewControllerAnimated(true);
        });
    }
    if (fullScreen && hostShown) host->sendAppearance(Appearance::DidDisappear, animated);
    presented->sendAppearance(Appearance::DidAppear, animated);
    // The new screen has the keyboard (unless it gave it to one of its controls): Tab starts
    // from it, and nothing typed reaches the screen below.
    if (v->isVisible() && !keyboardFocusIn(v)) v->setFocus(Qt::OtherFocusReason);
    if (completion) completion();
    return true;
}

void ViewController::uncover()
{
    for (const QPointer<QWidget>& w : m_covered) setCovered(w, false);
    m_covered.clear();
}

void ViewController::keepReturnFocus(QWidget* control)
{
    m_returnFocus = control;
    m_returnFocusReason = FocusRing::reasonToRestore(control);
}

void ViewController::giveFocusBack()
{
    QWidget* back = std::exchange(m_returnFocus, nullptr);
    if (back && back->isVisible() && back->isEnabled() && back->focusPolicy() != Qt::NoFocus)
        back->setFocus(m_returnFocusReason);
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    ViewController* host = presentationHost();
    // With nothing presented from here, the screen (or the stack holding it) that was
    // presented is the one to go: ask whoever presented it.
    if (!host->m_presented && host->m_presenting) host = host->m_presenting;
    QPointer<ViewController> presented = host->m_presented;
    if (!presented) {
        if (completion) completion();
        return;
    }
    // Whatever the dismissed screen presents goes with it.
    if (presented->m_presented) presented->dismissViewControllerAnimated(false);

    // The screen below appears again only if the presentation had made it disappear.
    const bool hostReturns = presented->m_coveredHost;
    presented->m_beingDismissed = true;
    presented->sendAppearance(Appearance::WillDisappear, animated);
    if (hostReturns) host->sendAppearance(Appearance::WillAppear, animated);
    if (presented->m_view) {
        (void)endEditing(presented->m_view);
        presented->m_view->hide();
    }
    presented->uncover();
    presented->giveFocusBack();
    presented->sendAppearance(Appearance::DidDisappear, animated);
    presented->m_beingDismissed = false;
    if (hostReturns) host->sendAppearance(Appearance::DidAppear, animated);

    host->m_presented = nullptr;
    presented->m_presenting = nullptr;
    delete presented->m_frame.data();
    if (presented->m_ownedByPresentation) {
        presented->deleteLater();
    } else if (presented->m_view) {
        // Its owner may present it again later; until then its view belongs to nobody.
        presented->m_view->setParent(nullptr);
    }
    if (completion) completion();
    // A screen that waited for this one comes up once this dismissal is over.
    if (!waiting().empty())
        QMetaObject::invokeMethod(
            qApp, [] { presentWaiting(); }, Qt::QueuedConnection);
}

// ---- navigation ---------------------------------------------------------------------

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(44);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_left = new QWidget(this);
    m_right = new QWidget(this);
    for (QWidget* slot : {m_left, m_right}) {
        auto* l = new QHBoxLayout(slot);
        l->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(m_left);
    layout->addStretch(1);
    layout->addWidget(m_right);
    setBarTintColor(m_tint);
}

void NavigationBar::setBarTintColor(const Color& color)
{
    m_tint = color;
    setBackgroundColor(this, color);
}

void NavigationBar::showItems(const NavigationItem* item)
{
    auto fill = [](QWidget* slot, BarButtonItem* barItem) {
        auto* layout = slot->layout();
        while (QLayoutItem* li = layout->takeAt(0)) {
            if (QWidget* w = li->widget()) {
                w->hide();
                w->setParent(nullptr);
            }
            delete li;
        }
        if (barItem && barItem->customView()) {
            layout->addWidget(barItem->customView());
            barItem->customView()->show();
        }
    };
    fill(m_left, item ? item->leftBarButtonItem() : nullptr);
    fill(m_right, item ? item->rightBarButtonItem() : nullptr);
}

NavigationController::NavigationController(QObject* parent) : ViewController(parent) {}

std::unique_ptr<NavigationController> NavigationController::initWithRootViewController(
    std::unique_ptr<ViewController> root)
{
    auto nav = std::make_unique<NavigationController>();
    nav->pushViewController(std::move(root), false);
    return nav;
}

void NavigationController::loadView()
{
    auto* v = new QWidget;
    v->resize(Screen::mainScreen().bounds().size().toSize());
    auto* layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new NavigationBar(v);
    m_stack = new QStackedWidget(v);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);
    m_bar->setVisible(!m_barHidden);
    setView(v);
    for (ViewController* child : childViewControllers()) m_stack->addWidget(child->view());
    showTop();
}

NavigationBar* NavigationController::navigationBar()
{
    view();
    return m_bar;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/)
{
    m_barHidden = hidden;
    if (m_bar) m_bar->setVisible(!hidden);
}

ViewController* NavigationController::topViewController() const
{
    return childViewControllers().empty() ? nullptr : childViewControllers().back();
}

std::vector<ViewController*> NavigationController::visibleChildren() const
{
    if (ViewController* top = topViewController()) return {top};
    return {};
}

void NavigationController::showTop()
{
    if (!m_stack) return;
    if (ViewController* top = topViewController()) {
        m_stack->setCurrentWidget(top->view());
        m_bar->showItems(&top->navigationItem());
    } else {
        m_bar->showItems(nullptr);
    }
}

void NavigationController::navigationItemChanged(ViewController* owner)
{
    if (m_bar && owner == topViewController()) m_bar->showItems(&owner->navigationItem());
}

void NavigationController::pushViewController(std::unique_ptr<ViewController> controller, bool animated)
{
    if (!controller) return;
    ViewController* incoming = controller.release();
    ViewController* outgoing = topViewController();
    const bool shown = isAppeared();

    addChildViewController(incoming);
    if (isViewLoaded()) m_stack->addWidget(incoming->view());
    if (shown) {
        if (outgoing) outgoing->sendAppearance(Appearance::WillDisappear, animated);
        incoming->sendAppearance(Appearance::WillAppear, animated);
    }
    // The control that opened the new screen gets the keyboard back when it is popped; a field
    // does not, so that none starts editing by itself when its screen comes back.
    if (QWidget* focus = outgoing && outgoing->isViewLoaded() ? keyboardFocusIn(outgoing->view()) : nullptr;
        focus && focus != outgoing->view() && !qobject_cast<QLineEdit*>(focus))
        incoming->keepReturnFocus(focus);
    // A screen going out of sight takes no keyboard with it.
    if (outgoing && outgoing->isViewLoaded()) (void)endEditing(outgoing->view());
    showTop();
    if (shown) {
        if (outgoing) outgoing->sendAppearance(Appearance::DidDisappear, animated);
        incoming->sendAppearance(Appearance::DidAppear, animated);
    }
}

ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    if (childViewControllers().size() < 2) return nullptr;
    ViewController* outgoing = topViewController();
    ViewController* incoming = childViewControllers()[childViewControllers().size() - 2];
    const bool shown = isAppeared();

    if (shown) {
        outgoing->sendAppearance(Appearance::WillDisappear, animated);
        incoming->sendAppearance(Appearance::WillAppear, animated);
    }
    if (outgoing->isViewLoaded()) (void)endEditing(outgoing->view());
    removeChildViewController(outgoing);
    if (m_stack && outgoing->isViewLoaded()) m_stack->removeWidget(outgoing->view());
    if (outgoing->isViewLoaded()) outgoing->view()->hide();
    showTop();
    if (shown) {
        outgoing->sendAppearance(Appearance::DidDisappear, animated);
        incoming->sendAppearance(Appearance::DidAppear, animated);
    }
    outgoing->giveFocusBack();
    outgoing->deleteLater();
    return outgoing;
}

}  // namespace ui
