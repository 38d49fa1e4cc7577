#pragma once

namespace ui {

// People double-click buttons out of desktop habit, but the first click already acts: it
// opens or closes a screen, or takes a row away so that the rows below move up. The second
// click then lands on whatever came under the pointer (a control of the new screen, the row
// that moved up) and acts on it unasked.
//
// Installs (once; later calls do nothing) an application-wide guard: a click that comes within
// the platform's double-click interval of the click before it, whether or not Qt makes a double
// click of the two, acts only when the click before left its window as it was: no view in it
// was shown, hidden, moved or resized since that click was pressed (presenting, dismissing,
// pushing and popping a screen show and hide views; a row that goes moves the rows below it),
// and the click comes to the same window. Otherwise the whole second click (its press or double
// click, the moves while it is held, its release) is dropped; a run of fast clicks acts once.
// Two fast clicks on a control that changes nothing on screen both act, as ever, and a double
// click in a text field still selects a word.
//
// The guard watches the clicks that the windowing system delivers to windows; events sent
// straight to a widget pass untouched.
void installClickGuard();

}  // namespace ui
