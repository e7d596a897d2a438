// velk-check: loads the whole content pack the way the game does and reports every fault.
//
// Loads, through the game's and the engine's own loaders: every table; every path file the
// section and endless tables name (with its overlap pictures and end hole); every track picture
// and every other picture the tables name; every layout in UI/ (with every picture it names);
// every particle document and every animation (with its pictures); and checks that every sound the loading
// screen preloads exists. Every warning or error the loaders log counts as a fault and is printed as "file:
// what", the file being the one that was loading. Beyond what the loaders log it proves from the
// tables that every level's aim can be met with what the level supplies, and that every ball and
// end hole of every path is in sight clear of the HUD.
//
// Usage: velk-check [--generated DIR]... [--content DIR]
//   --generated DIR  the generated content folder, searched first; given again, the folders are
//                    searched in the order given (default $VELK_GENERATED_CONTENT_DIR, else the
//                    build's content folder)
//   --content DIR    the content folder (default $VELK_CONTENT_DIR, else the source content/)
// Exit codes: 0 no fault, 1 at least one fault, 2 bad usage.

#include "app/LoadingScene.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "game/GameScene.h"
#include "level/PlayArea.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/ParticleSystem.h"
#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Ref.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// An aim may ask for at most this share of the balls (of its colour) the level brings; a timed
// aim leaves at least this many seconds after the last ball is out.
constexpr double kAimShare = 0.8;
constexpr double kTimeMargin = 10.0;

// Every warning and error logged while one file loads is a fault of that file.
class FaultLog {
public:
    FaultLog() {
        velk::setLogMinLevel(velk::LogLevel::Warning);
        velk::setLogSink([this](velk::LogLevel level, std::string_view message) {
            if (level == velk::LogLevel::Warning || level == velk::LogLevel::Error)
                pending.push_back(std::string(velk::logLevelName(level)) + ": " + std::string(message));
        });
    }
    ~FaultLog() { velk::resetLogSink(); }
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    // Runs one load; what it logged, and a false answer, are reported against the file.
    void check(const std::string& file, const std::function<bool()>& load, const char* failure) {
        pending.clear();
        bool ok = load();
        std::vector<std::string> lines;
        lines.swap(pending);
        for (const std::string& line : lines) report(file, line);
        if (!ok && lines.empty()) report(file, failure);
        ++files;
    }
    // A fault met again (a path shared by many levels) is reported once.
    void report(const std::string& file, const std::string& what) {
        if (!reported.insert(file + "\n" + what).second) return;
        std::printf("%s: %s\n", file.c_str(), what.c_str());
        ++faults;
    }

    int files = 0;
    int faults = 0;

private:
    std::vector<std::string> pending;
    std::set<std::string> reported;
};

// Base names of the files with that extension directly in content/<folder>, sorted.
std::vector<std::string> documentsIn(const std::string& contentDir, const std::string& folder,
                                     const char* extension) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(contentDir) / folder, error)) {
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void checkTables(FaultLog& log) {
    log.check(
        "csv/",
        [] {
            swCsvMgr* tables = swCsvMgr::CreateInstance();
            return tables->GetCsvsection()->GetCount() > 0 && tables->GetCsvline()->GetCount() > 0;
        },
        "the level tables are empty");
}

// Why [row]'s aim cannot be met from what the level supplies, "" when it can. The chain brings
// countball balls a line in one wave (aims 0 to 7) or attacks waves of countball (11 to 13);
// colours are drawn evenly from typenum, so a colour's expected supply is its share of them.
std::string aimFault(const csvsection_s& row) {
    const int lines = static_cast<int>(row.datafile.size());
    const double balls = static_cast<double>(row.countball) * lines;
    char text[160];
    if (row.wintype == 0) {
        const double most = kAimShare * balls;
        if (row.winnum <= most) return "";
        std::snprintf(text, sizeof text,
                      "aim of %d balls is more than %.0f, %.0f %% of the %.0f balls the level has",
                      row.winnum, most, kAimShare * 100, balls);
        return text;
    }
    if (row.wintype >= 1 && row.wintype <= 7) {
        if (row.wintype > row.typenum) {
            std::snprintf(text, sizeof text, "aim colour %d is not among the level's %d colours", row.wintype,
                          row.typenum);
            return text;
        }
        const double supply = balls / std::max(row.typenum, 1);
        if (row.winnum <= kAimShare * supply) return "";
        std::snprintf(
            text, sizeof text,
            "aim of %d balls of colour %d is more than %.0f %% of the %.1f the level is expected to "
            "bring",
            row.winnum, row.wintype, kAimShare * 100, supply);
        return text;
    }
    if (row.wintype >= 11 && row.wintype <= 13) {
        if (row.attacks < 1) return "a wave aim with no wave";
        const double waveBalls = static_cast<double>(row.countball) * row.attacks * lines;
        if (row.wintype == 11) {
            // Every ball of every wave has to come out of the start before the last can go.
            const double entry =
                std::max(0, row.countball - row.rollball) * row.attacks * 60.0 / std::max(row.speed, 1);
            if (row.winnum >= entry + kTimeMargin) return "";
            std::snprintf(text, sizeof text,
                          "%d s is less than the %.0f s the waves take to come out and %.0f s more",
                          row.winnum, entry, kTimeMargin);
            return text;
        }
        if (row.wintype == 12) {
            // A shot crushes one run at best, chain reactions aside.
            double weighted = 0, weights = 0;
            const int pro[10] = {row.pro1, row.pro2, row.pro3, row.pro4, row.pro5,
                                 row.pro6, row.pro7, row.pro8, row.pro9, row.pro10};
            for (int k = 0; k < 10; ++k)
                weighted += (k + 1.0) * std::max(0, pro[k]), weights += std::max(0, pro[k]);
            const double runs = weights > 0 ? waveBalls / (weighted / weights) : waveBalls;
            if (row.winnum >= runs) return "";
            std::snprintf(text, sizeof text,
                          "%d shots are fewer than the %.0f runs of colour the waves bring", row.winnum,
                          runs);
            return text;
        }
        return "";
    }
    std::snprintf(text, sizeof text, "aim %d is not one the game can win", row.wintype);
    return text;
}

void checkAims(FaultLog& log) {
    swCsvsection* sections = swCsvMgr::CreateInstance()->GetCsvsection();
    for (int id : sections->GetIDs()) {
        const std::string fault = aimFault(*sections->GetByID(id));
        if (!fault.empty()) log.report("csv/section.csv: level " + std::to_string(id), fault);
    }
}

// One path file as a line of the game loads it (overlap pictures and end hole included).
void checkPath(FaultLog& log, const std::string& file, int levelId, Game_Mode mode) {
    log.check(
        file,
        [&] {
            velk::RefPtr<GameLine> line(
                GameLine::create(file, static_cast<unsigned>(levelId), 10, 5, 30.0f, mode));
            if (line == nullptr) return false;
            if (const CurveInfo* curve = line->getCurve()) {
                std::vector<velk::Vec2> points;
                for (int step = 1; step <= curve->getLenght(); ++step) points.push_back(curve->getPos(step));
                float holeSize = PlayArea::kEndHoleSize;
                if (const velk::Node* hole = line->getEndHole())
                    holeSize = std::max(hole->getContentSize().width, hole->getContentSize().height);
                for (const std::string& fault :
                     {PlayArea::ballFault(points), PlayArea::endHoleFault(points, holeSize)})
                    if (!fault.empty()) log.report(file, fault);
            }
            return true;
        },
        "gives no line");
}

void checkPicture(FaultLog& log, const std::string& file) {
    log.check(
        file, [&] { return velk::TextureCache::getInstance().addImage(file) != nullptr; },
        "picture cannot be loaded");
}

void checkTracks(FaultLog& log) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    std::set<std::pair<std::string, int>> paths;  // path file and end hole picture already checked
    std::set<std::string> pictures;
    auto use = [&](const std::string& owner, std::span<const std::string_view> datafile,
                   std::string_view linefile, int levelId, int hole, Game_Mode mode) {
        if (datafile.empty()) log.report(owner, "names no path file");
        for (const std::string_view path : datafile) {
            if (paths.insert({std::string(path), hole}).second)
                checkPath(log, std::string(path), levelId, mode);
        }
        if (linefile.empty()) log.report(owner, "names no track picture");
        else if (pictures.insert(std::string(linefile)).second) checkPicture(log, std::string(linefile));
    };
    swCsvsection* sections = tables->GetCsvsection();
    for (int id : sections->GetIDs()) {
        const csvsection_s* row = sections->GetByID(id);
        use("csv/section.csv: level " + std::to_string(id), row->datafile, row->linefile, id, row->backfileid,
            MODE_LEVEL);
    }
    swCsvline* lines = tables->GetCsvline();
    std::vector<int> stages = tables->GetCsvsectionrandom()->GetIDs();
    int endless = stages.empty() ? 1 : stages.front();
    for (int id : lines->GetIDs()) {
        const csvline_s* row = lines->GetByID(id);
        use("csv/line.csv: layout " + std::to_string(id), row->datafile, row->linefile, endless, -1,
            MODE_ENDLESS);
    }
}

// Every picture a table names by file, as a frame or image of that name.
template <typename Table, typename Record>
void checkTablePictures(FaultLog& log, const Table& table, const char* tableFile,
                        std::initializer_list<std::string_view Record::*> columns,
                        std::set<std::string>& seen) {
    for (int id : table.GetIDs()) {
        const Record* row = table.GetByID(id);
        for (std::string_view Record::*column : columns) {
            const std::string picture(row->*column);
            if (picture.empty() || !seen.insert(picture).second) continue;
            log.check(
                std::string(tableFile) + ": row " + std::to_string(id) + ": " + picture,
                [&] {
                    return velk::SpriteFrameCache::getInstance().getSpriteFrameByName(picture) != nullptr;
                },
                "picture not found");
        }
    }
}

void checkPicturesOfTables(FaultLog& log) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    std::set<std::string> seen;
    checkTablePictures<swCsvchapter, csvchapter_s>(log, *tables->GetCsvchapter(), "csv/chapter.csv",
                                                   {&csvchapter_s::tex}, seen);
    checkTablePictures<swCsveffect, csveffect_s>(log, *tables->GetCsveffect(), "csv/effect.csv",
                                                 {&csveffect_s::icon}, seen);
    checkTablePictures<swCsvlogin, csvlogin_s>(log, *tables->GetCsvlogin(), "csv/login.csv",
                                               {&csvlogin_s::file}, seen);
    checkTablePictures<swCsvmodules, csvmodules_s>(log, *tables->GetCsvmodules(), "csv/modules.csv",
                                                   {&csvmodules_s::icon}, seen);
    checkTablePictures<swCsvskill, csvskill_s>(
        log, *tables->GetCsvskill(), "csv/skill.csv",
        {&csvskill_s::graytex, &csvskill_s::img_path, &csvskill_s::ball_img}, seen);
    checkTablePictures<swCsvslot, csvslot_s>(log, *tables->GetCsvslot(), "csv/slot.csv", {&csvslot_s::file},
                                             seen);
}

void checkLayouts(FaultLog& log, const std::string& contentDir) {
    std::set<std::string> names;
    for (const std::string& stem : documentsIn(contentDir, "UI", ".json"))
        names.insert("UI/" + stem + ".csb");
    for (const std::string& name : LoadingScene::layoutFiles()) names.insert(name);
    for (const std::string& name : names) {
        log.check(
            name,
            [&] {
                velk::RefPtr<velk::Node> root(velk::LayoutReader::load(name));
                return root != nullptr;
            },
            "layout gives no tree");
    }
}

void checkParticles(FaultLog& log, const std::string& contentDir) {
    std::set<std::string> names;
    for (const std::string& stem : documentsIn(contentDir, "particles", ".plist"))
        names.insert("particles/" + stem + ".plist");
    for (const std::string& stem : documentsIn(contentDir, ".", ".plist")) names.insert(stem + ".plist");
    for (const std::string& name : names) {
        log.check(
            name,
            [&] {
                velk::RefPtr<velk::ParticleSystem> particles(velk::ParticleSystem::create(name));
                return particles != nullptr;
            },
            "particle document gives no emitter");
    }
}

void checkAnimations(FaultLog& log, const std::string& contentDir) {
    std::set<std::string> names;
    for (const std::string& stem : documentsIn(contentDir, "animation", ".json"))
        names.insert("animation/" + stem + ".csb");
    for (const std::string& name : LoadingScene::animationFiles()) names.insert(name);
    for (const std::string& name : names) {
        log.check(
            name,
            [&] {
                if (!velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name)) return false;
                std::string armature = std::filesystem::path(name).stem().string();
                velk::RefPtr<velk::Armature> built(velk::Armature::create(armature));
                return built != nullptr;
            },
            "animation cannot be built");
    }
}

void checkSounds(FaultLog& log) {
    for (const std::string& name : LoadingScene::soundFiles()) {
        log.check(
            name, [&] { return !velk::FileUtils::getInstance().getDataFromFile(name).empty(); },
            "sound missing or empty");
    }
}

int usage() {
    std::fprintf(stderr, "usage: velk-check [--generated DIR]... [--content DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* generatedEnv = std::getenv("VELK_GENERATED_CONTENT_DIR");
    const char* contentEnv = std::getenv("VELK_CONTENT_DIR");
    std::vector<std::string> folders;
    std::string content = contentEnv != nullptr ? contentEnv : VELK_DEFAULT_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--generated") == 0 && i + 1 < argc) folders.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) content = argv[++i];
        else return usage();
    }
    if (folders.empty())
        folders.push_back(generatedEnv != nullptr ? generatedEnv : VELK_DEFAULT_GENERATED_CONTENT_DIR);
    folders.push_back(content);
    for (const std::string& folder : folders) {
        if (!std::filesystem::is_directory(folder)) {
            std::fprintf(stderr, "velk-check: %s is not a folder\n", folder.c_str());
            return 2;
        }
    }

    int faults = 0;
    int files = 0;
    {
        velk::HeadlessEngine engine;
        velk::FileUtils::getInstance().setSearchPaths(folders);
        FaultLog log;
        checkTables(log);
        checkTracks(log);
        checkAims(log);
        checkPicturesOfTables(log);
        checkLayouts(log, content);
        checkParticles(log, content);
        checkAnimations(log, content);
        checkSounds(log);
        engine.step(0.0f);
        faults = log.faults;
        files = log.files;
        swCsvMgr::DestroyInstance();
    }
    std::printf("velk-check: %d files checked, %d faults\n", files, faults);
    return faults == 0 ? 0 : 1;
}
