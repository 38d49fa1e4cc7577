/*
 * Holds the application's one shared library in a process-wide pointer guarded by a mutex. Each
 * getter receives its own reference, which is empty until the setter has run.
 */
#include "photos/Library.h"

#include <mutex>

namespace photos {
namespace {
std::mutex g_sharedMutex;
std::shared_ptr<Library> g_shared;
}  // namespace

std::shared_ptr<Library> Library::sharedPhotoLibrary()
{
    const std::lock_guard<std::mutex> lock(g_sharedMutex);
    return g_shared;
}

void Library::setSharedPhotoLibrary(std::shared_ptr<Library> library)
{
    const std::lock_guard<std::mutex> lock(g_sharedMutex);
    g_shared = std::move(library);
}

}  // namespace photos
