#pragma once

#include "platform/Application.h"
#include "platform/Json.h"

#include <memory>
#include <string>
#include <vector>

class DocumentClass;

// The program entry: the window with its attributes, the preloaded asset libraries, then the application object.
class ApplicationMain {
public:
    // Runs the program with the command line's "--name=value" overrides; returns the event loop's exit code.
    // --help and --version print and return 0 without opening anything.
    static int main(int argc, char** argv);
    // The exit code of a start that found its library held by another process.
    static constexpr int EXIT_LIBRARY_IN_USE = 3;
    // The exit code of a start with no display to show the window on.
    static constexpr int EXIT_NO_DISPLAY = 4;
    // What --help prints.
    static std::string usage();
    // Blocks of a megabyte or more (pictures, rasters, frames) get pages of their own, given back when freed. Left
    // to itself the allocator's threshold rises with every big block freed (up to 32 MiB), and the freed blocks
    // below it stayed with the allocator by the hundred megabytes. Before anything else.
    static void mapLargeBlocks();
    // Takes the library's process lock; false, after a message naming the reason, when another process holds it.
    static bool lockLibrary();
    // config: attribute overrides (a record; null for none). Returns the exit code.
    static int create(const platform::Json& config = nullptr, const std::vector<std::string>& args = {});
    // Puts the application object into the stage's first container (or a new one) and lays everything out.
    static std::shared_ptr<DocumentClass> start(platform::Stage& stage);

    // The window and rendering attributes after the config's overrides, then the command line's.
    static platform::WindowAttributes windowAttributes(const platform::Json& config,
                                                       const std::vector<std::string>& args);
    // One override by attribute name; false for a name that is neither a window nor a context attribute, or a
    // value of the wrong kind.
    static bool applyAttribute(platform::WindowAttributes& attributes, const std::string& name,
                               const platform::Json& value);
    // Plugs the web-service client and the error reports into their neighbours: the settings store, the secret
    // store, the text catalogue, "api.log", the token refresh check and the crash-report service. After the
    // settings are loaded.
    static void connectServices();
    // Shows a plain progress bar on the stage while the libraries load in order, then calls done.
    static void preload(platform::Application& app, const std::vector<std::string>& libraries,
                        std::function<void()> done);
};
