#pragma once
// Pictures as large as cameras take them (and larger), written straight as files without ever
// holding their pixels: a JPEG whose every block is the same flat grey, which any decoder reads
// as the full picture, and a PNG of flat black, whose compressed rows are written once and
// repeated. Both stay within a few megabytes on disk however many pixels they hold.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

#include <cstdint>

namespace testpictures {

inline void put16(QByteArray& out, int value)
{
    out.append(char((value >> 8) & 0xff));
    out.append(char(value & 0xff));
}

inline void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, int(value >> 16));
    put16(out, int(value & 0xffff));
}

// A segment: its marker, then its length (which counts itself) and its content.
inline void segment(QByteArray& out, std::uint8_t marker, const QByteArray& content)
{
    out.append(char(0xff));
    out.append(char(marker));
    put16(out, int(content.size()) + 2);
    out.append(content);
}

// The EXIF block that says how the stored picture is turned (1 upright, 6 a quarter turn
// clockwise, 8 anticlockwise, ...): one entry, the orientation, in big-endian TIFF.
inline QByteArray exifOrientation(int orientation)
{
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08", 14);
    put16(exif, 1);  // entries
    put16(exif, 0x0112);  // orientation
    put16(exif, 3);  // SHORT
    put32(exif, 1);  // one value
    put16(exif, orientation);
    put16(exif, 0);
    put32(exif, 0);  // no further directory
    return exif;
}

// A baseline colour JPEG (4:2:0, as phones write them) of `width` x `height` mid-grey pixels,
// with the EXIF orientation when it is not 0. Each block is coded as "no change, end of
// block": two bits, with a one-code Huffman table for both.
inline QByteArray flatJpeg(int width, int height, int orientation = 0)
{
    QByteArray jpeg("\xff\xd8", 2);
    if (orientation) segment(jpeg, 0xe1, exifOrientation(orientation));
    segment(jpeg, 0xdb, QByteArray(1, '\0') + QByteArray(64, '\1'));
    QByteArray frame(1, char(8));
    put16(frame, height);
    put16(frame, width);
    frame.append(QByteArray("\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00", 10));
    segment(jpeg, 0xc0, frame);
    QByteArray tables;
    for (const char table : {'\x00', '\x10'}) {  // DC 0, AC 0: symbol 0 coded as the bit 0
        tables.append(table);
        tables.append('\1');
        tables.append(QByteArray(15, '\0'));
        tables.append('\0');
    }
    segment(jpeg, 0xc4, tables);
    segment(jpeg, 0xda, QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00", 10));
    // Six blocks of two bits each per 16 x 16 unit.
    const qint64 units = qint64((width + 15) / 16) * ((height + 15) / 16);
    jpeg.append(QByteArray((units * 12 + 7) / 8, '\0'));
    jpeg.append("\xff\xd9", 2);
    return jpeg;
}

inline void pngChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    put32(out, std::uint32_t(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out.append(body);
    put32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

// A greyscale PNG of `width` x `height` black pixels. Rows are compressed a band at a time,
// each band flushed so that it refers to nothing before it: the same band's bytes then serve
// for every band.
inline QByteArray flatPng(int width, int height)
{
    constexpr int kBand = 100;
    const int bandRows = height % kBand == 0 ? kBand : 1;
    const QByteArray band(qsizetype(bandRows) * (width + 1), '\0');  // filter byte 0, black
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray packed(qsizetype(deflateBound(&z, uLong(band.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(band.constData()));
    z.avail_in = uInt(band.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    deflate(&z, Z_FULL_FLUSH);
    packed.truncate(qsizetype(packed.size() - z.avail_out));
    deflateEnd(&z);

    const uLong bandSum =
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(band.constData()), uInt(band.size()));
    uLong sum = adler32(0, nullptr, 0);
    QByteArray stream("\x78\xda", 2);
    for (int row = 0; row < height; row += bandRows) {
        stream.append(packed);
        sum = adler32_combine(sum, bandSum, z_off_t(band.size()));
    }
    stream.append("\x03\x00", 2);  // the last block, empty
    put32(stream, std::uint32_t(sum));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.append(QByteArray("\x08\x00\x00\x00\x00", 5));  // 8 bits, grey, no interlace
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", stream);
    pngChunk(png, "IEND", {});
    return png;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace testpictures
