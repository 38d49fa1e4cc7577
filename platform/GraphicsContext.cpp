/*
 * Allocates an image in device pixels, sets its pixel ratio so that painting in points lands
 * scaled, and has the view render itself and its children into it.
 */
#include "platform/GraphicsContext.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace ui {

Image renderViewInContext(QWidget* view, QSizeF size, double scale, bool opaque)
{
    if (!view || size.isEmpty() || !(scale > 0)) return {};
    // Pixel sizes round up: 10.3 points at scale 2 give ceil(20.6) = 21 pixels.
    const double w = std::ceil(size.width() * scale);
    const double h = std::ceil(size.height() * scale);
    // QPainter's raster engine addresses at most 32767 pixels a side.
    if (w > 32767 || h > 32767) return {};
    QImage image(static_cast<int>(w), static_cast<int>(h),
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // With this ratio the painter works in points, and the view renders at its own size.
    image.setDevicePixelRatio(scale);
    image.fill(opaque ? Qt::black : Qt::transparent);
    {
        QPainter painter(&image);
        QWidget::RenderFlags flags = QWidget::DrawChildren;
        if (view->autoFillBackground()) flags |= QWidget::DrawWindowBackground;
        view->render(&painter, QPoint(), QRegion(), flags);
    }
    return Image(std::move(image));
}

}  // namespace ui
