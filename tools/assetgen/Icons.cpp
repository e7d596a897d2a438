/*
 * Draws icons and ball symbols with cairo, as layers painted one over another. Measures are
 * fractions of the size passed in, taken from the centre, so one recipe serves many sizes; y grows
 * downwards. Shapes come from the canvas's path and composite methods or straight from the cairo
 * context they share. The small helpers paint the path and clear it, so the next shape starts from
 * an empty one. drawIcon() restores the caller's drawing state afterwards; drawBallSymbol() leaves
 * its colour and line width set.
 */
#include "tools/assetgen/Icons.h"

#include <cmath>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
const Rgb kWhite{255, 255, 255};
const Rgb kInk{70, 40, 20};

// cairo_fill() clears the path, so each call ends one shape and the next begins afresh.
void fillWith(const Canvas& c, const Rgb& color, double alpha = 1.0) {
    c.setColor(color, alpha);
    cairo_fill(c.cr());
}

// Clears the path like fillWith(). The width, round caps and round joins stay set on the context;
// the caps lengthen an open line by half the width at both ends.
void strokeWith(const Canvas& c, const Rgb& color, double width) {
    c.setColor(color);
    cairo_set_line_width(c.cr(), width);
    cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c.cr());
}

// Drops any unpainted path first, since cairo_arc() would otherwise draw a line from it to the
// circle. Call this before starting another shape's path, not halfway through one.
void disc(const Canvas& c, double x, double y, double r, const Rgb& color, double alpha = 1.0) {
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), x, y, r, 0, 2 * kPi);
    fillWith(c, color, alpha);
}

// Layers a shade, a rim and a pale face, then marks and hands. At s 100 the rim has radius 42, the
// face 33, and the hour marks run from 27 to 31, just inside the face.
void clockFace(const Canvas& c, double cx, double cy, double s, const Rgb& rim) {
    cairo_t* cr = c.cr();
    disc(c, cx, cy + s * 0.03, s * 0.42, rim.darker(0.4));
    disc(c, cx, cy, s * 0.42, rim);
    disc(c, cx, cy, s * 0.33, {255, 250, 235});
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees. Each mark opens with a move, so all twelve are separate lines in
        // one path and need a single stroke.
        double a = i * kPi / 6;
        cairo_move_to(cr, cx + std::cos(a) * s * 0.27, cy + std::sin(a) * s * 0.27);
        cairo_line_to(cr, cx + std::cos(a) * s * 0.31, cy + std::sin(a) * s * 0.31);
    }
    strokeWith(c, kInk, s * 0.025);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - s * 0.22);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.15, cy + s * 0.05);
    strokeWith(c, kInk, s * 0.05);
}

// (x, y) is the centre of the circle through the three corners, not the tip. Size 10 at angle 0
// puts the tip at x + 10 and the back corners, 2.4 radians to either side, at about x - 7.4 and
// 6.8 above and below y.
void arrowHead(const Canvas& c, double x, double y, double angle, double size, const Rgb& color) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x + std::cos(angle) * size, y + std::sin(angle) * size);
    cairo_line_to(cr, x + std::cos(angle + 2.4) * size, y + std::sin(angle + 2.4) * size);
    cairo_line_to(cr, x + std::cos(angle - 2.4) * size, y + std::sin(angle - 2.4) * size);
    cairo_close_path(cr);
    fillWith(c, color);
}
}  // namespace

// Types run from 1 to 8 and index the table less one; any other type gives grey instead of reading
// outside it.
Rgb ballColor(int type) {
    static const Rgb colors[] = {{27, 235, 234}, {57, 104, 231}, {192, 44, 252}, {237, 55, 51},
                                 {62, 226, 65},  {245, 127, 30}, {234, 228, 21}, {245, 245, 250}};
    if (type < 1 || type > 8) return {128, 128, 128};
    return colors[type - 1];
}

// Every colour carries its own symbol, so cyan, blue and purple stay apart on the easy levels.
void drawBallSymbol(const Canvas& c, int type, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    Rgb ink = ballColor(type).darker(0.55);
    double s = r * 0.42;
    cairo_new_path(cr);
    switch (type) {
    case 1: cairo_arc(cr, cx, cy, s * 0.85, 0, 2 * kPi); break;
    case 2: c.polygonPath(cx, cy, s * 1.05, 4, 0); break;
    // An upright triangle reaches 1.05 s above its centre but only 0.525 s below, so it is moved
    // down to make that 0.9 s and 0.675 s.
    case 3: c.polygonPath(cx, cy + s * 0.15, s * 1.05, 3, 0); break;
    case 4: c.heartPath(cx, cy + s * 0.05, s * 2.0); break;
    // The eighth of a turn gives an upright square, while type 2 stands on its corner.
    case 5: c.polygonPath(cx, cy, s * 1.0, 4, kPi / 4); break;
    case 6: c.starPath(cx, cy, s * 1.1, s * 0.5, 5); break;
    case 7: c.polygonPath(cx, cy, s * 1.0, 6, 0); break;
    // Draws type 8, and also the types that ballColor() answers with grey.
    default: c.starPath(cx, cy, s * 1.15, s * 0.55, 4); break;
    }
    c.setColor(kWhite, 0.88);
    cairo_fill_preserve(cr);
    c.setColor(ink, 0.7);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
}

void drawIcon(const Canvas& c, Icon icon, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    // Saving covers colour, line settings and transform but not the path, which cairo keeps apart;
    // hence the new path below. Each case ends with a fill or stroke, so no path is left for the
    // caller. The switch has no default: a value without a case draws nothing.
    cairo_save(cr);
    cairo_new_path(cr);
    switch (icon) {
    case Icon::Clock: clockFace(c, cx, cy, s, {80, 160, 235}); break;
    case Icon::Bomb: {
        disc(c, cx - s * 0.05, cy + s * 0.08, s * 0.32, {50, 50, 60});
        disc(c, cx - s * 0.15, cy - s * 0.03, s * 0.09, {150, 150, 170}, 0.8);
        // The fuse starts about on the body's rim: 0.33 s from its centre, against a radius of
        // 0.32 s.
        cairo_move_to(cr, cx + s * 0.15, cy - s * 0.18);
        cairo_curve_to(cr, cx + s * 0.25, cy - s * 0.35, cx + s * 0.3, cy - s * 0.3, cx + s * 0.33,
                       cy - s * 0.4);
        strokeWith(c, {150, 100, 50}, s * 0.05);
        c.starPath(cx + s * 0.35, cy - s * 0.42, s * 0.12, s * 0.05, 6);
        fillWith(c, {255, 200, 40});
        break;
    }
    case Icon::Hourglass: {
        cairo_move_to(cr, cx - s * 0.25, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.25, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.03, cy);
        cairo_line_to(cr, cx + s * 0.25, cy + s * 0.38);
        cairo_line_to(cr, cx - s * 0.25, cy + s * 0.38);
        cairo_line_to(cr, cx - s * 0.03, cy);
        cairo_close_path(cr);
        c.setColor({200, 235, 255}, 0.9);
        cairo_fill_preserve(cr);
        strokeWith(c, {90, 60, 30}, s * 0.04);
        cairo_move_to(cr, cx - s * 0.18, cy + s * 0.34);
        cairo_line_to(cr, cx + s * 0.18, cy + s * 0.34);
        cairo_line_to(cr, cx, cy + s * 0.12);
        cairo_close_path(cr);
        fillWith(c, {240, 190, 70});
        // Both bars fit in one path, as roundedRect() starts a new sub-path each time. Painted
        // last, they hide the flat ends of the glass at 0.38 s.
        c.roundedRect(cx - s * 0.32, cy - s * 0.44, s * 0.64, s * 0.08, s * 0.03);
        c.roundedRect(cx - s * 0.32, cy + s * 0.36, s * 0.64, s * 0.08, s * 0.03);
        fillWith(c, {140, 80, 40});
        break;
    }
    case Icon::Rewind: {
        // Two arrows pointing back along the track.
        for (int i = 0; i < 2; ++i) {
            // Puts the tips 0.43 s and 0.13 s left of cx. The first arrow ends 0.08 s left of it,
            // so the two overlap; both run the same way round, so the fill leaves no hole there.
            double x = cx + s * (0.02 + 0.3 * i) - s * 0.15;
            cairo_move_to(cr, x - s * 0.3, cy);
            cairo_line_to(cr, x + s * 0.05, cy - s * 0.26);
            cairo_line_to(cr, x + s * 0.05, cy + s * 0.26);
            cairo_close_path(cr);
        }
        c.verticalGradient({120, 230, 120}, {40, 150, 60}, cy - s * 0.26, cy + s * 0.26);
        cairo_fill_preserve(cr);
        strokeWith(c, {20, 90, 30}, s * 0.04);
        break;
    }
    case Icon::Swap: {
        // With y downwards, angles from kPi to 2 * kPi pass over the top. The second arc below is
        // this one turned by half a circle: 0.05 to 0.85 instead of 1.05 to 1.85.
        cairo_arc(cr, cx, cy, s * 0.28, kPi * 1.05, kPi * 1.85);
        strokeWith(c, {237, 55, 51}, s * 0.1);
        // Sits on the arc's end; the direction of a clockwise arc is its angle plus a quarter
        // turn. At s 100 the head's centre is about 25 right of cx and 13 above cy.
        arrowHead(c, cx + std::cos(kPi * 1.85) * s * 0.28, cy + std::sin(kPi * 1.85) * s * 0.28,
                  kPi * 1.85 + kPi / 2, s * 0.15, {237, 55, 51});
        cairo_arc(cr, cx, cy, s * 0.28, kPi * 0.05, kPi * 0.85);
        strokeWith(c, {57, 104, 231}, s * 0.1);
        arrowHead(c, cx + std::cos(kPi * 0.85) * s * 0.28, cy + std::sin(kPi * 0.85) * s * 0.28,
                  kPi * 0.85 + kPi / 2, s * 0.15, {57, 104, 231});
        break;
    }
    case Icon::Laser: {
        // An emitter on the left firing a hot beam to the right.
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, cy - s * 0.14, 0, cy + s * 0.14);
        // The stops mirror each other about the white core at 0.5 and fade towards both edges. The
        // gradient spans exactly the beam's height of 0.28 s.
        cairo_pattern_add_color_stop_rgba(beam, 0, 1, 0.1, 0.4, 0.1);
        cairo_pattern_add_color_stop_rgba(beam, 0.35, 1, 0.2, 0.5, 0.9);
        cairo_pattern_add_color_stop_rgba(beam, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(beam, 0.65, 1, 0.2, 0.5, 0.9);
        cairo_pattern_add_color_stop_rgba(beam, 1, 1, 0.1, 0.4, 0.1);
        c.roundedRect(cx - s * 0.2, cy - s * 0.14, s * 0.66, s * 0.28, s * 0.12);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        cairo_pattern_destroy(beam);
        // Painted after the beam to cover its left end: the beam starts 0.2 s left of cx, and the
        // emitter ends at 0.14 s.
        c.roundedRect(cx - s * 0.44, cy - s * 0.2, s * 0.3, s * 0.4, s * 0.08);
        c.verticalGradient({200, 200, 215}, {90, 90, 110}, cy - s * 0.2, cy + s * 0.2);
        cairo_fill_preserve(cr);
        strokeWith(c, {40, 40, 60}, s * 0.035);
        c.starPath(cx - s * 0.14, cy, s * 0.16, s * 0.05, 4);
        fillWith(c, {255, 240, 255});
        break;
    }
    case Icon::Snail: {
        cairo_move_to(cr, cx - s * 0.42, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.42, cy + s * 0.3);
        strokeWith(c, {120, 180, 80}, s * 0.1);
        // The shell reaches down to 0.28 s and the foot's stroke up to 0.25 s, so the shell
        // overlaps the foot and must come later.
        disc(c, cx + s * 0.02, cy + s * 0.02, s * 0.26, {220, 150, 70});
        cairo_arc(cr, cx + s * 0.02, cy + s * 0.02, s * 0.14, 0, 1.6 * kPi);
        strokeWith(c, {140, 80, 30}, s * 0.05);
        disc(c, cx - s * 0.32, cy + s * 0.12, s * 0.09, {160, 210, 110});
        cairo_move_to(cr, cx - s * 0.34, cy + s * 0.06);
        cairo_line_to(cr, cx - s * 0.4, cy - s * 0.12);
        strokeWith(c, {120, 180, 80}, s * 0.035);
        break;
    }
    case Icon::Exp: {
        // At rotation 0 a corner would point up; kPi / 6 puts flat sides at top and bottom.
        c.polygonPath(cx, cy, s * 0.42, 6, kPi / 6);
        c.verticalGradient({140, 200, 255}, {40, 90, 200}, cy - s * 0.4, cy + s * 0.4);
        cairo_fill_preserve(cr);
        strokeWith(c, {20, 50, 120}, s * 0.04);
        c.caption("EXP", cx, cy, s * 0.26, kWhite, {20, 50, 120}, s * 0.05);
        break;
    }
    case Icon::Heart: {
        c.heartPath(cx, cy + s * 0.04, s * 0.86);
        c.verticalGradient({255, 120, 140}, {200, 20, 50}, cy - s * 0.4, cy + s * 0.4);
        cairo_fill_preserve(cr);
        strokeWith(c, {130, 10, 30}, s * 0.04);
        disc(c, cx - s * 0.18, cy - s * 0.12, s * 0.07, kWhite, 0.7);
        break;
    }
    case Icon::ShieldHeart: {
        // Runs clockwise from the top middle; the last two curves mirror the first two in reverse
        // order. The end meets the start without closing the path, so in the stroke the round caps
        // cover the joint.
        cairo_move_to(cr, cx, cy - s * 0.44);
        cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.34, cx + s * 0.38, cy - s * 0.34, cx + s * 0.4,
                       cy - s * 0.3);
        cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.1, cx + s * 0.2, cy + s * 0.35, cx, cy + s * 0.45);
        cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.35, cx - s * 0.4, cy + s * 0.1, cx - s * 0.4,
                       cy - s * 0.3);
        cairo_curve_to(cr, cx - s * 0.38, cy - s * 0.34, cx - s * 0.2, cy - s * 0.34, cx, cy - s * 0.44);
        c.verticalGradient({130, 220, 255}, {40, 110, 200}, cy - s * 0.45, cy + s * 0.45);
        cairo_fill_preserve(cr);
        strokeWith(c, {20, 60, 130}, s * 0.04);
        c.heartPath(cx, cy, s * 0.42);
        fillWith(c, {240, 60, 80});
        break;
    }
    case Icon::Token: {
        // Path points are transformed as they are added, so the scale squeezes the circle into an
        // ellipse and can be dropped before painting. The outline below depends on this: with the
        // scale still on, the pen would be squeezed too and the line uneven.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 0.8, 1.0);
        // The upper half. Filling closes it with a straight line between its ends, 0.32 s either
        // side of cx, which is where the seam is stroked later.
        cairo_arc(cr, 0, 0, s * 0.4, kPi, 2 * kPi);
        cairo_restore(cr);
        fillWith(c, {255, 110, 170});
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 0.8, 1.0);
        cairo_arc(cr, 0, 0, s * 0.4, 0, kPi);
        cairo_restore(cr);
        fillWith(c, {250, 240, 230});
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 0.8, 1.0);
        cairo_arc(cr, 0, 0, s * 0.4, 0, 2 * kPi);
        cairo_restore(cr);
        strokeWith(c, {150, 40, 90}, s * 0.04);
        cairo_move_to(cr, cx - s * 0.32, cy);
        cairo_line_to(cr, cx + s * 0.32, cy);
        strokeWith(c, {150, 40, 90}, s * 0.04);
        disc(c, cx - s * 0.12, cy - s * 0.2, s * 0.06, kWhite, 0.8);
        break;
    }
    case Icon::Card: {
        cairo_save(cr);
        // Everything up to the restore is drawn round the origin under a tilt of 0.15 radians,
        // about 8.6 degrees anticlockwise. The gradient tilts along, as its source is set under
        // the rotation.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.15);
        c.roundedRect(-s * 0.28, -s * 0.4, s * 0.56, s * 0.8, s * 0.07);
        c.verticalGradient({180, 120, 255}, {100, 40, 190}, -s * 0.4, s * 0.4);
        cairo_fill_preserve(cr);
        strokeWith(c, {60, 20, 110}, s * 0.04);
        c.roundedRect(-s * 0.2, -s * 0.32, s * 0.4, s * 0.64, s * 0.05);
        strokeWith(c, {230, 200, 255}, s * 0.02);
        c.glossyStar(0, 0, s * 0.17, {255, 220, 60});
        cairo_restore(cr);
        break;
    }
    case Icon::Coin: c.coin(cx, cy, s * 0.4); break;
    case Icon::CoinPile:
        // The two lower coins come first, so that the upper one overlaps both.
        c.coin(cx - s * 0.16, cy + s * 0.12, s * 0.24);
        c.coin(cx + s * 0.18, cy + s * 0.14, s * 0.24);
        c.coin(cx, cy - s * 0.12, s * 0.26);
        break;
    case Icon::Balls:
        for (int i = 0; i < 3; ++i) {
            // Centres lie at the top, lower right and lower left, about 0.35 s apart with radii of
            // 0.2 s, so later balls overlap earlier ones. The colours are types 2, 4 and 6.
            double a = -kPi / 2 + i * 2 * kPi / 3;
            c.glossyBall(cx + std::cos(a) * s * 0.2, cy + std::sin(a) * s * 0.2 + s * 0.03, s * 0.2,
                         ballColor(i * 2 + 2));
        }
        break;
    case Icon::Waves:
        for (int i = 0; i < 3; ++i) {
            double y = cy - s * 0.22 + i * s * 0.22;
            cairo_move_to(cr, cx - s * 0.4, y);
            for (int k = 0; k < 4; ++k) {
                double x = cx - s * 0.4 + k * s * 0.2;
                // Each curve starts where the last one ended: four humps of 0.2 s span the 0.8 s
                // width. With both control points 0.1 s up, a hump rises to 0.075 s.
                cairo_curve_to(cr, x + s * 0.05, y - s * 0.1, x + s * 0.15, y - s * 0.1, x + s * 0.2, y);
            }
            strokeWith(c, i == 1 ? Rgb{245, 127, 30} : Rgb{57, 150, 231}, s * 0.08);
        }
        break;
    case Icon::Shots: {
        c.glossyBall(cx, cy + s * 0.12, s * 0.24, ballColor(4));
        cairo_move_to(cr, cx, cy - s * 0.14);
        cairo_line_to(cr, cx, cy - s * 0.42);
        strokeWith(c, {90, 60, 30}, s * 0.06);
        arrowHead(c, cx, cy - s * 0.42, -kPi / 2, s * 0.1, {90, 60, 30});
        break;
    }
    case Icon::Plus10:
        // The clock shrinks to 0.8 and moves down and left to make room for the caption at the
        // upper right.
        clockFace(c, cx - s * 0.08, cy + s * 0.05, s * 0.8, {80, 160, 235});
        c.caption("+10", cx + s * 0.18, cy - s * 0.3, s * 0.26, {255, 240, 80}, {120, 60, 10}, s * 0.06);
        break;
    case Icon::Crosshair:
        cairo_arc(cr, cx, cy, s * 0.3, 0, 2 * kPi);
        strokeWith(c, {237, 55, 51}, s * 0.07);
        // The four lines run from 0.15 s to 0.45 s, centred on the ring at 0.3 s, and leave the
        // middle open for the dot.
        cairo_move_to(cr, cx - s * 0.45, cy);
        cairo_line_to(cr, cx - s * 0.15, cy);
        cairo_move_to(cr, cx + s * 0.15, cy);
        cairo_line_to(cr, cx + s * 0.45, cy);
        cairo_move_to(cr, cx, cy - s * 0.45);
        cairo_line_to(cr, cx, cy - s * 0.15);
        cairo_move_to(cr, cx, cy + s * 0.15);
        cairo_line_to(cr, cx, cy + s * 0.45);
        strokeWith(c, {237, 55, 51}, s * 0.06);
        disc(c, cx, cy, s * 0.06, {237, 55, 51});
        break;
    case Icon::Gift: {
        c.roundedRect(cx - s * 0.36, cy - s * 0.1, s * 0.72, s * 0.5, s * 0.05);
        c.verticalGradient({255, 110, 110}, {200, 40, 50}, cy - s * 0.1, cy + s * 0.4);
        cairo_fill(cr);
        c.roundedRect(cx - s * 0.42, cy - s * 0.24, s * 0.84, s * 0.17, s * 0.04);
        fillWith(c, {240, 70, 70});
        // Reaches from the lid's top at -0.24 s to the box's bottom at 0.4 s, so one ribbon
        // crosses both and must follow them.
        cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.24, s * 0.14, s * 0.64);
        fillWith(c, {255, 220, 70});
        cairo_arc(cr, cx - s * 0.13, cy - s * 0.32, s * 0.1, 0, 2 * kPi);
        cairo_arc(cr, cx + s * 0.13, cy - s * 0.32, s * 0.1, 0, 2 * kPi);
        strokeWith(c, {255, 220, 70}, s * 0.06);
        break;
    }
    case Icon::Trophy: {
        cairo_move_to(cr, cx - s * 0.28, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.28, cy - s * 0.38);
        cairo_curve_to(cr, cx + s * 0.28, cy, cx + s * 0.1, cy + s * 0.08, cx, cy + s * 0.1);
        cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.08, cx - s * 0.28, cy, cx - s * 0.28, cy - s * 0.38);
        c.verticalGradient({255, 235, 120}, {220, 150, 20}, cy - s * 0.4, cy + s * 0.1);
        cairo_fill(cr);
        cairo_arc(cr, cx - s * 0.3, cy - s * 0.22, s * 0.1, kPi / 2, 3 * kPi / 2);
        cairo_arc(cr, cx + s * 0.3, cy - s * 0.22, s * 0.1, -kPi / 2, kPi / 2);
        strokeWith(c, {220, 150, 20}, s * 0.05);
        cairo_rectangle(cr, cx - s * 0.05, cy + s * 0.08, s * 0.1, s * 0.2);
        c.roundedRect(cx - s * 0.2, cy + s * 0.28, s * 0.4, s * 0.12, s * 0.03);
        fillWith(c, {190, 120, 20});
        c.starPath(cx, cy - s * 0.18, s * 0.11, s * 0.05, 5);
        fillWith(c, kWhite, 0.9);
        break;
    }
    case Icon::Calendar: {
        c.roundedRect(cx - s * 0.36, cy - s * 0.32, s * 0.72, s * 0.7, s * 0.08);
        fillWith(c, {250, 250, 245});
        c.roundedRect(cx - s * 0.36, cy - s * 0.32, s * 0.72, s * 0.2, s * 0.08);
        fillWith(c, {230, 70, 60});
        // Filling cleared the sheet's path, so it is traced again. The outline comes after the red
        // header, which would otherwise cover part of it.
        c.roundedRect(cx - s * 0.36, cy - s * 0.32, s * 0.72, s * 0.7, s * 0.08);
        strokeWith(c, {90, 60, 30}, s * 0.04);
        cairo_move_to(cr, cx - s * 0.16, cy + s * 0.1);
        cairo_line_to(cr, cx - s * 0.03, cy + s * 0.22);
        cairo_line_to(cr, cx + s * 0.18, cy - s * 0.02);
        strokeWith(c, {60, 170, 90}, s * 0.08);
        break;
    }
    case Icon::Infinity: {
        // Right loop first, then the left, both starting over the top. The control points on
        // either side of the centre lie opposite each other, so the strands cross there without a
        // kink.
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + s * 0.15, cy - s * 0.25, cx + s * 0.45, cy - s * 0.2, cx + s * 0.42, cy);
        cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.2, cx + s * 0.15, cy + s * 0.25, cx, cy);
        cairo_curve_to(cr, cx - s * 0.15, cy - s * 0.25, cx - s * 0.45, cy - s * 0.2, cx - s * 0.42, cy);
        cairo_curve_to(cr, cx - s * 0.45, cy + s * 0.2, cx - s * 0.15, cy + s * 0.25, cx, cy);
        strokeWith(c, {192, 44, 252}, s * 0.1);
        break;
    }
    case Icon::Lock: {
        // The shackle's ends stop at the body's top edge, and the body, painted later, hides their
        // round caps.
        cairo_arc(cr, cx, cy - s * 0.08, s * 0.18, kPi, 2 * kPi);
        strokeWith(c, {150, 150, 160}, s * 0.09);
        c.roundedRect(cx - s * 0.28, cy - s * 0.08, s * 0.56, s * 0.46, s * 0.08);
        c.verticalGradient({255, 210, 90}, {200, 130, 30}, cy - s * 0.08, cy + s * 0.38);
        cairo_fill_preserve(cr);
        strokeWith(c, {120, 70, 20}, s * 0.04);
        disc(c, cx, cy + s * 0.1, s * 0.06, {90, 50, 10});
        break;
    }
    case Icon::Tick:
        // The same tick is drawn twice, as stroking clears the path: dark and 0.2 s wide, then
        // green and 0.12 s, which leaves a dark edge of 0.04 s on each side.
        cairo_move_to(cr, cx - s * 0.3, cy);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.25);
        cairo_line_to(cr, cx + s * 0.35, cy - s * 0.3);
        strokeWith(c, {30, 110, 30}, s * 0.2);
        cairo_move_to(cr, cx - s * 0.3, cy);
        cairo_line_to(cr, cx - s * 0.08, cy + s * 0.25);
        cairo_line_to(cr, cx + s * 0.35, cy - s * 0.3);
        strokeWith(c, {90, 220, 70}, s * 0.12);
        break;
    case Icon::Music:
    case Icon::MusicOff:
        disc(c, cx - s * 0.17, cy + s * 0.2, s * 0.12, kWhite);
        disc(c, cx + s * 0.19, cy + s * 0.12, s * 0.12, kWhite);
        // One line goes up from the left head, across as the beam and down to the right head,
        // keeping to the right side of each.
        cairo_move_to(cr, cx - s * 0.06, cy + s * 0.2);
        cairo_line_to(cr, cx - s * 0.06, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.12);
        strokeWith(c, kWhite, s * 0.07);
        if (icon == Icon::MusicOff) {
            cairo_move_to(cr, cx - s * 0.38, cy - s * 0.38);
            cairo_line_to(cr, cx + s * 0.38, cy + s * 0.38);
            strokeWith(c, {230, 50, 50}, s * 0.1);
        }
        break;
    case Icon::Home:
        cairo_move_to(cr, cx - s * 0.38, cy - s * 0.02);
        cairo_line_to(cr, cx, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.38, cy - s * 0.02);
        strokeWith(c, kWhite, s * 0.1);
        cairo_rectangle(cr, cx - s * 0.24, cy - s * 0.04, s * 0.48, s * 0.38);
        fillWith(c, kWhite);
        break;
    case Icon::Replay: {
        // Clockwise arc with the head on its end, along the tangent.
        double from = -kPi * 0.2;
        // The sweep is 1.55 kPi, about 279 degrees, which leaves a gap of 81 for the head.
        double to = kPi * 1.35;
        cairo_arc(cr, cx, cy, s * 0.26, from, to);
        strokeWith(c, kWhite, s * 0.1);
        arrowHead(c, cx + std::cos(to) * s * 0.26, cy + std::sin(to) * s * 0.26, to + kPi / 2, s * 0.17,
                  kWhite);
        break;
    }
    case Icon::Pause:
        c.roundedRect(cx - s * 0.24, cy - s * 0.3, s * 0.16, s * 0.6, s * 0.04);
        c.roundedRect(cx + s * 0.08, cy - s * 0.3, s * 0.16, s * 0.6, s * 0.04);
        fillWith(c, kWhite);
        break;
    case Icon::Play:
        // Reaches 0.3 s right but only 0.2 s left. This keeps the triangle's centroid within about
        // 0.03 s of cx; equal reach would put it 0.08 s off.
        cairo_move_to(cr, cx - s * 0.2, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.3, cy);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
        cairo_close_path(cr);
        fillWith(c, kWhite);
        break;
    case Icon::Close:
        cairo_move_to(cr, cx - s * 0.22, cy - s * 0.22);
        cairo_line_to(cr, cx + s * 0.22, cy + s * 0.22);
        cairo_move_to(cr, cx + s * 0.22, cy - s * 0.22);
        cairo_line_to(cr, cx - s * 0.22, cy + s * 0.22);
        strokeWith(c, kWhite, s * 0.12);
        break;
    case Icon::Info:
        disc(c, cx, cy - s * 0.24, s * 0.07, kWhite);
        // The round cap adds 0.06 s at the top, so the line begins at -0.12 s and stays clear of
        // the dot, which ends at -0.17 s.
        cairo_move_to(cr, cx, cy - s * 0.06);
        cairo_line_to(cr, cx, cy + s * 0.28);
        strokeWith(c, kWhite, s * 0.12);
        break;
    case Icon::Add:
        cairo_move_to(cr, cx - s * 0.25, cy);
        cairo_line_to(cr, cx + s * 0.25, cy);
        cairo_move_to(cr, cx, cy - s * 0.25);
        cairo_line_to(cr, cx, cy + s * 0.25);
        strokeWith(c, kWhite, s * 0.13);
        break;
    }
    cairo_restore(cr);
}

}  // namespace assetgen
