#include "platform/ScrollView.h"

#include "platform/KeyboardWalk.h"
#include "platform/LayoutConstraint.h"

#include <QApplication>
#include <QChildEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

ScrollView::ScrollView(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    m_container = new QWidget;
    m_container->setObjectName(QStringLiteral("scrollContent"));
    QScrollArea::setWidget(m_container);
    // A scroll view is clear unless it is given a background.
    m_container->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    watch(m_container);
    // Thin scroll indicators laid over the content's edges, as on a phone, rather than the
    // desktop's scroll bars beside it: whatever lies behind the content (a background picture)
    // reaches the view's edges. The area's own bars stay hidden and keep the offset; the
    // indicators follow them and can be dragged.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fade = new QTimer(this);
    m_fade->setSingleShot(true);
    m_fade->setInterval(1500);
    connect(m_fade, &QTimer::timeout, this, [this] {
        // One the pointer rests on, or that is being dragged, stays.
        for (QScrollBar* bar : {m_hIndicator, m_vIndicator}) {
            if (bar->isVisible() && (bar->underMouse() || bar->isSliderDown())) {
                m_fade->start();
                return;
            }
        }
        m_indicatorsShown = false;
        placeIndicators();
    });
    m_hIndicator = makeIndicator(horizontalScrollBar());
    m_vIndicator = makeIndicator(verticalScrollBar());
    followBars();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        flashIndicators();
        didScroll();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        flashIndicators();
        didScroll();
    });
    sizeContainer();
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(QSizeF size)
{
    if (m_contentView) return;
    m_contentSize = size;
    sizeContainer();
}

QPointF ScrollView::contentOffset() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ScrollView::setContentOffset(QPointF offset, bool /*animated*/)
{
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(offset.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(offset.y())));
}

void ScrollView::setBackgroundColor(const Color& color)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, color.toQColor());
    p.setColor(QPalette::Base, color.toQColor());
    viewport()->setPalette(p);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(color.toQColor().alpha() > 0);
}

void ScrollView::addSubview(QWidget* view)
{
    ui::addSubview(m_container, view);
}

void ScrollView::bringSubviewToFront(QWidget* view)
{
    ui::bringSubviewToFront(m_container, view);
}

void ScrollView::sendSubviewToBack(QWidget* view)
{
    ui::sendSubviewToBack(m_container, view);
}

void ScrollView::setContentView(QWidget* view)
{
    if (m_contentView) m_contentView->removeEventFilter(this);
    m_contentView = view;
    if (!view) {
        sizeContainer();
        return;
    }
    if (view->parentWidget() != m_container) addSubview(view);
    // Pinned to the content's top-left corner; its size is the content size.
    LayoutConstraint::constraintWithItem(view, LayoutAttribute::Leading, 0);
    LayoutConstraint::constraintWithItem(view, LayoutAttribute::Top, 0);
    m_contentSize = QSizeF(view->size());
    sizeContainer();
}

void ScrollView::setBackgroundView(QWidget* view)
{
    m_backgroundView = view;
    if (!view) return;
    if (view->parentWidget() != m_container) addSubview(view);
    sendSubviewToBack(view);
    placeBackgroundView();
}

void ScrollView::placeBackgroundView()
{
    // The visible area in content coordinates: the offset, and the viewport's size.
    if (m_backgroundView) m_backgroundView->setGeometry(QRect(contentOffset().toPoint(), viewport()->size()));
}

void ScrollView::sizeContainer()
{
    // The container covers the viewport at least, so that subviews beyond the content size
    // still show; the scrollable range is the content size's alone.
    const QSize content(static_cast<int>(std::ceil(std::max(0.0, m_contentSize.width()))),
                        static_cast<int>(std::ceil(std::max(0.0, m_contentSize.height()))));
    const QSize size = content.expandedTo(viewport()->size());
    if (m_container->size() != size) m_container->resize(size);
    placeBackgroundView();
}

QScrollBar* ScrollView::makeIndicator(QScrollBar* bar)
{
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    auto* indicator = new QScrollBar(bar->orientation(), this);
    indicator->setObjectName(horizontal ? QStringLiteral("horizontalIndicator")
                                        : QStringLiteral("verticalIndicator"));
    indicator->setFocusPolicy(Qt::NoFocus);
    indicator->setStyleSheet(
        horizontal
            ? QStringLiteral(
                  "QScrollBar:horizontal { background: transparent; height: 8px; margin: 1px 2px; }"
                  "QScrollBar::handle:horizontal { background: rgba(0, 0, 0, 110);"
                  " border: 1px solid rgba(255, 255, 255, 90); border-radius: 3px; min-width: 24px; }"
                  "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; height: 0; }"
                  "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
            : QStringLiteral(
                  "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; }"
                  "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 110);"
                  " border: 1px solid rgba(255, 255, 255, 90); border-radius: 3px; min-height: 24px; }"
                  "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { width: 0; height: 0; }"
                  "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        followBars();
        flashIndicators();
    });
    connect(bar, &QScrollBar::valueChanged, indicator, &QScrollBar::setValue);
    connect(indicator, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    return indicator;
}

void ScrollView::followBars()
{
    if (!m_hIndicator || !m_vIndicator) return;
    for (auto [bar, indicator] :
         {std::pair{horizontalScrollBar(), m_hIndicator}, std::pair{verticalScrollBar(), m_vIndicator}}) {
        // The indicator only shows the bar: it must not send a clamped value back to it.
        const QSignalBlocker quiet(indicator);
        indicator->setRange(bar->minimum(), bar->maximum());
        indicator->setPageStep(bar->pageStep());
        indicator->setSingleStep(bar->singleStep());
        indicator->setValue(bar->value());
    }
    placeIndicators();
}

void ScrollView::placeIndicators()
{
    if (!m_hIndicator || !m_vIndicator) return;
    constexpr int thickness = 8;
    const bool h = m_hIndicator->maximum() > m_hIndicator->minimum();
    const bool v = m_vIndicator->maximum() > m_vIndicator->minimum();
    m_hIndicator->setGeometry(0, height() - thickness, width() - (v ? thickness : 0), thickness);
    m_vIndicator->setGeometry(width() - thickness, 0, thickness, height() - (h ? thickness : 0));
    m_hIndicator->setVisible(h && m_indicatorsShown);
    m_vIndicator->setVisible(v && m_indicatorsShown);
    m_hIndicator->raise();
    m_vIndicator->raise();
}

bool ScrollView::focusNextPrevChild(bool next)
{
    return moveKeyboard(window(), next);
}

QMargins ScrollView::coveredMargins() const
{
    // Siblings stacked above the view that lie over it: small ones (floating buttons, not a
    // screen presented over it) push what is to be shown away from the edge they are near.
    QMargins covered;
    QWidget* parent = parentWidget();
    if (!parent) return covered;
    const QRect view(viewport()->mapTo(parent, QPoint()), viewport()->size());
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<ScrollView*>(this)) + 1; i > 0 && i < siblings.size();
         ++i) {
        auto* w = qobject_cast<QWidget*>(siblings.at(i));
        if (!w || w->isWindow() || w->isHidden() || w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QRect over = w->geometry() & view;
        if (over.isEmpty() || over.width() * 2 > view.width() || over.height() * 2 > view.height()) continue;
        if (over.center().y() < view.center().y()) {
            covered.setTop(std::max(covered.top(), over.bottom() + 1 - view.top()));
        } else {
            covered.setBottom(std::max(covered.bottom(), view.bottom() + 1 - over.top()));
        }
    }
    return covered;
}

bool ScrollView::revealContentRect(const QRect& area)
{
    if (area.isEmpty()) return false;
    const QPointF before = contentOffset();
    const QRect shown = QRect(before.toPoint(), viewport()->size()).marginsRemoved(coveredMargins());
    // Along one axis: the least move that shows [lo, hi) inside [start, end), else its start.
    auto along = [](int lo, int hi, int start, int end, int offset) {
        if (hi - lo > end - start || lo < start) return offset - (start - lo);
        if (hi > end) return offset + (hi - end);
        return offset;
    };
    const int x = along(area.left(), area.left() + area.width(), shown.left(), shown.left() + shown.width(),
                        static_cast<int>(before.x()));
    const int y = along(area.top(), area.top() + area.height(), shown.top(), shown.top() + shown.height(),
                        static_cast<int>(before.y()));
    setContentOffset(QPointF(x, y));
    return contentOffset() != before;
}

void ScrollView::flashIndicators()
{
    if (!m_fade) return;
    m_indicatorsShown = true;
    placeIndicators();
    m_fade->start();
}

void ScrollView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // As a phone does when a scroll view appears: the indicators say there is more to see.
    flashIndicators();
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    sizeContainer();
    // The area sets a bar's range before its page step, so an indicator that followed the range
    // alone would keep the page of the old size: follow both once the new size is in.
    followBars();
}

void ScrollView::didScroll()
{
    placeBackgroundView();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::wheelEvent(QWheelEvent* event)
{
    // A strip that scrolls only sideways takes the ordinary wheel as sideways scrolling.
    QScrollBar* h = horizontalScrollBar();
    const QPoint angle = event->angleDelta();
    if (verticalScrollBar()->maximum() == 0 && h->maximum() > 0 &&
        std::abs(angle.y()) > std::abs(angle.x())) {
        const QPoint pixels = event->pixelDelta();
        const int step = !pixels.isNull()
            ? pixels.y()
            : angle.y() * QApplication::wheelScrollLines() * h->singleStep() / 120;
        h->setValue(h->value() - step);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void ScrollView::watch(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) watch(child);
    }
}

bool ScrollView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) watch(child);
        break;
    }
    case QEvent::Resize:
        if (watched == m_contentView.data()) {
            m_contentSize = QSizeF(m_contentView->size());
            sizeContainer();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return handleMouse(watched, event);
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool ScrollView::handleMouse(QObject* watched, QEvent* event)
{
    if (m_cancelling) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (me->button() != Qt::LeftButton) return false;
        // A press travels up from the widget under the pointer until one takes it, and is
        // seen here once per widget it passes: the last one seen is the one that took it.
        m_tracking = true;
        m_panning = false;
        m_pressGlobal = me->globalPosition();
        m_pressOffset = contentOffset();
        m_pressTarget = qobject_cast<QWidget*>(watched);
        // A drag that starts on a text field selects its text, as it does on a desktop.
        m_tracking = !qobject_cast<QLineEdit*>(m_pressTarget.data());
        return false;
    case QEvent::MouseMove: {
        if (!m_tracking || !(me->buttons() & Qt::LeftButton)) return false;
        const QPointF delta = me->globalPosition() - m_pressGlobal;
        if (!m_panning) {
            const bool scrollable =
                horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
            if (!scrollable || delta.manhattanLength() < QApplication::startDragDistance()) return false;
            m_panning = true;
            // The press turns into a drag: the widget that took it gets a release far away
            // from itself, so a button lets go without firing and a tap is not taken.
            if (QWidget* target = m_pressTarget.data()) {
                const QPointF away(-1e6, -1e6);
                QMouseEvent cancel(QEvent::MouseButtonRelease, away, target->mapToGlobal(away),
                                   Qt::LeftButton, Qt::NoButton, me->modifiers());
                m_cancelling = true;
                QCoreApplication::sendEvent(target, &cancel);
                m_cancelling = false;
            }
        }
        setContentOffset(m_pressOffset - delta);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (me->button() != Qt::LeftButton) return false;
        const bool panned = m_panning;
        m_tracking = false;
        m_panning = false;
        return panned;
    }
    default:
        return false;
    }
}

}  // namespace ui
