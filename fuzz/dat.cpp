// The ".dat" encoding of a table: the first byte picks the table, the rest is a count and 16-bit
// units, decoded and read as that table.

#include "FuzzSupport.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"

#include "engine/services/FileUtils.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    velk::FileUtils::getInstance().setSearchPaths({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string problem;
    const std::string text = swCsvMgr::DecodeDat(std::vector<unsigned char>(data + 1, data + size), problem);
    GameContext::current().tables.reset();
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    const std::string& name = tables->GetNames()[data[0] % tables->GetNames().size()];
    tables->LoadCsvText(name, text, "csv/" + name + ".dat");
    return 0;
}
