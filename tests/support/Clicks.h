#pragma once
// Clicks as a display server delivers them: to the window, at a place and a time. Qt finds the
// widget under the pointer itself, and makes a double click of two presses that come within
// its double-click interval, as it does for a person's. (QTest's clicks on a widget go straight
// to that widget, and its clicks on a window are spaced so that no double click comes of them.)
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace clicks {

// Presses or releases the left button over `widget` at `pos` (its centre when omitted),
// `afterMs` after the previous mouse event that QTest or this helper sent.
inline void send(QEvent::Type type, QWidget* widget, QPoint pos, int afterMs)
{
    QWindow* window = widget->window()->windowHandle();
    if (pos.isNull()) pos = widget->rect().center();
    const QPoint global = widget->mapToGlobal(pos);
    QTest::lastMouseTimestamp += afterMs;
    const bool press = type == QEvent::MouseButtonPress;
    qt_handleMouseEvent(window, window->mapFromGlobal(global), global, press ? Qt::LeftButton : Qt::NoButton,
                        Qt::LeftButton, type, Qt::NoModifier, QTest::lastMouseTimestamp);
    QApplication::processEvents();
}

// One click: a press and, 60 ms later, its release.
inline void click(QWidget* widget, QPoint pos = {}, int afterMs = 1000)
{
    send(QEvent::MouseButtonPress, widget, pos, afterMs);
    send(QEvent::MouseButtonRelease, widget, pos, 60);
}

// Two clicks at one place, the second pressed `gapMs` after the first (well inside the
// double-click interval), whatever the first click did meanwhile.
inline void doubleClick(QWidget* widget, QPoint pos = {}, int gapMs = 150)
{
    const QPoint global = widget->mapToGlobal(pos.isNull() ? widget->rect().center() : pos);
    QWidget* window = widget->window();
    click(window, window->mapFromGlobal(global));
    click(window, window->mapFromGlobal(global), gapMs - 60);
}

}  // namespace clicks
