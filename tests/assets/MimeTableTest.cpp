/*
 * Checks the table that maps file extensions to MIME types, both through its lookup function and
 * by walking its entries. Lookups ignore letter case although the keys are stored in lower case,
 * and an extension without an entry gives application/octet-stream.
 */
#include "api/MimeTypes.h"

#include <gtest/gtest.h>

#include <set>

using api::mime::typeOfExtension;

TEST(MimeTable, CommonExtensions) {
    const std::pair<const char*, const char*> cases[] = {
        {"png", "image/png"},        {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},     {"gif", "image/gif"},
        {"pdf", "application/pdf"},  {"txt", "text/plain"},        {"log", "text/plain"},      {"json", "application/json"},
        {"xml", "application/xml"},  {"html", "text/html"},        {"zip", "application/zip"}, {"mp4", "video/mp4"},
        {"PNG", "image/png"},        {"Log", "text/plain"},
    };
    for (const auto& [ext, type] : cases) EXPECT_EQ(typeOfExtension(ext), type) << ext;
}

TEST(MimeTable, UnknownOrMissingExtensionsAreOctetStreams) {
    // The extension has to match whole: neither a leading dot nor a trailing space is stripped, so
    // ".png" and "png " miss.
    for (const char* ext : {"", "drl", "no-such-extension", ".png", "png "}) EXPECT_EQ(typeOfExtension(ext), "application/octet-stream") << ext;
}

TEST(MimeTable, KeysAreUniqueSortedAndLowerCase) {
    std::set<std::string_view> seen;
    for (size_t i = 0; i < api::mime::TABLE.size(); ++i) {
        const auto& [ext, type] = api::mime::TABLE[i];
        EXPECT_TRUE(seen.insert(ext).second) << ext;
        if (i > 0) {
            // Strictly less, so equal neighbours fail as well as misplaced ones.
            EXPECT_LT(api::mime::TABLE[i - 1].first, ext);
        }
        for (char c : ext) EXPECT_FALSE(c >= 'A' && c <= 'Z') << ext;
        EXPECT_NE(type.find('/'), std::string_view::npos) << ext;
    }
    EXPECT_GT(api::mime::TABLE.size(), 500u);
}
