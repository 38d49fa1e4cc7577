/*
 * Shows one chart canvas as a widget, painting only the exposed part through the canvas index, and
 * makes its photo buttons usable by mouse, keyboard and accessibility tools. All three paths end
 * in pressPhotoButton, which checks the element before calling the action. A lazily built, cached
 * index orders the attached photo buttons in reading order and pairs each with its name plate.
 * setCanvas clears that index, together with the press and focus state, so it is rebuilt on first
 * use. Points and rects move between widget and content space by the canvas bounds' origin.
 */
#include "chart/ChartContentView.h"

#include "platform/Accessibility.h"
#include "platform/FocusRing.h"
#include "platform/ScrollView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

// ---- accessibility ------------------------------------------------------------------

// One painted photo button, as accessibility tools see it: a button named after the person,
// at its place on the screen, pressed through its press action.
class PhotoButtonAccessible : public ui::ItemAccessible {
public:
    PhotoButtonAccessible(ChartContentView* view, chart::ElementId button)
        : ui::ItemAccessible(view),
          m_view(view),
          m_button(button)
    {}

    // Valid only while the view lives, has a canvas and still lists this element id as a photo
    // button. After setCanvas the same id may name another element or none.
    bool isValid() const override
    {
        return m_view && m_view->canvas() && m_view->indexOfPhotoButton(m_button) >= 0;
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name) return {};
        // The name is the text of the button's paired plate, empty when no plate was paired.
        return QString::fromStdString(m_view->plateText(m_button));
    }

    QRect rect() const override
    {
        if (!isValid()) return {};
        // The frame goes from content to widget coordinates, then to screen coordinates, which
        // accessibility tools expect.
        const QRect local = m_view->widgetRect(m_view->canvas()->frameOf(m_button)).toAlignedRect();
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid() || !m_view->isVisible()) {
            s.invisible = true;
            return s;
        }
        const QRect local = m_view->widgetRect(m_view->canvas()->frameOf(m_button)).toAlignedRect();
        // A button scrolled out of the visible part of the view is still valid, only marked
        // offscreen.
        if (!m_view->visibleRegion().intersects(local)) s.offscreen = true;
        s.focusable = m_view->focusPolicy() != Qt::NoFocus;
        // Focused only while the view itself has the keyboard and this button is the one it
        // tracks.
        s.focused = m_view->hasFocus() && m_view->focusedPhotoButton() == m_button;
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // Goes through the same element checks as a tap or an activation key.
        if (name == pressAction() && isValid()) m_view->pressPhotoButton(m_button);
    }

    chart::ElementId button() const { return m_button; }
    const ChartContentView* view() const { return m_view.data(); }

private:
    QPointer<ChartContentView> m_view;
    chart::ElementId m_button;
};

// The chart content view with one child per photo button. Children are made only when a tool
// asks for them, so a chart of tens of thousands of elements costs nothing until then.
class ChartContentAccessible : public QAccessibleWidget {
public:
    explicit ChartContentAccessible(ChartContentView* view) : QAccessibleWidget(view, QAccessible::Pane) {}
    ~ChartContentAccessible() override
    {
        // Each child was registered with the accessibility cache, so it is released through that
        // cache by id rather than deleted directly.
        for (const auto& [button, id] : m_children) QAccessible::deleteAccessibleInterface(id);
    }

    // Counting calls photoButtons, which builds the button index on first use.
    int childCount() const override { return static_cast<int>(contentView()->photoButtons().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const auto& buttons = contentView()->photoButtons();
        if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
        const chart::ElementId button = buttons[static_cast<std::size_t>(index)];
        // Children are kept by element id rather than by position, so a button gets the same
        // interface on every request.
        auto it = m_children.find(button);
        if (it == m_children.end()) {
            auto* iface = new PhotoButtonAccessible(contentView(), button);
            it = m_children.emplace(button, QAccessible::registerAccessibleInterface(iface)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* button = dynamic_cast<const PhotoButtonAccessible*>(child);
        // Interfaces of another view are rejected, since their element ids belong to another
        // canvas.
        if (!button || button->view() != contentView()) return -1;
        return contentView()->indexOfPhotoButton(button->button());
    }
    QAccessibleInterface* focusChild() const override
    {
        const ChartContentView* v = contentView();
        if (!v->hasFocus() || v->focusedPhotoButton() == chart::kNoElement) return nullptr;
        // The focused id is always a listed button, because setFocusedPhotoButton refuses others.
        // An index of -1 would still only make child return null.
        return child(v->indexOfPhotoButton(v->focusedPhotoButton()));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const ChartContentView* v = contentView();
        if (!v->canvas()) return nullptr;
        // Global screen point to widget point, then to content point, the space photoButtonAt
        // searches.
        const QPointF local = v->mapFromGlobal(QPoint(x, y));
        const chart::ElementId hit =
            chart::photoButtonAt(*v->canvas(), v->canvasIndex(), v->contentPoint(local));
        return hit == chart::kNoElement ? nullptr : child(v->indexOfPhotoButton(hit));
    }

private:
    ChartContentView* contentView() const { return static_cast<ChartContentView*>(widget()); }

    // Mutable because interfaces are created on demand inside const accessors.
    mutable std::map<chart::ElementId, QAccessible::Id> m_children;
};

QAccessibleInterface* chartAccessibleFactory(const QString& key, QObject* object)
{
    // The factory is asked with class names; only this view's class gets the custom interface, and
    // every other object falls through to the other factories.
    if (key == QLatin1String("ChartContentView") && object && object->isWidgetType())
        return new ChartContentAccessible(static_cast<ChartContentView*>(object));
    return nullptr;
}

}  // namespace

// ---- the view -----------------------------------------------------------------------

ChartContentView::ChartContentView(QWidget* parent) : QWidget(parent)
{
    // A function-local static installs the factory once per process, however many views are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(chartAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // The chart draws only its elements; whatever lies behind shows through the rest.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Strong focus lets both Tab and a click give the view the keyboard, which the arrow-key
    // navigation needs.
    setFocusPolicy(Qt::StrongFocus);
}

ChartContentView::~ChartContentView() = default;

void ChartContentView::setCanvas(const chart::Canvas* canvas)
{
    m_canvas = canvas;
    // The spatial index is rebuilt for the new canvas, or left empty for a null one.
    m_index = canvas ? chart::CanvasIndex(*canvas) : chart::CanvasIndex();
    m_pressed = chart::kNoElement;
    m_focused = chart::kNoElement;
    // Cleared so that the button order and plate pairing are rebuilt from the new canvas on next
    // use. Photos are kept by element id across canvases.
    m_indexed = false;
    m_buttons.clear();
    m_buttonIndex.clear();
    m_plateOf.clear();
    update();
}

void ChartContentView::setPhoto(chart::ElementId button, const QImage& photo)
{
    // A null image removes the stored photo, so the button paints without one.
    if (photo.isNull())
        m_photos.erase(button);
    else
        m_photos[button] = photo;
    // Only the button's own rectangle is repainted. An id beyond the canvas is still stored but
    // causes no repaint.
    if (m_canvas && button < m_canvas->elements().size())
        update(widgetRect(m_canvas->frameOf(button)).toAlignedRect());
}

const QImage* ChartContentView::photo(chart::ElementId button) const
{
    const auto it = m_photos.find(button);
    // Entries of a std::map stay put, so the pointer holds until that button's photo is replaced
    // or removed.
    return it == m_photos.end() ? nullptr : &it->second;
}

chart::PhotoLookup ChartContentView::photoLookup() const
{
    // The lookup captures this view, so it must not be used after the view is gone.
    return [this](chart::ElementId button) { return photo(button); };
}

void ChartContentView::pressPhotoButton(chart::ElementId button)
{
    // Guards every press path: out-of-range ids, elements that are not photo buttons and detached
    // ones do nothing, as does a missing action.
    if (!m_canvas || button >= m_canvas->elements().size()) return;
    const chart::Element& e = m_canvas->element(button);
    if (e.kind != chart::ElementKind::PhotoButton || !e.attached) return;
    if (m_action) m_action(button);
}

QPointF ChartContentView::contentPoint(QPointF widgetPoint) const
{
    if (!m_canvas) return widgetPoint;
    // Example: with canvas bounds at (-40, 10), widget point (0, 0) becomes content point (-40,
    // 10).
    return widgetPoint + QPointF(m_canvas->bounds.x, m_canvas->bounds.y);
}

QRectF ChartContentView::widgetRect(const chart::Rect& r) const
{
    // Normalized first, then shifted back by the bounds origin, the inverse of contentPoint.
    const chart::Rect n = r.normalized();
    const QPointF origin = m_canvas ? QPointF(m_canvas->bounds.x, m_canvas->bounds.y) : QPointF();
    return QRectF(n.x - origin.x(), n.y - origin.y(), n.width, n.height);
}

void ChartContentView::paintEvent(QPaintEvent* event)
{
    if (!m_canvas) return;
    QPainter painter(this);
    const QPointF origin(m_canvas->bounds.x, m_canvas->bounds.y);
    painter.translate(-origin);
    // The exposed widget rect is moved into content space to match the translated painter, so
    // paintChart can pick only the elements inside it through the index.
    const QRectF exposed = QRectF(event->rect()).translated(origin);
    chart::paintChart(painter, *m_canvas, m_index, exposed, photoLookup());
    if (m_ringShown && hasFocus() && m_focused != chart::kNoElement) {
        // The ring is drawn in widget coordinates, so the translation is dropped first.
        painter.resetTransform();
        ui::FocusRing::paint(painter, focusArea(m_focused));
    }
}

void ChartContentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_canvas) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Stores the photo button under the press, or kNoElement when there is none; the release
    // decides whether it counts.
    m_pressed = chart::photoButtonAt(*m_canvas, m_index, contentPoint(event->position()));
    event->accept();
}

void ChartContentView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_canvas) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A tap is a press and a release on the same photo button, as a button's touch-up-inside.
    const chart::ElementId pressed = std::exchange(m_pressed, chart::kNoElement);
    event->accept();
    // Accepted even when no tap results, so the release is not passed on to the parent.
    if (pressed != chart::kNoElement &&
        chart::photoButtonAt(*m_canvas, m_index, contentPoint(event->position())) == pressed) {
        // The keyboard carries on from the box tapped last, without a ring.
        m_ringShown = false;
        // Focus moves to the tapped box without scrolling, because reveal is false.
        setFocusedPhotoButton(pressed, false);
        pressPhotoButton(pressed);
    }
}

// ---- keyboard -----------------------------------------------------------------------

QRect ChartContentView::focusArea(chart::ElementId button) const
{
    // The button's frame joined with its plate's frame, grown by 6 points on each side for the
    // ring. A canvas must be set.
    QRectF area = widgetRect(m_canvas->frameOf(button));
    if (const auto it = m_plateOf.find(button); it != m_plateOf.end())
        area = area.united(widgetRect(m_canvas->frameOf(it->second)));
    return area.adjusted(-6, -6, 6, 6).toAlignedRect();
}

void ChartContentView::setFocusedPhotoButton(chart::ElementId button, bool reveal)
{
    const int index = indexOfPhotoButton(button);
    // An id that is not a listed photo button is ignored, and the focus stays as it was.
    if (index < 0) return;
    const chart::ElementId before = std::exchange(m_focused, button);
    // The old ring's area is repainted to erase it.
    if (before != chart::kNoElement && before != button) update(focusArea(before));
    const QRect area = focusArea(button);
    update(area);
    // The nearest scroll view brings the box and its plate into view, clear of the buttons
    // floating over it.
    for (QWidget* w = reveal ? parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<ui::ScrollView*>(w);
        if (!scroll) continue;
        if (QWidget* content = scroll->contentContainer(); content && content->isAncestorOf(this))
            scroll->revealContentRect(
                QRect(mapTo(content, area.topLeft()), area.size()).adjusted(-10, -10, 10, 10));
        // The loop stops at the first ScrollView ancestor, whether or not its content holds this
        // view; the area gets a further 10-point margin when revealed.
        break;
    }
    // Accessibility tools hear of the new focused child by its reading-order index, only while the
    // view has the keyboard.
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
}

chart::ElementId ChartContentView::neighbour(int key) const
{
    const std::vector<chart::ElementId>& buttons = photoButtons();
    const int at = indexOfPhotoButton(m_focused);
    // Without a focused listed button, every key returns the current value unchanged.
    if (at < 0) return m_focused;
    const auto count = static_cast<int>(buttons.size());
    switch (key) {
    case Qt::Key_Left:
        // Left and Right step in reading order and stop at the ends instead of wrapping.
        return buttons[static_cast<std::size_t>(std::max(0, at - 1))];
    case Qt::Key_Right:
        return buttons[static_cast<std::size_t>(std::min(count - 1, at + 1))];
    case Qt::Key_Home:
        return buttons.front();
    case Qt::Key_End:
        return buttons.back();
    default:
        break;
    }
    // Up and Down: the nearest row above or below, and on it the box nearest across.
    const chart::Point from = m_canvas->frameOf(m_focused).center();
    const bool up = key == Qt::Key_Up;
    chart::ElementId best = m_focused;
    double bestRow = 0;
    double bestAcross = std::numeric_limits<double>::infinity();
    for (chart::ElementId b : buttons) {
        const chart::Point c = m_canvas->frameOf(b).center();
        const double rowDistance = up ? from.y - c.y : c.y - from.y;
        if (rowDistance <= 0) continue;
        const double across = std::abs(c.x - from.x);
        // Example: from a box at y=100, Down skips boxes at y<=100. Between rows at y=220 and
        // y=340 it takes y=220, and on that row the box with the smallest horizontal gap. On a
        // full tie it keeps the earlier box in reading order.
        if (best == m_focused || rowDistance < bestRow || (rowDistance == bestRow && across < bestAcross)) {
            best = b;
            bestRow = rowDistance;
            bestAcross = across;
        }
    }
    // When nothing lies in that direction, the focused box is returned and the focus stays.
    return best;
}

void ChartContentView::keyPressEvent(QKeyEvent* event)
{
    // Any modifier except the keypad one sends the key to the default handling, so shortcuts keep
    // working.
    if (!m_canvas || photoButtons().empty() || event->modifiers() & ~(Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Arrow, Home and End keys turn the ring on, even after a tap hid it.
        m_ringShown = true;
        setFocusedPhotoButton(neighbour(event->key()));
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Activation keys are accepted even when no button is focused.
        event->accept();
        if (m_focused != chart::kNoElement) pressPhotoButton(m_focused);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
}

void ChartContentView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A click (a drag that starts on the chart) gives the keyboard without a ring; the keyboard
    // given back after the photo choice comes as it was before.
    m_ringShown = ui::FocusRing::ringAfter(event->reason(), m_ringShown);
    // Charts without photo buttons take the keyboard with nothing to mark.
    if (!m_canvas || photoButtons().empty()) return;
    chart::ElementId start = m_focused;
    // A focused id that is no longer listed, such as after setCanvas, is replaced.
    if (indexOfPhotoButton(start) < 0) {
        // The first box in reading order that shows now, so the view does not jump.
        start = photoButtons().front();
        const QRegion shown = visibleRegion();
        for (chart::ElementId b : photoButtons()) {
            if (shown.intersects(widgetRect(m_canvas->frameOf(b)).toAlignedRect())) {
                // Takes the first box in reading order that is at least partly visible. If none
                // is, the first box overall is used.
                start = b;
                break;
            }
        }
    }
    // A click that gives the view the keyboard must not scroll it under the pointer.
    setFocusedPhotoButton(start, m_ringShown);
}

void ChartContentView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints the ring's area so the ring disappears, since paintEvent draws it only while the
    // view has focus.
    if (m_focused != chart::kNoElement && m_canvas) update(focusArea(m_focused));
}

// ---- accessibility index ------------------------------------------------------------

void ChartContentView::indexButtons() const
{
    if (m_indexed) return;
    // Set before the null check, so a view without a canvas is not scanned again. setCanvas resets
    // it.
    m_indexed = true;
    if (!m_canvas) return;
    const auto& elements = m_canvas->elements();
    // Plates by the point their centre stands on (in half points, which every centre is).
    const auto key = [](double x, double y) {
        // Example: a centre at (120.5, 300) gives the key (241, 600). Doubling makes half-point
        // centres exact integers.
        return std::pair<long long, long long>(std::llround(x * 2), std::llround(y * 2));
    };
    std::map<std::pair<long long, long long>, std::vector<chart::ElementId>> plates;
    for (chart::ElementId id = 0; id < elements.size(); ++id) {
        const chart::Element& e = elements[id];
        if (!e.attached) continue;
        if (e.kind == chart::ElementKind::NamePlate) {
            const chart::Point c = e.frame.center();
            // Plates are appended in id order, so each list stays sorted, which the upper_bound
            // below needs.
            plates[key(c.x, c.y)].push_back(id);
        } else if (e.kind == chart::ElementKind::PhotoButton) {
            m_buttons.push_back(id);
        }
    }
    // The plate under a button is centred 60 points below the button's centre; where people
    // overlap, the plate made right after the button is its own.
    for (chart::ElementId button : m_buttons) {
        const chart::Point c = elements[button].frame.center();
        // Example: a button centred at (100, 200) looks for plates centred at (100, 260).
        const auto it = plates.find(key(c.x, c.y + 60));
        if (it == plates.end()) continue;
        const auto& candidates = it->second;
        const auto after = std::upper_bound(candidates.begin(), candidates.end(), button);
        // Takes the first plate with a higher id than the button, or the lowest-id plate at that
        // point when none comes after it.
        m_plateOf[button] = after != candidates.end() ? *after : candidates.front();
    }
    // Reading order runs top to bottom, then left to right, with the id breaking ties between
    // equal centres so the order is total.
    std::sort(m_buttons.begin(), m_buttons.end(), [&](chart::ElementId a, chart::ElementId b) {
        const chart::Point ca = elements[a].frame.center();
        const chart::Point cb = elements[b].frame.center();
        if (ca.y != cb.y) return ca.y < cb.y;
        if (ca.x != cb.x) return ca.x < cb.x;
        return a < b;
    });
    // Position of each button in reading order, used as the accessibility child number and for
    // keyboard stepping.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttonIndex[m_buttons[i]] = static_cast<int>(i);
}

const std::vector<chart::ElementId>& ChartContentView::photoButtons() const
{
    indexButtons();
    return m_buttons;
}

int ChartContentView::indexOfPhotoButton(chart::ElementId button) const
{
    indexButtons();
    const auto it = m_buttonIndex.find(button);
    return it == m_buttonIndex.end() ? -1 : it->second;
}

std::string ChartContentView::plateText(chart::ElementId button) const
{
    indexButtons();
    const auto it = m_plateOf.find(button);
    if (it == m_plateOf.end()) return {};
    // A paired plate exists only when a canvas does. The text is copied into the returned string.
    return std::string(m_canvas->element(it->second).text);
}
