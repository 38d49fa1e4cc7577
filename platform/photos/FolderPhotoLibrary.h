#pragma once
// The photo library of this platform: a folder. Albums are its sub-folders, named by their
// titles; a picture is a PNG file with a name of its own, never one that is taken. The folder is
// the user's Pictures folder, or the one the environment variable DZ_PICTURES_DIR names (a
// relative one from the working folder at the start).
#include "photos/Library.h"
#include "photos/SerialQueue.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ui {

// A picture of ours handed to the photo library; it is encoded on the library's queue.
class PhotoImage : public photos::ImageSource {
public:
    explicit PhotoImage(QImage image) : m_image(std::move(image)) {}
    std::vector<std::uint8_t> pngData() const override;

private:
    QImage m_image;
};

// Made with std::make_shared: the access question and the queue hold on to it weakly.
class FolderPhotoLibrary : public photos::Library, public std::enable_shared_from_this<FolderPhotoLibrary> {
public:
    // The user's answer to the access question: true for "OK".
    using Answer = std::function<void(bool allowed)>;
    // Asks the user on the main thread whether pictures may go into `folder`; calls the answer
    // once. The default is an alert over the key window.
    using ConsentPrompt = std::function<void(const QString& folder, Answer answer)>;
    // Writes bytes to a file the way write(2) does; replaceable to simulate a full disk.
    using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
    // Gives a file a second name the way link(2) does, or its name without replacing another
    // the way renameat2(2) with RENAME_NOREPLACE does: 0, or -1 with errno. Replaceable to
    // simulate file systems that offer neither.
    using NamingCall = std::function<int(const char* from, const char* to)>;

    struct Options {
        QString folder;  // empty: defaultFolder()
        QString settingsFile;  // where an "OK" is remembered; empty: the platform's own settings
        ConsentPrompt prompt;  // empty: the alert
        WriteCall write;  // empty: write(2)
        NamingCall renameNoReplace;  // empty: renameat2(2)
        NamingCall link;  // empty: link(2)
    };

    FolderPhotoLibrary();
    explicit FolderPhotoLibrary(Options options);
    ~FolderPhotoLibrary() override;

    // DZ_PICTURES_DIR when it is set, otherwise the desktop's Pictures folder; always absolute.
    static QString defaultFolder();
    // The album the application saves its pictures into, which the access question names as
    // the place they go; set at start-up. Empty (the default): the question names the folder.
    static void setSavedPicturesAlbum(const QString& title);
    // Makes the shared photo library a folder library with the default options, unless one
    // is set already.
    static void installShared();

    QString folder() const { return QString::fromStdString(m_root); }

    photos::AuthorizationStatus authorizationStatus() override;
    void requestAuthorization(AuthorizationHandler handler) override;
    void performChanges(ChangeBlock block, CompletionHandler completion) override;
    std::vector<photos::AssetCollection> fetchAssetCollectionsWithTitle(const std::string& title) override;

    // Waits until the queue has run everything handed to it so far (tests).
    void drain() { m_queue.drain(); }
    // The title names exactly one plain sub-folder: not empty, no "/", not "." or "..".
    static bool isUsableTitle(const std::string& title);

    class Changes;

private:
    void showPrompt();
    void answer(bool allowed, bool remember);
    bool folderUsable() const;
    std::optional<photos::Error> apply(Changes& changes);
    // Writes all bytes with the write call; 0 or the errno of the failure.
    int writeAll(int fd, const std::vector<std::uint8_t>& bytes);
    // Gives the written temporary file `temporary` the first free name in `folder`; 0 or the
    // errno of the failure.
    int nameTheWrittenPicture(const std::string& folder, const std::string& temporary,
                              const std::vector<std::uint8_t>& png);

    std::string m_root;
    QString m_settingsFile;
    ConsentPrompt m_prompt;
    WriteCall m_write;
    NamingCall m_renameNoReplace;
    NamingCall m_link;

    std::mutex m_mutex;
    bool m_granted = false;
    bool m_refused = false;
    bool m_prompting = false;
    std::vector<AuthorizationHandler> m_waiting;
    std::size_t m_serial = 0;

    // Last: it stops (after running what is queued) before the members above go.
    photos::SerialQueue m_queue;
};

}  // namespace ui
