// progress_profile_writer: plays the test run of store changes into a profile file, as a second
// process for the cross-process and kill tests.
//
// Usage: progress_profile_writer <profile.db> <table folder> <seed> <steps>
// Writes "start" once the stores are up, then the number of every step whose change has
// returned, one per line, then "done". Exit codes: 0 done, 1 usage, 2 the profile did not open.

#include "ProfileScript.h"

#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Straight to the pipe: an acknowledgement must not wait in a buffer that dies with the process.
void acknowledge(const std::string& line) {
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) std::_Exit(3);
        written += static_cast<size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <profile.db> <table folder> <seed> <steps>\n", argv[0]);
        return 1;
    }
    velk::FileUtils::getInstance().setSearchPaths({argv[2]});
    if (!velk::UserDefault::getInstance().openFile(argv[1])) return 2;
    const uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    const int steps = std::atoi(argv[4]);

    ProfileScript::startGame(0);
    acknowledge("start");
    for (int step = 1; step <= steps; ++step) {
        ProfileScript::applyStep(seed, step);
        acknowledge(std::to_string(step));
    }
    acknowledge("done");
    return 0;
}
