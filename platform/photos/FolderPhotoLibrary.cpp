#include "platform/photos/FolderPhotoLibrary.h"

#include "platform/AlertController.h"
#include "platform/Application.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

std::vector<std::uint8_t> PhotoImage::pngData() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (m_image.isNull() || !buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "png");
    if (!writer.write(m_image)) return {};
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

namespace {

std::string errorText(int error)
{
    char buffer[256];
    // The GNU variant returns the message, which may or may not be in the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folder and whatever is missing above it. Returns 0, or the errno of the mkdir that
// failed and in `failedAt` the folder it could not make (EEXIST: something else has its name).
int makeFolders(const std::string& path, std::string* failedAt)
{
    if (isDirectory(path)) return 0;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int failure = makeFolders(path.substr(0, slash), failedAt)) return failure;
    }
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    // The look that follows sets errno of its own (a dangling link answers ENOENT there).
    const int failure = errno;
    if (failure == EEXIST && isDirectory(path)) return 0;
    *failedAt = path;
    return failure;
}

std::string nameIn(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// Why a folder could not be made, for the log and for the person.
photos::Error folderError(int failure, const std::string& path, const char* what)
{
    photos::Error error{"cannot make the folder " + path + ": " + errorText(failure), errorText(failure)};
    if (failure == EEXIST)
        error.reason = "a file named \u201c" + nameIn(path) + "\u201d is where " + what + " should be";
    return error;
}

void syncFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A picture is written under a hidden temporary name first: the prefix and six letters or
// digits that mkostemp puts in place of the X's.
constexpr char kTemporaryPattern[] = ".dz-XXXXXX";
constexpr std::size_t kTemporaryPrefix = 4;

bool isTemporaryName(std::string_view name)
{
    if (name.size() != sizeof kTemporaryPattern - 1 ||
        name.substr(0, kTemporaryPrefix) != std::string_view(kTemporaryPattern, kTemporaryPrefix))
        return false;
    return std::all_of(name.begin() + kTemporaryPrefix, name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// A temporary file that a save left behind when the program was killed in the middle. A
// running save holds its file locked from the moment it makes it until it has its real name;
// the age covers the instant between the two, and file systems without locks.
constexpr std::time_t kStaleAfterSeconds = 5 * 60;

void removeStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    const int dirFd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : names) {
        // Not through a link, and without waiting on a pipe that has the name.
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        const bool ours = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            opened.st_uid == ::geteuid() && now - opened.st_mtime > kStaleAfterSeconds;
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            (void)::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// A picture's file name: when it was saved, and a number when that second is taken.
std::string fileNameFor(std::time_t when, int attempt)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "IMG_%Y%m%d_%H%M%S", &local);
    return std::string(stamp) + (attempt > 0 ? "_" + std::to_string(attempt + 1) : std::string()) + ".png";
}

// A folder named relative to the working folder, named from the root; empty stays empty.
QString absolute(const QString& folder)
{
    return folder.isEmpty() ? folder : QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

QString settingsKey(const std::string& root)
{
    return QStringLiteral("access/") +
        QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(root)));
}

std::unique_ptr<QSettings> openSettings(const QString& file)
{
    if (!file.isEmpty()) return std::make_unique<QSettings>(file, QSettings::IniFormat);
    // Filed under the application's name, as its own settings would be.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QCoreApplication::applicationName(), QStringLiteral("photo-library"));
}

QString& savedPicturesAlbum()
{
    static QString title;
    return title;
}

// The question over whatever the key window shows on top.
void askInWindow(const QString& folder, FolderPhotoLibrary::Answer answer)
{
    Window* window = Application::sharedApplication().keyWindow();
    ViewController* top = window ? window->visibleViewController() : nullptr;
    if (!top) {
        answer(false);
        return;
    }
    auto alert = AlertController::alertControllerWithTitle(
        QStringLiteral("Allow “%1” to add pictures to your Pictures folder?")
            .arg(QGuiApplication::applicationDisplayName()),
        QStringLiteral("Saved pictures go into %1.").arg(folder));
    alert->addAction(AlertAction::actionWithTitle(QStringLiteral("Don't Allow"), AlertActionStyle::Cancel,
                                                  [answer](const AlertAction&) { answer(false); }));
    alert->addAction(AlertAction::actionWithTitle(QStringLiteral("OK"), AlertActionStyle::Default,
                                                  [answer](const AlertAction&) { answer(true); }));
    top->presentViewController(std::move(alert), true);
}

}  // namespace

// What one change block asked for; carried out by apply() after the block.
class FolderPhotoLibrary::Changes : public photos::ChangeRequests {
public:
    struct Asset {
        std::string id;
        photos::Image image;
        std::string album;  // empty: the library's own folder
    };
    class AlbumChange : public photos::AssetCollectionChangeRequest {
    public:
        AlbumChange(Changes* changes, std::string album) : m_changes(changes), m_album(std::move(album)) {}
        void addAssets(const std::vector<photos::ObjectPlaceholder>& assets) override
        {
            for (const auto& placeholder : assets) {
                for (Asset& a : m_changes->assets) {
                    if (a.id == placeholder.localIdentifier && a.album.empty()) a.album = m_album;
                }
            }
        }

    private:
        Changes* m_changes;
        std::string m_album;
    };

    Changes(FolderPhotoLibrary* library) : m_library(library) {}

    void creationRequestForAssetCollectionWithTitle(const std::string& title) override
    {
        albums.push_back(title);
    }
    photos::AssetChangeRequest creationRequestForAssetFromImage(const photos::Image& image) override
    {
        if (!image) return {};
        std::string id;
        {
            const std::lock_guard<std::mutex> lock(m_library->m_mutex);
            id = "asset-" + std::to_string(++m_library->m_serial);
        }
        assets.push_back(Asset{id, image, {}});
        return {photos::ObjectPlaceholder{id}};
    }
    photos::AssetCollectionChangeRequest* changeRequestForAssetCollection(
        const photos::AssetCollection& album) override
    {
        const std::string& title = album.localIdentifier;
        if (!isUsableTitle(title) || !isDirectory(m_library->m_root + "/" + title)) return nullptr;
        albumChanges.emplace_back(this, title);
        return &albumChanges.back();
    }

    std::vector<std::string> albums;
    std::vector<Asset> assets;
    std::deque<AlbumChange> albumChanges;

private:
    FolderPhotoLibrary* m_library;
};

FolderPhotoLibrary::FolderPhotoLibrary() : FolderPhotoLibrary(Options{}) {}

FolderPhotoLibrary::FolderPhotoLibrary(Options options)
    : m_root(QFile::encodeName(absolute(options.folder.isEmpty() ? defaultFolder() : options.folder))
                 .toStdString()),
      m_settingsFile(std::move(options.settingsFile)),
      m_prompt(options.prompt ? std::move(options.prompt) : ConsentPrompt(askInWindow)),
      m_write(options.write ? std::move(options.write)
                            : WriteCall([](int fd, const void* data, std::size_t size) {
                                  return ::write(fd, data, size);
                              })),
      m_renameNoReplace(options.renameNoReplace
                            ? std::move(options.renameNoReplace)
                            : NamingCall([](const char* from, const char* to) {
                                  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
                              })),
      m_link(options.link ? std::move(options.link) : NamingCall(::link))
{
    while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
    m_granted =
        openSettings(m_settingsFile)->value(settingsKey(m_root)).toString() == QLatin1String("granted");
}

FolderPhotoLibrary::~FolderPhotoLibrary() = default;

QString FolderPhotoLibrary::defaultFolder()
{
    const QString overridden = qEnvironmentVariable("DZ_PICTURES_DIR");
    if (!overridden.isEmpty()) return absolute(overridden);
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void FolderPhotoLibrary::setSavedPicturesAlbum(const QString& title)
{
    savedPicturesAlbum() = title;
}

void FolderPhotoLibrary::installShared()
{
    if (!sharedPhotoLibrary()) setSharedPhotoLibrary(std::make_shared<FolderPhotoLibrary>());
}

bool FolderPhotoLibrary::isUsableTitle(const std::string& title)
{
    return !title.empty() && title != "." && title != ".." && title.find('/') == std::string::npos &&
        title.find('\0') == std::string::npos && title.size() <= 255;
}

bool FolderPhotoLibrary::folderUsable() const
{
    // The folder itself, or the nearest folder above it that exists, when it is still to be
    // made, must take new files.
    std::string path = m_root;
    for (;;) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
        if (errno != ENOENT) return false;
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) return false;
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}

photos::AuthorizationStatus FolderPhotoLibrary::authorizationStatus()
{
    if (m_root.empty() || !folderUsable()) return photos::AuthorizationStatus::Restricted;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_refused) return photos::AuthorizationStatus::Denied;
    if (m_granted) return photos::AuthorizationStatus::Authorized;
    return photos::AuthorizationStatus::NotDetermined;
}

void FolderPhotoLibrary::requestAuthorization(AuthorizationHandler handler)
{
    const photos::AuthorizationStatus status = authorizationStatus();
    if (status != photos::AuthorizationStatus::NotDetermined) {
        m_queue.async([handler = std::move(handler), status] {
            if (handler) handler(status);
        });
        return;
    }
    bool ask = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(std::move(handler));
        ask = !m_prompting;
        m_prompting = true;
    }
    if (!ask) return;
    // The question is a window of the main thread, asked from its event loop, never from
    // inside the caller.
    std::weak_ptr<FolderPhotoLibrary> weak = weak_from_this();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        answer(false, false);
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [weak] {
            if (auto self = weak.lock()) self->showPrompt();
        },
        Qt::QueuedConnection);
}

void FolderPhotoLibrary::showPrompt()
{
    std::weak_ptr<FolderPhotoLibrary> weak = weak_from_this();
    auto answered = std::make_shared<bool>(false);
    // Where saved pictures go: the application's album in the folder, when it has said which.
    const QString album = savedPicturesAlbum();
    m_prompt(album.isEmpty() ? folder() : folder() + QLatin1Char('/') + album,
             [weak, answered](bool allowed) {
                 if (*answered) return;
                 *answered = true;
                 if (auto self = weak.lock()) self->answer(allowed, true);
             });
}

void FolderPhotoLibrary::answer(bool allowed, bool remember)
{
    if (allowed && remember) {
        auto settings = openSettings(m_settingsFile);
        settings->setValue(settingsKey(m_root), QStringLiteral("granted"));
        settings->sync();
    }
    std::vector<AuthorizationHandler> waiting;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (allowed) m_granted = true;
        // A refusal holds until the application quits; the next start asks again.
        if (!allowed && remember) m_refused = true;
        m_prompting = false;
        waiting.swap(m_waiting);
    }
    photos::AuthorizationStatus status = authorizationStatus();
    if (!allowed && status == photos::AuthorizationStatus::NotDetermined)
        status = photos::AuthorizationStatus::Denied;
    for (AuthorizationHandler& handler : waiting) {
        m_queue.async([handler = std::move(handler), status] {
            if (handler) handler(status);
        });
    }
}

std::vector<photos::AssetCollection> FolderPhotoLibrary::fetchAssetCollectionsWithTitle(
    const std::string& title)
{
    // Without access the library shows nothing, as it lets nothing be written.
    if (authorizationStatus() != photos::AuthorizationStatus::Authorized) return {};
    if (!isUsableTitle(title) || !isDirectory(m_root + "/" + title)) return {};
    return {photos::AssetCollection{title, title}};
}

void FolderPhotoLibrary::performChanges(ChangeBlock block, CompletionHandler completion)
{
    // The queue is the library's last member: it runs what is queued before the rest goes.
    FolderPhotoLibrary* self = this;
    m_queue.async([self, block = std::move(block), completion = std::move(completion)] {
        Changes changes(self);
        if (block) block(changes);
        const std::optional<photos::Error> error = self->apply(changes);
        if (completion) completion(!error, error);
    });
}

std::optional<photos::Error> FolderPhotoLibrary::apply(Changes& changes)
{
    if (changes.albums.empty() && changes.assets.empty()) return std::nullopt;
    if (authorizationStatus() != photos::AuthorizationStatus::Authorized) {
        return photos::Error{"no access to the photo library folder " + m_root, {}};
    }
    std::string failedAt;
    if (const int failure = makeFolders(m_root, &failedAt)) return folderError(failure, failedAt, "a folder");
    for (const std::string& title : changes.albums) {
        if (!isUsableTitle(title)) return photos::Error{"\"" + title + "\" cannot be an album's name", {}};
        if (const int failure = makeFolders(m_root + "/" + title, &failedAt))
            return folderError(failure, failedAt,
                               failedAt == m_root + "/" + title ? "the album folder" : "a folder");
    }

    // Every picture is written in full under a temporary name first; only when all of them
    // are on disk do they get their real names, each a name nobody has taken.
    // Each temporary file stays locked (through a second descriptor, open until the end) while
    // it is ours, so that another run tidying the folder leaves it alone.
    struct Written {
        std::string folder;
        std::string temporary;
        std::vector<std::uint8_t> png;
        int lock = -1;
    };
    std::vector<Written> written;
    const auto release = [&written](std::size_t from, bool remove) {
        for (std::size_t i = from; i < written.size(); ++i) {
            if (remove) ::unlink(written[i].temporary.c_str());
            if (written[i].lock >= 0) ::close(written[i].lock);
            written[i].lock = -1;
        }
    };
    auto discard = [&release] { release(0, true); };
    const auto failed = [](const std::string& what, int failure) {
        return photos::Error{what + ": " + errorText(failure), errorText(failure)};
    };
    std::vector<std::string> tidied;
    for (const Changes::Asset& asset : changes.assets) {
        std::vector<std::uint8_t> png = asset.image->pngData();
        if (png.empty()) {
            discard();
            return photos::Error{"the picture could not be encoded", "the picture could not be encoded"};
        }
        const std::string folder = asset.album.empty() ? m_root : m_root + "/" + asset.album;
        if (std::find(tidied.begin(), tidied.end(), folder) == tidied.end()) {
            removeStaleTemporaries(folder);
            tidied.push_back(folder);
        }
        std::string temporary = folder + "/" + kTemporaryPattern;
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            const int failure = errno;
            discard();
            return failed("cannot write in " + folder, failure);
        }
        // A file system without locks still gets the picture; only the tidying relies on age.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        written.push_back({folder, temporary, {}, ::fcntl(fd, F_DUPFD_CLOEXEC, 0)});
        // Temporary files start private; a picture is readable like any other file.
        (void)::fchmod(fd, 0644);
        int failure = writeAll(fd, png);
        if (!failure && ::fsync(fd) != 0) failure = errno;
        if (::close(fd) != 0 && !failure) failure = errno;
        if (failure) {
            discard();
            return failed("cannot write the picture in " + folder, failure);
        }
        written.back().png = std::move(png);
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        const Written& w = written[i];
        if (const int failure = nameTheWrittenPicture(w.folder, w.temporary, w.png)) {
            release(0, false);
            release(i, true);
            return failed("cannot name the picture in " + w.folder, failure);
        }
        syncFolder(w.folder);
    }
    release(0, false);
    return std::nullopt;
}

int FolderPhotoLibrary::writeAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = m_write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int FolderPhotoLibrary::nameTheWrittenPicture(const std::string& folder, const std::string& temporary,
                                              const std::vector<std::uint8_t>& png)
{
    const std::time_t now = std::time(nullptr);
    for (int attempt = 0;; ++attempt) {
        const std::string target = folder + "/" + fileNameFor(now, attempt);
        if (m_renameNoReplace(temporary.c_str(), target.c_str()) == 0) return 0;
        if (errno == EEXIST) continue;
        // A file system that cannot rename without replacing may still link without it.
        if (errno != EINVAL && errno != ENOSYS) return errno;
        if (m_link(temporary.c_str(), target.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return 0;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
        // Neither (many network and cloud folders): the picture is written once more, under a
        // name made only if nobody has it. Half a picture may stay there if the program is
        // killed meanwhile; an existing one is never replaced.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        int failure = writeAll(fd, png);
        if (!failure && ::fsync(fd) != 0) failure = errno;
        if (::close(fd) != 0 && !failure) failure = errno;
        if (failure) {
            ::unlink(target.c_str());
            return failure;
        }
        ::unlink(temporary.c_str());
        return 0;
    }
}

}  // namespace ui
