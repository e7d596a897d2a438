// The profile database: any bytes as the file a game opens at start. It is opened, or refused
// and left byte for byte as it was; either way the game's store goes on working.

#include "FuzzSupport.h"

#include "engine/services/UserDefault.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string gPath;
std::filesystem::path gFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    // Every input is a file written, opened and removed: in memory where the system has it.
    const std::filesystem::path shm = "/dev/shm";
    gFolder = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
              ("velk-fuzz-profile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(gFolder);
    gPath = (gFolder / "profile.db").string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gFolder, ignored);
    });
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
