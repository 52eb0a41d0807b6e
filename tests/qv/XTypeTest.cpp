/*
 * Checks the helpers that walk map keys, read numbers from text, turn pair lists into dictionaries
 * and create objects by name. Each test stands alone and concentrates on edge input: maps changed
 * during a walk, null maps, text without a number, odd or repeated pairs and unknown names.
 */
#include "qv/task/XTask.h"
#include "qv/type/XType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

using qv::type::XType;

TEST(XType, KeyWalksUseASnapshot) {
    std::unordered_map<std::shared_ptr<int>, bool> tasks;
    for (int i = 0; i < 3; ++i) tasks[std::make_shared<int>(i)] = true;
    int visits = 0;
    XType::forEach(&tasks, [&](const std::shared_ptr<int>&) {
        ++visits;
        tasks.clear(); // removed keys are still visited
        tasks[std::make_shared<int>(9)] = true; // added ones are not
    });
    EXPECT_EQ(visits, 3);

    std::map<int32_t, int> listeners{{1, 0}, {2, 0}, {3, 0}};
    std::vector<int32_t> seen;
    XType::forEach(&listeners, [&](int32_t id) { seen.push_back(id); });
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));

    // A null map counts as empty, so the callback must not run.
    XType::forEach(static_cast<std::map<int32_t, int>*>(nullptr), [&](int32_t) { ADD_FAILURE(); });

    seen.clear();
    // The key that makes the callback return false is still visited: 2 is seen, 3 is not.
    XType::doWhile(listeners, [&](int32_t id) { seen.push_back(id); return id < 2; });
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));

    auto* same = &listeners;
    XType::removeAllKeys(listeners);
    EXPECT_TRUE(same->empty());
}

TEST(XType, NumbersFromText) {
    // Leading blanks are skipped and reading stops at the first character that does not fit. 0x1F
    // is 16 + 15 = 31, "08" is decimal rather than octal, and text without a number gives 0.
    struct IntCase {
        const char* text;
        int32_t value;
    } ints[] = {{"  42px", 42}, {"0x1F", 31}, {"-0x10", -16}, {"abc", 0}, {"", 0}, {"08", 8}};
    for (const auto& c : ints) EXPECT_EQ(XType::parseInt(c.text), c.value) << c.text;
    EXPECT_EQ(XType::parseFloat_("2.5e3"), 2500);
    EXPECT_EQ(XType::parseFloat_(" -1.5x"), -1.5);
    // Unlike parseInt, the float reader reports text without a number as NaN, not 0.
    EXPECT_TRUE(std::isnan(XType::parseFloat_("none")));
    EXPECT_EQ(XType::Number_MAX_VALUE, 1.79e308);
    EXPECT_EQ(XType::min(3, 3), 3);
    EXPECT_EQ(XType::max(-1, 2), 2);
}

TEST(XType, PairListToDictionary) {
    using J = nlohmann::ordered_json;
    auto dict = XType::array2XDict({"a", 1, "b", 2});
    EXPECT_EQ(dict["a"], 1);
    EXPECT_EQ(dict["b"], 2);
    dict = XType::array2XDict({"a", 1, "b"});
    // at() throws for an absent key, so this tells a stored null from a missing entry; operator[]
    // would add the entry itself.
    EXPECT_TRUE(dict.at("b").is_null());
    dict = XType::array2XDict({"a", 1, "a", 2});
    // A repeated key keeps one entry, and the later value wins.
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict["a"], 2);
    dict = XType::array2XDict({J(7), "seven"});
    EXPECT_EQ(dict["7"], "seven");
}

TEST(XType, InstancesByName) {
    const auto made = XType::createInstanceByName("qv.task.XTask");
    ASSERT_TRUE(made.has_value());
    // any_cast needs the exact stored type, so the factory must store a shared_ptr to XTask
    // itself. The new task is dead because no manager has started it.
    const auto task = std::any_cast<std::shared_ptr<qv::task::XTask>>(made);
    EXPECT_TRUE(task->isDead());
    EXPECT_FALSE(XType::createInstanceByName("qv.task.Missing").has_value());
}
