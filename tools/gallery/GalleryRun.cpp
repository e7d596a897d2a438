/*
 * Runs the layout checks on gallery states and on level tracks. runGalleryState builds a stage,
 * lets the recipe fill it, checks the running scene and can save a picture; the stage dies on
 * return, so the result holds only its own strings and numbers. checkEveryTrack keeps one stage
 * and opens one level for each distinct set of track files. visibleRect asks the shared director,
 * so it is meant for use while a stage is alive.
 */
#include "tools/gallery/GalleryRun.h"

#include "config/swCsvMgr.h"
#include "game/GameScene.h"

#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

velk::Rect visibleRect() {
    const velk::Director* director = velk::Director::getInstance();
    return velk::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

std::string listOf(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

}  // namespace

GalleryResult runGalleryState(const GalleryState& state, const GalleryShape& shape,
                              const GalleryLanguage& language, const std::vector<std::string>& contentFolders,
                              const std::string& pngPath, float scale) {
    GalleryResult result;
    GalleryStage stage(shape, language, contentFolders);
    state.build(stage);
    // A last frame, so that what was changed after the last step is laid out.
    stage.getEngine().step(1.0f / 60.0f);
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    if (scene != nullptr) result.faults = LayoutCheck::checkScreen(*scene, visibleRect());
    if (!pngPath.empty()) result.drawn = velk::OffscreenRenderer::saveScreenshot(pngPath, scale);
    return result;
}

std::vector<LayoutFault> checkEveryTrack(const GalleryShape& shape,
                                         const std::vector<std::string>& contentFolders) {
    GalleryStage stage(shape, {"en", "English", velk::LanguageType::ENGLISH, "US"}, contentFolders);
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    const swCsvsection* levels = tables->GetCsvsection();
    const swCsvline* layouts = tables->GetCsvline();
    // Track files -> the levels, then the endless layouts, that use them.
    std::map<std::string, std::vector<int>> levelsOf;
    std::map<std::string, std::vector<int>> layoutsOf;
    std::vector<std::string> order;
    std::vector<int> ids = levels->GetIDs();
    // Sorting makes front() below the lowest level that uses a set of files, and keeps the report
    // in level order.
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        // The joined names are the key: levels with the same files in the same order share one
        // entry and are opened once.
        const std::string files = joined(levels->Getdatafile(id), "|");
        if (levelsOf.count(files) == 0) order.push_back(files);
        levelsOf[files].push_back(id);
    }
    for (int row : layouts->GetIDs()) layoutsOf[joined(layouts->Getdatafile(row), "|")].push_back(row);

    std::vector<LayoutFault> faults;
    for (const std::string& files : order) {
        const int first = levelsOf[files].front();
        GameScene* game = stage.openGame(first, MODE_LEVEL);
        if (game == nullptr) continue;
        std::string users = files + " (levels " + listOf(levelsOf[files]);
        // A layout only adds its row number to the label of a level that has the same files.
        if (layoutsOf.count(files) != 0) users += "; endless layouts " + listOf(layoutsOf[files]);
        users += ")";
        for (LayoutFault fault : LayoutCheck::checkTracks(*game, visibleRect())) {
            fault.path = users + fault.path.substr(fault.path.find(" line "));
            faults.push_back(fault);
        }
        // Taking the level off brings back the map underneath, and the next openGame pushes over
        // it.
        velk::Director::getInstance()->popScene();
        stage.getEngine().step(1.0f / 60.0f);
    }
    return faults;
}

std::vector<std::string> galleryContentFolders(const std::string& generatedDefault,
                                               const std::string& contentDefault) {
    const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
    const char* content = std::getenv("VELK_CONTENT_DIR");
    return {generated != nullptr ? generated : generatedDefault,
            content != nullptr ? content : contentDefault};
}
