/*
 * Keeps a list of target-action entries, each with a bit set of control events, and runs them when
 * Qt's press and click signals fire or when code sends events directly. Entries are matched by the
 * target's address and a key made from the member function, and each carries a serial so a send in
 * progress can tell whether an entry is still in the list. Separate per-state maps hold images,
 * backgrounds, titles and title colors, and a state with no value falls back to the normal one.
 * paintEvent reads these maps for currentState() on every repaint, so each setter only has to call
 * update().
 */
#include "platform/Button.h"

#include "platform/FocusRing.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace ui {

Button::Button(QWidget* parent) : QAbstractButton(parent)
{
    // A tap on a button does not take the keyboard from the field being edited.
    setFocusPolicy(Qt::NoFocus);
    // A mouse click fires pressed and then clicked, so the actions for touch-down (1) run before
    // those for touch-up-inside (64).
    connect(this, &QAbstractButton::pressed, this,
            [this] { sendActionsForControlEvents(ControlEventTouchDown); });
    connect(this, &QAbstractButton::clicked, this,
            [this] { sendActionsForControlEvents(ControlEventTouchUpInside); });
}

void Button::add(QObject* target, Key action, std::function<void(QObject*)> call, std::uint64_t events)
{
    // Entries of targets destroyed since go first: a new target may be made at a dead one's
    // address and must not be taken for it.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.target; }),
        m_entries.end());
    // When the same target and action is added again, its events are merged into the existing
    // entry. For example, 1 added again with 64 gives 65, and the entry keeps its serial and its
    // place in the call order.
    for (Entry& e : m_entries) {
        if (e.targetId == target && e.action == action) {
            e.events |= events;
            return;
        }
    }
    // targetId keeps the raw address for matching in remove() after the QPointer has cleared, and
    // every entry gets a new serial.
    m_entries.push_back(Entry{m_nextSerial++, target, target, std::move(action), std::move(call), events});
}

// A null target matches every entry. Bits are cleared first and only entries left with no events
// are dropped, so removing 64 from an entry with 65 leaves 1.
void Button::remove(const QObject* target, const Key& action, bool matchAction, std::uint64_t events)
{
    for (Entry& e : m_entries) {
        if (target && e.targetId != target) continue;
        if (matchAction && e.action != action) continue;
        e.events &= ~events;
    }
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.events == 0; }),
        m_entries.end());
}

std::size_t Button::actionCount(std::uint64_t events) const
{
    // Entries of destroyed targets stay in the list until the next add(), so this count skips them
    // by checking the QPointer.
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [events](const Entry& e) { return e.target && (e.events & events) != 0; }));
}

void Button::sendActionsForControlEvents(std::uint64_t events)
{
    // Actions often rebuild the table that holds this button, which re-targets the button
    // while we are still sending: work from a snapshot and skip entries removed meanwhile.
    const std::vector<Entry> snapshot = m_entries;
    // If an action deletes the button, the loop stops before it reads m_entries again.
    QPointer<Button> self(this);
    for (const Entry& e : snapshot) {
        if (!self) return;
        if ((e.events & events) == 0) continue;
        // The entry must still exist under the same serial and still listen to these events, so an
        // action that removes a later entry stops that entry from running.
        const bool stillThere = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& cur) {
            return cur.serial == e.serial && (cur.events & events) != 0;
        });
        if (!stillThere || !e.target) continue;
        e.call(this);
    }
}

void Button::setImage(const Image& image, std::uint64_t state)
{
    m_images[state] = image;
    update();
    updateGeometry();
}

void Button::setBackgroundImage(const Image& image, std::uint64_t state)
{
    m_backgrounds[state] = image;
    update();
}

namespace {
template <class V>
V lookup(const std::map<std::uint64_t, V>& map, std::uint64_t state)
{
    auto it = map.find(state);
    if (it != map.end()) return it->second;
    // Falls back to the normal entry, then to a default-constructed value when neither state is
    // set.
    it = map.find(ControlStateNormal);
    return it != map.end() ? it->second : V{};
}
}  // namespace

Image Button::imageForState(std::uint64_t state) const
{
    const Image found = lookup(m_images, state);
    // An image explicitly stored as null for a state also falls back to the normal one.
    return found.isNull() ? lookup(m_images, ControlStateNormal) : found;
}

Image Button::backgroundImageForState(std::uint64_t state) const
{
    const Image found = lookup(m_backgrounds, state);
    return found.isNull() ? lookup(m_backgrounds, ControlStateNormal) : found;
}

void Button::setTitle(const QString& title, std::uint64_t state)
{
    m_titles[state] = title;
    // The normal title also becomes the QAbstractButton text, which titleForState returns for
    // states that have no title of their own.
    if (state == ControlStateNormal) setText(title);
    update();
}

QString Button::titleForState(std::uint64_t state) const
{
    auto it = m_titles.find(state);
    if (it != m_titles.end()) return it->second;
    return text();
}

void Button::setTitleColor(const Color& color, std::uint64_t state)
{
    m_titleColors[state] = color;
    update();
}

void Button::setImageContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void Button::setBorder(double width, const Color& color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

std::uint64_t Button::currentState() const
{
    // Only one state is reported, in the order disabled, highlighted, selected. A value stored
    // under a combined key such as 5 is never drawn.
    if (!isEnabled()) return ControlStateDisabled;
    if (isDown()) return ControlStateHighlighted;
    if (isChecked()) return ControlStateSelected;
    return ControlStateNormal;
}

QSize Button::sizeHint() const
{
    const Image img = imageForState(ControlStateNormal);
    QSize s = img ? img.qimage().size() : QSize(0, 0);
    const QSize t = fontMetrics().size(Qt::TextShowMnemonic, titleForState(ControlStateNormal));
    // For example, with no image and a title measuring 40 x 14 the hint is max(0, 56, 30) by
    // max(0, 22, 30), which is 56 x 30.
    return QSize(std::max({s.width(), t.width() + 16, 30}), std::max({s.height(), t.height() + 8, 30}));
}

void Button::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = FocusRing::ringAfter(event->reason(), m_keyboardFocus);
    QAbstractButton::focusInEvent(event);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is ignored so that keypad Enter works. An auto-repeat is accepted
    // without clicking, so holding Return clicks only once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect r = rect();
    const std::uint64_t state = currentState();
    if (const Image bg = backgroundImageForState(state)) p.drawImage(r, bg.qimage());
    if (const Image img = imageForState(state)) {
        // The content mode can place the picture beyond the bounds, so it is clipped to the
        // button.
        const QRectF target = contentRect(QSizeF(img.qimage().size()), QRectF(r), m_contentMode);
        p.save();
        p.setClipRect(r);
        p.drawImage(target, img.qimage());
        p.restore();
    }
    const QString title = titleForState(state);
    if (!title.isEmpty()) {
        auto it = m_titleColors.find(state);
        if (it == m_titleColors.end()) it = m_titleColors.find(ControlStateNormal);
        // The title color falls back from this state to the normal one, then to the palette's
        // button text color.
        p.setPen(it != m_titleColors.end() ? it->second.toQColor() : palette().color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, title);
    }
    if (m_borderWidth > 0) {
        QPen pen(m_borderColor.toQColor());
        pen.setWidthF(m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The stroke is inset by half its width so it lies wholly inside the rectangle; a width of
        // 2 insets each side by 1.
        const double half = m_borderWidth / 2.0;
        p.drawRect(QRectF(r).adjusted(half, half, -half, -half));
    }
    // Only a button with neither a picture nor a background darkens while pressed, using a black
    // overlay with alpha 30.
    if (isDown() && backgroundImageForState(state).isNull() && imageForState(state).isNull()) {
        p.fillRect(r, QColor(0, 0, 0, 30));
    }
    // A button reached with the keyboard shows that it has the focus, with the ring every other
    // control wears: light inside dark, so that it shows on a blue button as on a white row.
    if (showsFocusRing()) FocusRing::paint(p, QRectF(r));
}

}  // namespace ui
