// The generated tracks: both files of every path decode to the same curve, one design pixel per
// step, with the start under an overlap.

#include "level/PathReader.h"

#include "engine/assets/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Opened in binary mode so that no byte of a .dat file is translated. A file that cannot be opened
// gives an empty string, not an error; the checks on the parsed content have to notice it.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The environment variable takes precedence over the directory compiled into the test, so another
// set of generated files can be checked without a rebuild.
TEST(Tracks, BothFormatsOfEveryPathAgree) {
    const char* dir = std::getenv("VELK_GENERATED_CONTENT_DIR");
    if (dir == nullptr) dir = VELK_TEST_GENERATED_CONTENT_DIR;
    const char* paths[] = {"t01",  "t02",  "t03",  "t04",  "t05",  "t06",  "t07",  "t08",  "t09", "t10",
                           "t11a", "t11b", "t12a", "t12b", "t13a", "t13b", "t14a", "t14b", "t15", "t16"};
    for (const char* name : paths) {
        std::filesystem::path base = std::filesystem::path(dir) / "path" / name;
        std::string xmlName = std::string("path/") + name + ".xml";
        velk::ValueMap doc = velk::PropertyList::parse(readAll(base.string() + ".xml"), xmlName);
        // The key is spelled "lenght" in the files, and a lookup under the usual spelling would
        // miss it. The check comes before the access so that a missing or empty document fails
        // here with its name.
        ASSERT_TRUE(doc.count("lenght")) << xmlName;
        int length = doc["lenght"].asInt();
        std::string mapdata = doc["mapdata"].asString();
        std::string overlaps = doc["overlaps"].asString();
        PathData xml = PathReader::fromKeyValues(&length, &mapdata, &overlaps, xmlName);
        std::string datText = readAll(base.string() + ".dat");
        PathData dat = PathReader::fromBinary(std::vector<unsigned char>(datText.begin(), datText.end()),
                                              std::string("path/") + name + ".dat");
        ASSERT_EQ(xml.length, static_cast<int>(xml.points.size())) << name;
        ASSERT_EQ(dat.length, xml.length) << name;
        EXPECT_GE(xml.length, 1400) << name;
        for (size_t i = 0; i < xml.points.size(); ++i) {
            ASSERT_TRUE(xml.points[i].fuzzyEquals(dat.points[i], 0.1f)) << name << " step " << i + 1;
            if (i > 0) {
                // Spacing is measured on the text form only. The binary form keeps whole tenths,
                // and that rounding alone could push a distance outside 0.95 to 1.05.
                float d = xml.points[i].distance(xml.points[i - 1]);
                ASSERT_TRUE(d > 0.95f && d < 1.05f) << name << " step " << i + 1 << ": " << d;
            }
        }
        ASSERT_EQ(xml.overlaps.size(), dat.overlaps.size()) << name;
        // Stops the test here if there are no overlaps, since the first one is read below without
        // a further check.
        ASSERT_FALSE(xml.overlaps.empty()) << name;
        for (size_t k = 0; k < xml.overlaps.size(); ++k) {
            EXPECT_EQ(xml.overlaps[k].image, dat.overlaps[k].image) << name;
            EXPECT_EQ(xml.overlaps[k].steps, dat.overlaps[k].steps) << name;
        }
        // The entering balls are hidden: steps 1..45 under the first overlap.
        std::vector<int> start = xml.overlaps[0].steps;
        // Looks for each step separately, so the list may hold more steps and in any order.
        for (int s = 1; s <= 45; ++s) {
            EXPECT_NE(std::find(start.begin(), start.end(), s), start.end()) << name << " step " << s;
        }
    }
}
