// assetgen: draws Velk's original art (balls, overlays, stars, buttons, panels, digit strips,
// backgrounds, icons) as PNG files into a content folder, and packs the small pieces into an
// atlas (atlas/pieces.png with its frame list, named by atlas/atlases.json).
//
// Usage: assetgen OUTPUT_DIR [LEVEL_TABLE]
//   Writes every picture under OUTPUT_DIR (for example build/content), creating folders.
//   LEVEL_TABLE (content/csv/section.csv) places the road of each chapter picture under the
//   level buttons; without it the roads wind freely.
//   Pictures named ".jpg" by the game are written as PNG data under that name; the image
//   loader reads the data, not the extension.
// Exit codes: 0 all pictures written, 1 bad usage, 2 some picture could not be written.

#include "tools/assetgen/AtlasPacker.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/ScreenArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using assetgen::Canvas;
using assetgen::Icon;
using assetgen::Rgb;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Palette
const Rgb kWhite{255, 255, 255};
const Rgb kCream{255, 240, 205};
const Rgb kBrown{160, 75, 35};
const Rgb kDarkBrown{95, 45, 20};
const Rgb kGold{255, 200, 40};
const Rgb kGreen{90, 200, 60};
const Rgb kOrange{250, 150, 40};
const Rgb kBlue{60, 150, 235};
const Rgb kRed{235, 70, 60};
const Rgb kPurple{150, 80, 220};
const Rgb kGrey{150, 150, 155};

// Five sceneries: sky top, sky bottom, accent.
struct Scenery {
    // The gradient runs from top to bottom over the whole picture; accent colours the hills, end
    // holes, skill boxes, road edges and tree crowns.
    Rgb top, bottom, accent;
};
// The order carries meaning: drawSceneryBackground gives indices 1, 3 and 4 their own scattered
// shapes or opacity, drawSceneries numbers its files index + 1, and drawChapters picks an entry
// with (chapter - 1) % 5. Moving a row moves all of these with it.
const Scenery kSceneries[5] = {
    {{140, 210, 250}, {190, 235, 160}, {90, 170, 70}},    // meadow
    {{30, 80, 160}, {60, 180, 210}, {250, 220, 150}},     // lagoon
    {{250, 200, 120}, {240, 150, 80}, {200, 110, 50}},    // desert
    {{60, 30, 100}, {160, 80, 170}, {255, 220, 120}},     // dusk
    {{200, 235, 255}, {240, 250, 255}, {120, 180, 230}},  // ice
};

// Failures are counted rather than ending the run, so one unwritable picture does not hold up the
// rest; main turns a count above zero into exit code 2.
int g_failures = 0;
// Set once by main before the first drawing, because save and saveAtlases both take it as the
// folder to write under.
std::string g_root;

// Small pieces (balls, marks, icons, buttons) and the strips drawn beside them (digits, the
// HUD's bars) also go into one atlas, so that a screen of them is drawn from one texture. Large
// pictures stay out: each is drawn alone, and an atlas holding them would grow past what every
// renderer takes.
constexpr int kAtlasPieceSide = 160;
// These pictures are all wider than kAtlasPieceSide, so only this list brings them in. The match
// is on the exact name passed to save; renaming a picture there without changing it here drops it
// from the atlas with no message.
const char* const kAtlasStrips[] = {"scorenum.png",       "tfont1.png",          "ui/digits_white.png",
                                    "ui/digits_gold.png", "ui/digits_small.png", "ui/head.png",
                                    "ui/bar_back.png",    "ui/bar_fill.png",     "ui/starbar.png",
                                    "ui/pill_dark.png",   "ui/chapter_sign.png"};
// Filled piece by piece through save and written once by saveAtlases, so whatever is drawn after
// that call would not be in it.
assetgen::AtlasPacker g_atlas("atlas/pieces.png");

// A picture qualifies by a ".png" name plus either its size or its place in kAtlasStrips. The 150
// by 150 ui/emitter.png enters by size and the 300 by 110 ui/chapter_sign.png by name, while the
// 170 by 76 tabs stay out because 170 exceeds 160.
bool inAtlas(const Canvas& canvas, const std::string& name) {
    // The length test has to come first: size() is unsigned, so for a name of three characters
    // size() - 4 would wrap to a huge position and compare would throw.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) return false;
    if (canvas.width() <= kAtlasPieceSide && canvas.height() <= kAtlasPieceSide) return true;
    return std::find(std::begin(kAtlasStrips), std::end(kAtlasStrips), name) != std::end(kAtlasStrips);
}

// Every finished picture passes through here, those of drawScreenArt included, which gets this
// function as its callback. The atlas receives the piece even when the single file could not be
// written, so each output fails and is counted separately.
void save(const Canvas& canvas, const std::string& name) {
    if (!canvas.save(g_root, name)) ++g_failures;
    if (inAtlas(canvas, name)) g_atlas.add(name, canvas);
}

// The atlases and the index that names their frame lists.
void saveAtlases() {
    // The index is written even if this fails, so a run can add up to two failures here.
    if (!g_atlas.write(g_root)) ++g_failures;
    const std::string index = g_root + "/atlas/atlases.json";
    // Binary mode keeps the newline a single byte on each platform. An ofstream creates no
    // folders, so the atlas folder has to exist by the time this opens.
    std::ofstream out(index, std::ios::binary);
    out << "{ \"lists\": [\"" << g_atlas.listName() << "\"] }\n";
    // Closing before the test matters: buffered text may reach the disk only now, and a failed
    // flush shows up in the stream state only after close.
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: %s: cannot write the atlas index\n", index.c_str());
        ++g_failures;
    }
}

// Small deterministic generator so the art is the same on every build.
struct Lcg {
    // The seed is the whole state, so two generators started with the same number yield the same
    // sequence.
    uint32_t state;
    // Returns a value from 0 up to but not including 1. The shift keeps the upper 24 bits, since
    // the low bits of a generator with a power-of-two modulus repeat after short periods, and
    // 16777216 is 2 to the 24th. Seed 5 gives state 1022226848, shifted 3993073, result about
    // 0.238.
    double next() {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which is the modulus this generator
        // relies on; a signed type would overflow with undefined behaviour.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

// ---- balls and overlays -------------------------------------------------------------------

void drawBalls() {
    // Types count from 1, as ballColor and drawBallSymbol expect; 8 is the wildcard and has no
    // single colour, so its body is built by hand.
    for (int type = 1; type <= 8; ++type) {
        Canvas c(75, 75);
        if (type == 8) {
            // Wildcard: rainbow body under the usual gloss.
            cairo_t* cr = c.cr();
            // Seven wedges of about 51 degrees, one for each ball colour. Starting at the centre
            // makes cairo_arc add the first straight side, and closing the path adds the second.
            for (int i = 0; i < 7; ++i) {
                cairo_move_to(cr, 37.5, 37.5);
                cairo_arc(cr, 37.5, 37.5, 34, i * 2 * kPi / 7, (i + 1) * 2 * kPi / 7);
                cairo_close_path(cr);
                c.setColor(assetgen::ballColor(i + 1));
                cairo_fill(cr);
            }
            // The inner circle sits up and to the left of the ball's centre, which puts the white
            // glint there and lets the shading darken to the rim on the far side.
            cairo_pattern_t* shade = cairo_pattern_create_radial(26, 24, 4, 37.5, 37.5, 36);
            cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.7);
            cairo_pattern_add_color_stop_rgba(shade, 0.6, 1, 1, 1, 0.1);
            cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.35);
            cairo_arc(cr, 37.5, 37.5, 34, 0, 2 * kPi);
            cairo_set_source(cr, shade);
            cairo_fill(cr);
            // cairo_set_source took its own reference, so this only gives up ours; leaving it out
            // would leak the pattern.
            cairo_pattern_destroy(shade);
            // cairo_fill emptied the path, so the circle is traced again for the rim.
            cairo_arc(cr, 37.5, 37.5, 34, 0, 2 * kPi);
            c.setColor({90, 90, 110});
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        } else {
            c.glossyBall(37.5, 37.5, 36, assetgen::ballColor(type));
        }
        // Drawn after the body so that it lies on top, 1.5 pixels below the ball's centre.
        assetgen::drawBallSymbol(c, type, 37.5, 39, 36);
        save(c, "ball" + std::to_string(type) + ".png");
    }

    // Ice: translucent cube facets over the ball.
    {
        Canvas c(75, 75);
        cairo_t* cr = c.cr();
        c.roundedRect(6, 6, 63, 63, 12);
        cairo_pattern_t* ice = cairo_pattern_create_linear(6, 6, 69, 69);
        cairo_pattern_add_color_stop_rgba(ice, 0, 0.9, 0.98, 1, 0.75);
        cairo_pattern_add_color_stop_rgba(ice, 1, 0.5, 0.8, 1, 0.45);
        cairo_set_source(cr, ice);
        // Keeps the rounded square as the current path, so the stroke below follows exactly the
        // edge that was filled.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(ice);
        c.setColor({230, 250, 255});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The three glints are separate segments of one path, so a single stroke gives them the
        // same width, caps and opacity.
        cairo_move_to(cr, 14, 22);
        cairo_line_to(cr, 30, 12);
        cairo_move_to(cr, 14, 34);
        cairo_line_to(cr, 44, 12);
        cairo_move_to(cr, 48, 60);
        cairo_line_to(cr, 62, 48);
        c.setColor(kWhite, 0.85);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        save(c, "special/repeat.png");
    }
    // Gift bubble: a soap bubble with a ribbon bow on top.
    {
        Canvas c(75, 75);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 37.5, 37.5, 35, 0, 2 * kPi);
        // Both circles share a centre, so the colour depends on the distance alone: nearly clear
        // up to radius 20, tinted at 20 + 0.85 * 15 = 32.75, and bright at the rim of 35. The
        // middle stays see-through for whatever lies beneath.
        cairo_pattern_t* bubble = cairo_pattern_create_radial(37.5, 37.5, 20, 37.5, 37.5, 35);
        cairo_pattern_add_color_stop_rgba(bubble, 0, 1, 1, 1, 0.05);
        cairo_pattern_add_color_stop_rgba(bubble, 0.85, 1, 0.8, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(bubble, 1, 1, 1, 1, 0.8);
        cairo_set_source(cr, bubble);
        cairo_fill(cr);
        cairo_pattern_destroy(bubble);
        // With y pointing down, angles grow clockwise: 198 to 252 degrees is a short arc at the
        // upper left, 8 pixels inside the rim.
        cairo_arc(cr, 37.5, 37.5, 27, kPi * 1.1, kPi * 1.4);
        c.setColor(kWhite, 0.9);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        assetgen::drawIcon(c, Icon::Gift, 56, 18, 26);
        save(c, "special/bubblepackage.png");
    }
    // Skill marks carried by a shooter ball: a ring with the skill's symbol.
    const Icon skillIcons[5] = {Icon::Bomb, Icon::Snail, Icon::Rewind, Icon::Swap, Icon::Laser};
    // The icons stand in the same order as the skills array in drawIcons, so skillballN.png and
    // skillN.png show the same symbol. Change both together.
    for (int i = 0; i < 5; ++i) {
        Canvas c(75, 75);
        cairo_t* cr = c.cr();
        cairo_arc(cr, 37.5, 37.5, 34, 0, 2 * kPi);
        c.setColor(kGold);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Only this small disc backs the symbol; the space between it and the ring is left
        // transparent, so the ball underneath shows its colour.
        cairo_arc(cr, 37.5, 37.5, 16, 0, 2 * kPi);
        c.setColor(kWhite, 0.85);
        cairo_fill(cr);
        assetgen::drawIcon(c, skillIcons[i], 37.5, 37.5, 30);
        save(c, "skillball" + std::to_string(i + 1) + ".png");
    }
}

// ---- stars, marks, small frames ----------------------------------------------------------

void drawStars() {
    {
        Canvas c(48, 48);
        c.glossyStar(24, 25, 22, {255, 230, 80});
        save(c, "star.png");
    }
    {
        Canvas c(56, 56);
        c.glossyStar(28, 29, 26, kGold);
        save(c, "middlebstars.png");
    }
    {
        // Canvas, centre and radius equal those of middlebstars.png; only the colour differs, so
        // either can replace the other without a shift.
        Canvas c(56, 56);
        c.glossyStar(28, 29, 26, {170, 165, 160});
        save(c, "middlebstarshs.png");
    }
    {
        Canvas c(110, 110);
        c.glossyStar(55, 57, 52, kGold);
        save(c, "middlebStar.png");
    }
    {
        // Shares size and centre with middlebStar.png and with ui/star_gold.png of drawScreenArt,
        // so an empty star and an earned one cover the same spot.
        Canvas c(110, 110);
        c.glossyStar(55, 57, 52, {120, 110, 100});
        save(c, "ui/star_empty.png");
    }
    {
        Canvas c(40, 40);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 20, 5);
        cairo_line_to(cr, 20, 35);
        cairo_move_to(cr, 5, 20);
        cairo_line_to(cr, 35, 20);
        c.setColor(kDarkBrown);
        cairo_set_line_width(cr, 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The plus is stroked twice along one path, 12 wide in dark and then 7 wide in yellow,
        // which leaves a dark border of 2.5 pixels all round.
        cairo_stroke_preserve(cr);
        c.setColor({255, 230, 80});
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        save(c, "add.png");
    }
    {
        // Aim line: a dotted guide 1280 long; its left end sits on the shooter.
        Canvas c(1280, 8);
        cairo_t* cr = c.cr();
        // Dots stand every 24 pixels from 40 to 1264, 52 in all; the first 40 pixels stay empty so
        // that no dot falls on the shooter. Opacity sinks with distance, from about 0.88 at the
        // first dot to about 0.37 at the last.
        for (int x = 40; x < 1280; x += 24) {
            double fade = 1.0 - 0.6 * x / 1280.0;
            cairo_arc(cr, x, 4, 3.2, 0, 2 * kPi);
            c.setColor(kWhite, 0.9 * fade);
            cairo_fill(cr);
        }
        save(c, "crosshair.png");
    }
    {
        Canvas c(48, 48);
        assetgen::drawIcon(c, Icon::Crosshair, 24, 24, 44);
        save(c, "shizixing.png");
    }
}

// ---- buttons and panels -------------------------------------------------------------------

void drawButton(const std::string& name, int w, int h, const Rgb& face, const std::string& text,
                double textSize) {
    // The corner radius and the darker border and outline are derived from height and face, so a
    // new button needs only those two. With empty text the caption is skipped and textSize is not
    // used, which is why the blank buttons below pass 0.
    Canvas c(w, h);
    c.glossyPanel(1, 1, w - 2, h - 2, h * 0.4, face, face.darker(0.45), 3);
    if (!text.empty()) c.caption(text, w / 2.0, h / 2.0 - 2, textSize, kWhite, face.darker(0.55), 5);
    save(c, name);
}

// Everything scales with size: for 72 the ball has radius 35, one pixel short of the edge, and the
// icon a side of about 44.6, which keeps it within the ball.
void drawRoundButton(const std::string& name, int size, const Rgb& face, Icon icon) {
    Canvas c(size, size);
    c.glossyBall(size / 2.0, size / 2.0, size / 2.0 - 1, face);
    assetgen::drawIcon(c, icon, size / 2.0, size / 2.0, size * 0.62);
    save(c, name);
}

void drawButtons() {
    // Blank faces take no caption here; ui/button_play.png is the one button in this list with its
    // word drawn in.
    drawButton("normalbuttonl.png", 300, 96, kGreen, "", 0);
    drawButton("ui/button_green.png", 240, 88, kGreen, "", 0);
    drawButton("ui/button_orange.png", 240, 88, kOrange, "", 0);
    drawButton("ui/button_blue.png", 240, 88, kBlue, "", 0);
    drawButton("ui/button_grey.png", 240, 88, kGrey, "", 0);
    drawButton("ui/button_small_green.png", 150, 64, kGreen, "", 0);
    drawButton("ui/button_small_orange.png", 150, 64, kOrange, "", 0);
    drawButton("ui/button_play.png", 300, 104, kOrange, "PLAY", 48);
    drawRoundButton("ui/btn_close.png", 72, kRed, Icon::Close);
    drawRoundButton("ui/btn_add.png", 52, kGreen, Icon::Add);
    drawRoundButton("ui/btn_info.png", 64, kBlue, Icon::Info);
    drawRoundButton("ui/btn_set.png", 88, kOrange, Icon::Pause);
    drawRoundButton("ui/btn_home.png", 110, kBlue, Icon::Home);
    drawRoundButton("ui/btn_replay.png", 110, kGreen, Icon::Replay);
    drawRoundButton("ui/btn_play_round.png", 110, kOrange, Icon::Play);
    drawRoundButton("soundsb.png", 110, kPurple, Icon::Music);
    drawRoundButton("soundsbcl.png", 110, kGrey, Icon::MusicOff);

    // Level buttons on the map: current/unlocked, passed, locked.
    struct MapButton {
        const char* name;
        Rgb face;
    } mapButtons[] = {
        {"unlockbutton.png", kOrange}, {"clearancebutton.png", kGreen}, {"notbutton.png", kGrey}};
    // The three states share ball and ring geometry and differ only in the face, so a level button
    // can change state in place.
    for (const MapButton& b : mapButtons) {
        Canvas c(110, 110);
        c.glossyBall(55, 55, 50, b.face);
        cairo_arc(c.cr(), 55, 55, 38, 0, 2 * kPi);
        c.setColor(kWhite, 0.35);
        cairo_set_line_width(c.cr(), 3);
        cairo_stroke(c.cr());
        save(c, b.name);
    }

    // Tabs (normal and highlighted) and check boxes.
    {
        // Same panel as ui/tab_yellow.png apart from the face, so highlighting a tab moves
        // nothing.
        Canvas c(170, 76);
        c.glossyPanel(1, 1, 168, 74, 18, {200, 160, 110}, kDarkBrown, 3);
        save(c, "ui/tab.png");
    }
    {
        Canvas c(170, 76);
        c.glossyPanel(1, 1, 168, 74, 18, kGold, kDarkBrown, 3);
        save(c, "ui/tab_yellow.png");
    }
    {
        Canvas c(52, 52);
        c.glossyPanel(2, 2, 48, 48, 10, kCream, kBrown, 3);
        save(c, "ui/checkbox.png");
    }
    {
        // The tick sits 2 pixels higher here than in ui/tick.png; otherwise the two pictures are
        // alike.
        Canvas c(52, 52);
        assetgen::drawIcon(c, Icon::Tick, 26, 24, 48);
        save(c, "ui/checkbox_tick.png");
    }
    {
        Canvas c(52, 52);
        assetgen::drawIcon(c, Icon::Tick, 26, 26, 48);
        save(c, "ui/tick.png");
    }
    {
        Canvas c(56, 56);
        assetgen::drawIcon(c, Icon::Lock, 28, 28, 52);
        save(c, "ui/lock.png");
    }
    {
        Canvas c(34, 34);
        c.glossyBall(17, 17, 16, {240, 40, 40});
        save(c, "ui/badge.png");
    }
    {
        Canvas c(60, 40);
        c.glossyPanel(1, 1, 58, 38, 18, {240, 40, 40}, {140, 10, 10}, 2);
        save(c, "promotiontips.png");
    }
}

void drawPanel(const std::string& name, int w, int h, const Rgb& face, const Rgb& border, double radius) {
    // The panel is set in 2 pixels from each side, hence w - 4 and h - 4.
    Canvas c(w, h);
    c.glossyPanel(2, 2, w - 4, h - 4, radius, face, border, 6);
    save(c, name);
}

// The radius is half of the inset height, which makes both ends true half circles: for h = 56 the
// shape is 52 high and the radius 26.
void drawPill(const std::string& name, int w, int h, const Rgb& face) {
    Canvas c(w, h);
    c.roundedRect(2, 2, w - 4, h - 4, h / 2.0 - 2);
    c.setColor(face, 0.85);
    // The path must survive the fill, since the light rim below is stroked along it.
    cairo_fill_preserve(c.cr());
    c.setColor(kWhite, 0.5);
    cairo_set_line_width(c.cr(), 2);
    cairo_stroke(c.cr());
    save(c, name);
}

void drawPanels() {
    drawPanel("ui/panel_large.png", 640, 920, kCream, kBrown, 40);
    drawPanel("ui/panel_medium.png", 620, 560, kCream, kBrown, 40);
    drawPanel("ui/panel_small.png", 560, 400, kCream, kBrown, 36);
    drawPanel("ui/panel_item.png", 500, 160, {255, 250, 235}, {200, 140, 90}, 24);
    drawPanel("ui/panel_blue.png", 620, 560, {170, 215, 250}, {40, 90, 170}, 40);
    // Listed in kAtlasStrips, so it goes into the atlas; ui/pill_light.png is too wide and not
    // listed, and exists only as its own file.
    drawPill("ui/pill_dark.png", 200, 56, {70, 40, 30});
    drawPill("ui/pill_light.png", 560, 90, {200, 160, 110});
    // Canvas size, inset and corner radius match ui/slot_window_dark.png in drawScreenArt, so
    // change them in both places if the pale and dark windows are to stay interchangeable.
    drawPanel("ui/slot_window.png", 150, 200, {255, 255, 250}, kBrown, 16);
    {
        // Title ribbon across the top of dialogs.
        Canvas c(480, 96);
        cairo_t* cr = c.cr();
        // The two tails are mirror images, x becoming 480 - x, each with a notch cut 22 pixels
        // deep. They are filled in one go before the panel, which then covers their inner ends (40
        // to 60 and 420 to 440) and so appears to lie in front.
        cairo_move_to(cr, 0, 30);
        cairo_line_to(cr, 60, 30);
        cairo_line_to(cr, 60, 90);
        cairo_line_to(cr, 0, 90);
        cairo_line_to(cr, 22, 60);
        cairo_close_path(cr);
        cairo_move_to(cr, 480, 30);
        cairo_line_to(cr, 420, 30);
        cairo_line_to(cr, 420, 90);
        cairo_line_to(cr, 480, 90);
        cairo_line_to(cr, 458, 60);
        cairo_close_path(cr);
        c.setColor(kRed.darker(0.3));
        cairo_fill(cr);
        c.glossyPanel(40, 4, 400, 78, 14, kRed, kRed.darker(0.5), 4);
        save(c, "ui/ribbon.png");
    }
    {
        // Head bar of the game screen.
        Canvas c(720, 150);
        cairo_t* cr = c.cr();
        // The rectangle runs past the canvas at the top and on both sides, so the rounded top and
        // the side rims fall outside and the gold stroke shows only as the bottom edge, at y = 144
        // with room for its width.
        c.roundedRect(-30, -40, 780, 184, 40);
        c.verticalGradient({120, 70, 40}, {80, 40, 20}, 0, 150);
        cairo_fill_preserve(cr);
        c.setColor(kGold);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        save(c, "ui/head.png");
    }
    {
        // Bars: the star bar picture, a loading bar and their track.
        Canvas fill(420, 28);
        // Each radius is half the bar's height, giving round ends. The track further down is 432
        // by 40, 12 more than this bar both ways, which leaves a margin of 6 on each side when one
        // is centred on the other.
        fill.roundedRect(1, 1, 418, 26, 13);
        fill.verticalGradient({255, 235, 120}, {240, 150, 20}, 0, 28);
        cairo_fill(fill.cr());
        save(fill, "ui/starbar.png");
        Canvas bar(400, 28);
        bar.roundedRect(1, 1, 398, 26, 13);
        bar.verticalGradient({150, 240, 110}, {50, 160, 40}, 0, 28);
        cairo_fill(bar.cr());
        save(bar, "ui/bar_fill.png");
        Canvas back(432, 40);
        back.roundedRect(1, 1, 430, 38, 19);
        back.setColor({60, 35, 20}, 0.85);
        cairo_fill(back.cr());
        save(back, "ui/bar_back.png");
    }
    {
        // Shooter seen from above, pointing up: a barrel, a wooden ring round the current
        // ball at the centre, and a socket for the next ball near the bottom rim.
        Canvas c(150, 150);
        cairo_t* cr = c.cr();
        // The barrel is drawn first because the wooden disc covers its lower part: the disc's top
        // is at y = 77 - 66 = 11, so only about the upper ten pixels stay visible.
        cairo_move_to(cr, 56, 40);
        cairo_line_to(cr, 62, 2);
        cairo_line_to(cr, 88, 2);
        cairo_line_to(cr, 94, 40);
        cairo_close_path(cr);
        c.verticalGradient({255, 225, 110}, {200, 130, 30}, 0, 40);
        cairo_fill_preserve(cr);
        c.setColor(kDarkBrown);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        c.glossyBall(75, 77, 66, {150, 100, 60});
        // The dark opening is centred on the canvas at (75, 75), while the wooden disc sits 2
        // pixels lower. The current ball belongs at the canvas centre, so keep the opening there.
        cairo_arc(cr, 75, 75, 46, 0, 2 * kPi);
        c.setColor({50, 30, 20});
        cairo_fill(cr);
        cairo_arc(cr, 75, 75, 46, 0, 2 * kPi);
        c.setColor(kGold);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Reaches from y = 110 to 146 and so overlaps the opening, whose edge is at 121; drawn
        // last, it lies on top.
        cairo_arc(cr, 75, 128, 18, 0, 2 * kPi);
        c.setColor({70, 45, 30});
        cairo_fill_preserve(cr);
        c.setColor(kGold, 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        save(c, "ui/emitter.png");
    }
    {
        // Laser beam: 1480 along +x, bright core, soft edge.
        Canvas c(1480, 60);
        cairo_t* cr = c.cr();
        // The stops mirror each other about the middle, y = 30, and both outer ones have opacity
        // 0, so the beam fades out before the canvas edge instead of ending in a hard line.
        // Nothing changes along x.
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, 60);
        cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.2, 0.5, 0);
        cairo_pattern_add_color_stop_rgba(beam, 0.3, 1, 0.3, 0.6, 0.7);
        cairo_pattern_add_color_stop_rgba(beam, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(beam, 0.7, 1, 0.3, 0.6, 0.7);
        cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.2, 0.5, 0);
        cairo_rectangle(cr, 0, 0, 1480, 60);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
        save(c, "ui/laser.png");
    }
}

// ---- icons for tables, rewards and notices ------------------------------------------------

void drawIconPicture(const std::string& name, int size, Icon icon, const Rgb* plate) {
    // A null plate means a transparent background and a larger icon: 0.92 of the size instead of
    // 0.7, since no frame needs room. At size 100 with a plate the icon's side is 70; at 64
    // without one it is about 59.
    Canvas c(size, size);
    if (plate) c.glossyPanel(2, 2, size - 4, size - 4, size * 0.22, *plate, plate->darker(0.5), 3);
    assetgen::drawIcon(c, icon, size / 2.0, size / 2.0, plate ? size * 0.7 : size * 0.92);
    save(c, name);
}

void drawLabelledIcon(const std::string& name, int size, Icon icon, const std::string& label,
                      const Rgb& plate) {
    // Icon and label share the height by fixed fractions. At size 110 the icon spans y from about
    // 12 to 80, and the label sits at about 90 with a text size of 18.7, so the two do not
    // collide. An empty label leaves the icon where it is, above the middle.
    Canvas c(size, size);
    c.glossyPanel(2, 2, size - 4, size - 4, size * 0.2, plate, plate.darker(0.5), 3);
    assetgen::drawIcon(c, icon, size / 2.0, size * 0.42, size * 0.62);
    if (!label.empty()) c.caption(label, size / 2.0, size * 0.82, size * 0.17, kWhite, plate.darker(0.6), 4);
    save(c, name);
}

void drawIcons() {
    const Rgb plate = {255, 225, 160};
    // Props 1..6: extra experience, shorter cooldowns, slower chain, more shots, more seconds,
    // a free revive.
    const Icon props[6] = {Icon::Exp,   Icon::Hourglass, Icon::Snail,
                           Icon::Shots, Icon::Plus10,    Icon::ShieldHeart};
    // The position in the array decides the file number, propN.png being entry N - 1, so
    // reordering gives props each other's pictures.
    for (int i = 0; i < 6; ++i)
        drawIconPicture("prop" + std::to_string(i + 1) + ".png", 100, props[i], &plate);

    // Skills 1..5 and their greyed faces.
    const Icon skills[5] = {Icon::Bomb, Icon::Snail, Icon::Rewind, Icon::Swap, Icon::Laser};
    const Rgb skillPlate = {120, 200, 250};
    const Rgb grey = {120, 120, 125};
    // Each skill gets two pictures with the same layout. The second uses 21 and 67 by hand, the
    // rounded values of 96 * 0.22 and 96 * 0.7 that drawIconPicture computes for the first; keep
    // them in step, or the symbol jumps when the faces are exchanged.
    for (int i = 0; i < 5; ++i) {
        std::string n = std::to_string(i + 1);
        drawIconPicture("skill" + n + ".png", 96, skills[i], &skillPlate);
        Canvas c(96, 96);
        c.glossyPanel(2, 2, 92, 92, 21, grey, grey.darker(0.5), 3);
        assetgen::drawIcon(c, skills[i], 48, 48, 67);
        // Wash the symbol out so the cooldown bar on top reads clearly.
        c.roundedRect(2, 2, 92, 92, 21);
        // Covers the same rounded square as the panel at 0.55 opacity, so frame and symbol fade
        // together while the corners stay transparent.
        c.setColor({90, 90, 95}, 0.55);
        cairo_fill(c.cr());
        save(c, "skill" + n + "_gray.png");
    }

    // Modules 1..6: props, gashapon, tasks, skills, achievements, endless.
    const Icon modules[6] = {Icon::Gift, Icon::Token,  Icon::Calendar,
                             Icon::Bomb, Icon::Trophy, Icon::Infinity};
    // As with the props, the position gives the number: module1.png is the gift and module6.png
    // the infinity sign.
    for (int i = 0; i < 6; ++i)
        drawIconPicture("module" + std::to_string(i + 1) + ".png", 120, modules[i], &plate);

    // Aims: crush count, time, shots, waves.
    drawIconPicture("aim0.png", 75, Icon::Balls, nullptr);
    drawIconPicture("aim11.png", 75, Icon::Clock, nullptr);
    drawIconPicture("aim12.png", 75, Icon::Shots, nullptr);
    drawIconPicture("aim13.png", 75, Icon::Waves, nullptr);

    // Rewards.
    drawIconPicture("coinicon.png", 64, Icon::Coin, nullptr);
    drawIconPicture("goldlittle.png", 80, Icon::CoinPile, nullptr);
    drawIconPicture("huggies.png", 80, Icon::Token, nullptr);
    drawIconPicture("upgradecard.png", 80, Icon::Card, nullptr);
    drawIconPicture("love.png", 64, Icon::Heart, nullptr);
    drawIconPicture("login_gold.png", 96, Icon::CoinPile, nullptr);
    drawIconPicture("login_token.png", 96, Icon::Token, nullptr);
    drawIconPicture("login_exp.png", 96, Icon::Exp, nullptr);
    drawIconPicture("login_card.png", 96, Icon::Card, nullptr);

    // Gashapon symbols: icon and amount.
    struct SlotSymbol {
        // The amount appears twice, in the file name and in the label, and nothing ties them
        // together; a new amount has to be entered in both.
        const char* name;
        Icon icon;
        const char* label;
    } slots[] = {{"slot_gold300.png", Icon::Coin, "300"},       {"slot_gold500.png", Icon::CoinPile, "500"},
                 {"slot_gold1000.png", Icon::CoinPile, "1000"}, {"slot_exp150.png", Icon::Exp, "150"},
                 {"slot_exp300.png", Icon::Exp, "300"},         {"slot_token2.png", Icon::Token, "x2"},
                 {"slot_card1.png", Icon::Card, "x1"}};
    for (const SlotSymbol& s : slots) drawLabelledIcon(s.name, 110, s.icon, s.label, {255, 245, 225});

    // Unlock notice extras.
    drawLabelledIcon("reducedspeed.png", 110, Icon::Snail, "SLOW", {170, 230, 140});
    drawLabelledIcon("add10S.png", 110, Icon::Plus10, "+10S", {170, 215, 250});
    // No label is passed for this and the next one, so the lower part of the plate stays free.
    drawLabelledIcon("convertball.png", 110, Icon::Swap, "", {250, 200, 200});
    drawLabelledIcon("laserball.png", 110, Icon::Laser, "", {220, 190, 250});

    // Gashapon lights: 0 is the resting look, 1..4 brighter colours.
    const Rgb lights[5] = {{200, 170, 120}, {255, 90, 90}, {255, 210, 60}, {90, 220, 90}, {90, 170, 255}};
    // Light 0 gets no halo, which makes it look unlit beside the others.
    for (int i = 0; i < 5; ++i) {
        Canvas c(40, 40);
        if (i > 0) {
            cairo_arc(c.cr(), 20, 20, 19, 0, 2 * kPi);
            cairo_pattern_t* glow = cairo_pattern_create_radial(20, 20, 4, 20, 20, 19);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.9);
            // cairo takes channels from 0 to 1, so the palette values are divided by 255. The halo
            // fades to opacity 0 at radius 19, just inside the 40 pixel canvas; the bulb of radius
            // 12 drawn over it leaves the halo as a ring around it.
            cairo_pattern_add_color_stop_rgba(glow, 1, lights[i].r / 255, lights[i].g / 255,
                                              lights[i].b / 255, 0);
            cairo_set_source(c.cr(), glow);
            cairo_fill(c.cr());
            cairo_pattern_destroy(glow);
        }
        c.glossyBall(20, 20, 12, lights[i]);
        save(c, "illumination" + std::to_string(i) + ".png");
    }

    // Small decorations used inside layouts.
    drawIconPicture("ui/icon_coin.png", 48, Icon::Coin, nullptr);
    drawIconPicture("ui/icon_heart.png", 56, Icon::Heart, nullptr);
    drawIconPicture("ui/icon_token.png", 56, Icon::Token, nullptr);
    drawIconPicture("ui/icon_card.png", 56, Icon::Card, nullptr);
    drawIconPicture("ui/icon_exp.png", 56, Icon::Exp, nullptr);
    // The only one in this group with a plate; its play symbol would otherwise stand on a
    // transparent ground.
    drawIconPicture("ui/icon_video.png", 56, Icon::Play, &plate);
    drawIconPicture("ui/icon_trophy.png", 64, Icon::Trophy, nullptr);
    drawIconPicture("ui/icon_calendar.png", 64, Icon::Calendar, nullptr);
    drawIconPicture("ui/icon_aim.png", 64, Icon::Crosshair, nullptr);
}

// ---- banners and texts drawn as pictures --------------------------------------------------

void drawBanner(const std::string& name, const std::string& text, int w, int h, const Rgb& fill,
                const Rgb& outline) {
    Canvas c(w, h);
    // Drop shadow, then the outlined word, then a thin light edge.
    cairo_push_group(c.cr());
    // The shadow is drawn solid black into a group and only then painted at 0.35, so fill and
    // outline merge into one even shade. Drawn directly with transparency, they would come out
    // darker wherever they overlap.
    c.caption(text, w / 2.0 + 3, h / 2.0 + 6, h * 0.62, {0, 0, 0}, {0, 0, 0}, h * 0.12);
    // Closes the group opened above and makes it the source for the paint call; each push needs
    // its pop before drawing on the canvas itself can go on.
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), 0.35);
    // Dark first, light second: at a height of 110 this outline is 13.2 wide and the next one 2.2,
    // so in the opposite order the wide one would bury the thin edge.
    c.caption(text, w / 2.0, h / 2.0, h * 0.62, fill, outline, h * 0.12);
    c.caption(text, w / 2.0, h / 2.0, h * 0.62, fill, fill.lighter(0.5), h * 0.02);
    save(c, name);
}

void drawBanners() {
    // The text size follows the height alone, 0.62 of it, so the width has to be chosen by hand
    // for each word; a longer text needs a wider canvas.
    drawBanner("good.png", "Good!", 360, 110, {120, 230, 90}, {30, 90, 20});
    drawBanner("great.png", "Great!", 380, 110, {90, 190, 255}, {20, 60, 130});
    drawBanner("perfect.png", "Perfect!", 440, 110, {255, 200, 50}, {140, 70, 10});
    drawBanner("wonderful.png", "Wonderful!", 520, 110, {250, 110, 220}, {110, 20, 100});
    drawBanner("Bonus.png", "Bonus!", 380, 120, {255, 220, 60}, {170, 60, 10});
    drawBanner("specialbonus.png", "Special Bonus", 600, 110, {255, 230, 90}, {150, 50, 20});
    {
        // The icon's square covers x from 50 to 130 within a panel that starts at 30, which leaves
        // the rest of the width to the caption.
        Canvas c(520, 120);
        c.glossyPanel(30, 10, 460, 100, 30, kRed, kRed.darker(0.5), 4);
        assetgen::drawIcon(c, Icon::ShieldHeart, 90, 60, 80);
        c.caption("Revived!", 290, 58, 52, kWhite, kRed.darker(0.6), 7);
        save(c, "failureprotection.png");
    }
    {
        Canvas c(120, 56);
        c.glossyPanel(2, 2, 116, 52, 20, kRed, kRed.darker(0.5), 3);
        c.caption("NEW", 60, 27, 30, kWhite, kRed.darker(0.6), 4);
        save(c, "highhistory.png");
    }
    {
        Canvas c(64, 64);
        c.glossyPanel(2, 2, 60, 60, 14, kBlue, kBlue.darker(0.5), 3);
        assetgen::drawIcon(c, Icon::Play, 32, 32, 44);
        save(c, "watchvideols.png");
    }
}

// Glyph strips: every glyph centred in its own cell; "/" may be drawn as a times sign.
void drawDigitStrip(const std::string& name, const std::string& glyphs, int cellW, int cellH, const Rgb& fill,
                    const Rgb& outline, bool slashAsTimes) {
    // The strip is one row of equal cells, so glyph i starts at i * cellW and the order of the
    // string is what a reader of the strip must know. Ten glyphs of 22 give 220 pixels, eleven of
    // 32 give 352.
    Canvas c(cellW * static_cast<int>(glyphs.size()), cellH);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        std::string glyph(1, glyphs[i]);
        // The half puts the centre in the middle of the cell: glyph 2 in cells of 22 is centred at
        // 55.
        double cx = cellW * (i + 0.5);
        double cy = cellH / 2.0;
        if (glyph == "/" && slashAsTimes) {
            cairo_t* cr = c.cr();
            // Half the side of the cross. In cells 44 high it is 9.68, with a dark stroke of 8.8
            // under a bright one of 4.4, so the sign has an outline like the digits beside it.
            double s = cellH * 0.22;
            cairo_move_to(cr, cx - s, cy - s);
            cairo_line_to(cr, cx + s, cy + s);
            cairo_move_to(cr, cx + s, cy - s);
            cairo_line_to(cr, cx - s, cy + s);
            c.setColor(outline);
            cairo_set_line_width(cr, cellH * 0.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The same two diagonals are needed once more for the bright stroke on top.
            cairo_stroke_preserve(cr);
            c.setColor(fill);
            cairo_set_line_width(cr, cellH * 0.1);
            cairo_stroke(cr);
            continue;
        }
        c.caption(glyph, cx, cy, cellH * 0.78, fill, outline, cellH * 0.12);
    }
    save(c, name);
}

void drawDigits() {
    // Without the slash a digit is its own cell number. In the strips that begin with "/" each
    // digit sits one cell further on: the 3 of tfont1.png is cell 4 and starts at 4 * 32 = 128.
    drawDigitStrip("scorenum.png", "0123456789", 22, 32, {255, 240, 120}, {140, 60, 10}, false);
    drawDigitStrip("tfont1.png", "/0123456789", 32, 44, {255, 230, 80}, {130, 60, 10}, true);
    drawDigitStrip("ui/digits_white.png", "/0123456789", 26, 36, kWhite, {90, 50, 20}, true);
    drawDigitStrip("ui/digits_gold.png", "0123456789", 30, 42, {255, 220, 70}, {120, 50, 10}, false);
    drawDigitStrip("ui/digits_small.png", "/0123456789", 20, 28, kWhite, {60, 40, 30}, true);
}

// ---- sceneries, chapters, splash -----------------------------------------------------------

void softHills(const Canvas& c, double baseY, double amplitude, const Rgb& color, double alpha,
               double phase) {
    // The ridge is the sum of a long wave and a weaker, shorter one, filled down to the bottom of
    // the canvas. It strays at most 1.4 times the amplitude from baseY: the splash, with 1450 and
    // 30, stays between 1408 and 1492. Doubling the phase in the second wave changes the outline
    // instead of merely sliding it along.
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, c.height());
    // The end is included, and both widths in use, 1024 and 720, are multiples of 16, so the ridge
    // reaches the right edge exactly. With another width its last stretch would be a straight line
    // to the bottom corner.
    for (int x = 0; x <= c.width(); x += 16) {
        double y = baseY + amplitude * std::sin(x / 180.0 + phase) +
                   amplitude * 0.4 * std::sin(x / 67.0 + phase * 2);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, c.width(), c.height());
    cairo_close_path(cr);
    c.setColor(color, alpha);
    cairo_fill(cr);
}

// index must be 0 to 4, as it is not checked. Sizes come from the canvas, so the same code serves
// the 1024 by 1728 backgrounds and the 720 by 1600 chapter pictures.
void drawSceneryBackground(const Canvas& c, int index, uint32_t seed) {
    const Scenery& s = kSceneries[index];
    cairo_t* cr = c.cr();
    int w = c.width();
    int h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    c.verticalGradient(s.top, s.bottom, 0, h);
    cairo_fill(cr);
    Lcg rng{seed};
    // Scattered soft shapes: clouds, bubbles, dunes, stars or crystals by scenery.
    for (int i = 0; i < 40; ++i) {
        // Each shape takes its numbers from one running sequence, so adding or removing a single
        // draw changes every shape after it.
        double x = rng.next() * w;
        double y = rng.next() * h;
        double r = 10 + rng.next() * 50;
        if (index == 3) {
            // Scaling y by 0.7 keeps the stars in the upper part of the sky, above the far hills,
            // which begin around 0.78 of the height. With r between 10 and 60 a star measures only
            // 2 to 12 pixels.
            c.starPath(x, y * 0.7, r * 0.2, r * 0.08, 5, rng.next());
            c.setColor({255, 250, 200}, 0.5 + 0.4 * rng.next());
        } else if (index == 4) {
            c.polygonPath(x, y, r * 0.6, 6, rng.next());
            c.setColor(kWhite, 0.25);
        } else {
            // An arc is joined by a line to any point left in the path, so the path is emptied
            // first.
            cairo_new_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            c.setColor(kWhite, index == 1 ? 0.12 : 0.18);
        }
        cairo_fill(cr);
    }
    // The paler far ridge comes first and the stronger near one covers its foot, which gives
    // depth. Both phases come from the seed, so pictures with different seeds get different
    // ridges.
    softHills(c, h * 0.78, h * 0.025, s.accent.lighter(0.3), 0.55, seed * 0.01);
    softHills(c, h * 0.86, h * 0.02, s.accent, 0.7, seed * 0.02 + 1);
}

void drawSceneries() {
    for (int i = 0; i < 5; ++i) {
        std::string n = std::to_string(i + 1);
        const Scenery& s = kSceneries[i];
        {
            Canvas c(1024, 1728);
            // The seeds are 17, 48, 79, 110 and 141, one for each background, so the scattered
            // shapes do not repeat from scenery to scenery.
            drawSceneryBackground(c, i, 17 + i * 31);
            save(c, "section/pass" + n + "_bk.jpg");
        }
        {
            // End hole with its mouth facing up.
            Canvas c(120, 120);
            cairo_t* cr = c.cr();
            // A darker disc 2 pixels lower, drawn first, remains visible as a thin shadow along
            // the lower edge of the rim.
            cairo_arc(cr, 60, 62, 54, 0, 2 * kPi);
            c.setColor(s.accent.darker(0.4));
            cairo_fill(cr);
            cairo_arc(cr, 60, 60, 54, 0, 2 * kPi);
            c.verticalGradient(s.accent.lighter(0.4), s.accent.darker(0.2), 6, 114);
            cairo_fill(cr);
            cairo_arc(cr, 60, 58, 38, 0, 2 * kPi);
            // The black core lies 8 pixels below the centre of the opening, so the depth seems to
            // fall away downwards. It stays well inside the outer circle, which the gradient needs
            // in order to cover the whole disc.
            cairo_pattern_t* hole = cairo_pattern_create_radial(60, 66, 5, 60, 58, 38);
            cairo_pattern_add_color_stop_rgb(hole, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgb(hole, 1, 0.2, 0.12, 0.1);
            cairo_set_source(cr, hole);
            cairo_fill(cr);
            cairo_pattern_destroy(hole);
            c.starPath(60, 20, 10, 4, 5);
            c.setColor(kGold);
            cairo_fill(cr);
            save(c, "entrance" + n + ".png");
        }
        {
            Canvas c(120, 130);
            c.glossyPanel(2, 2, 116, 126, 24, s.accent.lighter(0.2), s.accent.darker(0.5), 5);
            // The inner field is 96 by 96, the size of the skillN.png pictures, with a broader
            // margin below it than above.
            c.roundedRect(12, 14, 96, 96, 18);
            c.setColor({30, 20, 20}, 0.35);
            cairo_fill(c.cr());
            save(c, "skillbox" + n + ".png");
        }
    }
}

// Level spots per chapter from the level table (column "scenepos", "x|y" with y up in the
// chapter picture), so the road on each picture runs under its buttons.
using Spots = std::map<int, std::vector<std::pair<double, double>>>;

// The result maps a chapter to its spots in the order of the rows, which becomes the order of the
// road. An empty path or an unreadable file gives an empty map; neither counts as a failure, since
// drawChapters can do without.
Spots readLevelSpots(const std::string& path) {
    Spots spots;
    if (path.empty()) return spots;
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "assetgen: %s: cannot read the level table; roads are drawn freely\n",
                     path.c_str());
        return spots;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        // The count goes up before the skip, so the numbers in messages are those of the file
        // itself.
        if (lineNumber <= 3) continue;  // names, columns, types
        std::vector<std::string> fields;
        std::stringstream cells(line);
        // Cells are cut at each comma and quotes have no special meaning, so a comma inside a text
        // would push the later columns along.
        std::string cell;
        while (std::getline(cells, cell, ',')) fields.push_back(cell);
        int chapter = 0;
        double x = 0, y = 0;
        // The number of cells is tested first, which makes reading fields[1] and fields[3] valid.
        // A row such as "7,2,a,360|120" gives chapter 2 the spot (360, 120); a blank line has no
        // cells and is reported and skipped.
        if (fields.size() < 4 || std::sscanf(fields[1].c_str(), "%d", &chapter) != 1 ||
            std::sscanf(fields[3].c_str(), "%lf|%lf", &x, &y) != 2) {
            std::fprintf(stderr, "assetgen: %s:%d: no chapter and position; row skipped\n", path.c_str(),
                         lineNumber);
            continue;
        }
        // A chapter gets its entry only here, along with its first spot, so no list in the map is
        // empty.
        spots[chapter].emplace_back(x, y);
    }
    return spots;
}

// The road as a polyline in picture coordinates (y down), through the spots or a free curve.
std::vector<std::pair<double, double>> roadFor(const std::vector<std::pair<double, double>>& spots,
                                               int chapter) {
    std::vector<std::pair<double, double>> anchors;
    // A road needs two spots to have a direction; with fewer, the free curve is used.
    if (spots.size() >= 2) {
        // The road starts 40 pixels below the picture and ends 40 above it, straight under the
        // first spot and over the last, so its rounded ends are never seen. Rows should therefore
        // run from the foot of the picture upwards.
        anchors.emplace_back(spots.front().first, 1640);
        // The table measures y upwards and cairo downwards: in a picture 1600 high, a spot at y =
        // 200 lands at 1400.
        for (const auto& [x, y] : spots) anchors.emplace_back(x, 1600 - y);
        anchors.emplace_back(spots.back().first, -40);
    } else {
        // Gives 15 anchors from 1640 up to -40, with x swinging between 170 and 550. The chapter
        // number shifts the wave, so each free road bends differently.
        for (int y = 1640; y >= -40; y -= 120)
            anchors.emplace_back(360 + 190 * std::sin((1600 - y) / 260.0 + chapter), y);
    }
    // Catmull-Rom through the anchors.
    std::vector<std::pair<double, double>> road;
    // Each pair of neighbouring anchors becomes 16 points, so the 15 anchors of the free curve
    // yield 14 * 16 + 1 = 225. The curve passes through every anchor, which is what keeps the road
    // under its buttons.
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
        // The first segment has no anchor before it and the last none after it, so the end anchor
        // is used twice there, keeping the index in range.
        auto p0 = anchors[i == 0 ? 0 : i - 1];
        auto p1 = anchors[i];
        auto p2 = anchors[i + 1];
        auto p3 = anchors[std::min(i + 2, anchors.size() - 1)];
        for (int k = 0; k < 16; ++k) {
            // t stops at 15/16 because the next segment begins with the point t = 1 would give;
            // the very last anchor is added after the loop.
            double t = k / 16.0;
            double t2 = t * t, t3 = t2 * t;
            // Yields b at t = 0 and moves towards c, with a and d only shaping the bend. At t =
            // 0.5 it is (-a + 9b + 9c - d) / 16, so 0, 100, 200, 300 gives 150.
            auto blend = [&](double a, double b, double c, double d) {
                return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                              (-a + 3 * b - 3 * c + d) * t3);
            };
            road.emplace_back(blend(p0.first, p1.first, p2.first, p3.first),
                              blend(p0.second, p1.second, p2.second, p3.second));
        }
    }
    road.push_back(anchors.back());
    return road;
}

void drawChapters(const Spots& spots) {
    for (int chapter = 1; chapter <= 14; ++chapter) {
        Canvas c(720, 1600);
        cairo_t* cr = c.cr();
        char name[32];
        std::snprintf(name, sizeof name, "map/chapter%02d.png", chapter);
        // find rather than [], because the map is const and a chapter without rows is an expected
        // case.
        auto found = spots.find(chapter);
        bool empty = found == spots.end() || found->second.empty();
        // Chapter 14 gets the cloud picture whatever the table holds. The others get it only when
        // the table gave spots to some chapter but none to this one; with no table at all,
        // chapters 1 to 13 are drawn with free roads.
        if (chapter == 14 || (empty && !spots.empty())) {
            // Coming soon: a sky of clouds.
            cairo_rectangle(cr, 0, 0, 720, 1600);
            c.verticalGradient({170, 200, 230}, {220, 230, 245}, 0, 1600);
            cairo_fill(cr);
            Lcg rng{99};
            for (int i = 0; i < 60; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, rng.next() * 720, rng.next() * 1600, 60 + rng.next() * 90, 0, 2 * kPi);
                // The clouds are half transparent, so they grow denser where they overlap.
                c.setColor(kWhite, 0.45);
                cairo_fill(cr);
            }
            c.caption("Coming soon", 360, 800, 70, kWhite, {100, 130, 170}, 8);
            save(c, name);
            continue;
        }
        // The sceneries repeat every five chapters: 1, 6 and 11 show the meadow, 7 the lagoon.
        int scenery = (chapter - 1) % 5;
        const Scenery& look = kSceneries[scenery];
        // The seed depends on the chapter, so chapters sharing a scenery still differ: 307 for
        // chapter 1, 342 for chapter 6.
        drawSceneryBackground(c, scenery, 300 + chapter * 7);
        std::vector<std::pair<double, double>> road =
            roadFor(empty ? std::vector<std::pair<double, double>>{} : found->second, chapter);
        cairo_new_path(cr);
        for (size_t i = 0; i < road.size(); ++i) {
            if (i == 0) cairo_move_to(cr, road[i].first, road[i].second);
            else cairo_line_to(cr, road[i].first, road[i].second);
        }
        c.setColor(look.accent.darker(0.35), 0.5);
        cairo_set_line_width(cr, 70);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // One path serves three strokes, from the widest to the narrowest: 70 wide for the edge,
        // 52 for the surface, which leaves 9 pixels of edge on each side, then the dashes. The
        // first two must preserve the path; the last one clears it.
        cairo_stroke_preserve(cr);
        c.setColor({255, 240, 200}, 0.75);
        cairo_set_line_width(cr, 52);
        cairo_stroke_preserve(cr);
        // Dashes down the middle of the road.
        double dashes[] = {14, 22};
        cairo_set_dash(cr, dashes, 2, 0);
        c.setColor(look.accent.darker(0.2), 0.35);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // Back to solid lines, since the dash setting would otherwise stay in force for every
        // later stroke on this canvas.
        cairo_set_dash(cr, nullptr, 0, 0);
        // A pad under every level button.
        if (!empty) {
            for (const auto& [x, y] : found->second) {
                cairo_save(cr);
                // The pad's centre lies 36 pixels below the spot, and the scale flattens the
                // circle to an ellipse of 58 by about 20, like a shadow on the ground.
                cairo_translate(cr, x, 1600 - y + 36);
                cairo_scale(cr, 1.0, 0.35);
                cairo_arc(cr, 0, 0, 58, 0, 2 * kPi);
                // The path keeps the shape it was given under the scale, so the transform can be
                // undone before filling and does not leak into the next pad.
                cairo_restore(cr);
                c.setColor({40, 30, 20}, 0.25);
                cairo_fill(cr);
            }
        }
        // Trees scattered where neither the road nor the chapter's sign is; the map puts the
        // sign (ui/chapter_sign.png) at the foot of the picture, centred.
        Lcg rng{static_cast<uint32_t>(chapter * 13)};
        int planted = 0;
        // The limit on attempts guarantees an end: where a winding road leaves little room, the
        // picture simply gets fewer than 22 trees.
        for (int attempt = 0; attempt < 400 && planted < 22; ++attempt) {
            // Position and size are drawn before the tests, so each attempt uses exactly three
            // numbers whether or not the tree is planted.
            double x = 30 + rng.next() * 660;
            double y = 60 + rng.next() * 1510;
            double size = 22 + rng.next() * 12;
            // The sign is 300 wide and centred, covering x from 210 to 510; the barred strip adds
            // 30 on each side for the crowns.
            bool clear = !(x > 180 && x < 540 && y > 1450);
            // Squared distances spare a root for each of the many road points. The road reaches 35
            // from its middle and a crown at most 34 from its own, so 95 leaves a gap of about 26.
            // Testing points instead of segments is enough because they lie close together.
            for (const auto& [rx, ry] : road)
                if ((rx - x) * (rx - x) + (ry - y) * (ry - y) < 95.0 * 95.0) {
                    clear = false;
                    break;
                }
            if (!clear) continue;
            ++planted;
            // The trunk goes first and the crown covers its upper part. The crown ends at y - 4 +
            // size and the trunk at y + size + 8, so 12 pixels of trunk stay visible.
            cairo_rectangle(cr, x - 5, y, 10, size + 8);
            c.setColor({120, 80, 40});
            cairo_fill(cr);
            c.glossyBall(x, y - 4, size, look.accent);
        }
        save(c, name);
    }
}

void drawSplash() {
    Canvas c(1024, 1728);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 1024, 1728);
    c.verticalGradient({60, 30, 110}, {230, 110, 120}, 0, 1728);
    cairo_fill(cr);
    Lcg rng{5};
    for (int i = 0; i < 80; ++i) {
        c.starPath(rng.next() * 1024, rng.next() * 1000, 6, 2.5, 5, rng.next());
        c.setColor({255, 250, 210}, 0.4 + 0.5 * rng.next());
        cairo_fill(cr);
    }
    // A chain of balls curling round the title.
    for (int i = 0; i < 26; ++i) {
        // Dividing by 25 makes the last of the 26 balls land exactly on t = 1. The chain runs
        // clockwise from 162 degrees at the left, over the top, to 54 degrees at the lower right,
        // while the radius shrinks from 360 to 300; the factor 0.8 flattens it. Each ball overlaps
        // the one before.
        double t = i / 25.0;
        double angle = kPi * (0.9 + 1.4 * t);
        double radius = 360 - 60 * t;
        c.glossyBall(512 + std::cos(angle) * radius, 760 + std::sin(angle) * radius * 0.8, 40,
                     assetgen::ballColor(i % 7 + 1));
    }
    // The word is drawn twice, as in drawBanner: first with the wide dark outline, then with a
    // thin light one on top.
    c.caption("VELK", 512, 780, 220, {255, 220, 70}, {110, 40, 20}, 22);
    c.caption("VELK", 512, 780, 220, {255, 220, 70}, {255, 250, 200}, 3);
    softHills(c, 1450, 30, {90, 50, 110}, 0.8, 0.5);
    // The ".jpg" name and the size both keep this picture out of the atlas.
    save(c, "niudan.jpg");
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name too, so 2 means a folder alone and 3 a folder and a table.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_DIR [LEVEL_TABLE]\n");
        return 1;
    }
    // Has to precede every drawing call, since each one saves as it goes.
    g_root = argv[1];
    drawBalls();
    drawStars();
    drawButtons();
    drawPanels();
    drawIcons();
    drawBanners();
    drawDigits();
    drawSceneries();
    // Without a table the empty path makes readLevelSpots return no spots and print nothing.
    drawChapters(readLevelSpots(argc == 3 ? argv[2] : ""));
    drawSplash();
    // Must come before saveAtlases: its star, skill slot, medal and chapter sign are atlas pieces
    // as well.
    assetgen::drawScreenArt(save);
    // Last, once all pieces have been added.
    saveAtlases();
    return g_failures == 0 ? 0 : 2;
}
