#pragma once

// A small chart drawn with cairo and written as a PNG: axes with ticks, a title and axis
// labels, and marks in data coordinates (points, bars, spans, whiskers, ticks, level lines, dividers),
// with a legend. Enough for the difficulty report; no layout beyond that.

#include <cairo.h>

#include <string>
#include <vector>

struct Colour {
    double r = 0, g = 0, b = 0;
};

class Chart {
public:
    Chart(int width, int height, const std::string& title, const std::string& xLabel,
          const std::string& yLabel);
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // Data ranges. A logarithmic y axis needs yLow > 0.
    void setRange(double xLow, double xHigh, double yLow, double yHigh, bool logY = false);
    // Ticks every `step` on x (labels every `labelEvery` ticks) and `count` ticks on y;
    // `percent` writes y labels as percentages of 1.
    void drawAxes(double xStep, int labelEvery, int yTicks, bool percent);
    // The same with y ticks at the given values and labels, for scales with few meaningful values.
    void drawAxes(double xStep, int labelEvery, const std::vector<double>& yTicks,
                  const std::vector<std::string>& yLabels);
    // Category labels under the x axis instead of numbers (at x = 1, 2, ...).
    void drawCategories(const std::vector<std::string>& names);

    void points(const std::vector<double>& xs, const std::vector<double>& ys, const Colour& c,
                double radius = 2.5);
    void bar(double x, double width, double y, const Colour& c, double alpha = 0.85);
    void whisker(double x, double lo, double hi, const Colour& c);
    // A translucent bar from lo to hi: an interval where whiskers would crowd.
    void span(double x, double width, double lo, double hi, const Colour& c, double alpha = 0.3);
    // A thin vertical line over the plot, with a small label at its top.
    void divider(double x, const std::string& label);
    // A short horizontal mark of the given width, centred on (x, y).
    void tick(double x, double width, double y, const Colour& c);
    void levelLine(double y, const Colour& c, bool dashed);
    void legend(const std::vector<std::string>& names, const std::vector<Colour>& colours);

    // False when the file cannot be written.
    bool save(const std::string& path) const;

private:
    double px(double x) const;
    double py(double y) const;

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    double left = 70, right = 20, top = 58, bottom = 55;
    double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;
    bool logY = false;
};
