#pragma once

// Test support: a private folder of table files that the file search reads from, and a fresh
// game (so a fresh table manager) for each test.

#include "config/swCsvMgr.h"
#include "tests/support/FreshGame.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

class CsvFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        _root = std::filesystem::temp_directory_path() /
                ("velk_csv_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "csv");
        velk::FileUtils::getInstance().setSearchPaths({_root.string()});
        _quiet.emplace();  // the tables a test does not write would each log a failed open
    }

    void TearDown() override {
        _quiet.reset();
        std::filesystem::remove_all(_root);
    }

    // Writes "csv/<file>" byte for byte.
    void writeFile(const std::string& file, const std::string& bytes) {
        std::ofstream out(_root / "csv" / file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void removeFile(const std::string& file) { std::filesystem::remove(_root / "csv" / file); }

    // A ".dat" file: the count, then one 16-bit unit per byte of text.
    static std::string datBytes(int count, const std::string& text) {
        std::string bytes;
        const auto raw = static_cast<uint32_t>(count);
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((raw >> shift) & 0xff);
        for (char c : text) {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    }

    static constexpr const char* kHeader = "title\ncolumns\ntypes\n";

private:
    FreshGame _freshGame;
    std::filesystem::path _root;
    std::optional<velk::LogCapture> _quiet;
};
