/*
 * Does the engine's plane geometry and colour conversion on small structs that own nothing and are
 * copied freely. Operators and most methods return a new value; the compound assignments and
 * normalize() change the object itself. Rect is built from a Vec2 and a Size, and AffineTransform
 * maps points, directions and whole rectangles, chaining through concat(). The equality operators
 * compare exactly, so computed floats that differ by rounding count as different.
 */
#pragma once

// Plain value types shared by the whole engine: points, sizes, rectangles, colours and the 2D
// affine transform nodes are placed with. Header-only; all angles are in radians unless a name
// says degrees.

#include <cmath>
#include <cstdint>

namespace velk {

constexpr float kPi = 3.14159265358979323846f;

// Half a turn is 180 degrees or pi radians, so 90 degrees gives about 1.5708.
inline float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
inline float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must not be zero: float division would give infinities or NaN, which then spread
    // through later sums.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact comparison; use fuzzyEquals() for positions that come out of arithmetic.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared: a length below 5 is a squared length
    // below 25.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // Positive when the vectors are less than 90 degrees apart, zero when perpendicular, negative
    // beyond that.
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector, zero when they are parallel: (1, 0)
    // cross (0, 1) is 1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // A zero vector stays zero rather than turning into NaN.
    Vec2 getNormalized() const {
        float len = length();
        // (3, 4) has length 5 and becomes (0.6, 0.8).
        return len > 0.0f ? Vec2(x / len, y / len) : Vec2();
    }
    void normalize() { *this = getNormalized(); }
    // Angle of the vector from the +x axis, counter-clockwise, radians in (-pi, pi].
    float getAngle() const { return std::atan2(y, x); }
    // Signed angle from this vector to the other, radians.
    float getAngle(const Vec2& o) const { return std::atan2(cross(o), dot(o)); }
    // Rotated counter-clockwise by the given radians about the origin.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        float c = std::cos(radians);
        float s = std::sin(radians);
        // The offset from pivot is what gets rotated, and pivot is added back at the end, so the
        // pivot itself stays put: (2, 1) turned by pi / 2 about (1, 1) has offset (1, 0), which
        // becomes (0, 1) and lands at about (1, 2).
        Vec2 d = *this - pivot;
        return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    // The inverse of getAngle() for unit vectors; the result has length 1 up to rounding.
    static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
    // t is not clamped, so values outside 0 to 1 run past the ends. From (0, 0) to (10, 20), 0.25
    // gives (2.5, 5).
    constexpr Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Tests each axis on its own, a square and not a circle: a difference of (3, 4) passes with
    // variance 4 although the distance is 5.
    bool fuzzyEquals(const Vec2& o, float variance) const {
        return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
    }

    // Only declared here, because Vec2 is still incomplete inside its own body; the definitions
    // follow the struct.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

// Lets the factor stand on the left as well, as in 2.0f * v.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

// inline lets every source file that includes this header share one definition instead of clashing
// at link time.
inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ONE{1.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// An extent, kept apart from Vec2 so that the two do not mix by accident; negative values are not
// rejected.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    // Explicit, so a size becomes a point or offset only where the caller writes the conversion.
    explicit constexpr operator Vec2() const { return {width, height}; }

    static const Size ZERO;
};

inline const Size Size::ZERO{0.0f, 0.0f};

// Origin is the corner with the smallest x and y, and the tests below rely on width and height not
// being negative: otherwise the maximum edge falls below the minimum and containsPoint() finds
// nothing.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless a gap separates the two on some axis. Touching counts, matching containsPoint():
    // x ranges 0 to 10 and 10 to 20 intersect if the y ranges also meet.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const {
        // Space between the two is covered too: x ranges 0 to 2 and 5 to 6 give 0 to 6. An empty
        // rectangle still counts as a point, so starting a running union from ZERO always pulls in
        // the origin.
        float minX = std::fmin(getMinX(), r.getMinX());
        float minY = std::fmin(getMinY(), r.getMinY());
        float maxX = std::fmax(getMaxX(), r.getMaxX());
        float maxY = std::fmax(getMaxY(), r.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect ZERO;
};

inline const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

// Opaque colour in bytes; the default is white.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B GRAY;
};

inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Not explicit, so a Color3B can be passed where a Color4B is expected and comes out opaque.
    constexpr Color4B(const Color3B& c, uint8_t alpha = 255) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};

// Colour in floats, where 1 corresponds to the byte value 255; nothing clamps the channels to that
// range.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Dividing by 255 maps 0 and 255 exactly to 0 and 1; 128 becomes about 0.502.
    constexpr Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Alpha is already a float here, unlike the byte channels: half transparent is 0.5, not 128.
    constexpr Color4F(const Color3B& c, float alpha = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    // (a, b) is where the x axis goes and (c, d) where the y axis goes; (tx, ty) is where the
    // origin lands. The defaults form the identity.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float av, float bv, float cv, float dv, float txv, float tyv)
        : a(av), b(bv), c(cv), d(dv), tx(txv), ty(tyv) {}

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (directions and sizes).
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Gives the upright box around the mapped rectangle. All four corners are needed because a
    // rotation can make any of them the extreme one: a unit square turned by 45 degrees yields a
    // box about 1.414 wide. Taking minima and maxima also keeps the size from going negative under
    // a mirroring scale.
    Rect apply(const Rect& r) const {
        Vec2 p0 = apply(Vec2(r.getMinX(), r.getMinY()));
        Vec2 p1 = apply(Vec2(r.getMaxX(), r.getMinY()));
        Vec2 p2 = apply(Vec2(r.getMinX(), r.getMaxY()));
        Vec2 p3 = apply(Vec2(r.getMaxX(), r.getMaxY()));
        float minX = std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x));
        float maxX = std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x));
        float minY = std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y));
        float maxY = std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y));
        return {minX, minY, maxX - minX, maxY - minY};
    }
    // First this, then outer: result.apply(p) == outer.apply(this->apply(p)).
    constexpr AffineTransform concat(const AffineTransform& outer) const {
        // Order matters. With this scaling by 2 and outer moving by (10, 0), the point (1, 0) goes
        // to (2, 0) and then (12, 0); the other way round it would reach (22, 0). That is why this
        // transform's own offset passes through outer's linear part before outer's offset is
        // added.
        return {a * outer.a + b * outer.c,
                a * outer.b + b * outer.d,
                c * outer.a + d * outer.c,
                c * outer.b + d * outer.d,
                tx * outer.a + ty * outer.c + outer.tx,
                tx * outer.b + ty * outer.d + outer.ty};
    }
    // The factor by which areas grow; negative when the transform mirrors, zero when it flattens
    // everything onto a line or point.
    constexpr float determinant() const { return a * d - b * c; }
    // A singular transform (a zero scale) inverts to the identity rather than to infinities.
    constexpr AffineTransform invert() const {
        float det = determinant();
        // Only an exact zero is caught; a tiny determinant still inverts, into very large entries.
        if (det == 0.0f) return {};
        float inv = 1.0f / det;
        // The last two entries undo the offset in the inverted axes. For scale 2 with tx 10 the
        // determinant is 4, so a becomes 0.5 and tx becomes -20 * 0.25 = -5, which takes 12 back
        // to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    constexpr AffineTransform translate(float x, float y) const {
        // The move is applied before this transform, so x and y are in its local space: under a
        // scale of 2, translate(5, 0) shifts the result by 10.
        return AffineTransform(1, 0, 0, 1, x, y).concat(*this);
    }
    // Exact as well: a transform multiplied by its own inverse may miss this through rounding.
    constexpr bool isIdentity() const {
        return a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f && tx == 0.0f && ty == 0.0f;
    }
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

}  // namespace velk
