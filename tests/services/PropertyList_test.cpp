/*
 * Exercises the property list reader and writer: well-formed documents must give the right values
 * and types, and damaged ones an empty map plus a single log line that locates the fault.
 * LogCapture collects what the parser reports, so silence on good input is checked as well as the
 * wording on bad input. The file tests go through the shared FileUtils search paths, which have to
 * be put back afterwards. The last test closes the circle by writing a map and parsing it again.
 */
#include "engine/assets/PropertyList.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using velk::PropertyList;
using velk::Value;
using velk::ValueMap;
using velk::ValueVector;

namespace {

std::string document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

}  // namespace

TEST(PropertyList, ReadsEveryValueTypeAndNesting) {
    // Blanks around an integer are dropped (" -7 " reads as -7), while a string keeps its own, the
    // trailing newline included.
    const std::string xml = document(
        "  <key>lenght</key> <integer>1200</integer>\n"
        "  <key>negative</key><integer> -7 </integer>\n"
        "  <key>mapdata</key><string>{{1,2},{3,4}}</string>\n"
        "  <key>escaped</key><string>a &lt;b&gt; &amp; &#233; &#x41;</string>\n"
        "  <key>spaces</key><string>  two  words\n</string>\n"
        "  <key>empty</key><string/>\n"
        "  <key>speed</key><real>2.5</real>\n"
        "  <key>exponent</key><real>-1e-3</real>\n"
        "  <key>wholeReal</key><real>3</real>\n"
        "  <key>on</key><true/>\n"
        "  <key>off</key><false/>\n"
        "  <!-- a comment is fine anywhere -->\n"
        "  <key>list</key><array><integer>1</integer><string>x</string>"
        "<array><false/></array><dict/></array>\n"
        "  <key>emptyList</key><array/>\n"
        "  <key>inner</key><dict><key>deep</key><dict><key>n</key><real>0.5</real></dict></dict>\n"
        "  <key></key><string>an empty key is a key</string>\n");
    velk::LogCapture log;
    const ValueMap map = PropertyList::parse(xml, "path/t01.xml");
    // The streamed front() is only evaluated when the check fails, that is when there is a line to
    // show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    ASSERT_EQ(map.size(), 15u);
    EXPECT_EQ(map.at("lenght").getType(), Value::Type::Integer);
    EXPECT_EQ(map.at("lenght").asInt(), 1200);
    EXPECT_EQ(map.at("negative").asInt(), -7);
    EXPECT_EQ(map.at("mapdata").asString(), "{{1,2},{3,4}}");
    // &#233; is U+00E9, which comes out as the two UTF-8 bytes C3 A9, and &#x41; is a plain A.
    EXPECT_EQ(map.at("escaped").asString(), "a <b> & \xC3\xA9 A");
    EXPECT_EQ(map.at("spaces").asString(), "  two  words\n");
    EXPECT_EQ(map.at("empty").getType(), Value::Type::String);
    EXPECT_EQ(map.at("empty").asString(), "");
    EXPECT_EQ(map.at("speed").getType(), Value::Type::Double);
    EXPECT_DOUBLE_EQ(map.at("speed").asDouble(), 2.5);
    EXPECT_DOUBLE_EQ(map.at("exponent").asDouble(), -0.001);
    EXPECT_DOUBLE_EQ(map.at("wholeReal").asDouble(), 3.0);
    EXPECT_EQ(map.at("on").getType(), Value::Type::Bool);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_FALSE(map.at("off").asBool());
    const ValueVector& list = map.at("list").asValueVector();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "x");
    EXPECT_EQ(list[2].asValueVector().at(0).getType(), Value::Type::Bool);
    EXPECT_EQ(list[3].getType(), Value::Type::Map);
    EXPECT_EQ(map.at("emptyList").getType(), Value::Type::Vector);
    EXPECT_DOUBLE_EQ(map.at("inner").asValueMap().at("deep").asValueMap().at("n").asDouble(), 0.5);
    EXPECT_EQ(map.at("").asString(), "an empty key is a key");

    // A document type line and a byte-order mark are fine.
    EXPECT_EQ(PropertyList::parse("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n"
                                  "<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"
                                  "<plist><dict><key>a</key><integer>2</integer></dict></plist>",
                                  "typed")
                  .at("a")
                  .asInt(),
              2);
    // A bare dictionary at the root is accepted too.
    EXPECT_EQ(PropertyList::parse("<dict><key>a</key><integer>1</integer></dict>", "bare").at("a").asInt(),
              1);
}

// Each fault must be answered the same way: an empty map, and one line of the form "error:
// file:line: fault". A parser that reports a fault and then stumbles over its consequences fails
// here.
TEST(PropertyList, BadDocumentsAnswerEmptyWithOneLineNamingFileLineAndFault) {
    struct Case {
        std::string xml;
        const char* expected;  // the start of the one log line
    };
    // Opening and closing tags balance, so depth is the only fault. Two levels beyond kMaxDepth
    // pass the limit whether or not the outer <dict> counts as a level.
    const std::string deep = [] {
        std::string open, close;
        for (int i = 0; i < PropertyList::kMaxDepth + 2; ++i) {
            open += "<array>";
            close += "</array>";
        }
        return document("<key>d</key>" + open + close + "\n");
    }();
    const Case cases[] = {
        {"", "bad.xml: the document is empty"},
        {"  \n ", "bad.xml: the document is empty"},
        {document("<key>a</key><integer>1</integer>\n").substr(0, 80),
         "bad.xml:3: XML error XML_ERROR_PARSING"},
        {"<plist>\n<dict>\n<key>a</key>\n<string>x</dict></plist>", "bad.xml:4: XML error"},
        {"<plist><array/></plist>", "bad.xml:1: the top value is <array>, not a <dict>"},
        {"<plist/>", "bad.xml:1: the document holds no <dict>"},
        {"<plist><dict/><dict/></plist>", "bad.xml:1: more than one value at the top"},
        {"<nothing/>", "bad.xml:1: the top value is <nothing>, not a <dict>"},
        {"<plist><dict/></plist>\n<plist/>", "bad.xml:2: more than one root element"},
        {document("<key>a</key>\n"), "bad.xml:4: key 'a' has no value"},
        {document("<integer>1</integer>\n"), "bad.xml:4: <integer> where a <key> was expected"},
        {document("<key>a</key><integer>1</integer>\n<key>a</key><integer>2</integer>\n"),
         "bad.xml:5: key 'a' appears twice"},
        {document("<key>a</key><integer>12x</integer>\n"), "bad.xml:4: bad integer '12x'"},
        {document("<key>a</key><integer></integer>\n"), "bad.xml:4: bad integer ''"},
        {document("<key>a</key><integer>99999999999</integer>\n"),
         "bad.xml:4: integer '99999999999' is out of range"},
        {document("<key>a</key><real>1.5.2</real>\n"), "bad.xml:4: bad real '1.5.2'"},
        {document("<key>a</key><true>yes</true>\n"), "bad.xml:4: <true> holds text"},
        {document("<key>a</key><date>2024</date>\n"), "bad.xml:4: unknown value <date>"},
        {document("<key>a</key><string>x<b/></string>\n"), "bad.xml:4: <string> holds an element <b>"},
        {document("junk<key>a</key><true/>\n"), "bad.xml:4: text outside a value"},
        {document("<key>a</key><array><integer>1</integer>\n<dict><key>b</key></dict></array>\n"),
         "bad.xml:5: key 'b' has no value"},
        {deep, "bad.xml:4: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new capture per case, so the count below holds no lines of earlier cases.
        velk::LogCapture log;
        EXPECT_TRUE(PropertyList::parse(c.xml, "bad.xml").empty());
        // Must stop the test on failure, since the next line indexes the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 can only match at the start, which makes this a prefix test. What
        // follows the prefix is free to vary.
        EXPECT_EQ(log.lines()[0].rfind(std::string("error: ") + c.expected, 0), 0u) << log.lines()[0];
    }
}

TEST(PropertyList, ReadFileGoesThroughTheSearchPathsAndNamesMissingAndDamagedFiles) {
    // The process id keeps parallel runs apart, and the removal clears what an earlier process
    // with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("velk_plist_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "particles");
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before it is read.
    std::ofstream(root / "particles" / "fire.plist") << document("<key>duration</key><real>0.5</real>\n");
    std::ofstream(root / "particles" / "broken.plist") << "<plist><dict><key>a</key>";

    velk::FileUtils& files = velk::FileUtils::getInstance();
    // The search paths belong to the shared instance. Without the restore at the end, later tests
    // in this process would search a deleted folder.
    const auto savedPaths = files.getSearchPaths();
    files.setSearchPaths({root.string()});
    {
        velk::LogCapture log;
        EXPECT_DOUBLE_EQ(PropertyList::readFile("particles/fire.plist").at("duration").asDouble(), 0.5);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(PropertyList::readFile("particles/none.plist").empty());
        EXPECT_TRUE(PropertyList::readFile("particles/broken.plist").empty());
        // Lines come in the order of the reads. The missing file is named as it was asked for, the
        // damaged one by the full path at which it was found.
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0], "error: particles/none.plist: file not found");
        EXPECT_EQ(log.lines()[1].rfind(
                      "error: " + (root / "particles" / "broken.plist").string() + ":1: XML error", 0),
                  0u)
            << log.lines()[1];
    }
    files.setSearchPaths(savedPaths);
    fs::remove_all(root);
}

TEST(PropertyList, WrittenDocumentsReadBackTheSame) {
    // Values that a careless writer would lose: 0.1 and 5e-324 need enough digits to come back
    // exactly, a raw carriage return would be turned into a newline by XML's line-end rule, and
    // \x01 is no legal XML 1.0 character.
    ValueMap document{
        {"lenght", Value(1200)},
        {"min", Value(INT_MIN)},
        {"speed", Value(0.1)},
        {"tiny", Value(5e-324)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"text", Value("a <b> & c > d\t\"quoted\" 'single'\nnext line\r\nend \x01 \xC3\xA9")},
        {"empty", Value("")},
        {"padded", Value("  both ends  ")},
        {"needs <escaping> & more", Value(1)},
        {"list", Value(ValueVector{Value(1), Value("x"), Value(ValueVector{}), Value(ValueMap{})})},
        {"nested", Value(ValueMap{{"deep", Value(ValueMap{{"n", Value(-0.5)}})}})},
    };
    const std::string xml = PropertyList::toXml(document);
    // Stays in place to the end of the test, where the failed write must add its line.
    velk::LogCapture log;
    EXPECT_EQ(PropertyList::parse(xml, "written"), document);
    EXPECT_TRUE(log.lines().empty());

    // Null values have no form and are left out; the rest survives.
    ValueMap withNull = document;
    // The result is compared with the map that lacks this key, so a null read back as an empty
    // string would fail.
    withNull["nothing"] = Value();
    EXPECT_EQ(PropertyList::parse(PropertyList::toXml(withNull), "written"), document);

    const fs::path file =
        fs::temp_directory_path() / ("velk_plist_write_" + std::to_string(getpid()) + ".plist");
    ASSERT_TRUE(PropertyList::writeFile(document, file.string()));
    EXPECT_EQ(PropertyList::readFile(file.string()), document);
    // No temporary sibling may remain once the write has succeeded.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    fs::remove(file);
    // The parent folder does not exist, so the write must fail with both a false answer and a log
    // line.
    EXPECT_FALSE(PropertyList::writeFile(document, "/nonexistent-folder/x.plist"));
    EXPECT_TRUE(log.contains("/nonexistent-folder/x.plist: cannot write"));
}
