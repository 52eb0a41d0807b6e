#pragma once

#include "common/Resizable.h"
#include "editor/bottom/Bottom.h"
#include "editor/clipboard/ClipboardScene.h"
#include "editor/commands/CommandHistory.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/PitchAreaOwner.h"
#include "platform/Scheduler.h"
#include "platform/SvgLayer.h"
#include "popups/EditorAccess.h"
#include "rightmenu/session/DrillOpener.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RightPanel;

namespace drill {
class DrillData;
class Node;
} // namespace drill
namespace editor::header {
class Header;
}
namespace editor::editor::data {
class ObjectData;
}
namespace popups {
class Popup;
}
namespace platform {
class KeyboardEvent;
}
namespace utils {
class CloudDatabase;
class FileSystemInterface;
}

// The editing scene: header, pitch, bottom bar and right panel, the undo history of the open drill, the document
// commands (new, open, save, save as, quit) and the bridge between the drill document and the pitch. The open
// drill counts as changed while the history says so or while what the pitch would write differs from what was
// last loaded or saved (view, grass, zoom and the other settings that are kept out of undo).
class Editor : public common::Resizable,
               public editor::pitch::PitchAreaOwner,
               public editor::clipboard::ClipboardScene,
               public editor::bottom::BottomOwner,
               public rightmenu::session::DrillOpener,
               public popups::EditorAccess {
    PLATFORM_CLASS(Editor)

public:
    using Item = editor::pitch::PitchArea::Item;
    using Store = std::shared_ptr<utils::FileSystemInterface>;
    using Record = std::shared_ptr<drill::Fielded>;

    static constexpr double RIGHT_PANEL_WIDTH = 292;
    static constexpr std::uint32_t RIGHT_PANEL_COLOR = 0x4A494A;
    static constexpr int THUMBNAIL_WIDTH = 260;
    static constexpr int PREVIEW_WIDTH = 1576, PREVIEW_HEIGHT = 1182;
    // The colour preview is drawn at twice its size and reduced.
    static constexpr int PREVIEW_OVERSAMPLE = 2;
    static constexpr const char* KEY_NOTES_REMINDER = "traning_notes_notification";

    enum class SaveOutcome { Written, Failed, Held, Cancelled };
    using SaveDone = std::function<void(SaveOutcome)>;

    // The file dialogs and screens the commands open; unset members open nothing (tests fill them with recorders).
    struct Services {
        using OpenAction = std::function<bool(Store, const std::string&)>;
        using SaveAction = std::function<bool(Store, const std::string&)>;
        using Hide = std::function<void()>;
        static inline std::function<std::shared_ptr<popups::Popup>(Store, OpenAction, Hide)> openDialog;
        static inline std::function<std::shared_ptr<popups::Popup>(Store, SaveAction, Hide)> saveDialog;
        // Shows the reminder instead of the program's dialog; the answer is the "do not remind me again" state,
        // or none for Cancel.
        static inline std::function<void(std::function<void(std::optional<bool>)> answer)> notesReminder;
        // Ends the program with the code (the application's exit by default).
        static inline std::function<void(int)> exit;
        // Closes the stores and the conversion at the end of the run (the program's by default).
        static inline std::function<void()> shutdownStores;
    };

    static std::shared_ptr<Editor> create(int width = 1080, int height = 670);
    ~Editor() override;

    void resize(std::optional<double> width, std::optional<double> height) override;

    // Parts.
    const std::shared_ptr<editor::pitch::PitchArea>& get_pitchArea() const { return pitchArea_; }
    const std::shared_ptr<RightPanel>& get_rightPanel() const { return rightPanel_; }
    const std::shared_ptr<editor::header::Header>& get_header() const { return header_; }
    const std::shared_ptr<editor::bottom::Bottom>& get_bottom() const { return bottom_; }
    const std::shared_ptr<editor::commands::CommandHistory>& get_history() const { return history_; }
    const Store& get_fileSystem() const { return fileSystem_; }
    const std::optional<std::string>& get_itemPath() const { return itemPath_; }

    // History and clipboard.
    void onCommandEvent(platform::Event& event);
    void copy();
    void paste();
    void onKeyDown(platform::KeyboardEvent& event);

    // Rendering; the caller owns the bitmap.
    std::shared_ptr<platform::BitmapData> renderThumbnail();
    std::shared_ptr<platform::BitmapData> renderPNG(bool blackAndWhite);
    std::shared_ptr<platform::BitmapData> renderPNGColor() { return renderPNG(false); }
    // The colour preview in two steps: the pitch drawn at twice the size, then reduced by half.
    std::shared_ptr<platform::BitmapData> renderPreviewAtTwiceTheSize(bool blackAndWhite);
    std::shared_ptr<platform::BitmapData> renderPNGBW() { return renderPNG(true); }

    // The drill bridge.
    void setDrillData(const drill::DrillData& data);
    void populateDrillData(drill::DrillData& data) override;
    Item addPlayerToPitch(const Record& record, bool goalkeeper, bool substitute) override;
    Item addPlayerToPitch(const Record& record, bool goalkeeper, bool substitute, bool history);
    Item addEquipmentToPitch(const std::string& kind, const Record& record) override;
    Item addToolToPitch(const std::string& type, const Record& record, bool interaction) override;
    void whichPitchObject(const std::shared_ptr<editor::editor::data::ObjectData>& record);

    // Right panel and selection.
    void rightMenuCommand(platform::Event& event);
    void editorCommand(platform::Event& event);
    void onIndividualObjectSelection(platform::Event& event);
    void onIndividualObjectSelection(const Item& object) override;
    void onIndividualObjectDeselection(platform::Event& event);
    void onPitchObjectSelection(bool selected);
    // The transparency slider shows the mean transparency of the selection (1 without one).
    void showSelectionTransparency();
    void onMultiSelectByDrag(bool hasSelection) override;
    void onMultiGroupState(bool on) override;
    bool pitchKeysAllowed() const override;
    editor::pitch::PitchArea& pitchArea() override { return *pitchArea_; }

    // Bottom bar, drops, zoom and the view picker.
    void bottomMenuCommand(platform::Event& event);
    void bottomMenuDown(platform::Event& event);
    void bottomMenuUp(platform::Event& event);
    void onTransparencySliderStart(platform::Event& event);
    void onTransparencySlider(platform::Event& event);
    void onTransparencySliderReleased(platform::Event& event);
    void showDropPitch(const std::shared_ptr<editor::bottom::PitchSettings>& drop) override;
    void showDrop(const std::shared_ptr<platform::DisplayObject>& drop, bool backdrop = true);
    void dismissDropPitch(platform::Event& event);
    void removeDropPitch();
    void dismissDrop(platform::Event& event);
    void removeDrop();
    void onPitchDropImageButtonClick(platform::Event& event);
    void onPitchDropIconButtonClick(platform::Event& event);
    void showDropZoom(const std::shared_ptr<editor::bottom::Zoom>& zoom) override;
    void removeDropZoom() override;
    // removeDropZoom without its change check.
    void closeDropZoom();
    void allowPanning() override;
    void disablePanning();
    void onPitchZoomChange(platform::Event& event);
    void onPitchZoomAccept(platform::Event& event);
    void onPitchZoomReject(platform::Event& event);
    void pitchAngleMenuCommand(platform::Event& event);

    // Document commands.
    void topMenuCommandHandler(platform::Event& event);
    void exportDropHandler(platform::Event& event);
    void newDocument();
    void openOpenDialog();
    bool open(const Store& store, const std::string& path);
    // False unless the drill was written at once; a save held by the reminder ends later through done.
    bool save(const Store& store = nullptr, const std::optional<std::string>& path = std::nullopt,
              SaveDone done = {});
    void saveAs();
    // A save's thumbnail write, preview and journal flush follow its drill text on a later pass of the main loop
    // (the thumbnail's picture is encoded on a worker meanwhile); this does them now when they are still to come.
    // Every save, the save in place and the quit do it first. Main thread.
    static void finishSaveRest();
    bool saveOnlyIfFileExists(Store store = nullptr, std::optional<std::string> path = std::nullopt) override;
    // False, after a trace line, for a path outside the drills root.
    bool setItemPath(const std::string& path);
    static bool needsMigration();
    // The preview's file name inside the cache folder.
    static std::string previewFileName(const std::string& itemPath);

    // Unsaved changes: the history's flag or a saved value changed outside it.
    bool hasUnsavedChanges() const override;
    void markChanged() override;
    // Compares what the pitch would write with what was last loaded or saved; runs after every gesture.
    void markChangedIfDifferent();
    std::shared_ptr<editor::pitch::PitchArea> openPitchArea() override { return pitchArea_; }

    // The sessions section.
    void confirmOpen(std::function<void()> proceed) override;
    void openDrill(const std::shared_ptr<drill::DrillData>& drill, const std::string& path) override;

    // The open drill's file as others leave it (the engine, a file list): the editor follows a rename or move of
    // the file or of a folder above it, and shows a newer text unless it holds unsaved changes, whose next save then
    // keeps both (the coach's text goes beside it, under keptCopyPath). Main thread.
    void followDisk();
    // A free item path beside `path` for the coach's text: "<name> (my changes).drl", numbered when taken.
    static std::string keptCopyPath(const Store& store, const std::string& path);

    // Quit.
    void onClosing(platform::Event& event);
    void onExiting(platform::Event& event);

    // Releases every registration on longer-lived objects; the scene answers nothing afterwards.
    void dispose();
    bool get_disposed() const { return disposed_; }

protected:
    Editor() = default;
    void init(int height);

private:
    void addHeader();
    void addBottom();
    void addPitch();
    void addRightPanel(int height);
    void resetHistory();
    void onHistoryChange();
    void onClipboardChange();
    void onAddedToStage();
    void onRemovedFromStage();
    void refreshSaveButton();
    void resetChanges();
    std::string pitchFingerprint();
    void scheduleChangeCheck(platform::Event& event);
    void askBeforeDiscarding(std::function<void()> proceed);
    void forgetFile();
    void loadingViewBeforeDialog(const std::string& message, bool forSave);
    bool acceptedPath(const std::string& path, const char* where) const;
    SaveOutcome writeDrill(const Store& store, const std::string& path,
                           const std::shared_ptr<platform::BitmapData>& thumbnail);
    void enterFrameOpenHandler(platform::Event& event);
    void listThumbnailRastersAfterFrame(platform::Event& event);
    void stopThumbnailRasters();
    void finishOpen(const std::shared_ptr<drill::DrillData>& drill, const std::string& path);
    void runChangeCheck(platform::Event& event);
    void closeOwnSaveDialog();
    void showNotesReminder(std::function<void(std::optional<bool>)> answer);
    static void shutdownOnce();
    // Where a save of the drill at `path` writes, and the file time it may replace (see Editor::writeTarget).
    struct WriteTarget {
        std::string path;
        std::int64_t expectedTimestamp = -1;
        bool keptCopy = false;
    };
    WriteTarget writeTarget(const Store& store, const std::string& path);
    void followFileMoves();
    void followMove(const std::string& root, const std::string& from, const std::string& to, bool folder);
    void rememberDisk(const std::string& text);
    void rememberDiskFromFile();
    void forgetDisk();
    // Runs `write`, which puts the thumbnail into the file of `path`: the file then stands as this editor knows it
    // unless someone else wrote it since the editor's save.
    void writeThumbnail(const Store& store, const std::string& path, const std::function<void()>& write);
    void onJournalEvent(platform::Event& event);
    void stopFollowingDisk();
    void noticeKeptCopy(const std::string& path, const std::string& copy);
    static void writePreviewLater(const std::string& path, std::string drillText);
    static std::shared_ptr<platform::BitmapData> halvePreview(const std::shared_ptr<platform::BitmapData>& big);

    std::shared_ptr<editor::pitch::PitchArea> pitchArea_;
    std::shared_ptr<RightPanel> rightPanel_;
    std::shared_ptr<editor::header::Header> header_;
    std::shared_ptr<editor::bottom::Bottom> bottom_;
    std::shared_ptr<platform::Sprite> dismissDropLayer_;
    std::shared_ptr<platform::DisplayObject> shownDrop_, shownDropZoom_, shownDropPitch_;
    std::shared_ptr<editor::commands::CommandHistory> history_;
    Store fileSystem_;
    std::optional<std::string> itemPath_;
    std::vector<std::shared_ptr<drill::Node>> refusedSubs_;
    // The text of the open drill's file as this editor last loaded or saved it: a different text found there is
    // someone else's (nothing: not known, as for a drill without a file).
    std::optional<std::string> diskText_;
    // The path a save held by the notes reminder writes to; it follows moves like itemPath_.
    std::optional<std::string> heldSavePath_;
    std::shared_ptr<utils::CloudDatabase> watchedJournal_;
    int movesListener_ = 0;
    std::string savedFingerprint_;
    bool differsFromSaved_ = false;
    bool markedChanged_ = false;
    bool checkScheduled_ = false;
    std::weak_ptr<popups::Popup> saveDialog_;
    platform::ListenerId clipboardListener_;
    platform::ListenerId historyListener_;
    std::int32_t openFrames_ = 0;
    // The next thumbnail's figure rasters, made by workers since the drill was shown (see setDrillData).
    std::unique_ptr<platform::SvgLayer::Batch> thumbnailRasters_;
    platform::CallLaterHandle thumbnailListing_;
    platform::Stage* stage_ = nullptr;
    bool onStage_ = false;
    bool disposed_ = false;
};
