#pragma once

// What the page's address asks of the game ("index.html?autoplay=1&seed=7"): the same choices
// as the desktop program's options, by name.
//   autoplay=1        the automatic player takes the shots of every level played (from the
//                     map too); autoplay=novice|casual|expert chooses its skill (default casual)
//   level=N           start chapter level N directly; endless=1 an endless run
//   seed=S            seed of the engine's random generators and of rand()
//   language=L        language code (default: the browser's)
//   ads=watch|skip|none, interstitial=on|off, app-wall=N, banner-height=H, country=CC
//                     the host stand-in's settings
//   sound=0           no sound
// Unknown names are logged and skipped; a bad value is logged and keeps the default.

#include "bot/BotProfile.h"
#include "platform/DesktopHost.h"

#include <string>

struct PageOptions {
    bool autoplay = false;
    BotProfile botProfile;
    int level = 0;
    bool endless = false;
    bool seeded = false;
    unsigned seed = 0;
    std::string language;
    bool sound = true;
    DesktopHost::Settings host;

    // Reads a query string with or without its leading '?'.
    static PageOptions parse(const std::string& query);
};
