#include "tools/assetgen/ScreenArt.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Icons.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

const Rgb kWhite{255, 255, 255};
const Rgb kBrown{160, 75, 35};
const Rgb kDarkBrown{95, 45, 20};

// A deep gold star: warm body, orange rim, a glint on the upper left.
void goldStar(const Canvas& c, double cx, double cy, double outer) {
    cairo_t* cr = c.cr();
    c.starPath(cx + outer * 0.03, cy + outer * 0.08, outer, outer * 0.5, 5);
    cairo_set_source_rgba(cr, 0.25, 0.1, 0, 0.35);
    cairo_fill(cr);
    c.starPath(cx, cy, outer * 0.95, outer * 0.48, 5);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - outer * 0.25, cy - outer * 0.35, outer * 0.05, cx, cy, outer);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.96, 0.62);
    cairo_pattern_add_color_stop_rgb(body, 0.45, 1.0, 0.80, 0.16);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.91, 0.52, 0.04);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.setColor({150, 70, 5});
    cairo_set_line_width(cr, outer * 0.09);
    cairo_stroke(cr);
    // Inner bevel: a lighter star a little smaller.
    c.starPath(cx, cy - outer * 0.04, outer * 0.62, outer * 0.3, 5);
    c.setColor({255, 240, 150}, 0.35);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - outer * 0.28, cy - outer * 0.3);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 1.0, 0.45);
    cairo_arc(cr, 0, 0, outer * 0.18, 0, 2 * kPi);
    cairo_restore(cr);
    c.setColor(kWhite, 0.8);
    cairo_fill(cr);
}

// A sunken tray in the panel's colours, for a row of things to choose from.
void tray(const Canvas& c, double w, double h, double radius, const Rgb& face, const Rgb& rim) {
    cairo_t* cr = c.cr();
    c.roundedRect(3, 3, w - 6, h - 6, radius);
    c.verticalGradient(face.darker(0.12), face.lighter(0.1), 0, h);
    cairo_fill_preserve(cr);
    c.setColor(rim);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The shadow the rim casts into the tray, and the light catching its lower lip.
    c.roundedRect(7, 7, w - 14, h * 0.35, radius - 4);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 7, 0, 7 + h * 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.25, 0.12, 0.04, 0.3);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.25, 0.12, 0.04, 0);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_move_to(cr, radius, h - 5.5);
    cairo_line_to(cr, w - radius, h - 5.5);
    c.setColor(kWhite, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

void drawScreenArt(const std::function<void(const Canvas&, const std::string&)>& save) {
    {
        Canvas c(110, 110);
        goldStar(c, 55, 57, 52);
        save(c, "ui/star_gold.png");
    }
    {
        Canvas c(560, 200);
        tray(c, 560, 200, 30, {225, 185, 135}, {150, 90, 45});
        save(c, "ui/tray.png");
    }
    {
        // An empty skill slot: a hollow, dashed socket with a faint plus.
        Canvas c(110, 110);
        cairo_t* cr = c.cr();
        tray(c, 110, 110, 20, {200, 170, 130}, {150, 100, 60});
        c.roundedRect(16, 16, 78, 78, 12);
        double dashes[] = {10, 7};
        cairo_set_dash(cr, dashes, 2, 0);
        c.setColor({130, 85, 45}, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_move_to(cr, 55, 38);
        cairo_line_to(cr, 55, 72);
        cairo_move_to(cr, 38, 55);
        cairo_line_to(cr, 72, 55);
        c.setColor({130, 85, 45}, 0.55);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        save(c, "ui/skill_slot.png");
    }
    {
        // The chapter's name sign at the foot of its picture: a plank on two posts.
        Canvas c(300, 110);
        cairo_t* cr = c.cr();
        for (double x : {70.0, 230.0}) {
            cairo_rectangle(cr, x - 7, 60, 14, 48);
            c.setColor(kDarkBrown);
            cairo_fill(cr);
        }
        c.glossyPanel(6, 4, 288, 74, 22, kBrown.lighter(0.2), kDarkBrown, 4);
        save(c, "ui/chapter_sign.png");
    }
    {
        // The level-up medal: a gold disc with a ring of small stars, the number goes on top.
        Canvas c(150, 150);
        cairo_t* cr = c.cr();
        c.glossyBall(75, 75, 70, {250, 180, 40});
        cairo_arc(cr, 75, 75, 54, 0, 2 * kPi);
        c.setColor({200, 110, 20});
        cairo_fill(cr);
        cairo_arc(cr, 75, 75, 50, 0, 2 * kPi);
        cairo_pattern_t* face = cairo_pattern_create_linear(0, 25, 0, 125);
        cairo_pattern_add_color_stop_rgb(face, 0, 1.0, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgb(face, 1, 0.95, 0.6, 0.1);
        cairo_set_source(cr, face);
        cairo_fill(cr);
        cairo_pattern_destroy(face);
        for (int i = 0; i < 12; ++i) {
            const double angle = i * 2 * kPi / 12;
            c.starPath(75 + 62 * std::cos(angle), 75 + 62 * std::sin(angle), 5, 2.2, 5);
            c.setColor({255, 250, 210});
            cairo_fill(cr);
        }
        save(c, "ui/level_medal.png");
    }
    {
        // Side reels of the gashapon: dark glass, so the pale captions of the outer symbols read.
        Canvas c(150, 200);
        c.glossyPanel(2, 2, 146, 196, 16, {85, 55, 45}, kDarkBrown, 5);
        save(c, "ui/slot_window_dark.png");
    }
}

}  // namespace assetgen
