#pragma once

#include "drill/DrillStore.h"

#include <functional>
#include <memory>

namespace utils {
class FileSystemInterface;
}

namespace drill {

// The drills store of the library as the drill document reaches it: every read and write goes to the store
// the getter hands out at that moment (the store is made on first use and replaced after a sign-out).
class FileSystemDrillStore : public DrillStore {
public:
    using Getter = std::function<std::shared_ptr<utils::FileSystemInterface>()>;

    explicit FileSystemDrillStore(Getter store) : store_(std::move(store)) {}

    void loadXML(const std::string& path, TextCallback callback) override;
    bool saveXML(const std::string& path, const std::string& text) override;
    void loadThumbnail(const std::string& path, bool quiet, PictureCallback callback) override;

private:
    Getter store_;
};

} // namespace drill
