// The table loader and every table's records: the first byte picks one of the thirteen tables
// (in the loading order), the rest is its text (header lines, records, list columns, points).

#include "FuzzSupport.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"

#include "engine/services/FileUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    velk::FileUtils::getInstance().setSearchPaths({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GameContext::current().tables.reset();
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    const std::string& name = tables->GetNames()[data[0] % tables->GetNames().size()];
    tables->LoadCsvText(name, fuzz::text(data + 1, size - 1), "csv/" + name + ".csv");
    // A few reads across the records, as the game makes them.
    for (int id : tables->GetCsvsection()->GetIDs()) {
        tables->GetCsvsection()->Getstars(id);
        tables->GetCsvsection()->Getscenepos(id);
    }
    return 0;
}
