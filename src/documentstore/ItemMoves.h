#pragma once

#include <functional>
#include <string>

namespace utils {

// The renames and moves of a library root's items, whoever made them on disk (the coach in a file list, the engine
// making the cloud's moves here, a name repair), handed on the main thread to what shows a document, so that it
// follows its file instead of writing it back at the place it left.
class ItemMoves {
public:
    struct Move {
        std::string root;  // the root's cloud folder name: "Drills", "Sessions"
        std::string from;  // item paths inside the root
        std::string to;
        bool folder = false;
    };
    using Listener = std::function<void(const Move&)>;

    // Any thread, once the item stands at its new place: the listeners hear of it on the main thread's next pass,
    // or at the next deliver().
    static void announce(Move move);
    // Main thread: hands every move announced so far to the listeners, in the order they were made.
    static void deliver();
    // Main thread.
    static int listen(Listener listener);
    static void unlisten(int id);

    // Where a path stands after the move: `path` itself when the move is not of it or of a folder above it.
    static std::string follow(const Move& move, const std::string& path);
};

} // namespace utils
