#pragma once
// A photo library in memory that behaves like the real one where the album store can tell:
// callbacks and change blocks run on a queue of its own, a question about access stays open
// until the test answers it, and changes are carried out all together after their block.
#include "photos/Library.h"
#include "photos/SerialQueue.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class FakeLibrary : public photos::Library {
public:
    struct Album {
        std::string title;
        std::vector<std::string> assets;
    };

    // What a failed change tells the person.
    static constexpr const char* kDiskFull = "No space left on device";

    // Set up before use, or later through change().
    photos::AuthorizationStatus status = photos::AuthorizationStatus::NotDetermined;
    bool failAlbumCreation = false;
    bool failAssetWrites = false;
    bool fetchFindsNothing = false;

    // Changes the set-up or the albums while the library's queue may be at work.
    template <class Change>
    void change(Change&& c)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        c(*this);
    }
    void removeAlbums() { m_albums.clear(); }

    ~FakeLibrary() override
    {
        release();
        m_queue.drain();
    }

    void addAlbum(const std::string& title)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_albums["album-" + std::to_string(m_albums.size() + 1)] = Album{title, {}};
    }

    photos::AuthorizationStatus authorizationStatus() override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return status;
    }

    void requestAuthorization(AuthorizationHandler handler) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_requests;
        if (status != photos::AuthorizationStatus::NotDetermined) {
            m_queue.async([handler, s = status] { handler(s); });
            return;
        }
        if (m_waiting.empty()) ++m_prompts;
        m_waiting.push_back(std::move(handler));
    }

    // The user's answer to the open question: every waiting request hears it once.
    void answer(bool allow)
    {
        std::vector<AuthorizationHandler> waiting;
        photos::AuthorizationStatus s;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            status = allow ? photos::AuthorizationStatus::Authorized : photos::AuthorizationStatus::Denied;
            s = status;
            waiting.swap(m_waiting);
        }
        for (auto& h : waiting) m_queue.async([h, s] { h(s); });
    }

    void performChanges(ChangeBlock block, CompletionHandler completion) override
    {
        m_queue.async([this, block = std::move(block), completion = std::move(completion)] {
            Recorder changes(this);
            block(changes);
            std::optional<photos::Error> error = apply(changes);
            if (completion) completion(!error, error);
        });
    }

    std::vector<photos::AssetCollection> fetchAssetCollectionsWithTitle(const std::string& title) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_fetches;
        std::vector<photos::AssetCollection> found;
        if (fetchFindsNothing) return found;
        for (const auto& [id, album] : m_albums) {
            if (album.title == title) found.push_back({id, title});
        }
        return found;
    }

    void drain() { m_queue.drain(); }

    // Holds the queue back (what is queued meanwhile waits) until released, so that the main
    // thread's next steps come before the queue's, however the threads are scheduled.
    void hold()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_held = true;
        }
        m_queue.async([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [this] { return !m_held; });
        });
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }

    std::map<std::string, Album> albums()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_albums;
    }
    int prompts()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_prompts;
    }
    int requests()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    int changes()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_changes;
    }

private:
    class Recorder : public photos::ChangeRequests, public photos::AssetCollectionChangeRequest {
    public:
        explicit Recorder(FakeLibrary* library) : m_library(library) {}
        void creationRequestForAssetCollectionWithTitle(const std::string& title) override
        {
            newAlbums.push_back(title);
        }
        photos::AssetChangeRequest creationRequestForAssetFromImage(const photos::Image& image) override
        {
            if (!image) return {};
            const std::string id = "asset-" + std::to_string(++m_library->m_assetSerial);
            const auto png = image->pngData();
            newAssets.push_back(id + ":" + std::string(png.begin(), png.end()));
            return {photos::ObjectPlaceholder{id}};
        }
        photos::AssetCollectionChangeRequest* changeRequestForAssetCollection(
            const photos::AssetCollection& album) override
        {
            const std::lock_guard<std::mutex> lock(m_library->m_mutex);
            if (!m_library->m_albums.count(album.localIdentifier)) return nullptr;
            target = album.localIdentifier;
            return this;
        }
        void addAssets(const std::vector<photos::ObjectPlaceholder>& assets) override
        {
            for (const auto& a : assets) added.push_back(a.localIdentifier);
        }

        std::vector<std::string> newAlbums;
        std::vector<std::string> newAssets;  // "id:content"
        std::string target;
        std::vector<std::string> added;

    private:
        FakeLibrary* m_library;
    };

    std::optional<photos::Error> apply(const Recorder& changes)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_changes;
        if (!changes.newAlbums.empty() && failAlbumCreation) return photos::Error{"disk full", kDiskFull};
        if (!changes.newAssets.empty() && failAssetWrites) return photos::Error{"disk full", kDiskFull};
        for (const std::string& title : changes.newAlbums) {
            m_albums["album-" + std::to_string(m_albums.size() + 1)] = Album{title, {}};
        }
        for (const std::string& asset : changes.newAssets) {
            const std::string id = asset.substr(0, asset.find(':'));
            for (const std::string& a : changes.added) {
                if (a == id) m_albums[changes.target].assets.push_back(asset.substr(asset.find(':') + 1));
            }
        }
        return std::nullopt;
    }

    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    std::map<std::string, Album> m_albums;
    std::vector<AuthorizationHandler> m_waiting;
    int m_prompts = 0;
    int m_requests = 0;
    int m_fetches = 0;
    int m_changes = 0;
    int m_assetSerial = 0;
    // Last, so that it stops before the members its tasks use go.
    photos::SerialQueue m_queue;
};
