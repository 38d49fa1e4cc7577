#pragma once
// The application's own album in the photo library: found by its title, created (with the
// user's permission) when it is missing, and the place where saved pictures go.
#include "photos/Library.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace capture {

// How a save ended.
enum class SaveOutcome {
    Saved,  // the picture is in the album
    AccessRefused,  // the user did not let us into the photo library
    WriteFailed,  // the album could not be made or the picture could not be written
    LibraryUnwritable,  // the system lets nothing be written there (a read-only folder, no folder)
};

class CustomPhotoAlbum : public std::enable_shared_from_this<CustomPhotoAlbum> {
    struct Key {};

public:
    using SaveCompletion = std::function<void(SaveOutcome)>;
    // Where the store's few log lines go; standard error unless told otherwise.
    using Console = std::function<void(const std::string& line)>;

    // "Davevuve Zezo".
    static const std::string& albumName();
    // The one store of the application, made on first use over the shared photo library.
    static std::shared_ptr<CustomPhotoAlbum> sharedInstance();
    // Replaces the shared store; the next sharedInstance() makes a new one when given
    // nullptr. For tests that need a store made afresh.
    static void setSharedInstance(std::shared_ptr<CustomPhotoAlbum> store);

    // Makes a store over `library` and starts looking for the album: it is recorded at once
    // when it exists, and otherwise created once access is granted. A store without a
    // library reports every save as failed.
    static std::shared_ptr<CustomPhotoAlbum> create(std::shared_ptr<photos::Library> library,
                                                    Console console = {});

    CustomPhotoAlbum(Key, std::shared_ptr<photos::Library> library, Console console);

    std::optional<photos::AssetCollection> fetchAssetCollectionForAlbum();
    void createAlbum();
    // The status argument is not trusted: the library is asked again.
    void requestAuthorizationHandlerWithStatus(photos::AuthorizationStatus status);

    // Adds the picture to the album, now when the album is recorded, or as soon as it is.
    // The completion hears once how it ended: on the library's queue, or at once on the
    // calling thread when the store knows already that no album will come.
    void saveWithImage(photos::Image image, SaveCompletion completion = {});

    std::optional<photos::AssetCollection> assetCollection() const;
    void setAssetCollection(std::optional<photos::AssetCollection> album);

private:
    struct PendingSave {
        photos::Image image;
        SaveCompletion completion;
    };

    void init();
    void print(const std::string& line) const;
    // No album will be recorded: the saves waiting for one end with `outcome`, and so do
    // later ones.
    void giveUp(SaveOutcome outcome);
    void performSave(const photos::AssetCollection& album, PendingSave save);

    std::shared_ptr<photos::Library> m_library;
    Console m_console;

    // Guards everything below: the library's queue writes it while the main thread reads it.
    mutable std::mutex m_mutex;
    std::optional<photos::AssetCollection> m_assetCollection;
    std::optional<SaveOutcome> m_failure;
    std::vector<PendingSave> m_waiting;
};

}  // namespace capture
