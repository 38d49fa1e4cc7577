#pragma once
// How the platform's views look to accessibility tools (screen readers, voice control), and
// how a view covered by a presented screen leaves both the keyboard and those tools.
#include <QWidget>

namespace ui {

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

// Marks `view` (a subview of a screen's view) as covered by a presented screen, or uncovered.
// A covered view takes no keyboard, no clicks and no actions of accessibility tools (it is
// disabled), and accessibility tools no longer find it among its screen's subviews. A view
// that was disabled already stays as it was.
void setCovered(QWidget* view, bool covered);
bool isCovered(const QWidget* view);

}  // namespace ui
