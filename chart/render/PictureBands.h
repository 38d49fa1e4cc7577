#pragma once

// Helpers shared by the ways of painting a chart picture on several threads.

#include "chart/render/ChartPainter.h"

namespace chart {

// Threads worth using for one picture: one per processor, at most 8.
int pictureThreads();

// A lookup that answers from the photos `photos` gives now for the canvas's photo buttons, and
// that several threads may call at once (the caller's lookup need not be thread-safe).
PhotoLookup prefetchedPhotos(const Canvas& canvas, const PhotoLookup& photos);

}  // namespace chart
