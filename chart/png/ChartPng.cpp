#include "chart/png/ChartPng.h"

#include "chart/png/RowDeflate.h"
#include "chart/render/PictureBands.h"
#include "chart/render/PictureMemory.h"
#include "chart/render/PlateText.h"

#include <QIODevice>
#include <QtGui/qrgb.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace chart {

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const unsigned char kFilterUp = 2;

void putUint32(std::string& out, std::uint32_t v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

// A whole chunk: length, type, data, CRC of type and data.
std::string chunk(const char type[4], const std::string& data)
{
    std::string out;
    out.reserve(data.size() + 12);
    putUint32(out, std::uint32_t(data.size()));
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    putUint32(out, std::uint32_t(crc));
    return out;
}

// Completes a chunk whose data follows eight bytes kept free for its length and type.
void closeChunk(std::string& chunk, const char type[4])
{
    const std::uint32_t length = std::uint32_t(chunk.size() - 8);
    const char head[8] = {char(length >> 24),
                          char(length >> 16),
                          char(length >> 8),
                          char(length),
                          type[0],
                          type[1],
                          type[2],
                          type[3]};
    std::memcpy(chunk.data(), head, 8);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(chunk.size() - 4));
    putUint32(chunk, std::uint32_t(crc));
}

// A premultiplied ARGB32 pixel as PNG's straight R, G, B, A bytes, packed in a word in memory
// order.
inline std::uint32_t straightRgba(QRgb p)
{
    const std::uint32_t a = qAlpha(p);
    if (a == 0) return 0;
    if (a != 255) p = qUnpremultiply(p);
    if constexpr (std::endian::native == std::endian::little)
        return std::uint32_t(qRed(p)) | std::uint32_t(qGreen(p)) << 8 | std::uint32_t(qBlue(p)) << 16 |
            a << 24;
    else
        return std::uint32_t(qRed(p)) << 24 | std::uint32_t(qGreen(p)) << 16 | std::uint32_t(qBlue(p)) << 8 |
            a;
}

// Each byte of `a` minus the same byte of `b`, modulo 256, without borrows between bytes.
inline std::uint32_t byteDifference(std::uint32_t a, std::uint32_t b)
{
    return ((a | 0x80808080u) - (b & 0x7f7f7f7fu)) ^ ((a ^ ~b) & 0x80808080u);
}

inline std::uint32_t load(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store(unsigned char* p, std::uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// A band after filtering and compression: the IDAT chunk to write, and what the zlib stream's
// checksum needs of it.
struct Compressed {
    std::string idat;
    uLong adler = 1;
    std::size_t rawBytes = 0;
};

// Two runs of bytes are equal; short runs, compared often.
inline bool same(const unsigned char* a, const unsigned char* b, std::size_t n)
{
    std::uint64_t difference = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        difference |= x ^ y;
    }
    for (; i < n; ++i) difference |= std::uint64_t(a[i] ^ b[i]);
    return difference == 0;
}

// What one worker keeps between bands: its band of pixels and its row buffers.
//
// Every row is stored as its difference from the row above (PNG's "up" filter), which is zero
// wherever the picture repeats itself downwards: inside boxes, between them, along vertical
// lines. Only the stretches of a row that differ from the row above are converted, filtered
// and compressed; the rest is known to be zero. To filter its first row, a band is painted
// with the row above it (the picture's first row is filtered against a row of zeros).
class BandEncoder {
public:
    BandEncoder(int width, int bandHeight) : m_width(width), m_rowBytes(std::size_t(width) * 4)
    {
        m_band = allocateTransparentPicture(QSize(width, bandHeight + 1));
        // Left uninitialised: only bytes written for the current band are ever read.
        m_previous.reset(new unsigned char[m_rowBytes]);
        m_filtered.reset(new unsigned char[m_rowBytes]);
    }

    bool ok() const { return !m_band.isNull(); }

    Compressed encode(const BandPainter& paint, int top, int rows, bool last)
    {
        // Only the columns the previous band was painted in need clearing: the painter reports
        // where it painted, and outside those columns the band is transparent.
        for (auto [first, end] : m_painted)
            for (int r = 0; r < m_band.height(); ++r)
                std::memset(m_band.scanLine(r) + std::size_t(first) * 4, 0, std::size_t(end - first) * 4);
        const int above = top > 0 ? 1 : 0;
        // A view of the rows to paint: painting into it writes straight into m_band.
        QImage band(m_band.bits(), m_width, rows + above, m_band.bytesPerLine(),
                    QImage::Format_ARGB32_Premultiplied);
        m_painted.clear();
        paint(band, top - above, m_painted);
        tidy(m_painted);

        // The row above the band, converted where it was painted, zero elsewhere.
        if (above) {
            const QRgb* row = reinterpret_cast<const QRgb*>(m_band.constScanLine(0));
            for (auto [first, end] : m_painted)
                for (int x = first; x < end; ++x)
                    store(&m_previous[std::size_t(x) * 4], straightRgba(row[x]));
        } else {
            if (m_zeros.empty()) m_zeros.assign(m_rowBytes, 0);
            for (auto [first, end] : m_painted)
                std::memset(&m_previous[std::size_t(first) * 4], 0, std::size_t(end - first) * 4);
        }

        // The IDAT chunk is built in place: length and type first, filled in at the end.
        Compressed result;
        result.idat.reserve(16 * 1024);
        result.idat.append(8, '\0');
        RowDeflate& z = m_deflate;
        z.start(result.idat, last);
        constexpr std::size_t kBlock = 64;
        for (int r = 0; r < rows; ++r) {
            const unsigned char* row = m_band.constScanLine(r + above);
            const unsigned char* up = above || r > 0 ? m_band.constScanLine(r + above - 1) : m_zeros.data();
            z.bytes(&kFilterUp, 1);
            z.beginRow(m_filtered.get());
            std::size_t done = 0;
            for (auto [first, end] : m_painted) {
                const std::size_t spanEnd = std::size_t(end) * 4;
                std::size_t k = std::size_t(first) * 4;
                while (k < spanEnd) {
                    std::size_t next = std::min(k + kBlock, spanEnd);
                    if (same(row + k, up + k, next - k)) {
                        k = next;
                        continue;
                    }
                    const std::size_t from = k;
                    do {
                        k = next;
                        next = std::min(k + kBlock, spanEnd);
                    } while (k < spanEnd && !same(row + k, up + k, next - k));
                    // [from, k) differs from the row above.
                    z.zeros(from - done);
                    const QRgb* pixels = reinterpret_cast<const QRgb*>(row);
                    for (std::size_t i = from; i < k; i += 4) {
                        const std::uint32_t straight = straightRgba(pixels[i / 4]);
                        store(&m_filtered[i], byteDifference(straight, load(&m_previous[i])));
                        store(&m_previous[i], straight);
                    }
                    z.rowStretch(from, k);
                    done = k;
                }
            }
            z.zeros(m_rowBytes - done);
        }
        z.finish();
        result.adler = z.adler();
        result.rawBytes = z.size();
        closeChunk(result.idat, "IDAT");
        return result;
    }

private:
    // Clipped to the band, sorted, overlaps joined.
    void tidy(PictureColumns& columns) const
    {
        for (auto& [first, end] : columns) {
            first = std::clamp(first, 0, m_width);
            end = std::clamp(end, 0, m_width);
        }
        std::sort(columns.begin(), columns.end());
        PictureColumns joined;
        for (auto [first, end] : columns) {
            if (first >= end) continue;
            if (!joined.empty() && first <= joined.back().second)
                joined.back().second = std::max(joined.back().second, end);
            else
                joined.emplace_back(first, end);
        }
        columns.swap(joined);
    }

    int m_width;
    std::size_t m_rowBytes;
    QImage m_band;
    // The converted row above, where it was painted; the filtered row; a row of zeros above the
    // picture's first row.
    std::unique_ptr<unsigned char[]> m_previous;
    std::unique_ptr<unsigned char[]> m_filtered;
    std::vector<unsigned char> m_zeros;
    RowDeflate m_deflate;
    PictureColumns m_painted;
};

bool put(QIODevice& device, const std::string& bytes, QString* error)
{
    if (device.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())) return true;
    if (error) *error = device.errorString();
    return false;
}

}  // namespace

bool writeBandedPng(QIODevice& device, QSize size, const BandPainter& paint, const PngSettings& settings,
                    QString* error)
{
    if (size.isEmpty()) {
        if (error) *error = QStringLiteral("the picture is empty");
        return false;
    }
    const int width = size.width(), height = size.height();
    const PictureBands plan = pictureBands(size, settings.threads);
    const int bandHeight = plan.bandHeight, bands = plan.bands, workers = plan.threads;

    std::string head(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
    std::string ihdr;
    putUint32(ihdr, std::uint32_t(width));
    putUint32(ihdr, std::uint32_t(height));
    ihdr += char(8);  // bits per channel
    ihdr += char(6);  // RGBA
    ihdr += char(0);  // deflate
    ihdr += char(0);  // adaptive filters
    ihdr += char(0);  // no interlace
    head += chunk("IHDR", ihdr);
    // The zlib stream's header (32K window, fastest compression) in an IDAT chunk of its own.
    head += chunk("IDAT", std::string("\x78\x01", 2));
    if (!put(device, head, error)) return false;

    // Bands are handed out in order, those to be painted late last. Bands are written in order:
    // in plain order a worker waits when it is too far ahead of the writer, so that at most
    // `window` compressed bands wait in memory.
    std::vector<int> sequence;
    sequence.reserve(std::size_t(bands));
    std::vector<int> late;
    for (int b = 0; b < bands; ++b) {
        if (settings.paintLate && settings.paintLate(plan.top(b), plan.rows(b, height)))
            late.push_back(b);
        else
            sequence.push_back(b);
    }
    sequence.insert(sequence.end(), late.begin(), late.end());
    const int window = late.empty() ? workers * 2 : bands;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Compressed>> done{std::size_t(bands)};
    int next = 0;
    int written = 0;
    bool stop = false;
    bool broken = false;

    // The first exception of a worker (out of memory), handed on to the caller once every
    // thread has stopped.
    std::exception_ptr failure;
    auto work = [&] {
        try {
            BandEncoder encoder(width, bandHeight);
            if (!encoder.ok()) throw std::bad_alloc();
            for (;;) {
                int b;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stop || next >= bands || next < written + window; });
                    if (stop || next >= bands) return;
                    b = sequence[std::size_t(next++)];
                }
                Compressed c = encoder.encode(paint, plan.top(b), plan.rows(b, height), b == bands - 1);
                std::lock_guard lock(mutex);
                done[std::size_t(b)] = std::move(c);
                changed.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            broken = stop = true;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    // Whatever leaves this function, the workers stop and are joined first.
    struct Joiner {
        std::vector<std::thread>& pool;
        std::function<void()> stopAll;
        void finish()
        {
            stopAll();
            for (auto& t : pool) t.join();
            pool.clear();
        }
        ~Joiner() { finish(); }
    } joiner{pool, [&] {
                 std::lock_guard lock(mutex);
                 stop = true;
                 changed.notify_all();
             }};
    pool.reserve(std::size_t(workers));
    try {
        for (int t = 0; t < workers; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // The system would not start another thread (memory or thread limits): the threads
        // that did start do the work.
    }

    if (settings.meanwhile) settings.meanwhile();
    // Not a single thread: every band is painted here, in order.
    std::optional<BandEncoder> own;
    if (pool.empty()) {
        own.emplace(width, bandHeight);
        if (!own->ok()) throw std::bad_alloc();
    }
    bool ok = true;
    uLong adler = adler32(0, nullptr, 0);
    for (int b = 0; b < bands && ok; ++b) {
        Compressed c;
        if (own) {
            c = own->encode(paint, plan.top(b), plan.rows(b, height), b == bands - 1);
        } else {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done[std::size_t(b)].has_value() || broken; });
            if (broken) break;
            c = std::move(*done[std::size_t(b)]);
            done[std::size_t(b)].reset();
            written = b + 1;
            changed.notify_all();
        }
        adler = adler32_combine(adler, c.adler, z_off_t(c.rawBytes));
        ok = put(device, c.idat, error);
    }
    joiner.finish();
    if (failure) std::rethrow_exception(failure);
    if (!ok) return false;

    std::string trailer;
    putUint32(trailer, std::uint32_t(adler));
    std::string tail = chunk("IDAT", trailer) + chunk("IEND", {});
    return put(device, tail, error);
}

bool writeChartPng(QIODevice& device, const Canvas& canvas, QSizeF contentSize, const PhotoLookup& photos,
                   const PngSettings& settings, QString* error)
{
    const QSize size = chartPictureSize(contentSize);
    if (size.isEmpty()) {
        if (error) *error = QStringLiteral("the chart has no area to draw");
        return false;
    }
    const double scale = chartPictureScale(contentSize);
    const CanvasIndex index(canvas);
    const PhotoLookup fetched = prefetchedPhotos(canvas, photos);
    PngSettings schedule = settings;
    // Loading the font database takes as long as painting a whole picture: the bands without a
    // name are painted meanwhile.
    std::vector<ElementId> near;
    schedule.paintLate = [&](int top, int rows) {
        const double margin = 2 / scale;
        const double y = canvas.bounds.y + top / scale;
        index.query(canvas, {-1e300, y - margin, 1e300, y + rows / scale + margin}, near);
        for (ElementId id : near) {
            const Element& e = canvas.elements()[id];
            if (e.kind == ElementKind::NamePlate && !e.text.empty()) return true;
        }
        return false;
    };
    schedule.meanwhile = [] { layoutPlateText(QStringLiteral("Ag"), QSizeF(100, 20)); };
    return writeBandedPng(
        device, size,
        [&](QImage& band, int top, PictureColumns& painted) {
            paintChartPictureBand(band, top, canvas, index, scale, fetched, &painted);
        },
        schedule, error);
}

}  // namespace chart
