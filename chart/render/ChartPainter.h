#pragma once

// Painting the chart model: the chart screen's content widget, the chart picture of "Preview"
// and the chartpng tool all paint through these functions, so they show the same pixels.
//
// Coordinates are the chart content view's: the canvas's element frames, y downward. The
// visible part of the content starts at the content view's bounds origin (canvas.bounds.x,
// canvas.bounds.y), which the scroll fit sets to the chart's top-left corner.

#include "chart/model/Canvas.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace chart {

// The photo the user put into a photo button, or nullptr while it shows only its placeholder.
using PhotoLookup = std::function<const QImage*(ElementId button)>;

// Paints every attached element of the canvas that meets `exposed` (content coordinates), in
// drawing order: boxes with their fill, connector lines as white bars, photo buttons (fill,
// placeholder picture, photo aspect-filled and clipped, white border), name plates (plate grey,
// the name in white, centred on one line, shortened with "…" when it does not fit). The
// painter's coordinate system must already map content coordinates to its device.
void paintChart(QPainter& painter, const Canvas& canvas, const QRectF& exposed,
                const PhotoLookup& photos = {});

// The topmost attached photo button whose frame holds `point` (content coordinates), or
// kNoElement.
ElementId photoButtonAt(const Canvas& canvas, QPointF point);

// Largest picture the chart picture may be: 32,767 pixels a side and 512 MiB of pixels.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr qint64 kMaxPictureBytes = qint64(512) * 1024 * 1024;

// Pixels per point for a chart picture of `contentSize` points: 1, or the largest smaller
// scale at which the picture keeps within both limits above.
double chartPictureScale(QSizeF contentSize);

// The chart picture: the content rectangle (canvas.bounds.x, canvas.bounds.y, contentSize) at
// chartPictureScale(contentSize) pixels per point, transparent wherever nothing is drawn, with
// the photos. No picture (a null image) for an empty size.
QImage renderChartPicture(const Canvas& canvas, QSizeF contentSize, const PhotoLookup& photos = {});

}  // namespace chart
