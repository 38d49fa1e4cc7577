/*
 * Keeps one album in the photo library and sends picture saves into it. create() builds the store
 * and runs init(), which marks a look-up under way and calls lookUp(): fetch by title, else ask
 * for access, else create the album through a library change. Saves go through queueSave(), which
 * saves at once into a recorded album, answers at once after a refusal, or parks the save in
 * m_waiting until setAssetCollection() flushes it or giveUp() fails it. m_mutex guards the
 * recorded album, the flags and the queue, and completions run with it released.
 */
#include "export/model/CustomPhotoAlbum.h"

#include <cstdio>
#include <utility>

namespace capture {
namespace {
// Guards g_shared only; each store guards its own state with m_mutex.
std::mutex g_sharedMutex;
std::shared_ptr<CustomPhotoAlbum> g_shared;
}  // namespace

const std::string& CustomPhotoAlbum::albumName()
{
    static const std::string name = "Davevuve Zezo";
    return name;
}

std::shared_ptr<CustomPhotoAlbum> CustomPhotoAlbum::sharedInstance()
{
    const std::lock_guard<std::mutex> lock(g_sharedMutex);
    // create() runs under this lock, so two first callers on different threads get one store.
    if (!g_shared) g_shared = create(photos::Library::sharedPhotoLibrary());
    return g_shared;
}

void CustomPhotoAlbum::setSharedInstance(std::shared_ptr<CustomPhotoAlbum> store)
{
    const std::lock_guard<std::mutex> lock(g_sharedMutex);
    g_shared = std::move(store);
}

std::shared_ptr<CustomPhotoAlbum> CustomPhotoAlbum::create(std::shared_ptr<photos::Library> library,
                                                           Console console)
{
    // Key is private, so only this path builds a store, and it does so through make_shared,
    // because lookUp() takes weak_from_this(), which would be empty on an object not owned by a
    // shared_ptr.
    auto store = std::make_shared<CustomPhotoAlbum>(Key{}, std::move(library), std::move(console));
    store->init();
    return store;
}

CustomPhotoAlbum::CustomPhotoAlbum(Key, std::shared_ptr<photos::Library> library, Console console)
    : m_library(std::move(library)),
      m_console(std::move(console))
{}

void CustomPhotoAlbum::init()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Set before lookUp() so a save queued meanwhile waits in m_waiting instead of starting a
        // second look-up.
        m_lookingUp = true;
    }
    lookUp();
}

void CustomPhotoAlbum::lookUp()
{
    // With no library no album can come: waiting saves end as WriteFailed, and each later save
    // tries again and fails the same way.
    if (!m_library) {
        giveUp({SaveOutcome::WriteFailed, {}});
        return;
    }
    // An existing album is recorded and flushes any waiting saves without asking for access.
    if (auto album = fetchAssetCollectionForAlbum()) {
        setAssetCollection(std::move(album));
        return;
    }
    using photos::AuthorizationStatus;
    if (m_library->authorizationStatus() != AuthorizationStatus::Authorized) {
        m_library->requestAuthorization([](AuthorizationStatus) {});
    }
    // The status is read again after the first request, so access already granted by then leads
    // straight to creation.
    if (m_library->authorizationStatus() == AuthorizationStatus::Authorized) {
        createAlbum();
        return;
    }
    // Undecided (the question above is still open) or refused: the album comes, if at all,
    // from the answer.
    std::weak_ptr<CustomPhotoAlbum> weak = weak_from_this();
    // The weak pointer lets the store end before the answer arrives; an answer for a store that is
    // gone does nothing.
    m_library->requestAuthorization([weak](AuthorizationStatus status) {
        if (auto self = weak.lock()) self->requestAuthorizationHandlerWithStatus(status);
    });
}

std::optional<photos::AssetCollection> CustomPhotoAlbum::fetchAssetCollectionForAlbum()
{
    if (!m_library) return std::nullopt;
    std::vector<photos::AssetCollection> found = m_library->fetchAssetCollectionsWithTitle(albumName());
    if (found.empty()) return std::nullopt;
    // With several albums of that title, the first one the library returns is used.
    return found.front();
}

void CustomPhotoAlbum::createAlbum()
{
    if (!m_library) return;
    std::weak_ptr<CustomPhotoAlbum> weak = weak_from_this();
    m_library->performChanges(
        [](photos::ChangeRequests& changes) {
            changes.creationRequestForAssetCollectionWithTitle(albumName());
        },
        [weak](bool success, const std::optional<photos::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (!success) {
                self->print("error " + (error ? error->description : std::string("(null)")));
                self->giveUp({SaveOutcome::WriteFailed, error ? error->reason : std::string()});
                return;
            }
            // The completion does not get the new collection, so it is fetched again by title.
            if (auto album = self->fetchAssetCollectionForAlbum()) {
                self->setAssetCollection(std::move(album));
            } else {
                self->giveUp({SaveOutcome::WriteFailed, {}});
            }
        });
}

void CustomPhotoAlbum::requestAuthorizationHandlerWithStatus(photos::AuthorizationStatus /*status*/)
{
    const photos::AuthorizationStatus now =
        m_library ? m_library->authorizationStatus() : photos::AuthorizationStatus::Restricted;
    if (now == photos::AuthorizationStatus::Authorized) {
        createAlbum();
        return;
    }
    print("should really prompt the user to let them know it's failed");
    // Restricted is the system's doing, not the person's: nobody was asked.
    giveUp({now == photos::AuthorizationStatus::Restricted ? SaveOutcome::LibraryUnwritable
                                                           : SaveOutcome::AccessRefused,
            {}});
}

void CustomPhotoAlbum::saveWithImage(photos::Image image, SaveCompletion completion)
{
    queueSave(PendingSave{std::move(image), std::move(completion)});
}

void CustomPhotoAlbum::queueSave(PendingSave save)
{
    // The choice is made under the lock but acted on after it, so performSave, completions and
    // lookUp run with m_mutex released.
    std::optional<photos::AssetCollection> album;
    bool refused = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_assetCollection) {
            album = m_assetCollection;
        } else if (m_refused) {
            refused = true;
        } else {
            m_waiting.push_back(std::move(save));
            // After a failure that was not a refusal nothing is under way: this save looks again.
            if (m_lookingUp) return;
            // This save becomes the one that starts the next look-up.
            m_lookingUp = true;
        }
    }
    if (album) {
        performSave(*album, std::move(save));
    } else if (refused) {
        // After a refusal every later save hears AccessRefused here, on the calling thread,
        // without touching the library.
        if (save.completion) save.completion({SaveOutcome::AccessRefused, {}});
    } else {
        lookUp();
    }
}

std::optional<photos::AssetCollection> CustomPhotoAlbum::assetCollection() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_assetCollection;
}

void CustomPhotoAlbum::setAssetCollection(std::optional<photos::AssetCollection> album)
{
    std::vector<PendingSave> waiting;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_assetCollection = album;
        // A null album only clears the record; waiting saves stay queued and m_lookingUp is
        // unchanged.
        if (!album) return;
        m_lookingUp = false;
        // Saves that arrive after the swap see the recorded album and go straight to performSave.
        waiting.swap(m_waiting);
    }
    for (PendingSave& save : waiting) performSave(*album, std::move(save));
}

void CustomPhotoAlbum::forget(const photos::AssetCollection& album)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Compared with the failed album, so a failure of an older album does not drop a newer one
    // recorded since.
    if (m_assetCollection == album) m_assetCollection.reset();
}

void CustomPhotoAlbum::giveUp(SaveResult result)
{
    std::vector<PendingSave> waiting;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A recorded album wins: a late failure neither fails saves nor clears the record.
        if (m_assetCollection) return;
        m_lookingUp = false;
        // Only AccessRefused sticks; WriteFailed and LibraryUnwritable leave m_refused false, so
        // the next save starts a fresh look-up.
        if (result.outcome == SaveOutcome::AccessRefused) m_refused = true;
        waiting.swap(m_waiting);
    }
    for (PendingSave& save : waiting) {
        if (save.completion) save.completion(result);
    }
}

void CustomPhotoAlbum::performSave(const photos::AssetCollection& album, PendingSave save)
{
    // Set by the change block, read by the completion; the library runs both on its queue,
    // one after the other.
    enum class Step {
        AlbumGone,
        NotAdded,
        Added
    };
    // Starts at AlbumGone, so a change block that cannot get the album leaves that value for the
    // completion.
    auto step = std::make_shared<Step>(Step::AlbumGone);
    std::weak_ptr<CustomPhotoAlbum> weak = weak_from_this();
    photos::Image image = save.image;  // kept by the save too, for a second try
    m_library->performChanges(
        [album, image = std::move(image), step](photos::ChangeRequests& changes) {
            // Without the album nothing is created, so no stray picture lands outside it.
            photos::AssetCollectionChangeRequest* albumChange =
                changes.changeRequestForAssetCollection(album);
            if (!albumChange) return;
            *step = Step::NotAdded;
            const photos::AssetChangeRequest request = changes.creationRequestForAssetFromImage(image);
            // Without a placeholder the step stays NotAdded, which fails with no retry.
            if (!request.placeholderForCreatedAsset) return;
            albumChange->addAssets({*request.placeholderForCreatedAsset});
            *step = Step::Added;
        },
        [weak, album, save = std::move(save), step](bool success,
                                                    const std::optional<photos::Error>& error) mutable {
            // Success alone is not enough: a change block that added nothing also ends here as a
            // failure.
            if (success && *step == Step::Added) {
                if (save.completion) save.completion({SaveOutcome::Saved, {}});
                return;
            }
            auto self = weak.lock();
            if (self) self->forget(album);
            // An album that has gone since it was recorded is looked for (and made) again, once.
            if (self && *step == Step::AlbumGone && !save.lookedAgain) {
                save.lookedAgain = true;
                self->queueSave(std::move(save));
                return;
            }
            if (save.completion)
                save.completion({SaveOutcome::WriteFailed, error ? error->reason : std::string()});
        });
}

void CustomPhotoAlbum::print(const std::string& line) const
{
    // An empty Console falls back to standard error.
    if (m_console) {
        m_console(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace capture
