// pathgen: makes path files and track pictures from track descriptions.
//
// Each description (see TrackBuilder.h for its words) gives one track: one or more paths built
// from lines, arcs, Bezier and Catmull-Rom segments and spirals, resampled to one design pixel
// per step, with overlap sprites on listed step ranges. For every path the tool writes
// "path/NAME.xml" (key-value document) and "path/NAME.dat" (binary), draws "track/TRACK.png"
// (720 x 1280, a groove along every path) and the overlap pictures the track uses, after
// checking the geometry: step spacing, lanes at least 60 px apart except under overlaps,
// 120 px from every shooter, inside the 720 x 1280 screen.
//
// Usage: pathgen [--out DIR] [--check | --draft] DESCRIPTION...
//   --out DIR   folder that receives path/, track/ and tunnel/ (default: the current folder)
//   --check     check only, write nothing
//   --draft     write a track even when it fails its checks (to look at it while making it)
// Exit codes: 0 all tracks written (warnings may be printed), 1 a track failed its checks or
// could not be written, 2 bad usage or unreadable description.

#include "TrackBuilder.h"
#include "TrackPainter.h"
#include "level/PathWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

bool writeFile(const std::filesystem::path& file, const void* data, size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr, "usage: pathgen [--out DIR] [--check | --draft] DESCRIPTION...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = ".";
    bool checkOnly = false;
    bool draft = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--check") checkOnly = true;
        else if (arg == "--draft") draft = true;
        else if (arg == "--help" || arg == "-h") return usage();
        else if (!arg.empty() && arg[0] == '-') return usage();
        else files.push_back(arg);
    }
    if (files.empty()) return usage();

    int status = 0;
    std::set<std::string> painted;
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) {
            std::fprintf(stderr, "pathgen: cannot read %s\n", file.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        Track track;
        std::vector<std::string> errors, warnings;
        const bool parsed = TrackBuilder::build(text.str(), file, track, errors);
        if (parsed) TrackBuilder::check(track, errors, warnings);
        for (const std::string& w : warnings) std::fprintf(stderr, "pathgen: warning: %s\n", w.c_str());
        for (const std::string& e : errors) std::fprintf(stderr, "pathgen: error: %s\n", e.c_str());
        if (!errors.empty()) {
            status = 1;
            if (!draft || !parsed) continue;
        }
        for (const TrackPath& path : track.paths) {
            std::printf("%s: path %s, %d steps, %zu overlaps\n", track.name.c_str(), path.name.c_str(),
                        path.data.length, path.data.overlaps.size());
        }
        if (checkOnly) continue;
        std::string error;
        for (const TrackPath& path : track.paths) {
            std::string doc = PathWriter::toKeyValueDocument(path.data);
            std::vector<unsigned char> bytes;
            std::filesystem::path base = std::filesystem::path(out) / "path";
            if (!PathWriter::toBinary(path.data, bytes, error) ||
                !writeFile(base / (path.name + ".xml"), doc.data(), doc.size()) ||
                !writeFile(base / (path.name + ".dat"), bytes.data(), bytes.size())) {
                std::fprintf(stderr, "pathgen: error: %s: cannot write path %s %s\n", file.c_str(),
                             path.name.c_str(), error.c_str());
                status = 1;
            }
            for (const OverlapInfo& o : path.data.overlaps) {
                if (!painted.insert(o.image).second) continue;
                if (!TrackPainter::paintOverlap(o.image, out, error)) {
                    std::fprintf(stderr, "pathgen: error: %s\n", error.c_str());
                    status = 1;
                }
            }
        }
        if (!TrackPainter::paintTrack(track, out, error)) {
            std::fprintf(stderr, "pathgen: error: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
