#pragma once

// Content file access. Names such as "csv/section.csv" or "UI/WinDialog.csb" are resolved
// against the search paths in order; the first folder holding the file wins. Relative search
// paths are made absolute against the working folder when they are set, so full paths found
// here can be handed back in. Reads of a missing
// file answer empty, never fail loudly: callers decide what a missing file means.

#include <string>
#include <vector>

namespace velk {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Search paths
    void addSearchPath(const std::string& folder, bool front = false);
    void setSearchPaths(const std::vector<std::string>& folders);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // Lookups. An absolute name is used as it stands.
    std::string fullPathForFilename(const std::string& name) const;  // "" when not found
    bool isFileExist(const std::string& name) const;

    // Whole-file reads; empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;

    // The folder where the profile lives (set from --profile or the user's data folder).
    const std::string& getWritablePath() const { return _writablePath; }
    void setWritablePath(const std::string& folder) { _writablePath = folder; }

private:
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace velk
