#include "platform/picker/ChosenFile.h"

#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPromise>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ui::picker {

QSize neededSize(QSize stored)
{
    if (stored.isEmpty()) return stored;
    const double scale =
        std::min({1.0, double(kNeededShorterSide) / std::min(stored.width(), stored.height()),
                  double(kNeededLongerSide) / std::max(stored.width(), stored.height())});
    if (scale >= 1.0) return stored;
    return QSize(std::max(1, int(std::lround(stored.width() * scale))),
                 std::max(1, int(std::lround(stored.height() * scale))));
}

ChosenFile readChosenFile(const QString& path)
{
    // Opened without waiting: a named pipe would otherwise wait here until something writes
    // to it, which may be never.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Named, so that the reader takes the name's suffix as a hint as it would for the path.
    QFile file(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    if (QMimeDatabase().mimeTypeForFileNameAndData(path, &file).name().startsWith(QLatin1String("video/")))
        return {ChosenFile::Kind::Movie, {}};
    file.seek(0);
    QImageReader reader(&file);
    // Photos from cameras often store their turn apart from their pixels. The reader turns the
    // picture after scaling it, so the scaled size is in the stored picture's own terms, as
    // size() is; scaling both sides by one factor keeps the need the same either way round.
    reader.setAutoTransform(true);
    // A JPEG reader decodes straight at the next eighth of the stored size above the scaled
    // size (at most twice each side, for photos up to eight times the need), then scales: a
    // phone's 48 or 200 MP photo never exists at full size here, and the decode stays within
    // the reader's limit on memory, which this leaves as it is. Other readers decode whole and
    // then scale, within that same limit.
    if (const QSize stored = reader.size(); stored.isValid()) {
        if (const QSize needed = neededSize(stored); needed != stored) reader.setScaledSize(needed);
    }
    QImage picture = reader.read();
    if (picture.isNull()) return {};
    return {ChosenFile::Kind::Picture, std::move(picture)};
}

void readChosenFileLater(const QString& path, QObject* context, std::function<void(const ChosenFile&)> done,
                         std::function<ChosenFile(const QString&)> read)
{
    // The worker holds only the promise: nothing of the caller, which may be gone when the
    // file has been read. The watcher belongs to the context and goes with it.
    auto promise = std::make_shared<QPromise<ChosenFile>>();
    auto* watcher = new QFutureWatcher<ChosenFile>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        const QFuture<ChosenFile> future = watcher->future();
        watcher->deleteLater();
        done(future.resultCount() > 0 ? future.result() : ChosenFile{});
    });
    watcher->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, path, read = std::move(read)] {
        promise->start();
        promise->addResult(read(path));
        promise->finish();
    });
}

}  // namespace ui::picker
