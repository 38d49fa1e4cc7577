/*
 * Shows a child widget over a watched view while that view has keyboard-given focus, and keeps it
 * in place through an event filter on the view. ringAfter decides each time focus arrives, using
 * the last decision for window and popup returns. reasonToRestore turns a view's current look back
 * into a reason, and paint draws the same ring for controls that draw their own.
 */
#include "platform/FocusRing.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

namespace ui {

bool FocusRing::ringAfter(Qt::FocusReason reason, bool before)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        return false;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // A window or popup giving focus back keeps whatever the ring did before.
        return before;
    default:
        return true;
    }
}

Qt::FocusReason FocusRing::reasonToRestore(const QWidget* view)
{
    // A null view, or one with neither its own ring nor an attached FocusRing, counts as showing a
    // ring.
    bool ring = true;
    if (const auto* own = dynamic_cast<const DrawsOwnFocusRing*>(view))
        ring = own->showsFocusRing();
    else if (const auto* own =
                 view ? view->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
        ring = !own->isHidden();
    return ring ? Qt::OtherFocusReason : Qt::MouseFocusReason;
}

void FocusRing::attach(QWidget* view)
{
    // A second attach on the same view does nothing; the ring is a child, so it goes when the view
    // is deleted.
    if (view && !view->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly)) new FocusRing(view);
}

FocusRing::FocusRing(QWidget* view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("focusRing"));
    // Clicks pass through the ring to the view beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    view->installEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // m_wanted keeps this decision for the next focus that arrives with a window or popup
        // reason.
        m_wanted = ringAfter(static_cast<QFocusEvent*>(event)->reason(), m_wanted);
        if (m_wanted) {
            setGeometry(m_view->rect());
            raise();
            show();
        }
        break;
    case QEvent::FocusOut:
        hide();
        break;
    case QEvent::Resize:
        setGeometry(m_view->rect());
        break;
    case QEvent::ChildAdded:
        // Subviews added later (a row's text label) stay under the ring.
        if (isVisible()) raise();
        break;
    default:
        break;
    }
    // Returning false lets the view receive every event as usual.
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect());
}

void FocusRing::paint(QPainter& p, const QRectF& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Two rings, light inside dark, so that it shows over pictures, colours and dark panels.
    QPen outer(QColor(0, 122, 255));
    outer.setWidthF(3);
    p.setPen(outer);
    // The 3-wide pen is centred 1.5 inside the edge, so its stroke covers 0 to 3. The inner pen,
    // 1.5 wide and centred at 3.75, covers 3 to 4.5 and so sits just inside it.
    p.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    QPen inner(Qt::white);
    inner.setWidthF(1.5);
    p.setPen(inner);
    p.drawRoundedRect(rect.adjusted(3.75, 3.75, -3.75, -3.75), 4, 4);
    p.restore();
}

}  // namespace ui
