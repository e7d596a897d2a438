// Layout documents: the JSON reader and the widget trees built from them.

#include "FuzzSupport.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velk::RefPtr<velk::Node> root(velk::LayoutReader::loadFromString(fuzz::text(data, size), "UI/Fuzz.json"));
    root = nullptr;
    velk::AutoreleasePool::getInstance().clear();
    return 0;
}
