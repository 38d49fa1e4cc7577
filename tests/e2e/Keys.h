#pragma once
// The road driven as a person with a keyboard drives it: keys go to whatever has the keyboard.
#include "tests/e2e/Road.h"

#include <QAccessible>

#include <functional>
#include <set>

namespace road {

// Keys as a keyboard sends them: to the control that has the keyboard, or to the window when
// none has it.
class Keys : public Road {
protected:
    QWidget* focus() const { return QApplication::focusWidget(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focus() ? focus() : window();
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    void typeKeys(const QString& keys)
    {
        QWidget* target = focus() ? focus() : window();
        QTest::keyClicks(target, keys);
        settle();
    }
    // Presses Tab until the control that has the keyboard is the one wanted; false when it
    // never comes.
    bool tabTo(const std::function<bool(QWidget*)>& wanted, int most = 60)
    {
        for (int i = 0; i < most; ++i) {
            press(Qt::Key_Tab);
            if (focus() && wanted(focus())) return true;
        }
        return false;
    }
    static std::function<bool(QWidget*)> named(const QString& accessibleName)
    {
        return [accessibleName](QWidget* w) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            return a && a->text(QAccessible::Name) == accessibleName;
        };
    }
    static std::function<bool(QWidget*)> fieldOf(ui::TableView* t, std::int64_t section, std::int64_t row)
    {
        return [t, section, row](QWidget* w) {
            ui::TableViewCell* c = t->cellForRowAtIndexPath({section, row});
            return c && qobject_cast<ui::TextField*>(w) && c->isAncestorOf(w);
        };
    }
    static std::function<bool(QWidget*)> cellOf(ui::TableView* t, std::int64_t row)
    {
        return [t, row](QWidget* w) { return w == t->cellForRowAtIndexPath({0, row}); };
    }

    // Every widget that accessibility tools reach from the window, walking its tree.
    std::set<QObject*> accessibleObjects() const
    {
        std::set<QObject*> seen;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* a, int depth) {
            if (!a || depth > 40) return;
            if (a->object()) seen.insert(a->object());
            for (int i = 0; i < a->childCount(); ++i) walk(a->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(window()), 0);
        return seen;
    }
};

}  // namespace road
