#pragma once
// Where the keyboard goes on Tab and Shift+Tab, in one place for every window of the platform.
#include <QWidget>

namespace ui {

// Moves the keyboard in `window` on Tab (next) or Shift+Tab: from the control that has it, or,
// while none has, from where it was left (setKeyboardStart), to the next control in the
// window's focus chain that takes the keyboard from Tab, is enabled and shown, and that
// nothing covers where a touch would land on it. The chain goes round. A list (ListView) is
// one stretch of the chain that walks its own items: Tab enters it at its first item (Shift+Tab
// at its last), goes through its items' controls in item order, scrolling them into view, and
// leaves it after its last. Returns false when no other control takes the keyboard.
bool moveKeyboard(QWidget* window, bool next);

// Gives the keyboard to the first control inside `container` that Tab would stop at (entering
// a list at its first item), with a ring; false when there is none.
bool keyboardInto(QWidget* container);

// The place Tab goes on from while nothing has the keyboard: a field left with Return, or a
// row that scrolled away with the keyboard. A control in a list is remembered by its place in
// the list (item and control), so that it holds when the list's cells are handed to other
// items. Forgotten as soon as some control gets the keyboard.
void setKeyboardStart(QWidget* control);

}  // namespace ui
