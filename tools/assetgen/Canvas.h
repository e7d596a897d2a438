#pragma once

// One picture being drawn: a cairo ARGB surface plus the shape and text helpers every piece of
// Velk art is built from (glossy balls, rounded panels, stars, outlined captions). Colours are
// 0..255 RGB so they read like the palette table in main.cpp.

#include <cairo.h>

#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
    Rgb lighter(double amount) const;  // towards white, 0..1
    Rgb darker(double amount) const;   // towards black, 0..1
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return _cr; }
    int width() const { return _width; }
    int height() const { return _height; }
    cairo_surface_t* surface() const { return _surface; }

    // Writes the picture as PNG under root/name, creating folders. False (and a message on
    // stderr) when the file cannot be written.
    bool save(const std::string& root, const std::string& name) const;

    // Paint helpers
    void setColor(const Rgb& c, double alpha = 1.0) const;
    void roundedRect(double x, double y, double w, double h, double radius) const;
    void starPath(double cx, double cy, double outer, double inner, int points, double rotation = 0.0) const;
    void polygonPath(double cx, double cy, double radius, int sides, double rotation) const;
    void heartPath(double cx, double cy, double size) const;
    void verticalGradient(const Rgb& top, const Rgb& bottom, double y0, double y1) const;

    // Composite pieces
    void glossyBall(double cx, double cy, double radius, const Rgb& base) const;
    void glossyPanel(double x, double y, double w, double h, double radius, const Rgb& face,
                     const Rgb& border, double borderWidth) const;
    void glossyStar(double cx, double cy, double outer, const Rgb& face) const;
    void coin(double cx, double cy, double radius) const;
    // Bold text centred on (cx, cy) with an outline; size in pixels.
    void caption(const std::string& text, double cx, double cy, double size, const Rgb& fill,
                 const Rgb& outline, double outlineWidth) const;
    double textWidth(const std::string& text, double size) const;

private:
    int _width;
    int _height;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

}  // namespace assetgen
