#include "platform/Image.h"

#include <QCache>
#include <QFile>

#include <mutex>

namespace ui {
namespace {

// Pictures by name are decoded once and kept, as screens ask for the same ones again and again
// (the background on every appearance, thumbnails while the picker scrolls). The budget holds
// a few full-screen backgrounds; a picture larger than all of it is simply not kept.
constexpr qsizetype kCacheBytes = 48 * 1024 * 1024;

struct NamedPictures {
    std::mutex mutex;
    QCache<QString, QImage> pictures{kCacheBytes};
};

NamedPictures& namedPictures()
{
    static NamedPictures cache;
    return cache;
}

QImage decode(const QString& base)
{
    for (const QString& candidate : {base, base + QStringLiteral(".png"), base + QStringLiteral(".jpg")}) {
        if (!QFile::exists(candidate)) continue;
        QImage image(candidate);
        if (!image.isNull()) return image;
    }
    return {};
}

}  // namespace

Image Image::imageNamed(const std::string& name)
{
    if (name.empty()) return {};
    const QString base = QStringLiteral(":/images/") + QString::fromStdString(name);
    NamedPictures& cache = namedPictures();
    {
        const std::lock_guard<std::mutex> lock(cache.mutex);
        if (const QImage* kept = cache.pictures.object(base)) return Image(*kept);
    }
    QImage image = decode(base);
    if (image.isNull()) return {};
    {
        const std::lock_guard<std::mutex> lock(cache.mutex);
        cache.pictures.insert(base, new QImage(image), image.sizeInBytes());
    }
    return Image(std::move(image));
}

}  // namespace ui
