// The placeholder filler of table texts: any text, with no values, with fewer values than it
// has placeholders and with more.

#include "FuzzSupport.h"
#include "config/formatTableText.h"

#include <climits>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    formatTableText(text, {});
    formatTableText(text, {INT_MIN});
    formatTableText(text, {7, -1234567, INT_MAX, 0, 42, 3, 9, 100000});
    return 0;
}
