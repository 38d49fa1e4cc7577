#pragma once
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace ui::picker {

// Which part of a picture a square crop frame shows, in the picture's own pixels. The crop is
// always a square that lies wholly inside the picture: at zoom 1 it is as large as the
// picture's shorter side (the picture just fills the frame), at the highest zoom it is a
// fifth of that. Every change is clamped, so the frame never shows anything outside the
// picture.
class CropGeometry {
public:
    static constexpr double kMaxZoom = 5.0;

    CropGeometry() = default;
    // Starts at zoom 1, centred.
    explicit CropGeometry(QSize imageSize);

    QSize imageSize() const { return m_image; }
    bool isEmpty() const { return m_image.isEmpty(); }
    QRectF crop() const { return m_crop; }
    double zoom() const;

    // Zooms to `zoom` (clamped to 1 .. kMaxZoom) keeping the picture point under `anchor`
    // where it is; `anchor` is a place in the frame, (0, 0) its top left and (1, 1) its
    // bottom right, and may lie outside it.
    void setZoom(double zoom, QPointF anchor = QPointF(0.5, 0.5));
    void zoomBy(double factor, QPointF anchor = QPointF(0.5, 0.5)) { setZoom(zoom() * factor, anchor); }
    // Moves the crop by `delta` picture pixels (dragging the picture right moves the crop
    // left).
    void moveCropBy(QPointF delta);

    // The crop rounded to whole pixels, still a square inside the picture.
    QRect pixelCrop() const;

private:
    void clampPosition();

    QSize m_image;
    QRectF m_crop;
};

// The square part of `image` under `crop` (whole pixels, as pixelCrop() gives), scaled down
// to at most `maxSide` pixels a side. A picture with transparency keeps it.
QImage cropImage(const QImage& image, const QRect& crop, int maxSide = 1024);

}  // namespace ui::picker
