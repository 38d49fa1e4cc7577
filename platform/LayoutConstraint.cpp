/*
 * Keeps constrained views placed inside their superviews. Each constrained view gets one
 * ConstraintLayout child that filters events on the view and on its current superview. A superview
 * resize or a reparent lays the view out at once, while a move or resize of the view that departs
 * from its constraints queues one pass for the event loop. constrainedFrame turns the view's
 * LayoutConstraint children into a frame, and layoutIfNeeded runs every pass at once, superviews
 * first.
 */
#include "platform/LayoutConstraint.h"

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ui {
namespace {

// Lays one view out by its constraints: watches the view and its superview, and runs the
// layout passes.
class ConstraintLayout : public QObject {
public:
    // Parented to the view, so it is destroyed with it.
    explicit ConstraintLayout(QWidget* view) : QObject(view), m_view(view)
    {
        view->installEventFilter(this);
        watchSuperview();
    }

    // The view's own layout, or nullptr when it has no constraints.
    static ConstraintLayout* find(const QObject* view)
    {
        // Only direct children are searched, so each view has at most one layout, and of() creates
        // it on first need.
        for (QObject* child : view->children()) {
            if (auto* l = dynamic_cast<ConstraintLayout*>(child)) return l;
        }
        return nullptr;
    }
    static ConstraintLayout* of(QWidget* view)
    {
        if (ConstraintLayout* existing = find(view)) return existing;
        return new ConstraintLayout(view);
    }

    void layoutNow()
    {
        // Clearing the flag first means a queued pass that arrives after this one does nothing.
        m_pending = false;
        QWidget* superview = m_view->parentWidget();
        if (!superview) return;
        const QRect wanted = constrainedFrame(m_view, superview->size());
        // Once the geometry matches, the Move and Resize events this sends find nothing to correct
        // and schedule no further pass.
        if (wanted != m_view->geometry()) m_view->setGeometry(wanted);
    }

    // Counts the view and each ancestor, e.g. 2 for a view placed directly in a top-level window.
    int depth() const
    {
        int d = 0;
        for (const QWidget* w = m_view; w; w = w->parentWidget()) ++d;
        return d;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                // A hand-set frame survives until the queued pass: with Leading 20, move(5, 0)
                // differs from the constrained x of 20, so a pass is queued and puts it back.
                if (!m_pending && m_view->parentWidget() &&
                    constrainedFrame(m_view, m_view->parentWidget()->size()) != m_view->geometry())
                    schedule();
                break;
            case QEvent::ParentChange:
                watchSuperview();
                layoutNow();
                break;
            default:
                break;
            }
        } else if (watched == m_superview && event->type() == QEvent::Resize) {
            layoutNow();
        }
        // Returning false lets every event reach its widget as usual.
        return false;
    }

private:
    void watchSuperview()
    {
        // Stops watching the old superview before watching the new one, so resizes of a former
        // superview no longer lay this view out.
        if (m_superview) m_superview->removeEventFilter(this);
        m_superview = m_view->parentWidget();
        if (m_superview) m_superview->installEventFilter(this);
    }

    void schedule()
    {
        m_pending = true;
        // Queued with this object as context, so it runs on a later event loop turn and is dropped
        // if the layout is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pending) layoutNow();
            },
            Qt::QueuedConnection);
    }

    QWidget* m_view;
    QPointer<QWidget> m_superview;
    bool m_pending = false;
};

int points(double v)
{
    // Rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
    return static_cast<int>(std::lround(v));
}

}  // namespace

LayoutConstraint::LayoutConstraint(QWidget* view, LayoutAttribute attribute, double constant)
    : QObject(view),
      m_view(view),
      m_attribute(attribute),
      m_constant(constant)
{}

LayoutConstraint* LayoutConstraint::constraintWithItem(QWidget* view, LayoutAttribute attribute,
                                                       double constant)
{
    if (!view) return nullptr;
    auto* c = new LayoutConstraint(view, attribute, constant);
    // The constraint is already a child of the view here, so constrainedFrame counts it.
    ConstraintLayout::of(view)->layoutNow();
    return c;
}

void LayoutConstraint::setConstant(double constant)
{
    m_constant = constant;
    if (m_view) ConstraintLayout::of(m_view)->layoutNow();
}

QRect constrainedFrame(const QWidget* view, const QSize& superviewSize)
{
    // Indexed by attribute value; of two constraints on one attribute, the later in the view's
    // child list wins.
    std::optional<double> attr[8];
    for (const QObject* child : view->children()) {
        if (const auto* c = qobject_cast<const LayoutConstraint*>(child))
            attr[static_cast<int>(c->firstAttribute())] = c->constant();
    }
    const auto& leading = attr[static_cast<int>(LayoutAttribute::Leading)];
    const auto& trailing = attr[static_cast<int>(LayoutAttribute::Trailing)];
    const auto& top = attr[static_cast<int>(LayoutAttribute::Top)];
    const auto& bottom = attr[static_cast<int>(LayoutAttribute::Bottom)];
    const auto& width = attr[static_cast<int>(LayoutAttribute::Width)];
    const auto& height = attr[static_cast<int>(LayoutAttribute::Height)];
    const auto& centerX = attr[static_cast<int>(LayoutAttribute::CenterX)];
    const auto& centerY = attr[static_cast<int>(LayoutAttribute::CenterY)];

    // One axis: the size from a size constraint or two edges, then the position from an edge
    // or the centre.
    const auto axis = [](double extent, double pos, double size, const std::optional<double>& lead,
                         const std::optional<double>& trail, const std::optional<double>& fixed,
                         const std::optional<double>& centre) {
        // For a superview width of 300 with Leading 20 and Trailing 30, the size is 250 at x 20;
        // with only Trailing 30 and Width 100, x is 300 - 30 - 100 = 170; with only CenterX 10 and
        // width 100, x is 150 + 10 - 50 = 110.
        if (fixed)
            size = *fixed;
        else if (lead && trail)
            size = extent - *lead - *trail;
        // Edges that overlap give no negative size: Leading 200 and Trailing 200 in 300 give 0.
        size = std::max(0.0, size);
        // A leading edge places the view ahead of a trailing edge, and either ahead of a centre.
        if (lead)
            pos = *lead;
        else if (trail)
            pos = extent - *trail - size;
        else if (centre)
            pos = extent / 2 + *centre - size / 2;
        return std::pair{pos, size};
    };
    const QRect g = view->geometry();
    const auto [x, w] = axis(superviewSize.width(), g.x(), g.width(), leading, trailing, width, centerX);
    const auto [y, h] = axis(superviewSize.height(), g.y(), g.height(), top, bottom, height, centerY);
    return QRect(points(x), points(y), points(w), points(h));
}

void layoutIfNeeded(QWidget* view)
{
    if (!view) return;
    std::vector<ConstraintLayout*> layouts;
    if (ConstraintLayout* own = ConstraintLayout::find(view)) layouts.push_back(own);
    // findChildren searches every descendant, not only direct children.
    for (const QWidget* w : view->findChildren<QWidget*>()) {
        if (ConstraintLayout* l = ConstraintLayout::find(w)) layouts.push_back(l);
    }
    // Superviews first, so that a view is placed inside its superview's final size.
    std::stable_sort(
        layouts.begin(), layouts.end(),
        [](const ConstraintLayout* a, const ConstraintLayout* b) { return a->depth() < b->depth(); });
    // layoutNow clears each pending flag, so passes already queued find nothing to do.
    for (ConstraintLayout* l : layouts) l->layoutNow();
}

}  // namespace ui
