/*
 * Checks how FileUtils turns names into files, using small folder trees made in the system's
 * temporary folder. The first test covers the order of search paths, binary content and missing
 * files; the second covers relative search paths and a change of working folder. Each test deletes
 * its tree before it starts as well as at the end, so leftovers of an interrupted run can't affect
 * it.
 */
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(FileUtils, FirstSearchPathHoldingTheFileWinsAndMissingReadsAreEmpty) {
    const fs::path root = fs::temp_directory_path() / "velk_fileutils_test";
    fs::remove_all(root);
    fs::create_directories(root / "a" / "csv");
    fs::create_directories(root / "b" / "csv");
    std::ofstream(root / "a" / "csv" / "x.csv") << "from a";
    std::ofstream(root / "b" / "csv" / "x.csv") << "from b";
    // The explicit length of 3 keeps the zero byte; built from the bare literal, the string would
    // end after "y". Only folder b has this file, so reading it also shows the fallback to the
    // second path.
    std::ofstream(root / "b" / "csv" / "y.csv", std::ios::binary) << std::string("y\0z", 3);

    velk::FileUtils files;
    files.setSearchPaths({(root / "a").string(), (root / "b").string()});
    EXPECT_EQ(files.getStringFromFile("csv/x.csv"), "from a");
    EXPECT_EQ(files.getStringFromFile("csv/y.csv"), std::string("y\0z", 3));
    EXPECT_EQ(files.getStringFromFile("csv/none.csv"), "");
    EXPECT_TRUE(files.getDataFromFile("csv/none.csv").empty());
    // "csv" exists in both folders but as a directory, which does not count as a file.
    EXPECT_FALSE(files.isFileExist("csv"));
    EXPECT_EQ(files.fullPathForFilename((root / "b" / "csv" / "y.csv").string()),
              (root / "b" / "csv" / "y.csv").string());
    fs::remove_all(root);
}

TEST(FileUtils, RelativeSearchPathsGiveFullPathsThatReadTheSameFile) {
    const fs::path root = fs::temp_directory_path() / "velk_fileutils_relative";
    fs::remove_all(root);
    fs::create_directories(root / "content" / "csv");
    std::ofstream(root / "content" / "csv" / "x.csv") << "from content";
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so the old one is kept and put back below.
    fs::current_path(root);

    velk::FileUtils files;
    // Both spellings must come out as the same absolute folder. "missing" does not exist, so the
    // second one has to be simplified as text.
    files.setSearchPaths({"content", "./missing/../content"});
    files.addSearchPath("content", true);
    const std::string full = files.fullPathForFilename("csv/x.csv");
    // Readers look a name up and then read the full path they were given.
    EXPECT_EQ(files.getStringFromFile(full), "from content");
    EXPECT_EQ(files.getStringFromFile("csv/x.csv"), "from content");
    EXPECT_TRUE(fs::path(full).is_absolute()) << full;
    for (const std::string& folder : files.getSearchPaths()) EXPECT_EQ(folder, (root / "content").string());
    // The folders stay where they were when the working folder changes.
    fs::current_path(before);
    EXPECT_EQ(files.getStringFromFile("csv/x.csv"), "from content");
    fs::remove_all(root);
}
