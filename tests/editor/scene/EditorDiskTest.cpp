#include "EditorStage.h"

#include "editor/editor/data/ObjectData.h"
#include "editor/header/DocumentName.h"
#include "editor/header/Header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct EditorDiskTest : editor_test::EditorStage {
    void add(const std::string& type) {
        auto record = std::make_shared<editor::editor::data::ObjectData>();
        record->type = type;
        editor->whichPitchObject(record);
    }
    std::string headerName() const { return editor->get_header()->documentName()->get_caption(); }
};

// A file changed or removed behind the editor's back (no journal tells it here): Save and the save in place write
// the coach's text beside a newer text and never over it, and write a removed file again.
TEST_F(EditorDiskTest, SavesNeverReplaceATextTheEditorHasNotSeen) {
    store::Store::get_instance()->put(Editor::KEY_NOTES_REMINDER, false);
    const std::string other = fixture("full-b.drl");
    const struct {
        const char* name;
        bool inPlace, removed;
        const char* written;  // where the coach's text goes
    } cases[] = {
        {"save over a newer text", false, false, "Plans/Rondo (my changes).drl"},
        {"save in place over a newer text", true, false, "Plans/Rondo (my changes).drl"},
        {"save of a removed file", false, true, "Plans/Rondo.drl"},
        {"save in place of a removed file", true, true, "Plans/Rondo.drl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(drills + "/Plans");
        editor->newDocument();
        add("cone");
        ASSERT_TRUE(editor->save(store, std::string("Plans/Rondo.drl")));
        Editor::finishSaveRest();
        add("disc");
        if (c.removed) std::filesystem::remove(drills + "/Plans/Rondo.drl");
        else std::ofstream(drills + "/Plans/Rondo.drl", std::ios::binary | std::ios::trunc) << other;
        ASSERT_TRUE(c.inPlace ? editor->saveOnlyIfFileExists() : editor->save());
        Editor::finishSaveRest();
        EXPECT_EQ(editor->get_itemPath().value_or(""), c.written);
        EXPECT_EQ(headerName(), drill::DrillData::current()->name);
        const auto mine = parse(readDrillFile(c.written));
        EXPECT_EQ(mine->equipments->items.size(), 2u) << "the coach's text";
        if (!c.removed) {
            EXPECT_EQ(readDrillFile("Plans/Rondo.drl"), other) << "the newer text stays";
            EXPECT_EQ(drill::DrillData::current()->name, "Rondo (my changes)");
        }
        EXPECT_FALSE(editor->hasUnsavedChanges());
        // The next save goes on where the coach's text now is.
        add("ball");
        ASSERT_TRUE(editor->save());
        Editor::finishSaveRest();
        EXPECT_EQ(parse(readDrillFile(c.written))->equipments->items.size(), 3u);
    }
}

} // namespace
