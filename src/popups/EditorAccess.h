#pragma once

#include <memory>
#include <optional>
#include <string>

namespace drill {
class DrillData;
}
namespace editor::pitch {
class PitchArea;
}
namespace utils {
class FileSystemInterface;
}

namespace popups {

// What the dialogs that work on the open drill (notes, exports, the session planner) need of the editor. The
// editor registers itself when it is built; with none registered `current()` is null: "not the editor".
class EditorAccess {
public:
    virtual ~EditorAccess() = default;

    // The canvas that shows the open drill.
    virtual std::shared_ptr<editor::pitch::PitchArea> openPitchArea() = 0;
    // Writes the canvas into the given drill.
    virtual void populateDrillData(drill::DrillData& data) = 0;
    // Saves where the drill already lives; false when it has no file yet (nothing is written then).
    virtual bool saveOnlyIfFileExists(std::shared_ptr<utils::FileSystemInterface> store = nullptr,
                                      std::optional<std::string> path = std::nullopt) = 0;
    virtual bool hasUnsavedChanges() const = 0;
    // A change made outside the undo history that Save must not lose.
    virtual void markChanged() = 0;

    static void registerEditor(std::weak_ptr<EditorAccess> editor) { slot() = std::move(editor); }
    static std::shared_ptr<EditorAccess> current() { return slot().lock(); }

private:
    static std::weak_ptr<EditorAccess>& slot() {
        static std::weak_ptr<EditorAccess> editor;
        return editor;
    }
};

} // namespace popups
