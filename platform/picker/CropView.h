#pragma once
#include "platform/FocusRing.h"
#include "platform/picker/CropGeometry.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace ui::picker {

// Shows a picture under a fixed square frame, with everything outside the frame dimmed. The
// person drags the picture to move it and zooms it with the wheel, a pinch (touch screen or
// touchpad) or the keyboard (+ and -; the arrow keys move it).
class CropView : public QWidget, public DrawsOwnFocusRing {
    Q_OBJECT
public:
    explicit CropView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    const CropGeometry& geometry() const { return m_geometry; }

    void setZoom(double zoom);
    void zoomBy(double factor);
    // The square frame in this widget's coordinates.
    QRectF frameRect() const;
    // The part of the picture under the frame, at most 1024 pixels a side.
    QImage croppedImage() const;
    // The picture wears a ring while the keyboard (not a click) has it.
    bool showsFocusRing() const override { return hasFocus() && m_ring; }

signals:
    void cropChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Where `point` (widget coordinates) lies in the frame: (0, 0) top left, (1, 1) bottom
    // right.
    QPointF frameFraction(QPointF point) const;
    void zoomAt(double factor, QPointF point);
    // Moves the picture by `delta` widget pixels.
    void dragBy(QPointF delta);

    QImage m_image;
    CropGeometry m_geometry;
    bool m_dragging = false;
    QPointF m_lastPos;
    // The keyboard came from the keyboard (or from the step opening), not from a click: the
    // frame shows a focus ring while the view has it.
    bool m_ring = false;
};

}  // namespace ui::picker
