#pragma once

// Symbols shared by many pictures (props, skills, modules, rewards, aims): each draws itself
// centred on (cx, cy) inside a square of side `size` on an existing canvas.

#include "tools/assetgen/Canvas.h"

namespace assetgen {

enum class Icon {
    Clock,
    Bomb,
    Hourglass,
    Rewind,
    Swap,
    Laser,
    Snail,
    Exp,
    Heart,
    ShieldHeart,
    Token,
    Card,
    Coin,
    CoinPile,
    Balls,
    Waves,
    Shots,
    Plus10,
    Crosshair,
    Gift,
    Trophy,
    Calendar,
    Infinity,
    Lock,
    Tick,
    Music,
    MusicOff,
    Home,
    Replay,
    Pause,
    Play,
    Close,
    Info,
    Add
};

void drawIcon(const Canvas& canvas, Icon icon, double cx, double cy, double size);

// The seven ball colours and the wildcard, 1-based like the ball types.
Rgb ballColor(int type);
void drawBallSymbol(const Canvas& canvas, int type, double cx, double cy, double radius);

}  // namespace assetgen
