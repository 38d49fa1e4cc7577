/*
 * Places pictures by content mode, keeps each widget's tag in a dynamic property with a
 * depth-first search by tag, converts frames and centres, stacks subviews by raise and lower, and
 * routes the keyboard and keys for items. setUserInteractionEnabled saves the focus policy in the
 * "ui_focusPolicy" property on disable and restores it on enable.
 */
#include "platform/View.h"

#include "platform/FocusRing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace ui {

QRectF contentRect(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode)
{
    // Zero width or height would divide by zero below, so the picture then takes the whole bounds.
    if (imageSize.isEmpty()) return bounds;
    QRectF target = bounds;
    switch (mode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::ScaleToFitKeepingRatio:
    case ContentMode::ScaleToFillKeepingRatio: {
        const double sx = bounds.width() / imageSize.width();
        const double sy = bounds.height() / imageSize.height();
        // Example: a 200x100 picture in 100x100 bounds gives sx 0.5 and sy 1; fit takes 0.5, a
        // 100x50 rectangle centred, while fill takes 1, a 200x100 rectangle reaching 50 beyond
        // each side.
        const double k = mode == ContentMode::ScaleToFitKeepingRatio ? std::min(sx, sy) : std::max(sx, sy);
        target = QRectF(0, 0, imageSize.width() * k, imageSize.height() * k);
        target.moveCenter(bounds.center());
        break;
    }
    case ContentMode::Center:
        target = QRectF(QPointF(0, 0), imageSize);
        target.moveCenter(bounds.center());
        break;
    }
    return target;
}

std::int64_t tag(const QObject* object)
{
    if (!object) return 0;
    const QVariant v = object->property("tag");
    // An object with no "tag" set gives an invalid variant, which reads as tag 0.
    return v.isValid() ? v.toLongLong() : 0;
}

void setTag(QObject* object, std::int64_t tag)
{
    if (object) object->setProperty("tag", QVariant::fromValue<qlonglong>(tag));
}

QWidget* viewWithTag(QWidget* view, std::int64_t wanted)
{
    if (!view) return nullptr;
    if (tag(view) == wanted) return view;
    // children() is the subview order: raise() and lower() reorder it.
    for (QObject* child : view->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            // A window is a child in Qt's object tree but not a subview, so its widgets are not
            // searched.
            if (w->isWindow()) continue;
            if (QWidget* found = viewWithTag(w, wanted)) return found;
        }
    }
    return nullptr;
}

QRectF frame(const QWidget* view)
{
    return QRectF(view->geometry());
}

void setFrame(QWidget* view, const QRectF& frame)
{
    view->setGeometry(frame.toRect());
}

QPointF center(const QWidget* view)
{
    const QRect g = view->geometry();
    // Halves in floating point so odd sizes keep their half point: x 0 and width 101 give a centre
    // at 50.5.
    return QPointF(g.x() + g.width() / 2.0, g.y() + g.height() / 2.0);
}

void setCenter(QWidget* view, const QPointF& c)
{
    const QSize s = view->size();
    // Rounds back to whole pixels: centre 50.5 with width 101 moves the view to 0.
    view->move(static_cast<int>(std::lround(c.x() - s.width() / 2.0)),
               static_cast<int>(std::lround(c.y() - s.height() / 2.0)));
}

void setBackgroundColor(QWidget* view, const Color& color)
{
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color.toQColor());
    view->setPalette(p);
    view->setAutoFillBackground(true);
}

void addSubview(QWidget* view, QWidget* subview)
{
    // A subview already here is only moved to the end of the order; setParent appends a new one at
    // the end but leaves it hidden, hence the show after.
    if (subview->parentWidget() == view) {
        subview->raise();
    } else {
        subview->setParent(view);
    }
    subview->show();
}

void bringSubviewToFront(QWidget* view, QWidget* subview)
{
    if (subview && subview->parentWidget() == view) subview->raise();
}

void sendSubviewToBack(QWidget* view, QWidget* subview)
{
    if (subview && subview->parentWidget() == view) subview->lower();
}

QWidget* keyboardFocusIn(QWidget* view)
{
    if (!view) return nullptr;
    QWidget* focus = view->window()->focusWidget();
    // The window keeps its focus widget while inactive, so this also finds the control that gets
    // the keyboard back later.
    return focus && (focus == view || view->isAncestorOf(focus)) ? focus : nullptr;
}

void handKeyboardBack(std::initializer_list<QWidget*> views, QWidget* to)
{
    if (!to) return;
    // The first view in the list that holds the keyboard decides, and the rest are not looked at.
    for (QWidget* v : views) {
        // The keyboard arrives looking as it left: with a ring only where the control that had
        // it showed one, so that a menu used with the mouse leaves no ring behind.
        if (QWidget* had = keyboardFocusIn(v)) {
            to->setFocus(FocusRing::reasonToRestore(had));
            return;
        }
    }
}

ItemKey itemKey(const QKeyEvent* event)
{
    // The keypad modifier is ignored so keypad Enter and arrows count; a repeating key is refused
    // so a held key acts once.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || event->isAutoRepeat())
        return ItemKey::None;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return ItemKey::Press;
    case Qt::Key_Left:
        return ItemKey::Left;
    case Qt::Key_Right:
        return ItemKey::Right;
    case Qt::Key_Up:
        return ItemKey::Up;
    case Qt::Key_Down:
        return ItemKey::Down;
    default:
        return ItemKey::None;
    }
}

namespace {

class EscapeFilter : public QObject {
public:
    EscapeFilter(QWidget* view, std::function<void()> action) : QObject(view), m_action(std::move(action))
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Escape runs the action, and returning true keeps the key from the view
        // itself.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

}  // namespace

void onEscape(QWidget* view, std::function<void()> action)
{
    if (view && action) new EscapeFilter(view, std::move(action));
}

void setUserInteractionEnabled(QWidget* view, bool enabled)
{
    // Without this check a second disable would save NoFocus over the policy to restore.
    if (enabled == isUserInteractionEnabled(view)) return;
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    if (!enabled) {
        view->setProperty("ui_focusPolicy", static_cast<int>(view->focusPolicy()));
        view->setFocusPolicy(Qt::NoFocus);
        // Setting NoFocus does not take the keyboard from a view that has it already.
        if (view->hasFocus()) view->clearFocus();
    } else {
        const QVariant old = view->property("ui_focusPolicy");
        // A view never disabled through here has no saved policy and keeps its own.
        if (old.isValid()) view->setFocusPolicy(static_cast<Qt::FocusPolicy>(old.toInt()));
    }
}

bool isUserInteractionEnabled(const QWidget* view)
{
    return !view->testAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace ui
