/*
 * Derives the list of files the start-up needs from the table names and the loading screen's own
 * lists, then looks each one up on the search paths. Sounds are not part of the list, so a pack
 * without them still passes.
 */
#include "app/ContentPack.h"

#include "app/LoadingScene.h"
#include "config/swCsvMgr.h"

#include "engine/assets/LayoutReader.h"
#include "engine/services/FileUtils.h"

namespace {

// A designer name ("animation/x.csb") is also found as its document ("animation/x.json").
std::string documentFor(const std::string& name) {
    // Cut at the last dot: "animation/gift.csb" gives "animation/gift.json", and a name without a
    // dot just gains the suffix.
    const size_t dot = name.find_last_of('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".json";
}

}  // namespace

std::vector<std::string> ContentPack::requiredFiles() {
    std::vector<std::string> files;
    for (const std::string& table : swCsvMgr::TableNames()) files.push_back("csv/" + table + ".csv");
    for (const std::string& layout : LoadingScene::layoutFiles())
        files.push_back(velk::LayoutReader::documentNameFor(layout));
    for (const std::string& animation : LoadingScene::animationFiles())
        files.push_back(documentFor(animation));
    files.push_back(LoadingScene::kSplashImage);
    return files;
}

// A table found in neither encoding is reported once, under its ".csv" name.
std::vector<std::string> ContentPack::missingFiles() {
    velk::FileUtils& files = velk::FileUtils::getInstance();
    std::vector<std::string> missing;
    for (const std::string& name : requiredFiles()) {
        if (files.isFileExist(name)) continue;
        // A table may ship in its ".dat" encoding instead.
        if (name.rfind("csv/", 0) == 0 && files.isFileExist(name.substr(0, name.size() - 4) + ".dat"))
            continue;
        missing.push_back(name);
    }
    return missing;
}
