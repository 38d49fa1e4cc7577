#pragma once

// How a chart picture is shared out between threads, band by band: the painter's whole picture
// and the PNG writer's banded one are cut the same way.

#include "chart/render/ChartPainter.h"

#include <QSize>

#include <algorithm>

namespace chart {

// Threads worth using for one picture: one per processor, at most 8.
int pictureThreads();

// The bands of a picture and the threads that paint them.
struct PictureBands {
    int threads = 1;  // never more than there are bands
    int bandHeight = 1;  // rows per band; the last band may have fewer
    int bands = 0;

    int top(int band) const { return band * bandHeight; }
    int rows(int band, int height) const { return std::min(bandHeight, height - top(band)); }
};

// A picture of `size` (not empty) in bands small enough for every thread to get several and to
// stay in the processor's caches while it is painted (never more than a few MiB of pixels),
// yet large enough for the compressor. `threads` 0 takes one thread per four million pixels,
// at most pictureThreads(): each thread costs its own font engines, caches and buffers, which
// is more than a small picture saves.
PictureBands pictureBands(QSize size, int threads = 0);

// A lookup that answers from the photos `photos` gives now for the canvas's photo buttons, and
// that several threads may call at once (the caller's lookup need not be thread-safe).
PhotoLookup prefetchedPhotos(const Canvas& canvas, const PhotoLookup& photos);

}  // namespace chart
