#pragma once

// Writing the chart picture as a PNG file without holding the whole picture: the picture is
// painted band by band on several threads, each band filtered and compressed on its own, and
// the compressed bands written in order. Large charts are mostly transparent, and rows that
// repeat the row above (inside boxes, between them) compress to almost nothing.

#include "chart/render/ChartPainter.h"

#include <QSize>
#include <QString>

#include <functional>

class QIODevice;

namespace chart {

struct PngSettings {
    int threads = 0;  // 0: by the picture's size, at most one per processor and 8
    // Bands of rows [top, top + rows) for which this says yes are painted after all others,
    // for instance those that need what `meanwhile` prepares.
    std::function<bool(int top, int rows)> paintLate;
    // Run on the calling thread while the first bands are painted.
    std::function<void()> meanwhile;
};

// Paints rows [top, top + band.height()) of a picture into `band` (ARGB32 premultiplied,
// transparent, as wide as the picture) and tells in `painted` (empty on entry) the columns it
// painted in: outside them the band must stay untouched. Called on worker threads, several
// bands at once.
using BandPainter = std::function<void(QImage& band, int top, PictureColumns& painted)>;

// Writes an 8-bit RGBA PNG of `size` whose rows `paint` provides. Returns false when the size
// is empty or the device refuses the bytes (`error` then says why). Running out of memory, here
// or in `paint`, throws std::bad_alloc once every worker has stopped. When the system starts
// fewer threads than asked for (or none), the picture is made with those there are.
bool writeBandedPng(QIODevice& device, QSize size, const BandPainter& paint, const PngSettings& settings = {},
                    QString* error = nullptr);

// The chart picture of renderChartPicture, pixel for pixel, written as a PNG. The bands
// without names come first while the fonts are being loaded. Fails as writeBandedPng does.
bool writeChartPng(QIODevice& device, const Canvas& canvas, QSizeF contentSize,
                   const PhotoLookup& photos = {}, const PngSettings& settings = {},
                   QString* error = nullptr);

}  // namespace chart
