/*
 * Exercises loading of the CSV tables from disk: line splitting, header skipping, the fallback
 * from a .csv to a .dat file, fault messages and the order in which tables load. Tests on the
 * fixture write their files first, then obtain the singleton manager, whose creation reads them,
 * and compare records and captured log with the expected ones. The manager outlives a loop pass,
 * so a test that rewrites a file calls DestroyInstance before asking again; otherwise it would see
 * the earlier tables. A LogCapture has to exist before the load whose messages it counts.
 */
#include "config/swCsvMgr.h"

#include "tests/config/CsvFixture.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using CsvLoading = CsvFixture;

namespace {

// Asking for the instance is what triggers the load, so the first call after DestroyInstance reads
// the files as they are then. Fetch the table again after a destroy instead of holding on to the
// reference.
swCsvchapter& chapters() { return *swCsvMgr::CreateInstance()->GetCsvchapter(); }

}  // namespace

TEST_F(CsvLoading, BothLineEndStylesAndAMissingFinalLineFeedReadTheSame) {
    const std::string bodies[] = {
        "title\ncolumns\ntypes\n1,map/a.png,1,15\n2,map/b.png,16,35\n",
        "title\r\ncolumns\r\ntypes\r\n1,map/a.png,1,15\r\n2,map/b.png,16,35\r\n",
        "title\ncolumns\ntypes\n1,map/a.png,1,15\n2,map/b.png,16,35",
        "title\r\ncolumns\r\ntypes\r\n1,map/a.png,1,15\r\n2,map/b.png,16,35",
    };
    for (const auto& body : bodies) {
        writeFile("chapter.csv", body);
        swCsvMgr::DestroyInstance();
        velk::LogCapture log;
        ASSERT_EQ(chapters().GetCount(), 2u) << body;
        EXPECT_EQ(chapters().Gettex(1), "map/a.png");
        EXPECT_EQ(chapters().Getendid(1), 15);
        EXPECT_EQ(chapters().Gettex(2), "map/b.png");
        // As the last field of the last line, 35 is the value that a leftover carriage return or a
        // missing final line feed would spoil.
        EXPECT_EQ(chapters().Getendid(2), 35);
        EXPECT_EQ(log.count("chapter.csv"), 0u) << body;
    }
}

TEST_F(CsvLoading, OnlyACarriageReturnBeforeTheLineFeedIsDropped) {
    // The last field is followed by two carriage returns and a line feed. Only the carriage return
    // touching the line feed goes; the other stays in the text, as do those inside or at the start
    // of a field.
    writeFile("language.csv", std::string(kHeader) + "1,a\rb,\rx,y\r\r\n");
    const swCsvlanguage& texts = *swCsvMgr::CreateInstance()->GetCsvlanguage();
    EXPECT_EQ(texts.Getdes(1), "a\rb");
    EXPECT_EQ(texts.GetCH(1), "\rx");
    EXPECT_EQ(texts.GetEN(1), "y\r");
}

TEST_F(CsvLoading, HeaderLinesAreSkippedWhateverTheyHoldAndEmptyLinesAddNothing) {
    // Three lines that look like valid rows still count as the header, because the header is told
    // by position and not by content.
    writeFile("chapter.csv", "1,x,1,1\n2,y,2,2\n3,z,3,3\n");
    EXPECT_EQ(chapters().GetCount(), 0u);

    writeFile("chapter.csv", std::string(kHeader) + "\n4,a,1,2\n\r\n\n5,b,3,4\n\n");
    swCsvMgr::DestroyInstance();
    velk::LogCapture log;
    EXPECT_EQ(chapters().GetIDs(), (std::vector<int>{4, 5}));
    EXPECT_EQ(log.count("duplicate"), 0u);  // the shared field list is never parsed twice
}

TEST_F(CsvLoading, AFileOfOnlyHeadersIsAnEmptyTable) {
    for (const char* body : {"a\nb\nc\n", "a\nb\nc", "a\nb", ""}) {
        writeFile("chapter.csv", body);
        // The empty body sends the loader on to this file. Its one row sits on the first of three
        // lines and so counts as header, which keeps the table empty on that path too.
        writeFile("chapter.dat", datBytes(11, "1,x,1,1\n\n\n"));  // only read for the empty csv
        swCsvMgr::DestroyInstance();
        EXPECT_EQ(chapters().GetCount(), 0u) << body;
        EXPECT_EQ(chapters().GetMaxID(), 0);
    }
}

TEST_F(CsvLoading, AnEmptyOrMissingCsvFallsBackToTheDatEncoding) {
    const std::string text = std::string(kHeader) + "7,map/seven.png,70,79\r\n";
    // One dat file serves both passes; only the csv beside it changes, from empty to gone.
    writeFile("chapter.dat", datBytes(static_cast<int>(text.size()), text));
    for (bool withEmptyCsv : {true, false}) {
        if (withEmptyCsv) {
            writeFile("chapter.csv", "");
        } else {
            removeFile("chapter.csv");
        }
        swCsvMgr::DestroyInstance();
        velk::LogCapture log;
        EXPECT_EQ(chapters().Gettex(7), "map/seven.png");
        EXPECT_EQ(chapters().Getstartid(7), 70);
        // The fallback is silent: neither an empty nor an absent csv leaves a message while the
        // dat can be read.
        EXPECT_EQ(log.count("chapter"), 0u);
    }
}

TEST_F(CsvLoading, ADatCountIsCheckedAgainstTheData) {
    const std::string text = std::string(kHeader) + "1,a,1,1\n2,b,2,2\n";
    struct Case {
        std::string bytes;
        std::vector<int> ids;
        const char* message;  // nullptr: nothing logged
    };
    // The text is 36 characters: a 20-character header and two rows of 8. A count of 28 therefore
    // ends right after row 1 and is obeyed silently, while 1000000 is reported and the 36 units
    // present are read. A single byte after the last unit is ignored. Units take two bytes and
    // follow the 4-byte count, so byte 33 is the high half of unit 14, which lies in the header:
    // both rows survive its change.
    const Case cases[] = {
        {datBytes(0, text), {}, "csv/chapter.dat: count 0 is not positive"},
        {datBytes(-5, text), {}, "csv/chapter.dat: count -5 is not positive"},
        {datBytes(1000000, text), {1, 2}, "csv/chapter.dat: count 1000000 but only 36 units"},
        {datBytes(static_cast<int>(text.size()) - 8, text), {1}, nullptr},
        {std::string("\x05\x00", 2), {}, "csv/chapter.dat: shorter than its 4-byte count"},
        {datBytes(static_cast<int>(text.size()), text) + "\x01", {1, 2}, nullptr},
        {datBytes(static_cast<int>(text.size()), text).replace(33, 1, "\x4e"),
         {1, 2},
         "csv/chapter.dat: 1 units have a high byte, which is dropped"},
    };
    for (const auto& c : cases) {
        writeFile("chapter.dat", c.bytes);
        swCsvMgr::DestroyInstance();
        velk::LogCapture log;
        EXPECT_EQ(chapters().GetIDs(), c.ids) << (c.message ? c.message : "no message");
        if (c.message != nullptr) {
            EXPECT_EQ(log.count(c.message), 1u) << c.message;
        } else {
            EXPECT_EQ(log.count("chapter.dat"), 0u);
        }
        // A dat that opens but holds bad data is a different fault from having no file, so the
        // open failure must not appear as well.
        EXPECT_EQ(log.count("open file failed : csv/chapter.csv"), 0u);
    }
}

TEST_F(CsvLoading, NeitherFileLogsTheFailureAndLoadingGoesOn) {
    writeFile("task.csv", std::string(kHeader) + "1,1,3,1,200,301\n");
    velk::LogCapture log;
    swCsvMgr* manager = swCsvMgr::CreateInstance();
    EXPECT_EQ(log.count("error: swCsvMgr::LoadCsv open file failed : csv/chapter.csv"), 1u);
    EXPECT_EQ(log.count("swCsvMgr::LoadCsv open file failed"), 12u);  // all but task
    EXPECT_EQ(manager->GetCsvchapter()->GetCount(), 0u);
    // The task table is the last in the loading order, so its value shows that the failures before
    // it did not end the loop.
    EXPECT_EQ(manager->GetCsvtask()->Gettarget_num(1), 3);
}

TEST_F(CsvLoading, ALineLongerThanTheBufferIsCutIntoTwoRecords) {
    // The prefix takes 6 of the 4095 bytes a line may hold, so 4089 letters stay in record 1 and
    // its later columns are empty. The other 911 letters, followed by the en and tw fields, form a
    // second record whose id is not a number and reads as 0.
    const std::string prefix = "1,tag,";
    const std::string longText(5000, 'a');
    writeFile("language.csv", std::string(kHeader) + prefix + longText + ",en,tw\n9,n,c,e,t\n");
    velk::LogCapture log;
    const swCsvlanguage& texts = *swCsvMgr::CreateInstance()->GetCsvlanguage();
    EXPECT_EQ(texts.GetCH(1), std::string(4095 - prefix.size(), 'a'));
    EXPECT_EQ(texts.GetEN(1), "");
    EXPECT_EQ(texts.GetEN(9), "e");
    EXPECT_EQ(log.count("csv/language.csv:4: line longer than 4095 bytes"), 1u);
    // The rest of line 4 reads as a record of its own, with its own faults reported.
    EXPECT_EQ(log.count("csv/language.csv:4: column id"), 1u);
    EXPECT_TRUE(texts.HasID(0));
}

TEST_F(CsvLoading, ALineOfExactlyTheBufferSizeIsWhole) {
    const std::string prefix = "1,tag,";
    const std::string fill(4095 - prefix.size() - 2, 'b');  // with ",," the line is 4095 bytes
    // With the two-byte line end the carriage return is byte 4096, past the limit, yet it must
    // vanish with the line end and not become a record or a report.
    for (const char* end : {"\n", "\r\n"}) {
        writeFile("language.csv", std::string(kHeader) + prefix + fill + ",," + end + "2,x,y" + end);
        swCsvMgr::DestroyInstance();
        velk::LogCapture log;
        const swCsvlanguage& texts = *swCsvMgr::CreateInstance()->GetCsvlanguage();
        EXPECT_EQ(texts.GetCH(1), fill);
        EXPECT_EQ(texts.GetIDs(), (std::vector<int>{1, 2}));
        EXPECT_EQ(log.count("longer than"), 0u);
        EXPECT_EQ(log.count("csv/language.csv:5"), 1u);  // line 5: the 2 row is short
    }
}

TEST_F(CsvLoading, AZeroByteEndsTheTableAndIsReported) {
    // The explicit length is needed because a string built from the pointer alone would stop at
    // the embedded zero.
    writeFile("chapter.csv", std::string(kHeader) + "1,a,1,1\n" + std::string("2,b\0,2,2\n3,c,3,3\n", 18));
    velk::LogCapture log;
    // Row 2 is cut at the zero byte but keeps its id, while row 3 behind it is not read.
    EXPECT_EQ(chapters().GetIDs(), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.count("csv/chapter.csv:5: a zero byte ends the table"), 1u);
}

TEST_F(CsvLoading, FaultsNameTheFileAndThePhysicalLine) {
    writeFile("chapter.csv", "t\r\nc\r\nty\r\n1,a,1,1\r\n\r\n2,b,x,2\r\n1,c,3,3\r\n");
    velk::LogCapture log;
    chapters();
    EXPECT_EQ(log.count("csv/chapter.csv:6: column startid: \"x\" is not an integer; read as 0"), 1u);
    EXPECT_EQ(log.count("csv/chapter.csv:7: duplicate id 1"), 1u);
    EXPECT_EQ(chapters().Gettex(1), "a");
}

TEST_F(CsvLoading, UnknownTableNamesAreRefused) {
    velk::LogCapture log;
    swCsvMgr* manager = swCsvMgr::CreateInstance();
    // Creating the manager has already logged the absent tables; clearing leaves only what LoadCsv
    // itself says.
    log.clear();
    manager->LoadCsv("../secrets");
    EXPECT_EQ(log.count("no table named \"../secrets\""), 1u);
    EXPECT_EQ(log.count("open file failed"), 0u);
}

TEST(GetLineFromBuffer, CopiesOneLineWithinTheCapacity) {
    struct Case {
        std::string input;
        int capacity;
        std::string line;
        size_t consumed;
    };
    // The capacity includes the terminator, so 4 leaves room for three characters and 1 for none.
    // A line that fills the buffer stops before its line feed, which stays unconsumed for the next
    // call. An empty line consumes 1 and the end of the text 0, which lets a caller tell them
    // apart.
    const Case cases[] = {
        {"", 16, "", 0},           {"abc", 16, "abc", 3},     {"ab\ncd", 16, "ab", 3},
        {"ab\r\ncd", 16, "ab", 4}, {"a\rb\n", 16, "a\rb", 4}, {"abcdef", 4, "abc", 3},
        {"abc\n", 4, "abc", 3},    {"x\n", 1, "", 0},         {"\nx", 16, "", 1},
        {"ab\r", 16, "ab", 3},
    };
    for (const auto& c : cases) {
        char out[16];
        // Filling the buffer with a visible character makes a missing terminator show up in the
        // comparison below.
        std::memset(out, 'z', sizeof out);
        const char* next = swCsvMgr::GetLineFromBuffer(out, c.input.c_str(), c.capacity);
        EXPECT_EQ(std::string(out), c.line) << c.input;
        EXPECT_EQ(static_cast<size_t>(next - c.input.c_str()), c.consumed) << c.input;
    }
}

TEST(swCsvMgr, NameListIsTheLoadingOrder) {
    // This test has no fixture to reset the singleton, so it drops the instance itself, here and
    // at the end.
    swCsvMgr::DestroyInstance();
    velk::LogCapture log;
    const auto& names = swCsvMgr::CreateInstance()->GetNames();
    EXPECT_EQ(names, (std::vector<std::string>{"achievement", "chapter", "effect", "language", "level",
                                               "line", "login", "modules", "section", "sectionrandom",
                                               "skill", "slot", "task"}));
    // With no files present each table logs one line, so the log can be matched to the names index
    // by index.
    ASSERT_EQ(log.lines().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(log.lines()[i].find("csv/" + names[i] + ".csv"), std::string::npos);
    }
    EXPECT_EQ(swCsvMgr::CreateInstance(), swCsvMgr::CreateInstance());
    swCsvMgr::DestroyInstance();
}

// The loading screen spreads the tables over frames; whoever asks for the manager meanwhile
// gets every table, and records read earlier stay where they were.
TEST_F(CsvLoading, TablesLoadOneACallAndAskingForTheManagerLoadsTheRest) {
    writeFile("achievement.csv", std::string(kHeader) + "9,2,100,3,2,402\n");
    writeFile("chapter.csv", std::string(kHeader) + "1,map/a.png,1,15\n");
    swCsvMgr* tables = swCsvMgr::CreateInstanceUnloaded();
    EXPECT_EQ(tables->GetLoadedCount(), 0u);
    EXPECT_EQ(tables->GetCsvachievement()->GetCount(), 0u);
    EXPECT_TRUE(tables->LoadNextCsv());
    EXPECT_EQ(tables->GetLoadedCount(), 1u);
    // This pointer is kept across the remaining loads to show that loading other tables does not
    // move the record.
    const csvachievement_s* early = tables->GetCsvachievement()->GetByID(9);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(tables->GetCsvchapter()->GetCount(), 0u);

    EXPECT_EQ(swCsvMgr::CreateInstance(), tables);
    EXPECT_EQ(tables->GetLoadedCount(), swCsvMgr::TableNames().size());
    EXPECT_EQ(tables->GetCsvchapter()->Gettex(1), "map/a.png");
    EXPECT_EQ(tables->GetCsvachievement()->GetByID(9), early);
    EXPECT_EQ(early->target_num, 100);
    EXPECT_FALSE(tables->LoadNextCsv());
    // With an instance in place this call returns it as it is and does not start over with
    // unloaded tables.
    EXPECT_EQ(swCsvMgr::CreateInstanceUnloaded(), tables);
}

TEST_F(CsvLoading, LinesHandedToAParserAreKeptAndAnEmptyOneAddsNothing) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    // The capture starts after creation, so the messages about absent files are not in it.
    velk::LogCapture log;
    {
        std::string line = "7,map/g.png,1,2";
        tables->ParseCsvchapter(line);
        line.assign(line.size(), 'x');  // the table holds its own copy
    }
    tables->ParseCsvchapter("");
    EXPECT_EQ(chapters().GetIDs(), (std::vector<int>{7}));
    EXPECT_EQ(chapters().Gettex(7), "map/g.png");
    EXPECT_TRUE(log.lines().empty());
}
