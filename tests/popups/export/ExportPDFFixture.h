/*
 * Adds to the shared export fixture what the PDF tests need: a loaded drill source, direct access
 * to its notes and people, a text search and ways to open and build the popup. The helpers edit
 * the source's drill in place, so a page made afterwards sees the change, while one already made
 * has to be told to update.
 */
#pragma once

#include "ExportFixture.h"

#include "drill/nodes/NotesNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubNode.h"
#include "popups/export/DrillDataSource.h"
#include "popups/export/exportpdf/ExportPDFContainer.h"
#include "popups/export/exportpdf/ExportPDFPopup.h"

#include <memory>
#include <string>

namespace export_test {

using popups::export_::DrillDataSource;
using popups::export_::exportpdf::ExportPDFContainer;
using popups::export_::exportpdf::ExportPDFPopup;

// The export fixture with drills read through a data source of their own.
struct ExportPDFFixture : ExportFixture {
    // A loaded source for a drill file of the library (full-b.drl's content).
    std::shared_ptr<DrillDataSource> loadedSource(const std::string& path = "Rondo.drl") {
        // The file must be in the library before the source tries to load it.
        lib.putDrill(path);
        auto source = DrillDataSource::create(path);
        int calls = 0;
        source->loadDrillData([&](std::shared_ptr<drill::DrillData>) { ++calls; });
        // The count is checked with no frame in between, so the load has to answer within the
        // call. EXPECT is used because a fatal ASSERT can't stand in a function that returns a
        // value.
        EXPECT_EQ(calls, 1);
        EXPECT_NE(source->get_drillData(), nullptr);
        return source;
    }
    static drill::nodes::TrainingNode& training(const DrillDataSource& source) {
        return *source.get_drillData()->notes->training;
    }
    static drill::nodes::MatchNode& match(const DrillDataSource& source) {
        return *source.get_drillData()->notes->match;
    }
    // Replaces the drill's goalkeepers, players and substitutes with numbered names.
    static void people(const DrillDataSource& source, int goalkeepers, int players, int subs) {
        const auto drill = source.get_drillData();
        const auto fill = [](drill::ListNode& list, int n, const std::string& prefix, bool sub) {
            // Clearing first makes a count of 0 empty the list. For example, people(source, 2, 1,
            // 0) leaves GK1, GK2, P1 and no substitutes.
            list.items.clear();
            for (int i = 0; i < n; ++i) {
                std::shared_ptr<drill::nodes::PlayerNode> item =
                    sub ? drill::nodes::SubNode::create() : drill::nodes::PlayerNode::create();
                item->name = prefix + std::to_string(i + 1);
                list.items.push_back(item);
            }
        };
        fill(*drill->goalkeepers, goalkeepers, "GK", false);
        fill(*drill->players, players, "P", false);
        fill(*drill->subs, subs, "S", true);
    }

    // The first text field under `root` whose text holds `part`.
    static std::shared_ptr<platform::TextField> findText(const platform::DisplayObjectContainer& root,
                                                         const std::string& part) {
        // Searches depth first in child order, testing a child's own text before going into its
        // children, and gives null when nothing matches.
        for (const auto& child : root.children()) {
            if (const auto field = std::dynamic_pointer_cast<platform::TextField>(child))
                if (field->text().find(part) != std::string::npos) return field;
            if (const auto inner = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(child))
                if (auto found = findText(*inner, part)) return found;
        }
        return nullptr;
    }

    std::shared_ptr<ExportPDFPopup> openPdf(const std::optional<std::string>& path) {
        auto popup = ExportPDFPopup::create(path);
        popups().showPopup(popup);
        return popup;
    }
    void build(const std::shared_ptr<ExportPDFContainer>& container) {
        // Gives up after 20 frames without reporting it, so a test that needs the finished build
        // must check initStep() itself.
        for (int i = 0; i < 20 && container->initStep() != ExportPDFContainer::InitStep::ENDED; ++i) frames(1);
    }
};

} // namespace export_test
