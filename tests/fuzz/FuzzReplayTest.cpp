/*
 * Replays stored input files through six reader functions as one ordinary test. A table pairs each
 * folder name with its reader, and each file is handed over whole as bytes and a length. The
 * readers return nothing, so a bad input has to show itself from inside them.
 */
#include "../../fuzz/ApiInput.h"
#include "../../fuzz/HtmlInput.h"
#include "../../fuzz/HttpInput.h"
#include "../../fuzz/SerInput.h"
#include "../../fuzz/StoreInput.h"
#include "../../fuzz/UrlInput.h"
#include "platform/Trace.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every sample and every kept crash input of each reader's fuzz target goes through the same reader here, with
// the same properties checked.
TEST(FuzzReplay, SamplesAndKeptInputsOfEveryReader) {
    const testsupport::TempHome home;
    const auto quiet = testsupport::scopedTraceSink([](const std::string&) {});
    const struct {
        const char* target;
        void (*read)(const std::uint8_t*, std::size_t);
    } readers[] = {
        {"http", http_fuzz::readReply}, {"ser", ser_fuzz::readTree},      {"api", api_fuzz::readReply},
        {"store", store_fuzz::readSettings}, {"html", html_fuzz::readMarkup}, {"url", url_fuzz::readUrl},
    };
    for (const auto& reader : readers) {
        int inputs = 0;
        for (const char* kind : {"seeds", "regressions"}) {
            const fs::path folder = fs::path(VELLORA_SOURCE_DIR) / "fuzz" / kind / reader.target;
            // A reader may lack a folder of either kind; directory_iterator would throw on a
            // missing path.
            if (!fs::exists(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                SCOPED_TRACE(entry.path().string());
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                reader.read(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
                ++inputs;
            }
        }
        // Both folders count together, so a wrong source path or an emptied folder fails here
        // instead of passing with nothing read.
        EXPECT_GE(inputs, 3) << reader.target;
    }
}

} // namespace
