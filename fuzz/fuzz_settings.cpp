/*
 * Builds a Config from arbitrary bytes taken as JSON, then calls two of its readers, so that a
 * fault in using the parsed values shows as well.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_quiet.h"
#include "platform/sdk/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLog();
    const Config c = Config::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)c.Describe();
    (void)c.RemoteDocumentUrl();
    return 0;
}
