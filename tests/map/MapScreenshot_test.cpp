// The map as a player sees it, drawn offscreen. VELK_MAP_SCREENSHOT names a file to keep.

#include "MapTest.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"

#include "engine/backend/sdl/OffscreenRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using MapScreenshotTest = MapTest;

TEST_F(MapScreenshotTest, MapDrawsTheColumnUnderTheHeadBar) {
    SectionData* sections = SectionData::CreateInstance();
    const int stars[] = {3, 2, 3, 1, 2, 3};
    for (int level = 1; level <= 6; ++level) {
        sections->setSectionUnlock(level, 0, 0);
        sections->setSectionPassScore(level, 500);
        sections->setSectionPassStar(level, stars[level - 1]);
    }
    sections->setSectionUnlock(7, 0, 0);
    sections->setCurSection(7);
    for (int id = 2; id <= 6; ++id) unlockModule(id);
    UserData* user = UserData::CreateInstance();
    user->addGold(2480);
    user->addTwistedeggs(2);
    setLives(3);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    engine.stepSeconds(2.0f);

    velk::OffscreenRenderer picture(720, 1280);
    ASSERT_TRUE(picture.isValid());
    picture.drawDirector();
    const char* kept = std::getenv("VELK_MAP_SCREENSHOT");
    const std::string path =
        kept != nullptr ? kept : (std::filesystem::temp_directory_path() / "velk-map.png").string();
    EXPECT_TRUE(picture.savePng(path));
    // Neither the head bar (top rows) nor the chapter picture in the middle is bare black.
    for (int y : {40, 640, 1100}) {
        const velk::Color4B pixel = picture.getPixel(360, y);
        EXPECT_GT(pixel.r + pixel.g + pixel.b, 60) << y;
    }
    if (kept == nullptr) std::filesystem::remove(path);
}

}  // namespace
