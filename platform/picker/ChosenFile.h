#pragma once
#include <QImage>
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

// Looks at the file at `path`. Only a regular file is read: a pipe, a device, a socket or a
// folder is no picture, and opening it never waits for a writer. A movie is told by its type;
// anything else is decoded as a picture (within Qt's limit on a picture's memory). Runs on any
// thread.
ChosenFile readChosenFile(const QString& path);

// Reads the file on a worker thread and calls `done` with the result on `context`'s thread,
// unless `context` has been deleted by then. The caller's thread never waits for the file.
void readChosenFileLater(const QString& path, QObject* context, std::function<void(const ChosenFile&)> done);

}  // namespace ui::picker
