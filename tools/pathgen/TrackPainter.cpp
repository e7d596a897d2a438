/*
 * Draws with cairo into in-memory ARGB images and writes each one as a PNG under a root directory.
 * The track picture strokes the sampled points of its paths several times, wide to narrow, then
 * adds a dashed centre line and an end socket. An overlap picture takes its size from TrackBuilder
 * and its drawing routine from the image name. Both routes finish in the same save step. The
 * helpers share one cairo context, so a colour, line width, dash or clip set by one step stays in
 * force until it is replaced or restored.
 */
#include "TrackPainter.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>

namespace {

constexpr double kWidth = 720, kHeight = 1280;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

void set(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Track space has y up; pictures have y down.
void tracePath(cairo_t* cr, const std::vector<velk::Vec2>& points) {
    cairo_new_path(cr);
    // Takes every second point to halve the segment count. With 4 points the loop uses 0 and 2.
    for (size_t i = 0; i < points.size(); i += 2) {
        double x = points[i].x, y = kHeight - points[i].y;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    // Adds the end explicitly, since the loop misses it when the count is even. The list must not
    // be empty; paintTrack skips paths with fewer than two points.
    cairo_line_to(cr, points.back().x, kHeight - points.back().y);
}

// The surface stays owned by the caller, which destroys it whatever the result.
bool save(cairo_surface_t* surface, const std::string& root, const std::string& name, std::string& error) {
    std::filesystem::path file = std::filesystem::path(root) / name;
    std::error_code ec;
    // The error code overload keeps a failure here from throwing; a directory that could not be
    // made shows up as a failed write below.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path, cairo would draw a line from any current point to the first arc. The
    // straight sides need no calls, because cairo_arc joins each arc to the end of the previous
    // one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Scatters 60 dots from a small generator that relies on unsigned wrap-around, so the same seed
// gives the same dots on each run. The low 8 bits are shifted out because they repeat quickly.
// Both w and h must be at least 1 for the modulo, and radii run from 1.5 to 4.5.
void stoneSpeckles(cairo_t* cr, double w, double h, Rgb c, unsigned seed) {
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        double x = (seed >> 8) % static_cast<unsigned>(w);
        seed = seed * 1103515245u + 12345u;
        double y = (seed >> 8) % static_cast<unsigned>(h);
        seed = seed * 1103515245u + 12345u;
        double r = 1.5 + (seed >> 8) % 4;
        set(cr, c, 0.35);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void paintStartCover(cairo_t* cr, double size, Rgb stone) {
    cairo_save(cr);
    // The inset of 3 leaves room for the 5 wide outline, which reaches 2.5 beyond the path.
    roundedRect(cr, 3, 3, size - 6, size - 6, 22);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgb(body, 0, stone.r * 1.25, stone.g * 1.25, stone.b * 1.25);
    cairo_pattern_add_color_stop_rgb(body, 1, stone.r * 0.7, stone.g * 0.7, stone.b * 0.7);
    cairo_set_source(cr, body);
    // Keeps the path so that the stroke below can outline the same shape.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so ours can be released here.
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 5);
    set(cr, {stone.r * 0.45, stone.g * 0.45, stone.b * 0.45});
    cairo_stroke(cr);
    // The stroke consumed the path, so it is built again as a clip that keeps speckles inside the
    // rounded corners. The restore then lifts the clip.
    roundedRect(cr, 3, 3, size - 6, size - 6, 22);
    cairo_clip(cr);
    stoneSpeckles(cr, size, size, {stone.r * 0.5, stone.g * 0.5, stone.b * 0.5}, 7);
    cairo_restore(cr);
    // The mouth the balls come out of.
    double c = size / 2;
    cairo_pattern_t* mouth = cairo_pattern_create_radial(c, c, 4, c, c, 40);
    cairo_pattern_add_color_stop_rgb(mouth, 0, 0.02, 0.02, 0.03);
    cairo_pattern_add_color_stop_rgb(mouth, 0.75, 0.08, 0.07, 0.07);
    cairo_pattern_add_color_stop_rgb(mouth, 1, stone.r * 0.4, stone.g * 0.4, stone.b * 0.4);
    cairo_set_source(cr, mouth);
    cairo_arc(cr, c, c, 40, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(mouth);
    cairo_set_line_width(cr, 4);
    set(cr, {stone.r * 1.4, stone.g * 1.4, stone.b * 1.4}, 0.8);
    // With y down, these angles cover the upper half of the rim, giving a highlight along the top.
    cairo_arc(cr, c, c, 43, kPi * 1.05, kPi * 1.95);
    cairo_stroke(cr);
}

// A wooden deck running up and down; the lane below it runs across.
void paintBridge(cairo_t* cr, double w, double h) {
    Rgb wood{0.62, 0.42, 0.22};
    set(cr, {0, 0, 0}, 0.25);
    cairo_rectangle(cr, 10, 6, w - 14, h - 6);
    cairo_fill(cr);
    // Planks are 12 high at a pitch of 14, so the shadow drawn first shows through the 2 pixel
    // gaps.
    for (double y = 4; y < h - 4; y += 14) {
        double shade = 0.9 + 0.1 * std::sin(y * 0.7);
        set(cr, {wood.r * shade, wood.g * shade, wood.b * shade});
        cairo_rectangle(cr, 14, y, w - 28, 12);
        cairo_fill(cr);
        set(cr, {0.3, 0.2, 0.1}, 0.6);
        cairo_arc(cr, 22, y + 6, 1.6, 0, 2 * kPi);
        cairo_arc(cr, w - 22, y + 6, 1.6, 0, 2 * kPi);
        cairo_fill(cr);
    }
    for (double x : {4.0, w - 16}) {
        set(cr, {0.38, 0.24, 0.12});
        roundedRect(cr, x, 0, 12, h, 5);
        cairo_fill(cr);
        set(cr, {0.75, 0.55, 0.32}, 0.7);
        cairo_rectangle(cr, x + 3, 2, 3, h - 4);
        cairo_fill(cr);
    }
}

// A stone tunnel running left to right with a dark portal at each end.
void paintTunnel(cairo_t* cr, double w, double h) {
    Rgb stone{0.5, 0.5, 0.54};
    roundedRect(cr, 2, 2, w - 4, h - 4, 26);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.66, 0.66, 0.7);
    cairo_pattern_add_color_stop_rgb(body, 0.5, 0.52, 0.52, 0.56);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.36, 0.36, 0.4);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    set(cr, {0.3, 0.3, 0.33}, 0.8);
    cairo_set_line_width(cr, 2);
    for (double y = 22; y < h - 10; y += 22) {
        cairo_move_to(cr, 30, y);
        cairo_line_to(cr, w - 30, y);
    }
    cairo_stroke(cr);
    // Vertical joints shift by 20 on odd rows, as in brickwork. A joint that would pass h - 10
    // stops at h - 12: with h = 96, row 2 starts at 66 and ends at 84 instead of 88.
    for (int row = 0; row * 22 + 22 < h - 10; ++row) {
        for (double x = 40 + (row % 2) * 20; x < w - 40; x += 40) {
            cairo_move_to(cr, x, row * 22 + 22);
            cairo_line_to(cr, x, row * 22 + 44 > h - 10 ? h - 12 : row * 22 + 44);
        }
    }
    cairo_stroke(cr);
    for (double x : {0.0, w - 30}) {
        cairo_pattern_t* portal = cairo_pattern_create_linear(x, 0, x + 30, 0);
        // Gradient offset of the darkest stop, 0 for the left portal and 1 for the right, which
        // puts it at the picture's outer edge on both sides.
        double inner = x == 0 ? 0 : 1;
        cairo_pattern_add_color_stop_rgba(portal, inner, 0.05, 0.05, 0.06, 1);
        cairo_pattern_add_color_stop_rgba(portal, 1 - inner, 0.2, 0.2, 0.22, 1);
        cairo_set_source(cr, portal);
        roundedRect(cr, x + 2, 12, 28, h - 24, 10);
        cairo_fill(cr);
        cairo_pattern_destroy(portal);
    }
    set(cr, stone, 1);
    cairo_set_line_width(cr, 4);
    roundedRect(cr, 2, 2, w - 4, h - 4, 26);
    set(cr, {0.25, 0.25, 0.28});
    cairo_stroke(cr);
}

}  // namespace

bool TrackPainter::paintTrack(const Track& track, const std::string& root, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    struct Layer {
        double width;
        Rgb colour;
        double alpha;
    };
    // Order matters: each narrower stroke covers the middle of the one before and leaves a band on
    // either side. The 86 and 78 widths, for example, leave a rim of 4 pixels.
    const Layer layers[] = {
        {96, {0, 0, 0}, 0.22},        // soft shadow on the scenery
        {86, {0.20, 0.14, 0.09}, 1},  // outer rim
        {78, {0.66, 0.53, 0.36}, 1},  // sunlit wall
        {64, {0.31, 0.22, 0.14}, 1},  // groove bed
        {46, {0.39, 0.29, 0.19}, 1},  // worn middle
    };
    // Layer by layer over every path, so crossing grooves merge.
    for (const Layer& layer : layers) {
        for (const TrackPath& path : track.paths) {
            if (path.data.points.size() < 2) continue;
            // Traced anew for each layer, since cairo_stroke clears the path.
            tracePath(cr, path.data.points);
            cairo_set_line_width(cr, layer.width);
            set(cr, layer.colour, layer.alpha);
            cairo_stroke(cr);
        }
    }
    // Round caps add 1.5 pixels to both ends of a dash at line width 3, so 8 on and 16 off appears
    // as about 11 and 13.
    const double dashes[] = {8, 16};
    for (const TrackPath& path : track.paths) {
        if (path.data.points.size() < 2) continue;
        tracePath(cr, path.data.points);
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_width(cr, 3);
        set(cr, {0.55, 0.43, 0.29}, 0.8);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        // A dark socket where the chain ends; the hole picture sits on it.
        const velk::Vec2& end = path.data.points.back();
        double x = end.x, y = kHeight - end.y;
        cairo_pattern_t* pit = cairo_pattern_create_radial(x, y, 6, x, y, 48);
        cairo_pattern_add_color_stop_rgba(pit, 0, 0.03, 0.02, 0.02, 1);
        cairo_pattern_add_color_stop_rgba(pit, 0.7, 0.10, 0.07, 0.05, 1);
        // Alpha falls to 0 at radius 48, so the socket blends into the groove. It is opaque out to
        // 6 + 0.7 * 42 = 35.4 pixels.
        cairo_pattern_add_color_stop_rgba(pit, 1, 0.20, 0.14, 0.09, 0);
        cairo_set_source(cr, pit);
        cairo_arc(cr, x, y, 48, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(pit);
    }
    cairo_destroy(cr);
    bool ok = save(surface, root, "track/" + track.name + ".png", error);
    cairo_surface_destroy(surface);
    return ok;
}

bool TrackPainter::paintOverlap(const std::string& image, const std::string& root, std::string& error) {
    velk::Size size = TrackBuilder::overlapImageSize(image);
    // An unknown name yields a zero size and is refused before any cairo object exists, so this
    // return has nothing to release.
    if (size.width <= 0) {
        error = "no recipe for overlap picture " + image;
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width),
                                                          static_cast<int>(size.height));
    cairo_t* cr = cairo_create(surface);
    if (image == "tunnel/bridge1.png") {
        paintBridge(cr, size.width, size.height);
    } else if (image == "tunnel/tunnel1.png") {
        paintTunnel(cr, size.width, size.height);
    } else {
        const Rgb stones[] = {{0.52, 0.40, 0.30}, {0.38, 0.44, 0.52}, {0.42, 0.50, 0.36}, {0.55, 0.45, 0.48}};
        // Reads the number after the prefix, stopping at the first non-digit: "tunnel/start3.png"
        // gives 3 and picks stones[2]. A missing number counts as the first stone, and 5 wraps
        // round to it as well.
        int index = std::atoi(image.c_str() + std::string("tunnel/start").size());
        paintStartCover(cr, size.width, stones[(index > 0 ? index - 1 : 0) % 4]);
    }
    cairo_destroy(cr);
    bool ok = save(surface, root, image, error);
    cairo_surface_destroy(surface);
    return ok;
}
