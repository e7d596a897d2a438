/*
 * Draws a chart straight onto an in-memory cairo image and writes it out as a PNG. The constructor
 * paints the background, title and axis names; setRange then fixes the data range that px and py
 * use to turn data units into pixels inside the margins, so it has to come before the axes and the
 * data. Drawing is immediate and later calls cover earlier ones, so axes drawn after the data
 * would put their grid lines over it. All methods share one cairo context, whose colour, line
 * width and dash pattern last from call to call.
 */
#include "tools/velk-sim/Chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;

// alignX is the share of the text's width that lies left of x: 0 starts it there, 0.5 centres it,
// 1 ends it there. Half the height is added because cairo places text by its baseline, which would
// otherwise sit on y.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX,
          bool bold = false, bool vertical = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    // Turning after the move pivots on (x, y), and the alignment shift below then runs along the
    // turned text.
    if (vertical) cairo_rotate(cr, -kPi / 2);
    cairo_rel_move_to(cr, -e.width * alignX, e.height / 2);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

}  // namespace

Chart::Chart(int width_, int height_, const std::string& title, const std::string& xLabel,
             const std::string& yLabel)
    : width(width_), height(height_) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cr = cairo_create(surface);
    // A new image surface starts out black, so it is filled with white first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, width / 2.0, 18, title, 15, 0.5, true);
    text(cr, left + (width - left - right) / 2, height - 12, xLabel, 12, 0.5);
    text(cr, 16, top + (height - top - bottom) / 2, yLabel, 12, 0.5, false, true);
}

Chart::~Chart() {
    // The context holds its own reference to the surface, so both have to be released.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Both ranges need ends that differ, since px and py divide by the distance. A log axis is refused
// when yLow is 0 or less, which has no logarithm.
void Chart::setRange(double xLow_, double xHigh_, double yLow_, double yHigh_, bool logY_) {
    xLow = xLow_;
    xHigh = xHigh_;
    yLow = yLow_;
    yHigh = yHigh_;
    logY = logY_ && yLow_ > 0;
}

double Chart::px(double x) const { return left + (x - xLow) / (xHigh - xLow) * (width - left - right); }

// Pixel rows grow downwards, hence the subtraction. On a log axis from 1 to 100, 10 gives t = 0.5,
// halfway up; values under yLow are held at the bottom there, while a linear axis lets them fall
// outside the plot.
double Chart::py(double y) const {
    double t = logY ? (std::log(std::max(y, yLow)) - std::log(yLow)) / (std::log(yHigh) - std::log(yLow))
                    : (y - yLow) / (yHigh - yLow);
    return height - bottom - t * (height - top - bottom);
}

void Chart::drawAxes(double xStep, int labelEvery, int yTicks, bool percent) {
    std::vector<double> values;
    std::vector<std::string> labels;
    for (int i = 0; i <= yTicks; ++i) {
        // Log ticks are spaced by equal ratios: 1 to 100 with yTicks 2 gives 1, 10, 100. yTicks
        // must be at least 1, as it is a divisor.
        double y = logY ? yLow * std::pow(yHigh / yLow, static_cast<double>(i) / yTicks)
                        : yLow + (yHigh - yLow) * i / yTicks;
        char label[32];
        if (percent) std::snprintf(label, sizeof label, "%.0f%%", y * 100);
        else std::snprintf(label, sizeof label, y >= 10 || y == std::floor(y) ? "%.0f" : "%.1f", y);
        values.push_back(y);
        labels.push_back(label);
    }
    drawAxes(xStep, labelEvery, values, labels);
}

void Chart::drawAxes(double xStep, int labelEvery, const std::vector<double>& yTicks,
                     const std::vector<std::string>& yLabels) {
    cairo_set_line_width(cr, 1);
    // Grid and y labels.
    for (size_t i = 0; i < yTicks.size() && i < yLabels.size(); ++i) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, left, py(yTicks[i]));
        cairo_line_to(cr, width - right, py(yTicks[i]));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, left - 6, py(yTicks[i]), yLabels[i], 10, 1.0);
    }
    if (xStep > 0) {
        // Labels on round numbers (10, 20, ...), not counted from the first tick.
        const double every = xStep * labelEvery;
        // Starts at the first multiple of xStep inside the range: xLow 3 with step 5 gives 5, 10,
        // 15. The small margin keeps the last tick despite rounding in the repeated sums.
        for (double x = std::ceil(xLow / xStep) * xStep; x <= xHigh + 1e-9; x += xStep) {
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            cairo_move_to(cr, px(x), height - bottom);
            cairo_line_to(cr, px(x), height - bottom + 4);
            cairo_stroke(cr);
            const double off = every > 0 ? std::fmod(x, every) : 1.0;
            // Rounding can leave x just under a multiple, where the remainder is almost the whole
            // of every, so both ends are tested.
            if (labelEvery > 0 && (off < 1e-6 || every - off < 1e-6)) {
                char label[32];
                std::snprintf(label, sizeof label, "%.0f", x);
                text(cr, px(x), height - bottom + 14, label, 10, 0.5);
            }
        }
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, left, top, width - left - right, height - top - bottom);
    cairo_stroke(cr);
}

// Name i is centred at x = i + 1, so three names fit a range of 0.5 to 3.5.
void Chart::drawCategories(const std::vector<std::string>& names) {
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    for (size_t i = 0; i < names.size(); ++i)
        text(cr, px(static_cast<double>(i + 1)), height - bottom + 14, names[i], 10, 0.5);
}

void Chart::points(const std::vector<double>& xs, const std::vector<double>& ys, const Colour& c,
                   double radius) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        cairo_arc(cr, px(xs[i]), py(ys[i]), radius, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

void Chart::bar(double x, double w, double y, const Colour& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    double x0 = px(x - w / 2), x1 = px(x + w / 2);
    // Bars stand on zero, or on the bottom edge when the axis is logarithmic or starts above zero.
    // A negative y hangs below the base, which is why the rectangle takes the minimum and the
    // absolute height.
    double base = logY ? py(yLow) : py(std::max(yLow, 0.0));
    cairo_rectangle(cr, x0, std::min(py(y), base), x1 - x0, std::fabs(base - py(y)));
    cairo_fill(cr);
}

void Chart::whisker(double x, double lo, double hi, const Colour& c) {
    // Darkened so that it still shows on a bar of the same colour.
    cairo_set_source_rgb(cr, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, px(x), py(lo));
    cairo_line_to(cr, px(x), py(hi));
    for (double y : {lo, hi}) {
        cairo_move_to(cr, px(x) - 3, py(y));
        cairo_line_to(cr, px(x) + 3, py(y));
    }
    cairo_stroke(cr);
}

void Chart::span(double x, double w, double lo, double hi, const Colour& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    const double x0 = px(x - w / 2), x1 = px(x + w / 2);
    cairo_rectangle(cr, x0, py(hi), x1 - x0, py(lo) - py(hi));
    cairo_fill(cr);
}

void Chart::divider(double x, const std::string& label) {
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, px(x), top);
    cairo_line_to(cr, px(x), height - bottom);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    text(cr, px(x) + 3, top + 8, label, 9, 0.0);
}

void Chart::tick(double x, double w, double y, const Colour& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, px(x - w / 2), py(y));
    cairo_line_to(cr, px(x + w / 2), py(y));
    cairo_stroke(cr);
}

void Chart::levelLine(double y, const Colour& c, bool dashed) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 1);
    const double dash[] = {5, 4};
    cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
    cairo_move_to(cr, left, py(y));
    cairo_line_to(cr, width - right, py(y));
    cairo_stroke(cr);
    // A count of 0 turns dashing off again; otherwise later strokes would be dashed too.
    cairo_set_dash(cr, dash, 0, 0);
}

void Chart::legend(const std::vector<std::string>& names, const std::vector<Colour>& colours) {
    double x = width - right - 10;
    // Walks from the last name to the first because x moves left from the right edge, so the
    // entries still read in order. colours needs an entry for each name.
    for (size_t i = names.size(); i-- > 0;) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_text_extents_t e;
        cairo_text_extents(cr, names[i].c_str(), &e);
        x -= e.x_advance;
        // Between the title and the plot, right-aligned.
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        text(cr, x, top - 14, names[i], 11, 0.0);
        x -= 16;
        cairo_set_source_rgb(cr, colours[i].r, colours[i].g, colours[i].b);
        cairo_rectangle(cr, x, top - 19, 11, 11);
        cairo_fill(cr);
        x -= 14;
    }
}

bool Chart::save(const std::string& path) const {
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
