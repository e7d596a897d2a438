// Key-value path documents: the document reader, then "lenght", "mapdata" and "overlaps".

#include "FuzzSupport.h"
#include "PathCurve.h"
#include "level/PathReader.h"

#include "engine/assets/PropertyList.h"
#include "engine/core/Ref.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const velk::ValueMap doc = velk::PropertyList::parse(fuzz::text(data, size), "path/fuzz.xml");
    // As GameLine::createMapdataXml takes the keys.
    auto text = [&doc](const char* key, std::string& out) {
        // A missing key answers false and leaves `out` untouched, which keeps it apart from a key
        // that is present with empty text.
        auto it = doc.find(key);
        if (it == doc.end()) return false;
        out = it->second.asString();
        return true;
    };
    int lenght = 0;
    const auto found = doc.find("lenght");
    if (found != doc.end()) lenght = found->second.asInt();
    std::string mapdata, overlaps;
    const bool hasMapdata = text("mapdata", mapdata);
    const bool hasOverlaps = text("overlaps", overlaps);
    // A null pointer says that the key was absent, while a pointer to 0 or to an empty string says
    // it was there with that value. A document holding only "mapdata" therefore passes null, the
    // address of mapdata, and null.
    const PathData path =
        PathReader::fromKeyValues(found != doc.end() ? &lenght : nullptr, hasMapdata ? &mapdata : nullptr,
                                  hasOverlaps ? &overlaps : nullptr, "path/fuzz.xml");
    fuzz::useCurve(path);
    velk::AutoreleasePool::getInstance().clear();
    return 0;
}
