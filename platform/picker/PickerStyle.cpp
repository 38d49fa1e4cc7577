/*
 * Gives picker pages a black background and white control styles, and builds the picker's
 * controls: flat text buttons held to the touch-target size, and the round shutter.
 * stylePickerPage sets a palette and one style sheet on the page, and buttons and sliders placed
 * inside it pick up those rules. The object name that makePickerButton sets lets the sheet single
 * out buttons, as it does the zoom buttons. ShutterButton paints itself and reads its focus,
 * enabled and pressed state on each paint.
 */
#include "platform/picker/PickerStyle.h"

#include <QPainter>
#include <QPushButton>

namespace ui::picker {

void stylePickerPage(QWidget* page)
{
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, kPickerBackground);
    palette.setColor(QPalette::WindowText, kPickerControl);
    palette.setColor(QPalette::ButtonText, kPickerControl);
    page->setPalette(palette);
    // Without auto-fill, a plain QWidget does not paint its Window colour, so the page would not
    // show black.
    page->setAutoFillBackground(true);
    // Focus shows as a rounded outline, so the keyboard's place is clear on a black page.
    page->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: 2px solid transparent;"
                       "  border-radius: 10px; font-size: 17px; min-height: 40px; min-width: 40px;"
                       "  padding: 0 12px; }"
                       "QPushButton:pressed { color: #9a9a9a; }"
                       "QPushButton:disabled { color: #5a5a5a; }"
                       "QPushButton:focus { border-color: rgba(255, 255, 255, 150); }"
                       "QPushButton#zoomInButton, QPushButton#zoomOutButton { font-size: 26px; padding: 0; }"
                       "QSlider::groove:horizontal { height: 3px; background: rgba(255, 255, 255, 90);"
                       "  border-radius: 1px; }"
                       "QSlider::sub-page:horizontal { background: white; border-radius: 1px; }"
                       "QSlider::handle:horizontal { background: white; width: 24px; height: 24px;"
                       "  margin: -11px 0; border-radius: 12px; }"
                       "QSlider::handle:horizontal:focus { background: #cfe0ff; }"
                       "QLabel { color: white; }"));
}

QPushButton* makePickerButton(const QString& text, const QString& objectName, QWidget* parent,
                              const QString& accessibleName)
{
    auto* button = new QPushButton(text, parent);
    // Rules that match an id, such as #zoomInButton, find the button by this name.
    button->setObjectName(objectName);
    // A one-symbol label would give a smaller button; these minimums keep the tap area at least 44
    // by 44.
    button->setMinimumHeight(kTouchTarget);
    button->setMinimumWidth(kTouchTarget);
    button->setCursor(Qt::PointingHandCursor);
    // A tap leaves the keyboard where it was; Tab still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    // Return on a button that has the keyboard presses that button.
    button->setAutoDefault(true);
    if (!accessibleName.isEmpty()) button->setAccessibleName(accessibleName);
    return button;
}

ShutterButton::ShutterButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("takePictureButton"));
    setAccessibleName(QStringLiteral("Take Picture"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A fixed 76 by 76 keeps layouts from stretching the circles out of round.
    setFixedSize(sizeHint());
}

void ShutterButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4-point inset leaves a margin for the focus ring. With 76 by 76, r is 68 by 68, the
    // white ring is 64 by 64 with a 4-point pen, and the disc is 52 by 52. The focus ring's
    // 3-point pen, drawn at 1.5, covers 0 to 3, and the white ring starts at 4, so the two never
    // overlap.
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
    QColor white = kPickerControl;
    // The same colour is used for the ring and the disc, so a disabled button dims both.
    if (!isEnabled()) white.setAlpha(90);
    if (hasFocus()) {
        p.setPen(QPen(QColor(122, 167, 255), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    p.setPen(QPen(white, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() ? QColor(170, 170, 170) : white);
    p.drawEllipse(r.adjusted(8, 8, -8, -8));
}

}  // namespace ui::picker
