// libFuzzer entry of the reader targets: the build names the input header (VELLORA_FUZZ_HEADER) and its reader
// (VELLORA_FUZZ_READER).
#include VELLORA_FUZZ_HEADER
#include "platform/Trace.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string& scratchHome() {
    static std::string path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](const std::string&) {});
    // Readers of files find them under a home of their own, removed at the end.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/vellora-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    scratchHome() = pattern;
    setenv("HOME", pattern.c_str(), 1);
    unsetenv("USERPROFILE");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratchHome(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VELLORA_FUZZ_READER(data, size);
    return 0;
}
