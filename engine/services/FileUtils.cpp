#include "engine/services/FileUtils.h"

#include <filesystem>
#include <fstream>

namespace velk {
namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

namespace {

// Folders are kept absolute, resolved against the working folder when they are given: a found
// file's full path must name the same file when it is looked up again, and a relative result
// would be searched for below the search paths a second time.
std::string absoluteFolder(const std::string& folder) {
    if (folder.empty()) return folder;
    std::error_code error;
    fs::path path = fs::absolute(fs::path(folder), error);
    if (error) return folder;
    return path.lexically_normal().string();
}

}  // namespace

void FileUtils::addSearchPath(const std::string& folder, bool front) {
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), absoluteFolder(folder));
    } else {
        _searchPaths.push_back(absoluteFolder(folder));
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    _searchPaths.clear();
    for (const std::string& folder : folders) _searchPaths.push_back(absoluteFolder(folder));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code error;
    const fs::path path(name);
    if (path.is_absolute()) return fs::is_regular_file(path, error) ? name : std::string();
    for (const auto& folder : _searchPaths) {
        // An empty folder names none.
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / path;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamsize size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return {};
    return bytes;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string text = getStringFromFile(name);
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace velk
