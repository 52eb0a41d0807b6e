/*
 * Forwards the drill document's loads and saves to the library store, asking the getter again on
 * each call so that a replaced store is not held on to.
 */
#include "documentstore/FileSystemDrillStore.h"

#include "documentstore/FileSystemInterface.h"

#include <stdexcept>

namespace drill {

namespace {

// An empty getter and a null store both throw; the returned pointer keeps the store alive until
// the forwarded call returns.
std::shared_ptr<utils::FileSystemInterface> require(const FileSystemDrillStore::Getter& getter) {
    auto store = getter ? getter() : nullptr;
    // The document turns this into "could not be read" for loads.
    if (!store) throw std::logic_error("no drills store");
    return store;
}

} // namespace

void FileSystemDrillStore::loadXML(const std::string& path, TextCallback callback) {
    require(store_)->loadXML(path, false, std::move(callback));
}

bool FileSystemDrillStore::saveXML(const std::string& path, const std::string& text) {
    return require(store_)->saveXML(path, text);
}

void FileSystemDrillStore::loadThumbnail(const std::string& path, bool quiet, PictureCallback callback) {
    require(store_)->loadThumbnail(path, quiet, std::move(callback));
}

} // namespace drill
