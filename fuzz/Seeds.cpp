// fuzz_seeds: writes the harnesses' starting corpora from the shipped and the generated content.
//
// Usage: fuzz_seeds --content DIR --generated DIR --out DIR
//   --content DIR    the content pack (tables, layouts, animations, particles)
//   --generated DIR  the build's generated content (path files from pathgen)
//   --out DIR        receives one folder per harness (csv, dat, layout, ...)
// Exit codes: 0 written, 1 a folder could not be read or written, 2 bad usage.

#include "engine/services/UserDefault.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Every file of `folder` whose extension is `extension`, in name order.
std::vector<fs::path> filesOf(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A table's text in the ".dat" encoding: a 32-bit count, then one 16-bit unit per byte.
std::string datOf(const std::string& text) {
    std::string out;
    const uint32_t count = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>((count >> (8 * i)) & 0xff);
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// A profile as a played game leaves it.
bool writeProfile(const fs::path& path) {
    fs::remove(path);
    velk::UserDefault store;
    if (!store.openFile(path.string())) return false;
    velk::UserDefault::Transaction whole(store);
    store.setIntegerForKey("save_gold", 1250);
    store.setIntegerForKey("last_login_time", 1735732800);
    store.setBoolForKey("save_sign_reward", true);
    store.setStringForKey("save_unlock_data", "1,1200,3|2,800,1|3,0,0");
    store.setStringForKey("save_unlock_chapter_list", "1|2");
    store.setStringForKey("save_achv_data", "1,1|2,0|3,1");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content, generated, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--content") content = argv[i + 1];
        else if (option == "--generated") generated = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
        else return std::fprintf(stderr, "fuzz_seeds: unknown option %s\n", argv[i]), 2;
    }
    if (content.empty() || generated.empty() || out.empty()) {
        std::fprintf(stderr, "usage: fuzz_seeds --content DIR --generated DIR --out DIR\n");
        return 2;
    }
    bool ok = true;
    int written = 0;
    auto put = [&](const std::string& harness, const std::string& name, const std::string& bytes) {
        fs::create_directories(out / harness);
        if (writeAll(out / harness / name, bytes)) ++written;
        else ok = false;
    };

    // The table harnesses take the table's place in the loading order as their first byte.
    const std::vector<std::string> order = {"achievement", "chapter", "effect",  "language", "level",
                                            "line",        "login",   "modules", "section",  "sectionrandom",
                                            "skill",       "slot",    "task"};
    std::set<std::string> fields;
    for (const fs::path& table : filesOf(content / "csv", ".csv")) {
        const std::string text = readAll(table);
        const auto place = std::find(order.begin(), order.end(), table.stem().string());
        const std::string first(1, static_cast<char>(place - order.begin()));
        put("csv", table.filename().string(), first + text);
        put("dat", table.stem().string() + ".dat", first + datOf(text));
        for (const std::string& line : split(text, '\n')) {
            const std::vector<std::string> columns = split(line, ',');
            fields.insert(columns.begin(), columns.end());
            if (table.stem() == "language" && columns.size() >= 5) {
                for (size_t column = 2; column < 5; ++column)
                    put("table_text", columns[0] + "-" + std::to_string(column), columns[column]);
            }
        }
    }
    int field = 0;
    for (const std::string& text : fields) {
        if (!text.empty() && field < 400) put("text_conversions", std::to_string(field++), text);
    }
    for (const fs::path& path : filesOf(generated / "path", ".xml")) {
        put("path_xml", path.filename().string(), readAll(path));
        put("property_list", path.filename().string(), readAll(path));
    }
    for (const fs::path& path : filesOf(generated / "path", ".dat"))
        put("path_dat", path.filename().string(), readAll(path));
    for (const fs::path& path : filesOf(content / "particles", ".plist")) {
        put("particles", path.filename().string(), readAll(path));
        put("property_list", path.filename().string(), readAll(path));
    }
    for (const fs::path& path : filesOf(content / "UI", ".json"))
        put("layout", path.filename().string(), readAll(path));
    for (const fs::path& path : filesOf(content / "animation", ".json"))
        put("armature", path.filename().string(), readAll(path));

    // Saved lists as the stores write them; the last one has a piece for each list, as the
    // harness splits its input at zero bytes.
    const std::vector<std::string> lists = {"1,1200,3|2,800,1|3,0,0", "1|2|3|10|11|12", "1,1|2,0|3,1", ""};
    int list = 0;
    for (const std::string& text : lists) put("saved_lists", std::to_string(list++), text);
    std::string pieces;
    for (const char* piece : {"1,900,3|2,0,0", "1|2", "1,1|5,0", "4|2", "1|3", "1|2|4", "1|2|3", "2"}) {
        if (!pieces.empty()) pieces += '\0';
        pieces += piece;
    }
    put("saved_lists", "pieces", pieces);

    const fs::path profile = out / "profile_db.tmp";
    if (writeProfile(profile)) put("profile_db", "profile.db", readAll(profile));
    else ok = false;
    fs::remove(profile);

    std::printf("fuzz_seeds: %d seeds in %s\n", written, out.c_str());
    return ok ? 0 : 1;
}
