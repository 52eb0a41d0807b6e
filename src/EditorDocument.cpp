// The editor's document: the drill bridge, new, open, save, save as, the unsaved-changes state and quitting.
#include "Editor.h"

#include "LoadView.h"
#include "Main.h"
#include "RightPanel.h"
#include "api/API.h"
#include "common/ui/components/MenuButton.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "components/editor/equipments/EquipmentBase.h"
#include "components/editor/equipments/EquipmentSettingDefaults.h"
#include "components/editor/base/ToolObject.h"
#include "components/editor/players/Goalkeeper.h"
#include "components/editor/players/Player.h"
#include "components/editor/players/PlayerSettingDefaults.h"
#include "drill/DrillData.h"
#include "drill/DrillPath.h"
#include "drill/PreviewName.h"
#include "drill/PreviewWriter.h"
#include "editor/pitch/PicturesOverFrames.h"
#include "drill/Printer.h"
#include "drill/events/DrillEvent.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/EquipmentsNode.h"
#include "drill/nodes/GoalkeepersNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/PlayersNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/SubsNode.h"
#include "drill/nodes/ToolNode.h"
#include "drill/nodes/ToolsNode.h"
#include "editor/clipboard/Clipboard.h"
#include "editor/commands/ObjectCommands.h"
#include "editor/editor/data/EquipmentData.h"
#include "editor/editor/data/PlayerData.h"
#include "editor/editor/data/ToolData.h"
#include "editor/header/ExportDrop.h"
#include "editor/header/DocumentName.h"
#include "editor/header/Header.h"
#include "editor/header/topmenu/NotesButtonHightlight.h"
#include "editor/header/topmenu/TopMenu.h"
#include "editor/pitch/PitchObjectItem.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "platform/Application.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "popups/Popup.h"
#include "popups/alerts/Alert.h"
#include "popups/alerts/SaveFileAlert.h"
#include "popups/clouddatabasemigration/Migration.h"
#include "popups/pitchAngles/PitchAngles.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/trainingNotesAlert/TrainingNotesAlertPopup.h"
#include "rightmenu/SessionSlideIn.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "sync/FileSystem.h"
#include "documentstore/FileSystemInterface.h"
#include "sync/PreloadFileSystem.h"
#include "documentstore/ItemMoves.h"
#include "documentstore/StandardFileSystem.h"
#include "journal/StoreJournal.h"
#include "utils/Trace.h"

#include <atomic>
#include <future>
#include <thread>

namespace {

using editor::editor::data::ObjectData;
using Kind = editor::pitch::PitchObjectFactory::Record;
namespace records = editor::editor::data;
namespace players = components::editor::players;
using MenuButtonEvent = common::ui::events::MenuButtonEvent;
using language::LanguageManager;

utils::PositionRecord here(const char* function) { return utils::here("Editor", function); }

editor::pitch::PitchObjectFactory& factory() { return editor::pitch::PitchArea::objectFactory(); }

// The screens of later dialogs, made by the screen factory; an id nobody registered is traced by it.
constexpr const char* NOTES_SCREEN = "trainingMatchNotes.TrainingMatchNotes";

// Maps an equipment kind to the key of its colour in the equipment defaults, so "cone" reads
// "coneColor". A kind that is not listed here keeps the colour the factory gave it.
const std::array<std::pair<const char*, const char*>, 8> kEquipmentColours{{
    {"ladder", "ladderColor"},
    {"ball", "footballColor"},
    {"disc", "discColor"},
    {"cone", "coneColor"},
    {"hurdle", "hurdleColor"},
    {"pole", "poleColor"},
    {"wallman", "wallmanColor"},
    {"ring", "ringColor"},
}};

// A made screen that is not a Popup fails the cast and nothing is shown, so a wrong id does no
// more than leave the click without effect.
void showScreen(const std::string& id, const std::any& args = {}) {
    if (const auto popup = std::dynamic_pointer_cast<popups::Popup>(managers::ScreenFactory::make(id, args)))
        managers::PopupManager::get_instance()->showPopup(popup);
}

void showPopup(const std::shared_ptr<popups::Popup>& popup) {
    if (auto* manager = managers::PopupManager::get_instance()) manager->showPopup(popup);
}

// The drill's name is its file name without the last extension: "x/my.drill.drl" is "my.drill".
std::string drillNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot counts, and it is looked for after the folder was cut off, so a dot in a
    // folder name does not shorten anything. A file without a dot keeps its whole name.
    if (const auto dot = file.find_last_of('.'); dot != std::string::npos) file.resize(dot);
    return file;
}

// No path gives false, the same as a real one, so callers test for a missing path separately.
bool isVirtual(const std::optional<std::string>& path) {
    return path && utils::StandardFileSystem::isVirtual(*path);
}

// Must stay the exact ending that previewFileName puts on a name: writePreviewLater cuts off this
// many characters (ten) and hands the suffix to the writer on its own.
constexpr const char* COLOR_SUFFIX = "_Color.png";

// The stores' close and the conversion's stop run once per run, whichever of the quit handlers comes first.
std::atomic<bool> g_shutDown{false};

} // namespace

// ---- the drill bridge

void Editor::setDrillData(const drill::DrillData& data) {
    utils::trace(here("setDrillData"), ": DrillData: " + drill::DrillData::current()->name);
    // The old figures and the substitutes held back from the previous drill go first. Without
    // that, populateDrillData would write them into the file of the drill shown next.
    drill::DrillData::blankPitchObjects();
    pitchArea_->clearPitchObjects();
    refusedSubs_.clear();
    utils::trace(here("setDrillData"), ": DrillData: " + drill::DrillData::current()->name);
    const double zoom = data.fieldZoom.value_or(1.0);
    const std::string back = data.backType.value_or("");
    // A missing back type, an empty one and the literal text "null" all end up as "blue_back".
    pitchArea_->set_backType(back.empty() || back == "null" ? "blue_back" : back);
    pitchArea_->set_fieldZoom(zoom);
    const std::string grass = data.grassType.value_or("");
    pitchArea_->set_grassType(grass.empty() ? "vertical" : grass);
    pitchArea_->set_showGoals(data.showGoals.value_or(true));
    pitchArea_->set_showLines(data.showLines.value_or(true));
    bottom_->setZoom(zoom);
    pitchArea_->setPanning(data.panZoomCompXPos, data.panZoomCompYPos, zoom);
    auto& defaults = players::PlayerSettingDefaults::getInstance();

    struct Group {
        const drill::ListNode* list;
        bool showName;
        Kind record;
        const char* type;
        bool goalkeeper, substitute;
    };
    // A drill without one of these lists gives a null pointer and showName false. Its nodes are
    // then skipped below, but the defaults and the right panel are still set, so they do not keep
    // the previous drill's choice.
    const std::array<Group, 3> groups{{
        {data.players.get(), data.players && data.players->showName, Kind::Player, "player", false, false},
        {data.goalkeepers.get(), data.goalkeepers && data.goalkeepers->showName, Kind::Goalkeeper, "goalkeeper",
         true, false},
        {data.subs.get(), data.subs && data.subs->showName, Kind::Player, "subPlayer", false, true},
    }};
    for (const Group& g : groups) {
        if (g.list)
            for (const auto& node : g.list->itemsAs<drill::nodes::PlayerNode>()) {
                // The type and name flag are set before the node fills the record, so whatever the
                // node itself writes to those fields wins.
                auto record = factory().newRecord(g.record);
                record->setField("type", drill::Value(std::string(g.type)));
                record->setField("name", drill::Value(g.showName));
                node->toObjectData(record.get());
                // History is on although loading is no user action, because adding to the pitch
                // and the refusal of a full bench both happen in the command. finishOpen and
                // openDrill clear the history afterwards, so undo cannot remove loaded figures.
                const Item player = addPlayerToPitch(record, g.goalkeeper, g.substitute, true);
                if (!player) {
                    // The bench is full: the node goes back into the file unchanged.
                    refusedSubs_.push_back(node);
                    continue;
                }
                // Binding comes first: toTarget then has the new figure to write the node's values
                // to. populateDrillData uses the same binding in the other direction with
                // fromTarget.
                node->set_targetPlayer(player->drillTarget());
                node->toTarget();
                // Runs after toTarget, so the placing on the bench is the last word on where the
                // substitute stands.
                if (g.substitute) pitchArea_->placeSubPlayer(player);
            }
        // Figures the user adds later start with the same name setting as the loaded ones. This is
        // a reference to the stored defaults, so the line below changes them in place.
        auto& record = g.goalkeeper ? defaults.goalkeeperDefaults
                       : g.substitute ? defaults.subPlayerDefaults
                                      : defaults.playerDefaults;
        if (record) (*record)["name"] = drill::Value(g.showName);
        if (g.goalkeeper) rightPanel_->set_showGoalkeeperName(g.showName);
        else if (g.substitute) rightPanel_->set_showSubPlayerName(g.showName);
        else rightPanel_->set_showPlayerName(g.showName);
    }
    if (data.equipments)
        for (const auto& node : data.equipments->itemsAs<drill::nodes::EquipmentNode>()) {
            auto record = factory().newRecord(Kind::Equipment);
            node->toObjectData(record.get());
            const Item equipment = addEquipmentToPitch(node->type.value_or(""), record);
            // A kind the factory cannot make is left out of the pitch. Unlike a refused
            // substitute, it is not kept for the next save.
            if (!equipment) continue;
            node->set_targetEquipment(equipment->drillTarget());
            node->toTarget();
        }
    if (data.tools)
        for (const auto& node : data.tools->itemsAs<drill::nodes::ToolNode>()) {
            auto record = factory().newRecord(Kind::Tool);
            node->toObjectData(record.get());
            const Item tool = addToolToPitch(node->get_type().value_or(""), record, false);
            if (!tool) continue;
            node->set_targetTool(tool->drillTarget());
            node->toTarget();
        }
    // View 1 is the fallback: a frame name that getFieldIdByFrame rejects by throwing must not
    // stop the rest of the drill from being shown.
    int pitchId = 1;
    try {
        pitchId = pitchArea_->getFieldIdByFrame(data.field);
    } catch (const std::exception&) {
        utils::trace(here("setDrillData"), "Unknown field frame, showing view 1", data.field);
    }
    pitchArea_->changePitchId(std::to_string(pitchId));
    pitchArea_->updateChildIndeces();
    // The first save after a drill is shown would make every figure's raster at the thumbnail's size in its
    // frame (some 340 for 100 figures): workers make them from the pass after the drill's first frame.
    stopThumbnailRasters();
    // stopThumbnailRasters has just removed this listener and dropped older work, so opening two
    // drills in quick succession still leads to one listing, for the second drill.
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Editor::listThumbnailRastersAfterFrame));
}

// The middle of three stages: the frame event arrives, the listener takes itself off, and the
// listing is put off to a later pass so that it does not lengthen this frame.
void Editor::listThumbnailRastersAfterFrame(platform::Event&) {
    removeEventListener(platform::Event::ENTER_FRAME,
                        platform::listener(this, &Editor::listThumbnailRastersAfterFrame));
    // The callback can run after the editor is gone, so it holds a weak pointer and checks
    // disposed_ as well.
    std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
    thumbnailListing_ = platform::callLater(0, [self] {
        if (auto editor = self.lock(); editor && !editor->disposed_)
            editor->thumbnailRasters_ = editor->pitchArea_->rastersAheadFor(THUMBNAIL_WIDTH);
    });
}

// Ends the work at whichever stage it has reached: still waiting for a frame, scheduled for a
// later pass, or already making rasters. It can be called when nothing is pending, as setDrillData
// and dispose do.
void Editor::stopThumbnailRasters() {
    removeEventListener(platform::Event::ENTER_FRAME,
                        platform::listener(this, &Editor::listThumbnailRastersAfterFrame));
    thumbnailListing_.cancel();
    thumbnailRasters_.reset();
}

// The reverse of setDrillData: reads the view settings and figures off the pitch into `data`. It
// is used on the current drill before a save and on a scratch drill for the fingerprint. Fields
// not written here, such as the drill's name, keep the value they had.
void Editor::populateDrillData(drill::DrillData& data) {
    data.version = platform::Application::meta("version").value_or("");
    data.backType = pitchArea_->get_backType();
    data.field = pitchArea_->getFrameByFieldId(pitchArea_->get_fieldId());
    data.fieldZoom = pitchArea_->get_fieldZoom();
    data.grassType = pitchArea_->get_grassType();
    data.showGoals = pitchArea_->get_showGoals();
    data.showLines = pitchArea_->get_showLines();
    data.panZoomCompXPos = pitchArea_->get_panZoomCompXPos();
    data.panZoomCompYPos = pitchArea_->get_panZoomCompYPos();
    // The lists are emptied and rebuilt from the figures on the pitch, so calling this twice on
    // the same drill does not double its contents.
    data.players->clear();
    data.goalkeepers->clear();
    data.equipments->clear();
    data.tools->clear();
    data.subs->clear();
    data.players->showName = rightPanel_->get_showPlayerName();
    data.goalkeepers->showName = rightPanel_->get_showGoalkeeperName();
    data.subs->showName = rightPanel_->get_showSubPlayerName();
    // Nodes are added in the order of the pitch's objects, so a changed order changes the printed
    // text and counts as a difference in the fingerprint. An object of none of the four kinds is
    // not stored.
    for (const auto& item : pitchArea_->pitchObjects()) {
        const auto object = item->displayObject();
        if (dynamic_cast<players::Player*>(object.get())) {
            // A substitute is a Player object too; only the item's type tells the two apart. It
            // needs a SubNode and goes into its own list.
            const bool substitute = item->get_type() == "subPlayer";
            std::shared_ptr<drill::nodes::PlayerNode> node;
            if (substitute) node = drill::nodes::SubNode::create();
            else node = drill::nodes::PlayerNode::create();
            node->set_targetPlayer(item->drillTarget());
            (substitute ? static_cast<drill::ListNode&>(*data.subs) : *data.players).addItem(node);
            node->fromTarget();
        } else if (dynamic_cast<players::Goalkeeper*>(object.get())) {
            auto node = drill::nodes::PlayerNode::create();
            node->set_targetPlayer(item->drillTarget());
            data.goalkeepers->addItem(node);
            node->fromTarget();
        } else if (dynamic_cast<components::editor::equipments::EquipmentBase*>(object.get())) {
            auto node = drill::nodes::EquipmentNode::create();
            node->set_targetEquipment(item->drillTarget());
            data.equipments->addItem(node);
            node->fromTarget();
        } else if (dynamic_cast<components::editor::base::ToolObject*>(object.get())) {
            auto node = drill::nodes::ToolNode::create();
            node->set_targetTool(item->drillTarget());
            data.tools->addItem(node);
            node->fromTarget();
        }
    }
    // Substitutes the bench could not take stay in the file as they were.
    for (const auto& node : refusedSubs_) data.subs->addItem(node);
}

Editor::Item Editor::addPlayerToPitch(const Record& record, bool goalkeeper, bool substitute) {
    return addPlayerToPitch(record, goalkeeper, substitute, true);
}

// Makes the figure and, with history on, adds it to the pitch through a command. With history off
// the figure is only returned, and the caller has to put it on the pitch.
Editor::Item Editor::addPlayerToPitch(const Record& record, bool goalkeeper, bool substitute, bool history) {
    // Goalkeeper wins over substitute: with both flags true the factory is asked for a goalkeeper
    // that is no substitute.
    const Item player = factory().makePlayer(record, goalkeeper, !goalkeeper && substitute);
    if (!player || !history) return player;
    try {
        history_->commit(std::make_shared<editor::commands::AddPlayerToPitchCommand>(pitchArea_, player));
    } catch (const editor::commands::AddRefused&) {
        // The command disposed the figure; nothing was recorded.
        return nullptr;
    }
    return player;
}

// With a record the piece keeps what the record says. Without one it was newly picked by the user,
// and the colour comes from the equipment defaults.
Editor::Item Editor::addEquipmentToPitch(const std::string& kind, const Record& record) {
    const Item equipment = factory().makeEquipment(kind, record);
    if (!equipment) return nullptr;
    if (!record) {
        const auto& defaults = components::editor::equipments::EquipmentSettingDefaults::getInstance().get_defaults();
        for (const auto& [name, key] : kEquipmentColours)
            if (kind == name && defaults)
                if (const auto colour = drill::toInt(components::editor::valueOf(*defaults, key)))
                    if (auto* object = dynamic_cast<components::editor::base::PitchObject*>(
                            equipment->displayObject().get()))
                        object->set_color(*colour);
    }
    history_->commit(std::make_shared<editor::commands::AddEquipmentToPitchCommand>(pitchArea_, equipment));
    return equipment;
}

// The type in the record takes precedence over the `type` argument, which is used when there is no
// record or the record holds no type. Returns null, with nothing committed, if no tool could be
// made.
Editor::Item Editor::addToolToPitch(const std::string& type, const Record& record, bool interaction) {
    std::string toolType = type;
    if (record)
        if (const auto t = drill::toText(record->getField("type"))) toolType = *t;
    const Item tool = toolType.empty() ? nullptr : factory().makeTool(toolType, record);
    if (!tool) {
        // Only an empty type is traced here; a type the factory does not turn into a tool returns
        // null without a trace from this method.
        if (toolType.empty()) utils::trace(here("addToolToPitch"), "null have no matches in ToolData");
        return nullptr;
    }
    // `interaction` is true for a tool picked by the user and false for one loaded from a drill;
    // the command receives it as it is.
    history_->commit(std::make_shared<editor::commands::AddToolObjectCommand>(pitchArea_, tool, interaction));
    return tool;
}

// Adds what the user picked. The tests run from the fixed names to the tool types, and what is
// left is taken as an equipment kind. Except for tools no record is passed on, so the factory and
// the defaults decide how the new figure looks.
void Editor::whichPitchObject(const std::shared_ptr<ObjectData>& record) {
    if (!record || disposed_) return;
    const std::string& type = record->type;
    if (type == "player") addPlayerToPitch(nullptr, false, false);
    else if (type == "subPlayer") addPlayerToPitch(nullptr, false, true);
    else if (type == "goalkeeper") addPlayerToPitch(nullptr, true, false);
    else if (records::ToolData::isToolData(type)) addToolToPitch(type, std::dynamic_pointer_cast<records::ToolData>(record), true);
    else addEquipmentToPitch(type, nullptr);
}

// ---- unsaved changes

bool Editor::hasUnsavedChanges() const { return history_->get_hasChanges() || differsFromSaved_ || markedChanged_; }

// For changes that neither the undo history nor the pitch comparison can see. The flag stays set
// until resetChanges, while differsFromSaved_ is worked out anew at each check.
void Editor::markChanged() {
    markedChanged_ = true;
    refreshSaveButton();
}

// Declares the present pitch to be the saved state. Call it after the pitch has its final content,
// because the fingerprint is taken here and later checks compare with it.
void Editor::resetChanges() {
    history_->resetChanges();
    savedFingerprint_ = pitchFingerprint();
    differsFromSaved_ = false;
    markedChanged_ = false;
    refreshSaveButton();
}

// Puts the pitch into a scratch drill and prints it as text, so that two states can be compared as
// strings. The current drill is not touched. What populateDrillData does not write is not compared
// either; markChanged covers such changes.
std::string Editor::pitchFingerprint() {
    auto scratch = drill::DrillData::create();
    populateDrillData(*scratch);
    return drill::Printer::print(scratch->serialize(), true);
}

// Called on mouse and key releases. The flag merges several releases before the next frame into
// one check, since a check prints the whole pitch.
void Editor::scheduleChangeCheck(platform::Event&) {
    if (checkScheduled_ || disposed_) return;
    checkScheduled_ = true;
    // A frame later: the click and the drawing's own release handlers have run by then.
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Editor::runChangeCheck));
}

void Editor::runChangeCheck(platform::Event&) {
    // The listener is removed first, or the check would run on each frame. Clearing the flag lets
    // the next release schedule another.
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Editor::runChangeCheck));
    checkScheduled_ = false;
    markChangedIfDifferent();
}

// Sets the flag in both directions: if the user puts a figure back exactly as it was saved,
// differsFromSaved_ becomes false again. The history's own flag can still report changes.
void Editor::markChangedIfDifferent() {
    if (disposed_) return;
    differsFromSaved_ = pitchFingerprint() != savedFingerprint_;
    refreshSaveButton();
}

// Without unsaved changes `proceed` runs before this returns; otherwise it is moved into the alert
// and may run much later. Callers must not rely on it having run when the call comes back.
void Editor::askBeforeDiscarding(std::function<void()> proceed) {
    if (!hasUnsavedChanges()) {
        proceed();
        return;
    }
    showPopup(popups::alerts::SaveFileAlert::create(std::move(proceed)));
}

// ---- document commands

void Editor::showNotesReminder(std::function<void(std::optional<bool>)> answer) {
    // A reminder set in Services replaces the popup and gets the same callback, with the same
    // three answers: true, false or no value.
    if (Services::notesReminder) {
        Services::notesReminder(std::move(answer));
        return;
    }
    // Two popup callbacks need the one answer function, so both share it. A tick or its absence
    // arrives as true or false, closing without an answer as an empty optional.
    auto shared = std::make_shared<std::function<void(std::optional<bool>)>>(std::move(answer));
    showPopup(popups::trainingNotesAlert::TrainingNotesAlertPopup::create(
        [shared](bool ticked) { (*shared)(ticked); }, [shared] { (*shared)(std::nullopt); }));
}

// True means the caller must drop its command, because the user has been shown an alert or the
// migration instead. The command is not repeated afterwards.
bool Editor::needsMigration() {
    if (!popups::clouddatabasemigration::Migration::isRequired()) return false;
    if (!api::API::get_loggedIn() || api::API::get_offline()) {
        showPopup(popups::alerts::Alert::create(
            LanguageManager::t("Information"),
            LanguageManager::t("We need to update your file system databases. You need to be logged in and online") +
                ".",
            nullptr, std::nullopt, 100));
    } else {
        popups::clouddatabasemigration::Migration::show();
    }
    return true;
}

void Editor::topMenuCommandHandler(platform::Event& event) {
    auto* e = dynamic_cast<MenuButtonEvent*>(&event);
    if (!e || disposed_) return;
    const std::string& id = e->buttonID;
    // These commands wait for the database migration. The others, such as export, settings and
    // help, run without this test.
    const bool gated = id == "new" || id == "open" || id == "save" || id == "save_as" || id == "session_planner";
    if (gated && needsMigration()) return;
    if (id == "new") {
        askBeforeDiscarding([this] { newDocument(); });
    } else if (id == "open") {
        // Nothing to lose: the drill stays on the pitch until another is opened, so Cancel leaves it as it was.
        if (!hasUnsavedChanges()) return openOpenDialog();
        // The alert can outlive the editor, so the callback holds it weakly.
        std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
        askBeforeDiscarding([self] {
            auto editor = self.lock();
            if (!editor || editor->disposed_) return;
            // Discarding forgets the file too: a cancelled open must not leave an empty pitch bound to it.
            editor->newDocument();
            // The order matters: open() refuses while there are unsaved changes, and newDocument
            // has just reset them, so the file chosen in the dialog is accepted.
            editor->openOpenDialog();
        });
    } else if (id == "save") {
        save();
    } else if (id == "save_as") {
        saveAs();
    } else if (id == "pitch") {
        showPopup(popups::pitchAngles::PitchAngles::create());
    } else if (id == "notes") {
        showScreen(NOTES_SCREEN);
    } else if (id == "session_planner") {
        showScreen(managers::ScreenFactory::SESSION_PLANNER);
    } else if (id == "export") {
        showDrop(header_->exportDrop());
    } else if (id == "settings") {
        showScreen(managers::ScreenFactory::SETTINGS_POPUP);
    } else if (id == "help") {
        showScreen(managers::ScreenFactory::HELP_POPUP);
    } else {
        utils::trace(here("topMenuCommandHandler"), id);
    }
}

void Editor::exportDropHandler(platform::Event& event) {
    auto* e = dynamic_cast<MenuButtonEvent*>(&event);
    if (!e || disposed_) return;
    // The drop is closed before the button is looked at, so it also goes away for an id that is
    // merely traced.
    removeDrop();
    if (e->buttonID == editor::header::ExportDrop::saveImage) {
        utils::trace(here("exportDropHandler"), ": saveImage: ");
        showScreen(managers::ScreenFactory::EXPORT_JPEG_POPUP);
    } else if (e->buttonID == editor::header::ExportDrop::saveToPDF) {
        utils::trace(here("exportDropHandler"), ": saveToPDF: ");
        showScreen(managers::ScreenFactory::EXPORT_PDF_POPUP);
    } else {
        utils::trace(here("exportDropHandler"), e->buttonID);
    }
}

// Starts an empty drill with no file. The store stays set, but without itemPath_ the next save
// goes to the Save dialog.
void Editor::newDocument() {
    drill::DrillData::blank();
    itemPath_.reset();
    forgetDisk();
    pitchArea_->clearPitchObjects();
    // Must come before resetChanges: populateDrillData adds these nodes, so leftovers would get
    // into the fingerprint and later into the new drill's file.
    refusedSubs_.clear();
    // Undo steps refer to figures just cleared from the pitch, so the history goes before the new
    // state is declared saved.
    history_->clear();
    resetChanges();
    rightPanel_->sessionSlideIn()->clear();
    header_->topMenu()->saveButton()->set_disabled(true);
    header_->documentName()->reset();
}

// Unbinds the pitch from its file but leaves the figures alone. A later save asks for a place
// instead of writing over the old file.
void Editor::forgetFile() {
    fileSystem_.reset();
    itemPath_.reset();
    forgetDisk();
}

// Shows the loading view until the drills store is ready, then opens the Open or Save dialog on
// it. The first callback waits for the store, the second receives it together with `hide`, which
// takes the loading view away.
void Editor::loadingViewBeforeDialog(const std::string& message, bool forSave) {
    auto* view = LoadView::get_instance();
    if (!view) return;
    std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
    view->loadInternal(
        [](LoadView::Done done) {
            utils::PreloadFileSystem::get_instance().drillsWait([done](Store store) { done(std::any(store)); });
        },
        [self, forSave](std::any result, std::function<void()> hide) {
            auto editor = self.lock();
            // The pointer form of any_cast gives null for a wrong type instead of throwing. A null
            // store and an editor that is gone take the same way out: hide the view and open
            // nothing.
            const auto* store = std::any_cast<Store>(&result);
            if (!editor || editor->disposed_ || !store || !*store) {
                hide();
                return;
            }
            std::weak_ptr<Editor> weak = editor;
            if (forSave) {
                if (!Services::saveDialog) return hide();
                auto dialog = Services::saveDialog(
                    *store,
                    [weak](Store s, const std::string& path) {
                        // The dialog may call back after the editor is gone; it then gets false,
                        // as for a refused path.
                        auto target = weak.lock();
                        return target && target->save(s, path);
                    },
                    hide);
                // Remembered so that save() can close this dialog when the notes reminder has to
                // take over.
                editor->saveDialog_ = dialog;
                if (dialog) showPopup(dialog);
            } else {
                if (!Services::openDialog) return hide();
                auto dialog = Services::openDialog(
                    *store,
                    [weak](Store s, const std::string& path) {
                        auto target = weak.lock();
                        return target && target->open(s, path);
                    },
                    hide);
                if (dialog) showPopup(dialog);
            }
        },
        LanguageManager::t(message), utils::PreloadFileSystem::get_instance().drillsFastLoad());
}

void Editor::openOpenDialog() { loadingViewBeforeDialog("Starting Open dialog", false); }

void Editor::saveAs() { loadingViewBeforeDialog("Starting Save dialog", true); }

// `where` names the calling method in the trace. Callers check the path before they store it, so a
// refused path leaves the present file binding as it was.
bool Editor::acceptedPath(const std::string& path, const char* where) const {
    if (drill::DrillPath::isAccepted(path)) return true;
    utils::trace(here(where), "refused a drill path outside the drills folder: " + path);
    return false;
}

// True means that loading has been scheduled, not that the drill is shown. Unsaved changes are a
// reason to refuse, so the caller has to settle them first.
bool Editor::open(const Store& store, const std::string& path) {
    utils::trace(here("open"), ": Editor: open: ");
    if (disposed_ || hasUnsavedChanges() || !store || !acceptedPath(path, "open")) return false;
    const std::string text = LanguageManager::t("Please Wait") + "...\n\n" + LanguageManager::t("Loading Drill");
    LoadView::showAsyncMask(false, text);
    fileSystem_ = store;
    itemPath_ = path;
    forgetDisk();
    // The count starts again at 0 for each open, so the wait is the same for the second drill as
    // for the first.
    openFrames_ = 0;
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Editor::enterFrameOpenHandler));
    return true;
}

// The read starts on the second frame after open, so the loading view is on screen first.
void Editor::enterFrameOpenHandler(platform::Event&) {
    // The first frame raises the count to 1 and returns; the second makes it 2 and goes on.
    if (++openFrames_ < 2) return;
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Editor::enterFrameOpenHandler));
    // The file can have been forgotten in the frames since open(), for example by newDocument. The
    // mask must still be taken away, or it would stay over the editor.
    if (!itemPath_ || !fileSystem_) {
        LoadView::hideAsyncMask();
        return;
    }
    std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
    // Copied for the callback, because itemPath_ may have changed by the time the drill arrives.
    const std::string path = *itemPath_;
    drill::DrillData::loadFromFile(path, [self, path](std::shared_ptr<drill::DrillData> drill) {
        if (auto editor = self.lock(); editor && !editor->disposed_) editor->finishOpen(drill, path);
        // Outside the test for the editor, so the mask goes away even when the load failed or the
        // editor was disposed meanwhile.
        LoadView::hideAsyncMask();
    });
}

void Editor::finishOpen(const std::shared_ptr<drill::DrillData>& drill, const std::string& path) {
    if (!drill) {
        // The previous drill is still on the pitch while itemPath_ already names the file that did
        // not load. Unbinding prevents a save from writing the old drill into that file.
        forgetFile();
        return;
    }
    setDrillData(*drill);
    // setDrillData commits an add command for each figure. They are cleared before resetChanges,
    // so a freshly opened drill has neither undo steps nor changes.
    history_->clear();
    resetChanges();
    header_->topMenu()->saveButton()->set_disabled(true);
    if (fileSystem_) fileSystem_->markOpened(path);
    rememberDiskFromFile();
}

// Binds the editor to a file in the drills store without reading it. On false the earlier binding
// remains, and openDrill deals with that case itself.
bool Editor::setItemPath(const std::string& path) {
    utils::trace(here("setItemPath"), "setItemPath(): " + path);
    if (!acceptedPath(path, "setItemPath")) return false;
    fileSystem_ = utils::FileSystem::getDrillsFileSystem();
    itemPath_ = path;
    forgetDisk();
    return true;
}

std::string Editor::previewFileName(const std::string& itemPath) {
    return drill::PreviewName::colorFileName(itemPath);
}

// Saves to the given file, or to the present one when store or path is missing. `done` gets the
// exact outcome. The bool is coarser: a save held for the notes reminder returns false at once and
// reports through `done` later.
bool Editor::save(const Store& store, const std::optional<std::string>& path, SaveDone done) {
    // Takes `done` by reference, which is fine while save() is running. The reminder's callback
    // outlives this call and therefore holds its own copy.
    const auto finish = [&done](SaveOutcome outcome) {
        if (done) done(outcome);
        return outcome == SaveOutcome::Written;
    };
    if (disposed_) return finish(SaveOutcome::Failed);
    // A move of the file made just before is followed first: the save goes to where the file stands now.
    utils::ItemMoves::deliver();
    if (store && path) {
        if (!acceptedPath(*path, "save")) return finish(SaveOutcome::Failed);
        // What was remembered about the old file on disk does not apply to another one. Saving
        // again to the same store and path keeps it.
        if (store != fileSystem_ || path != itemPath_) forgetDisk();
        fileSystem_ = store;
        itemPath_ = path;
    }
    // A drill without a real file gets the Save dialog. This request ends here: `done` hears
    // Cancelled although the call returns true, and the dialog starts a new save with the path
    // chosen.
    if (!fileSystem_ || !itemPath_ || isVirtual(itemPath_)) {
        saveAs();
        if (done) done(SaveOutcome::Cancelled);
        return true;
    }
    // Drawn before the reminder can appear, so a held save writes the picture of the pitch as it
    // was when the user asked for the save.
    auto thumbnail = renderThumbnail();
    const auto drill = drill::DrillData::current();
    populateDrillData(*drill);
    const platform::Json reminder = store::Store::get_instance()->get(KEY_NOTES_REMINDER);
    // A missing setting, or one that is not a boolean, counts as "remind". Only a stored false
    // turns the reminder off.
    const bool remind = !reminder.is_boolean() || reminder.get<bool>();
    if (remind && drill->notesTitleIsEmpty()) {
        header_->topMenu()->highlight()->set_visible(true);
        // The reminder takes the dialog's place, and the false returned below does not tell the
        // dialog that the save is done, so it is closed here.
        closeOwnSaveDialog();
        // The write uses what was current when it was held; a drill or file changed since is not written.
        std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
        const Store heldStore = fileSystem_;
        // The held path follows the file's moves meanwhile, as itemPath_ does.
        heldSavePath_ = *itemPath_;
        showNotesReminder([self, heldStore, thumbnail, drill, done](std::optional<bool> noReminder) {
            auto editor = self.lock();
            SaveOutcome outcome = SaveOutcome::Cancelled;
            // Without an answer nothing is written, the setting stays as it was and the outcome is
            // Cancelled. The same outcome is reported if the editor no longer exists.
            if (editor && noReminder) {
                utils::ItemMoves::deliver();
                // Taken after the moves were delivered, so a file moved while the reminder was
                // open is saved at its new place. The exchange also clears the member for the next
                // held save.
                const auto heldPath = std::exchange(editor->heldSavePath_, std::nullopt);
                editor->header_->topMenu()->highlight()->set_visible(false);
                // The popup's tick means "no more reminders" while the setting means "remind",
                // hence the negation: a tick stores false.
                store::Store::get_instance()->put(KEY_NOTES_REMINDER, !*noReminder);
                // The drill is compared by pointer: opening another drill makes another object,
                // even one of the same name. Store and path must match too, or the held text would
                // land in a file the user has since left.
                if (editor->disposed_ || drill != drill::DrillData::current() || editor->fileSystem_ != heldStore ||
                    !heldPath || editor->itemPath_ != heldPath) {
                    utils::trace(here("save"), "held save dropped: the drill or its file changed");
                    outcome = SaveOutcome::Failed;
                } else {
                    outcome = editor->writeDrill(heldStore, *heldPath, thumbnail);
                }
            }
            if (done) done(outcome);
        });
        return false;
    }
    return finish(writeDrill(fileSystem_, *itemPath_, thumbnail));
}

namespace {

// What a save still owes after its drill text: the thumbnail's picture, made on a worker, then the writes.
struct SaveRest {
    std::future<std::string> picture;
    std::thread encoder;
    std::function<void(const std::optional<std::string>&)> finish;
    // Destroying a std::thread that is still joinable ends the program, so a rest dropped without
    // finishSaveRest waits for its worker here.
    ~SaveRest() {
        if (encoder.joinable()) encoder.join();
    }
};

// One slot for the whole program. Saves call finishSaveRest before they write, so a held rest is
// carried out and not overwritten by the next one.
std::shared_ptr<SaveRest>& heldSaveRest() {
    static std::shared_ptr<SaveRest> rest;
    return rest;
}

// What waits for a preview on disk first hands over what is still to be drawn or saved.
void handOverOwedPreviews() {
    // Thumbnails come before previews here, the same order as after a normal save.
    drill::PreviewWriter::setOwedJobs([] {
        Editor::finishSaveRest();
        editor::pitch::PicturesOverFrames::finishAll();
    });
}

// The rest runs on the pass after the worker is done, or at once without a main loop or a worker.
void holdSaveRest(const std::shared_ptr<platform::BitmapData>& thumbnail,
                  std::function<void(const std::optional<std::string>&)> finish) {
    // Without a shared copy of the pixels for the worker, the text is made on this thread. With no
    // thumbnail, `finish` still runs with an empty value, since the journal flush depends on it.
    const auto shared = thumbnail && platform::Application::current() ? thumbnail->shareForReading() : nullptr;
    if (!shared) {
        finish(thumbnail ? std::optional(drill::DrillData::thumbnailText(*thumbnail)) : std::nullopt);
        return;
    }
    auto rest = std::make_shared<SaveRest>();
    rest->finish = std::move(finish);
    std::promise<std::string> promise;
    rest->picture = promise.get_future();
    try {
        // The worker gets only a weak pointer to the rest. A strong one could be the last to go,
        // and the destructor would then make the thread join itself.
        rest->encoder = std::thread([promise = std::move(promise), shared, weak = std::weak_ptr(rest)]() mutable {
            try {
                promise.set_value(drill::DrillData::thumbnailText(*shared));
            } catch (...) {
                // An exception must not leave the thread function, as that would end the program.
                // It travels through the future and comes out of get() in finishSaveRest.
                promise.set_exception(std::current_exception());
            }
            platform::postToMainThread([weak] {
                // If the rest was already finished by a later save or by quitting, the slot is
                // empty or holds another one, and this late call does nothing.
                if (const auto held = weak.lock(); held && held == heldSaveRest()) Editor::finishSaveRest();
            });
        });
    } catch (const std::system_error&) {
        // The thread could not be started, so the work is done here. `finish` has been moved into
        // the rest by now and has to be called from there.
        rest->finish(drill::DrillData::thumbnailText(*thumbnail));
        return;
    }
    heldSaveRest() = std::move(rest);
    handOverOwedPreviews();
}

} // namespace

// Completes the held writes now, waiting for the worker if it is still encoding. With nothing held
// it returns at once, so it can be called before any step that needs those files.
void Editor::finishSaveRest() {
    // The slot is emptied before anything else, so a call that comes back here during the writes
    // finds nothing and does not run them twice.
    const auto rest = std::exchange(heldSaveRest(), nullptr);
    if (!rest) return;
    std::optional<std::string> picture;
    try {
        picture = rest->picture.get();
    } catch (const std::exception& e) {
        utils::trace(here("save"), std::string("setFileThumbnail(): not made: ") + e.what());
    }
    rest->encoder.join();
    // Runs even if the picture failed: the thumbnail is then skipped, but the journal is still
    // flushed.
    rest->finish(picture);
}

Editor::SaveOutcome Editor::writeDrill(const Store& store, const std::string& path,
                                       const std::shared_ptr<platform::BitmapData>& thumbnail) {
    // An earlier save's writes come before this one's.
    finishSaveRest();
    // Settles where the text goes: to `path`, or to a copy beside a newer file, together with the
    // timestamp saveXML is to expect.
    const auto target = writeTarget(store, path);
    const auto drill = drill::DrillData::current();
    // Set before getDrillXML, so the text is made with the name of the file it goes to. Saving as
    // "x/press.drl" names the drill "press".
    drill->name = drillNameOf(target.path);
    drill::DrillData::get_events().dispatchEvent(drill::events::DrillEvent(drill::events::DrillEvent::DRILL_CHANGED));
    std::string text = drill::DrillData::getDrillXML();
    if (!store->saveXML(target.path, text, -1, target.expectedTimestamp)) {
        if (target.keptCopy) {
            // The copy was not written, so the drill takes back the name of its own file and
            // listeners are told again. The change flags are untouched, and the drill still counts
            // as unsaved.
            drill->name = drillNameOf(path);
            drill::DrillData::get_events().dispatchEvent(
                drill::events::DrillEvent(drill::events::DrillEvent::DRILL_CHANGED));
        }
        return SaveOutcome::Failed;
    }
    if (target.keptCopy) {
        // The coach goes on with the copy; the newer text stays where it was. (`path` may be itemPath_ itself.)
        noticeKeptCopy(path, target.path);
        fileSystem_ = store;
        // If `path` refers to itemPath_, it changes with this assignment. The steps below
        // therefore use target.path.
        itemPath_ = target.path;
    }
    // Needs the text before writePreviewLater moves it away.
    rememberDisk(text);
    // The drill counts as saved now; what follows uses only what this save holds. The preview is handed to its
    // writer after the thumbnail is written.
    std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
    // Holds copies of the store and path, because the editor may show another drill by the time
    // this runs.
    holdSaveRest(thumbnail, [self, store, path = target.path](const std::optional<std::string>& picture) {
        if (picture) {
            const auto write = [&] { drill::DrillData::setFileThumbnailText(path, *picture); };
            if (const auto editor = self.lock(); editor && !editor->disposed_) editor->writeThumbnail(store, path, write);
            else write();
        }
        utils::trace(here("save"), "onPopupActionAction(): save: " + path);
        // The flush comes after the thumbnail, so what that write added to the journal goes out
        // with it.
        if (const auto journal = store->get_cloudDatabase()) journal->flush();
    });
    writePreviewLater(target.path, std::move(text));
    resetChanges();
    header_->topMenu()->saveButton()->set_disabled(true);
    return SaveOutcome::Written;
}

// The colour preview is drawn from the text just saved, over the next frames, so the pitch keeps answering; the
// reduction, the encoding and the write follow on the preview writer.
void Editor::writePreviewLater(const std::string& path, std::string drillText) {
    const auto failed = [](const std::string& error) {
        utils::trace(here("save"), "onPopupActionAction(): save cache file error" + error);
    };
    try {
        // The session planner finds the preview by the same name.
        std::string name = previewFileName(path);
        // savePNGToFileLater takes the suffix separately, so it is cut off the name:
        // "press_Color.png" becomes "press".
        name.resize(name.size() - std::string_view(COLOR_SUFFIX).size());
        const std::string target = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Cache/" + name;
        handOverOwedPreviews();
        // Drawn larger than needed by the oversampling factor; halvePreview brings it down later
        // on the writer, away from the main thread.
        editor::pitch::PicturesOverFrames::add(
            target, std::move(drillText), PREVIEW_WIDTH * PREVIEW_OVERSAMPLE, PREVIEW_HEIGHT * PREVIEW_OVERSAMPLE,
            [target, failed](std::shared_ptr<platform::BitmapData> big) {
                // No picture was made, so there is nothing to write, and a preview already on disk
                // is left alone.
                if (!big) return;
                // The thumbnail goes to disk before the preview.
                finishSaveRest();
                try {
                    drill::DrillData::savePNGToFileLater([big] { return halvePreview(big); }, COLOR_SUFFIX, target,
                                                         failed);
                } catch (const std::exception& e) {
                    failed(e.what());
                }
            });
    } catch (const std::exception& e) {
        failed(e.what());
    }
}

// The dialog is held weakly, so one the user has already closed is simply not found.
void Editor::closeOwnSaveDialog() {
    if (const auto dialog = saveDialog_.lock())
        if (auto* manager = managers::PopupManager::get_instance()) manager->closePopup(dialog);
    saveDialog_.reset();
}

// The silent counterpart of save(): no Save dialog, no notes reminder, no colour preview, and the
// thumbnail is written before it returns. False covers a refused path, a drill without a real file
// and a failed write.
bool Editor::saveOnlyIfFileExists(Store store, std::optional<std::string> path) {
    if (disposed_) return false;
    utils::ItemMoves::deliver();
    if (store && path) {
        if (!acceptedPath(*path, "saveOnlyIfFileExists")) return false;
        if (store != fileSystem_ || path != itemPath_) forgetDisk();
        fileSystem_ = store;
        itemPath_ = path;
    }
    if (!fileSystem_ || !itemPath_ || isVirtual(itemPath_)) return false;
    // An earlier save's thumbnail and journal flush are completed first, so they cannot land on
    // top of what is written here.
    finishSaveRest();
    const auto thumbnail = renderThumbnail();
    const auto drill = drill::DrillData::current();
    populateDrillData(*drill);
    // The copy that keeps the coach's text over a newer one carries its own name, as a file of that name would.
    const auto target = writeTarget(fileSystem_, *itemPath_);
    const std::string name = drill->name;
    if (target.keptCopy) drill->name = drillNameOf(target.path);
    const std::string text = drill::DrillData::getDrillXML();
    // The copy's name was needed only while the text was made. The drill gets its own name back
    // until the write has succeeded, so a failure leaves it unchanged.
    drill->name = name;
    const bool saved = fileSystem_->saveXML(target.path, text, -1, target.expectedTimestamp);
    if (saved && target.keptCopy) {
        // Told while itemPath_ still names the original; the next line replaces it with the copy.
        noticeKeptCopy(*itemPath_, target.path);
        itemPath_ = target.path;
        drill->name = drillNameOf(target.path);
        drill::DrillData::get_events().dispatchEvent(
            drill::events::DrillEvent(drill::events::DrillEvent::DRILL_CHANGED));
    }
    if (saved) {
        rememberDisk(text);
        // Comes after the switch to the copy, so the thumbnail goes to the file that was really
        // written.
        writeThumbnail(fileSystem_, *itemPath_, [&] { drill::DrillData::setFileThumbnail(*itemPath_, *thumbnail); });
        if (const auto journal = fileSystem_->get_cloudDatabase()) journal->flush();
        resetChanges();
        header_->topMenu()->saveButton()->set_disabled(true);
    }
    return saved;
}

// ---- the sessions section

void Editor::confirmOpen(std::function<void()> proceed) {
    // Only asks; the caller's `proceed` does the opening, for instance with openDrill. A disposed
    // editor drops the request.
    if (!disposed_) askBeforeDiscarding(std::move(proceed));
}

// Shows a drill that is already loaded and binds it to `path`. It does not ask about unsaved
// changes; confirmOpen is there for that.
void Editor::openDrill(const std::shared_ptr<drill::DrillData>& drill, const std::string& path) {
    if (disposed_ || !drill) return;
    setDrillData(*drill);
    history_->clear();
    // A refused path must not leave the shown drill bound to the previous file.
    if (!setItemPath(path)) forgetFile();
    else rememberDiskFromFile();
    // Last, so the fingerprint is taken from the new pitch with its history already cleared.
    resetChanges();
}

// ---- quit

void Editor::onClosing(platform::Event& event) {
    if (disposed_) return;
    utils::trace(here("onClosing"), "Lib.application.onClose(): ");
    // The window's own closing is stopped in any case, as the answer about unsaved changes may
    // come later. The callback then ends the program itself.
    event.preventDefault();
    askBeforeDiscarding([] {
        // The exit can bring onExiting, which calls this a second time; by then the stores are
        // marked closed and are not closed again.
        shutdownOnce();
        if (Services::exit) Services::exit(0);
        else if (auto* app = platform::Application::current()) app->exit(0);
    });
}

void Editor::onExiting(platform::Event& event) {
    const auto* exit = dynamic_cast<platform::ExitEvent*>(&event);
    utils::trace(here("onExiting"), "Lib.application.onExit(): " + std::to_string(exit ? exit->code : 0));
    // Covers an exit that did not pass through onClosing. Nothing is asked here; owed writes are
    // still completed.
    shutdownOnce();
}

void Editor::shutdownOnce() {
    // A save's writes and a preview still being written are finished before anything closes: quitting never leaves
    // an old one behind.
    finishSaveRest();
    // Comes after finishSaveRest and before the test of the flag, so files owed since an earlier
    // call are waited for as well.
    drill::PreviewWriter::waitIdle();
    // exchange sets the flag and returns its old value in one step, so two callers cannot both go
    // on to close the stores.
    if (g_shutDown.exchange(true)) return;
    if (Services::shutdownStores) {
        Services::shutdownStores();
        return;
    }
    utils::FileSystem::closeFileSystems(true);
    popups::clouddatabasemigration::Migration::shutdown();
    if (const auto cache = popups::sessionPlanner::DrillPitchImageCache::get_instance()) cache->cleanup();
}

// Undoes the listeners and ends pending work; a second call does nothing.
void Editor::dispose() {
    if (disposed_) return;
    // Set before the rest of the teardown, so callbacks that fire during it see a disposed editor
    // and turn back. finishSaveRest below then writes the thumbnail directly, without the editor.
    disposed_ = true;
    // A save made here ends its writes before the scene goes.
    finishSaveRest();
    if (auto main = Main::get_instance()) {
        main->get_overlay()->removeEventListener(MenuButtonEvent::CLICK,
                                                 platform::listener(this, &Editor::pitchAngleMenuCommand));
        removeDrop();
        removeDropPitch();
        removeDropZoom();
    }
    if (platform::Stage* s = stage_) {
        s->removeEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &Editor::onKeyDown));
        // Removal has to repeat the capture argument; without it the capturing listener would stay
        // on the stage and call into a disposed editor.
        s->removeEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &Editor::scheduleChangeCheck),
                               true);
        s->removeEventListener(platform::KeyboardEvent::KEY_UP, platform::listener(this, &Editor::scheduleChangeCheck),
                               true);
    }
    if (auto* app = platform::Application::current()) {
        app->removeEventListener(platform::Event::EXITING, platform::listener(this, &Editor::onExiting));
        app->removeEventListener(platform::Event::CLOSING, platform::listener(this, &Editor::onClosing));
    }
    editor::clipboard::Clipboard::get_instance().removeEventListener(platform::Event::CHANGE, clipboardListener_);
    history_->removeEventListener(platform::Event::CHANGE, historyListener_);
    // A scheduled open or change check may still wait for its frame. Both are taken off here
    // before the parts they use are disposed.
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Editor::enterFrameOpenHandler));
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &Editor::runChangeCheck));
    // Followed by the raster work, and both before the header, bottom bar and right panel go, so
    // no background job reaches a disposed part.
    stopFollowingDisk();
    stopThumbnailRasters();
    header_->dispose();
    bottom_->dispose();
    rightPanel_->dispose();
}
