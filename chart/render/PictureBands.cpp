/*
 * Works out how a picture of a given size is cut into horizontal bands and how many threads paint
 * them, and takes a snapshot of the caller's photo lookup so that band painters on several threads
 * read a fixed map instead of calling that lookup.
 */
#include "chart/render/PictureBands.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <thread>
#include <unordered_map>

namespace chart {

int pictureThreads()
{
    const unsigned n = std::thread::hardware_concurrency();
    return int(std::clamp(n, 1u, 8u));
}

PictureBands pictureBands(QSize size, int threads)
{
    const int width = size.width(), height = size.height();
    if (threads <= 0)
        threads = int(std::clamp<qint64>(qint64(width) * height / 4'000'000, 1, pictureThreads()));
    // Rows that fit in 4 MiB at 4 bytes a pixel, at least one: a picture 10,000 pixels wide has
    // 40,000-byte rows, so 104 rows.
    const int byBytes = std::max(1, int((std::size_t(4) << 20) / (std::size_t(width) * 4)));
    PictureBands b;
    // Example: height 4,000 with 4 threads gives 4,000 / 16 = 250, clamped to 128 when byBytes
    // allows it, so bands = ceil(4,000 / 128) = 32.
    b.bandHeight = std::clamp(height / (threads * 4), std::min(8, byBytes), std::min(128, byBytes));
    b.bands = (height + b.bandHeight - 1) / b.bandHeight;
    b.threads = std::min(threads, b.bands);
    return b;
}

PhotoLookup prefetchedPhotos(const Canvas& canvas, const PhotoLookup& photos)
{
    if (!photos) return {};
    // Shared so that copies of the returned lambda all use one map, which is only read once it has
    // been filled here.
    auto found = std::make_shared<std::unordered_map<ElementId, const QImage*>>();
    const auto& elements = canvas.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].attached || elements[i].kind != ElementKind::PhotoButton) continue;
        if (const QImage* photo = photos(ElementId(i))) found->emplace(ElementId(i), photo);
    }
    // With no photos found, the empty lookup behaves like passing no photos at all.
    if (found->empty()) return {};
    return [found](ElementId id) -> const QImage* {
        auto it = found->find(id);
        return it == found->end() ? nullptr : it->second;
    };
}

}  // namespace chart
