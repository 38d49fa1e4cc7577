#pragma once
#include "platform/Color.h"
#include "platform/FocusRing.h"
#include "platform/Image.h"
#include "platform/View.h"

#include <QAbstractButton>
#include <QPointer>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace ui {

// Control events as bit values; touch-up-inside is 64.
enum ControlEvent : std::uint64_t {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventValueChanged = 1u << 12,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

// Control states; a picture or title set for a state other than normal falls back to the
// normal one when that state has none.
enum ControlState : std::uint64_t {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

// A button that sends actions to targets per control event. Adding a target keeps the ones
// added before (the same target and action added again only widens its events); removing
// takes them off. It draws a background picture stretched over its bounds, its picture on
// top of that, then its title.
class Button : public QAbstractButton, public DrawsOwnFocusRing {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);

    static Button* buttonWithType(int type = 0)
    {
        (void)type;
        return new Button;
    }

    template <class T>
    void addTarget(T* target, void (T::*action)(QObject* sender), std::uint64_t events)
    {
        add(
            target, key(action), [target, action](QObject* s) { (target->*action)(s); }, events);
    }
    template <class T>
    void addTarget(T* target, void (T::*action)(), std::uint64_t events)
    {
        add(
            target, key(action), [target, action](QObject*) { (target->*action)(); }, events);
    }
    template <class T>
    void removeTarget(T* target, void (T::*action)(QObject*), std::uint64_t events)
    {
        remove(target, key(action), true, events);
    }
    template <class T>
    void removeTarget(T* target, void (T::*action)(), std::uint64_t events)
    {
        remove(target, key(action), true, events);
    }
    // Removes every action of `target` (of every target when it is nullptr) for `events`.
    void removeTarget(QObject* target, std::uint64_t events) { remove(target, {}, false, events); }

    // Number of target-action pairs that react to any of `events`; a destroyed target's are gone.
    std::size_t actionCount(std::uint64_t events = ControlEventAllEvents) const;
    // Runs the actions for `events` as the button would for a touch.
    void sendActionsForControlEvents(std::uint64_t events);

    void setImage(const Image& image, std::uint64_t state);
    void setBackgroundImage(const Image& image, std::uint64_t state);
    Image imageForState(std::uint64_t state) const;
    Image backgroundImageForState(std::uint64_t state) const;
    Image currentImage() const { return imageForState(currentState()); }
    Image currentBackgroundImage() const { return backgroundImageForState(currentState()); }

    void setTitle(const QString& title, std::uint64_t state);
    QString titleForState(std::uint64_t state) const;
    void setTitleColor(const Color& color, std::uint64_t state);

    void setImageContentMode(ContentMode mode);
    ContentMode imageContentMode() const { return m_contentMode; }
    void setBorder(double width, const Color& color);

    std::uint64_t currentState() const;
    QSize sizeHint() const override;
    // Whether the button shows that it has the keyboard: it got it from the keyboard, or from
    // code handing it on, rather than from a click.
    bool showsFocusRing() const override { return hasFocus() && m_keyboardFocus; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Return and Enter press a button that has the keyboard, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // An action is known by its member function's type and address bytes, so the same
    // action can be found again for removal.
    using Key = std::string;
    template <class M>
    static Key key(M member)
    {
        std::string bytes(sizeof member, '\0');
        std::memcpy(bytes.data(), &member, sizeof member);
        return std::string(typeid(M).name()) + '|' + bytes;
    }
    struct Entry {
        std::uint64_t serial;
        QPointer<QObject> target;
        const QObject* targetId;
        Key action;
        std::function<void(QObject*)> call;
        std::uint64_t events;
    };
    void add(QObject* target, Key action, std::function<void(QObject*)> call, std::uint64_t events);
    void remove(const QObject* target, const Key& action, bool matchAction, std::uint64_t events);

    std::vector<Entry> m_entries;
    std::uint64_t m_nextSerial = 1;
    std::map<std::uint64_t, Image> m_images;
    std::map<std::uint64_t, Image> m_backgrounds;
    std::map<std::uint64_t, QString> m_titles;
    std::map<std::uint64_t, Color> m_titleColors;
    ContentMode m_contentMode = ContentMode::ScaleToFitKeepingRatio;
    double m_borderWidth = 0;
    Color m_borderColor;
    // The focus came from the keyboard (or from code handing it on), so it is shown.
    bool m_keyboardFocus = false;
};

}  // namespace ui
