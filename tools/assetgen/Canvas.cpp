/*
 * Draws shapes, glossy composites and text onto one cairo surface and saves it as a PNG. The path
 * methods only add to the context's current path, and the colour and gradient methods only set its
 * source; the caller then fills or strokes. The composite methods do all of this themselves, layer
 * over layer, and leave the path empty. All drawing shares one cairo context, so a colour, line
 * width or join set by one call stays in force for the next, although the methods are const.
 */
#include "tools/assetgen/Canvas.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Shared by caption() and textWidth(), so that a measured width belongs to the text as drawn.
constexpr const char* kFontFace = "DejaVu Sans";
}  // namespace

// Moves each channel that share of the way to 255: 200 at 0.45 gives 200 + 55 * 0.45 = 224.75. The
// amount is not clamped.
Rgb Rgb::lighter(double amount) const {
    return {r + (255 - r) * amount, g + (255 - g) * amount, b + (255 - b) * amount};
}

Rgb Rgb::darker(double amount) const { return {r * (1 - amount), g * (1 - amount), b * (1 - amount)}; }

// _surface is declared before _cr, so it exists by the time cairo_create() takes it; swapping the
// two members would break this. A new ARGB32 surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : _width(width),
      _height(height),
      _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _cr(cairo_create(_surface)) {
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

bool Canvas::save(const std::string& root, const std::string& name) const {
    std::filesystem::path path = std::filesystem::path(root) / name;
    std::error_code error;
    // The error code is left unread: if the folder is lacking, the PNG write below fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    cairo_surface_flush(_surface);
    if (cairo_surface_write_to_png(_surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: %s: cannot write the picture\n", path.c_str());
        return false;
    }
    return true;
}

void Canvas::setColor(const Rgb& c, double alpha) const {
    cairo_set_source_rgba(_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) const {
    // A radius above half the shorter side would make the corner arcs overlap: w 10, h 6 and
    // radius 5 give 3.
    radius = std::min(radius, std::min(w, h) / 2);
    // Clears the current point, so the first cairo_arc() draws no line from an earlier shape.
    // Between the four arcs those automatic lines are wanted: they form the straight sides.
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, x + w - radius, y + radius, radius, -kPi / 2, 0);
    cairo_arc(_cr, x + w - radius, y + h - radius, radius, 0, kPi / 2);
    cairo_arc(_cr, x + radius, y + h - radius, radius, kPi / 2, kPi);
    cairo_arc(_cr, x + radius, y + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(_cr);
}

// Sets 2 * points corners at equal angles, outer and inner by turns, clockwise from the top
// because y grows downwards. Five points give steps of 36 degrees. rotation is in radians.
void Canvas::starPath(double cx, double cy, double outer, double inner, int points, double rotation) const {
    cairo_new_sub_path(_cr);
    for (int i = 0; i < points * 2; ++i) {
        double radius = (i % 2 == 0) ? outer : inner;
        double angle = -kPi / 2 + rotation + i * kPi / points;
        double x = cx + radius * std::cos(angle);
        double y = cy + radius * std::sin(angle);
        if (i == 0) cairo_move_to(_cr, x, y);
        else cairo_line_to(_cr, x, y);
    }
    cairo_close_path(_cr);
}

// The first corner points straight up at rotation 0, so four sides give a diamond, and kPi / 4
// turns it into an upright square.
void Canvas::polygonPath(double cx, double cy, double radius, int sides, double rotation) const {
    cairo_new_sub_path(_cr);
    for (int i = 0; i < sides; ++i) {
        double angle = -kPi / 2 + rotation + i * 2 * kPi / sides;
        double x = cx + radius * std::cos(angle);
        double y = cy + radius * std::sin(angle);
        if (i == 0) cairo_move_to(_cr, x, y);
        else cairo_line_to(_cr, x, y);
    }
    cairo_close_path(_cr);
}

// Two mirrored curves, from the bottom tip up the left side to the notch and back down the right.
// Size 100 puts the tip 47.5 below cy and the notch 22.5 above it.
void Canvas::heartPath(double cx, double cy, double size) const {
    double s = size / 2;
    cairo_new_sub_path(_cr);
    cairo_move_to(_cr, cx, cy + s * 0.95);
    cairo_curve_to(_cr, cx - s * 1.6, cy - s * 0.1, cx - s * 0.9, cy - s * 1.3, cx, cy - s * 0.45);
    cairo_curve_to(_cr, cx + s * 0.9, cy - s * 1.3, cx + s * 1.6, cy - s * 0.1, cx, cy + s * 0.95);
    cairo_close_path(_cr);
}

void Canvas::verticalGradient(const Rgb& top, const Rgb& bottom, double y0, double y1) const {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(pattern, 0, top.r / 255, top.g / 255, top.b / 255);
    cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r / 255, bottom.g / 255, bottom.b / 255);
    cairo_set_source(_cr, pattern);
    // The context holds its own reference to the pattern, so only the local one is released here.
    cairo_pattern_destroy(pattern);
}

// Expects an empty path, since the first arc would otherwise be joined to it. At radius 100 the
// body reaches 94 and the rim, 5 wide, covers 91.5 to 96.5.
void Canvas::glossyBall(double cx, double cy, double radius, const Rgb& base) const {
    // Soft drop shadow, a body lit from the upper left, a rim and a highlight.
    cairo_arc(_cr, cx + radius * 0.04, cy + radius * 0.08, radius * 0.98, 0, 2 * kPi);
    cairo_set_source_rgba(_cr, 0, 0, 0, 0.25);
    cairo_fill(_cr);

    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
    Rgb light = base.lighter(0.45);
    Rgb dark = base.darker(0.45);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r / 255, light.g / 255, light.b / 255);
    cairo_pattern_add_color_stop_rgb(body, 0.55, base.r / 255, base.g / 255, base.b / 255);
    cairo_pattern_add_color_stop_rgb(body, 1, dark.r / 255, dark.g / 255, dark.b / 255);
    cairo_arc(_cr, cx, cy, radius * 0.94, 0, 2 * kPi);
    cairo_set_source(_cr, body);
    cairo_fill_preserve(_cr);
    cairo_pattern_destroy(body);
    setColor(base.darker(0.6), 0.8);
    cairo_set_line_width(_cr, radius * 0.05);
    cairo_stroke(_cr);

    cairo_pattern_t* shine = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.45, 0,
                                                         cx - radius * 0.3, cy - radius * 0.45, radius * 0.5);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
    cairo_save(_cr);
    // Flattens the highlight to 70% about its own centre: move the centre to the origin, scale,
    // move back. The source is set while the scaling holds, so the gradient flattens along with
    // the circle.
    cairo_translate(_cr, cx - radius * 0.3, cy - radius * 0.45);
    cairo_scale(_cr, 1.0, 0.7);
    cairo_translate(_cr, -(cx - radius * 0.3), -(cy - radius * 0.45));
    cairo_arc(_cr, cx - radius * 0.3, cy - radius * 0.45, radius * 0.5, 0, 2 * kPi);
    cairo_set_source(_cr, shine);
    cairo_fill(_cr);
    cairo_restore(_cr);
    cairo_pattern_destroy(shine);
}

void Canvas::glossyPanel(double x, double y, double w, double h, double radius, const Rgb& face,
                         const Rgb& border, double borderWidth) const {
    // The shadow ends at y + h and the panel's border at y + h - 4, so a strip of 4 shows below.
    roundedRect(x + 2, y + 5, w - 4, h - 5, radius);
    cairo_set_source_rgba(_cr, 0, 0, 0, 0.28);
    cairo_fill(_cr);

    // A stroke is centred on its path, so the path is inset by half the border: h 60 and border 6
    // put it from y + 3 to y + 53, and the ink from y to y + 56.
    roundedRect(x + borderWidth / 2, y + borderWidth / 2, w - borderWidth, h - 4 - borderWidth, radius);
    verticalGradient(face.lighter(0.25), face.darker(0.12), y, y + h);
    cairo_fill_preserve(_cr);
    setColor(border);
    cairo_set_line_width(_cr, borderWidth);
    cairo_stroke(_cr);

    // Gloss band across the upper half.
    double inset = borderWidth * 1.2;
    roundedRect(x + inset, y + inset, w - 2 * inset, (h - 4) * 0.45, std::max(1.0, radius - inset));
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y + inset, 0, y + (h - 4) * 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.05);
    cairo_set_source(_cr, gloss);
    cairo_fill(_cr);
    cairo_pattern_destroy(gloss);
}

void Canvas::glossyStar(double cx, double cy, double outer, const Rgb& face) const {
    starPath(cx + outer * 0.03, cy + outer * 0.07, outer, outer * 0.48, 5);
    cairo_set_source_rgba(_cr, 0, 0, 0, 0.25);
    cairo_fill(_cr);
    starPath(cx, cy, outer * 0.95, outer * 0.46, 5);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - outer * 0.2, cy - outer * 0.3, 0, cx, cy, outer);
    Rgb light = face.lighter(0.55);
    Rgb dark = face.darker(0.25);
    cairo_pattern_add_color_stop_rgb(body, 0, light.r / 255, light.g / 255, light.b / 255);
    cairo_pattern_add_color_stop_rgb(body, 1, dark.r / 255, dark.g / 255, dark.b / 255);
    cairo_set_source(_cr, body);
    cairo_fill_preserve(_cr);
    cairo_pattern_destroy(body);
    setColor(face.darker(0.5));
    // This join stays set on the context after the call, as nothing here saves and restores its
    // state.
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(_cr, std::max(1.0, outer * 0.08));
    cairo_stroke(_cr);
}

void Canvas::coin(double cx, double cy, double radius) const {
    Rgb gold{250, 196, 40};
    // The darker disc sits lower and shows as the coin's edge: at radius 100 it ends 108 below cy,
    // the face 96.
    cairo_arc(_cr, cx, cy + radius * 0.08, radius, 0, 2 * kPi);
    setColor(gold.darker(0.45));
    cairo_fill(_cr);
    cairo_arc(_cr, cx, cy, radius * 0.96, 0, 2 * kPi);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.35, radius * 0.1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(body, 1, gold.r / 255 * 0.85, gold.g / 255 * 0.8, 0.05);
    cairo_set_source(_cr, body);
    cairo_fill(_cr);
    cairo_pattern_destroy(body);
    cairo_arc(_cr, cx, cy, radius * 0.72, 0, 2 * kPi);
    setColor(gold.darker(0.3), 0.9);
    cairo_set_line_width(_cr, radius * 0.1);
    cairo_stroke(_cr);
    starPath(cx, cy, radius * 0.45, radius * 0.2, 5);
    setColor(gold.lighter(0.5));
    cairo_fill(_cr);
}

void Canvas::caption(const std::string& text, double cx, double cy, double size, const Rgb& fill,
                     const Rgb& outline, double outlineWidth) const {
    cairo_select_font_face(_cr, kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(_cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(_cr, text.c_str(), &extents);
    // Centres the inked box, not the advance; x_bearing is the gap from the pen to the ink. Width
    // 40 and bearing 3 at cx 100 start the pen at 77, so the ink covers 80 to 120.
    double x = cx - extents.width / 2 - extents.x_bearing;
    double y = cy - extents.height / 2 - extents.y_bearing;
    cairo_new_path(_cr);
    cairo_move_to(_cr, x, y);
    cairo_text_path(_cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(outline);
        cairo_set_line_width(_cr, outlineWidth);
        cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
        // The fill comes after the outline and covers its inner half, so an outlineWidth of 6
        // shows 3 around the letters.
        cairo_stroke_preserve(_cr);
    }
    setColor(fill);
    cairo_fill(_cr);
}

// Gives the pen advance, which can differ from the inked width that caption() centres by. The
// outline is not counted.
double Canvas::textWidth(const std::string& text, double size) const {
    cairo_select_font_face(_cr, kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(_cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(_cr, text.c_str(), &extents);
    return extents.x_advance;
}

}  // namespace assetgen
