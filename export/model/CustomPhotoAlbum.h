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

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    // Why it failed, in words for the person: the system's reason, or what is in the way; empty
    // when there are none.
    std::string reason;
    bool operator==(const SaveResult&) const = default;
};

// The store looks the album up, asks for access and creates the album once, and then saves
// into the album it recorded. A refusal by the person holds for the rest of the run. Any other
// failure (of the file system, say) does not: the store forgets the album, and the next save
// looks again, so that its outcome is true at that moment. A save that finds its album gone
// has it looked up (and created) again.
class CustomPhotoAlbum : public std::enable_shared_from_this<CustomPhotoAlbum> {
    struct Key {};

public:
    using SaveCompletion = std::function<void(const SaveResult&)>;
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
        bool lookedAgain = false;  // its album was gone once and has been looked for again
    };

    void init();
    // The look-up, the question and the creation, in that order, as far as each is needed.
    void lookUp();
    void print(const std::string& line) const;
    // No album is recorded this time: the saves waiting for one end with `result`. A refusal
    // holds for later saves too; after anything else the next save looks again.
    void giveUp(SaveResult result);
    void queueSave(PendingSave save);
    void performSave(const photos::AssetCollection& album, PendingSave save);
    // The recorded album failed a save: the next one looks it up again.
    void forget(const photos::AssetCollection& album);

    std::shared_ptr<photos::Library> m_library;
    Console m_console;

    // Guards everything below: the library's queue writes it while the main thread reads it.
    mutable std::mutex m_mutex;
    std::optional<photos::AssetCollection> m_assetCollection;
    bool m_refused = false;  // the person refused access
    bool m_lookingUp = false;  // a look-up, question or creation is under way; saves wait for it
    std::vector<PendingSave> m_waiting;
};

}  // namespace capture
