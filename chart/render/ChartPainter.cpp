#include "chart/render/ChartPainter.h"

#include "chart/render/PictureBands.h"
#include "chart/render/PictureMemory.h"
#include "chart/render/PlateText.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace chart {

namespace {

constexpr char kPlaceholderPath[] = ":/images/add2.png";

QColor fillColor(Fill fill)
{
    switch (fill) {
    case Fill::Black:
        return QColor(0, 0, 0);
    case Fill::Plate: {
        const Rgba c = plateColor();
        return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
    }
    case Fill::None:
        break;
    }
    return QColor(Qt::transparent);
}

// A picture in the format that draws fastest onto a chart picture: opaque pictures without
// an alpha channel, so that drawing them is a copy rather than a blend.
QImage forDrawing(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!image.hasAlphaChannel()) return out.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(row[x]) != 255) return out;
    }
    return out.convertToFormat(QImage::Format_RGB32);
}

// The placeholder picture of the photo buttons, read once from the application's resources. A
// picture that is missing (resources not yet registered, or not compiled in) is looked for
// again on later paints, so that registering the resources late still shows it.
QImage placeholderPicture()
{
    static std::mutex mutex;
    static QImage picture;
    static bool loaded = false;
    std::lock_guard lock(mutex);
    if (!loaded && QFile::exists(QLatin1String(kPlaceholderPath))) {
        loaded = true;
        const QImage image{QString::fromLatin1(kPlaceholderPath)};
        if (!image.isNull()) picture = forDrawing(image);
    }
    return picture;
}

// Pictures scaled to the pixel size they are drawn at, so that panning and banded painting
// draw them 1:1 instead of scaling a large photo again on every paint. Bounded in bytes; the
// least recently used copies go first.
class ScaledPictures {
public:
    // `source` scaled to cover `size` (aspect-fill, centred, the overhang cut off) when
    // `fill` is set, else stretched to `size`.
    QImage get(const QImage& source, QSize size, bool fill)
    {
        if (source.size() == size) return source;
        const Key key{source.cacheKey(), size.width(), size.height(), fill};
        {
            std::lock_guard lock(m_mutex);
            auto it = m_map.find(key);
            if (it != m_map.end()) {
                m_lru.splice(m_lru.begin(), m_lru, it->second);
                return it->second->second;
            }
        }
        QImage scaled = make(source, size, fill);
        const qint64 bytes = scaled.sizeInBytes();
        if (bytes > kBudget / 4) return scaled;
        std::lock_guard lock(m_mutex);
        if (m_map.count(key)) return scaled;
        m_lru.emplace_front(key, scaled);
        m_map.emplace(key, m_lru.begin());
        m_bytes += bytes;
        while (m_bytes > kBudget && !m_lru.empty()) {
            m_bytes -= m_lru.back().second.sizeInBytes();
            m_map.erase(m_lru.back().first);
            m_lru.pop_back();
        }
        return scaled;
    }

private:
    static constexpr qint64 kBudget = qint64(64) * 1024 * 1024;

    struct Key {
        qint64 image;
        int width;
        int height;
        bool fill;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<qint64>()(k.image) ^ (std::size_t(k.width) * 0x9E3779B1u) ^
                (std::size_t(k.height) << 20) ^ std::size_t(k.fill);
        }
    };

    static QImage make(const QImage& source, QSize size, bool fill)
    {
        QImage from = source;
        if (fill) {
            // The part of the photo that aspect-fill shows: the largest centred piece with the
            // button's proportions.
            const double scale =
                std::max(double(size.width()) / source.width(), double(size.height()) / source.height());
            const int w = std::clamp(int(std::lround(size.width() / scale)), 1, source.width());
            const int h = std::clamp(int(std::lround(size.height() / scale)), 1, source.height());
            from = source.copy((source.width() - w) / 2, (source.height() - h) / 2, w, h);
        }
        return forDrawing(from.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    std::mutex m_mutex;
    std::list<std::pair<Key, QImage>> m_lru;
    std::unordered_map<Key, std::list<std::pair<Key, QImage>>::iterator, KeyHash> m_map;
    qint64 m_bytes = 0;
};

ScaledPictures& scaledPictures()
{
    static ScaledPictures cache;
    return cache;
}

// Paints one list of elements. In the aligned mode (scale and translation only) everything is
// drawn in device pixels with the world transform undone, each rectangle's edges rounded to
// whole pixels; names are drawn in content coordinates so that their layout is the same at
// every scale. Otherwise everything is drawn in content coordinates, smoothly.
class ElementPainter {
public:
    ElementPainter(QPainter& painter, const Canvas& canvas, const PhotoLookup& photos)
        : m_p(painter),
          m_canvas(canvas),
          m_photos(photos),
          m_world(painter.worldTransform())
    {
        const QTransform d = painter.deviceTransform();
        m_aligned = d.type() <= QTransform::TxScale && d.m11() > 0 && d.m22() > 0;
        if (m_aligned) {
            m_device = d;
            // World transform under which device pixels are painted: it cancels the device
            // transform while keeping whatever the device itself adds (a pixel ratio).
            m_deviceWorld = d.inverted() * m_world;
        }
        const double det = std::abs(d.determinant());
        m_pixel = det > 0 ? 1 / std::sqrt(det) : 1;
        m_placeholder = placeholderPicture();
    }

    // Content-space margin that covers any rounding of an element's edges to device pixels.
    double margin() const { return 1 + 2 * m_pixel; }

    void begin(const QRectF& exposed)
    {
        m_p.save();
        m_p.setPen(Qt::NoPen);
        m_p.setRenderHint(QPainter::Antialiasing, !m_aligned);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_p.setRenderHint(QPainter::TextAntialiasing, true);
        if (m_aligned) {
            m_p.setWorldTransform(m_deviceWorld);
            const QRectF d = m_device.mapRect(exposed);
            // Whole pixels, within what a QRect can hold for an exposed area of any size.
            auto pixel = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
            m_p.setClipRect(QRect(QPoint(pixel(std::floor(d.left())), pixel(std::floor(d.top()))),
                                  QPoint(pixel(std::ceil(d.right())) - 1, pixel(std::ceil(d.bottom())) - 1)),
                            Qt::IntersectClip);
        } else {
            m_p.setClipRect(exposed, Qt::IntersectClip);
        }
    }
    void end() { m_p.restore(); }

    // Removes from `ids` (bottom first) the boxes that a photo button later in the list covers
    // with opaque pixels, as every button covers its own box, so that their pixels are not
    // filled twice over.
    void dropCoveredBoxes(std::vector<ElementId>& ids) const
    {
        if (!m_aligned) return;
        struct Key {
            double x, y, w, h;
            bool operator==(const Key&) const = default;
        };
        struct Hash {
            std::size_t operator()(const Key& k) const
            {
                return std::hash<double>()(k.x) ^ (std::hash<double>()(k.y) << 1) ^
                    (std::hash<double>()(k.w) << 2);
            }
        };
        auto keyOf = [this](const Element& e) {
            const QRectF r = place(e.frame);
            return Key{r.x(), r.y(), r.width(), r.height()};
        };
        const auto& elements = m_canvas.elements();
        std::unordered_map<Key, std::size_t, Hash> lastCover;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Element& e = elements[ids[i]];
            if (e.kind == ElementKind::PhotoButton && (opaquePlaceholder() || e.background == Fill::Black))
                lastCover[keyOf(e)] = i;
        }
        if (lastCover.empty()) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Element& e = elements[ids[i]];
            if (e.kind == ElementKind::Box) {
                auto it = lastCover.find(keyOf(e));
                if (it != lastCover.end() && it->second > i) continue;
            }
            ids[kept++] = ids[i];
        }
        ids.resize(kept);
    }

    // Collects the device columns [first, last) that paint() touches, in the aligned mode.
    void recordColumns(std::vector<std::pair<int, int>>* columns) { m_columns = columns; }

    void paint(ElementId id)
    {
        const Element& e = m_canvas.elements()[id];
        switch (e.kind) {
        case ElementKind::Box:
            if (e.background != Fill::None) fill(touch(place(e.frame)), e.background);
            break;
        case ElementKind::Line: {
            // Filled and stroked with a 1-point line: the bar reaches half a point beyond the
            // rectangle on every side.
            const Rect r = e.frame.normalized();
            m_p.fillRect(touch(place({r.x - 0.5, r.y - 0.5, r.width + 1, r.height + 1})), Qt::white);
            break;
        }
        case ElementKind::PhotoButton:
            paintButton(id, e, touch(place(e.frame)));
            break;
        case ElementKind::NamePlate:
            paintPlate(e, touch(place(e.frame)));
            break;
        }
    }

private:
    // Where a content rectangle lands in the coordinates being painted in: whole device pixels
    // (at least one a side for a rectangle that is not empty) in the aligned mode.
    QRectF place(const Rect& r) const
    {
        if (!m_aligned) return QRectF(r.x, r.y, r.width, r.height);
        const double sx = m_device.m11(), sy = m_device.m22();
        const double dx = m_device.dx(), dy = m_device.dy();
        double x0 = std::floor(r.x * sx + dx + 0.5), x1 = std::floor((r.x + r.width) * sx + dx + 0.5);
        double y0 = std::floor(r.y * sy + dy + 0.5), y1 = std::floor((r.y + r.height) * sy + dy + 0.5);
        if (x1 <= x0 && r.width > 0) x1 = x0 + 1;
        if (y1 <= y0 && r.height > 0) y1 = y0 + 1;
        return QRectF(x0, y0, x1 - x0, y1 - y0);
    }

    void fill(const QRectF& r, Fill f)
    {
        if (f != Fill::None) m_p.fillRect(r, fillColor(f));
    }

    void drawPicture(const QRectF& target, const QImage& picture, bool aspectFill)
    {
        if (picture.isNull() || target.isEmpty()) return;
        if (m_aligned) {
            const QSize size(int(target.width()), int(target.height()));
            m_p.drawImage(target.topLeft(), scaledPictures().get(picture, size, aspectFill));
            return;
        }
        if (!aspectFill) {
            m_p.drawImage(target, picture);
            return;
        }
        const double scale = std::max(target.width() / picture.width(), target.height() / picture.height());
        const QSizeF shown(picture.width() * scale, picture.height() * scale);
        m_p.save();
        m_p.setClipRect(target, Qt::IntersectClip);
        m_p.drawImage(QRectF(target.center() - QPointF(shown.width() / 2, shown.height() / 2), shown),
                      picture);
        m_p.restore();
    }

    bool opaquePlaceholder() const { return m_placeholder.format() == QImage::Format_RGB32; }

    QRectF touch(const QRectF& r)
    {
        if (!m_columns) return r;
        if (!m_aligned)
            m_columns->emplace_back(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        else
            m_columns->emplace_back(int(std::floor(r.left())), int(std::ceil(r.right())));
        return r;
    }

    void paintButton(ElementId id, const Element& e, const QRectF& r)
    {
        // An opaque placeholder covers the fill entirely.
        if (!opaquePlaceholder()) fill(r, e.background);
        drawPicture(r, m_placeholder, false);
        if (m_photos) {
            if (const QImage* photo = m_photos(id); photo && !photo->isNull()) drawPicture(r, *photo, true);
        }
        if (e.borderWidth <= 0) return;
        // The border lies inside the frame, over the pictures.
        double bx, by;
        if (m_aligned) {
            bx = std::max(1.0, std::round(e.borderWidth * m_device.m11()));
            by = std::max(1.0, std::round(e.borderWidth * m_device.m22()));
        } else {
            bx = by = e.borderWidth;
        }
        bx = std::min(bx, r.width() / 2);
        by = std::min(by, r.height() / 2);
        m_p.fillRect(QRectF(r.left(), r.top(), r.width(), by), Qt::white);
        m_p.fillRect(QRectF(r.left(), r.bottom() - by, r.width(), by), Qt::white);
        m_p.fillRect(QRectF(r.left(), r.top() + by, bx, r.height() - 2 * by), Qt::white);
        m_p.fillRect(QRectF(r.right() - bx, r.top() + by, bx, r.height() - 2 * by), Qt::white);
    }

    void paintPlate(const Element& e, const QRectF& r)
    {
        fill(r, e.background);
        if (e.text.empty()) return;
        const PlateText text = cachedPlateText(e.text, QSizeF(e.frame.width, e.frame.height));
        if (text.runs.isEmpty()) return;
        m_p.save();
        // The name stays on its plate, whatever its glyphs reach.
        m_p.setClipRect(r, Qt::IntersectClip);
        if (m_aligned) m_p.setWorldTransform(m_world);
        m_p.setPen(Qt::white);
        const QPointF origin(e.frame.x, e.frame.y);
        for (const QGlyphRun& run : text.runs) m_p.drawGlyphRun(origin, run);
        m_p.restore();
    }

    QPainter& m_p;
    const Canvas& m_canvas;
    const PhotoLookup& m_photos;
    QTransform m_world;
    QTransform m_device;
    QTransform m_deviceWorld;
    bool m_aligned = false;
    double m_pixel = 1;
    QImage m_placeholder;
    std::vector<std::pair<int, int>>* m_columns = nullptr;
};

Extent extentOf(const QRectF& r, double margin)
{
    return {r.left() - margin, r.top() - margin, r.right() + margin, r.bottom() + margin};
}

thread_local std::vector<ElementId> t_visible;

void paintVisible(QPainter& painter, const Canvas& canvas, const CanvasIndex& index, const QRectF& exposed,
                  const PhotoLookup& photos, std::vector<std::pair<int, int>>* columns)
{
    if (!exposed.isValid()) return;
    ElementPainter paint(painter, canvas, photos);
    std::vector<ElementId>& visible = t_visible;
    index.query(canvas, extentOf(exposed, paint.margin()), visible);
    if (visible.empty()) return;
    paint.dropCoveredBoxes(visible);
    paint.recordColumns(columns);
    paint.begin(exposed);
    for (ElementId id : visible) paint.paint(id);
    paint.end();
}

}  // namespace

void paintChart(QPainter& painter, const Canvas& canvas, const CanvasIndex& index, const QRectF& exposed,
                const PhotoLookup& photos)
{
    paintVisible(painter, canvas, index, exposed, photos, nullptr);
}

void paintChart(QPainter& painter, const Canvas& canvas, const QRectF& exposed, const PhotoLookup& photos)
{
    paintChart(painter, canvas, CanvasIndex(canvas), exposed, photos);
}

ElementId photoButtonAt(const Canvas& canvas, const CanvasIndex& index, QPointF point)
{
    std::vector<ElementId> near;
    index.query(canvas, {point.x() - 0.5, point.y() - 0.5, point.x() + 0.5, point.y() + 0.5}, near);
    // A frame holds the points of its left and top edges, not of its right and bottom ones.
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        const Element& e = canvas.elements()[*it];
        if (e.kind != ElementKind::PhotoButton) continue;
        const Rect r = e.frame.normalized();
        if (point.x() >= r.x && point.x() < r.x + r.width && point.y() >= r.y && point.y() < r.y + r.height)
            return *it;
    }
    return kNoElement;
}

ElementId photoButtonAt(const Canvas& canvas, QPointF point)
{
    return photoButtonAt(canvas, CanvasIndex(canvas), point);
}

namespace {

bool usable(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 &&
        size.height() > 0;
}

constexpr qint64 kMaxPixels = kMaxPictureBytes / 4;

bool fitsAtFullScale(QSizeF size)
{
    const double w = std::ceil(size.width()), h = std::ceil(size.height());
    return w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= double(kMaxPixels);
}

QSize sizeAt(QSizeF size, double scale)
{
    if (scale >= 1) return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    // Rounded down so that the limits hold; the tiny allowance keeps a side that comes out at
    // exactly the limit from losing a pixel to the rounding of the division.
    auto side = [scale](double points) {
        const double px = std::floor(points * scale + 1e-6);
        return int(std::clamp(px, 1.0, double(kMaxPictureSide)));
    };
    QSize px(side(size.width()), side(size.height()));
    while (qint64(px.width()) * px.height() > kMaxPixels) {
        if (px.width() >= px.height())
            px.rwidth() -= 1;
        else
            px.rheight() -= 1;
    }
    return px;
}

}  // namespace

double chartPictureScale(QSizeF contentSize)
{
    if (!usable(contentSize) || fitsAtFullScale(contentSize)) return 1.0;
    const double w = contentSize.width(), h = contentSize.height();
    return std::min({1.0, kMaxPictureSide / w, kMaxPictureSide / h, std::sqrt(double(kMaxPixels) / w / h)});
}

QSize chartPictureSize(QSizeF contentSize)
{
    if (!usable(contentSize)) return {};
    return sizeAt(contentSize, chartPictureScale(contentSize));
}

void paintChartPictureBand(QImage& band, int top, const Canvas& canvas, const CanvasIndex& index,
                           double scale, const PhotoLookup& photos, PictureColumns* painted)
{
    if (painted) painted->clear();
    if (band.isNull() || !(scale > 0)) return;
    QPainter painter(&band);
    const double ox = canvas.bounds.x, oy = canvas.bounds.y;
    painter.setWorldTransform(QTransform(scale, 0, 0, scale, -ox * scale, -oy * scale - top));
    const QRectF exposed(ox, oy + top / scale, band.width() / scale, band.height() / scale);
    paintVisible(painter, canvas, index, exposed, photos, painted);
    if (!painted || painted->empty()) return;
    // Sorted, widened by a pixel, clipped to the band, and joined where they nearly meet.
    std::sort(painted->begin(), painted->end());
    PictureColumns joined;
    for (auto [first, last] : *painted) {
        first = first == std::numeric_limits<int>::min() ? 0 : std::max(first - 1, 0);
        last = last == std::numeric_limits<int>::max() ? band.width() : std::min(last + 1, band.width());
        if (first >= last) continue;
        if (!joined.empty() && first <= joined.back().second + 16)
            joined.back().second = std::max(joined.back().second, last);
        else
            joined.emplace_back(first, last);
    }
    painted->swap(joined);
}

QImage renderChartPicture(const Canvas& canvas, QSizeF contentSize, const PhotoLookup& photos)
{
    if (!usable(contentSize)) return {};
    double scale = chartPictureScale(contentSize);
    QSize size = sizeAt(contentSize, scale);
    QImage picture = allocateTransparentPicture(size);
    // Memory can run short below the limits; a smaller picture is better than none.
    while (picture.isNull() && (size.width() > 1 || size.height() > 1)) {
        scale /= 2;
        size = sizeAt(contentSize, scale);
        picture = allocateTransparentPicture(size);
    }
    if (picture.isNull()) return {};

    const CanvasIndex index(canvas);
    const PictureBands plan = pictureBands(size);
    // Several threads need photos they may all look up at once.
    const PhotoLookup fetched = plan.threads > 1 ? prefetchedPhotos(canvas, photos) : photos;
    std::atomic<int> next{0};
    uchar* const pixels = picture.bits();
    std::mutex failed;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (int b = next++; b < plan.bands; b = next++) {
                QImage band(pixels + qsizetype(plan.top(b)) * picture.bytesPerLine(), picture.width(),
                            plan.rows(b, size.height()), picture.bytesPerLine(),
                            QImage::Format_ARGB32_Premultiplied);
                paintChartPictureBand(band, plan.top(b), canvas, index, scale, fetched);
            }
        } catch (...) {
            // The other threads stop at their next band; the caller hears of it once all have.
            next = plan.bands;
            std::lock_guard lock(failed);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (int t = 1; t < plan.threads; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those that started, and this one, paint every band.
    }
    work();
    for (auto& h : helpers) h.join();
    if (failure) std::rethrow_exception(failure);
    return picture;
}

}  // namespace chart
