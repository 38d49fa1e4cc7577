/*
 * Allocates transparent ARGB32 premultiplied pictures. On Linux, pictures of 64 KiB or more come
 * from one pre-populated anonymous mapping that QImage releases through a cleanup callback;
 * smaller ones, and those on other systems, come from QImage and are filled with transparent. A
 * test-only byte limit makes any larger picture come back as a null image.
 */
#include "chart/render/PictureMemory.h"

#include <atomic>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace chart {

namespace {

// A byte limit of 0 means no limit; it is read and written on its own, so relaxed ordering is
// enough.
std::atomic<std::size_t> g_limit{0};

#if defined(__linux__)
struct Mapping {
    void* address;
    std::size_t bytes;
};

// QImage calls this when its data is destroyed; it unmaps the region and deletes the Mapping
// created alongside the image.
void unmap(void* info)
{
    auto* m = static_cast<Mapping*>(info);
    munmap(m->address, m->bytes);
    delete m;
}
#endif

}  // namespace

QImage allocateTransparentPicture(QSize size)
{
    if (size.isEmpty()) return {};
    const qsizetype stride = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
    const std::size_t limit = g_limit.load(std::memory_order_relaxed);
    if (limit != 0 && bytes > limit) return {};
#if defined(__linux__)
    // Anonymous memory comes zeroed, and zero is transparent in this format.
    if (bytes >= (std::size_t(64) << 10)) {
        void* p =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        // A failed mapping yields a null image; it does not fall back to QImage's own allocation.
        if (p == MAP_FAILED) return {};
        return QImage(static_cast<uchar*>(p), size.width(), size.height(), stride,
                      QImage::Format_ARGB32_Premultiplied, unmap, new Mapping{p, bytes});
    }
#endif
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // QImage gives a null image when it cannot allocate, so the fill runs only when there are
    // pixels.
    if (!picture.isNull()) picture.fill(Qt::transparent);
    return picture;
}

void setPictureMemoryLimit(std::size_t bytes)
{
    g_limit.store(bytes, std::memory_order_relaxed);
}

}  // namespace chart
