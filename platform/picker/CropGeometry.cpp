/*
 * Keeps a square crop inside a picture as it is zoomed and moved, and cuts that square out of the
 * picture. Every change ends in clampPosition(), which relies on the crop's side never exceeding
 * the picture's shorter side. pixelCrop() rounds the crop to whole pixels for cropImage().
 */
#include "platform/picker/CropGeometry.h"

#include <algorithm>
#include <cmath>

namespace ui::picker {

CropGeometry::CropGeometry(QSize imageSize) : m_image(imageSize)
{
    if (m_image.isEmpty()) return;
    const double side = std::min(m_image.width(), m_image.height());
    // The shorter side is taken whole and the other is centred: a 4000×3000 picture gets a 3000
    // square at (500, 0).
    m_crop = QRectF((m_image.width() - side) / 2, (m_image.height() - side) / 2, side, side);
}

double CropGeometry::zoom() const
{
    if (isEmpty() || m_crop.width() <= 0) return 1.0;
    return std::min(m_image.width(), m_image.height()) / m_crop.width();
}

void CropGeometry::setZoom(double zoom, QPointF anchor)
{
    if (isEmpty() || !std::isfinite(zoom)) return;
    zoom = std::clamp(zoom, 1.0, kMaxZoom);
    const double side = std::min(m_image.width(), m_image.height()) / zoom;
    // The picture point under the anchor stays under it at the new size.
    const QPointF fixed = m_crop.topLeft() + anchor * m_crop.width();
    // Example at side 3000, zoom 2, anchor (0.5, 0.5): the fixed point is 1500 in from the corner,
    // the new side is 1500, so the corner moves 750 further in.
    m_crop = QRectF(fixed - anchor * side, QSizeF(side, side));
    clampPosition();
}

void CropGeometry::moveCropBy(QPointF delta)
{
    if (isEmpty() || !std::isfinite(delta.x()) || !std::isfinite(delta.y())) return;
    m_crop.translate(delta);
    clampPosition();
}

void CropGeometry::clampPosition()
{
    const double side = m_crop.width();
    // The upper bounds stay at or above 0 because the side never exceeds the shorter side, so
    // std::clamp always gets a valid range.
    m_crop.moveTo(std::clamp(m_crop.x(), 0.0, m_image.width() - side),
                  std::clamp(m_crop.y(), 0.0, m_image.height() - side));
}

QRect CropGeometry::pixelCrop() const
{
    if (isEmpty()) return {};
    const int limit = std::min(m_image.width(), m_image.height());
    // Rounding could push the side past the shorter side; clamping it first keeps the position
    // ranges below non-negative.
    const int side = std::clamp(static_cast<int>(std::lround(m_crop.width())), 1, limit);
    const int x = std::clamp(static_cast<int>(std::lround(m_crop.x())), 0, m_image.width() - side);
    const int y = std::clamp(static_cast<int>(std::lround(m_crop.y())), 0, m_image.height() - side);
    return QRect(x, y, side, side);
}

QImage cropImage(const QImage& image, const QRect& crop, int maxSide)
{
    const QRect area = crop.intersected(image.rect());
    if (area.isEmpty() || maxSide < 1) return {};
    QImage part = image.copy(area);
    const int side = std::max(area.width(), area.height());
    if (side > maxSide) {
        // A crop from pixelCrop() is square, so scaling to maxSide by maxSide keeps its
        // proportions.
        part = part.scaled(maxSide, maxSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Pictures with alpha become premultiplied ARGB and all others opaque RGB32, so callers get
    // one of two formats.
    return part.convertToFormat(part.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

}  // namespace ui::picker
