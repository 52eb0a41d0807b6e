#include "notifications/NoticeBoard.h"

#include "platform/Application.h"
#include "support/BuildFonts.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

using notifications::NoticeBoard;
using notifications::Notifications;

namespace {

// Toasts and notices posted from workers all at once; only the main thread builds them, one toast a frame.
TEST(ToastThreads, EveryToastFromEveryWorkerShowsOnceInItsThreadsOrder) {
    testsupport::useBuildFonts();
    auto app = platform::Application::create({.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
    auto board = NoticeBoard::create();
    // The board stops after it stops being the sink.
    const auto closeBoard = testsupport::ScopedHook::restoring([board] { board->shutdown(); });
    const auto installed = testsupport::ScopedHook::viaSetter(&Notifications::setSink, board);
    constexpr int kThreads = 4, kEach = 6;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                Notifications::addAlert("T" + std::to_string(t), std::to_string(i));
                Notifications::show("notice " + std::to_string(t));
            }
        });
    }
    // The main thread drains while the workers post. Frames on the fake clock take no real time, so the wait for
    // the workers is bounded by the wall clock, not by a number of frames.
    std::size_t shown = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (shown < kThreads * kEach && std::chrono::steady_clock::now() < deadline) {
        app->advance(33);
        const auto now = board->toasts().size();
        EXPECT_LE(now - shown, 1u) << "at most one toast a frame";
        shown = now;
    }
    for (auto& worker : workers) worker.join();
    app->advance(33);
    const auto toasts = board->toasts();
    ASSERT_EQ(toasts.size(), std::size_t(kThreads * kEach));
    std::map<std::string, int> next;
    for (std::size_t i = 0; i < toasts.size(); ++i) {
        const auto* label = [&]() -> const common::ui::Label* {
            std::vector<const platform::DisplayObject*> todo{toasts[i].get()};
            while (!todo.empty()) {
                const auto* object = todo.back();
                todo.pop_back();
                if (auto* found = dynamic_cast<const common::ui::Label*>(object)) return found;
                if (auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(object))
                    for (const auto& child : container->children()) todo.push_back(child.get());
            }
            return nullptr;
        }();
        ASSERT_NE(label, nullptr);
        const std::string text = label->get_caption();
        const auto colon = text.find(": ");
        const std::string thread = text.substr(0, colon);
        EXPECT_EQ(std::stoi(text.substr(colon + 2)), next[thread]++) << "each thread's order is kept";
    }
    EXPECT_EQ(next.size(), std::size_t(kThreads));
}

} // namespace
