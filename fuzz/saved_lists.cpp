// The saved lists of the stores (levels, chapters, achievements, tasks, skills, modules) as a
// damaged or hand-edited profile may hold them: read at start, used, and saved again.

#include "FuzzSupport.h"
#include "context/GameContext.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/StoreCodec.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

const char* const kLists[] = {"save_unlock_data",        "save_unlock_chapter_list", "save_achv_data",
                              "save_rewarded_achv_list", "save_rewarded_task_list",  "save_unlock_skill_list",
                              "save_modules_unlock",     "save_modules_teach"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    // The shipped tables, read once: the stores look their rows up.
    velk::FileUtils::getInstance().setSearchPaths({VELK_FUZZ_CONTENT_DIR});
    return 0;
}

// Pieces of the input split at zero bytes go to the lists in turn; an input without one goes
// to every list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::text(data, size);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t zero = input.find('\0'); zero != std::string::npos; zero = input.find('\0', start)) {
        pieces.push_back(input.substr(start, zero - start));
        start = zero + 1;
    }
    pieces.push_back(input.substr(start));

    velk::UserDefault& store = velk::UserDefault::getInstance();
    store.openInMemory();
    size_t next = 0;
    for (const char* key : kLists) store.setStringForKey(key, pieces[std::min(next++, pieces.size() - 1)]);
    StoreCodec::parseIdList(input, "save_unlock_skill_list");

    GameContext& context = GameContext::current();
    context.tasks.reset();
    context.achievements.reset();
    context.modules.reset();
    context.skills.reset();
    context.sections.reset();
    context.user.reset();
    SectionData* sections = SectionData::CreateInstance();
    sections->init();
    SkillData::CreateInstance()->init();
    ModulesData::CreateInstance()->init();
    AchvData::CreateInstance()->init();
    TaskData::CreateInstance()->init();
    sections->getTotalStar();
    sections->getMaxPassSection();
    sections->setSectionPassScore(sections->getMaxUnlockSection(), 100);
    AchvData::CreateInstance()->getAchvNeedTip();
    SkillData::CreateInstance()->getTotalSkillLevel();
    ModulesData::CreateInstance()->getNextModule();
    return 0;
}
