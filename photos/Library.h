#pragma once
// The photo library as the application sees it: access rights, albums found by title, and
// changes (new albums, new pictures, pictures put into albums) carried out on the library's
// own queue. Plain C++ so that the album store can be built and tested without a toolkit;
// the platform layer supplies the real library.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace photos {

enum class AuthorizationStatus : int {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

// Why a change failed: in words fit for a log line, and in words for the person (the system's
// own reason, or what stands in the way), which may be empty when there are none.
struct Error {
    std::string description;
    std::string reason;
};

// An album of the library, as a fetch returns it.
struct AssetCollection {
    std::string localIdentifier;
    std::string title;
    bool operator==(const AssetCollection&) const = default;
};

// Stands for an asset that a change block asked for and that exists only once the change
// has been carried out.
struct ObjectPlaceholder {
    std::string localIdentifier;
    bool operator==(const ObjectPlaceholder&) const = default;
};

// A picture to add to the library. Encoding happens when the change is carried out, on the
// library's queue, so the caller never waits for it.
class ImageSource {
public:
    virtual ~ImageSource() = default;
    // The picture as PNG bytes; empty when it cannot be encoded.
    virtual std::vector<std::uint8_t> pngData() const = 0;
};
using Image = std::shared_ptr<const ImageSource>;

// A picture that is PNG bytes already.
class PngImage : public ImageSource {
public:
    explicit PngImage(std::vector<std::uint8_t> png) : m_png(std::move(png)) {}
    std::vector<std::uint8_t> pngData() const override { return m_png; }

private:
    std::vector<std::uint8_t> m_png;
};

// What a new asset request hands back.
struct AssetChangeRequest {
    // Empty when the library could not take the picture.
    std::optional<ObjectPlaceholder> placeholderForCreatedAsset;
};

// Changes to one existing album.
class AssetCollectionChangeRequest {
public:
    virtual ~AssetCollectionChangeRequest() = default;
    virtual void addAssets(const std::vector<ObjectPlaceholder>& assets) = 0;
};

// What a change block may ask for. Requests are recorded while the block runs and carried
// out together afterwards: all of them, or none.
class ChangeRequests {
public:
    virtual ~ChangeRequests() = default;
    virtual void creationRequestForAssetCollectionWithTitle(const std::string& title) = 0;
    virtual AssetChangeRequest creationRequestForAssetFromImage(const Image& image) = 0;
    // nullptr when the library has no such album.
    virtual AssetCollectionChangeRequest* changeRequestForAssetCollection(const AssetCollection& album) = 0;
};

class Library {
public:
    using AuthorizationHandler = std::function<void(AuthorizationStatus)>;
    using ChangeBlock = std::function<void(ChangeRequests&)>;
    using CompletionHandler = std::function<void(bool success, const std::optional<Error>& error)>;

    virtual ~Library() = default;

    // The current access right, answered at once.
    virtual AuthorizationStatus authorizationStatus() = 0;
    // Asks the user when access is undecided; calls the handler once, later, on the
    // library's queue, with the resulting status.
    virtual void requestAuthorization(AuthorizationHandler handler) = 0;
    // Runs the block on the library's queue, carries out what it asked for, then calls the
    // completion (when given) on the library's queue.
    virtual void performChanges(ChangeBlock block, CompletionHandler completion) = 0;
    // The albums with exactly this title, answered at once; the first one counts.
    virtual std::vector<AssetCollection> fetchAssetCollectionsWithTitle(const std::string& title) = 0;

    // The library the application uses; set once by the platform at start-up.
    static std::shared_ptr<Library> sharedPhotoLibrary();
    static void setSharedPhotoLibrary(std::shared_ptr<Library> library);
};

}  // namespace photos
