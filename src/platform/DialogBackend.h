#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One type filter of an open dialog: "Images", "*.jpg;*.png".
struct FileFilter {
    std::string description;
    std::string extension;
};

namespace dialog {

struct Request {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string startFolder;
    std::string suggestedName;      // Save
    std::vector<FileFilter> filters; // Open
    std::string bytes;              // Save: what will be written on accept
};

struct Accept {
    std::string path;
};
struct Cancel {};
struct Fail {
    std::string reason;
    // The location the chooser named, when it named one (a location that is no local file is given as its URI).
    std::string path = {};
};
using Answer = std::variant<Accept, Cancel, Fail>;

} // namespace dialog

// Shows native open/save choosers; FileDialog turns the answers into events.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // `done` runs exactly once, never inside this call.
    virtual void show(const dialog::Request& request, std::function<void(dialog::Answer)> done) = 0;
    // Gives the toolkit a turn while a chooser is open.
    virtual void pump() {}

    // GTK on a desktop; the scripted backend on the headless backend or without a display.
    static DialogBackend& current();
};

// Answers from a script, in order; with nothing queued, "cancel". Records every request. For tests and runs
// without a display.
class ScriptedDialogs : public DialogBackend {
public:
    static void push(dialog::Answer answer);
    static const std::vector<dialog::Request>& requests();
    // Forgets queued answers and recorded requests.
    static void reset();

    void show(const dialog::Request& request, std::function<void(dialog::Answer)> done) override;
    void pump() override;
};

} // namespace platform
