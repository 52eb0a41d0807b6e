/*
 * Pins the built-in English language record: its members, the keys with their order, the
 * description patterns and selected texts. The key lists are written as compact runs that expand
 * turns into single keys, and the tests compare those with what getEN returns. english gives a
 * test one fresh record, and byKey indexes its translations for lookups by key. Adding, moving or
 * removing a translation therefore means updating the run lists and the key total together.
 */
#include "language/FallbackLanguage2.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using language::FallbackLanguage2;
using platform::Json;

namespace {

// Runs such as "16-17, 19" as the list of keys they name, in the order written.
std::vector<std::string> expand(const std::string& runs) {
    std::vector<std::string> keys;
    // The second group is optional, so "19" gives one key and "16-17" gives two. The iterator
    // keeps a pointer to this regex, which is why it is a named variable that outlives the loop.
    std::regex run(R"((\d+)(?:-(\d+))?)");
    for (auto it = std::sregex_iterator(runs.begin(), runs.end(), run); it != std::sregex_iterator(); ++it) {
        const int first = std::stoi((*it)[1]), last = (*it)[2].matched ? std::stoi((*it)[2]) : first;
        for (int k = first; k <= last; ++k) keys.push_back(std::to_string(k));
    }
    return keys;
}

// The order in which the record lists its translations, which is not numeric: 130 comes first and
// 7 only after 589-591.
const char* const kAppendOrder =
    "130-134, 137-182, 10181-10182, 20037-20039, 414-506, 10033-10035, 10037-10043, 320-406, 264-284, 599-606, "
    "210-242, 607-620, 20024-20031, 20033-20036, 9834-9851, 10031, 10117, 93-112, 116-121, 123, 125-129, 507-574, "
    "589-591, 7, 14, 16-17, 19, 21, 23-51, 54-92, 575-588, 592-597, 247, 252-253, 258, 261-262, 9998-10017, "
    "10027-10030, 183-198, 207-209, 407-413, 9938-9987, 9989, 199-206, 287-319, 9852, 9858-9879, 9881-9895, "
    "9900-9904, 9909-9910, 9912-9937, 10057-10058, 10060-10081, 10172-10174, 10082-10094, 10108-10109, "
    "10044-10056, 20015-20023, 20080, 285-286, 20081-20083";
// The same keys in numeric order, written out separately so that a slip in one list shows up
// against the other.
const char* const kAscending =
    "7, 14, 16-17, 19, 21, 23-51, 54-112, 116-121, 123, 125-134, 137-242, 247, 252-253, 258, 261-262, 264-597, "
    "599-620, 9834-9852, 9858-9879, 9881-9895, 9900-9904, 9909-9910, 9912-9987, 9989, 9998-10017, 10027-10031, "
    "10033-10035, 10037-10058, 10060-10094, 10108-10109, 10117, 10172-10174, 10181-10182, 20015-20031, "
    "20033-20039, 20080-20083";
const char* const kAbsent = "10095, 10183-10190, 10192-10201, 10203-10210";

Json english() {
    auto list = FallbackLanguage2::getEN();
    // ASSERT_EQ cannot stand here, because it returns without a value and this function returns a
    // record.
    EXPECT_EQ(list.size(), 1u);
    return list.front();
}

// Copies each entry under its key. A repeated key would keep only its last entry, so duplicates
// have to be caught on the list itself, as the key order test does.
std::map<std::string, Json> byKey(const Json& record) {
    std::map<std::string, Json> out;
    for (const Json& entry : record["Translations"]) out[entry["Key"].get<std::string>()] = entry;
    return out;
}

TEST(FallbackLanguage2, OneNewRecordPerCall) {
    auto first = FallbackLanguage2::getEN();
    auto second = FallbackLanguage2::getEN();
    ASSERT_EQ(first.size(), 1u);
    // Both lists were fetched before this edit. The second one shows that they share no data, and
    // the later english() call shows that the edit did not reach what new records are built from.
    first[0]["Translations"][0]["Value"] = "changed";
    first[0]["Code"] = "XX";
    EXPECT_NE(second[0]["Translations"][0]["Value"], "changed");
    EXPECT_EQ(english()["Code"], "EN");

    const Json& r = second[0];
    std::vector<std::string> members;
    for (const auto& [name, value] : r.items()) members.push_back(name);
    // The order counts as well as the names: iteration has to give the members as written, since
    // an alphabetical one would start with Code.
    EXPECT_EQ(members, (std::vector<std::string>{"Translations", "FlagURL", "IsDeleted", "LastUpdatedOn", "Id",
                                                 "Code", "Name", "IsDefault"}));
    EXPECT_EQ(r["Id"], "1");
    EXPECT_EQ(r["Name"], "English");
    EXPECT_EQ(r["IsDefault"], true);
    EXPECT_EQ(r["IsDeleted"], false);
    EXPECT_TRUE(r["FlagURL"].get<std::string>().starts_with("https://"));
    // regex_match has to cover the whole string, so extra text such as a time zone or fractions of
    // a second would fail.
    EXPECT_TRUE(std::regex_match(r["LastUpdatedOn"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\d [0-2]\d:[0-5]\d:[0-5]\d)")));
    EXPECT_TRUE(FallbackLanguage2::isBuiltIn(r));
}

TEST(FallbackLanguage2, KeysInAppendOrderAndAbsentKeysAbsent) {
    const Json r = english();
    std::vector<std::string> keys;
    for (const Json& entry : r["Translations"]) {
        std::vector<std::string> fields;
        for (const auto& [name, value] : entry.items()) {
            fields.push_back(name);
            EXPECT_TRUE(value.is_string()) << name;
        }
        // Each entry has exactly these three string members in this order; a fourth one fails too.
        EXPECT_EQ(fields, (std::vector<std::string>{"Value", "Key", "Description"}));
        keys.push_back(entry["Key"]);
    }
    EXPECT_EQ(keys, expand(kAppendOrder));
    std::vector<std::string> sorted = keys;
    // Compares as numbers, because as text "10017" would sort before "7".
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return std::stoi(a) < std::stoi(b); });
    EXPECT_EQ(sorted, expand(kAscending));
    // The set drops repeats, so this total holds only if 840 different keys are present.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 840u);
    const auto entries = byKey(r);
    for (const auto& key : expand(kAbsent)) EXPECT_FALSE(entries.contains(key)) << key;
}

TEST(FallbackLanguage2, DescriptionsFollowTheirPatterns) {
    const auto entries = byKey(english());
    // The index is the key's offset divided by the block length: 16 keys a direction from 287, 20
    // from 415. Key 319 gives 32 / 16 = 2, "South", and 574 gives 159 / 20 = 7, the last entry. A
    // longer run in the table below would read past the array.
    const char* directions[] = {"North East", "North", "South", "South east", "East", "North west", "West",
                                "South west"};
    std::string v4x16 = "V4";
    // Starts from one "V4" and adds fifteen, giving sixteen separated by commas.
    for (int i = 1; i < 16; ++i) v4x16 += ", V4";
    struct Case {
        const char* runs;
        std::function<std::string(int key)> expected;
    };
    // The lambdas for 253 and the two position runs capture locals by reference, so those locals
    // must outlive this table.
    const std::vector<Case> cases = {
        {"7-178, 180-200, 202-252, 254-286, 575-620, 20015-20080", [](int) { return std::string(); }},
        {"179, 9834-10031", [](int) { return std::string("V4"); }},
        {"253", [&](int) { return v4x16; }},
        {"10033-10081", [](int) { return std::string("V4.0"); }},
        {"201", [](int) { return std::string("Developed By:"); }},
        {"287-414", [&](int k) { return std::string("PLAYER POSITION: ") + directions[(k - 287) / 16]; }},
        {"415-574", [&](int k) { return std::string("GK POSITION: ") + directions[(k - 415) / 20]; }},
    };
    int checked = 0;
    for (const auto& c : cases) {
        for (const auto& key : expand(c.runs)) {
            const auto entry = entries.find(key);
            // The runs here are wider than the key list: 7-178 also covers 8, which has no entry.
            // Such gaps are skipped.
            if (entry == entries.end()) continue;
            EXPECT_EQ(entry->second["Description"], c.expected(std::stoi(key))) << key;
            ++checked;
        }
    }
    // Skipping gaps could hide a record that lost many keys, so a floor is set. With the full key
    // list 816 entries are compared; the 21 place notes and 20081-20083 lie outside the runs.
    EXPECT_GT(checked, 780);
    // Place notes: in our words, never a link.
    for (const auto& key : expand("10082-10094, 10108-10109, 10117, 10172-10174, 10181-10182")) {
        // at throws on a missing key, so here, unlike above, a gap fails the test.
        const std::string note = entries.at(key)["Description"];
        EXPECT_FALSE(note.empty()) << key;
        EXPECT_EQ(note.find("http"), std::string::npos) << key;
    }
}

TEST(FallbackLanguage2, ValuesSurviveTheTableAndTheGenerator) {
    const auto entries = byKey(english());
    // The first group holds texts that are easily damaged on the way: trailing spaces, a
    // typographic apostrophe, markup, a line break and braces around placeholders. Spelling and
    // spacing are compared exactly, so odd wording is part of the expectation.
    const std::map<std::string, std::string> expected = {
        {"7", ""},
        {"128", "Password "},
        {"129", "Remember Me "},
        {"139", "Couldn\u2019t complete account delete request. Please contact support."},
        {"205", "<b>Training Notes</b> have not been included with this practice.<br><br>Press the Training Notes "
                "icon <b>highlighted</b> on the top toolbar."},
        {"9937", "If <u>YES</u> press <b>Cancel</b> and the <b>Save icon</b>"},
        {"20031", "Cloud data is up to date.\nPlease restart the app to continue."},
        {"10085", "({n} lines allowed)"},
        {"10087", "({x} allowed)"},
        {"20080", "An item with this name already exists. Please specify a different name."},
        // Values that differ from their call sites' wording.
        {"64", "SESSION VIEWER"},
        {"142", "Training Notes"},
        {"143", "Match Notes"},
        {"150", "Description"},
        {"160", "Players"},
        {"185", "Please select atleast one session!."},
        {"192", "Created using Quenlin Vellora"},
        {"197", "Session Objective:"},
        {"201", "Developed By:"},
        {"232", "Formation"},
        {"234", "Line-Up:"},
        {"253", "Type your text..."},
        {"276", "Save to JPEG"},
        {"588", "Profile Page"},
        {"603", "Previous Action"},
        {"606", "The following drill(s) are missing from this session because the file(s) have either been renamed "
                "or moved to a different folder. Correct this by reversing the above or select the same drill(s) "
                "again and save"},
        {"617", "Hide Pitch Lines"},
        {"618", "Show Pitch Lines"},
        {"9860", "Change Password"},
        {"9865", "Upload Your Logo"},
        {"9867", "Change your account e-mail"},
        {"9868", "Type your new e-mail"},
        {"9869", "New E-Mail"},
        {"9877", "Login details email immediately after purchase - if not check junk folder"},
        {"9931", "Login / Register"},
        {"9967", "Level:"},
        {"10062", "On Multiple Devices (computers, tablet)"},
        {"10086", "drills selected"},
        {"10088", "Your current Email:"},
        {"10108", "The changes will take full effect after the onboarding"},
        {"20015", "Cloud Optimisation"},
        {"20039", "Qualf:"},
        // Wordings of the call sites.
        {"73", "Cancel"},
        {"76", "Close"},
        {"25", "Save"},
        {"9945", "Move Here"},
    };
    // A wrong text is reported and the loop goes on, while a missing key throws and ends the test.
    for (const auto& [key, value] : expected) EXPECT_EQ(entries.at(key)["Value"], value) << key;
    // These three are pinned at one end only, so the rest of each text can change without failing
    // here.
    EXPECT_TRUE(entries.at("10182")["Value"].get<std::string>().starts_with("{value} is empty or corrupt."));
    EXPECT_TRUE(entries.at("121")["Value"].get<std::string>().ends_with(", UK"));
    EXPECT_TRUE(entries.at("198")["Value"].get<std::string>().starts_with("Created using Quenlin Vellora | "));
}

} // namespace
