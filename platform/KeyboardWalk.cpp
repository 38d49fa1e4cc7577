#include "platform/KeyboardWalk.h"

#include "platform/ListView.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

// A window's place to go on from while nothing has the keyboard.
class KeyboardStart : public QObject {
public:
    explicit KeyboardStart(QWidget* window) : QObject(window) { setObjectName(name()); }
    static QString name() { return QStringLiteral("ui_keyboardStart"); }
    QPointer<QWidget> control;
};

KeyboardStart* startOf(QWidget* window, bool make)
{
    auto* start = dynamic_cast<KeyboardStart*>(
        window->findChild<QObject*>(KeyboardStart::name(), Qt::FindDirectChildrenOnly));
    if (!start && make) start = new KeyboardStart(window);
    return start;
}

ListView* listAround(QWidget* w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* list = qobject_cast<ListView*>(w)) return list;
    }
    return nullptr;
}

// Whether a touch on the part of the widget that shows would reach it: nothing is laid over
// it there (a screen presented over the one that holds it, a floating button). A widget
// scrolled wholly out of view counts as reachable: Tab may bring it in.
bool isReachable(QWidget* w)
{
    QWidget* window = w->window();
    QRect shown(w->mapTo(window, QPoint()), w->size());
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        shown &= QRect(p->mapTo(window, QPoint()), p->size());
    shown &= window->rect();
    if (shown.isEmpty()) return true;
    QWidget* hit = window->childAt(shown.center());
    return hit && (hit == w || w->isAncestorOf(hit));
}

bool takesTab(QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && isReachable(w);
}

// Gives the keyboard to the control that `w` is, or to the list it lies in; false when it
// takes none.
bool stopAt(QWidget* w, bool next)
{
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (ListView* list = listAround(w))
        return list->isEnabled() && list->isVisible() && list->focusEntry(next, reason);
    if (!takesTab(w)) return false;
    w->setFocus(reason);
    return true;
}

void forgetStartWhenFocused()
{
    static const bool connected = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (!now) return;
            if (KeyboardStart* start = startOf(now->window(), false)) start->control = nullptr;
        });
        return true;
    }();
    (void)connected;
}

}  // namespace

void setKeyboardStart(QWidget* control)
{
    if (!control) return;
    forgetStartWhenFocused();
    ListView* list = listAround(control);
    if (list && list->rememberPlace(control)) control = list;
    startOf(control->window(), true)->control = control;
}

bool moveKeyboard(QWidget* window, bool next)
{
    if (!window) return false;
    window = window->window();
    QWidget* from = window->focusWidget();
    bool fromStart = false;
    if (!from) {
        if (KeyboardStart* start = startOf(window, false); start && start->control) {
            from = start->control;
            fromStart = true;
        }
    }
    if (!from) from = window;

    // Inside a list the list walks first; past its end the chain goes on after it.
    ListView* leaving = listAround(from);
    if (leaving) {
        const bool moved = fromStart && from == leaving ? leaving->focusAfterRemembered(next)
                                                        : leaving->focusAfter(from, next);
        if (moved) return true;
        from = leaving;
    }
    // A list's controls lie anywhere in the chain (cells are made later than the list): the
    // first one met stands for the whole list, the rest are passed over.
    std::vector<ListView*> passed;
    if (leaving) passed.push_back(leaving);
    auto wasPassed = [&](QWidget* w) {
        for (ListView* list : passed) {
            if (w == list || list->isAncestorOf(w)) return true;
        }
        return false;
    };
    QWidget* w = from;
    for (int guard = 0; guard < 1000000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w) return false;
        if (w == from) {
            // Round the whole window: only the list just left takes the keyboard, at its other
            // end.
            return leaving && stopAt(leaving, next);
        }
        if (wasPassed(w)) continue;
        if (ListView* list = listAround(w)) {
            if (stopAt(list, next)) return true;
            passed.push_back(list);
            continue;
        }
        if (stopAt(w, next)) return true;
    }
    return false;
}

bool keyboardInto(QWidget* container)
{
    if (!container || !container->isVisible()) return false;
    if (auto* list = qobject_cast<ListView*>(container)) return stopAt(list, true);
    // The whole chain once round, from the container: its controls may lie anywhere in it.
    std::vector<ListView*> passed;
    ListView* around = listAround(container);
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w)) continue;
        ListView* list = listAround(w);
        if (list && list != around) {
            if (std::find(passed.begin(), passed.end(), list) != passed.end()) continue;
            if (stopAt(list, true)) return true;
            passed.push_back(list);
            continue;
        }
        if (stopAt(w, true)) return true;
    }
    return false;
}

}  // namespace ui
