// tablegen: writes the thirteen tables of the default content pack.
//
// The level map, the endless stages and the small fixed tables come from the rules in
// PackGenerator.cpp; the output under content/csv/ is committed, so run this after changing a
// rule and commit both. The content test fails when the two disagree.
//
// Usage: tablegen [--levels N] [--texts N] [--tracks DIR] [--scores FILE] [--check] --out DIR
//   --levels N  levels on the level map (default 180, at least 173)
//   --texts N   pad the language table with filler rows up to N rows (default: no filler)
//   --tracks DIR  the track descriptions t01.txt..t16.txt (default content/tracks)
//   --scores FILE  the casual player's measured wins that set the star thresholds, a runs.csv of
//               tools/velk-sim (default content/tuning/runs.csv; "none": the rule's thresholds)
//   --check     compare DIR/<table>.csv with what would be written; write nothing
//   --out DIR   the folder that receives the .csv files (content/csv for the shipped pack)
// Exit codes: 0 written (or up to date), 1 a file differs (--check) or could not be written,
// 2 bad usage or unreadable track descriptions.

#include "tools/tablegen/PackGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: tablegen [--levels N] [--texts N] [--tracks DIR] [--scores FILE] [--check] --out DIR\n");
    return 2;
}

bool readNumber(const char* text, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < 0 || number > 100000) return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Init
    PackOptions options;
    std::string outFolder;
    std::string tracksFolder = "content/tracks";
    std::string scoresFile = "content/tuning/runs.csv";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--levels" && hasValue) {
            if (!readNumber(argv[++i], options.levels)) return usage();
        } else if (argument == "--texts" && hasValue) {
            if (!readNumber(argv[++i], options.texts)) return usage();
        } else if (argument == "--tracks" && hasValue) {
            tracksFolder = argv[++i];
        } else if (argument == "--scores" && hasValue) {
            scoresFile = argv[++i];
        } else if (argument == "--out" && hasValue) {
            outFolder = argv[++i];
        } else if (argument == "--check") {
            check = true;
        } else {
            return usage();
        }
    }
    if (outFolder.empty()) return usage();
    if (options.levels < PackGenerator::kMinimumLevels) {
        std::fprintf(stderr, "tablegen: --levels must be at least %d\n", PackGenerator::kMinimumLevels);
        return 2;
    }

    std::string error;
    if (!PackGenerator::readTracks(tracksFolder, options.tracks, error)) {
        std::fprintf(stderr, "tablegen: %s\n", error.c_str());
        return 2;
    }

    if (scoresFile != "none" && !PackGenerator::readScores(scoresFile, options.scores, error)) {
        std::fprintf(stderr, "tablegen: %s\n", error.c_str());
        return 2;
    }

    // Work
    const auto tables = PackGenerator(options).generate();
    std::error_code folderError;
    if (!check) std::filesystem::create_directories(outFolder, folderError);
    int failures = 0;
    for (const auto& [name, text] : tables) {
        const std::filesystem::path path = std::filesystem::path(outFolder) / name;
        if (check) {
            std::ifstream in(path, std::ios::binary);
            const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (current != text) {
                std::fprintf(stderr, "tablegen: %s is out of date\n", path.c_str());
                ++failures;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            std::fprintf(stderr, "tablegen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }

    // Cleanup
    if (failures == 0)
        std::printf("tablegen: %zu tables %s\n", tables.size(), check ? "up to date" : "written");
    return failures == 0 ? 0 : 1;
}
