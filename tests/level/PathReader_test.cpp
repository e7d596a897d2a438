/*
 * Tests reading a path from its two forms, key-value text and packed binary, and the writer that
 * produces both. The small parsers are tested first on literal text, then whole documents, then
 * round trips in which PathWriter turns a sample path into text or bytes and PathReader reads it
 * back. Malformed input must keep what was read before the damage and leave a log line that names
 * the file, which LogCapture collects. The last tests cut the binary form at chosen sizes and try
 * its limits.
 */
#include "level/PathReader.h"

#include "level/PathWriter.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string kName = "path/test.xml";

// Uses EXPECT and not ASSERT because ASSERT returns without a value, which a function with a
// result does not allow.
std::vector<unsigned char> binary(const PathData& data) {
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(PathWriter::toBinary(data, bytes, error)) << error;
    return bytes;
}

// The values are chosen to survive the binary form: the points are whole tenths, and 100.5 and
// 200.25 are exact as floats, so the position can be compared with ==. One overlap has steps and
// one has none, which gives records of different sizes.
PathData sample() {
    PathData data;
    data.hasCurve = true;
    data.points = {{12.3f, -4.5f}, {13.3f, -4.5f}, {14.3f, -4.4f}};
    data.length = 3;
    OverlapInfo start{"tunnel/start1.png", {40, 300}, 0, 0, {1, 2, 3}};
    OverlapInfo bridge{"tunnel/bridge1.png", {100.5f, 200.25f}, 0, 90, {}};
    data.overlaps = {start, bridge};
    return data;
}

}  // namespace

// In "path.level1.xml" the text after the first dot is "level1.xml", which matches no format. The
// comparison is case-sensitive, so "XML" is not accepted either.
TEST(PathReader, ReaderIsChosenByTheTextAfterTheFirstDot) {
    struct Case {
        const char* name;
        PathReader::Format format;
    };
    const Case cases[] = {
        {"path/t01.xml", PathReader::Format::KeyValue}, {"path/t01.dat", PathReader::Format::Binary},
        {"path.level1.xml", PathReader::Format::None},  {"path/t01.png", PathReader::Format::None},
        {"path/t01", PathReader::Format::None},         {"path/t01.XML", PathReader::Format::None},
    };
    for (const Case& c : cases) EXPECT_EQ(PathReader::formatForName(c.name), c.format) << c.name;
}

// Reading skips leading spaces, takes the longest numeric start and ignores the rest; no numeric
// start gives 0. "nan" counts as text here, although strtof would accept it, so no NaN gets into a
// path.
TEST(PathReader, LenientNumbers) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {{"  12.5", 12.5f}, {"-3", -3},    {"7abc", 7}, {"abc", 0},     {"", 0},
                          {"1e2", 100},      {"+.5", 0.5f}, {"nan", 0},  {"1.5.5", 1.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PathReader::readFloat(c.text), c.value) << c.text;
    EXPECT_EQ(PathReader::readInt(" 42x"), 42);
    EXPECT_EQ(PathReader::readInt("4.9"), 4);
    EXPECT_EQ(PathReader::readInt("-"), 0);
}

// Only the first two of the four fields become the point. A field that is no number reads as 0 and
// the entry still counts, so "x" gives y = 0 without shifting the later steps.
TEST(PathReader, MapdataEntriesGiveStepsInOrder) {
    std::vector<velk::Vec2> points;
    PathReader::parseMapdata("(10,20,0,0)(11,20,0,0)( 12.5 ,x,0,0)", points, kName);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], velk::Vec2(10, 20));
    EXPECT_EQ(points[1], velk::Vec2(11, 20));
    EXPECT_EQ(points[2], velk::Vec2(12.5f, 0));
}

// Parsing stops at the first bad entry and does not skip it, because a point's place in the list
// is its step: dropping (3,4) and going on would make (5,6) step 2 instead of step 3. Entries are
// numbered from 1 in the log.
TEST(PathReader, MalformedMapdataStopsAtTheBadEntryAndSaysWhere) {
    struct Case {
        const char* text;
        size_t points;
        const char* log;
    };
    const Case cases[] = {
        {"(1,2,0,0)(3,4)(5,6,0,0)", 1, "mapdata entry 2"},      // commas never borrowed from the next entry
        {"(1,2,0,0)(3,4,0,0", 1, "text after the last entry"},  // no closing bracket
        {"(1,2,0,0)garbage", 1, "text after the last entry"},
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the lines of the earlier cases cannot satisfy or spoil
        // the checks of this one.
        velk::LogCapture log;
        std::vector<velk::Vec2> points;
        PathReader::parseMapdata(c.text, points, kName);
        EXPECT_EQ(points.size(), c.points) << c.text;
        if (c.log != nullptr) {
            EXPECT_TRUE(log.contains(c.log)) << c.text;
            EXPECT_TRUE(log.contains(kName)) << c.text;
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

// The groups of an item are image, position, rotation, a pair these checks do not look at, and the
// steps. Depth is not in the text: it comes from the caller's argument, here 200.
TEST(PathReader, OverlapItemsAndTheirStepLists) {
    std::vector<OverlapInfo> out;
    PathReader::parseOverlaps(
        "[(tunnel/start1.png)(40,300)(15)(0,0)(5,6,7,)]"
        "[(b.png)(1.5,2)(0)(0,0)(5,6,7)]",
        200, out, kName);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].image, "tunnel/start1.png");
    EXPECT_EQ(out[0].position, velk::Vec2(40, 300));
    EXPECT_FLOAT_EQ(out[0].rotation, 15);
    EXPECT_FLOAT_EQ(out[0].depth, 200);
    EXPECT_EQ(out[0].steps, (std::vector<int>{5, 6, 7}));
    // Text after the last comma is not read.
    EXPECT_EQ(out[1].steps, (std::vector<int>{5, 6}));
    EXPECT_EQ(out[1].position, velk::Vec2(1.5f, 2));
}

// Unlike a mapdata entry, a bad item can be skipped, since each overlap carries its own step
// numbers. Item 1 has one coordinate where two are needed; the third has no closing bracket, so it
// is reported as leftover text.
TEST(PathReader, MalformedOverlapItemIsSkippedAndTheNextStillParses) {
    velk::LogCapture log;
    std::vector<OverlapInfo> out;
    PathReader::parseOverlaps("[(a.png)(40)(0)(0,0)(1,)][(b.png)(1,2)(0)(0,0)(3,)][(c.png)", 0, out, kName);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].image, "b.png");
    EXPECT_TRUE(log.contains("path/test.xml: overlap 1"));
    EXPECT_TRUE(log.contains("text after the last ']'"));
}

// A null pointer stands for a key the document lacks. Even with all three missing the result has a
// curve, an empty one, whereas binary data of size 0 gives none.
TEST(PathReader, KeyValueDocumentKeysMayBeMissing) {
    velk::LogCapture log;
    int three = 3;
    std::string mapdata = "(10,20,0,0)(11,20,0,0)";
    PathData data = PathReader::fromKeyValues(&three, &mapdata, nullptr, kName);
    EXPECT_TRUE(data.hasCurve);
    EXPECT_EQ(data.length, 3);  // the declared length wins over the entry count
    EXPECT_EQ(data.points.size(), 2u);
    EXPECT_TRUE(log.contains("differs"));

    PathData empty = PathReader::fromKeyValues(nullptr, nullptr, nullptr, kName);
    EXPECT_TRUE(empty.hasCurve);
    EXPECT_EQ(empty.length, 0);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_TRUE(empty.overlaps.empty());
}

TEST(PathReader, BinaryRoundTripKeepsPointsToATenthAndOverlapsInOrder) {
    PathData data = PathReader::fromBinary(binary(sample()), "path/test.dat");
    ASSERT_TRUE(data.hasCurve);
    EXPECT_EQ(data.length, 3);
    ASSERT_EQ(data.points.size(), 3u);
    EXPECT_FLOAT_EQ(data.points[0].x, 12.3f);
    EXPECT_FLOAT_EQ(data.points[0].y, -4.5f);
    ASSERT_EQ(data.overlaps.size(), 2u);
    EXPECT_EQ(data.overlaps[0].image, "tunnel/start1.png");
    EXPECT_EQ(data.overlaps[0].steps, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(data.overlaps[0].depth, 0);
    EXPECT_EQ(data.overlaps[1].position, velk::Vec2(100.5f, 200.25f));
    EXPECT_FLOAT_EQ(data.overlaps[1].rotation, 90);
    EXPECT_TRUE(data.overlaps[1].steps.empty());
}

// The binary form stores coordinates as whole tenths, so the two readings are compared with a
// tolerance of 0.1 and not for equality.
TEST(PathReader, KeyValueRoundTripMatchesTheBinaryTwin) {
    PathData original = sample();
    std::string mapdata = PathWriter::mapdataText(original.points);
    std::string overlaps = PathWriter::overlapsText(original.overlaps);
    PathData fromText = PathReader::fromKeyValues(&original.length, &mapdata, &overlaps, kName);
    PathData fromBytes = PathReader::fromBinary(binary(original), "path/test.dat");
    ASSERT_EQ(fromText.points.size(), fromBytes.points.size());
    for (size_t i = 0; i < fromText.points.size(); ++i) {
        EXPECT_TRUE(fromText.points[i].fuzzyEquals(fromBytes.points[i], 0.1f)) << i;
    }
    ASSERT_EQ(fromText.overlaps.size(), 2u);
    EXPECT_EQ(fromText.overlaps[0].steps, fromBytes.overlaps[0].steps);
    EXPECT_EQ(fromText.overlaps[1].image, fromBytes.overlaps[1].image);
}

// Points are all or nothing: one byte short of the 14 that hold them and there is no curve.
// Overlaps are kept record by record, so a cut in record 2 still leaves record 1.
TEST(PathReader, TruncatedBinaryFilesNeverReadPastTheData) {
    std::vector<unsigned char> full = binary(sample());
    // Layout: 2 + 3*4 point bytes, 2 for M, record 1 = 46 + 6, record 2 = 46.
    const size_t pointsEnd = 2 + 12;
    // 14 + 2 + 52 = 68, and record 2 ends at 68 + 46 = 114, the full size.
    const size_t record1End = pointsEnd + 2 + 52;
    struct Case {
        size_t size;
        bool curve;
        size_t overlaps;
        const char* log;
    };
    const Case cases[] = {
        {0, false, 0, nullptr},
        {1, false, 0, "too short for a point count"},
        {pointsEnd - 1, false, 0, "3 points announced"},
        {pointsEnd, true, 0, "no overlap count"},
        {pointsEnd + 2 + 10, true, 0, "overlap record 1 of 2 cut short"},
        {record1End, true, 1, "overlap record 2 of 2 cut short"},
        {full.size() - 1, true, 1, "overlap record 2 of 2 cut short"},
        {full.size(), true, 2, nullptr},
    };
    for (const Case& c : cases) {
        velk::LogCapture log;
        // A copy of exactly the given size, so the sanitizer catches any read past it.
        std::vector<unsigned char> bytes(full.begin(), full.begin() + static_cast<long>(c.size));
        PathData data = PathReader::fromBinary(bytes, "path/cut.dat");
        EXPECT_EQ(data.hasCurve, c.curve) << c.size;
        EXPECT_EQ(data.overlaps.size(), c.overlaps) << c.size;
        if (c.curve) {
            EXPECT_EQ(data.points.size(), 3u) << c.size;
        }
        // A null log means that the messages are not checked for this case, not that there must be
        // none.
        if (c.log != nullptr) {
            EXPECT_TRUE(log.contains(c.log)) << c.size;
            EXPECT_TRUE(log.contains("path/cut.dat")) << c.size;
        }
    }
}

TEST(PathReader, BinaryEdgeValues) {
    // N = -2: length 0, no points; a name filling all 32 bytes without a zero stops at 32.
    std::vector<unsigned char> bytes = {0xfe, 0xff, 0x01, 0x00};
    bytes.insert(bytes.end(), 32, 'a');
    // The 32 name bytes, these 12 and the two of K make up the 46 bytes of a record without steps.
    for (int i = 0; i < 12; ++i) bytes.push_back(0);
    bytes.push_back(0xff);  // K = -1: no steps
    bytes.push_back(0xff);
    PathData data = PathReader::fromBinary(bytes, "path/odd.dat");
    EXPECT_TRUE(data.hasCurve);
    EXPECT_EQ(data.length, 0);
    ASSERT_EQ(data.overlaps.size(), 1u);
    EXPECT_EQ(data.overlaps[0].image, std::string(32, 'a'));
    EXPECT_TRUE(data.overlaps[0].steps.empty());

    // (123, -45) stored as int16 lies at (12.3, -4.5).
    std::vector<unsigned char> point = {1, 0, 123, 0, 0xd3, 0xff, 0, 0};
    PathData one = PathReader::fromBinary(point, "path/one.dat");
    ASSERT_EQ(one.points.size(), 1u);
    EXPECT_FLOAT_EQ(one.points[0].x, 12.3f);
    EXPECT_FLOAT_EQ(one.points[0].y, -4.5f);
}

// Coordinates are stored as tenths in an int16: 4000 would become 40000, above the limit of 32767.
TEST(PathWriter, RefusesWhatTheBinaryFormCannotHold) {
    PathData data;
    data.points = {{4000, 0}};
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_FALSE(PathWriter::toBinary(data, bytes, error));
    EXPECT_NE(error.find("outside"), std::string::npos);
    // A point that fits replaces the bad one, so the range check cannot cause the second refusal.
    // The writer refuses a name of 32 characters, although the reader accepts 32 bytes without a
    // closing zero.
    data.points = {{1, 1}};
    data.overlaps = {OverlapInfo{std::string(32, 'n'), {}, 0, 0, {}}};
    EXPECT_FALSE(PathWriter::toBinary(data, bytes, error));
}
