#pragma once

#include "../export/ExportFixture.h"

#include "drill/nodes/GoalkeepersNode.h"
#include "drill/nodes/MatchNode.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/PlayersNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/SubsNode.h"
#include "drill/nodes/TrainingNode.h"
#include "popups/PopupEvent.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/ExportPDFPageMatchPreview.h"
#include "popups/export/exportpdf/ExportPDFPageTrainingPreview.h"
#include "popups/export/exportpdf/MultiLineTextField.h"
#include "popups/trainingMatchNotes/NotesColumns.h"
#include "popups/trainingMatchNotes/TrainingMatchNotes.h"

#include <memory>
#include <string>
#include <vector>

namespace notes_test {

using popups::trainingMatchNotes::MatchNotesForm;
using popups::trainingMatchNotes::TrainingMatchNotes;
using popups::trainingMatchNotes::TrainingNotesForm;

// The editor as the notes see it: a real canvas, the pitch's people as lists of names, and Save recorded.
struct NotesEditor : export_test::StandInEditor {
    // Tests fill these after openNotesEditor(), which makes a new editor with empty lists, and
    // before openNotes().
    std::vector<std::string> goalkeepers, players, subs;
    bool hasFile = false;
    int saves = 0, marks = 0;
    // Names are appended in list order to whatever the data already holds; the order is what the
    // line-up tests rely on. A substitute is created as a SubNode but handled through the
    // PlayerNode pointer.
    void populateDrillData(drill::DrillData& data) override {
        const auto fill = [](drill::ListNode& list, const std::vector<std::string>& names, bool sub) {
            for (const auto& name : names) {
                std::shared_ptr<drill::nodes::PlayerNode> item =
                    sub ? drill::nodes::SubNode::create() : drill::nodes::PlayerNode::create();
                item->name = name;
                list.items.push_back(item);
            }
        };
        fill(*data.goalkeepers, goalkeepers, false);
        fill(*data.players, players, false);
        fill(*data.subs, subs, true);
    }
    // Counts the call even when there is no file; the result tells the caller whether one exists.
    bool saveOnlyIfFileExists(std::shared_ptr<utils::FileSystemInterface>, std::optional<std::string>) override {
        ++saves;
        return hasFile;
    }
    void markChanged() override { ++marks; }
};

struct NotesFixture : export_test::ExportFixture {
    std::shared_ptr<NotesEditor> notesEditor;

    // The editor with a drill current: a fixture file, or a document text.
    void openNotesEditor(const std::string& fixture = "full-a.drl", const std::string& text = {}) {
        // A test may open an editor more than once. The old canvas leaves the scene and is cleaned
        // up before the new editor replaces it.
        if (editor) {
            main->sceneLayer->removeChild(editor->canvas);
            editor->canvas->cleanup();
        }
        notesEditor = std::make_shared<NotesEditor>();
        editor = notesEditor;
        // A document text takes precedence; the fixture name is used only when the text is empty.
        const auto doc = platform::parseXml(text.empty() ? drill_test::fixture(fixture) : text);
        const auto drill = drill::DrillData::loadXml(doc, "Editor drill");
        editor->canvas->resize(789, 592);
        main->sceneLayer->addChild(editor->canvas);
        editor->canvas->setDrillDataX(*drill);
        // Registered last, when the canvas is sized, on the scene and holds its drill, so nobody
        // gets a half-prepared editor from EditorAccess.
        popups::EditorAccess::registerEditor(editor);
    }
    std::shared_ptr<TrainingMatchNotes> openNotes() {
        auto popup = TrainingMatchNotes::create();
        popups().showPopup(popup);
        frames(3);
        return popup;
    }
    static std::shared_ptr<TrainingNotesForm> trainingForm(const TrainingMatchNotes& popup) {
        return popup.trainingNotes()->_form;
    }
    static std::shared_ptr<MatchNotesForm> matchForm(const TrainingMatchNotes& popup) {
        return popup.matchNotes()->_form;
    }
    // Refers into the drill that is current at the time of the call, not into the popup's copy.
    // Fetch it again after opening another editor instead of keeping the reference.
    static drill::nodes::TrainingNode& openTraining() { return *drill::DrillData::current()->notes->training; }
    static drill::nodes::MatchNode& openMatch() { return *drill::DrillData::current()->notes->match; }
    static std::string notesXml() {
        const auto xml = drill::DrillData::getDrillXML();
        const auto begin = xml.find("<notes");
        const auto end = xml.find("</notes>");
        // The result starts at the opening tag and stops before the closing one. Without an
        // opening tag it is empty; without a closing tag substr runs to the end of the document.
        return begin == std::string::npos ? "" : xml.substr(begin, end - begin);
    }
    // Focus in the field, the selection set, a frame for the caret to be tracked.
    void focusAt(const std::shared_ptr<platform::TextField>& field, int begin, int end) {
        // Focus comes before the selection, and the frame after both. begin may be larger than
        // end, as in 4 and 1, for a selection made from right to left.
        stage.setFocus(field);
        field->setSelection(begin, end);
        frames(1);
    }
};

} // namespace notes_test
