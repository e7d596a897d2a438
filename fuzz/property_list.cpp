// Key-value documents (path files and particles use them): reading, and writing back what was
// read. Written text must read back to a document that writes the same text again.

#include "FuzzSupport.h"

#include "engine/assets/PropertyList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const velk::ValueMap doc = velk::PropertyList::parse(fuzz::text(data, size), "fuzz.plist");
    if (doc.empty()) return 0;
    const std::string written = velk::PropertyList::toXml(doc);
    const std::string again = velk::PropertyList::toXml(velk::PropertyList::parse(written, "written.plist"));
    if (again != written) std::abort();
    return 0;
}
