#pragma once
// Helpers that give any QWidget what the screens expect of a view: a tag, look-up by tag,
// frame and centre in points, background colour, stacking order and touch handling.
#include "platform/Color.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QKeyEvent;

namespace ui {

// How a view's picture fills it: stretched, fitted inside keeping its proportions (aspect
// fit), filling it keeping its proportions and cut at the edges (aspect fill), or centred at
// its own size. The values are the ones the screens name.
enum class ContentMode : int {
    ScaleToFill = 0,
    ScaleToFitKeepingRatio = 1,
    ScaleToFillKeepingRatio = 2,
    Center = 4
};

// Where a picture of `imageSize` lands inside `bounds` for the content mode. The result may
// reach beyond `bounds` (aspect fill, centre); callers clip.
QRectF contentRect(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode);

// The tag lives in the dynamic property "tag", so forms made in the designer can set it.
// Every object carries tag 0 until one is set.
std::int64_t tag(const QObject* object);
void setTag(QObject* object, std::int64_t tag);

// Searches `view` itself first, then its subviews in subview order, each one depth first;
// the earliest match wins. Returns nullptr when nothing carries the tag.
QWidget* viewWithTag(QWidget* view, std::int64_t tag);

QRectF frame(const QWidget* view);
void setFrame(QWidget* view, const QRectF& frame);
QPointF center(const QWidget* view);
// Moves the view so that its centre is `center`; the size stays.
void setCenter(QWidget* view, const QPointF& center);

void setBackgroundColor(QWidget* view, const Color& color);

// Appends `subview` at the end of `view`'s subview order (drawn on top) and shows it.
void addSubview(QWidget* view, QWidget* subview);
// Moves a subview to the end (front) or the start (back) of its parent's subview order.
void bringSubviewToFront(QWidget* view, QWidget* subview);
void sendSubviewToBack(QWidget* view, QWidget* subview);

// The control inside `view` (or `view` itself) that has the keyboard, or that gets it back when
// its window comes to the front again (another window, a file dialog, is in front now);
// nullptr when there is none.
QWidget* keyboardFocusIn(QWidget* view);

// Before views that hold the keyboard are hidden (a menu closing), hands the keyboard to `to`
// (the control that opened them), so that it does not wander off to whatever comes next. `to`
// shows its focus ring when the control that had the keyboard showed one.
void handKeyboardBack(std::initializer_list<QWidget*> views, QWidget* to);

// What a key means to a row or item that takes the keyboard (a menu's row, a picker's item):
// Return, Enter and Space press it, the arrows move; anything else, a held key repeating or a
// key with a modifier, is none of these.
enum class ItemKey {
    None,
    Press,
    Left,
    Right,
    Up,
    Down
};
ItemKey itemKey(const QKeyEvent* event);

// Runs `action` when Escape is pressed in `view` or in a subview that lets the key pass (a
// menu's rows, a picker's items).
void onEscape(QWidget* view, std::function<void()> action);

// With interaction off the view takes neither clicks nor keyboard focus; clicks fall
// through to the view below, as a touch would.
void setUserInteractionEnabled(QWidget* view, bool enabled);
bool isUserInteractionEnabled(const QWidget* view);

}  // namespace ui
