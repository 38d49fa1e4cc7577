/*
 * Turns mouse, wheel, pinch and key input into changes of a CropGeometry, and paints the picture
 * so that the crop square fills the widget's centred square frame. Every input ends in setZoom(),
 * zoomAt() or dragBy(), each of which repaints and emits cropChanged(). Widget pixels become
 * picture pixels through the ratio of the crop's side to the frame's side.
 */
#include "platform/picker/CropView.h"

#include "platform/FocusRing.h"

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ui::picker {
namespace {

// One wheel notch (120 units) or one key press zooms by this much.
constexpr double kZoomStep = 1.2;
// The arrow keys move the picture by this share of the frame.
constexpr double kKeyMove = 0.1;

}  // namespace

CropView::CropView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cropView"));
    setAccessibleName(QStringLiteral("Picture"));
    setAccessibleDescription(
        QStringLiteral("Drag to move the picture, zoom with the wheel or the plus and minus keys"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setCursor(Qt::OpenHandCursor);
    setMinimumSize(120, 120);
}

void CropView::setImage(const QImage& image)
{
    m_image = image;
    // A new picture starts at zoom 1, centred, and any drag in progress ends so its next move does
    // not shift the new picture.
    m_geometry = CropGeometry(image.size());
    m_dragging = false;
    update();
    emit cropChanged();
}

QRectF CropView::frameRect() const
{
    const double side = std::min(width(), height());
    // An 800×600 widget gets a 600 square at (100, 0).
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QImage CropView::croppedImage() const
{
    return cropImage(m_image, m_geometry.pixelCrop());
}

void CropView::setZoom(double zoom)
{
    m_geometry.setZoom(zoom);
    update();
    emit cropChanged();
}

void CropView::zoomBy(double factor)
{
    setZoom(m_geometry.zoom() * factor);
}

QPointF CropView::frameFraction(QPointF point) const
{
    const QRectF frame = frameRect();
    // A zero-sized widget has no frame; the centre is used so nothing divides by zero.
    if (frame.isEmpty()) return QPointF(0.5, 0.5);
    // With the frame at (100, 0), side 600, the point (400, 300) gives (0.5, 0.5).
    return (point - frame.topLeft()) / frame.width();
}

void CropView::zoomAt(double factor, QPointF point)
{
    // The negated test also rejects NaN, not just zero and negative factors.
    if (!(factor > 0)) return;
    m_geometry.zoomBy(factor, frameFraction(point));
    update();
    emit cropChanged();
}

void CropView::dragBy(QPointF delta)
{
    const QRectF frame = frameRect();
    if (frame.isEmpty()) return;
    // Widget pixels to picture pixels; the crop moves against the drag.
    m_geometry.moveCropBy(-delta * (m_geometry.crop().width() / frame.width()));
    update();
    emit cropChanged();
}

bool CropView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Gesture: {
        auto* gestures = static_cast<QGestureEvent*>(event);
        // Without a pinch in the event the gesture is null and the event goes to QWidget.
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                // The pinch centre is in screen coordinates, so it is mapped into the widget
                // before it becomes an anchor.
                zoomAt(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
            }
            gestures->accept(pinch);
            return true;
        }
        break;
    }
    case QEvent::NativeGesture: {
        // A touchpad pinch: the value is the change of scale since the last event.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // A value of 0.05 zooms by 1.05; a negative one zooms out, and one at or below -1 is
            // rejected by zoomAt().
            zoomAt(1.0 + gesture->value(), gesture->position());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void CropView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRectF frame = frameRect();
    if (!m_image.isNull() && !m_geometry.isEmpty()) {
        const QRectF crop = m_geometry.crop();
        // The picture is scaled by frame side over crop side and shifted so the crop's corner
        // lands on the frame's corner: frame 600 at (100, 0), crop 1500 at (500, 200) on 4000×3000
        // gives scale 0.4, the picture at (-100, -80), 1600×1200.
        const double scale = frame.width() / crop.width();
        const QRectF picture(frame.topLeft() - crop.topLeft() * scale,
                             QSizeF(m_image.width() * scale, m_image.height() * scale));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(picture, m_image);
    }
    // Dim everything but the frame, then outline the frame.
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    outside.addRect(frame);
    // Odd-even fill makes the frame a hole in the widget's rectangle, so only the outside is
    // dimmed.
    outside.setFillRule(Qt::OddEvenFill);
    p.fillPath(outside, QColor(0, 0, 0, 150));
    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel line on pixel centres just inside the frame, so it
    // stays sharp.
    p.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    // The arrow keys and plus and minus work here: show it, just inside the frame.
    if (showsFocusRing()) FocusRing::paint(p, frame);
}

void CropView::focusInEvent(QFocusEvent* event)
{
    // The ring's state is decided from how focus arrived; the repaint shows or hides it.
    m_ring = FocusRing::ringAfter(event->reason(), m_ring);
    update();
    QWidget::focusInEvent(event);
}

void CropView::focusOutEvent(QFocusEvent* event)
{
    // showsFocusRing() needs focus, so a repaint is enough to drop the ring.
    update();
    QWidget::focusOutEvent(event);
}

void CropView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button drags; others go to QWidget untouched.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_lastPos = event->position();
    setCursor(Qt::ClosedHandCursor);
    // A hand on the picture needs no ring to find it, even where the keyboard was here already.
    m_ring = false;
    update();
    setFocus(Qt::MouseFocusReason);
}

void CropView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) return QWidget::mouseMoveEvent(event);
    const QPointF pos = event->position();
    dragBy(pos - m_lastPos);
    m_lastPos = pos;
}

void CropView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // The movement since the last move event is applied before the drag ends, so the release
    // position counts.
    dragBy(event->position() - m_lastPos);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void CropView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    // angleDelta counts 120 per notch; a purely sideways scroll has no y and is ignored so a
    // parent can use it. Two notches (240) zoom by 1.44.
    if (notches == 0) return event->ignore();
    zoomAt(std::pow(kZoomStep, notches), event->position());
    event->accept();
}

void CropView::keyPressEvent(QKeyEvent* event)
{
    // The step is in widget pixels and goes through dragBy(), so at any zoom a press moves the
    // picture a tenth of the frame on screen, 60 pixels in a 600 frame.
    const double step = frameRect().width() * kKeyMove;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(kZoomStep);
        break;
    case Qt::Key_Minus:
        zoomBy(1 / kZoomStep);
        break;
    // The arrows move the picture, as a drag in their direction would.
    case Qt::Key_Left:
        dragBy(QPointF(-step, 0));
        break;
    case Qt::Key_Right:
        dragBy(QPointF(step, 0));
        break;
    case Qt::Key_Up:
        dragBy(QPointF(0, -step));
        break;
    case Qt::Key_Down:
        dragBy(QPointF(0, step));
        break;
    default:
        // Unhandled keys, such as Return and Escape, go to QWidget, which ignores them so they
        // reach the parent step.
        QWidget::keyPressEvent(event);
    }
}

}  // namespace ui::picker
