// gallery: draws every screen and dialog of the game in each of its states, at three window
// shapes and in English, simplified and traditional Chinese, headless, into PNG files and one
// contact sheet (index.html) grouped by screen. Each picture carries the layout check's faults,
// and the sheet ends with the track check of every level.
//
// Usage: gallery --out DIR [--jobs N] [--only TEXT] [--scale S]
//   --out DIR    where the pictures (DIR/<screen>/<state>/<shape>-<language>.png) and
//                DIR/index.html go; made when missing
//   --jobs N     worker processes (default: the cores, at most 8)
//   --only TEXT  only the states whose "screen/state" id contains TEXT ("tracks": the track check)
//   --scale S    picture pixels per window pixel (default 0.5)
// The content comes from VELK_GENERATED_CONTENT_DIR and VELK_CONTENT_DIR, else the build's own.
// Exit codes: 0 every picture drawn (layout faults are reported, not failed on); 1 a picture
// could not be drawn or the sheet not written; 2 bad arguments.

#include "tools/gallery/ContactSheet.h"
#include "tools/gallery/GalleryRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

struct Options {
    std::string out;
    int jobs = 0;
    std::string only;
    float scale = 0.5f;
};

// One picture to draw, or (state < 0) the track check of one shape.
struct Item {
    int state = -1;
    int shape = 0;
    int language = 0;
};

int usage(const char* error) {
    std::fprintf(stderr, "gallery: %s\nusage: gallery --out DIR [--jobs N] [--only TEXT] [--scale S]\n",
                 error);
    return kExitBadArguments;
}

std::string picturePath(const Item& item) {
    const GalleryState& state = galleryStates()[static_cast<size_t>(item.state)];
    return state.id() + "/" + galleryShapes()[static_cast<size_t>(item.shape)].name + "-" +
           galleryLanguages()[static_cast<size_t>(item.language)].name + ".png";
}

// Fault texts travel one per field; tabs and new lines cannot occur in them.
void writeResult(std::ofstream& out, size_t index, bool drawn, const std::vector<LayoutFault>& faults) {
    out << index << '\t' << (drawn ? 1 : 0);
    for (const LayoutFault& fault : faults) out << '\t' << fault.describe();
    out << '\n';
}

void work(const Options& options, const std::vector<Item>& items, int worker, int workers, int progress) {
    const std::vector<std::string> folders =
        galleryContentFolders(VELK_DEFAULT_GENERATED_CONTENT_DIR, VELK_DEFAULT_CONTENT_DIR);
    std::ofstream out(options.out + "/.worker-" + std::to_string(worker) + ".tsv");
    for (size_t i = static_cast<size_t>(worker); i < items.size(); i += static_cast<size_t>(workers)) {
        const Item& item = items[i];
        if (item.state < 0) {
            writeResult(out, i, true,
                        checkEveryTrack(galleryShapes()[static_cast<size_t>(item.shape)], folders));
        } else {
            const std::string file = options.out + "/" + picturePath(item);
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            const GalleryResult result = runGalleryState(
                galleryStates()[static_cast<size_t>(item.state)],
                galleryShapes()[static_cast<size_t>(item.shape)],
                galleryLanguages()[static_cast<size_t>(item.language)], folders, file, options.scale);
            writeResult(out, i, result.drawn, result.faults);
        }
        out.flush();
        const char done = 1;
        if (write(progress, &done, 1) != 1) break;
    }
}

void drawProgress(size_t done, size_t total, double seconds) {
    constexpr int kWidth = 40;
    const int filled = total == 0 ? kWidth : static_cast<int>(kWidth * done / total);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu  %.1f s", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), done, total, seconds);
    std::fflush(stderr);
}

bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            error = "draws every screen in every state, shape and language";
            return false;
        }
        if (!hasValue) {
            error = arg + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--out") {
            options.out = value;
        } else if (arg == "--jobs") {
            options.jobs = std::atoi(value.c_str());
            if (options.jobs <= 0) error = "--jobs takes a positive number, not \"" + value + "\"";
        } else if (arg == "--only") {
            options.only = value;
        } else if (arg == "--scale") {
            options.scale = std::strtof(value.c_str(), nullptr);
            if (options.scale <= 0.0f || options.scale > 2.0f)
                error = "--scale takes 0 < S <= 2, not \"" + value + "\"";
        } else {
            error = "unknown option " + arg;
        }
        if (!error.empty()) return false;
    }
    if (options.out.empty()) error = "--out DIR is required";
    return error.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) return usage(error.c_str());
    std::error_code made;
    std::filesystem::create_directories(options.out, made);
    if (!std::filesystem::is_directory(options.out)) return usage(("cannot make " + options.out).c_str());

    std::vector<Item> items;
    const auto& states = galleryStates();
    for (size_t s = 0; s < states.size(); ++s) {
        if (!options.only.empty() && states[s].id().find(options.only) == std::string::npos) continue;
        for (size_t shape = 0; shape < galleryShapes().size(); ++shape) {
            for (size_t language = 0; language < galleryLanguages().size(); ++language)
                items.push_back({static_cast<int>(s), static_cast<int>(shape), static_cast<int>(language)});
        }
    }
    // The track check is the item "tracks".
    if (std::string("tracks").find(options.only) != std::string::npos) {
        for (size_t shape = 0; shape < galleryShapes().size(); ++shape)
            items.push_back({-1, static_cast<int>(shape), 0});
    }
    if (items.empty()) return usage(("no state matches \"" + options.only + "\"").c_str());

    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int workers =
        std::min(options.jobs > 0 ? options.jobs : std::min(cores, 8), static_cast<int>(items.size()));
    int progress[2];
    if (pipe(progress) != 0) return usage("no pipe for the workers");
    const auto started = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int worker = 0; worker < workers; ++worker) {
        const pid_t child = fork();
        if (child == 0) {
            close(progress[0]);
            work(options, items, worker, workers, progress[1]);
            close(progress[1]);
            // The engine's singletons go with the process; nothing to tear down.
            _exit(0);
        }
        if (child > 0) children.push_back(child);
    }
    close(progress[1]);
    size_t done = 0;
    char byte = 0;
    if (isatty(STDERR_FILENO) != 0) drawProgress(0, items.size(), 0.0);
    while (read(progress[0], &byte, 1) == 1) {
        ++done;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        drawProgress(done, items.size(), seconds);
    }
    close(progress[0]);
    bool crashed = false;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) crashed = true;
    }
    std::fputc('\n', stderr);

    // Results back in catalogue order.
    std::vector<std::vector<std::string>> faults(items.size());
    std::vector<bool> drawn(items.size(), false);
    for (int worker = 0; worker < workers; ++worker) {
        const std::string file = options.out + "/.worker-" + std::to_string(worker) + ".tsv";
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::stringstream fields(line);
            std::string field;
            std::getline(fields, field, '\t');
            const size_t index = std::strtoul(field.c_str(), nullptr, 10);
            if (index >= items.size()) continue;
            std::getline(fields, field, '\t');
            drawn[index] = field == "1";
            while (std::getline(fields, field, '\t')) faults[index].push_back(field);
        }
        in.close();
        std::filesystem::remove(file);
    }
    std::vector<ContactSheetEntry> entries;
    std::vector<std::string> trackFaults;
    size_t missing = 0;
    size_t layoutFaults = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.state < 0) {
            for (const std::string& fault : faults[i])
                trackFaults.push_back(galleryShapes()[static_cast<size_t>(item.shape)].label + ": " + fault);
            continue;
        }
        if (!drawn[i]) ++missing;
        layoutFaults += faults[i].size();
        const GalleryState& state = states[static_cast<size_t>(item.state)];
        entries.push_back({state.screen, state.state, galleryShapes()[static_cast<size_t>(item.shape)].label,
                           galleryLanguages()[static_cast<size_t>(item.language)].label, picturePath(item),
                           faults[i]});
    }
    const std::string sheet = options.out + "/index.html";
    const bool written = writeContactSheet(sheet, "Velk screen gallery", entries, trackFaults);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("gallery: %zu pictures in %.1f s, %zu layout faults, %zu track faults; %s\n", entries.size(),
                seconds, layoutFaults, trackFaults.size(), sheet.c_str());
    if (missing > 0) std::fprintf(stderr, "gallery: %zu pictures could not be drawn\n", missing);
    if (crashed) std::fprintf(stderr, "gallery: a worker stopped early; some pictures are missing\n");
    return written && missing == 0 && !crashed ? kExitDone : kExitFailed;
}
