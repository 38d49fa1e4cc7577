#include "platform/KeyboardWalk.h"

#include "platform/ListView.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <functional>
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

// Tab entering a list: its first item's first control (its last, going backwards).
bool enterList(ListView* list, bool next)
{
    return list->isEnabled() && list->isVisible() &&
        list->focusEntry(next, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Walks the window's focus chain from `from` once round and gives the keyboard to the first
// control that takes it from Tab, among those `within` accepts. A list's controls lie anywhere
// in the chain (cells are made later than the list): the first one met stands for the whole
// list, which is entered; the lists in `passed` are passed over.
bool stopAlongChain(QWidget* from, bool next, std::vector<ListView*> passed,
                    const std::function<bool(const QWidget*)>& within)
{
    QWidget* w = from;
    for (int guard = 0; guard < 1000000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return false;
        if (!within(w)) continue;
        if (ListView* list = listAround(w); list && within(list)) {
            if (std::find(passed.begin(), passed.end(), list) != passed.end()) continue;
            if (enterList(list, next)) return true;
            passed.push_back(list);
            continue;
        }
        if (takesTab(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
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
    if (stopAlongChain(from, next, leaving ? std::vector<ListView*>{leaving} : std::vector<ListView*>{},
                       [](const QWidget*) { return true; }))
        return true;
    // Round the whole window: only the list just left takes the keyboard, at its other end.
    return leaving && enterList(leaving, next);
}

bool keyboardInto(QWidget* container)
{
    if (!container || !container->isVisible()) return false;
    if (auto* list = qobject_cast<ListView*>(container)) return enterList(list, true);
    // Its controls may lie anywhere in the chain: the whole chain once round, from the container.
    return stopAlongChain(container, true, {},
                          [container](const QWidget* w) { return container->isAncestorOf(w); });
}

}  // namespace ui
