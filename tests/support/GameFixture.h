#pragma once

// The set-up every game-level test shares on top of a fresh engine and game context: the
// game's factories registered as the app registers them, the content pack on the search paths
// (behind an optional folder of the test's own tables), a fresh in-memory profile, a
// recording host on demand, and the tap/find helpers a player's hand needs.

#include "game/GameScene.h"
#include "tests/support/FreshGameTest.h"

#include "engine/services/HostBridge.h"

#include <string>
#include <vector>

// A game a dialog started through the scene factory, noted instead of built.
struct StartedGame {
    int level = 0;
    Game_Mode mode = MODE_LEVEL;
    std::vector<int> props;
    std::vector<int> skills;
};

class GameFixture : public FreshGameTest {
protected:
    GameFixture();

    // Search paths: [tableFolder] (when given), the generated content, then the content pack;
    // drops cached layouts and tables, starts a fresh profile and picks English.
    void useContent(const std::string& tableFolder = "");
    // Installs a fresh recording host as the bridge's host and keeps it in [host].
    velk::RecordingHost* installHost();
    // Notes every game the scene factory is asked for in [started] and hands back an empty scene.
    void recordStartedGames();

    void setVideoLoaded(bool loaded);
    void setInterstitialLoaded(bool loaded);

    // Adds a dialog to the running scene and runs [seconds] of frames.
    void show(velk::Node* dialog, float seconds = 0.5f);
    // Taps the centre of a widget as a player would, then runs one frame.
    void tap(const velk::Node* widget);
    // The running scene's direct child of that name.
    velk::Node* child(const std::string& name) const;
    // A node below a dialog's layout root ("bg/btn_next").
    static velk::Node* find(velk::Node* dialog, const std::string& path);
    // How often an effect was played.
    size_t sounds(const std::string& file) const;
    static void setLives(int lives);

    std::vector<StartedGame> started;
    velk::RecordingHost* host = nullptr;
};
