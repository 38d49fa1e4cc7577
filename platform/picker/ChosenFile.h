#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QObject;

namespace ui::picker {

// What the file chosen in the photo library turned out to be.
struct ChosenFile {
    enum class Kind {
        Picture,
        Movie,
        NoPicture
    };
    Kind kind = Kind::NoPicture;
    QImage picture;  // the decoded picture, turned upright, for Kind::Picture
};

// The largest picture the picker needs, in pixels: the crop step hands over at most 1024
// pixels a side, and even at its highest zoom (a fifth of the shorter side) a shorter side of
// 2048 still gives about 400, twice what a photo box shows on a high-density screen. The longer
// side may be twice as long, so that a wide picture can still be moved under the square frame;
// a panorama longer than that is read smaller.
inline constexpr int kNeededShorterSide = 2048;
inline constexpr int kNeededLongerSide = 2 * kNeededShorterSide;

// The size a picture of `stored` pixels is read at: scaled down, never up, keeping its
// proportions, until it fits the need above.
QSize neededSize(QSize stored);

// Looks at the file at `path`. Only a regular file is read: a pipe, a device, a socket or a
// folder is no picture, and opening it never waits for a writer. A movie is told by its type;
// anything else is decoded as a picture, at neededSize(), turned upright. A JPEG is decoded
// at that size, however large the photo; a format that can only be decoded whole (PNG, for
// one) is read only when its whole picture stays within Qt's limit on a picture's memory, so
// a small file that unpacks to gigabytes is no picture. Runs on any thread.
ChosenFile readChosenFile(const QString& path);

// Reads the file with `read` on a worker thread and calls `done` with the result on
// `context`'s thread, unless `context` has been deleted by then. The caller's thread never
// waits for the file.
void readChosenFileLater(const QString& path, QObject* context, std::function<void(const ChosenFile&)> done,
                         std::function<ChosenFile(const QString&)> read = readChosenFile);

}  // namespace ui::picker
