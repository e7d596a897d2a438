// Binary path files: counts, points and overlap records, little-endian.

#include "FuzzSupport.h"
#include "PathCurve.h"
#include "level/PathReader.h"

#include "engine/core/Ref.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PathData path =
        PathReader::fromBinary(std::vector<unsigned char>(data, data + size), "path/fuzz.dat");
    // A path can come back without a curve; the flag keeps such a path away from useCurve.
    if (path.hasCurve) fuzz::useCurve(path);
    // One process runs many inputs, so the pool is emptied after each.
    velk::AutoreleasePool::getInstance().clear();
    return 0;
}
