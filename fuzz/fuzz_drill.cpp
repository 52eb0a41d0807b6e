// libFuzzer entry: arbitrary bytes as drill and session texts and as thumbnail text.
#include "DrillInput.h"
#include "platform/Trace.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drill_fuzz::readDrillInput(data, size);
    return 0;
}
