#pragma once

// The game's application object, driven by the engine only: surface attributes before the view
// exists, the launch (screen set-up, random seed, the loading screen), and background and
// foreground. It keeps no state of its own; there is one per process.

#include "engine/core/Application.h"
#include "engine/core/Types.h"

#include <cstdint>

class GameContext;

namespace velk {
enum class ResolutionPolicy;
}

class GameApp : public velk::Application {
public:
    // Desktop window asked for when the engine has no view: its frame is exactly 9:16.
    static constexpr const char* kWindowTitle = "VELK";
    static constexpr float kWindowWidth = 480.0f;
    static constexpr float kWindowHeight = 853.3333f;
    // Portrait design resolution, and the aspect from which the width stays fixed instead.
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;
    static constexpr double kTallAspect = 1.8;

    // The one application object of the process; asking again destroys the old one and puts a
    // new one in its place.
    static GameApp& createApplication();
    static void destroyApplication();

    GameApp();
    ~GameApp() override;

    velk::SurfaceAttributes getSurfaceAttributes() const override;
    // Answers false only when no view could be made.
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    // The design size and policy for a frame of that many pixels.
    static velk::Size designSizeFor(const velk::Size& frame, velk::ResolutionPolicy& policy);
    // The C random seed for a wall-clock time in microseconds since 1970: milliseconds,
    // truncated to 32 bits.
    static unsigned seedFor(int64_t micros);
    // The composition root: registers every factory in the process's game context and makes
    // the host's callbacks known.
    static void connectHost();
    // The scene factories (level map, game scene) and the dialog openers ("StartDialog",
    // "RewardDialog", "InfoDialog", "GashaponDialog") of the game.
    static void registerFactories(GameContext& context);
};
