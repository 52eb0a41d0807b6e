#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::function<int()> g_answer;
void setAnswer(std::function<int()> answer) { g_answer = std::move(answer); }

std::string g_name = "before";
const std::string& name() { return g_name; }
void setName(const std::string& value) { g_name = value; }

} // namespace

// A hook reached as a variable, through its setter alone, or through a getter and a setter: each is back as it
// was once the scope is left.
TEST(ScopedHook, EveryFormPutsTheEarlierValueBackWhenItsScopeEnds) {
    int number = 1;
    const auto scope = [&] {
        const testsupport::ScopedHook variable(number, 2);
        const auto setter = testsupport::ScopedHook::viaSetter(&setAnswer, [] { return 7; });
        const auto accessors = testsupport::ScopedHook::viaAccessors(&name, &setName, "during");
        EXPECT_EQ(number, 2);
        EXPECT_EQ(g_answer ? g_answer() : 0, 7);
        EXPECT_EQ(g_name, "during");
    };
    scope();
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(g_answer) << "a lambda given to a function setter goes back to no function, not to a copy of itself";
    EXPECT_EQ(g_name, "before");
}
