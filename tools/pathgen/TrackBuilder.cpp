/*
 * Turns a line-based text description of a track into points and overlap step lists, then measures
 * the result. Each drawing word moves a Turtle, which appends closely spaced points to the current
 * path's outline; position and heading carry over from one segment to the next, so the order of
 * lines matters. After the last line, build resamples each outline to one point per pixel of arc
 * length and only then resolves the overlap ranges, because those count resampled steps. check
 * needs such a finished Track and sorts its findings into errors and warnings.
 */
#include "TrackBuilder.h"

#include "level/PlayArea.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <memory>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Segments are cut into ceil(length / kFine) parts, so a 10 px line adds 40 points. This is finer
// than the 1 px steps made later, which keeps the resampled points close to the true curve.
constexpr double kFine = 0.25;  // pixels between points of the dense outline
// Far beyond any path a file can hold (32767 steps), small enough to stay cheap; numbers in a
// description beyond kMaxNumber are refused before they reach the geometry.
constexpr double kMaxDense = 1000000;
constexpr double kMaxNumber = 100000;

// Geometry stays in doubles; only Turtle::put narrows to float, so rounding does not build up
// along a long path.
struct Pt {
    double x = 0, y = 0;
    Pt operator+(const Pt& o) const { return {x + o.x, y + o.y}; }
    Pt operator-(const Pt& o) const { return {x - o.x, y - o.y}; }
    Pt operator*(double s) const { return {x * s, y * s}; }
    double length() const { return std::hypot(x, y); }
};

double rad(double degrees) { return degrees * kPi / 180.0; }

// The attribute makes the compiler check the arguments against the format string, as it does for
// printf.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // vsnprintf cuts longer messages to 511 characters and still terminates them.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// A pen with a position and a heading. Each segment starts where the last one ended, and most set
// the heading to their end direction so the next can join smoothly. The outline belongs to the
// caller and must stay at the same address while the Turtle is in use.
class Turtle {
public:
    explicit Turtle(std::vector<velk::Vec2>& out) : _out(out) {}
    bool started() const { return _started; }
    Pt pos() const { return _pos; }
    double heading() const { return _heading; }

    // Clears the outline, so a second start in the same path discards what was drawn before it.
    // The start point itself is stored, since the segments add only the points after it.
    void start(Pt p, double headingDegrees) {
        _out.clear();
        _pos = p;
        _heading = rad(headingDegrees);
        _started = true;
        put(p);
    }
    // Segments answer false, drawing nothing, when they would grow the outline past kMaxDense.
    bool line(double length) {
        Pt dir{std::cos(_heading), std::sin(_heading)};
        // put moves _pos, so the loop measures from this copy. Each point is computed from the
        // start rather than from its neighbour, and i == n lands on the full length.
        Pt from = _pos;
        double count = std::max(1.0, std::ceil(length / kFine));
        if (!room(count)) return false;
        int n = static_cast<int>(count);
        for (int i = 1; i <= n; ++i) put(from + dir * (length * i / n));
        return true;
    }
    // A target equal to the current position counts as drawn and keeps the heading. Room is tested
    // before the turn, so a refusal leaves the heading as it was.
    bool to(Pt target) {
        Pt d = target - _pos;
        if (d.length() <= 0) return true;
        if (!room(d.length() / kFine)) return false;
        _heading = std::atan2(d.y, d.x);
        return line(d.length());
    }
    // The sign of degrees picks the side the centre lies on. From (0, 0) with heading 0, radius
    // 100 and 90 degrees, the centre is (0, 100), a0 is -90 degrees, and the arc ends at (100,
    // 100) with heading 90.
    bool arc(double radius, double degrees) {
        double sweep = rad(degrees);
        double side = sweep >= 0 ? 1.0 : -1.0;
        Pt normal{-std::sin(_heading) * side, std::cos(_heading) * side};
        Pt centre = _pos + normal * radius;
        Pt rel = _pos - centre;
        double a0 = std::atan2(rel.y, rel.x);
        double count = std::max(1.0, std::ceil(std::fabs(sweep) * radius / kFine));
        if (!room(count)) return false;
        int n = static_cast<int>(count);
        for (int i = 1; i <= n; ++i) {
            double a = a0 + sweep * i / n;
            put(centre + Pt{std::cos(a), std::sin(a)} * radius);
        }
        _heading += sweep;
        return true;
    }
    // The control points are absolute positions. The control polygon is never shorter than the
    // curve, so sizing the count by its length keeps the average spacing at or below kFine.
    bool bezier(Pt p1, Pt p2, Pt p3) {
        Pt p0 = _pos;
        double hull = (p1 - p0).length() + (p2 - p1).length() + (p3 - p2).length();
        double count = std::max(8.0, std::ceil(hull / kFine));
        if (!room(count)) return false;
        int n = static_cast<int>(count);
        for (int i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) / n, u = 1 - t;
            put(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
        }
        Pt end = p3 - p2;
        // With p2 on p3 the last leg has no direction, so the direction from p1 is used instead.
        if (end.length() <= 0) end = p3 - p1;
        if (end.length() > 0) _heading = std::atan2(end.y, end.x);
        return true;
    }
    // Hermite segments with Catmull-Rom tangents; the first tangent follows the heading.
    bool catmull(const std::vector<Pt>& through) {
        // The pen position becomes the first knot. through must hold at least one point, because
        // q[1] is read below; build refuses an empty list.
        std::vector<Pt> q{_pos};
        q.insert(q.end(), through.begin(), through.end());
        size_t n = q.size();
        std::vector<Pt> m(n);
        // Scaling by the first chord gives this tangent a size in keeping with the inner ones,
        // which are half the distance between a knot's neighbours.
        m[0] = Pt{std::cos(_heading), std::sin(_heading)} * (q[1] - q[0]).length();
        for (size_t i = 1; i + 1 < n; ++i) m[i] = (q[i + 1] - q[i - 1]) * 0.5;
        m[n - 1] = q[n - 1] - q[n - 2];
        // Adds up the steps of all spans first, so that a refusal draws nothing. The estimate must
        // match the one in the drawing loop: a chord of 100 with two tangents of 100 gives 166.7
        // px, hence 667 steps.
        double total = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            double chord = (q[i + 1] - q[i]).length() + (m[i].length() + m[i + 1].length()) / 3;
            total += std::max(8.0, std::ceil(chord / kFine));
        }
        if (!room(total)) return false;
        for (size_t i = 0; i + 1 < n; ++i) {
            double chord = (q[i + 1] - q[i]).length() + (m[i].length() + m[i + 1].length()) / 3;
            int steps = std::max(8, static_cast<int>(std::ceil(chord / kFine)));
            for (int k = 1; k <= steps; ++k) {
                double t = static_cast<double>(k) / steps, t2 = t * t, t3 = t2 * t;
                put(q[i] * (2 * t3 - 3 * t2 + 1) + m[i] * (t3 - 2 * t2 + t) + q[i + 1] * (-2 * t3 + 3 * t2) +
                    m[i + 1] * (t3 - t2));
            }
        }
        if (m[n - 1].length() > 0) _heading = std::atan2(m[n - 1].y, m[n - 1].x);
        return true;
    }
    // Radius and angle change linearly, and y is scaled by stretch. The start radius and angle are
    // worked out from the pen position with that scaling undone, so the curve begins at the pen:
    // pen (0, 100), centre (0, 0) and stretch 2 give r0 = 50 and a0 = 90 degrees, which maps back
    // to (0, 100).
    bool spiral(Pt centre, double degrees, double r1, double stretch) {
        Pt rel = _pos - centre;
        double r0 = std::hypot(rel.x, rel.y / stretch);
        double a0 = std::atan2(rel.y / stretch, rel.x);
        double sweep = rad(degrees);
        // The largest radius times the larger axis scale bounds the turning part of the motion, so
        // an ellipse gets enough points on its long axis.
        double reach = std::max(r0, r1) * std::max(1.0, stretch);
        double count = std::max(8.0, std::ceil(std::fabs(sweep) * reach / kFine));
        if (!room(count)) return false;
        int n = static_cast<int>(count);
        Pt before = _pos;
        for (int i = 1; i <= n; ++i) {
            double t = static_cast<double>(i) / n;
            double r = r0 + (r1 - r0) * t, a = a0 + sweep * t;
            before = _pos;
            put(centre + Pt{r * std::cos(a), stretch * r * std::sin(a)});
        }
        // The heading comes from the last small chord, which includes the change of radius as well
        // as the turn.
        Pt d = _pos - before;
        if (d.length() > 0) _heading = std::atan2(d.y, d.x);
        return true;
    }

    // Straight from corner to corner, each inner corner turned on an arc of [radius]; "" when
    // drawn, else why not (nothing is drawn then).
    std::string rounded(double radius, const std::vector<Pt>& corners) {
        // The pen position is corner 0, so the corner numbers in the messages match the given list
        // counted from 1. Every test runs before the first point is drawn.
        std::vector<Pt> q{_pos};
        q.insert(q.end(), corners.begin(), corners.end());
        std::vector<double> cut(q.size(), 0.0), turn(q.size(), 0.0);
        double total = 0;
        for (size_t i = 1; i < q.size(); ++i) {
            double length = (q[i] - q[i - 1]).length();
            if (length <= 0) return format("corner %zu repeats the point before it", i);
            total += length;
        }
        for (size_t i = 1; i + 1 < q.size(); ++i) {
            Pt a = q[i] - q[i - 1], b = q[i + 1] - q[i];
            // Signed angle from the incoming to the outgoing leg, from cross and dot product; its
            // sign later tells arc which way to bend.
            turn[i] = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
            if (std::fabs(turn[i]) > rad(179)) return format("corner %zu turns back on itself", i);
            // Distance from the corner at which the arc touches each leg. A 90 degree turn with
            // radius 50 cuts 50 px; near 180 degrees the tangent grows without bound, hence the
            // limit above.
            cut[i] = radius * std::tan(std::fabs(turn[i]) / 2);
        }
        for (size_t i = 1; i < q.size(); ++i) {
            // The arcs at both ends of a leg share its length. Two 90 degree corners with radius
            // 50 need 100 px between them, so a leg of 80 px is refused. The first and last points
            // have no cut.
            if (cut[i - 1] + cut[i] > (q[i] - q[i - 1]).length() + 1e-6)
                return format("corners %zu and %zu are too close for radius %g", i - 1, i, radius);
        }
        // Rounding only shortens the path, so the straight length bounds it, and the 4 per corner
        // cover the rounding up of each line and arc. This is why the results of line and arc are
        // not tested below.
        if (!room(total / kFine + 4 * q.size()))
            return format("the path would pass %g px", kMaxDense * kFine);
        for (size_t i = 1; i < q.size(); ++i) {
            Pt d = (q[i] - q[i - 1]) * (1.0 / (q[i] - q[i - 1]).length());
            // Setting the heading from the leg itself drops any rounding error left by the
            // previous arc.
            _heading = std::atan2(d.y, d.x);
            Pt until = q[i] - d * cut[i];
            // Measured from the end of the previous arc, not from the corner. Nothing is left to
            // draw when the two cuts fill the whole leg.
            if ((until - _pos).length() > 0) line((until - _pos).length());
            if (i + 1 < q.size() && turn[i] != 0) arc(radius, turn[i] * 180.0 / kPi);
        }
        return "";
    }

private:
    // Counts are compared as doubles before callers convert them to int, so a huge value is
    // refused rather than overflowing. A NaN fails the first comparison.
    bool room(double count) const {
        return count >= 0 && static_cast<double>(_out.size()) + count <= kMaxDense;
    }
    // _pos keeps the unrounded point even when the stored one is dropped as a repeat of the last.
    void put(Pt p) {
        _pos = p;
        velk::Vec2 v(static_cast<float>(p.x), static_cast<float>(p.y));
        if (_out.empty() || _out.back() != v) _out.push_back(v);
    }

    std::vector<velk::Vec2>& _out;
    Pt _pos;
    // In radians, although start, arc and spiral take degrees.
    double _heading = 0;
    bool _started = false;
};

// An overlap line held back until its path has been resampled. path indexes track.paths, from and
// to are steps counted from 1 with both ends included, at is set only when placed, and line lets a
// late error still name its source line.
struct OverlapRange {
    size_t path;
    std::string image;
    bool placed;
    velk::Vec2 at;
    int from, to;
    int line;
};

}  // namespace

// A zero size means the picture is unknown; build tests the width for this.
velk::Size TrackBuilder::overlapImageSize(const std::string& image) {
    if (image.rfind("tunnel/start", 0) == 0) return {124, 124};
    if (image == "tunnel/bridge1.png") return {170, 150};
    if (image == "tunnel/tunnel1.png") return {260, 112};
    return {0, 0};
}

// Keeps the first point, then emits one each time spacing of arc length has passed; a shorter tail
// is dropped. With spacing 1 and two segments of 0.6, the second emits a point 0.4 along it and
// carries 0.2 on. spacing must be above 0, or the inner loop would not advance.
std::vector<velk::Vec2> TrackBuilder::resample(const std::vector<velk::Vec2>& outline, float spacing) {
    std::vector<velk::Vec2> out;
    if (outline.empty()) return out;
    out.push_back(outline.front());
    double carried = 0;  // arc length since the last emitted point
    for (size_t i = 1; i < outline.size(); ++i) {
        Pt a{outline[i - 1].x, outline[i - 1].y}, b{outline[i].x, outline[i].y};
        double segment = (b - a).length();
        double used = 0;
        while (carried + (segment - used) >= spacing) {
            used += spacing - carried;
            carried = 0;
            Pt p = a + (b - a) * (used / segment);
            out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
        }
        carried += segment - used;
    }
    return out;
}

bool TrackBuilder::build(const std::string& text, const std::string& fileName, Track& track,
                         std::vector<std::string>& errors) {
    // track must arrive without paths: dense is indexed in step with track.paths, and turtle stays
    // null until the first path word.
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    // Success means that this call added no error; entries already in the list do not count. A bad
    // line is reported and reading goes on, so one run can show several mistakes.
    size_t before = errors.size();
    std::vector<OverlapRange> ranges;
    std::unique_ptr<Turtle> turtle;
    auto fail = [&](const std::string& what) {
        errors.push_back(format("%s:%d: %s", fileName.c_str(), lineNo, what.c_str()));
    };

    // Outlines live in the paths; keep the turtle pointed at the current one.
    std::deque<std::vector<velk::Vec2>> dense;
    while (std::getline(lines, raw)) {
        ++lineNo;
        size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word)) continue;
        std::vector<double> n;
        std::string name;
        // Reads numbers up to the first thing that is not one, and reports a wrong count or range
        // itself, so callers just skip the line on false.
        auto numbers = [&](size_t count, size_t optional = 0) {
            double v;
            while (in >> v) n.push_back(v);
            if (n.size() < count || n.size() > count + optional) {
                fail(format("%s takes %zu numbers, got %zu", word.c_str(), count, n.size()));
                return false;
            }
            for (double v : n) {
                // Written as a negated <= so that NaN is refused too.
                if (!(std::fabs(v) <= kMaxNumber)) {
                    fail(format("%s: %g is out of range (at most %g)", word.c_str(), v, kMaxNumber));
                    return false;
                }
            }
            return true;
        };
        auto drawn = [&](bool ok) {
            if (!ok) fail(format("%s: the path would pass %g px", word.c_str(), kMaxDense * kFine));
        };
        // Besides giving a clear message, this guards the uses of turtle and track.paths.back()
        // below, which need a path to exist.
        bool needsPath = word == "start" || word == "line" || word == "to" || word == "arc" ||
                         word == "bezier" || word == "catmull" || word == "spiral" || word == "rounded" ||
                         word == "length";
        if (needsPath && track.paths.empty()) {
            fail(word + " before any path");
            continue;
        }
        // start is what makes the turtle ready, and length only sets a field of the path, so
        // neither has to wait for a start.
        bool drawing = needsPath && word != "start" && word != "length";
        if (drawing && !turtle->started()) {
            fail(word + " before start");
            continue;
        }
        if (word == "track") {
            in >> track.name;
        } else if (word == "shooter") {
            if (numbers(2)) track.shooters.emplace_back(static_cast<float>(n[0]), static_cast<float>(n[1]));
        } else if (word == "path") {
            TrackPath path;
            in >> path.name;
            track.paths.push_back(path);
            // A deque leaves its elements in place when it grows at the end, so the Turtle's
            // reference stays valid. The new Turtle is not started, so each path needs its own
            // start line.
            dense.emplace_back();
            turtle = std::make_unique<Turtle>(dense.back());
        } else if (word == "length") {
            if (numbers(1)) track.paths.back().expectedLength = static_cast<int>(n[0]);
        } else if (word == "start") {
            if (numbers(3)) turtle->start({n[0], n[1]}, n[2]);
        } else if (word == "line") {
            if (!numbers(1)) continue;
            if (n[0] > 0) drawn(turtle->line(n[0]));
            else fail("line takes a length above 0");
        } else if (word == "to") {
            if (numbers(2)) drawn(turtle->to({n[0], n[1]}));
        } else if (word == "arc") {
            if (!numbers(2)) continue;
            if (n[0] > 0) drawn(turtle->arc(n[0], n[1]));
            else fail("arc takes a radius above 0");
        } else if (word == "rounded") {
            double v;
            while (in >> v) n.push_back(v);
            // One radius plus x, y pairs makes an odd count of at least 3. The list has no fixed
            // length, so numbers() cannot be used and the range test is repeated here.
            if (n.size() < 3 || n.size() % 2 != 1) {
                fail("rounded takes a radius and pairs of numbers");
                continue;
            }
            if (std::any_of(n.begin(), n.end(), [](double v) { return !(std::fabs(v) <= kMaxNumber); })) {
                fail(format("rounded: a number is out of range (at most %g)", kMaxNumber));
                continue;
            }
            if (n[0] <= 0) {
                fail("rounded takes a radius above 0");
                continue;
            }
            std::vector<Pt> corners;
            for (size_t i = 1; i < n.size(); i += 2) corners.push_back({n[i], n[i + 1]});
            const std::string why = turtle->rounded(n[0], corners);
            if (!why.empty()) fail("rounded: " + why);
        } else if (word == "bezier") {
            if (numbers(6)) drawn(turtle->bezier({n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}));
        } else if (word == "catmull") {
            double v;
            while (in >> v) n.push_back(v);
            if (n.size() < 2 || n.size() % 2 != 0) {
                fail("catmull takes pairs of numbers");
                continue;
            }
            if (std::any_of(n.begin(), n.end(), [](double v) { return !(std::fabs(v) <= kMaxNumber); })) {
                fail(format("catmull: a number is out of range (at most %g)", kMaxNumber));
                continue;
            }
            std::vector<Pt> through;
            for (size_t i = 0; i < n.size(); i += 2) through.push_back({n[i], n[i + 1]});
            drawn(turtle->catmull(through));
        } else if (word == "spiral") {
            if (!numbers(4, 1)) continue;
            // The fifth number is optional; without it the spiral is circular.
            double stretch = n.size() > 4 ? n[4] : 1.0;
            if (n[3] < 0 || stretch <= 0) fail("spiral takes a radius of 0 or more and a stretch above 0");
            else drawn(turtle->spiral({n[0], n[1]}, n[2], n[3], stretch));
        } else if (word == "overlap" || word == "overlapat") {
            if (track.paths.empty()) {
                fail(word + " before any path");
                continue;
            }
            in >> name;
            bool placed = word == "overlapat";
            if (!numbers(placed ? 4 : 2)) continue;
            // The range is kept even for an unknown picture, so its steps are still checked
            // against the path later.
            if (overlapImageSize(name).width <= 0) fail("no picture known for overlap " + name);
            // An overlap belongs to the latest path, so its line must come after that path line
            // and before the next one.
            OverlapRange r{track.paths.size() - 1, name, placed, {}, 0, 0, lineNo};
            size_t k = 0;
            if (placed) {
                // overlapat puts the centre ahead of the steps: 300 200 1 45 places it at (300,
                // 200) over steps 1 to 45.
                r.at = {static_cast<float>(n[0]), static_cast<float>(n[1])};
                k = 2;
            }
            r.from = static_cast<int>(n[k]);
            r.to = static_cast<int>(n[k + 1]);
            ranges.push_back(r);
        } else {
            fail("unknown word " + word);
        }
    }
    if (track.name.empty()) {
        lineNo = 0;
        fail("no track name");
    }
    for (size_t i = 0; i < track.paths.size(); ++i) {
        TrackPath& path = track.paths[i];
        path.outline = dense[i];
        path.data.hasCurve = true;
        path.data.points = resample(path.outline, 1.0f);
        // The length is a count of points, and step s is points[s - 1]. A line of 100.5 px gives
        // 101 steps, the start included.
        path.data.length = static_cast<int>(path.data.points.size());
    }
    for (const OverlapRange& r : ranges) {
        PathData& data = track.paths[r.path].data;
        // Clamps the range to the path. On 300 steps, 1 to 500 becomes 1 to 300, while 400 to 500
        // becomes empty and is an error.
        int from = std::max(1, r.from), to = std::min(data.length, r.to);
        lineNo = r.line;
        if (from > to) {
            fail(format("overlap %s covers no step of a %d-step path", r.image.c_str(), data.length));
            continue;
        }
        OverlapInfo info;
        info.image = r.image;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (int s = from; s <= to; ++s) {
            info.steps.push_back(s);
            const velk::Vec2& p = data.points[static_cast<size_t>(s - 1)];
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Without a given place, the picture is centred on the bounding box of the steps it
        // covers.
        info.position = r.placed ? r.at : velk::Vec2((minX + maxX) / 2, (minY + maxY) / 2);
        data.overlaps.push_back(info);
    }
    return errors.size() == before;
}

void TrackBuilder::check(const Track& track, std::vector<std::string>& errors,
                         std::vector<std::string>& warnings) {
    const char* t = track.name.c_str();
    if (track.shooters.empty()) errors.push_back(format("%s: no shooter", t));
    for (const TrackPath& path : track.paths) {
        const std::vector<velk::Vec2>& p = path.data.points;
        const char* name = path.name.c_str();
        int n = static_cast<int>(p.size());
        // The tests below read the last two points, so a shorter path is reported and skipped.
        if (n < 2) {
            errors.push_back(format("%s: path %s has %d points", t, name, n));
            continue;
        }
        if (n > 32767) errors.push_back(format("%s: path %s is longer than 32767 steps", t, name));
        if (p[n - 1] == p[n - 2]) errors.push_back(format("%s: path %s ends on a zero step", t, name));
        for (int i = 1; i < n; ++i) {
            // Points lie 1 px apart along the curve, but their straight distance shrinks at a
            // sharp corner: a right angle halfway between two points gives 0.71 and fails. Only
            // the first such step of a path is reported.
            float d = p[i].distance(p[i - 1]);
            if (d < 0.95f || d > 1.05f) {
                errors.push_back(format("%s: path %s: steps %d and %d are %.3f apart", t, name, i, i + 1, d));
                break;
            }
        }
        // The tables size the balls, times and stars of a level by its tracks' lengths.
        if (path.expectedLength > 0 && std::abs(n - path.expectedLength) > path.expectedLength * 5 / 100) {
            // The 5 percent allowance is whole-number arithmetic: 1250 wanted allows 62 either
            // way, so 1188 to 1312 steps pass.
            errors.push_back(format("%s: path %s has %d steps, %d wanted", t, name, n, path.expectedLength));
        }
        // One entry more than there are points, so it can be indexed by the step number counted
        // from 1.
        std::vector<bool> covered(static_cast<size_t>(n) + 1, false);
        for (const OverlapInfo& o : path.data.overlaps) {
            velk::Size size = overlapImageSize(o.image);
            velk::Rect box(o.position.x - size.width / 2, o.position.y - size.height / 2, size.width,
                           size.height);
            int outside = 0;
            for (int s : o.steps) {
                if (s >= 1 && s <= n) {
                    covered[static_cast<size_t>(s)] = true;
                    if (!box.containsPoint(p[static_cast<size_t>(s - 1)])) ++outside;
                }
            }
            if (outside > 0) {
                warnings.push_back(format("%s: path %s: %d steps of %s lie outside its picture", t, name,
                                          outside, o.image.c_str()));
            }
        }
        // The first 45 steps, or all of a shorter path, should be covered; the first gap is enough
        // for the warning.
        for (int s = 1; s <= std::min(45, n); ++s) {
            if (!covered[static_cast<size_t>(s)]) {
                warnings.push_back(format("%s: path %s: start step %d is not under an overlap", t, name, s));
                break;
            }
        }
        // Every ball, the start cover and the end hole in full sight on every window shape.
        const std::string ballFault = PlayArea::ballFault(p);
        if (!ballFault.empty()) errors.push_back(format("%s: path %s: %s", t, name, ballFault.c_str()));
        for (const OverlapInfo& o : path.data.overlaps) {
            const std::string fault =
                PlayArea::faultOf(PlayArea::turnedBox(o.position, overlapImageSize(o.image), 0));
            if (!fault.empty())
                errors.push_back(format("%s: path %s: %s %s", t, name, o.image.c_str(), fault.c_str()));
        }
        const std::string holeFault = PlayArea::endHoleFault(p);
        if (!holeFault.empty()) errors.push_back(format("%s: path %s: %s", t, name, holeFault.c_str()));
        for (const velk::Vec2& s : track.shooters) {
            float nearest = 1e9f;
            int at = 0;
            // Steps under an overlap count here too.
            for (int i = 0; i < n; ++i) {
                float d = p[i].distance(s);
                if (d < nearest) nearest = d, at = i + 1;
            }
            if (nearest < 120) {
                errors.push_back(format("%s: path %s: step %d is %.0f px from the shooter at (%.0f, %.0f)", t,
                                        name, at, nearest, s.x, s.y));
            }
        }
        float tightest = 1e9f;
        int tightAt = 0;
        // Estimates the bend at i from the chords to the points 10 steps before and after. An
        // angle of 0.2 between them gives 10 / (2 * sin 0.1), about 50 px. Paths under 21 points
        // have no such i, so tightest stays huge and nothing is reported.
        for (int i = 10; i + 10 < n; ++i) {
            velk::Vec2 a = p[i] - p[i - 10], b = p[i + 10] - p[i];
            float angle = std::fabs(std::atan2(a.cross(b), a.dot(b)));
            // Straight stretches have no finite radius, and skipping them avoids a division by
            // zero.
            if (angle > 1e-6f) {
                float r = 10.0f / (2.0f * std::sin(angle / 2));
                if (r < tightest) tightest = r, tightAt = i + 1;
            }
        }
        if (tightest < 90)
            warnings.push_back(
                format("%s: path %s: radius %.0f px at step %d (90 wanted)", t, name, tightest, tightAt));
    }
    // Lanes: parts of one path more than 150 steps apart, and parts of two paths, must not touch,
    // except where one of them is under an overlap.
    for (size_t a = 0; a < track.paths.size(); ++a) {
        // Starting at a compares each pair of paths once and includes each path with itself.
        for (size_t b = a; b < track.paths.size(); ++b) {
            const TrackPath& pa = track.paths[a];
            const TrackPath& pb = track.paths[b];
            auto hidden = [](const TrackPath& path, int step) {
                for (const OverlapInfo& o : path.data.overlaps) {
                    if (std::find(o.steps.begin(), o.steps.end(), step) != o.steps.end()) return true;
                }
                return false;
            };
            // Worked out once per step, so the pair loop below does not search the overlap lists
            // again.
            std::vector<bool> hideA, hideB;
            for (int s = 1; s <= pa.data.length; ++s) hideA.push_back(hidden(pa, s));
            for (int s = 1; s <= pb.data.length; ++s) hideB.push_back(hidden(pb, s));
            float closest = 1e9f;
            int ca = 0, cb = 0;
            for (int i = 0; i < pa.data.length; ++i) {
                if (hideA[static_cast<size_t>(i)]) continue;
                // Within one path, nearby steps are naturally close, so the comparison starts 150
                // steps further on. Looking only forward also meets each pair once.
                for (int j = (a == b ? i + 150 : 0); j < pb.data.length; ++j) {
                    if (hideB[static_cast<size_t>(j)]) continue;
                    // Squared distances order the same way as real ones, so a single root after
                    // the loops is enough.
                    float d = pa.data.points[static_cast<size_t>(i)].distanceSquared(
                        pb.data.points[static_cast<size_t>(j)]);
                    if (d < closest) closest = d, ca = i + 1, cb = j + 1;
                }
            }
            closest = std::sqrt(closest);
            std::string where = format("%s: %s step %d and %s step %d are %.0f px apart", t, pa.name.c_str(),
                                       ca, pb.name.c_str(), cb, closest);
            // With no visible pair to compare, closest is still about 31623 here, so neither limit
            // applies and the text built above goes unused.
            if (closest < 60) errors.push_back(where + " (lanes touch)");
            else if (closest < 75) warnings.push_back(where + " (75 wanted)");
        }
    }
}
