// The path tool's description reader: every segment kind resampled to one pixel per step, bad
// descriptions refused with the file and line, never drawn, and tracks that leave the play area
// refused.

#include "tools/pathgen/TrackBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* kHead = "track tt\nshooter 360 640\npath tt\nstart 120 300 90\n";

// Errors from building and from checking end up in the same list, so a test can look for a message
// without knowing which stage raised it.
struct Built {
    bool ok = false;
    Track track;
    std::vector<std::string> errors, warnings;
};

// The check needs a finished track, so it runs only when the build succeeded.
Built build(const std::string& body) {
    Built b;
    b.ok = TrackBuilder::build(kHead + body, "tt.txt", b.track, b.errors);
    if (b.ok) TrackBuilder::check(b.track, b.errors, b.warnings);
    return b;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// Calls the builder directly and leaves out the play-area check, so only the shape of the curve is
// judged here.
TEST(TrackBuilder, EverySegmentKindIsResampledToOnePixelPerStep) {
    Track track;
    std::vector<std::string> errors;
    ASSERT_TRUE(TrackBuilder::build(std::string(kHead) + "line 300\n"
                                                         "arc 120 -90\n"
                                                         "bezier 300 720 380 720 440 700\n"
                                                         "catmull 520 640 560 560\n"
                                                         "spiral 360 400 -90 100\n"
                                                         "overlap tunnel/start1.png 1 45\n",
                                    "tt.txt", track, errors))
        << joined(errors);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    ASSERT_EQ(track.paths.size(), 1u);
    const PathData& data = track.paths[0].data;
    ASSERT_GT(data.length, 900);
    EXPECT_EQ(data.length, static_cast<int>(data.points.size()));
    EXPECT_EQ(data.points[0], velk::Vec2(120, 300));
    // Index 0 is the start, so index 300 lies 300 px further on, at the end of the first line: y =
    // 300 + 300.
    EXPECT_TRUE(data.points[300].fuzzyEquals(velk::Vec2(120, 600), 0.01f));
    for (size_t i = 1; i < data.points.size(); ++i) {
        // Distances are measured straight between neighbours, so bends come out slightly under 1
        // px. The test allows 5 percent either way. Index i is step i + 1, as steps count from 1.
        float d = data.points[i].distance(data.points[i - 1]);
        ASSERT_TRUE(d > 0.95f && d < 1.05f) << "step " << i + 1 << ": " << d;
    }
    ASSERT_EQ(data.overlaps.size(), 1u);
    const OverlapInfo& start = data.overlaps[0];
    EXPECT_EQ(start.steps.front(), 1);
    EXPECT_EQ(start.steps.back(), 45);
    EXPECT_EQ(start.steps.size(), 45u);
    // Centred on the box of its steps: the straight start runs up from (120, 300).
    EXPECT_TRUE(start.position.fuzzyEquals(velk::Vec2(120, 322), 0.01f));
}

TEST(TrackBuilder, BadDescriptionsAreRefusedWithTheirLine) {
    struct Case {
        const char* body;
        const char* error;
    };
    // The crowded corners are (120, 400) and (200, 400). A right-angle corner of radius 100 uses
    // up 100 px of each side, so the two need 200 px between them and have 80. The overlap on
    // steps 600 to 700 fails because a 500 px line has too few steps.
    const Case cases[] = {
        {"line 1e9\n", "tt.txt:5: line: 1e+09 is out of range"},
        {"line -50\n", "tt.txt:5: line takes a length above 0"},
        {"line 100\narc 0 90\n", "tt.txt:6: arc takes a radius above 0"},
        {"line 100\nspiral 360 640 90 150 0\n",
         "tt.txt:6: spiral takes a radius of 0 or more and a stretch above 0"},
        {"catmull 1 2 3\n", "tt.txt:5: catmull takes pairs of numbers"},
        {"catmull 1 2 3 4e9\n", "tt.txt:5: catmull: a number is out of range"},
        {"spiral 1 2\n", "tt.txt:5: spiral takes 4 numbers, got 2"},
        {"curve 3\n", "tt.txt:5: unknown word curve"},
        {"line 500\noverlap tunnel/start1.png 600 700\n",
         "tt.txt:6: overlap tunnel/start1.png covers no step"},
        {"line 500\noverlap tunnel/none.png 1 45\n",
         "tt.txt:6: no picture known for overlap tunnel/none.png"},
        {"rounded 0 120 600 300 600\n", "tt.txt:5: rounded takes a radius above 0"},
        {"rounded 60 120 600 300\n", "tt.txt:5: rounded takes a radius and pairs of numbers"},
        {"rounded 100 120 400 200 400 200 300\n",
         "tt.txt:5: rounded: corners 1 and 2 are too close for radius 100"},
    };
    for (const Case& c : cases) {
        Built b = build(c.body);
        EXPECT_FALSE(b.errors.empty()) << c.body;
        // A substring search, because one mistake may bring further messages with it.
        EXPECT_NE(joined(b.errors).find(c.error), std::string::npos) << c.body << joined(b.errors);
    }
    // Many long segments stop at the outline cap instead of growing without end.
    std::string longBody;
    // Each line is within the range for a single segment; only the sum is too long. The third one
    // already passes the cap, at 3 * 99999 = 299997 px.
    for (int i = 0; i < 30; ++i) longBody += "line 99999\n";
    Built b = build(longBody);
    EXPECT_NE(joined(b.errors).find("the path would pass 250000 px"), std::string::npos) << joined(b.errors);
}

TEST(TrackBuilder, TracksThatLeaveThePlayAreaOrMissTheirLengthAreRefused) {
    // Up the left, round a corner and along to the right, the shooter well clear.
    Built fine = build("overlap tunnel/start1.png 1 45\nrounded 60 120 860 580 860\n");
    ASSERT_TRUE(fine.errors.empty()) << joined(fine.errors);
    EXPECT_TRUE(fine.track.paths[0].data.points.back().fuzzyEquals(velk::Vec2(580, 860), 0.5f));

    struct Case {
        const char* body;
        const char* error;
    };
    // In the head bar case the path runs straight from y = 300 to 1060, which is 760 px, and then
    // turns with radius 60. Step 806 is 805 px along, so 45 px into the bend, an angle of 0.75: x
    // = 120 + 60 * (1 - cos 0.75) = 136, y = 1060 + 60 * sin 0.75 = 1101. In the length case 500
    // px straight, 94 px of bend and 400 px along, plus the start point, make 995 steps.
    const Case cases[] = {
        {"rounded 60 120 860 675 860\n", "path tt: the end hole at (674, 860) leaves the screen by 19 px"},
        {"rounded 60 120 860 760 860\n",
         "path tt: the ball on step 1102 at (687, 860) leaves the screen by 2 px"},
        {"rounded 60 120 1120 580 1120\n", "path tt: the ball on step 806 at (136, 1101) under the head bar"},
        {"length 3000\nrounded 60 120 860 580 860\n", "path tt has 995 steps, 3000 wanted"},
    };
    for (const Case& c : cases) {
        Built b = build(std::string("overlap tunnel/start1.png 1 45\n") + c.body);
        EXPECT_NE(joined(b.errors).find(c.error), std::string::npos) << c.body << joined(b.errors);
    }
}
