// The text conversions the tables, the stores and the host bridge use, with both separators.

#include "FuzzSupport.h"
#include "config/StringConvert.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    // The results are dropped throughout: an input passes as long as no conversion crashes or
    // trips a sanitizer.
    StringToInt(text);
    StringToFloat(text);
    IsPlainInt(text);
    IsPlainNumber(text);
    for (const char* separator : {"|", ","}) {
        std::vector<std::string> pieces;
        // Both string splitters share `pieces`, so the second is handed whatever the first left
        // there; the number vectors start empty for each separator.
        SplitString(text, separator, pieces);
        StringToStringVec(text, separator, pieces);
        std::vector<int> ints;
        StringToIntVec(text, separator, ints);
        std::vector<float> floats;
        StringToFloatVec(text, separator, floats);
    }
    velk::Vec2 point;
    StringToVec2(text, point);
    velk::Vec3 point3;
    StringToVec3(text, point3);
    return 0;
}
