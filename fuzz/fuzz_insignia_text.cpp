/*
 * Hands the input to FuzzTextTable as XML, with the comma-separated codes of TREVANTA_FUZZ_CODES.
 */
#include "fuzz_text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzTextTable(data, size, TREVANTA_FUZZ_CODES);
}
