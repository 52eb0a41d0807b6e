/*
 * Rewrites the drill paths inside session documents after a drill or drill folder has moved.
 * followInLibrary() gets the sessions store from the registered provider, follow() walks that
 * store's folder on disk, and moved() edits the XML of one session through ItemMoves::follow().
 * Changed texts go back through the store's saveXML(), so they are journalled like other saves.
 */
#include "documentstore/SessionDrillPaths.h"

#include "documents/FileSystemNativeExtensions.h"
#include "documentstore/FileSystemInterface.h"
#include "documentstore/ItemMoves.h"
#include "documentstore/StoreDisk.h"
#include "drill/Printer.h"
#include "drill/XmlText.h"
#include "platform/Trace.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace utils {
namespace {

namespace fs = std::filesystem;

SessionDrillPaths::Provider& provider() {
    static SessionDrillPaths::Provider current;
    return current;
}

// Nothing when the file cannot be opened or read; an empty file gives an empty text, which is a
// different result.
std::optional<std::string> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

} // namespace

std::optional<std::string> SessionDrillPaths::moved(const std::string& text, const std::string& from,
                                                    const std::string& to) {
    // An empty source would name the whole root, and an equal pair changes nothing, so neither is
    // parsed.
    if (from.empty() || from == to) return std::nullopt;
    try {
        const auto document = drill::xml::parse(text);
        auto session = document.first_child();
        while (session && session.type() != pugi::node_element) session = session.next_sibling();
        if (!session) return std::nullopt;
        // A folder's drills move with it; a drill's path names a file, so the folder test alone covers both.
        const ItemMoves::Move move{"", from, to, true};
        bool changed = false;
        for (auto drill = session.child("drill"); drill; drill = drill.next_sibling("drill")) {
            auto path = drill.attribute("path");
            if (!path) continue;
            const std::string now = ItemMoves::follow(move, path.value());
            if (now == path.value()) continue;
            path.set_value(now.c_str());
            changed = true;
        }
        // Nothing is returned for an untouched session, so follow() does not save it and it causes
        // no upload.
        if (!changed) return std::nullopt;
        return drill::Printer::print(session);
    } catch (const std::exception& e) {
        platform::trace(std::string("SessionDrillPaths::moved(): ") + e.what());
        return std::nullopt;
    }
}

std::vector<std::string> SessionDrillPaths::follow(FileSystemInterface& sessions, const std::string& from,
                                                   const std::string& to) {
    std::vector<std::string> written;
    const fs::path root(sessions.get_baseFolder());
    const std::string extension = StoreDisk::lower(sessions.get_fileExtension());
    std::error_code error;
    // The error code form does not throw: a failed step ends the walk, and the sessions written up
    // to then stay written and are returned.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::path& file = it->path();
        const std::string name = file.filename().string();
        // Dot files are the store's own temporaries and hidden files.
        if (name.starts_with(".") || !StoreDisk::endsWith(StoreDisk::lower(name), extension)) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        // The time is read before the text. A write that falls between the two leaves this time
        // outdated, so saveXML() refuses the save instead of replacing a text that was not read
        // here.
        const std::int64_t time = FileSystemNativeExtensions::getTimestampQuiet(file.string());
        const auto text = readWhole(file);
        if (!text || time < 0) continue;
        const auto rewritten = moved(*text, from, to);
        if (!rewritten) continue;
        // The journal knows items by their path relative to the root with forward slashes. The -1
        // passed as cloud id below lets saveXML() take the id from the journal row.
        const std::string itemPath = file.lexically_relative(root).generic_string();
        // Saved only over the text just read: one that came down meanwhile is not replaced.
        if (sessions.saveXML(itemPath, *rewritten, -1, time)) written.push_back(itemPath);
        else platform::trace("SessionDrillPaths::follow(): not rewritten: " + itemPath);
    }
    return written;
}

void SessionDrillPaths::setSessionsStore(Provider next) { provider() = std::move(next); }

void SessionDrillPaths::followInLibrary(const std::string& from, const std::string& to) {
    const auto& current = provider();
    if (!current) return;
    if (const auto sessions = current()) follow(*sessions, from, to);
}

} // namespace utils
