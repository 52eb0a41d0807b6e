/*
 * Carries item moves from whatever thread made them to listeners on the main thread. announce()
 * queues a move and posts one pass; deliver() takes the whole queue with a copy of the listeners
 * under the mutex and calls them after releasing it. follow() uses none of that shared state and
 * only computes where a path ends up.
 */
#include "documentstore/ItemMoves.h"

#include "platform/Scheduler.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace utils {
namespace {

struct State {
    std::mutex mutex;
    std::deque<ItemMoves::Move> pending;
    bool posted = false;
    std::map<int, ItemMoves::Listener> listeners;
    int nextId = 1;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void ItemMoves::announce(Move move) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.pending.push_back(std::move(move));
    // The pass already posted will take this move too, so a burst of moves costs one post.
    if (s.posted) return;
    s.posted = true;
    platform::postToMainThread([] { deliver(); });
}

void ItemMoves::deliver() {
    auto& s = state();
    std::deque<Move> moves;
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        moves.swap(s.pending);
        s.posted = false;
        // Copied so that the calls below run without the mutex, which is not recursive: a listener
        // may announce, listen or unlisten from inside its call. One removed during the pass still
        // hears the rest of it.
        for (const auto& [id, listener] : s.listeners) listeners.push_back(listener);
    }
    for (const auto& move : moves)
        for (const auto& listener : listeners) listener(move);
}

int ItemMoves::listen(Listener listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void ItemMoves::unlisten(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

std::string ItemMoves::follow(const Move& move, const std::string& path) {
    if (path == move.from) return move.to;
    // The slash test keeps siblings out: with from "A/B", the path "A/B/x" follows the move and
    // "A/Bc" stays.
    if (move.folder && !move.from.empty() && path.size() > move.from.size() && path.starts_with(move.from) &&
        path[move.from.size()] == '/')
        return move.to + path.substr(move.from.size());
    return path;
}

} // namespace utils
