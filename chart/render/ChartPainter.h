#pragma once

// Painting the chart model: the chart screen's content widget, the chart picture of "Preview"
// and the chartpng tool all paint through these functions, so they show the same pixels.
//
// Coordinates are the chart content view's: the canvas's element frames, y downward. The
// visible part of the content starts at the content view's bounds origin (canvas.bounds.x,
// canvas.bounds.y), which the scroll fit sets to the chart's top-left corner.
//
// Boxes, lines, button fills and borders are axis-aligned rectangles. Whenever the painter
// maps content to device pixels by scaling and translating only (the chart screen, the
// picture), their edges are put on whole device pixels, so they stay crisp at any scale, and
// pictures are drawn 1:1 from copies scaled to the pixel size of their button. Any other
// transform paints the same elements smoothly, without that alignment.

#include "chart/model/Canvas.h"
#include "chart/render/CanvasIndex.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace chart {

// The photo the user put into a photo button, or nullptr while it shows only its placeholder.
using PhotoLookup = std::function<const QImage*(ElementId button)>;

// Paints every attached element of the canvas that meets `exposed` (content coordinates), in
// drawing order: boxes with their fill, connector lines as white bars, photo buttons (fill,
// placeholder picture, photo aspect-filled and clipped, white border), name plates (plate grey,
// the name in white, centred on one line, shortened with "…" when it does not fit). The
// painter's coordinate system must already map content coordinates to its device.
//
// Finds the elements through a spatial index of the canvas. The first form builds one for the
// call; code that paints or hit-tests the same canvas again and again (the chart screen) keeps
// a CanvasIndex and uses the second form.
void paintChart(QPainter& painter, const Canvas& canvas, const QRectF& exposed,
                const PhotoLookup& photos = {});
void paintChart(QPainter& painter, const Canvas& canvas, const CanvasIndex& index, const QRectF& exposed,
                const PhotoLookup& photos = {});

// The topmost attached photo button whose frame holds `point` (content coordinates), or
// kNoElement. The second form uses the given index.
ElementId photoButtonAt(const Canvas& canvas, QPointF point);
ElementId photoButtonAt(const Canvas& canvas, const CanvasIndex& index, QPointF point);

// Largest picture the chart picture may be: 32,767 pixels a side and 512 MiB of pixels.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr qint64 kMaxPictureBytes = qint64(512) * 1024 * 1024;

// Pixels per point for a chart picture of `contentSize` points: 1, or the largest smaller
// scale at which the picture keeps within both limits above.
double chartPictureScale(QSizeF contentSize);

// The pixel size of the chart picture: contentSize at chartPictureScale, rounded up at scale 1
// and down otherwise (so it stays within the limits), at least one pixel a side. Empty for an
// empty or unusable size.
QSize chartPictureSize(QSizeF contentSize);

// The chart picture: the content rectangle (canvas.bounds.x, canvas.bounds.y, contentSize) at
// chartPictureScale(contentSize) pixels per point, transparent wherever nothing is drawn, with
// the photos. No picture (a null image) for an empty size. Should the pixels not be available
// at that scale, the picture is made at the largest halved scale that can be allocated.
QImage renderChartPicture(const Canvas& canvas, QSizeF contentSize, const PhotoLookup& photos = {});

// Column ranges [first, last) of a picture band, in pixels, left to right.
using PictureColumns = std::vector<std::pair<int, int>>;

// One horizontal band of a chart picture at `scale` pixels per point: paints its rows
// [top, top + band.height()) into `band` (ARGB32 premultiplied, transparent, as wide as the
// picture). Painting a picture band by band gives the same pixels as painting it whole. When
// `painted` is given it receives the columns the band was painted in; outside them the band
// is untouched. Safe to call from several threads at once on different bands as long as
// `photos` is.
void paintChartPictureBand(QImage& band, int top, const Canvas& canvas, const CanvasIndex& index,
                           double scale, const PhotoLookup& photos = {}, PictureColumns* painted = nullptr);

}  // namespace chart
