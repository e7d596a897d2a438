// The profile database: any bytes as the file a game opens at start. It is opened, or refused
// and left byte for byte as it was; either way the game's store goes on working.

#include "FuzzSupport.h"

#include "engine/services/UserDefault.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string gPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    const auto folder =
        std::filesystem::temp_directory_path() / ("velk-fuzz-profile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    gPath = (folder / "profile.db").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((gPath + suffix).c_str());
    {
        std::ofstream file(gPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    velk::UserDefault store;
    if (!store.openFile(gPath)) {
        std::ifstream file(gPath, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (after != fuzz::text(data, size)) std::abort();
    }
    for (const velk::UserDefault::SavedValue& value : store.getAllValues()) {
        store.getIntegerForKey(value.key.c_str());
        store.getStringForKey(value.key.c_str());
    }
    {
        velk::UserDefault::Transaction decision(store);
        store.setIntegerForKey("save_gold", 150);
        store.setStringForKey("save_unlock_data", "1,900,3|2,0,0");
    }
    store.removeKey("save_gold");
    return 0;
}
