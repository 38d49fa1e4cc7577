#pragma once
// How the platform's views look to accessibility tools (screen readers, voice control), and
// how a view covered by a presented screen leaves both the keyboard and those tools.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QWidget>

namespace ui {

// An item that a widget paints itself, or stands in for one of its items without a widget (a
// chart's photo button, a list's item out of view), as accessibility tools see it: no object
// and no children of its own, the widget's interface as its parent. A subclass gives its name,
// place, role, state and actions.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit ItemAccessible(QWidget* owner) : m_owner(owner) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> m_owner;
};

// Installs the platform's accessibility interfaces (once; later calls do nothing). Needs the
// QApplication; the platform calls it when it makes its first screen or cell:
// - a screen's view lists only the subviews that nothing covers, so a tool walking the tree
//   finds the screen presented on top and not the one under it;
// - a table row and a collection item are list items named by their text (or accessible
//   name), with a press action that does what a tap on them does.
void installAccessibility();

// Accessibility tools read the subviews of `content` (a table's or a collection's content, whose
// cells are reused as rows scroll by) in the order they show, not in the order they were made.
// Call before anything asks for it.
void readInVisualOrder(QWidget* content);

// Makes `panel` an alert for accessibility tools: named by its accessible name (the title),
// described by its accessible description (the message). Call before anything asks for it.
void markAsAlert(QWidget* panel);
// Tells accessibility tools that the alert has just shown, so that screen readers read it.
void announceAlert(QWidget* panel);

// A view that is only a look (a shade around a popover): accessibility tools do not find it
// among its screen's subviews.
void hideFromAccessibility(QWidget* view);

// Marks `view` (a subview of a screen's view) as covered by a presented screen, or uncovered.
// A covered view takes no keyboard, no clicks and no actions of accessibility tools (it is
// disabled), and accessibility tools no longer find it among its screen's subviews. A view
// that was disabled already stays as it was.
void setCovered(QWidget* view, bool covered);
bool isCovered(const QWidget* view);

}  // namespace ui
