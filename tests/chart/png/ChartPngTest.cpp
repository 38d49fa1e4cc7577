#include "chart/png/ChartPng.h"
#include "chart/png/RowDeflate.h"
#include "resources/Resources.h"
#include "tests/chart/model/ChartFixtures.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <random>

namespace chart {
namespace {

// Raw deflate data inflated with zlib, or an error message.
std::string inflateRaw(const std::string& data)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return "inflateInit2 failed";
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    int status = Z_OK;
    char buffer[1 << 16];
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::string("inflate error ") + std::to_string(status);
    if (z.avail_in != 0) return "data after the end of the stream";
    return out;
}

// One piece of input: bytes given as they are, or a run of zeros given by its length.
struct Part {
    std::string bytes;
    std::size_t zeros = 0;
};

std::string spelled(const std::vector<Part>& parts)
{
    std::string s;
    for (const Part& p : parts) s += p.bytes + std::string(p.zeros, '\0');
    return s;
}

std::string randomBytes(std::size_t n, unsigned seed, int alphabet = 256)
{
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(random() % alphabet);
    return s;
}

std::string pixels(std::size_t count, std::uint32_t pixel)
{
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s.append(reinterpret_cast<const char*>(&pixel), 4);
    return s;
}

TEST(RowDeflate, PiecesInflateToWhatWentInWithItsChecksum)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Part>> pieces;  // one stream, cut into pieces made apart
    };
    const Case cases[] = {
        {"empty", {{}}},
        {"one byte", {{{"x"}}}},
        {"short zero runs", {{{"a", 1}, {"b", 2}, {"c", 3}, {"", 257}, {"d", 258}, {"e", 259}}}},
        {"zeros first", {{{"", 5}, {"z", 0}}}},
        {"long zero run", {{{"\x02", 45400}, {"\x02", 45400}}}},
        {"zeros inside bytes", {{{std::string(1000, '\0') + "abc" + std::string(70000, '\0')}}}},
        {"repeated pixels", {{{pixels(3000, 0xff404040) + pixels(7, 0xff000000) + "\x01\x02\x03"}}}},
        {"repeated bytes", {{{std::string(600, 'q') + std::string(2, 'r') + std::string(3, 's')}}}},
        {"noise, many blocks", {{{randomBytes(300000, 1)}}}},
        {"few symbols", {{{randomBytes(50000, 2, 3)}}}},
        {"three pieces",
         {{{"first", 300}}, {{randomBytes(1000, 3)}, {"", 1000}}, {{pixels(500, 0x80ff0000)}}}},
        {"empty pieces between", {{{"a"}}, {}, {{"b", 10}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string stream, input;
        uLong adler = adler32(0, nullptr, 0);
        RowDeflate z;
        for (std::size_t i = 0; i < k.pieces.size(); ++i) {
            const std::string piece = spelled(k.pieces[i]);
            z.start(stream, i + 1 == k.pieces.size());
            for (const Part& p : k.pieces[i]) {
                z.bytes(reinterpret_cast<const unsigned char*>(p.bytes.data()), p.bytes.size());
                z.zeros(p.zeros);
            }
            z.finish();
            EXPECT_EQ(z.size(), piece.size());
            EXPECT_EQ(z.adler(),
                      adler32(1, reinterpret_cast<const Bytef*>(piece.data()), uInt(piece.size())));
            adler = adler32_combine(adler, z.adler(), z_off_t(piece.size()));
            input += piece;
        }
        EXPECT_EQ(adler, adler32(1, reinterpret_cast<const Bytef*>(input.data()), uInt(input.size())));
        const std::string out = inflateRaw(stream);
        EXPECT_EQ(out.size(), input.size()) << out.substr(0, 100);
        EXPECT_TRUE(out == input);
    }
}

// Rows given in stretches: the bytes between stretches are zeros in the stream, whatever the
// row buffer holds there, and a stretch may repeat an earlier one.
TEST(RowDeflate, RowStretchesReadOnlyTheirOwnBytes)
{
    const std::string box = randomBytes(400, 4, 5);
    std::string row = randomBytes(20000, 5);  // stale bytes everywhere
    struct Stretch {
        std::size_t from, to;
    };
    // The first stretch holds half a box; the stale bytes after it happen to hold the rest,
    // which the later whole boxes must not be matched against.
    const std::vector<Stretch> stretches = {
        {100, 300}, {900, 1300}, {1700, 2100}, {2105, 2300}, {19000, 20000}};
    for (std::size_t k = 0; k < 3; ++k) row.replace(stretches[k].from, box.size(), box);
    row.replace(2105, 195, box.substr(0, 195));
    std::string expected;
    std::string stream;
    RowDeflate z;
    z.start(stream, true);
    for (int r = 0; r < 3; ++r) {
        z.beginRow(reinterpret_cast<const unsigned char*>(row.data()));
        std::size_t done = 0;
        for (const Stretch& s : stretches) {
            z.zeros(s.from - done);
            z.rowStretch(s.from, s.to);
            expected += std::string(s.from - done, '\0') + row.substr(s.from, s.to - s.from);
            done = s.to;
        }
        z.zeros(row.size() - done);
        expected += std::string(row.size() - done, '\0');
        row[19500] ^= 0x55;  // the next row differs
    }
    z.finish();
    EXPECT_EQ(z.adler(), adler32(1, reinterpret_cast<const Bytef*>(expected.data()), uInt(expected.size())));
    EXPECT_TRUE(inflateRaw(stream) == expected);
    // The repeated boxes cost far less than their bytes.
    EXPECT_LT(stream.size(), 3 * (box.size() + 1000 + 300));
}

TEST(RowDeflate, FlatPicturesCompressWell)
{
    // Rows of a transparent picture after filtering: a filter byte and zeros.
    std::string stream;
    RowDeflate z;
    z.start(stream, true);
    const unsigned char up = 2;
    for (int row = 0; row < 1000; ++row) {
        z.bytes(&up, 1);
        z.zeros(4 * 11350);
    }
    z.finish();
    EXPECT_LT(stream.size(), 50'000u);  // from 45 MB
}

// Where two pictures first differ, for the failure message.
std::string firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: %08x != %08x", x, y, a.pixel(x, y),
                              b.pixel(x, y));
                return text;
            }
    return "none";
}

// A PNG holds straight colours; brought back to premultiplied ones they must give the very
// pixels that were painted.
QImage decode(const QByteArray& png)
{
    QImage image;
    image.loadFromData(png, "PNG");
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(BandedPng, DecodesToThePaintedPixels)
{
    // Every alpha and colour, so that the conversion from premultiplied pixels is exercised.
    QImage source(517, 203, QImage::Format_ARGB32);
    std::mt19937 random(7);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, y < 100 ? qRgba(x % 256, y, (x * y) % 256, (x + y) % 256) : uint(random()));
    const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PngSettings settings;
        settings.threads = threads;
        const bool ok = writeBandedPng(
            buffer, source.size(),
            [&](QImage& band, int top, PictureColumns& painted) {
                QPainter p(&band);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(0, -top, premultiplied);
                painted.emplace_back(0, band.width());
            },
            settings);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(decode(buffer.data()) == premultiplied)
            << firstDifference(decode(buffer.data()), premultiplied);
    }
}

// A device that takes the first bytes and then reports a full disk.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override
    {
        if (n > m_room) {
            setErrorString(QStringLiteral("disk full"));
            return -1;
        }
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

TEST(BandedPng, ReportsADeviceThatRefusesTheBytes)
{
    for (qint64 room : {0, 40, 200}) {
        FullDisk disk(room);
        QString error;
        EXPECT_FALSE(writeBandedPng(
            disk, QSize(300, 300),
            [](QImage& band, int, PictureColumns& painted) {
                band.fill(Qt::red);
                painted.emplace_back(0, band.width());
            },
            {}, &error));
        EXPECT_EQ(error, QStringLiteral("disk full"));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(writeBandedPng(buffer, QSize(0, 10), [](QImage&, int, PictureColumns&) {}));
}

class ChartPng : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initApplicationResources(); }
};

// The file chartpng writes holds exactly the picture "Preview" makes, photos included, also
// when the picture is scaled down.
TEST_F(ChartPng, HoldsTheChartPicturePixelForPixel)
{
    const ChartModel m = testing::buildBenchFamily(40);
    const Canvas& c = m.scene.scrollSubview;
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 40));
    QImage translucent(40, 40, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 0, 255, 100));
    std::vector<ElementId> buttons;
    for (std::size_t i = 0; i < c.elements().size(); ++i)
        if (c.elements()[i].attached && c.elements()[i].kind == ElementKind::PhotoButton)
            buttons.push_back(ElementId(i));
    ASSERT_GT(buttons.size(), 20u);
    const PhotoLookup photos = [&](ElementId id) -> const QImage* {
        if (id == buttons[3] || id == buttons[17]) return &photo;
        if (id == buttons[5]) return &translucent;
        return nullptr;
    };
    const QSizeF content(m.scene.scrollviewwidth, m.scene.scrollviewHeight);
    // Painted on three threads, whatever the picture's size and the machine, each with several
    // bands; the picture it is compared with is painted whole.
    PngSettings threads;
    threads.threads = 3;
    // The second size is too wide for one pixel per point (and cuts the chart's lower rows off,
    // which keeps the picture small).
    for (const QSizeF size : {content, QSizeF(content.width() * 10, 400)}) {
        SCOPED_TRACE(size.width());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(writeChartPng(buffer, c, size, photos, threads));
        const QImage written = decode(buffer.data());
        const QImage expected = renderChartPicture(c, size, photos);
        ASSERT_EQ(written.size(), chartPictureSize(size));
        EXPECT_TRUE(written == expected) << firstDifference(written, expected);
    }
}

}  // namespace
}  // namespace chart
