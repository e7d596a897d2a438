#pragma once

// The game's process-wide objects in one place: the table manager, the six stores, the audio
// gate, the factories the app registers, and the pending offers and requests. Nothing else in
// the game keeps state of its own beyond a scene's life.
//
// A member is made on first use by its owner's accessor (swCsvMgr::CreateInstance(),
// UserData::CreateInstance(), AudioUtil::getInstance(), ...), so the context names the types
// without depending on them. The app registers its factories at launch (GameApp::connectHost);
// a test starts from a fresh context (tests/support/FreshGameTest.h), as a new process would.
// Engine thread only.

#include "context/DialogOpeners.h"
#include "context/SceneFactories.h"
#include "context/Slot.h"

#include <cstdint>
#include <string>
#include <thread>

class AchvData;
class AdvRequest;
class AudioUtil;
class FreePropOffer;
class ModulesData;
class SectionData;
class SkillData;
class TaskData;
class UserData;
class swCsvMgr;

class GameContext {
public:
    // The context of the process, made on first use.
    static GameContext& current();
    // Drops the context with every member it made (in reverse order of declaration: the
    // stores before the tables); the next current() is an empty one.
    static void renew();

    // The tables, loaded by the first store (or screen) that reads one, and the stores.
    Slot<swCsvMgr> tables;
    Slot<UserData> user;
    Slot<SectionData> sections;
    Slot<SkillData> skills;
    Slot<ModulesData> modules;
    Slot<AchvData> achievements;
    Slot<TaskData> tasks;
    // The gate all game sound goes through.
    Slot<AudioUtil> audio;

    // Registered by the app.
    SceneFactories scenes;
    DialogOpeners dialogs;

    // The prop a start dialog offered for free, and the advertisement completion the game
    // awaits.
    Slot<FreePropOffer> freePropOffer;
    Slot<AdvRequest> advRequest;
    // Number of the latest rewarded-video request: only the dialog holding it is waiting.
    uint64_t latestVideoRequest = 0;
    // The leaderboard the scores go to.
    std::string leaderboardId;
    // The thread the host's natives were registered on: the engine thread.
    std::thread::id hostThread;
};
