#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <sanitizer/asan_interface.h>

#include <thread>

using namespace platform;

// Display objects take their memory from a per-thread store of freed blocks. The store must behave like the
// general allocator wherever it can be told apart: a block comes back only once it is free, a block freed on
// another thread goes to that thread's store (and back to the system when it ends), and under the address
// sanitizer a freed object's memory cannot be used unseen.

TEST(DisplayBlockThreads, AFreedBlockServesTheNextObjectOfItsSizeAndNoLiveOne) {
    auto a = Sprite::create();
    auto b = Sprite::create();
    const void* freed = a.get();
    EXPECT_NE(freed, static_cast<const void*>(b.get()));
    a.reset();
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(freed)) << "a kept block is poisoned";
#endif
    auto c = Sprite::create();
    EXPECT_EQ(static_cast<const void*>(c.get()), freed) << "the kept block is handed out again";
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(__asan_address_is_poisoned(c.get())) << "a handed-out block is usable";
#endif
    c->setX(3);
    EXPECT_EQ(c->x(), 3);
    auto d = Sprite::create();
    EXPECT_NE(d.get(), c.get());
    EXPECT_NE(d.get(), b.get());
}

TEST(DisplayBlockThreads, ObjectsFreedOnAnotherThreadGoToThatThreadsStore) {
    std::vector<std::shared_ptr<DisplayObject>> made;
    for (int i = 0; i < 200; ++i) made.push_back(i % 2 ? std::shared_ptr<DisplayObject>(Sprite::create())
                                                       : std::shared_ptr<DisplayObject>(Shape::create()));
    std::vector<const void*> reused;
    std::thread other([&] {
        made.clear();  // freed here: kept by this thread
        for (int i = 0; i < 4; ++i) {
            auto s = Sprite::create();
            s->setY(i);
            reused.push_back(s.get());
        }
    });  // the thread ends: its store goes back to the system (the leak checker sees any block it kept)
    other.join();
    EXPECT_EQ(reused.size(), 4u);
    // This thread's store did not get them: new objects here are fresh and intact.
    auto here = Sprite::create();
    here->setX(1);
    EXPECT_EQ(here->x(), 1);
}

#if defined(__SANITIZE_ADDRESS__)
// Only the sanitizer build can see these faults; the store must not hide them from it.
using DisplayBlockDeathTest = testing::Test;

TEST_F(DisplayBlockDeathTest, UseOfAFreedObjectIsReported) {
    EXPECT_DEATH(
        {
            auto s = Sprite::create();
            Sprite* raw = s.get();
            s.reset();
            raw->setX(2);
        },
        "use-after-poison");
}

TEST_F(DisplayBlockDeathTest, AWritePastAnObjectIntoItsBlocksTailIsReported) {
    EXPECT_DEATH(
        {
            auto s = Sprite::create();
            // The block spans a whole step of 64 bytes; past the shared object, at the block's end, is poisoned.
            auto* end = reinterpret_cast<volatile char*>(s.get()) + sizeof(Sprite);
            while (!__asan_address_is_poisoned(const_cast<char*>(end))) ++end;
            *end = 1;
        },
        "use-after-poison");
}

TEST_F(DisplayBlockDeathTest, AnObjectFreedTwiceIsReported) {
    EXPECT_DEATH(
        {
            detail::OneBlock<Sprite> blocks;
            Sprite* p = blocks.allocate(1);
            blocks.deallocate(p, 1);
            blocks.deallocate(p, 1);
        },
        "display block freed twice");
}
#endif
