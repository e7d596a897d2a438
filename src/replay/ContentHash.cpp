/*
 * Boils the files of a list of folders down to one 64-bit number. The walk first gathers the files
 * that count under their relative names, then feeds a Fingerprint in name order: the name, then
 * nothing more for a sound, width and height for a picture, or else the whole bytes. No result is
 * cached, so each call reads the files again.
 */
#include "replay/ContentHash.h"

#include "game/Fingerprint.h"

#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::string extensionOf(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The CMakeFiles/, Makefile and build.ninja tests match only at the top of a search folder, so
// sub/Makefile still counts as content; the suffix tests match at any depth.
bool isBuildFile(const std::string& relative) {
    if (relative.rfind("CMakeFiles/", 0) == 0) return true;
    const std::string ext = extensionOf(relative);
    return ext == ".cmake" || ext == ".md" || relative.ends_with("-stamp") || relative == "Makefile" ||
           relative == "build.ninja";
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The caller must check the range first. The cast keeps a char of 0x80 or more from sign-extending
// over the higher bits: 00 00 01 E0 gives 1 * 256 + 224 = 480.
unsigned readBigEndian(const std::string& bytes, size_t at, size_t count) {
    unsigned value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

bool ContentHash::pictureSize(const std::string& bytes, int& width, int& height) {
    static const std::string png = "\x89PNG\r\n\x1a\n";
    if (bytes.size() >= 24 && bytes.compare(0, png.size(), png) == 0) {
        width = static_cast<int>(readBigEndian(bytes, 16, 4));
        height = static_cast<int>(readBigEndian(bytes, 20, 4));
        return true;
    }
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return false;
    // JPEG: walk the segments to the first start-of-frame.
    size_t at = 2;
    while (at + 9 < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return false;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        const size_t length = readBigEndian(bytes, at + 2, 2);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            height = static_cast<int>(readBigEndian(bytes, at + 5, 2));
            width = static_cast<int>(readBigEndian(bytes, at + 7, 2));
            return true;
        }
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 leads to 20.
        at += 2 + length;
    }
    return false;
}

uint64_t ContentHash::ofSearchPaths() { return of(velk::FileUtils::getInstance().getSearchPaths()); }

uint64_t ContentHash::of(const std::vector<std::string>& folders) {
    // Relative name -> file, the first folder winning; a map, so the walk order is the names'.
    std::map<std::string, fs::path> files;
    for (const std::string& folder : folders) {
        std::error_code error;
        // With an error code, a folder that cannot be opened is passed over instead of throwing.
        fs::recursive_directory_iterator it(folder, error), end;
        for (; !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            std::string relative = fs::relative(it->path(), folder, error).generic_string();
            if (error || isBuildFile(relative)) continue;
            // emplace leaves an existing entry alone, which is what lets the earlier folder win.
            files.emplace(relative, it->path());
        }
    }
    Fingerprint hash;
    for (const auto& [relative, path] : files) {
        hash.add(relative);
        const std::string ext = extensionOf(relative);
        if (ext == ".mp3" || ext == ".wav" || ext == ".ogg") continue;
        const std::string bytes = readBytes(path);
        int width = 0, height = 0;
        // A picture whose header cannot be read falls through to its bytes.
        if ((ext == ".png" || ext == ".jpg" || ext == ".jpeg") && pictureSize(bytes, width, height)) {
            hash.add(int64_t{width});
            hash.add(int64_t{height});
        } else {
            hash.add(bytes);
        }
    }
    return hash.value();
}

std::string ContentHash::toText(uint64_t hash) { return Fingerprint::toText(hash); }
