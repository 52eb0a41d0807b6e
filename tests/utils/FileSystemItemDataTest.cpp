/*
 * Checks the date text shown for items, how item kinds compare and print, and what a newly created
 * record holds.
 */
#include "documents/FileSystemItemData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

TEST(FileSystemItemData, DatesAreEnglishWithTheDayInTwoCharacters) {
    const char* oldZone = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer from getenv.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ; the call at the end does the same for the restored
    // one.
    tzset();
    // Under a German locale December would read "Dez", so "Dec" below shows that the locale has no
    // effect.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(FileSystemItemData::formatDate(1709820309), " 7 Mar 2024");
    EXPECT_EQ(FileSystemItemData::formatDate(1734739200), "21 Dec 2024");
    EXPECT_EQ(FileSystemItemData::formatDate(0), " 1 Jan 1970");
    unsetenv("LC_ALL");
    // A zone that was unset before is unset again rather than left as an empty string.
    if (oldZone) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(FileSystemItemData, KindsAndFreshRecords) {
    // The number is part of the kind, so two virtual kinds with different numbers are unequal.
    EXPECT_NE(FileSystemItemDataType::VIRTUAL(1), FileSystemItemDataType::VIRTUAL(2));
    for (const int kind : {0, 1, 2, 3, 9}) EXPECT_TRUE(FileSystemItemDataType::VIRTUAL(kind).isVirtual());
    EXPECT_FALSE(FileSystemItemDataType::CLOUD.isVirtual());
    EXPECT_EQ(FileSystemItemDataType::VIRTUAL(3).toString(), "VIRTUAL(3)");
    EXPECT_EQ(FileSystemItemDataType::LOCAL_CLOUD.toString(), "LOCAL_CLOUD");

    const auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT, "", "", true);
    EXPECT_EQ(root->get_children(), nullptr); // never listed
    EXPECT_EQ(root->get_parent(), nullptr);
    EXPECT_EQ(root->cloudId, -1);
    EXPECT_FALSE(root->date.has_value());
}

} // namespace
